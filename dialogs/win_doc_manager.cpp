/*
 * Shows the project's documents as a list that mirrors the main window's tabs, and carries an edit
 * of the list through to them. doc_manager_refresh fills the list from the tabs, and changed_row
 * turns a new current row back into the current tab. The buttons and the context menu lead to the
 * same slots, which change the tabs themselves or through dialogs_host() and then report with
 * documents_changed. Rows carry no pointer to their document, so the row number is the only link
 * between the two sides. Signals are therefore blocked while rows or tabs are taken out and put
 * back.
 */
#include "dialogs/win_doc_manager.h"

#include "dialogs/dialog_host.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/message_box.h"
#include "dialogs/win_add_document.h"
#include "editor/view.h"
#include "model/document_kind.h"

#include <QAction>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Indexed by the number document_kind_of returns, so the order of the pictures has to follow the
// order of the kinds.
const char* const kind_icons[3] = {":/Resources/schematic.png", ":/Resources/board.png",
                                   ":/Resources/script.png"};

QIcon kind_icon(int kind)
{
    // A kind outside 0 to 2 gets an empty icon instead of a read past the end of the table.
    return kind >= 0 && kind < 3 ? QIcon(QLatin1String(kind_icons[kind])) : QIcon();
}

QTabWidget* tabs()
{
    // Can be null; the slots that use the tabs test for it first.
    return dialogs_host().document_tabs();
}

QString document_name(QWidget* document)
{
    // The kind is settled before the cast, since static_cast checks nothing at run time.
    // Schematics and boards keep the name in the view, an Info document in its widget's object
    // name.
    switch (dialogs_host().document_kind_of(document)) {
    case DOCUMENT_SCHEMATIC:
    case DOCUMENT_BOARD:
        return static_cast<myGraphicsView*>(document)->name;
    case DOCUMENT_INFO:
        return document->objectName();
    default:
        return QString();
    }
}

void set_document_name(QWidget* document, const QString& name)
{
    // Has to match document_name case by case: what is written here is what the next refresh reads
    // back into the list.
    switch (dialogs_host().document_kind_of(document)) {
    case DOCUMENT_SCHEMATIC:
    case DOCUMENT_BOARD:
        static_cast<myGraphicsView*>(document)->name = name;
        break;
    case DOCUMENT_INFO:
        document->setObjectName(name);
        break;
    default:
        break;
    }
}

// The project's file holds its documents, their names and their order: a change of
// any of them is a change of the project.
void documents_changed()
{
    dialogs_host().documents_changed();
}

QPushButton* side_button(const QString& text, const char* icon, QWidget* parent)
{
    auto* button = new QPushButton(QIcon(QLatin1String(icon)), text, parent);
    // A push button in a dialog is auto-default from the start, so with the focus on it Enter
    // would press it instead of "Ok".
    button->setAutoDefault(false);
    return button;
}

} // namespace

