// What is open, which document is current and what is selected in it decide the enabled
// commands, the menus of the menu bar, the tool bars shown and the globals naming the
// current document. These three operations are the only places that decide them (with
// the layer-dependent wiring tools of the status bar).
#include "app/globals.h"
#include "app/win_main.h"
#include "app/zoom_box.h"
#include "dialogs/win_find_text.h"
#include "dialogs/win_style.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

using action_field = QAction* win_main::*;
using menu_field = QMenu* win_main::*;

// Usable in every open file; the tools of one kind of document follow below.
const action_field open_file_actions[] = {
    &win_main::action_close,        &win_main::action_save_as, &win_main::action_print,
    &win_main::action_print_to_pdf, &win_main::action_zoom,    &win_main::action_zoom_all,
    &win_main::action_select,       &win_main::action_hand,    &win_main::action_edit_node,
    &win_main::action_polyline,     &win_main::action_circle,  &win_main::action_rectangle,
    &win_main::action_polygon,      &win_main::action_text,
};

// What can't be used while nothing is open. "&Save" is decided by the file commands
// and the modified state, never enabled here.
const action_field closed_file_actions[] = {
    &win_main::action_close,
    &win_main::action_save,
    &win_main::action_save_as,
    &win_main::action_print,
    &win_main::action_print_to_pdf,
    &win_main::action_update_netlist,
    &win_main::action_realtime_drc,
    &win_main::action_insulation_check,
    &win_main::action_zoom,
    &win_main::action_zoom_all,
    &win_main::action_select,
    &win_main::action_hand,
    &win_main::action_wire,
    &win_main::action_ground_plane,
    &win_main::action_edit_node,
    &win_main::action_polyline,
    &win_main::action_circle,
    &win_main::action_rectangle,
    &win_main::action_polygon,
    &win_main::action_text,
    &win_main::action_pin,
    &win_main::action_padvia,
    &win_main::action_add_component,
    &win_main::action_port,
    &win_main::action_edit_component,
    &win_main::action_power,
    &win_main::action_set_origin,
    &win_main::action_ruler,
};

// The four situations of a graphic document, the columns of the table below.
enum graphic_situation { PROJECT_SHEET, SYMBOL_FILE, PROJECT_BOARD, FOOTPRINT_FILE };

struct kind_enabling
{
    action_field action;
    bool on[4]; // project sheet, symbol file, project board, footprint file
};

// Pins belong to library symbols only; ports, power symbols and the netlist tools to
// projects; pads, the origin and the board outputs to boards and footprints.
const kind_enabling kind_enabling_table[] = {
    {&win_main::action_pin, {false, true, false, false}},
    {&win_main::action_port, {true, false, false, false}},
    {&win_main::action_power, {true, false, false, false}},
    {&win_main::action_edit_component, {true, false, true, false}},
    {&win_main::action_set_origin, {false, false, true, true}},
    {&win_main::action_padvia, {false, false, true, true}},
    {&win_main::action_clean_up, {false, false, true, false}},
    {&win_main::action_update_netlist, {false, false, true, false}},
    {&win_main::action_realtime_drc, {false, false, true, false}},
    {&win_main::action_insulation_check, {false, false, true, false}},
    {&win_main::action_bom, {true, true, false, false}},
    {&win_main::action_gerber, {false, false, true, true}},
    {&win_main::action_drill, {false, false, true, true}},
    {&win_main::action_board_and_drills, {false, false, true, true}},
};

// The menu bar between "&Edit" and "&Help", by file type (index 1 to 3).
const menu_field graphic_menus[4][4] = {
    {},
    {&win_main::project_menu, &win_main::document_menu, &win_main::output_menu, &win_main::tools_menu},
    {&win_main::document_menu, &win_main::part_menu, &win_main::tools_menu},
    {&win_main::document_menu, &win_main::tools_menu},
};

const char* const document_menu_titles[4] = {
    nullptr,
    QT_TRANSLATE_NOOP("win_main", "&Document"),
    QT_TRANSLATE_NOOP("win_main", "&Symbol"),
    QT_TRANSLATE_NOOP("win_main", "&Footprint"),
};

