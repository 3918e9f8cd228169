// Mouse moves, with or without a button: the cursor point of the tool, the middle-button
// pan, the offset of a drag, the floating paste buffer, the ruler, and what node and
// component editing find under the cursor. A move changes no document data.
#include "editor/mouse_input.h"

#include "model/settings_table.h"
#include "model/tables.h"
#include "editor/clipboard.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "files/encodings.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "editor/view_paint_state.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>

#include <cmath>

using namespace mouse_input;

namespace {

// The pick test looks at 4 pixels before the point and 3 after it: an object whose box,
// grown by this many pixels, misses the point cannot be hit, and is not drawn for it.
constexpr double pick_reach_pixels = 4.0;

bool near_box(const QRect& box, qint32 x, qint32 y, double reach)
{
    return !box.isNull() && x >= box.left() - reach && x <= box.right() + reach && y >= box.top() - reach &&
           y <= box.bottom() + reach;
}

bool picked(myGraphicsView* v, object_data* o, qint32 x, qint32 y, double reach)
{
    return near_box(o->display_rect(move_offset), x, y, reach) && o->hit_test(x, y, pick_view_of(v));
}

qint64 truncated_distance(const QPoint& a, qint32 x, qint32 y)
{
    const qint64 dx = qint64(a.x()) - x;
    const qint64 dy = qint64(a.y()) - y;
    return qint64(std::trunc(std::sqrt(double(dx * dx + dy * dy))));
}

void deselect_and_repaint(myGraphicsView* v)
{
    v->setUpdatesEnabled(false);
    v->view_deselect_all();
    v->setUpdatesEnabled(true);
}

bool is_outline(quint8 kind)
{
    return kind == OBJ_POLYLINE || kind == OBJ_POLYGON || kind == OBJ_GROUNDPLANE;
}

// --- Node editing: the wire end, wire, vertex or edge under the cursor ---

struct hover_box
{
    QRect box;       // five pixels square, in scene units
    double distance; // five pixels
};

hover_box node_hover_box(const myGraphicsView* v)
{
    const double m = v->view_scale();
    const qint32 cx = cursor_point.x, cy = cursor_point.y;
    hover_box h;
    const int side = int(std::trunc(5.0 / m));
    h.box = QRect(int(std::trunc(cx - 3.0 / m)), int(std::trunc(cy - 3.0 / m)), side, side);
    h.distance = 5.0 / m;
    return h;
}

// Step one of the scan: true while the current target is still under the cursor.
bool keep_node_target(myGraphicsView* v, const hover_box& h)
{
    const qint32 cx = cursor_point.x, cy = cursor_point.y;
    if (v->edit_wire && v->edit_node) {
        if (h.box.contains(v->edit_node->point)) return true;
        if (!v->edit_wire->hit_test(cx, cy, pick_view_of(v))) return false;
        // Off the end, still on the wire: the whole wire is the target.
        v->edit_node = nullptr;
        deselect_and_repaint(v);
        return true;
    }
    if (v->edit_wire) {
        object_data* wire = v->edit_wire;
        if (!wire->hit_test(cx, cy, pick_view_of(v))) return false;
        node_data* end = nullptr;
        if (wire->node1 && h.box.contains(wire->node1->point))
            end = wire->node1;
        else if (wire->node2 && h.box.contains(wire->node2->point))
            end = wire->node2;
        if (end) {
            v->edit_node = end;
            deselect_and_repaint(v);
        }
        return true;
    }
    if (v->edit_poly && v->edit_on_vertex) {
        const QVector<QPoint>& points = v->edit_poly->points;
        return v->edit_vertex >= 0 && v->edit_vertex < points.size() &&
               h.box.contains(points.at(v->edit_vertex));
    }
    if (v->edit_poly) {
        const QVector<QPoint>& points = v->edit_poly->points;
        bool on_vertex = false;
        for (int i = 0; i < points.size(); ++i) {
            if (!h.box.contains(points.at(i))) continue;
            v->edit_on_vertex = 1;
            v->edit_vertex = i;
            on_vertex = true;
            repaint(v);
        }
        return on_vertex || v->edit_poly->hit_test_segment(cx, cy, pick_view_of(v));
    }
    return false;
}

bool scan_wire(myGraphicsView* v, object_data* wire, const hover_box& h)
{
    const qint32 cx = cursor_point.x, cy = cursor_point.y;
    if (!wire->display_rect(move_offset).intersects(h.box)) return false;
    v->edit_wire = wire;
    if (wire->node1 && truncated_distance(wire->node1->point, cx, cy) <= h.distance)
        v->edit_node = wire->node1;
    else if (wire->node2 && truncated_distance(wire->node2->point, cx, cy) <= h.distance)
        v->edit_node = wire->node2;
    if (v->edit_node || wire->hit_test(cx, cy, pick_view_of(v))) return true;
    v->edit_wire = nullptr;
    return false;
}

bool scan_outline(myGraphicsView* v, object_data* o, const hover_box& h)
{
    const qint32 cx = cursor_point.x, cy = cursor_point.y;
    if (!o->display_rect(move_offset).intersects(h.box)) return false;
    const int n = o->points.size();
    for (int i = 0; i < n; ++i) {
        if (truncated_distance(o->points.at(i), cx, cy) < h.distance) {
            v->edit_poly = o;
            v->edit_on_vertex = 1;
            v->edit_vertex = i;
            return true;
        }
    }
    // Edge i ends at vertex i; a closed outline's edge 0 closes it from the last vertex.
    v->edit_poly = o;
    v->edit_on_vertex = 0;
    for (int i = o->type == OBJ_POLYLINE ? 1 : 0; i < n; ++i) {
        v->edit_vertex = i; // the edge pick test reads it
        if (o->hit_test_segment(cx, cy, pick_view_of(v))) return true;
    }
    v->edit_poly = nullptr;
    v->edit_vertex = 0;
    return false;
}

void hover_node_edit(myGraphicsView* v)
{
    const hover_box h = node_hover_box(v);
    if (keep_node_target(v, h)) return;
    v->view_clear_edit_targets();
    const bool one_layer = !v->is_schematic && !all_layers_edit;
    const qint8 layer = qint8(v->active_layer);
    for (object_data* o : v->scene->objects()) {
        if (o->owner || (o->type != OBJ_WIRE && !is_outline(o->type))) continue;
        if (!o->is_visible(v)) continue;
        if (one_layer && !o->on_layers(layer, layer)) continue;
        if (o->type == OBJ_WIRE ? scan_wire(v, o, h) : scan_outline(v, o, h)) break;
    }
    deselect_and_repaint(v);
}

// --- Component editing: the ident, value or pad under the mouse ---

void hover_component_edit(myGraphicsView* v, const QPoint& p)
{
    const double reach = pick_reach_pixels / v->view_scale();
    for (object_data* target : {v->edit_ident, v->edit_value, v->edit_pad})
        if (target && picked(v, target, p.x(), p.y(), reach)) return;
    v->view_clear_edit_targets();
    for (object_data* o : v->scene->objects()) {
        if (o->type != OBJ_IDENT && o->type != OBJ_VALUE && o->type != OBJ_PAD) continue;
        if (!picked(v, o, p.x(), p.y(), reach)) continue;
        if (o->type == OBJ_IDENT)
            v->edit_ident = o;
        else if (o->type == OBJ_VALUE)
            v->edit_value = o;
        else
            v->edit_pad = o;
        break;
    }
    deselect_and_repaint(v);
}

// --- The ruler ---

QString length_text(qint64 length, quint8 unit)
{
    return length_to_text(clamp_to_int32(double(length)), unit);
}

void place_ruler_label(myGraphicsView* v, const QPoint& mouse)
{
    const qint64 dx = qint64(cursor_point.x) - ruler_start.x();
    qint64 dy = qint64(cursor_point.y) - ruler_start.y();
    if (v->host->y_axis_up()) dy = -dy;
    const qint64 length = qint64(std::trunc(std::sqrt(double(dx * dx + dy * dy))));
    QLabel* label = v->ruler_label;
    const quint8 unit = v->host->length_unit();
    label->setText(QCoreApplication::translate("myGraphicsView", "Length = %1\n\nX = %2 \nY = %3")
                       .arg(length_text(length, unit), length_text(dx, unit), length_text(dy, unit)));
    label->adjustSize();
    int x = mouse.x() + 10;
    int y = mouse.y() + 10;
    // Near the bottom or right edge the label goes above or to the left of the cursor.
    if (y + label->height() + 50 > v->height()) y = mouse.y() + 10 - label->height() - 20;
    if (x + label->width() + 50 > v->width()) x = mouse.x() + 10 - label->width() - 20;
    label->move(x, y);
}

// --- Drags ---

void move_selection_drag(myGraphicsView* v)
{
    const QPoint from = move_offset;
    move_offset = v->grid_round(cursor_point.x - anchor_point.x, cursor_point.y - anchor_point.y);
    bool detached = false;
    if (!move_offset.isNull() && !drag_mode && v->host->has_window() && !v->host->move_detached()) {
        // Move Mode: the selection is cut loose once, inside the macro that the release
        // closes with the move.
        v->view_detach_for_move();
        detached = true;
    }
    // The first step away from the press hides the junction dots of the moving nodes
    // and a detach takes tracks out: the whole view. Later steps change only where the
    // moving objects were and are.
    if (from.isNull() || detached)
        repaint(v);
    else
        v->viewport()->update(v->view_drag_step_region(from));
    v->viewport()->setCursor(Qt::SizeAllCursor);
}

void move_node_drag(myGraphicsView* v, const QPoint& raw)
{
    // Onto another node the dragged end lands exactly on it; elsewhere on the grid.
    QPoint snapped;
    node_data* target = nullptr;
    v->view_snap_point(raw.x(), raw.y(), snapped, target);
    if (target && target != v->edit_node)
        move_offset = QPoint(target->point.x() - anchor_point.x, target->point.y() - anchor_point.y);
    else
        move_offset = v->grid_round(cursor_point.x - anchor_point.x, cursor_point.y - anchor_point.y);
    repaint(v);
}

} // namespace