win_doc_manager::win_doc_manager(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Documents Manager"));
    setModal(true);
    auto* layout = new QGridLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(8, 8, 8, 8);
    // The dialog keeps to the size its layout asks for, and the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* documents = new QGroupBox(tr("Documents"), this);
    auto* grid = new QGridLayout(documents);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    list = new QListWidget(documents);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(QSize(24, 22));
    // With this policy a right click only emits customContextMenuRequested, which opens the menu
    // made below.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->addWidget(list, 0, 0, 8, 1);

    add_button = side_button(tr("Add"), ":/Resources/add.png", documents);
    grid->addWidget(add_button, 0, 1);
    remove_button = side_button(tr("Remove"), ":/Resources/delete.png", documents);
    grid->addWidget(remove_button, 2, 1);
    rename_button = side_button(tr("Rename"), ":/Resources/textfield_rename.png", documents);
    grid->addWidget(rename_button, 4, 1);
    auto* arrows = new QHBoxLayout;
    arrows->setSpacing(6);
    up_button = side_button(QString(), ":/Resources/arrow_up.png", documents);
    down_button = side_button(QString(), ":/Resources/arrow_down.png", documents);
    arrows->addWidget(up_button);
    arrows->addWidget(down_button);
    grid->addLayout(arrows, 6, 1);
    // The list spans rows 0 to 7 and the buttons end at row 6; the last row takes the spare
    // height, so the buttons stay at the top.
    grid->setRowStretch(7, 1);
    layout->addWidget(documents, 0, 0);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    ok_button = new QPushButton(tr("Ok"), this);
    ok_button->setAutoDefault(true);
    ok_button->setDefault(true);
    connect(ok_button, &QPushButton::clicked, this, &win_doc_manager::accept);
    buttons->addWidget(ok_button);
    layout->addLayout(buttons, 1, 0);

    connect(add_button, &QPushButton::clicked, this, &win_doc_manager::add);
    connect(remove_button, &QPushButton::clicked, this, &win_doc_manager::remove_doc);
    connect(rename_button, &QPushButton::clicked, this, &win_doc_manager::rename_doc);
    connect(up_button, &QPushButton::clicked, this, &win_doc_manager::up_doc);
    connect(down_button, &QPushButton::clicked, this, &win_doc_manager::down_doc);
    connect(list, &QListWidget::customContextMenuRequested, this, &win_doc_manager::popup_menu);
    // Connected before the first refresh, whose row selection then sets the arrow buttons as well.
    // Both arrows must exist by now, because changed_row uses them without a test.
    connect(list, &QListWidget::currentRowChanged, this, &win_doc_manager::changed_row);

    menu = new QMenu(this);
    add_action = menu->addAction(tr("Add"), this, &win_doc_manager::add);
    menu->addSeparator();
    remove_action = menu->addAction(tr("Remove"), this, &win_doc_manager::remove_doc);
    menu->addSeparator();
    rename_action = menu->addAction(tr("Rename"), this, &win_doc_manager::rename_doc);
    menu->addSeparator();
    up_action = menu->addAction(tr("Move Up"), this, &win_doc_manager::up_doc);
    down_action = menu->addAction(tr("Move Down"), this, &win_doc_manager::down_doc);

    doc_manager_refresh();
}

void win_doc_manager::doc_manager_refresh()
{
    QTabWidget* document_tabs = tabs();
    {
        // Filling the list would make each new row current, and with it its tab.
        const QSignalBlocker block(list);
        list->clear();
        if (document_tabs) {
            for (int tab = 0; tab < document_tabs->count(); ++tab) {
                QWidget* document = document_tabs->widget(tab);
                // Appended in tab order, which is what makes the row number equal to the tab
                // number.
                list->addItem(new QListWidgetItem(kind_icon(dialogs_host().document_kind_of(document)),
                                                  document_name(document)));
            }
        }
    }
    // Without tabs this is -1, which stands for no current row.
    const int current = document_tabs ? document_tabs->currentIndex() : -1;
    // setCurrentRow emits nothing when the row stays the same, so changed_row is then called by
    // hand. With no tabs both sides are -1, and the call greys the two arrows.
    if (list->currentRow() == current)
        changed_row(current);
    else
        list->setCurrentRow(current);
}

// Runs from the list's signal, and by direct call where that signal is blocked or would not come.
void win_doc_manager::changed_row(int row)
{
    QTabWidget* document_tabs = tabs();
    // Emptying the list leaves no row: no tab to show.
    if (document_tabs && row >= 0 && row < document_tabs->count()) document_tabs->setCurrentIndex(row);
    // Of three rows, row 0 can only move down, row 1 both ways and row 2 only up; row -1 greys
    // both arrows.
    up_button->setEnabled(row > 0);
    down_button->setEnabled(row >= 0 && row < list->count() - 1);
}

void win_doc_manager::add()
{
    win_add_document dialog(this, modal_dialog_flags);
    // A cancelled run leaves the list and the project's modified state as they were.
    if (run_dialog(dialog) == QDialog::Accepted) {
        documents_changed();
        doc_manager_refresh();
        list->setFocus();
    }
}

void win_doc_manager::remove_doc()
{
    const int row = list->currentRow();
    // Tested before the row, so the last document is refused even when no row is current.
    if (list->count() == 1) {
        message_warning(this, tr("Error"), tr("Can't erase all documents"));
        list->setFocus();
        return;
    }
    if (row < 0) return;
    const QString name = list->item(row)->text();
    // Only answer 0, the place of "&Yes" in the list of buttons, removes the document.
    if (message_question(this, QStringLiteral("Ostrel"),
                         tr("Do you want to definitively remove %1?").arg(name), {tr("&Yes"), tr("&No")}, 0,
                         -1, QMessageBox::Warning) == 0) {
        dialogs_host().remove_document(row);
        documents_changed();
    }
    // Reached after either answer. After a removal the rows behind it have to move up with their
    // tabs, and the arrows depend on the new count.
    doc_manager_refresh();
    list->setFocus();
}