// What the selection of the current view allows, the conditions of the table below.
enum selection_condition {
    SCENE_NOT_EMPTY,
    PROPERTIES_ALLOWED,
    ANYTHING_SELECTED,
    PASTE_POSSIBLE,
    ONLY_FOOTPRINTS_ON_BOARD,
    BOARD_NOT_SKETCHED,
    SINGLE_WIRE,
    SINGLE_WIRE_ON_BOARD,
    WIRES_ONLY_ON_BOARD,
    ANYTHING_ON_SCHEMATIC,
    ANYTHING_ON_BOARD,
    selection_condition_count
};

struct selection_enabling
{
    action_field action;
    selection_condition when;
};

const selection_enabling selection_enabling_table[] = {
    {&win_main::action_select_all, SCENE_NOT_EMPTY},
    {&win_main::action_properties, PROPERTIES_ALLOWED},
    {&win_main::action_delete, ANYTHING_SELECTED},
    {&win_main::action_duplicate, ANYTHING_SELECTED},
    {&win_main::action_copy, ANYTHING_SELECTED},
    {&win_main::action_cut, ANYTHING_SELECTED},
    {&win_main::action_paste, PASTE_POSSIBLE},
    {&win_main::action_change_side, ONLY_FOOTPRINTS_ON_BOARD},
    {&win_main::action_sketch_mode, BOARD_NOT_SKETCHED},
    {&win_main::action_select_track, SINGLE_WIRE},
    {&win_main::action_select_connected, SINGLE_WIRE_ON_BOARD},
    {&win_main::action_select_net, SINGLE_WIRE_ON_BOARD},
    {&win_main::action_wire_width, WIRES_ONLY_ON_BOARD},
    {&win_main::action_mirror_h, ANYTHING_ON_SCHEMATIC},
    {&win_main::action_mirror_v, ANYTHING_ON_SCHEMATIC},
    {&win_main::action_rotate_r, ANYTHING_SELECTED},
    {&win_main::action_rotate_l, ANYTHING_SELECTED},
    {&win_main::action_edit_position, ANYTHING_ON_BOARD},
};

bool is_ident_or_value(const object_data* o)
{
    return o->type == OBJ_IDENT || o->type == OBJ_VALUE;
}

void set_tool_bar_usable(QToolBar* bar, bool usable)
{
    bar->setEnabled(usable);
    bar->setVisible(usable);
}

// The menu bar holding these menus, in this order. Built again only when it holds
// others: each menu added lays every title of the bar out again, which for every
// change of document cost more than the rest of the change.
void show_menus(QMenuBar* bar, const QList<QMenu*>& menus)
{
    const QList<QAction*> shown = bar->actions();
    bool same = shown.size() == menus.size();
    for (int i = 0; same && i < menus.size(); ++i) same = shown.at(i) == menus.at(i)->menuAction();
    if (same) return;
    bar->clear();
    for (QMenu* menu : menus) bar->addMenu(menu);
}

// Made once: an icon read from the resources at every change of document costs more
// than the change.
const QIcon& node_edit_icon(bool one_layer)
{
    static const QIcon all_layers(QStringLiteral(":/Resources/chart_line.png"));
    static const QIcon layer(QStringLiteral(":/Resources/chart_line2.png"));
    return one_layer ? layer : all_layers;
}

} // namespace

void win_main::end_running_operation()
{
    // A project may hold Info documents only: then there is no view to work on.
    if (active_view) active_view->view_cancel();
}

