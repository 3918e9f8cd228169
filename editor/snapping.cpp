/*
 * Turns mouse positions into the points the drawing tools use. Free functions round to a grid or
 * bend a line to an allowed direction, working in 64-bit integers or doubles and clamping only
 * when the QPoint is built. The view's members add its grid step, active tool and layers. On a
 * move, view_track_cursor constrains the position against anchor_point, snaps it through
 * view_snap_point and stores it in cursor_point; view_click_point then makes that the next anchor.
 * A move therefore has to be tracked before any click after the first.
 */
#include "editor/snapping.h"

#include "model/settings_table.h"
#include "model/tables.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/object_data.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

double round_half_up(double value)
{
    return std::floor(value + 0.5);
}

qint32 clamp_to_int32(double value)
{
    // NaN passes through std::clamp unchanged and has no defined conversion to an integer, so it
    // is caught first. The final cast drops any fraction.
    if (std::isnan(value)) return 0;
    constexpr double lo = std::numeric_limits<qint32>::min();
    constexpr double hi = std::numeric_limits<qint32>::max();
    return qint32(std::clamp(value, lo, hi));
}

namespace {

// The inner rounding picks the multiple, the outer one makes it whole, since a metric step is
// fractional: step 3937.007874 and c 6000 give 1.524, so 2 steps, 7874.015748, then 7874.
double grid_round_coordinate(double step, qint32 c)
{
    return round_half_up(step * round_half_up(c / step));
}

// Compares the grid point on the zero side of c (a) with the next one outwards (b); a tie takes b.
// With step 10000, 5000 gives 10000 and -5000 gives -10000, where grid_round gives 0 for -5000.
// Zero takes the lower branch and stays at a.
double grid_nearest_coordinate(double step, qint32 c)
{
    const double n = std::trunc(c / step);
    const double a = std::trunc(step * n);
    if (c > 0) {
        const double b = std::trunc(step * (n + 1));
        return c - a >= b - c ? b : a;
    }
    const double b = std::trunc(step * (n - 1));
    return a - c >= c - b ? b : a;
}

// A grid step that cannot be divided by falls back to the factory grid.
double usable_step(double step, double factory)
{
    return std::isfinite(step) && step > 0 ? step : factory;
}

// Zero counts as positive; constrain_45 has already returned for a zero difference.
qint64 sign_of(qint64 v)
{
    return v < 0 ? -1 : 1;
}

QPoint clamped_point(double x, double y)
{
    return QPoint(clamp_to_int32(x), clamp_to_int32(y));
}

} // namespace

QPoint grid_round(double step, qint32 x, qint32 y)
{
    step = usable_step(step, schematic_electrical_grid);
    return clamped_point(grid_round_coordinate(step, x), grid_round_coordinate(step, y));
}

QPoint grid_nearest(double step, qint32 x, qint32 y)
{
    step = usable_step(step, schematic_electrical_grid);
    return clamped_point(grid_nearest_coordinate(step, x), grid_nearest_coordinate(step, y));
}

QPoint constrain_45(qint32 x0, qint32 y0, qint32 x1, qint32 y1)
{
    // Widened before subtracting, because the difference of two 32-bit coordinates can overflow 32
    // bits.
    const qint64 dx = qint64(x1) - x0;
    const qint64 dy = qint64(y1) - y0;
    if (dx == 0) return QPoint(x0, y1);
    // Has to come before the ratio, which divides by dy.
    if (dy == 0) return QPoint(x1, y0);
    // The ratio is narrowed to single precision before the comparison; both limits
    // round upwards there, so exactly 0.4142 is diagonal and exactly 2.4142 horizontal.
    const double r = float(std::fabs(double(dx) / double(dy)));
    if (r < 0.4142) return QPoint(x0, y1);
    if (r > 2.4142) return QPoint(x1, y0);
    // The diagonal keeps the cursor's distance from the start, not its x or y: from (0, 0) towards
    // (10000, 8000) the distance 12806 gives 9055 on each axis. The squares are taken in double
    // because they could overflow 64 bits.
    const double length = std::trunc(std::sqrt(double(dx) * dx + double(dy) * dy) / 1.4142);
    return clamped_point(x0 + sign_of(dx) * length, y0 + sign_of(dy) * length);
}

QPoint constrain_diagonal(qint32 x0, qint32 y0, qint32 x1, qint32 y1)
{
    const qint64 dx = qint64(x1) - x0;
    const qint64 dy = qint64(y1) - y0;
    // The longer side sets both sides of the square: from (0, 0) towards (3000, -5000) the corner
    // is (5000, -5000).
    const qint64 m = std::max(std::abs(dx), std::abs(dy));
    const qint64 sx = (dx > 0 || (dx == 0 && dy > 0)) ? 1 : -1;
    const qint64 sy = (dy < 0 && dx != 0) ? -1 : 1;
    return clamped_point(double(x0 + sx * m), double(y0 + sy * m));
}