void win_doc_manager::rename_doc()
{
    const int row = list->currentRow();
    QTabWidget* document_tabs = tabs();
    if (row < 0 || !document_tabs) return;
    QListWidgetItem* item = list->item(row);

    QInputDialog input(this);
    input.setWindowTitle(QStringLiteral("Ostrel"));
    input.setLabelText(tr("New name:"));
    input.setInputMode(QInputDialog::TextInput);
    input.setTextValue(item->text());
    const bool accepted = run_dialog(input) == QDialog::Accepted;
    const QString name = input.textValue();
    // An empty name, the old name or one the host does not report as free is dropped without a
    // message, and the old name stays.
    if (accepted && !name.isEmpty() && name != item->text() &&
        dialogs_host().document_name_is_free(name, row)) {
        // The name stands in three places, the row, the document and the tab. All three are set
        // here, so no refresh is needed.
        item->setText(name);
        set_document_name(document_tabs->widget(row), name);
        document_tabs->setTabText(row, name);
        // The tab takes its modified mark again, and the window its own.
        documents_changed();
    }
    list->setFocus();
}

void win_doc_manager::up_doc()
{
    const int row = list->currentRow();
    QTabWidget* document_tabs = tabs();
    // Row 0 has nothing above it. The last test keeps the tab calls below within range should the
    // list be longer than the tabs.
    if (row <= 0 || !document_tabs || row >= document_tabs->count()) return;

    {
        // The list follows the tabs below: its own row change must not move a tab.
        const QSignalBlocker block(list);
        // takeItem hands the item over to the caller and insertItem gives it back to the list, so
        // nothing is leaked. With rows A, B, C and row 2 current, the list becomes A, C, B.
        list->insertItem(row - 1, list->takeItem(row));
        list->setCurrentRow(row - 1);
    }

    // The old state is kept instead of assuming true: down_doc calls in with updates already off
    // and needs them to stay off until it is done.
    const bool updates = document_tabs->updatesEnabled();
    document_tabs->setUpdatesEnabled(false);
    {
        // Taking the tab out would make its neighbour current on the way.
        const QSignalBlocker block(document_tabs);
        QWidget* document = document_tabs->widget(row);
        // removeTab does not delete the page, so the document pointer stays valid for the
        // insertion.
        document_tabs->removeTab(row);
        // The icon and the text went with the old tab and are given again. The text comes from the
        // row's new place, so the list has to be rearranged before the tabs.
        document_tabs->insertTab(row - 1, document, kind_icon(dialogs_host().document_kind_of(document)),
                                 list->item(row - 1)->text());
        document_tabs->setCurrentIndex(row - 1);
    }
    // The blocked tabs have not announced their new current page, so the host is told directly.
    dialogs_host().change_document(row - 1);
    document_tabs->setUpdatesEnabled(updates);
    // The list's own signal was blocked too; this sets the arrows for the new row.
    changed_row(row - 1);
    documents_changed();
}

void win_doc_manager::down_doc()
{
    const int row = list->currentRow();
    QTabWidget* document_tabs = tabs();
    // The last row has nothing below it to change places with.
    if (row < 0 || row >= list->count() - 1 || !document_tabs) return;
    const bool updates = document_tabs->updatesEnabled();
    document_tabs->setUpdatesEnabled(false);
    // Moving the document below up moves this one down.
    list->setCurrentRow(row + 1);
    // With A, B, C and row 0 current, B is selected and moved up, giving B, A, C with row 0
    // current. The line after it selects row 1, which is A again. The two selections switch tabs
    // on the way, which is why updates are off around them.
    up_doc();
    list->setCurrentRow(row + 1);
    document_tabs->setUpdatesEnabled(updates);
}

void win_doc_manager::popup_menu(const QPoint&)
{
    // The menu acts on the current row, so the clicked position is not used, and the menu opens at
    // the mouse pointer.
    const int row = list->currentRow();
    up_action->setEnabled(row > 0);
    down_action->setEnabled(row >= 0 && row < list->count() - 1);
    menu->exec(QCursor::pos());
}