void win_main::change_file_type(char new_file_type)
{
    file_type = quint8(new_file_type);
    const bool open = file_type != FILE_NONE;

    if (open) {
        for (action_field action : open_file_actions) (this->*action)->setEnabled(true);
        const bool project = file_type == FILE_PROJECT;
        action_add_component->setEnabled(project);
        action_find_component->setEnabled(project);
        if (file_type <= FILE_FOOTPRINT) document_menu->setTitle(tr(document_menu_titles[file_type]));
    } else {
        setWindowTitle(QStringLiteral("Ostrel"));
        setWindowModified(false);
        for (action_field action : closed_file_actions) (this->*action)->setEnabled(false);
        // A layer box left showing would offer the layers of a board that is gone, and
        // the two tool windows would search and style editors that are gone.
        layer_combo->hide();
        // The cursor's place and offset were read in a document that is gone; the next
        // file shows its own at the first mouse move over it.
        for (QLabel* label : coordinate_labels) label->clear();
        output_folder.clear();
        delete style_window;
        style_window = nullptr;
        delete find_text_window;
        find_text_window = nullptr;
    }
    grid_button->setEnabled(open);
    style_button->setEnabled(open);
    unit_combo->setEnabled(open);
    zoom_box->setEnabled(open);
    if (open) return;

    QMenuBar* bar = menuBar();
    bar->clear();
    bar->addMenu(file_menu);
    bar->addMenu(tools_menu);
    bar->addMenu(help_menu);

    // The tab widget itself has been deleted by whoever closed the documents.
    document_tabs = nullptr;
    active_view = nullptr;
    active_scene = nullptr;
}

void win_main::change_document(int doc)
{
    if (file_type == FILE_NONE) return;

    net_highlight = 0;
    // Routing or drawing ends in the document being left.
    if (operation_in_progress) end_running_operation();
    // Both windows are bound to the document they were opened for.
    delete style_window;
    style_window = nullptr;
    delete find_text_window;
    find_text_window = nullptr;

    QList<QMenu*> menus{file_menu};

    int kind = DOCUMENT_UNKNOWN;
    myGraphicsView* view = nullptr;
    QTextEdit* editor = nullptr;
    if (file_type == FILE_PROJECT) {
        // A project without documents keeps only the File menu until one is added.
        if (!document_tabs || document_tabs->count() == 0) {
            show_menus(menuBar(), menus);
            return;
        }
        QWidget* widget = document_tabs->widget(doc);
        kind = widget ? document_kind_of(widget) : DOCUMENT_UNKNOWN;
        if (kind == DOCUMENT_SCHEMATIC || kind == DOCUMENT_BOARD)
            view = static_cast<myGraphicsView*>(widget);
        else if (kind == DOCUMENT_INFO)
            editor = static_cast<QTextEdit*>(widget);
    } else if (!graphic_views.isEmpty()) {
        view = graphic_views.first();
        kind = file_type == FILE_SYMBOL ? DOCUMENT_SCHEMATIC : DOCUMENT_BOARD;
    }

    if (view) {
        set_tool_bar_usable(zoom_tool_bar, true);
        set_tool_bar_usable(drawing_tool_bar, true);
        action_ruler->setEnabled(true);

        if (file_type == FILE_PROJECT) {
            // Without the block, the tab widget would run this whole operation again
            // for the same tab from inside this call.
            const QSignalBlocker block(document_tabs);
            document_tabs->setCurrentIndex(doc);
        }
        active_view = view;
        active_scene = view->scene;

        const bool board = kind == DOCUMENT_BOARD;
        const graphic_situation situation = file_type == FILE_SYMBOL      ? SYMBOL_FILE
                                            : file_type == FILE_FOOTPRINT ? FOOTPRINT_FILE
                                            : board                       ? PROJECT_BOARD
                                                                          : PROJECT_SHEET;
        for (const kind_enabling& row : kind_enabling_table)
            (this->*row.action)->setEnabled(row.on[situation]);
        // Node editing on one layer only means something where there are layers.
        if (auto* button = qobject_cast<QToolButton*>(drawing_tool_bar->widgetForAction(action_edit_node)))
            button->setMenu(board ? node_layer_menu : nullptr);
        // Set only when it changes: a new icon lays out the tool bar and the window again.
        const QIcon& icon = node_edit_icon(board && !all_layers_edit);
        if (action_edit_node->icon().cacheKey() != icon.cacheKey()) action_edit_node->setIcon(icon);

        project_menu_dirty = true;
        view->selection_rect_dirty = 1;

        sb_refresh();
        sb_grid_tooltip();
        sb_style_tooltip();
        zoom_box->zoom_show_percent();
        view->view_restore_mode();

        const bool can_undo = view->undo_stack.canUndo();
        const bool can_redo = view->undo_stack.canRedo();
        action_undo->setEnabled(can_undo);
        action_redo->setEnabled(can_redo);

        menus << edit_menu;
        for (menu_field menu : graphic_menus[file_type])
            if (menu) menus << this->*menu;

        // The Undo and Redo entries follow the document made current. The modified
        // marks stay: no document's history changed, and every change of one updates
        // them (walking every tab, which once per document added made adding them
        // grow with the square of their number).
        show_undo_action();
        edit_can_redo_changed(can_redo);
        // The view would follow at its next repaint; a window not painted yet (hidden,
        // minimised) must not keep the commands of the document it left.
        change_selection();
    } else if (editor) {
        set_tool_bar_usable(zoom_tool_bar, false);
        set_tool_bar_usable(drawing_tool_bar, false);
        action_realtime_drc->setEnabled(false);
        action_insulation_check->setEnabled(false);

        // active_view and active_scene keep naming the graphic document made current last.
        active_editor = editor;
        project_menu_dirty = true;

        menus << text_edit_menu << project_menu << tools_menu;

        sb_refresh();

        action_undo->setText(tr("Undo"));
        action_undo->setEnabled(editor->document()->isUndoAvailable());
        action_redo->setText(tr("Redo"));
        action_redo->setEnabled(editor->document()->isRedoAvailable());
        // The text editor's own clipboard commands work with or without a selection;
        // the graphic document's selection must not leave them disabled here.
        action_cut->setEnabled(true);
        action_copy->setEnabled(true);
        action_paste->setEnabled(true);
    }

    menus << help_menu;
    show_menus(menuBar(), menus);
    if (active_view && !graphic_views.isEmpty()) update_layer_tool_actions();
}

