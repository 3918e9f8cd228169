// The commands that choose the current document's editing tool, and the two editing
// modes that hold across documents: what a moved selection does to the wires attached
// to it (Drag or Move Mode), and whether node editing works on all copper layers or on
// the active one. The tool itself lives in the view, which remembers it per document
// kind.
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/document_kind.h"

#include <QAction>
#include <QIcon>

myGraphicsView* win_main::current_graphic_view()
{
    if (file_type == FILE_NONE || !active_view) return nullptr;
    const int kind = current_document_kind();
    return kind == DOCUMENT_SCHEMATIC || kind == DOCUMENT_BOARD ? active_view : nullptr;
}

void win_main::set_tool(quint8 tool)
{
    // The tool actions are usable only while a graphic document is current; a key
    // or a queued trigger must still find nothing to do without one.
    if (myGraphicsView* view = current_graphic_view()) view->view_set_mode(tool);
}

void win_main::actions_select()
{
    set_tool(TOOL_SELECT);
}
void win_main::actions_edit_node()
{
    set_tool(TOOL_EDIT_NODE);
}
void win_main::actions_zoom()
{
    set_tool(TOOL_ZOOM);
}
void win_main::actions_hand()
{
    set_tool(TOOL_HAND);
}
void win_main::actions_connection()
{
    set_tool(TOOL_CONNECTION);
}
void win_main::actions_polyline()
{
    set_tool(TOOL_POLYLINE);
}
void win_main::actions_polygon()
{
    set_tool(TOOL_POLYGON);
}
void win_main::actions_circle()
{
    set_tool(TOOL_CIRCLE);
}
void win_main::actions_rectangle()
{
    set_tool(TOOL_RECTANGLE);
}
void win_main::actions_text()
{
    set_tool(TOOL_TEXT);
}
void win_main::actions_pin()
{
    set_tool(TOOL_PIN);
}
void win_main::actions_padvia()
{
    set_tool(TOOL_PADVIA);
}
void win_main::actions_port()
{
    set_tool(TOOL_PORT);
}
void win_main::actions_set_origin()
{
    set_tool(TOOL_SET_ORIGIN);
}
void win_main::actions_ruler()
{
    set_tool(TOOL_RULER);
}
void win_main::actions_add_power()
{
    set_tool(TOOL_ADD_POWER);
}
void win_main::actions_edit_component()
{
    set_tool(TOOL_EDIT_COMPONENT);
}
void win_main::actions_ground_plane()
{
    set_tool(TOOL_GROUND_PLANE);
}

void win_main::actions_zoom_to_all()
{
    if (myGraphicsView* view = current_graphic_view()) view->view_zoom_all();
}

void win_main::actions_escape()
{
    // Escape is a window shortcut: in an Info document it must not end an operation
    // of the graphic document hidden behind it.
    if (myGraphicsView* view = current_graphic_view()) view->view_cancel();
}

bool win_main::edit_modes_locked()
{
    // A selection being moved or dragged would change its rule half-way.
    const myGraphicsView* view = current_graphic_view();
    return view && view->tool_mode == TOOL_SELECT && operation_in_progress;
}

void win_main::show_edit_modes()
{
    (drag_mode ? action_drag_mode : action_move_mode)->setChecked(true);
    (all_layers_edit ? action_all_layers : action_active_layer)->setChecked(true);
    action_select->setIcon(QIcon(drag_mode ? QStringLiteral(":/Resources/cursor_blue.png")
                                           : QStringLiteral(":/Resources/cursor_red.png")));
    // Schematics have one layer of nodes: their Node Edit button shows no layer mode.
    const myGraphicsView* view = current_graphic_view();
    const bool one_layer = !all_layers_edit && !(view && view->is_schematic);
    action_edit_node->setIcon(QIcon(one_layer ? QStringLiteral(":/Resources/chart_line2.png")
                                              : QStringLiteral(":/Resources/chart_line.png")));
}

void win_main::set_edit_modes(int new_drag_mode, int new_all_layers_edit)
{
    if (!edit_modes_locked()) {
        if (new_drag_mode >= 0) drag_mode = quint8(new_drag_mode);
        if (new_all_layers_edit >= 0) all_layers_edit = quint8(new_all_layers_edit);
    }
    // Also when refused: the menu entry the user chose has checked itself already.
    show_edit_modes();
}

void win_main::actions_mode_drag()
{
    set_edit_modes(1, -1);
}
void win_main::actions_mode_move()
{
    set_edit_modes(0, -1);
}
void win_main::mainwindow_select_spacebar()
{
    set_edit_modes(drag_mode ? 0 : 1, -1);
}
void win_main::actions_edit_node_all_layers()
{
    set_edit_modes(-1, 1);
}
void win_main::actions_edit_node_active_layer()
{
    set_edit_modes(-1, 0);
}
