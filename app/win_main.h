// The main window. One exists for the whole run; its slots are the program's command
// vocabulary. The class is one, but its methods live with the subsystem they belong
// to: the groups below name the file that holds each.
#pragma once

#include "editor/editor_host.h"
#include "model/gates.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QRect>
#include <QStringList>

class QAction;
class QCloseEvent;
class QComboBox;
class QLabel;
class QMenu;
class QProcess;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;
class Zoom;
class myComponent;
class myGraphicsView;
struct glyph_data;
struct node_data;
struct object_data;

class win_main : public QMainWindow
{
    Q_OBJECT

public:
    explicit win_main(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~win_main() override;

    // --- Fields (app/win_main.cpp) ---
    bool move_detached = false;          // the selection was cut loose inside an open macro
    QTabWidget* document_tabs = nullptr; // the project's documents; null while none is open
    QHash<int, glyph_data*> vector_font; // the stroke font, owned
    hit_candidate_lists hit_candidates;
    int part_count = 0; // gates of the symbol being edited

    // The 18 menus. They have no parent (the window deletes them): several of them
    // stand in more than one place, and the menu bar only borrows them.
    QMenu* context_menu_sch = nullptr;
    QMenu* context_menu_pcb = nullptr;
    QMenu* connection_menu = nullptr;
    QMenu* connection_menu_routing = nullptr;
    QMenu* node_edit_menu = nullptr;
    QMenu* component_edit_menu = nullptr;
    QMenu* transform_menu = nullptr;
    QMenu* node_layer_menu = nullptr;
    QMenu* drag_move_menu = nullptr;
    QMenu* file_menu = nullptr;
    QMenu* edit_menu = nullptr;
    QMenu* text_edit_menu = nullptr;
    QMenu* project_menu = nullptr;
    QMenu* part_menu = nullptr;
    QMenu* document_menu = nullptr;
    QMenu* output_menu = nullptr;
    QMenu* tools_menu = nullptr;
    QMenu* help_menu = nullptr;

    // The 113 actions, children of the window (app/win_main_actions.cpp).
    // File menu
    QAction* action_new_project_tool = nullptr;
    QAction* action_new_project = nullptr;
    QAction* action_new_ssf = nullptr;
    QAction* action_new_pff = nullptr;
    QAction* action_open_project_tool = nullptr;
    QAction* action_open_project = nullptr;
    QAction* action_open_ssf = nullptr;
    QAction* action_open_pff = nullptr;
    QAction* action_open_examples = nullptr;
    QAction* action_close = nullptr;
    QAction* action_save = nullptr;
    QAction* action_save_as = nullptr;
    QAction* action_print = nullptr;
    QAction* action_print_to_pdf = nullptr;
    QAction* action_recent_1 = nullptr;
    QAction* action_recent_2 = nullptr;
    QAction* action_recent_3 = nullptr;
    QAction* action_recent_4 = nullptr;
    QAction* action_exit = nullptr;
    // Edit menus and context menus
    QAction* action_undo = nullptr;
    QAction* action_redo = nullptr;
    QAction* action_undo_redo_history = nullptr;
    QAction* action_cut = nullptr;
    QAction* action_copy = nullptr;
    QAction* action_paste = nullptr;
    QAction* action_drag_mode = nullptr;
    QAction* action_move_mode = nullptr;
    QAction* action_select_track = nullptr;
    QAction* action_select_connected = nullptr;
    QAction* action_select_net = nullptr;
    QAction* action_select_all = nullptr;
    QAction* action_delete = nullptr;
    QAction* action_duplicate = nullptr;
    QAction* action_edit_position = nullptr;
    QAction* action_find_component = nullptr;
    QAction* action_rotate_r = nullptr;
    QAction* action_rotate_l = nullptr;
    QAction* action_mirror_h = nullptr;
    QAction* action_mirror_v = nullptr;
    QAction* action_change_side = nullptr;
    QAction* action_sketch_mode = nullptr;
    QAction* action_properties = nullptr;
    QAction* action_wire_width = nullptr;
    QAction* action_text_find = nullptr;
    QAction* action_text_style = nullptr;
    // Tools (checkable, one exclusive group)
    QAction* action_select = nullptr;
    QAction* action_edit_node = nullptr;
    QAction* action_hand = nullptr;
    QAction* action_zoom = nullptr;
    QAction* action_wire = nullptr;
    QAction* action_polyline = nullptr;
    QAction* action_ground_plane = nullptr;
    QAction* action_circle = nullptr;
    QAction* action_rectangle = nullptr;
    QAction* action_polygon = nullptr;
    QAction* action_text = nullptr;
    QAction* action_pin = nullptr;
    QAction* action_padvia = nullptr;
    QAction* action_add_component = nullptr;
    QAction* action_port = nullptr;
    QAction* action_set_origin = nullptr;
    QAction* action_ruler = nullptr;
    QAction* action_power = nullptr;
    QAction* action_edit_component = nullptr;
    // Zoom tool bar and node-edit modes
    QAction* action_zoom_all = nullptr;
    QAction* action_all_layers = nullptr;
    QAction* action_active_layer = nullptr;
    // Document, Project and Output menus
    QAction* action_documents_manager = nullptr;
    QAction* action_layers = nullptr;
    QAction* action_grid = nullptr;
    QAction* action_artistic_grid = nullptr;
    QAction* action_style = nullptr;
    QAction* action_colours = nullptr;
    QAction* action_workspace = nullptr;
    QAction* action_page = nullptr;
    QAction* action_realtime_drc = nullptr;
    QAction* action_insulation_check = nullptr;
    QAction* action_clean_up = nullptr;
    QAction* action_update_netlist = nullptr;
    QAction* action_component_properties = nullptr;
    QAction* action_report_nc = nullptr;
    QAction* action_bom = nullptr;
    QAction* action_gerber = nullptr;
    QAction* action_drill = nullptr;
    QAction* action_board_and_drills = nullptr;
    QAction* action_spice = nullptr;
    // Tools and Help menus
    QAction* action_options = nullptr;
    QAction* action_default_settings = nullptr;
    QAction* action_xml_editor = nullptr;
    QAction* action_char_editor = nullptr;
    QAction* action_library_info = nullptr;
    QAction* action_unit_converter = nullptr;
    QAction* action_user_manual = nullptr;
    QAction* action_web = nullptr;
    QAction* action_email = nullptr;
    QAction* action_about = nullptr;
    // The editor's pop-up menus
    QAction* action_finish_here = nullptr;
    QAction* action_finish_on_via = nullptr;
    QAction* action_connection_exit = nullptr;
    QAction* action_node_insert = nullptr;
    QAction* action_node_delete = nullptr;
    QAction* action_component_rotate_r = nullptr;
    QAction* action_component_rotate_l = nullptr;
    QAction* action_component_pad = nullptr;
    // Keys only, added to the window
    QAction* action_escape = nullptr;
    QAction* action_select_spacebar = nullptr;
    QAction* action_select_tab = nullptr;
    QAction* action_pan_up = nullptr;
    QAction* action_pan_down = nullptr;
    QAction* action_pan_left = nullptr;
    QAction* action_pan_right = nullptr;
    QAction* action_zoom_in = nullptr;
    QAction* action_zoom_out = nullptr;

    QAction* recent_files_separator = nullptr; // the File menu's separator above the recent files

    QToolBar* standard_tool_bar = nullptr;
    QToolBar* drawing_tool_bar = nullptr;
    QToolBar* zoom_tool_bar = nullptr;
    QStatusBar* status_bar = nullptr;
    QComboBox* layer_combo = nullptr;
    QToolButton* grid_button = nullptr;
    QToolButton* style_button = nullptr;
    QLabel* coordinate_labels[4] = {}; // X, Y, DX, DY
    QComboBox* unit_combo = nullptr;
    Zoom* zoom_box = nullptr;

    bool project_menu_dirty = false;
    quint8 last_tool_sch = 0;
    quint8 last_tool_pcb = 0;
    bool operation_in_progress = false;
    bool untitled = false;
    QProcess* help_process = nullptr;
    bool add_component_open = false;
    unplaced_gate_lists unplaced_gates;
    // The folder into which an output dialog (Gerber, drill) last wrote the open file's
    // files; the next one starts there. Empty until then, and again when the file closes.
    QString output_folder;

    // --- Building the window (app/win_main_actions.cpp, app/win_main_menus.cpp,
    //     app/win_main_tool_bars.cpp, app/win_main_status_bar.cpp) ---
    void create_actions();
    void create_menus();
    void create_tool_bars();
    void create_status_bar();

    // --- File commands (app/win_main_file_commands.cpp) ---
    // True when the open file may be discarded: not modified, saved, or the user chose
    // not to save it. False stops the caller (Close, New, Open, quitting).
    bool maybe_save();
    // The anchor check of library files, then a save to current_path; false when the
    // check was refused or nothing was written.
    bool save_current_file();
    // Writes the open file to the path; only a written file takes the path, the title
    // and a clean history.
    bool save_file(const QString& path);
    // Closes everything and reads the file; false when the reader refused it (it has
    // said why, and nothing is open).
    bool open_file(const QString& path);
    // Whether the origin, the anchor of a symbol or footprint, lies within its objects,
    // or the user accepts that it does not.
    bool check_anchor_point();
    // Nodes with neither a terminal nor a wire, taken out of their documents' node
    // lists; the records are still alive (an undo command may point at one).
    struct taken_orphan_nodes
    {
        myGraphicsView* view = nullptr;
        QList<node_data*> nodes_before; // the node list as it was
        QList<node_data*> orphans;
    };
    QList<taken_orphan_nodes> remove_orphan_nodes();
    static void restore_orphan_nodes(const QList<taken_orphan_nodes>& taken);
    static void delete_orphan_nodes(const QList<taken_orphan_nodes>& taken);

    // --- Recent files (app/win_main_recent_files.cpp) ---
    void add_recent_file(const QString& path);
    void update_recent_file_actions();

    // --- Glyph files of the stroke font (app/win_main_glyphs.cpp) ---
    bool read_glyph_file(const QString& path, glyph_data& glyph, bool show_errors);
    void load_vector_font();
    bool write_glyph_file(const QString& path, const glyph_data& glyph);

    // --- Modified state (app/win_main_modified_marks.cpp). A document is modified
    //     while its history holds changes: steps to undo, or an open macro that took
    //     commands (the editor calls update_modified_marks after pushing into one); a
    //     change kept in the file but made without undo marks the whole file. A tab
    //     shows "*" for its own document, the window its mark while anything is
    //     modified. ---
    bool changed_without_undo = false;
    bool document_is_modified(QWidget* document) const;
    bool file_is_modified() const;
    void update_modified_marks();
    // The Undo action for the current document's own history: enabled, and its text.
    void show_undo_action();
    void mark_file_modified();
    // Every undo history emptied and every mark cleared: after a save, and when a file
    // is created or opened.
    void forget_changes();

    // --- The help viewer ends with the window (app/win_main_help.cpp) ---
    void stop_help_viewer();

    // --- Documents and tabs (app/win_main_document_tabs.cpp); kinds in model/document_kind.h ---
    QString default_document_name(int kind);
    bool document_name_is_free(const QString& name, int except_tab);
    int current_document_kind();
    void remove_document(int tab);
    // Take one document out of the lists and the current-document globals, then delete
    // it, with no signal reaching the window from the half-destroyed document.
    void discard_graphic_document(myGraphicsView* view);
    void discard_info_document(QTextEdit* editor);
    // Either of the two for a tab's widget (already taken out of the tabs), by its kind.
    void discard_document(QWidget* widget);
    // All of the above but the deletion of the widget itself (and a graphic document's
    // scene goes too), which is left to the caller: the document is silent and known to
    // nothing but its widget. False for a widget of no kind, left as it is.
    void release_graphic_document(myGraphicsView* view);
    void release_info_document(QTextEdit* editor);
    bool release_document(QWidget* widget);

    // --- Tool selection and edit modes (app/win_main_tool_selection.cpp) ---
    // The view of the current document when it is a graphic one; null for an Info
    // document or with nothing open.
    myGraphicsView* current_graphic_view();
    void set_tool(quint8 tool);
    // Drag/Move Mode and the node-edit layers can't change while a selection is moved.
    bool edit_modes_locked();
    // A value below 0 keeps that mode; the actions' checks and icons follow.
    void set_edit_modes(int new_drag_mode, int new_all_layers_edit);
    void show_edit_modes();

    // --- Ends the running tool operation of the current graphic document; nothing
    //     without one (app/win_main_current_document.cpp) ---
    void end_running_operation();

    // --- Hit candidates: what lies under the last picked point (app/win_main_hit_candidates.cpp;
    //     the view's pick in editor/picking.cpp) ---
    void clear_hit_candidates();
    // An owned object adds its owner once; a free wire adds itself for its whole chain
    // (the chain's wires are marked, and a marked wire adds nothing).
    void add_hit_candidate(object_data* obj);
    int hit_candidate_count() const;
    // Toggles the first object candidate, else the first component candidate.
    void toggle_hit_candidate();
    // Toggles the candidate at hit_cycle_index (objects first, then components) and
    // steps the index on, so repeated Alt+clicks at one spot go through the stack.
    void cycle_hit_candidates();
    bool any_hit_candidate_selected() const;

    // --- Detaching the selection of the current document from what stays
    //     (app/win_main_editing.cpp, on editor/detaching.cpp) ---
    // Schematics: wires not selected along with a selected pin (or selected, on a pin
    // that is not) move to a node of their own. Boards: the unselected tracks hanging on
    // selected pads are taken out. Both push into the open macro and set move_detached.
    void disconnect_selected_pins();
    void delete_attached_tracks();

    // --- Document registry (app/win_main_documents.cpp) ---
    // Creates a document of the kind (model/document_kind.h) with the name and makes it
    // current; outside projects only a schematic or a board, as the central widget.
    void add_document(quint8 kind, const QString& name);
    // Deletes every document and the tabs; nothing is open afterwards (file type 0).
    void close_all_documents();
    // Set while open_file reads a file in. Each new document then becomes the active
    // document without becoming the current tab or the window being set up for it, the
    // tabs stay hidden and the marks wait: the window is set up once for the complete
    // file, so that a project of thousands of documents loads in linear time.
    bool building_file = false;
    // Adds the document's tab and makes it the current one.
    void add_current_tab(QWidget* document, quint8 kind, const QString& name);
    // Shows the tabs of a project read in with building_file set, and fits every graphic
    // document to what it holds at the size it is shown in.
    void show_built_documents();
    // The documents after the first of a project being read in (building_file), in file
    // order: they get their tabs in show_built_documents, after their views are laid out
    // and fitted outside the tab widget. A scroll area laid out as one of many pages
    // costs time in the number of pages, so fitting every page there is quadratic.
    struct waiting_tab
    {
        QWidget* document;
        quint8 kind;
        QString name;
    };
    QList<waiting_tab> waiting_tabs;
    // Documents added one after another with nothing painted between them (a reader
    // that builds no file, a script): a visible tab bar lays out every tab for each tab
    // added, and each page made current walks every page (twice, for the painting
    // updates), so that many such adds grow with the square of the documents. Past
    // a few adds in a row the tab widget waits, hidden and not painting, with each new
    // page laid out where it would be shown, until the event loop runs again and
    // end_deferred_tabs shows it as the adds left it. One add at a time, as the user
    // adds documents, is never deferred.
    int adds_in_a_row = 0;
    QTimer* event_loop_ran = nullptr; // single shot of 0 ms, started by the first add of a row
    struct deferred_tabs_state
    {
        bool deferred = false;
        bool was_visible = false;
        bool updates_were_on = false;
        bool scroll_buttons = false; // the tab bar's, off meanwhile
        // The keyboard went, or would have gone, into the tabs: to the current page.
        bool focus_to_current_page = false;
        QRect page; // where the pages stand; null when none was shown
    };
    deferred_tabs_state deferred_tabs;
    void count_add_in_a_row(quint8 kind);
    void hand_over_scroll_bar_timers(QWidget* document);
    void end_deferred_tabs();
    // The kind of a tab's widget; DOCUMENT_UNKNOWN for a widget of no list.
    int document_kind_of(QWidget* widget) const;

public slots:
    // --- Current document and file type (app/win_main_current_document.cpp) ---
    void change_file_type(char new_file_type);
    void change_document(int doc);
    void change_selection();

    // --- Undo and redo, and the marks of modified documents (app/win_main_undo.cpp,
    //     app/win_main_modified_marks.cpp) ---
    void edit_undo();
    void edit_redo();
    // Run whenever a document's undo or redo history changes; the action texts and
    // marks follow the current document and every document's own history.
    void edit_can_undo_changed(bool can_undo);
    void edit_can_redo_changed(bool can_redo);

    // --- Commands that end routing, sketch the ground planes and move about with the
    //     keys (app/win_main_view_keys.cpp) ---
    void edit_ground_planes_sketch_mode_on();
    void connection_exit();
    void mainwindow_panUp();
    void mainwindow_panDown();
    void mainwindow_panLeft();
    void mainwindow_panRight();
    void mainwindow_zoom_in();
    void mainwindow_zoom_out();

    // --- Printing and PDF export (app/win_main_print.cpp; graphic documents: dialogs/win_print.cpp) ---
    void file_print();
    void file_print_to_pdf();

    // --- Help menu (app/win_main_help.cpp; the about box in dialogs/win_about.cpp) ---
    void help_user_manual();
    void help_web();
    void help_email();
    void help_about();

    // --- The board's design-rule dialogs (app/win_main_drc.cpp) ---
    void documents_realtime_drc();
    void documents_insulation_check();

    // --- The Info editors' context menu (app/win_main_menus.cpp) ---
    void TE_popup_menu(QPoint pos);

    // --- Output with no implementation, on purpose (app/win_main_actions.cpp) ---
    void output_spice();

    // --- File commands (app/win_main_file_commands.cpp; the recent files in
    //     app/win_main_recent_files.cpp) ---
    void file_new_prj();
    void file_new_ssf();
    void file_new_pff();
    void file_open_prj();
    void file_open_ssf();
    void file_open_pff();
    void file_open_examples();
    void file_close();
    void file_save();
    void file_save_as();
    void file_recent_1();
    void file_recent_2();
    void file_recent_3();
    void file_recent_4();
    void menu_file_open();

    // --- Tool selection and edit modes (app/win_main_tool_selection.cpp) ---
    void actions_select();
    void actions_edit_node();
    void actions_zoom();
    void actions_hand();
    void actions_connection();
    void actions_polyline();
    void actions_polygon();
    void actions_circle();
    void actions_rectangle();
    void actions_text();
    void actions_pin();
    void actions_padvia();
    void actions_port();
    void actions_set_origin();
    void actions_ruler();
    void actions_add_power();
    void actions_edit_component();
    void actions_ground_plane();
    void actions_zoom_to_all();
    void actions_escape();
    void actions_mode_drag();
    void actions_mode_move();
    void mainwindow_select_spacebar();
    void actions_edit_node_all_layers();
    void actions_edit_node_active_layer();

    // --- Status bar (app/win_main_status_bar.cpp) ---
    void sb_refresh();
    void sb_grid_tooltip();
    void sb_style_tooltip();
    void sb_layer_changed(int index);
    void sb_um_change(int indice);
    void update_layer_tool_actions();

    // --- Layers dialog (app/win_edit_layers.cpp) and options dialog (app/win_options.cpp) ---
    void documents_layers();
    void tools_options();

    // --- Settings dialog openers (app/win_settings_openers.cpp) ---
    void documents_grid();
    void documents_artistic_grid();
    void documents_style();
    void documents_colours();
    void documents_workspace();
    void tools_general_default_settings();
    void sb_grid_pressed();
    void sb_style_pressed();

    // --- Menus of the documents (app/win_main_document_tabs.cpp) ---
    void menu_project_open();
    void menu_document_open();
    void menu_edit_node_open();
    void menu_edit_component_open();
    void menu_part_update();
    void menu_project_esegui_voce();
    void menu_part_esegui_voce();

    // --- Selection commands and Tab (app/win_main_selection.cpp) ---
    void edit_select_all();
    void edit_select_t();
    void edit_select_c();
    void edit_select_n();
    void mainwindow_select_tab();

    // --- Rotate, mirror and board side (app/win_main_editing.cpp, on editor/rotate_mirror.cpp) ---
    void actions_rotate_r();
    void actions_rotate_l();
    void actions_mirror_h();
    void actions_mirror_v();
    void edit_component_rotate_r();
    void edit_component_rotate_l();
    void edit_change_side();

    // --- Delete and Cut, node editing (app/win_main_editing.cpp, on editor/deleting.cpp and
    //     editor/node_editing.cpp) ---
    void edit_delete();
    void edit_cut();
    void edit_node_insert();
    void edit_node_delete();

    // --- Copy, Paste and Duplicate (app/win_main_editing.cpp, on editor/clipboard.cpp) ---
    void edit_copy();
    void edit_paste();
    void edit_duplicate();

    // --- Properties (app/win_main_properties.cpp), Insert Component
    //     (app/win_main_adding_parts.cpp), routing (app/win_main_editing.cpp, on
    //     editor/connection.cpp) ---
    void edit_properties();
    void actions_wire_width();
    void actions_add();
    void connection_finish_here();
    void connection_finish_on_via();
    void edit_component_pad();
    bool connection_add_segment();
    bool connection_check_junction(node_data* node);
    void line_exit();

    // --- Idents of new parts and numbers of new pins and pads (app/win_main_editing.cpp,
    //     on editor/idents.cpp) ---
    // With include_paste the paste buffer's parts, pins and pads count as used too.
    bool ident_is_free(const QString& name, bool include_paste);
    // The prefix followed by the first number from 1 that makes a free ident.
    QString first_free_ident(const QString& prefix, bool include_paste);
    // The first number from 1 that no pin or partpin (pad) of the active scene has.
    int first_free_pin_number(bool include_paste);
    int first_free_pad_number(bool include_paste);
    // The first graphic view of the kind holding a component with the ident, or null.
    myGraphicsView* find_view_with_ident(const QString& name, bool schematic);

    // --- Netlist update (app/win_main_netlist_update.cpp) and the unconnected-pin report
    //     (app/win_main_reports.cpp; what it finds in model/reports.cpp) ---
    void documents_update_netlist();
    void documents_report();

    // --- Board clean-up (app/win_main_clean_up.cpp; the decisions in model/board_cleanup.h) ---
    void documents_clean_up();

    // --- Board nets (app/win_main_board_nets.cpp; the floods in model/board_nets.h) ---
    // Clears the nets of free, via and unlinked pad nodes, spreads the pad nets through
    // the wires and assigns the nets of the copper objects. Works on the board, which it
    // makes the current document for the call. Given a list, it is filled with the
    // board's wires in list order (left empty without a board).
    void rebuild_board_nets(QVector<object_data*>* wires = nullptr);
    // Gives the board's pad nodes the nets of the netlist through undoable commands on
    // the board, which is the current document; every other node's net is cleared.
    void apply_pad_nets();

    // --- Gates of multi-gate parts (app/win_main_gates.cpp; the decisions in model/gates.h) ---
    // Copies the part-wide properties of the gate to every other gate of its part.
    void part_update_all(myComponent* comp);
    // Fills unplaced_gates with the gates of placed parts that stand on no sheet.
    void part_available();
    // Links every schematic gate and board footprint of equal idstamp; all links null
    // without a board.
    void link_components();

    // --- Manufacturing outputs (app/win_main_outputs.cpp; the dialogs in dialogs/) ---
    void output_bom();
    void output_gerber();
    void output_drill();
    void output_board_and_drills();

    // --- Commands that open the dialogs of the tools (each beside its dialog in
    //     dialogs/ and app/) ---
    void edit_undo_redo_history();
    void edit_find();
    void edit_position();
    void editor_find();
    void editor_style();
    void project_documents_manager();
    void documents_page();
    void documents_component_properties();
    void tools_xml_editor();
    void tools_char_editor();
    void tools_library_info();
    void tools_length_unit_converter();

public:
    // --- Title block: the date and page texts of every schematic sheet
    //     (app/win_main_editing.cpp, on editor/title_block.cpp); needs no window ---
    static void fill_title_blocks();

    // --- Ratsnest of the project's board (app/win_main_ratsnest.cpp; the trees in model/ratsnest.h) ---
    // Numbers the copper islands and refills ratsnest with the lines joining every
    // net's islands, on the current document, which is the board.
    void rebuild_ratsnest();

    // --- Ground planes (app/win_main_ground_planes.cpp; the fill in
    //     model/ground_plane_fill.h) ---
    // Fills every ground plane of the current board in list order and shows the fills
    // (sketch mode off). The caller has rebuilt the board nets and the netlist.
    void fill_ground_planes();

    // --- Schematic netlist (app/win_main_netlist.cpp; the numbering in model/netlist.h) ---
    // Relinks the gates, then rebuilds netlist and the net of every schematic node.
    void compute_netlist();
    // Appends the start node and every node joined to it through wires, depth first in
    // the order of each node's wires (node1, then node2), skipping nodes already listed.
    void collect_connected_nodes(QList<node_data*>& list, node_data* start);

protected:
    // --- The window closes only when the open file may be discarded
    //     (app/win_main_file_commands.cpp) ---
    void closeEvent(QCloseEvent* event) override;

private:
    void read_window_settings();
    // The open file takes the path: its name, the title, Save, the recent files
    // (app/win_main_file_commands.cpp).
    void set_current_file(const QString& path);
    // A new file: no path yet, the proposed name in the title, Save disabled.
    void start_untitled_file(const QString& proposed_name);
    // The path, the name and the title, and whether Save can write without asking.
    void show_file(const QString& path, const QString& name);
    // Recent file 0 to 3 (app/win_main_recent_files.cpp).
    void open_recent_file(int index);
};