void myGraphicsView::mouseMoveEvent(QMouseEvent* event)
{
    QGraphicsView::mouseMoveEvent(event);
    const active_for_event made(this);
    modifier_ctrl = event->modifiers() == Qt::ControlModifier;
    const QPoint mouse(int(round_half_up(event->localPos().x())), int(round_half_up(event->localPos().y())));
    if (middle_panning) {
        verticalScrollBar()->setValue(pan_scroll_values[0] - (mouse.y() - pan_start[1]));
        horizontalScrollBar()->setValue(pan_scroll_values[1] - (mouse.x() - pan_start[0]));
        return;
    }

    const QPoint p = event_point(this, event);
    view_track_cursor(p.x(), p.y());
    const bool o = operation_running(this);

    switch (tool_mode) {
    case TOOL_SELECT:
        if (o) {
            move_selection_drag(this);
        } else {
            const QRect pixels = view_pixel_rect(view_selection_rect(selection_rect_dirty));
            viewport()->setCursor(view_pixel_rect_contains(pixels, event->pos()) ? Qt::SizeAllCursor
                                                                                 : Qt::ArrowCursor);
        }
        break;
    case TOOL_EDIT_NODE:
        if (o)
            move_node_drag(this, p);
        else
            hover_node_edit(this);
        break;
    case TOOL_CONNECTION:
    case TOOL_POLYLINE:
    case TOOL_POLYGON:
    case TOOL_CIRCLE:
    case TOOL_RECTANGLE:
    case TOOL_GROUND_PLANE:
        if (o) {
            mouse_moved = 1;
            mouse_input::repaint(this);
        }
        break;
    case TOOL_ADD:
        if (o) {
            const QPoint g = grid_round(cursor_point.x, cursor_point.y);
            paste_move_to(this, g.x(), g.y(), false);
            mouse_input::repaint(this);
            viewport()->setCursor(Qt::SizeAllCursor);
        }
        break;
    case TOOL_RULER:
        if (o) {
            place_ruler_label(this, mouse);
            mouse_input::repaint(this);
        }
        break;
    case TOOL_EDIT_COMPONENT:
        if (o) {
            move_offset = grid_round(cursor_point.x - anchor_point.x, cursor_point.y - anchor_point.y);
            mouse_input::repaint(this);
        } else {
            hover_component_edit(this, p);
        }
        break;
    default:
        break;
    }

    view_show_coordinates(p.x(), p.y());
}
