/*
 * Gathers the editor's shared drag, highlight and colour settings, then one view's own, into a
 * value that painting and picking both start from. The pick adds only the view's zoom. Settings
 * are taken at the call, while the lists and the view are held by pointer.
 */
#include "editor/view_paint_state.h"

#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editor/view.h"

paint_state view_paint_state(myGraphicsView* view)
{
    paint_state state;
    state.document = view;
    state.file_kind = view ? view->file_kind() : 0;
    state.move_offset = move_offset;
    state.net_highlight = net_highlight != 0;
    state.selection_colour = selection_colour;
    state.operation_in_progress = view && view->host->operation_in_progress();
    // Addresses, not copies, so the paste buffer must outlive the state.
    state.paste_components = &paste_buffer.components;
    state.paste_objects = &paste_buffer.objects;
    if (view) {
        state.tool_mode = view->tool_mode;
        state.edit_vertex = view->edit_vertex;
        state.ground_plane_sketch_mode = view->ground_plane_sketch_mode != 0;
        // Only a drag of the selection flags objects as moving in the select tool, and it
        // lists every one it flags.
        if (view->tool_mode == TOOL_SELECT) state.moving_objects = &view->moving_objects;
        // Captures the bare view pointer: the callback must not run once the view is destroyed.
        state.title_block = [view](QPainter* painter, const QTransform* matrix) {
            view->paint_title_block(painter, matrix);
        };
    }
    return state;
}

pick_view pick_view_of(myGraphicsView* view)
{
    pick_view pick;
    pick.state = view_paint_state(view);
    if (view) pick.zoom = view->transform();
    return pick;
}
