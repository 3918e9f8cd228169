/*
 * Lets the user pick a part from a library folder tree and, on Add, pastes it into the current
 * view. The constructor fixes the mode and the root folder, scans the library into the tree and
 * records the selectable rows in file_rows, which the filter and library_select_file walk later. A
 * change of the current row or of the filter ends in library_preview_update, which loads the
 * pictures and enables the accept button when the part loads. accept relies on that: it copies the
 * part out of the preview view, so the preview must match the chosen row.
 */
#include "dialogs/win_add_component.h"

#include "dialogs/devices_rows.h"
#include "dialogs/dialog_host.h"
#include "dialogs/message_box.h"
#include "editor/clipboard.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "files/library_folders.h"
#include "files/part_loader.h"
#include "model/component.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QScreen>
#include <QTreeWidget>

#include <cmath>

namespace {

QGridLayout* grid_of(QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    return grid;
}

void tree_show_ancestors(QTreeWidgetItem* row)
{
    // Starts with the row itself and climbs to the top level, as a visible row under a hidden
    // parent would still not show.
    for (; row; row = row->parent()) row->setHidden(false);
}

void tree_show_subtree(QTreeWidgetItem* row)
{
    row->setHidden(false);
    for (int i = 0; i < row->childCount(); ++i) tree_show_subtree(row->child(i));
}

// A scene coordinate of the cursor as an integer, halves upward, kept on the scene.
qint32 scene_coordinate(double c)
{
    // The bounds are applied before the cast, because converting a double outside the qint32 range
    // is undefined. Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2.
    return qint32(std::floor(qBound(-2000000.0, c, 2000000.0) + 0.5));
}

} // namespace

win_add_component::win_add_component(QWidget* parent, Qt::WindowFlags flags, bool mode)
    : QDialog(parent, flags)
{
    footprint_mode = mode ? 1 : 0;
    setModal(true);
    if (footprint_mode)
        setWindowTitle(tr("Choose a footprint"));
    else {
        // The window's action gives its text; without a window the command's own.
        const QString action = dialogs_host().action_text(TITLE_ADD_COMPONENT);
        setWindowTitle(!action.isEmpty() ? action : tr("Insert Component"));
    }

    sch_dir = sch_library_dir;
    pcb_dir = pcb_library_dir;
    // Symbols are listed when a schematic is the current view and no footprint was asked for. A
    // board view, or no view at all, leads to the footprint library.
    symbol_mode =
        !footprint_mode && dialogs_host().current_view() && dialogs_host().current_view()->is_schematic ? 1
                                                                                                        : 0;
    root_dir = symbol_mode ? sch_dir : pcb_dir;

    QGridLayout* layout = grid_of(this);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    accept_button = new QPushButton(footprint_mode ? tr("Ok") : tr("Add"), this);
    cancel_button = new QPushButton(tr("Cancel"), this);
    // Return chooses nothing here: the user picks with the mouse.
    accept_button->setAutoDefault(false);
    cancel_button->setAutoDefault(false);
    connect(accept_button, &QPushButton::clicked, this, &win_add_component::accept);
    connect(cancel_button, &QPushButton::clicked, this, &win_add_component::reject);
    buttons->addWidget(accept_button);
    buttons->addWidget(cancel_button);

    auto* part_group = new QGroupBox(tr("Part"), this);
    QGridLayout* part_grid = grid_of(part_group);
    tree = new QTreeWidget(part_group);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setIconSize(part_preview_size());
    tree->setFixedWidth(500);
    if (symbol_mode) {
        tree->setColumnCount(2);
        tree->setHeaderLabels({tr("Symbol"), tr("Footprint")});
        tree->header()->resizeSection(0, 300);
        tree->header()->setStretchLastSection(true);
    } else {
        tree->setColumnCount(1);
        tree->setHeaderLabels({tr("Footprint")});
    }
    part_grid->addWidget(tree, 0, 0);
    auto* filter_row = new QHBoxLayout;
    filter_check = new QCheckBox(tr("Filter components whose names contain"), part_group);
    filter_edit = new QLineEdit(QStringLiteral("*"), part_group);
    filter_edit->setEnabled(false);
    filter_row->addWidget(filter_check);
    filter_row->addWidget(filter_edit);
    part_grid->addLayout(filter_row, 1, 0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) part_group->setMinimumHeight(screen->geometry().height() / 2);

    auto* preview_group = new QGroupBox(tr("Preview"), this);
    QGridLayout* preview_grid = grid_of(preview_group);
    part_picture = new QLabel(preview_group);
    device_picture = new QLabel(preview_group);
    part_picture->setFixedSize(part_preview_size());
    device_picture->setFixedSize(part_preview_size());
    preview_grid->addWidget(part_picture, 0, 0);
    preview_grid->addWidget(device_picture, 1, 0);

    layout->addWidget(part_group, 0, 0);
    layout->addWidget(preview_group, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);

    connect(tree, &QTreeWidget::currentItemChanged, this, &win_add_component::component_changed);
    // editingFinished comes with Return or when the edit loses the focus, so the tree is not
    // filtered again at each keystroke.
    connect(filter_edit, &QLineEdit::editingFinished, this, qOverload<>(&win_add_component::apply_filter));
    connect(filter_check, &QCheckBox::stateChanged, this, qOverload<int>(&win_add_component::apply_filter));

    file_rows.clear();
    scan_chain.clear();
    // Sorting waits until the scan is done. It moves rows within the tree, while file_rows holds
    // pointers and keeps the order of the scan, on which apply_filter depends.
    library_tree_scan(nullptr, root_dir);
    scan_chain.clear();
    tree->sortItems(COLUMN_NAME, Qt::AscendingOrder);

    // No row is current yet, so this first call clears the pictures and disables the accept
    // button.
    library_preview_update();
}