// The state carries over between calls, so the corner does not flip whenever the other distance
// grows longer. From (0, 0) with step 10000 and '?', cursor (24000, -31000) gives 'B' and corner
// (0, -31000); moving on to (40000, -12000) keeps 'B', although x is now the longer way.
QPoint route_l_shape(qint32 x0, qint32 y0, qint32 x1, qint32 y1, double step, char& state)
{
    const QPoint g = grid_nearest(step, x1, y1);
    const qint64 fx = qint64(g.x()) - x0;
    const qint64 fy = qint64(g.y()) - y0;
    const qint64 near_start = qint64(schematic_electrical_grid);
    // Back within one electrical grid step of the start on both axes, the direction is chosen
    // anew.
    const bool fresh = (std::abs(fx) <= near_start && std::abs(fy) <= near_start) || state == '?';
    if (fresh) {
        if (std::abs(fx) >= std::abs(fy))
            state = fx < 0 ? 'L' : 'R';
        else
            state = fy < 0 ? 'B' : 'T';
    } else {
        // A leg is kept while the cursor stays strictly on its side; level with the
        // start it has crossed, and the first leg turns to the other axis.
        switch (state) {
        case 'L':
            if (!(fx < 0)) state = fy < 0 ? 'B' : 'T';
            break;
        case 'R':
            if (!(fx > 0)) state = fy < 0 ? 'B' : 'T';
            break;
        case 'B':
            if (!(fy < 0)) state = fx < 0 ? 'L' : 'R';
            break;
        case 'T':
            if (!(fy > 0)) state = fx < 0 ? 'L' : 'R';
            break;
        default:
            state = std::abs(fx) >= std::abs(fy) ? (fx < 0 ? 'L' : 'R') : (fy < 0 ? 'B' : 'T');
            break;
        }
    }
    // The corner uses the raw cursor, not g; view_track_cursor snaps it afterwards.
    if (state == 'L' || state == 'R') return QPoint(x1, y0);
    return QPoint(x0, y1);
}

QPoint route_l_shape(const myGraphicsView* view, qint32 x0, qint32 y0, qint32 x1, qint32 y1)
{
    const double step = view ? view->view_grid_step() : schematic_electrical_grid;
    return route_l_shape(x0, y0, x1, y1, step, route_state);
}

// --- the view's grid and snapping ---

double myGraphicsView::view_grid_step() const
{
    if (!is_schematic) {
        // A stored grid of zero, a negative or a non-finite size would reach a division:
        // the factory grid (50 thou) serves instead.
        if (!std::isfinite(pcb_grid_size) || pcb_grid_size <= 0) return 5000.0;
        // Converts thou or millimetres to internal units: 50 thou gives 5000, 0.5 mm about 1968.5.
        return pcb_grid_size * (pcb_grid_thou ? 100.0 : 3937.007874);
    }
    bool artistic = false;
    switch (tool_mode) {
    case TOOL_POLYLINE:
    case TOOL_POLYGON:
    case TOOL_CIRCLE:
    case TOOL_RECTANGLE:
    case TOOL_TEXT:
    case TOOL_EDIT_COMPONENT:
        artistic = true;
        break;
    case TOOL_EDIT_NODE:
        // While a wire is being edited the step stays on the electrical grid.
        artistic = edit_wire == nullptr;
        break;
    default:
        break;
    }
    if (!artistic) return schematic_electrical_grid;
    return usable_step(sch_artistic_grid, 2500.0);
}

// 'I' catches nodes by radius, 'N' leaves the point unsnapped, and other letters use the grid.
// Tools outside the list below get 'G' in place of 'I'.
char myGraphicsView::view_snap_letter() const
{
    if (is_schematic) return 'G';
    const char letter = char(pcb_grid_snap);
    switch (tool_mode) {
    case TOOL_EDIT_NODE:
    case TOOL_CONNECTION:
    case TOOL_PADVIA:
    case TOOL_SET_ORIGIN:
    case TOOL_RULER:
        return letter;
    default:
        return letter == 'I' ? 'G' : letter;
    }
}

QPoint myGraphicsView::grid_round(int x, int y) const
{
    // The leading :: is needed: the member's own name hides the free function.
    return ::grid_round(view_grid_step(), x, y);
}

QPoint myGraphicsView::grid_nearest(int x, int y) const
{
    return ::grid_nearest(view_grid_step(), x, y);
}

