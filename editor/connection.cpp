// Routing: schematic wires and board tracks committed segment by segment as the
// connection tool's clicks come in, with the live clearance questions of boards, the
// T junctions where a segment starts or ends inside a straight wire, and the three ways
// a connection ends. Also the end of a polyline, polygon or ground plane being drawn.
//
// A connection's undo macro opens with its first committed segment (a refused one
// leaves no trace) and is closed exactly once, by myGraphicsView::view_cancel, on
// every way the connection ends. The rubber-band segment (pending_wire) is the view's
// until an add_object command takes it.
#include "model/settings_table.h"
#include "model/tables.h"
#include "editor/board_passes.h"
#include "editor/commands/commands.h"
#include "editor/editing_commands.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editor/routing.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/clearance.h"
#include "model/copper_index.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/ratsnest.h"
#include "model/scene.h"
#include "model/scene_index.h"

#include <QCoreApplication>

#include <cmath>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("win_main", text);
}

// The text of the tool's action in the window, or the fallback without one.
QString action_title(myGraphicsView* v, quint8 tool, const char* fallback)
{
    const QString text = v->host->has_window() ? v->host->tool_action_text(tool) : QString();
    return text.isNull() ? tr(fallback) : text;
}

// The view, when its connection is running, or null.
myGraphicsView* routing_view(myGraphicsView* v)
{
    if (!v || !v->scene || v->tool_mode != TOOL_CONNECTION || !v->host->operation_in_progress())
        return nullptr;
    return v;
}

// A segment from the click before to the last one that would have no length.
bool zero_length(const click_point& from, const click_point& to)
{
    if (to.node) return to.node == from.node;
    return to.x == from.x && to.y == from.y;
}

bool strictly_between(qint32 v, qint32 a, qint32 b)
{
    return (a < v && v < b) || (b < v && v < a);
}