bool win_add_component::column_is_set(const QTreeWidgetItem* row, int column)
{
    // Tells a column that was set from one that was not: a column set to an empty text still
    // counts as set, which a test of the text could not show.
    return row && row->data(column, Qt::DisplayRole).isValid();
}

void win_add_component::library_tree_scan(QTreeWidgetItem* parent, const QString& dir)
{
    const QFileInfo folder(dir);
    const QString real = folder.canonicalFilePath();
    // An empty canonical path means that the folder does not exist; the tree then gets no rows
    // from it.
    if (real.isEmpty() || scan_chain.contains(real)) return;
    scan_chain.insert(real);

    // Visible files and folders only: no hidden entries, and nothing but regular files
    // (no broken links, pipes or devices, which a read could hang on or fail at).
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    const QDir root(root_dir);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            // A link back to a folder being scanned would list the library forever.
            if (scan_chain.contains(entry.canonicalFilePath())) continue;
            auto* row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
            row->setText(COLUMN_NAME, entry.fileName());
            library_tree_scan(row, entry.filePath());
        } else {
            auto* row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
            // Only the last suffix is dropped, so a file a.b.xml is listed as a.b.
            row->setText(COLUMN_NAME, entry.completeBaseName());
            // Kept relative to root_dir, because library_preview_update puts root_dir in front
            // again. Folder rows get no path, and that is how the preview tells them from parts.
            row->setText(COLUMN_PATH, root.relativeFilePath(entry.filePath()));
            // The scan stays quiet: a file it cannot read simply shows no devices.
            if (symbol_mode && entry.isReadable())
                xml_sax_handler_read_devices().load(entry.filePath(), row, &file_rows);
            // Added after the load call, which receives the same list, so that the devices of a
            // symbol come before the symbol itself. Folder rows are not added, so the filter does
            // not hide them.
            file_rows.append(row);
        }
    }
    // The set holds just the folders between the root and the current one. Taking this one out
    // lets a link elsewhere in the tree list the same folder again, while a loop is still caught.
    scan_chain.remove(real);
}

void win_add_component::apply_filter(int)
{
    // The state passed by the signal is not used; the check box itself is asked, here and in the
    // overload called next.
    filter_edit->setEnabled(filter_check->isChecked());
    apply_filter();
}

void win_add_component::apply_filter()
{
    if (!filter_check->isChecked()) {
        for (QTreeWidgetItem* row : file_rows) row->setHidden(false);
    } else {
        // The wildcard pattern has to cover the whole name, in either case of letters: *23 finds
        // SOT23, while 23 alone does not.
        const QRegExp pattern(filter_edit->text(), Qt::CaseInsensitive, QRegExp::Wildcard);
        for (QTreeWidgetItem* row : file_rows) row->setHidden(true);
        // Device rows come first: a symbol whose device matches shows that device
        // alone, a symbol that matches only by its own name shows all of them.
        for (QTreeWidgetItem* row : file_rows) {
            // A row that is visible by now was shown by an earlier match. Skipping it keeps the
            // other devices of a symbol hidden when one of its devices matched; without the test,
            // a match on the symbol's own name would show them again.
            if (!row->isHidden() || !pattern.exactMatch(row->text(COLUMN_NAME))) continue;
            tree_show_ancestors(row);
            tree_show_subtree(row);
        }
    }
    // The current row may just have been hidden or shown, which changes whether it can be chosen.
    library_preview_update();
}

void win_add_component::component_changed(QTreeWidgetItem*, QTreeWidgetItem*)
{
    library_preview_update();
}

void win_add_component::clear_pictures()
{
    dialogs_host().load_part_preview(QString(), part_picture, dialogs_host().file_kind(), symbol_mode != 0);
    if (symbol_mode)
        dialogs_host().load_part_preview(QString(), device_picture, dialogs_host().file_kind(), false);
    // With the button disabled, accept returns at once, so a row without a part cannot be placed.
    accept_button->setEnabled(false);
}