void win_main::change_selection()
{
    myGraphicsView* view = active_view;
    if (!view) return;

    const int objects = view->selected_objects.size();
    const int components = view->selected_components.size();
    const int selected = objects + components;
    const bool board = !view->is_schematic;
    const bool library_file = file_type == FILE_SYMBOL || file_type == FILE_FOOTPRINT;
    const bool single_wire =
        objects == 1 && components == 0 && view->selected_objects.first()->type == OBJ_WIRE;

    bool wires_only = board && components == 0;
    for (const object_data* o : view->selected_objects)
        if (o->type != OBJ_WIRE) wires_only = false;

    // In symbol and footprint files the ident and value of the part are not edited as
    // objects; on a sheet a lone wire has no properties of its own.
    bool properties = selected == 1;
    if (properties && library_file)
        for (const object_data* o : view->selected_objects)
            if (is_ident_or_value(o)) properties = false;
    if (properties && view->is_schematic && single_wire) properties = false;

    const bool paste = (!clipboard.objects.isEmpty() || !clipboard.components.isEmpty()) &&
                       clipboard_source.file_type == file_type &&
                       int(clipboard_source.document_kind) == current_document_kind();

    bool allowed[selection_condition_count];
    allowed[SCENE_NOT_EMPTY] = view->scene && view->scene->object_count() > 0;
    allowed[PROPERTIES_ALLOWED] = properties;
    allowed[ANYTHING_SELECTED] = selected > 0;
    allowed[PASTE_POSSIBLE] = paste;
    allowed[ONLY_FOOTPRINTS_ON_BOARD] = board && objects == 0 && components > 0;
    allowed[BOARD_NOT_SKETCHED] = board && !view->ground_plane_sketch_mode;
    allowed[SINGLE_WIRE] = single_wire;
    allowed[SINGLE_WIRE_ON_BOARD] = board && single_wire;
    // Also with nothing selected: the width of the wire being drawn.
    allowed[WIRES_ONLY_ON_BOARD] = wires_only;
    allowed[ANYTHING_ON_SCHEMATIC] = selected > 0 && !board;
    allowed[ANYTHING_ON_BOARD] = selected > 0 && board;

    for (const selection_enabling& row : selection_enabling_table)
        (this->*row.action)->setEnabled(allowed[row.when]);
    transform_menu->setEnabled(selected > 0);
}