// The bounds of the rubber-band segment, which has no nodes yet: its two points grown
// by half the pen width, as a wire's bounds are.
QRect segment_bounds(const object_data* wire)
{
    const double w = wire->penwidth;
    const double x_min = std::min(wire->point1.x(), wire->point2.x());
    const double x_max = std::max(wire->point1.x(), wire->point2.x());
    const double y_min = std::min(wire->point1.y(), wire->point2.y());
    const double y_max = std::max(wire->point1.y(), wire->point2.y());
    const qint32 left = clamp_to_int32(std::trunc(x_min - w * 0.5));
    const qint32 top = clamp_to_int32(std::trunc(y_min - w * 0.5));
    const qint32 right = clamp_to_int32(double(left) + std::trunc((x_max - x_min) + w) - 1);
    const qint32 bottom = clamp_to_int32(double(top) + std::trunc((y_max - y_min) + w) - 1);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Asks whether a segment that fails a clearance test is to stay: true for "&Accept",
// after which no later segment of the connection is asked about.
bool accept_drc_error(myGraphicsView* v, bool crossing)
{
    const QString text = crossing ? tr("DRC error: net crossing\nAccept (Enter) or Step Backward (Esc)")
                                  : tr("DRC error: low insulation\nAccept (Enter) or Step Backward (Esc)");
    const int answer =
        v->host->question(QStringLiteral("Ostrel"), text, {tr("&Accept"), tr("&Step Backward.")}, 0, 1,
                         crossing ? QMessageBox::Critical : QMessageBox::Warning);
    if (answer != 0) return false;
    ++drc_error_accepted;
    return true;
}

// The live questions about the rubber-band segment of a board; false when the user
// stepped back.
bool segment_passes_drc(myGraphicsView* v, object_data* wire)
{
    if (!realtime_drc) return true;
    wire->bounds = segment_bounds(wire);
    if (wire->index_link.index) wire->index_link.index->bounds_changed(wire);
    wire->net_id = v->routed_net;
    // Once an error of the connection was accepted, nothing more is asked.
    if (drc_error_accepted) return true;
    if (!object_apart_from_other_nets(v, wire)) return accept_drc_error(v, true);
    if (insulation_check && !object_clear_of_other_nets(v, wire)) return accept_drc_error(v, false);
    return true;
}

// A new node at the click's point, marked as part of the growing connection, listed
// through an add_node command and stored into the click.
node_data* push_new_node(myGraphicsView* v, click_point& at)
{
    node_data* n = node_new();
    n->point = QPoint(at.x, at.y);
    n->marked = 1;
    at.node = n;
    v->undo_stack.push(new add_node(n));
    return n;
}

void close_route_macro(myGraphicsView* v)
{
    if (!v->route_macro_open) return;
    v->route_macro_open = 0;
    v->undo_stack.endMacro();
}

// Ends the connection: the macro closes, the highlight and the dynamic ratsnest go.
void end_connection(myGraphicsView* v)
{
    close_route_macro(v);
    v->view_cancel();
    net_highlight = 0;
    dynamic_ratsnest.on = 0;
}

// Commits the segment from previous_anchor to anchor_point; false, with nothing
// changed, for a segment without length or one the user stepped back from. finished
// tells that the segment ended on a node that was there or split a wire: the connection
// is complete, but it is left running for the caller to end. Otherwise a new
// rubber-band segment starts at the end.
bool commit_segment(myGraphicsView* v, bool& finished)
{
    finished = false;
    object_data* wire = v->pending_wire;
    if (!wire || zero_length(previous_anchor, anchor_point)) return false;
    if (!v->is_schematic) {
        wire->point1 = QPoint(previous_anchor.x, previous_anchor.y);
        wire->point2 = QPoint(anchor_point.x, anchor_point.y);
        if (!segment_passes_drc(v, wire)) return false;
    }

    v->setUpdatesEnabled(false);
    if (!v->route_macro_open) {
        v->undo_stack.beginMacro(action_title(v, TOOL_CONNECTION, "Insert Wire"));
        v->route_macro_open = 1;
    }
    // From here on the segment is the document's, through the add_object below.
    v->pending_wire = nullptr;

    node_data* start = previous_anchor.node;
    if (!start) {
        start = push_new_node(v, previous_anchor);
        // Only the start of a connection can be a new node: a route that begins inside
        // a straight wire joins it there.
        connection_check_junction(v, start);
    }
    wire->node1 = start;

    node_data* end = anchor_point.node;
    if (end) {
        // A node that was there keeps its net: a pad's or via's is stored in the file and
        // changes only through the netlist update.
        finished = true;
    } else {
        end = push_new_node(v, anchor_point);
        end->net_id = start->net_id;
        finished = connection_check_junction(v, end);
    }
    wire->node2 = end;

    wire->marked = 1;
    wire->update_bounds(v, v->file_kind());
    v->undo_stack.push(new add_object(wire));
    route_index_inserted(v, wire);
    // Pushes into the open macro tell nobody: the first segment of a route from the saved
    // state is what marks the document modified.
    v->host->update_modified_marks();

    if (!finished) {
        if (!v->is_schematic) nearest_ratsnest_target(v, end);
        object_data* next = new object_data(OBJ_WIRE);
        next->layerfrom = next->layerto = v->active_layer;
        next->penwidth = std::trunc(wire->penwidth);
        next->point1 = next->point2 = end->point;
        v->pending_wire = next;
    }
    v->view_deselect_all();
    v->setUpdatesEnabled(true);
    return true;
}

// The right-click point as the click that ends the connection: the cursor point the
// preview would show there.
void click_at_press_point(myGraphicsView* v)
{
    v->view_track_cursor(press_point.x(), press_point.y());
    v->view_click_point(press_point.x(), press_point.y());
}

} // namespace

bool connection_add_segment(myGraphicsView* view)
{
    myGraphicsView* v = routing_view(view);
    if (!v) return false;
    bool finished = false;
    if (!commit_segment(v, finished)) return false;
    if (finished) end_connection(v);
    return true;
}