void myGraphicsView::view_snap_point(int x, int y, QPoint& point, node_data*& node) const
{
    qint8 from = LAYER_WIRE;
    qint8 to = LAYER_WIRE;
    if (!is_schematic) {
        switch (tool_mode) {
        case TOOL_PADVIA:
        case TOOL_SET_ORIGIN:
        case TOOL_RULER:
        case TOOL_EDIT_COMPONENT:
            from = LAYER_COPPER_TOP;
            to = LAYER_COPPER_BOTTOM;
            break;
        case TOOL_EDIT_NODE:
            if (all_layers_edit) {
                from = LAYER_COPPER_TOP;
                to = LAYER_COPPER_BOTTOM;
            } else {
                from = to = qint8(active_layer);
            }
            break;
        default:
            from = to = qint8(active_layer);
            break;
        }
    }

    const char letter = view_snap_letter();
    if (letter == 'I' && !is_schematic) {
        for (node_data* n : nodes) {
            if (!node_on_layers(n, from, to)) continue;
            // The catch radius is half the terminal's shorter side or half the widest track on
            // these layers, whichever is larger. With neither, only an exact hit counts.
            qint64 r = 0;
            if (n->terminal) r = std::min(n->terminal->width, n->terminal->height) / 2;
            for (const object_data* w : n->wires)
                if (w->on_layers(from, to)) r = std::max(r, qint64(std::trunc(w->penwidth / 2)));
            const qint64 ddx = qint64(x) - n->point.x();
            const qint64 ddy = qint64(y) - n->point.y();
            // The first node in list order that catches the cursor wins, even if a later one is
            // nearer.
            if (ddx * ddx + ddy * ddy <= r * r) {
                point = n->point;
                node = n;
                return;
            }
        }
        // Outside every catch radius the point goes to the grid and to no node, even
        // where a node lies exactly on that grid point: a track ends on a node only when
        // the cursor came near enough to it to see so.
        point = grid_nearest(x, y);
        node = nullptr;
        return;
    }

    point = letter == 'N' ? QPoint(x, y) : grid_nearest(x, y);
    node = nullptr;
    // Only a node on the layers the tool works on counts: a track on one copper layer
    // must not end on a node that lies on the other layer only.
    for (node_data* n : nodes) {
        if (n->point == point && node_on_layers(n, from, to)) {
            node = n;
            return;
        }
    }
}

void myGraphicsView::view_click_point(int x, int y)
{
    ++click_count;
    // Saved before anchor_point is overwritten below.
    previous_anchor = anchor_point;
    if (click_count == 1) {
        // The select, zoom and hand tools work on the point under the mouse: a snapped
        // first click would pick beside the object or zoom into a sliver.
        if (tool_mode == TOOL_SELECT || tool_mode == TOOL_ZOOM || tool_mode == TOOL_HAND) {
            anchor_point.node = nullptr;
            anchor_point.x = x;
            anchor_point.y = y;
            return;
        }
        QPoint p;
        node_data* n = nullptr;
        view_snap_point(x, y, p, n);
        anchor_point.node = n;
        anchor_point.x = p.x();
        anchor_point.y = p.y();
    } else {
        // Later clicks ignore x and y and take the point already constrained and snapped.
        anchor_point = cursor_point;
    }
}

void myGraphicsView::view_track_cursor(int x, int y)
{
    auto snap_into_cursor = [this](const QPoint& p) {
        QPoint snapped;
        node_data* n = nullptr;
        view_snap_point(p.x(), p.y(), snapped, n);
        cursor_point.node = n;
        cursor_point.x = snapped.x();
        cursor_point.y = snapped.y();
    };
    const QPoint raw(x, y);
    switch (tool_mode) {
    case TOOL_SELECT:
    case TOOL_EDIT_NODE:
    case TOOL_ZOOM:
    case TOOL_HAND:
        cursor_point.node = nullptr;
        cursor_point.x = x;
        cursor_point.y = y;
        break;
    case TOOL_CONNECTION:
        if (modifier_ctrl) {
            snap_into_cursor(raw);
            if (is_schematic) route_end = QPoint(cursor_point.x, cursor_point.y);
        } else if (is_schematic) {
            // The route's end follows the cursor's grid point, while cursor_point holds the corner
            // of the L.
            route_end = grid_nearest(x, y);
            snap_into_cursor(
                ::route_l_shape(anchor_point.x, anchor_point.y, x, y, view_grid_step(), route_state));
        } else {
            // The constraint comes before the snap, so the grid or a catching node has the last
            // word.
            snap_into_cursor(constrain_45(anchor_point.x, anchor_point.y, x, y));
        }
        break;
    case TOOL_POLYLINE:
    case TOOL_POLYGON:
    case TOOL_GROUND_PLANE:
        snap_into_cursor(modifier_ctrl ? raw : constrain_45(anchor_point.x, anchor_point.y, x, y));
        break;
    case TOOL_CIRCLE:
    case TOOL_RECTANGLE:
        snap_into_cursor(modifier_ctrl ? raw : constrain_diagonal(anchor_point.x, anchor_point.y, x, y));
        break;
    default:
        snap_into_cursor(raw);
        break;
    }
}

int myGraphicsView::view_page_format_index() const
{
    const int row = paper_format_index(page_width, page_height);
    // A negative row from the table lookup becomes 30.
    return row < 0 ? 30 : row;
}

QPoint myGraphicsView::view_scene_point(const QPointF& viewport_pos) const
{
    // This mapToScene overload takes whole pixels, so the position is rounded before mapping and
    // again after it.
    const QPoint pixel(int(round_half_up(viewport_pos.x())), int(round_half_up(viewport_pos.y())));
    const QPointF scene_pos = mapToScene(pixel);
    return QPoint(clamp_to_int32(round_half_up(scene_pos.x())), clamp_to_int32(round_half_up(scene_pos.y())));
}
