// The main window's 113 actions: one table row each (field, text, shortcut, icon,
// slot, behaviour), walked once by the constructor. Texts and text shortcuts are
// translated in the window's context; the keys of navigation are fixed key codes.
#include "app/win_main.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>

namespace {

// The flags are tested in two ways in create_actions(). Single bits are tested with a plain &,
// while the three group flags contain the CHECKABLE bit and must be compared whole. The values are
// 1, 3, 5, 9, 16, 32 and 64, so a row marked DRAG_MOVE | WINDOW | UNTRANSLATED holds 5 + 16 + 32 =
// 53. A new flag needs a bit of its own, and a new group flag should include CHECKABLE, since
// exclusivity works on checked state.
enum action_flag : unsigned {
    // No row sets this bit by itself; it arrives through one of the group flags below.
    CHECKABLE = 1,
    // The value is 3. Including CHECKABLE means a row cannot join the group and yet be left
    // uncheckable.
    TOOL = 2 | CHECKABLE,       // in tool_group
    DRAG_MOVE = 4 | CHECKABLE,  // in drag_move_group
    NODE_LAYER = 8 | CHECKABLE, // in node_layer_group
    // Qt delivers a shortcut only if its action has been added to some widget. The rows for
    // navigation keys are in no menu, so without this flag their keys would do nothing.
    WINDOW = 16,                // also added to the window, so its key works whatever menus show
    // This covers the text only. A shortcut in the same row still goes through tr(), as in the row
    // for action_select_tab, which has an untranslated empty text and a translated "Tab".
    UNTRANSLATED = 32,
    DISABLED = 64,
};

// One line of the table. The rows are brace-initialised by position, so moving or inserting a
// member here means changing the rows as well. A nullptr or 0 means "leave this property alone",
// and create_actions() then skips the matching setter.
struct action_row
{
    // A pointer to member names the field without needing a window, which lets the table be
    // constant and be applied to whichever window is being built. Each field should appear in one
    // row: a second row would overwrite the pointer, and the first action would live on, still
    // connected but out of reach through the field.
    QAction* win_main::*field;
    // This is both the key for looking up the translation and the text shown when there is none,
    // so rewording it also detaches existing translations. An & marks the next letter as the menu
    // mnemonic.
    const char* text;
    // No row fills both this and key. If one did, key would win, because it is applied second and
    // setShortcut() replaces what was set before.
    const char* shortcut; // key-sequence text, translated
    // A Qt::Key value that no translation can alter; 0 means the row has none.
    int key;              // fixed key code
    const char* icon;     // file below :/Resources/
    // The member must belong to win_main, take no arguments and return void. It is nullptr for
    // action_exit, whose handler does not fit this type.
    void (win_main::*slot)();
    // A plain unsigned rather than action_flag, because or-ing flags gives an integer that would
    // need a cast back to the enumeration.
    unsigned flags;
};

// The macro yields the literal unchanged and translates nothing. Calling tr() in the table would
// be too early: the table is set up before main() can install a translator. The lookup therefore
// happens in create_actions(), and the context given here has to match the one tr() uses there.
#define TR(text) QT_TRANSLATE_NOOP("win_main", text)

// In the order of creation, which is also the order of the tool group.
const action_row action_rows[] = {
    // File menu
    {&win_main::action_new_project_tool, TR("New Project"), nullptr, 0, "page_white.png",
     &win_main::file_new_prj, 0},
    {&win_main::action_new_project, TR("Project"), TR("Ctrl+N"), 0, "page_white.png", &win_main::file_new_prj,
     0},
    {&win_main::action_new_ssf, TR("Schematic Symbol"), nullptr, 0, nullptr, &win_main::file_new_ssf, 0},
    {&win_main::action_new_pff, TR("PCB Footprint"), nullptr, 0, nullptr, &win_main::file_new_pff, 0},
    {&win_main::action_open_project_tool, TR("Open Project"), nullptr, 0, "folder_page_white.png",
     &win_main::file_open_prj, 0},
    {&win_main::action_open_project, TR("Project"), TR("Ctrl+O"), 0, "folder_page_white.png",
     &win_main::file_open_prj, 0},
    {&win_main::action_open_ssf, TR("Schematic Symbol"), nullptr, 0, nullptr, &win_main::file_open_ssf, 0},
    {&win_main::action_open_pff, TR("PCB Footprint"), nullptr, 0, nullptr, &win_main::file_open_pff, 0},
    {&win_main::action_open_examples, TR("Examples"), nullptr, 0, nullptr, &win_main::file_open_examples, 0},
    {&win_main::action_close, TR("&Close"), nullptr, 0, nullptr, &win_main::file_close, 0},
    {&win_main::action_save, TR("&Save"), TR("Ctrl+S"), 0, "disk.png", &win_main::file_save, 0},
    // Ctrl+A saves under a new name; Select All has no shortcut.
    {&win_main::action_save_as, TR("Save &As..."), TR("Ctrl+A"), 0, nullptr, &win_main::file_save_as, 0},
    {&win_main::action_print, TR("&Print..."), TR("Ctrl+P"), 0, "printer.png", &win_main::file_print, 0},
    {&win_main::action_print_to_pdf, TR("Print to PDF"), nullptr, 0, nullptr, &win_main::file_print_to_pdf,
     0},
    {&win_main::action_recent_1, "", nullptr, 0, nullptr, &win_main::file_recent_1, UNTRANSLATED},
    {&win_main::action_recent_2, "", nullptr, 0, nullptr, &win_main::file_recent_2, UNTRANSLATED},
    {&win_main::action_recent_3, "", nullptr, 0, nullptr, &win_main::file_recent_3, UNTRANSLATED},
    {&win_main::action_recent_4, "", nullptr, 0, nullptr, &win_main::file_recent_4, UNTRANSLATED},
    // Its slot is the window's close request (connected below): closing asks to save.
    {&win_main::action_exit, TR("E&xit"), TR("Ctrl+Q"), 0, nullptr, nullptr, 0},

    // Edit menus and context menus
    {&win_main::action_undo, TR("&Undo"), TR("Ctrl+Z"), 0, "arrow_undo.png", &win_main::edit_undo, 0},
    {&win_main::action_redo, TR("&Redo"), TR("Ctrl+Y"), 0, "arrow_redo.png", &win_main::edit_redo, 0},
    {&win_main::action_undo_redo_history, TR("&Undo/Redo history"), nullptr, 0, nullptr,
     &win_main::edit_undo_redo_history, 0},
    {&win_main::action_cut, TR("Cu&t"), TR("Ctrl+X"), 0, "cut.png", &win_main::edit_cut, 0},
    {&win_main::action_copy, TR("&Copy"), TR("Ctrl+C"), 0, "page_copy.png", &win_main::edit_copy, 0},
    {&win_main::action_paste, TR("&Paste"), TR("Ctrl+V"), 0, "page_paste.png", &win_main::edit_paste, 0},
    {&win_main::action_drag_mode, "Drag Mode", nullptr, 0, nullptr, &win_main::actions_mode_drag,
     DRAG_MOVE | WINDOW | UNTRANSLATED},
    {&win_main::action_move_mode, "Move Mode", nullptr, 0, nullptr, &win_main::actions_mode_move,
     DRAG_MOVE | WINDOW | UNTRANSLATED},
    {&win_main::action_select_track, TR("Select Track"), nullptr, 0, nullptr, &win_main::edit_select_t, 0},
    {&win_main::action_select_connected, TR("Select Connected Tracks"), nullptr, 0, nullptr,
     &win_main::edit_select_c, 0},
    {&win_main::action_select_net, TR("Select Net"), nullptr, 0, nullptr, &win_main::edit_select_n, 0},
    {&win_main::action_select_all, TR("Select All"), nullptr, 0, nullptr, &win_main::edit_select_all, 0},
    {&win_main::action_delete, TR("&Delete"), nullptr, Qt::Key_Delete, nullptr, &win_main::edit_delete, 0},
    {&win_main::action_duplicate, TR("Duplicate"), TR("Ctrl+D"), 0, nullptr, &win_main::edit_duplicate, 0},
    {&win_main::action_edit_position, TR("Edit Position"), nullptr, 0, nullptr, &win_main::edit_position, 0},
    {&win_main::action_find_component, TR("&Find Component"), TR("Ctrl+F"), 0, "find.png",
     &win_main::edit_find, 0},
    {&win_main::action_rotate_r, TR("Rotate Right"), TR("Ctrl+R"), 0, "shape_rotate_clockwise.png",
     &win_main::actions_rotate_r, 0},
    {&win_main::action_rotate_l, TR("Rotate Left"), TR("Ctrl+L"), 0, "shape_rotate_anticlockwise.png",
     &win_main::actions_rotate_l, 0},
    {&win_main::action_mirror_h, TR("Mirror Horizontal"), nullptr, 0, "shape_flip_horizontal.png",
     &win_main::actions_mirror_h, 0},
    {&win_main::action_mirror_v, TR("Mirror Vertical"), nullptr, 0, "shape_flip_vertical.png",
     &win_main::actions_mirror_v, 0},
    {&win_main::action_change_side, TR("Change Footprint Side"), nullptr, 0, nullptr,
     &win_main::edit_change_side, 0},
    {&win_main::action_sketch_mode, TR("Ground Planes Sketch Mode On"), nullptr, 0, nullptr,
     &win_main::edit_ground_planes_sketch_mode_on, 0},
    {&win_main::action_properties, TR("Properties"), nullptr, 0, nullptr, &win_main::edit_properties, 0},
    {&win_main::action_wire_width, TR("Wire Width"), nullptr, 0, nullptr, &win_main::actions_wire_width, 0},
    {&win_main::action_text_find, TR("&Find"), nullptr, 0, "find.png", &win_main::editor_find, 0},
    {&win_main::action_text_style, TR("Style"), nullptr, 0, "style.png", &win_main::editor_style, 0},

    // Tools
    {&win_main::action_select, TR("Select"), nullptr, 0, "cursor_blue.png", &win_main::actions_select, TOOL},
    {&win_main::action_edit_node, TR("Node Edit"), nullptr, 0, "chart_line.png", &win_main::actions_edit_node,
     TOOL},
    {&win_main::action_hand, TR("Hand"), nullptr, 0, "hand.png", &win_main::actions_hand, TOOL},
    {&win_main::action_zoom, TR("Zoom"), TR("Ctrl+H"), 0, "magnifier.png", &win_main::actions_zoom, TOOL},
    {&win_main::action_wire, "Insert Wire", nullptr, 0, "wire.png", &win_main::actions_connection,
     TOOL | UNTRANSLATED},
    {&win_main::action_polyline, TR("Insert Polyline"), nullptr, 0, "draw_polyline.png",
     &win_main::actions_polyline, TOOL},
    {&win_main::action_ground_plane, TR("Ground Plane"), nullptr, 0, "ground_plane.png",
     &win_main::actions_ground_plane, TOOL},
    {&win_main::action_circle, TR("Insert Circle"), nullptr, 0, "draw_circle.png", &win_main::actions_circle,
     TOOL},
    {&win_main::action_rectangle, TR("Insert Rectangle"), nullptr, 0, "draw_rect.png",
     &win_main::actions_rectangle, TOOL},
    {&win_main::action_polygon, TR("Insert Polygon"), nullptr, 0, "draw_polygon.png",
     &win_main::actions_polygon, TOOL},
    {&win_main::action_text, TR("Insert Text"), nullptr, 0, "font.png", &win_main::actions_text, TOOL},
    {&win_main::action_pin, TR("Insert Pin"), nullptr, 0, "flag_blue.png", &win_main::actions_pin, TOOL},
    {&win_main::action_padvia, TR("Insert Pad/Via"), nullptr, 0, "pad.png", &win_main::actions_padvia, TOOL},
    {&win_main::action_add_component, TR("Insert Component"), nullptr, 0, "chip.png", &win_main::actions_add,
     TOOL},
    {&win_main::action_port, TR("Insert Module Port"), nullptr, 0, "tag_blue.png", &win_main::actions_port,
     TOOL},
    {&win_main::action_set_origin, TR("Set Origin"), nullptr, 0, "set_origin.png",
     &win_main::actions_set_origin, TOOL},
    {&win_main::action_ruler, TR("Ruler"), nullptr, 0, "ruler.png", &win_main::actions_ruler, TOOL},
    {&win_main::action_power, TR("Insert Power"), nullptr, 0, "power.png", &win_main::actions_add_power,
     TOOL},
    {&win_main::action_edit_component, TR("Component Edit"), nullptr, 0, "wand.png",
     &win_main::actions_edit_component, TOOL},

    // Zoom tool bar and node-edit modes
    {&win_main::action_zoom_all, TR("Zoom to All"), nullptr, 0, "magnifier_all.png",
     &win_main::actions_zoom_to_all, 0},
    {&win_main::action_all_layers, "All layers", nullptr, 0, nullptr, &win_main::actions_edit_node_all_layers,
     NODE_LAYER | WINDOW | UNTRANSLATED},
    {&win_main::action_active_layer, "Active layer", nullptr, 0, nullptr,
     &win_main::actions_edit_node_active_layer, NODE_LAYER | WINDOW | UNTRANSLATED},

    // Document, Project and Output menus
    {&win_main::action_documents_manager, TR("Documents Manager"), nullptr, 0, nullptr,
     &win_main::project_documents_manager, 0},
    {&win_main::action_layers, TR("Layers"), nullptr, 0, nullptr, &win_main::documents_layers, 0},
    {&win_main::action_grid, TR("Grid"), nullptr, 0, "grid.png", &win_main::documents_grid, 0},
    {&win_main::action_artistic_grid, TR("Artistic Grid"), nullptr, 0, "grid.png",
     &win_main::documents_artistic_grid, 0},
    {&win_main::action_style, TR("Style"), nullptr, 0, "style_edit.png", &win_main::documents_style, 0},
    {&win_main::action_colours, TR("Colours"), nullptr, 0, "color_swatch.png", &win_main::documents_colours,
     0},
    {&win_main::action_workspace, TR("Workspace"), nullptr, 0, nullptr, &win_main::documents_workspace, 0},
    {&win_main::action_page, TR("Page Format and Labelling"), nullptr, 0, nullptr, &win_main::documents_page,
     0},
    {&win_main::action_realtime_drc, TR("Realtime DRC"), nullptr, 0, nullptr,
     &win_main::documents_realtime_drc, 0},
    {&win_main::action_insulation_check, TR("Insulation Check"), nullptr, 0, "drc.png",
     &win_main::documents_insulation_check, 0},
    {&win_main::action_clean_up, TR("Clean Up"), nullptr, 0, nullptr, &win_main::documents_clean_up, 0},
    {&win_main::action_update_netlist, TR("Update Netlist"), nullptr, 0, "lightning.png",
     &win_main::documents_update_netlist, 0},
    {&win_main::action_component_properties, TR("Properties"), nullptr, 0, nullptr,
     &win_main::documents_component_properties, 0},
    {&win_main::action_report_nc, TR("Report NC"), nullptr, 0, nullptr, &win_main::documents_report, 0},
    {&win_main::action_bom, TR("Bill of Materials"), nullptr, 0, nullptr, &win_main::output_bom, 0},
    {&win_main::action_gerber, TR("Gerber"), nullptr, 0, nullptr, &win_main::output_gerber, 0},
    {&win_main::action_drill, TR("Drill"), nullptr, 0, nullptr, &win_main::output_drill, 0},
    {&win_main::action_board_and_drills, TR("Board and Drills"), nullptr, 0, nullptr,
     &win_main::output_board_and_drills, 0},
    // Placed in no menu or tool bar.
    {&win_main::action_spice, TR("Spice Netlist File"), nullptr, 0, nullptr, &win_main::output_spice, 0},

    // Tools and Help menus
    {&win_main::action_options, TR("Options"), nullptr, 0, "wrench.png", &win_main::tools_options, 0},
    {&win_main::action_default_settings, TR("Default settings"), nullptr, 0, nullptr,
     &win_main::tools_general_default_settings, 0},
    {&win_main::action_xml_editor, TR("XML editor"), nullptr, 0, nullptr, &win_main::tools_xml_editor, 0},
    {&win_main::action_char_editor, TR("Char editor"), nullptr, 0, nullptr, &win_main::tools_char_editor, 0},
    {&win_main::action_library_info, TR("Library Info"), nullptr, 0, nullptr, &win_main::tools_library_info,
     0},
    {&win_main::action_unit_converter, TR("Length unit converter"), nullptr, 0, nullptr,
     &win_main::tools_length_unit_converter, 0},
    // No help collection ships with the program: the entry stays disabled.
    {&win_main::action_user_manual, TR("User Manual"), TR("F1"), 0, "manual.png", &win_main::help_user_manual,
     DISABLED},
    {&win_main::action_web, TR("Ostrel on the web"), nullptr, 0, "house.png", &win_main::help_web, 0},
    {&win_main::action_email, TR("E-Mail to us"), nullptr, 0, "email.png", &win_main::help_email, 0},
    {&win_main::action_about, TR("&About"), nullptr, 0, "information.png", &win_main::help_about, 0},

    // The editor's pop-up menus
    {&win_main::action_finish_here, TR("Finish here"), nullptr, 0, nullptr, &win_main::connection_finish_here,
     0},
    {&win_main::action_finish_on_via, TR("Finish on via"), nullptr, 0, nullptr,
     &win_main::connection_finish_on_via, 0},
    {&win_main::action_connection_exit, TR("Exit"), nullptr, 0, nullptr, &win_main::connection_exit, 0},
    {&win_main::action_node_insert, TR("Insert Node"), nullptr, 0, nullptr, &win_main::edit_node_insert, 0},
    {&win_main::action_node_delete, TR("Delete Node"), nullptr, 0, nullptr, &win_main::edit_node_delete, 0},
    {&win_main::action_component_rotate_r, TR("Rotate Right"), nullptr, 0, nullptr,
     &win_main::edit_component_rotate_r, 0},
    {&win_main::action_component_rotate_l, TR("Rotate Left"), nullptr, 0, nullptr,
     &win_main::edit_component_rotate_l, 0},
    {&win_main::action_component_pad, TR("Properties"), nullptr, 0, nullptr, &win_main::edit_component_pad,
     0},

    // Keys only: no text, in no menu, added to the window.
    {&win_main::action_escape, "", nullptr, Qt::Key_Escape, nullptr, &win_main::actions_escape,
     WINDOW | UNTRANSLATED},
    {&win_main::action_select_spacebar, "", nullptr, Qt::Key_Space, nullptr,
     &win_main::mainwindow_select_spacebar, WINDOW | UNTRANSLATED},
    {&win_main::action_select_tab, "", TR("Tab"), 0, nullptr, &win_main::mainwindow_select_tab,
     WINDOW | UNTRANSLATED},
    {&win_main::action_pan_up, "", nullptr, Qt::Key_Up, nullptr, &win_main::mainwindow_panUp,
     WINDOW | UNTRANSLATED},
    {&win_main::action_pan_down, "", nullptr, Qt::Key_Down, nullptr, &win_main::mainwindow_panDown,
     WINDOW | UNTRANSLATED},
    {&win_main::action_pan_left, "", nullptr, Qt::Key_Left, nullptr, &win_main::mainwindow_panLeft,
     WINDOW | UNTRANSLATED},
    {&win_main::action_pan_right, "", nullptr, Qt::Key_Right, nullptr, &win_main::mainwindow_panRight,
     WINDOW | UNTRANSLATED},
    {&win_main::action_zoom_in, "", nullptr, Qt::Key_PageUp, nullptr, &win_main::mainwindow_zoom_in,
     WINDOW | UNTRANSLATED},
    {&win_main::action_zoom_out, "", nullptr, Qt::Key_PageDown, nullptr, &win_main::mainwindow_zoom_out,
     WINDOW | UNTRANSLATED},
};

#undef TR

} // namespace

