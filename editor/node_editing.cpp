// The node-edit menu's commands: a node inserted into the wire under the cursor (or a
// vertex into the outline's edge there), and the node or vertex under the cursor
// deleted. Each is one undo step titled with its action's text.
#include "model/settings_table.h"
#include "editor/commands/commands.h"
#include "editor/editing_commands.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/node_data.h"
#include "model/object_data.h"

#include <cstdlib>

namespace {

// The grid point (and the node lying exactly there) under a screen position; new nodes
// always go on the grid, whatever snapping the document uses.
click_point snapped_grid_point(myGraphicsView* view, QPoint global)
{
    const QPoint at = view->view_scene_point(view->viewport()->mapFromGlobal(global));
    const qint8 saved = pcb_grid_snap;
    pcb_grid_snap = 'G';
    QPoint point;
    node_data* node = nullptr;
    view->view_snap_point(at.x(), at.y(), point, node);
    pcb_grid_snap = saved;
    click_point result;
    result.node = node;
    result.x = point.x();
    result.y = point.y();
    return result;
}

// The end of the wire that is not the node; null when both ends are.
node_data* other_end(const object_data* wire, const node_data* node)
{
    if (wire->node1 == node) return wire->node2 == node ? nullptr : wire->node2;
    return wire->node1;
}

// The wire from the far end of the first to the far end of the second: a node in the
// middle of a run goes, the run stays.
object_data* merged_wire(const myGraphicsView* view, const object_data* first, node_data* a, node_data* b)
{
    object_data* w = new object_data(OBJ_WIRE);
    w->layerfrom = first->layerfrom;
    w->layerto = first->layerto;
    w->penwidth = first->penwidth;
    w->node1 = a;
    w->node2 = b;
    w->point1 = a->point;
    w->point2 = b->point;
    w->update_bounds(view, view->file_kind());
    return w;
}

} // namespace

void edit_node_insert(myGraphicsView* view, const QString& title)
{
    if (!view || (!view->edit_wire && !view->edit_poly)) return;
    const QPoint popup(view->node_menu_pos[0], view->node_menu_pos[1]);
    view->setUpdatesEnabled(false);
    view->undo_stack.beginMacro(title);
    anchor_point = snapped_grid_point(view, popup);
    if (object_data* wire = view->edit_wire) {
        // A node of its own: tried at random screen points around the menu's position,
        // in a window that grows by a pixel per try, until a grid point holds no node.
        for (int f = 1; anchor_point.node; ++f) {
            const int r1 = std::rand();
            const int r2 = std::rand();
            anchor_point = snapped_grid_point(view, popup + QPoint(r2 % f - f / 2, r1 % f - f / 2));
        }
        node_data* node = node_new();
        node->point = QPoint(anchor_point.x, anchor_point.y);
        view->undo_stack.push(new add_node(node));
        view->undo_stack.push(new connection_insert_node(wire, node));
    } else {
        view->undo_stack.push(
            new pol_insert_node(view->edit_poly, view->edit_vertex, anchor_point.x, anchor_point.y));
    }
    view->undo_stack.endMacro();
    // The wire under the cursor was replaced by its two parts, and the outline's edges
    // are numbered anew: the next hover finds the targets again.
    view->view_clear_edit_targets();
    view->setUpdatesEnabled(true);
}

void edit_node_delete(myGraphicsView* view, const QString& title)
{
    if (!view) return;
    node_data* node = view->edit_wire ? view->edit_node : nullptr;
    object_data* poly = view->edit_poly;
    if (!node && !poly) return;
    view->setUpdatesEnabled(false);
    view->view_deselect_all();
    view->undo_stack.beginMacro(title);
    if (node) {
        if (node->wires.size() == 2 && !node->terminal) {
            object_data* first = node->wires.at(0);
            node_data* a = other_end(first, node);
            node_data* b = other_end(node->wires.at(1), node);
            // Two wires between the same two nodes, or one from the node to itself, make
            // no run: they only go.
            if (a && b && a != b) {
                view->undo_stack.push(new add_object(merged_wire(view, first, a, b)));
                view->view_deselect_all();
            }
        }
        const QList<object_data*> wires = node->wires;
        for (object_data* w : wires) w->set_selected(1, view);
        view->view_collect_selected_nodes();
        // The node goes with its wires when nothing else stands on it; far ends left
        // with no wire go too.
        view->undo_stack.push(new delete_selection);
        view->edit_wire = nullptr;
        view->edit_node = nullptr;
    } else {
        view->undo_stack.push(new pol_del_node(poly, view->edit_vertex));
        view->edit_poly = nullptr;
    }
    view->undo_stack.endMacro();
    view->setUpdatesEnabled(true);
}