bool connection_check_junction(myGraphicsView* v, node_data* node)
{
    if (!v || !v->scene || !node) return false;
    const qint32 x = node->point.x(), y = node->point.y();
    const qint8 layer = qint8(v->active_layer);
    const auto splits = [&](const object_data* o) {
        if (o->type != OBJ_WIRE || o == v->pending_wire || !o->node1 || !o->node2 ||
            !o->on_layers(layer, layer))
            return false;
        const QPoint a = o->node1->point, b = o->node2->point;
        return (a.y() == y && b.y() == y && strictly_between(x, a.x(), b.x())) ||
               (a.x() == x && b.x() == x && strictly_between(y, a.y(), b.y()));
    };

    // The first wire of the scene's list that the node splits. On a board's copper the
    // index of the connection names the few wires that lie on the point (by extent: the
    // bounds of a thin track may miss its own line); only when several of them qualify
    // does the list's order have to be looked up.
    object_data* found = nullptr;
    copper_index* index = layer >= LAYER_COPPER_TOP && layer <= LAYER_COPPER_BOTTOM
                              ? scoped_copper_index(v->scene)
                              : nullptr;
    int candidates = 0;
    if (index)
        index->visit_at(node->point, [&](object_data* o, int) {
            if (!splits(o)) return true;
            found = o;
            return ++candidates < 2;
        });
    if (!index || candidates > 1) {
        found = nullptr;
        for (object_data* o : v->scene->objects())
            if (splits(o)) {
                found = o;
                break;
            }
    }
    if (!found) return false;

    // The command's constructor puts the two parts into the node's wire list: it is
    // pushed at once, so that the stack holds them from here on.
    auto* split = new connection_insert_node(found, node);
    v->undo_stack.push(split);
    route_index_inserted(v, split->first_part());
    route_index_inserted(v, split->second_part());
    route_index_removed(v, found);
    return true;
}

// The click that ends a route lays its last segment. False when there is nothing more to
// do: the last segment had no length and the route ended, or it could not be laid.
static bool commit_final_segment(myGraphicsView* v)
{
    click_at_press_point(v);
    if (zero_length(previous_anchor, anchor_point)) {
        end_connection(v);
        return false;
    }
    bool finished = false;
    if (!commit_segment(v, finished)) {
        anchor_point = previous_anchor;
        return false;
    }
    return true;
}

void connection_finish_here(myGraphicsView* view)
{
    myGraphicsView* v = routing_view(view);
    if (!v) return;
    if (!commit_final_segment(v)) return;
    end_connection(v);
}

void connection_finish_on_via(myGraphicsView* view)
{
    myGraphicsView* v = routing_view(view);
    if (!v || v->is_schematic) return;
    if (!commit_final_segment(v)) return;
    // The via stands where the final segment ends, on its end node: a node of its own
    // beside it would leave the track a plain chain through the via's point, and chain
    // walks (the detach of Delete and Update Netlist) would run on past the via.
    click_point at = anchor_point;
    net_highlight = 0;
    dynamic_ratsnest.on = 0;

    v->setUpdatesEnabled(false);
    object_data* via = new object_data(OBJ_VIA);
    via->number = 0;
    via->text = QStringLiteral("0");
    via->layerfrom = pcb_via_layer_from;
    via->layerto = pcb_via_layer_to;
    via->width = via->height = pcb_via_width;
    via->drill = pcb_via_drill;
    via->point1 = QPoint(at.x, at.y);
    // A pad or via already standing there keeps its node: the new via stands beside it
    // on a node of its own, joined to it through their copper.
    if (at.node->terminal) at.node = nullptr;
    node_data* n = at.node ? at.node : push_new_node(v, at);
    cursor_point.node = n;
    via->node1 = n;
    // The track's macro takes the via too, even when the final segment ended on a node:
    // one undo step removes the whole connection.
    v->undo_stack.push(new add_object(via));
    route_index_inserted(v, via);
    v->view_deselect_all();
    end_connection(v);
    v->setUpdatesEnabled(true);
}

void line_exit(myGraphicsView* v)
{
    if (!v) return;
    v->view_cancel();
    const quint8 tool = v->tool_mode;
    if (tool != TOOL_POLYLINE && tool != TOOL_POLYGON && tool != TOOL_GROUND_PLANE) return;
    object_data*& pending = tool == TOOL_POLYLINE ? v->pending_polyline : v->pending_polygon;
    object_data* outline = pending;
    if (!outline) return;
    // From here on the outline is either the document's or gone.
    pending = nullptr;
    // The last vertex is the one that followed the cursor.
    const int fixed_minimum = tool == TOOL_POLYLINE ? 2 : 3;
    if (outline->points.size() <= fixed_minimum) {
        delete outline;
        return;
    }
    outline->points.removeLast();
    outline->update_bounds(v, v->file_kind());
    const QString title = tool == TOOL_POLYLINE ? action_title(v, TOOL_POLYLINE, "Insert Polyline")
                                                : action_title(v, TOOL_POLYGON, "Insert Polygon");
    v->setUpdatesEnabled(false);
    v->undo_stack.beginMacro(title);
    v->undo_stack.push(new add_object(outline));
    v->undo_stack.endMacro();
    v->setUpdatesEnabled(true);
}