// Builds the window's actions in one pass over action_rows: create, store in the field, decorate,
// group, connect. Code that places actions in menus or tool bars through the fields has to run
// after this, since the fields are filled here. It is meant for a single call per window: a second
// would overwrite the fields while the first set stayed alive as children of the window, and the
// keys of the WINDOW rows would become ambiguous.
void win_main::create_actions()
{
    // Exclusive groups, owned by the window and not kept in fields.
    auto* tool_group = new QActionGroup(this);
    // A QActionGroup is exclusive by default, so checking one mode unchecks the other. Nothing is
    // checked in this function, so the group starts with no mode chosen, and an initial one has to
    // be set with setChecked() afterwards.
    auto* drag_move_group = new QActionGroup(this);
    // Separate from the tool group, so choosing which layers node editing covers leaves the
    // current tool checked.
    auto* node_layer_group = new QActionGroup(this);

    // Table order matters beyond creation: a group lists its actions in the order they were added,
    // so moving a TOOL row changes that action's place in the tool group.
    for (const action_row& row : action_rows) {
        // The translation is taken at this moment, so a translator must already be installed. One
        // installed later does not alter the texts set here.
        const QString text = (row.flags & UNTRANSLATED) ? QString::fromLatin1(row.text) : tr(row.text);
        // The window is the parent and deletes the action with itself; the fields only point to it
        // and must not delete it.
        auto* action = new QAction(text, this);
        // The member access row.field binds tighter than ->*, so this reads as this->*(row.field)
        // and assigns the window's own pointer. The connection to action_exit after the loop
        // relies on it.
        this->*row.field = action;
        // "disk.png" becomes ":/Resources/disk.png", a path in the compiled-in Qt resources. A
        // misspelt name raises no error here; the action merely shows no picture.
        if (row.icon) action->setIcon(QIcon(QStringLiteral(":/Resources/") + QLatin1String(row.icon)));
        // NativeText makes Qt read the key names in their localised form, which suits a translated
        // string. A translation must remain a valid key sequence, or the action loses its working
        // shortcut.
        if (row.shortcut) action->setShortcut(QKeySequence(tr(row.shortcut), QKeySequence::NativeText));
        // Built from the code, not from text, so Delete, Escape or the arrows are the same keys in
        // every language.
        if (row.key) action->setShortcut(QKeySequence(row.key));
        // With this set, Qt changes the checked state before it emits triggered, so a slot already
        // sees the new state. Choosing the checked action of an exclusive group again leaves it
        // checked but still emits triggered, so its slot runs once more.
        if (row.flags & CHECKABLE) action->setCheckable(true);
        // The comparison with the whole flag is needed because the group flags share bit 1. An
        // "All layers" row holds 9 + 16 + 32 = 57, and 57 & 3 is 1: not zero, but not TOOL either.
        // A plain & test would put the node-layer and drag/move actions among the tools.
        if ((row.flags & TOOL) == TOOL) tool_group->addAction(action);
        // For "Drag Mode", 53 & 5 is 5, so it joins; for a tool row, 3 & 5 is 1, so it does not.
        if ((row.flags & DRAG_MOVE) == DRAG_MOVE) drag_move_group->addAction(action);
        // For "Active layer", 57 & 9 is 9, so it joins; for "Move Mode", 53 & 9 is 1, so it stays
        // out.
        if ((row.flags & NODE_LAYER) == NODE_LAYER) node_layer_group->addAction(action);
        // This is QWidget::addAction() of the window. It associates the action with the window and
        // does not change its owner, so the same action can also be put in menus.
        if (row.flags & WINDOW) addAction(action);
        // A disabled action ignores its shortcut as well as clicks. Its slot is still connected
        // below, so enabling the action is enough to bring the command to life.
        if (row.flags & DISABLED) action->setEnabled(false);
        // The signal carries a bool for the checked state, which Qt drops because the slots take
        // no argument. A slot that needs the state must ask the action. With the window as
        // receiver, the connection ends when the window is destroyed.
        if (row.slot) connect(action, &QAction::triggered, this, row.slot);
    }
    // QWidget::close() returns bool and so cannot stand in the table's slot column. It sends a
    // close event, which the window can refuse, so triggering Exit does not guarantee that the
    // window goes away. This must follow the loop, which assigns action_exit.
    connect(action_exit, &QAction::triggered, this, &QWidget::close);
}

// The row for action_spice takes this function's address, so the definition has to stay as long as
// that row does. Triggering the action changes nothing.
void win_main::output_spice()
{
    // The program writes no Spice netlist; the command is kept so that its name stays taken.
}
