// The main window's 18 menus. They are built once and kept for the life of the window;
// which of them stand in the menu bar is decided when the file type or the current
// document changes. The project, document, Part, node-edit and component-edit menus
// are filled each time they open.
#include "app/win_main.h"

#include <QCursor>
#include <QMenu>

// Builds each menu of the main window from actions that already exist, so the actions have to be
// created before this runs. It must run once only: a second call would overwrite the member
// pointers and leave the first set of menus without an owner. Most menus get their fixed entries
// here, while those whose content depends on the moment are left empty and connected to a slot
// that runs as they open. The same action objects stand in several menus, so a change of state
// made once shows in all of them. The text editor's context menu is built here too and shown by
// TE_popup_menu.
void win_main::create_menus()
{
    // Without a parent: the menu bar, the tool buttons and the context menus only
    // borrow them, and the destructor deletes them.
    drag_move_menu = new QMenu;
    // Adding an existing action only lists it; the menu does not take ownership. These two actions
    // appear again in the Edit menu, and their enabled state, text and check mark agree in both
    // places because it is one object.
    drag_move_menu->addAction(action_drag_mode);
    drag_move_menu->addAction(action_move_mode);

    node_layer_menu = new QMenu;
    node_layer_menu->addAction(action_all_layers);
    node_layer_menu->addAction(action_active_layer);

    file_menu = new QMenu(tr("&File"));
    // The submenu made from a title belongs to file_menu and is deleted with it, so a local
    // pointer is enough and the destructor must not delete it separately.
    QMenu* new_menu = file_menu->addMenu(tr("New"));
    new_menu->addAction(action_new_project);
    new_menu->addAction(action_new_ssf);
    new_menu->addAction(action_new_pff);
    QMenu* open_menu = file_menu->addMenu(tr("Open"));
    open_menu->addAction(action_open_project);
    open_menu->addAction(action_open_ssf);
    open_menu->addAction(action_open_pff);
    open_menu->addSeparator();
    open_menu->addAction(action_open_examples);
    file_menu->addSeparator();
    file_menu->addAction(action_close);
    file_menu->addSeparator();
    file_menu->addAction(action_save);
    file_menu->addAction(action_save_as);
    file_menu->addSeparator();
    file_menu->addAction(action_print);
    file_menu->addAction(action_print_to_pdf);
    // Unlike the other separators this one is kept in a member, so that code outside this method
    // can reach it together with the recent-file entries below it.
    recent_files_separator = file_menu->addSeparator();
    file_menu->addAction(action_recent_1);
    file_menu->addAction(action_recent_2);
    file_menu->addAction(action_recent_3);
    file_menu->addAction(action_recent_4);
    file_menu->addSeparator();
    file_menu->addAction(action_exit);
    // aboutToShow is emitted before the menu appears, so whatever the slot changes in the entries
    // is already visible in the same opening.
    connect(file_menu, &QMenu::aboutToShow, this, &win_main::menu_file_open);

    // Must exist before the Edit menu and the two context menus, which all take this one menu as
    // their submenu.
    transform_menu = new QMenu(tr("Transform"));
    transform_menu->addAction(action_rotate_r);
    transform_menu->addAction(action_rotate_l);
    transform_menu->addSeparator();
    transform_menu->addAction(action_mirror_h);
    transform_menu->addAction(action_mirror_v);

    edit_menu = new QMenu(tr("&Edit"));
    edit_menu->addAction(action_undo);
    edit_menu->addAction(action_redo);
    edit_menu->addAction(action_undo_redo_history);
    edit_menu->addSeparator();
    edit_menu->addAction(action_cut);
    edit_menu->addAction(action_copy);
    edit_menu->addAction(action_paste);
    edit_menu->addSeparator();
    edit_menu->addAction(action_drag_mode);
    edit_menu->addAction(action_move_mode);
    edit_menu->addSeparator();
    edit_menu->addAction(action_select_track);
    edit_menu->addAction(action_select_connected);
    edit_menu->addAction(action_select_net);
    edit_menu->addAction(action_select_all);
    edit_menu->addSeparator();
    edit_menu->addAction(action_delete);
    edit_menu->addAction(action_duplicate);
    edit_menu->addAction(action_edit_position);
    edit_menu->addSeparator();
    edit_menu->addAction(action_find_component);
    edit_menu->addSeparator();
    // Adding an existing menu, unlike adding one by title, leaves its ownership alone:
    // transform_menu stays a separate object to delete.
    edit_menu->addMenu(transform_menu);
    edit_menu->addSeparator();
    edit_menu->addAction(action_change_side);
    edit_menu->addSeparator();
    edit_menu->addAction(action_sketch_mode);
    edit_menu->addSeparator();
    edit_menu->addAction(action_properties);

    project_menu = new QMenu(tr("&Project"));
    // No entries are added here. The slot is called directly while the menu is opening, so the
    // entries it adds are shown at once.
    connect(project_menu, &QMenu::aboutToShow, this, &win_main::menu_project_open);

    // Its title follows the file type: "&Document", "&Symbol" or "&Footprint".
    document_menu = new QMenu(tr("&Document"));
    connect(document_menu, &QMenu::aboutToShow, this, &win_main::menu_document_open);

    part_menu = new QMenu(tr("Part"));

    output_menu = new QMenu(tr("&Output"));
    output_menu->addAction(action_bom);
    output_menu->addSeparator();
    output_menu->addAction(action_gerber);
    output_menu->addAction(action_drill);
    output_menu->addAction(action_board_and_drills);

    tools_menu = new QMenu(tr("&Tools"));
    tools_menu->addAction(action_options);
    tools_menu->addAction(action_default_settings);
    tools_menu->addSeparator();
    tools_menu->addAction(action_xml_editor);
    tools_menu->addAction(action_char_editor);
    tools_menu->addAction(action_library_info);
    tools_menu->addSeparator();
    tools_menu->addAction(action_unit_converter);

    help_menu = new QMenu(tr("&Help"));
    help_menu->addAction(action_user_manual);
    help_menu->addSeparator();
    help_menu->addAction(action_web);
    help_menu->addAction(action_email);
    help_menu->addSeparator();
    help_menu->addAction(action_about);

    // The two context menus share their head; the board's adds its own commands.
    for (QMenu** context : {&context_menu_sch, &context_menu_pcb}) {
        // The loop runs over the addresses of the two members, so the assignment sets the member
        // itself and the local pointer together. Each pass ends with a separator, which means that
        // both menus must still get at least one entry after the loop.
        QMenu* menu = *context = new QMenu(tr("&Edit"));
        menu->addAction(action_select_track);
        menu->addAction(action_select_connected);
        menu->addAction(action_select_net);
        menu->addAction(action_select_all);
        menu->addSeparator();
        menu->addAction(action_delete);
        menu->addAction(action_duplicate);
        menu->addAction(action_edit_position);
        menu->addSeparator();
        menu->addMenu(transform_menu);
        menu->addSeparator();
    }
    // With this the sheet's menu is complete: eight shared actions, the Transform submenu and
    // Properties. The board's menu gets four actions of its own after the same head, with
    // Properties last in both.
    context_menu_sch->addAction(action_properties);
    context_menu_pcb->addAction(action_wire_width);
    context_menu_pcb->addSeparator();
    context_menu_pcb->addAction(action_change_side);
    context_menu_pcb->addSeparator();
    context_menu_pcb->addAction(action_sketch_mode);
    context_menu_pcb->addSeparator();
    context_menu_pcb->addAction(action_properties);

    // Undo, redo, cut, copy and paste are the Edit menu's own actions, not copies. Their slots and
    // enabled state therefore have to follow the current document, as show_undo_action does for
    // undo.
    text_edit_menu = new QMenu(tr("&Edit"));
    text_edit_menu->addAction(action_undo);
    text_edit_menu->addAction(action_redo);
    text_edit_menu->addSeparator();
    text_edit_menu->addAction(action_cut);
    text_edit_menu->addAction(action_copy);
    text_edit_menu->addAction(action_paste);
    text_edit_menu->addSeparator();
    text_edit_menu->addAction(action_text_find);
    text_edit_menu->addSeparator();
    text_edit_menu->addAction(action_text_style);

    connection_menu = new QMenu;
    connection_menu->addAction(action_finish_here);
    connection_menu->addSeparator();
    connection_menu->addAction(action_connection_exit);

    // Shares the finish and exit actions with connection_menu and adds the via and the wire width;
    // an entry meant for both menus has to be added to each.
    connection_menu_routing = new QMenu;
    connection_menu_routing->addAction(action_finish_here);
    connection_menu_routing->addAction(action_finish_on_via);
    connection_menu_routing->addSeparator();
    connection_menu_routing->addAction(action_wire_width);
    connection_menu_routing->addSeparator();
    connection_menu_routing->addAction(action_connection_exit);

    node_edit_menu = new QMenu;
    connect(node_edit_menu, &QMenu::aboutToShow, this, &win_main::menu_edit_node_open);
    component_edit_menu = new QMenu;
    connect(component_edit_menu, &QMenu::aboutToShow, this, &win_main::menu_edit_component_open);
}

// popup returns at once instead of waiting for a choice, which arrives later through the chosen
// action. The menu must outlive this call, which it does as a member.
void win_main::TE_popup_menu(QPoint)
{
    // The request's position is in the editor's coordinates; the cursor is where the
    // user clicked.
    text_edit_menu->popup(QCursor::pos());
}
