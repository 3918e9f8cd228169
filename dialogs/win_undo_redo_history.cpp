#include "dialogs/win_undo_redo_history.h"

#include "dialogs/dialog_host.h"
#include "dialogs/dialog_runner.h"
#include "editor/view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

myUndoView::myUndoView(QUndoStack* stack, QWidget* parent) : QUndoView(stack, parent) {}

void myUndoView::currentChanged(const QModelIndex&, const QModelIndex&)
{
    // Switching the updates off and on again repaints the whole document.
    myGraphicsView* view = dialogs_host().current_view();
    if (!view) return;
    view->setUpdatesEnabled(false);
    view->setUpdatesEnabled(true);
}

win_undo_redo_history::win_undo_redo_history(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Undo/Redo History"));
    setModal(true);
    auto* layout = new QGridLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The opener makes sure a graphic document is current.
    QUndoStack* stack = &dialogs_host().current_view()->undo_stack;
    list = new myUndoView(stack, this);
    list->scrollToTop();
    layout->addWidget(list, 0, 0);
    connect(stack, &QUndoStack::indexChanged, this, &win_undo_redo_history::change_index);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    ok_button = new QPushButton(tr("Ok"), this);
    ok_button->setDefault(true);
    connect(ok_button, &QPushButton::clicked, this, &win_undo_redo_history::accept);
    buttons->addWidget(ok_button);
    layout->addLayout(buttons, 1, 0);
}

void win_undo_redo_history::change_index(int)
{
    // A jump is undo or redo too: what a tool was editing may be gone with it.
    myGraphicsView* view = dialogs_host().current_view();
    if (!view) return;
    view->view_clear_edit_targets();
    view->view_deselect_all();
}

void win_undo_redo_history::accept()
{
    if (myGraphicsView* view = dialogs_host().current_view()) view->view_deselect_all();
    QDialog::accept();
}
