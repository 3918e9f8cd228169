#include "dialogs/win_undo_redo_history.h"

#include "app/dialog_runner.h"
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

myUndoView::myUndoView(QUndoStack* stack, QWidget* parent) : QUndoView(stack, parent) {}

void myUndoView::currentChanged(const QModelIndex&, const QModelIndex&)
{
    // Switching the updates off and on again repaints the whole document.
    if (!active_view) return;
    active_view->setUpdatesEnabled(false);
    active_view->setUpdatesEnabled(true);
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
    QUndoStack* stack = &active_view->undo_stack;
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
    if (!active_view) return;
    active_view->view_clear_edit_targets();
    active_view->view_deselect_all();
}

void win_undo_redo_history::accept()
{
    if (active_view) active_view->view_deselect_all();
    QDialog::accept();
}

void win_main::edit_undo_redo_history()
{
    // An Info document keeps its text editor's own history; with no graphic document
    // there is no stack to show.
    if (!current_graphic_view()) return;
    end_running_operation();
    win_undo_redo_history dialog(this, modal_dialog_flags);
    run_dialog(dialog);
}