void win_add_component::library_preview_update()
{
    const QTreeWidgetItem* row = tree->currentItem();
    // Three cases end here: no current row, a row hidden by the filter, and a folder, which has no
    // path.
    if (!row || row->isHidden() || !column_is_set(row, COLUMN_PATH)) {
        clear_pictures();
        return;
    }
    const QString part_path = root_dir + QLatin1Char('/') + row->text(COLUMN_PATH);
    if (!symbol_mode) {
        accept_button->setEnabled(
            dialogs_host().load_part_preview(part_path, part_picture, dialogs_host().file_kind(), false));
        return;
    }
    // A device's link comes from the symbol file: only a regular file is read (a pipe or a
    // device that the link names would block the browser in its open).
    const QString footprint_path = pcb_dir + QLatin1Char('/') + row->text(COLUMN_FOOTPRINT_LINK);
    // The result of this load is not used: a symbol whose footprint file is absent can still be
    // added, with an empty second picture path.
    if (column_is_set(row, COLUMN_FOOTPRINT) && QFileInfo(footprint_path).isFile())
        dialogs_host().load_part_preview(footprint_path, device_picture, dialogs_host().file_kind(), false);
    else
        dialogs_host().load_part_preview(QString(), device_picture, dialogs_host().file_kind(), false);
    // The symbol last: the preview holds what Add copies.
    accept_button->setEnabled(
        dialogs_host().load_part_preview(part_path, part_picture, dialogs_host().file_kind(), true));
}

void win_add_component::library_select_file(const QString& link)
{
    if (link.isEmpty()) return;
    // The link is relative to the footprint folder, so a row can be found by it when the tree
    // lists footprints; symbol rows hold paths relative to the symbol folder.
    if (!QFileInfo(pcb_dir + QLatin1Char('/') + link).isFile()) {
        message_warning(nullptr, tr("Warning"), tr("%1\nnot found in PCB footprints directory.").arg(link));
        return;
    }
    for (QTreeWidgetItem* row : file_rows) {
        // The texts must be equal character by character. Selecting the row triggers
        // component_changed and with it the preview; if no row matches, the selection stays as it
        // was.
        if (row->text(COLUMN_PATH) == link) {
            tree->setCurrentItem(row);
            return;
        }
    }
}

QString win_add_component::library_current_file() const
{
    const QTreeWidgetItem* row = tree->currentItem();
    // A folder row gives an empty text too, so an empty result means that no part is chosen.
    return row ? row->text(COLUMN_PATH) : QString();
}

void win_add_component::accept()
{
    // Only a part that loaded can be chosen, however accept is reached.
    if (!accept_button->isEnabled()) return;
    // Nothing is pasted when a footprint is being chosen or no view is open: the dialog just
    // closes as accepted, and library_current_file still gives the chosen row's path.
    if (footprint_mode || !dialogs_host().current_view()) {
        QDialog::accept();
        return;
    }
    myGraphicsView* const view = dialogs_host().current_view();
    dialogs_host().set_operation_in_progress(true);
    // Painting stays off until the part is in place, so the steps between do not show. Both
    // branches below reach the line that turns it on again; a return added between them would
    // leave the view frozen.
    view->setUpdatesEnabled(false);
    view->view_deselect_all();
    view->view_set_moving('R');

    dialogs_host().part_preview_view()->view_select_all();
    dialogs_host().part_preview_view()->view_copy_selection(view);

    // Read after the copy, which fills the buffer. An empty list gives null here, which the later
    // tests of part allow for.
    myComponent* const part = paste_buffer.components.value(0);
    const QTreeWidgetItem* row = tree->currentItem();
    // Holds for a row with a footprint column, as devices have: the part takes the device's name
    // as its value and the device's footprint link. Other rows leave the part as it was loaded.
    if (part && column_is_set(row, COLUMN_FOOTPRINT)) {
        part->value = row->text(COLUMN_NAME);
        part->footprintlink = row->text(COLUMN_FOOTPRINT_LINK);
    }

    // The cursor goes from screen to view to scene coordinates and is then rounded to the grid, so
    // the part starts under the mouse and on the grid.
    const QPointF at = view->mapToScene(view->mapFromGlobal(QCursor::pos()));
    cursor_point.x = scene_coordinate(at.x());
    cursor_point.y = scene_coordinate(at.y());
    const QPoint grid = view->grid_round(cursor_point.x, cursor_point.y);
    paste_move_to(view, grid.x(), grid.y(), true);

    // A part with a single gate is renumbered and done. With partcount 2 or more the view is put
    // into its part-adding state, and paste_next_gate picks the gate to place.
    if (!part || part->partcount <= 1) {
        paste_renumber(view);
    } else {
        view->adding_part = 1;
        view->adding_single_gate = 0;
        // Beyond any gate, so that the next step starts a new part at gate A.
        part->part = 1000;
        view->paste_next_gate();
    }
    paste_kind = 'A';
    view->setUpdatesEnabled(true);
    QDialog::accept();
}

void win_add_component::reject()
{
    // Nothing placed: the view leaves the add tool for the select tool (the add tool is
    // the last one it remembers by now).
    myGraphicsView* view = dialogs_host().current_view();
    // Escape ends up here as well as the Cancel button. In footprint mode the tool of the view is
    // left alone.
    if (!footprint_mode && view) {
        view->view_set_mode(TOOL_SELECT);
        view->view_check_tool_action(TOOL_SELECT);
    }
    QDialog::reject();
}
