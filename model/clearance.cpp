// Copper shapes, the pair test and the board passes. Every squared distance is exact in
// 64 bits: shape points are kept within +-1e9 (the range the geometry and the text
// layout already keep), so a coordinate difference is below 2^31 and the sum of two
// squares, or of two products of differences, stays below 2^63.
#include "model/clearance.h"

#include "model/copper_index.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr qint32 default_clearance = 5000;
}

qint32 line_to_line = default_clearance;
qint32 line_to_via = default_clearance;
qint32 via_to_via = default_clearance;
qint32 check_line_to_line = default_clearance;
qint32 check_line_to_via = default_clearance;
qint32 check_via_to_via = default_clearance;
quint8 realtime_drc = 1;
quint8 insulation_check = 1;

thread_local clearance_slot clearance_slot_a;
thread_local clearance_slot clearance_slot_b;
thread_local qint64 clearance_margin = 0;
thread_local qint64 clearance_margin_squared = 0;

void reset_clearance_settings()
{
    line_to_line = line_to_via = via_to_via = default_clearance;
    check_line_to_line = check_line_to_via = check_via_to_via = default_clearance;
    realtime_drc = 1;
    insulation_check = 1;
}

touch_clearances::touch_clearances() : saved_{line_to_line, line_to_via, via_to_via}
{
    line_to_line = line_to_via = via_to_via = 0;
}

touch_clearances::~touch_clearances()
{
    line_to_line = saved_[0];
    line_to_via = saved_[1];
    via_to_via = saved_[2];
}

qint64 widest_clearance()
{
    return std::max({qint64(line_to_line), qint64(line_to_via), qint64(via_to_via)});
}

namespace {

constexpr qint64 coordinate_limit = 1000000000;
// A margin never grows past this, so that its square fits in 64 bits.
constexpr double margin_limit = 2147483647.0;

qint32 clamp_coordinate(qint64 v)
{
    return qint32(std::clamp(v, -coordinate_limit, coordinate_limit));
}

QPoint clamped(qint64 x, qint64 y)
{
    return QPoint(clamp_coordinate(x), clamp_coordinate(y));
}

QPoint clamped(QPoint p)
{
    return clamped(p.x(), p.y());
}

bool within_limits(QPoint p)
{
    return std::abs(qint64(p.x())) <= coordinate_limit && std::abs(qint64(p.y())) <= coordinate_limit;
}

// margin := trunc(margin + r), in double precision, toward zero.
void grow_margin(double r)
{
    const double v = double(clearance_margin) + r;
    if (v != v) return; // a pen width that is not a number adds nothing
    clearance_margin = qint64(std::clamp(v, -margin_limit, margin_limit));
}

qint64 squared_distance(QPoint a, QPoint b)
{
    const qint64 dx = qint64(a.x()) - b.x(), dy = qint64(a.y()) - b.y();
    return dx * dx + dy * dy;
}

// --- Geometry of the pair tests; each is true when clear ---

bool clear_points(QPoint p, QPoint q)
{
    return squared_distance(p, q) > clearance_margin_squared;
}

// The point of segment s1-s2 nearest to p, as its parameter t along the segment puts
// it: ends beyond 0 and 1, and the truncated interpolation in between.
bool clear_point_segment(QPoint p, QPoint s1, QPoint s2)
{
    const qint64 dx = qint64(s2.x()) - s1.x(), dy = qint64(s2.y()) - s1.y();
    const qint64 length_squared = dx * dx + dy * dy;
    QPoint nearest = s1;
    if (length_squared != 0) {
        const qint64 along = (qint64(p.x()) - s1.x()) * dx + (qint64(p.y()) - s1.y()) * dy;
        const long double t = (long double)along / (long double)length_squared;
        if (t > 1)
            nearest = s2;
        else if (t >= 0)
            nearest = QPoint(qint32(qint64(s1.x() + t * dx)), qint32(qint64(s1.y() + t * dy)));
    }
    return clear_points(p, nearest);
}

bool clear_segments(QPoint a1, QPoint a2, QPoint b1, QPoint b2)
{
    if (segments_cross(a1, a2, b1, b2)) return false;
    return clear_point_segment(a1, b1, b2) && clear_point_segment(a2, b1, b2) &&
           clear_point_segment(b1, a1, a2) && clear_point_segment(b2, a1, a2);
}

// A shape as the pair tests see it: the contents of a slot, or one dot or stroke of a
// text.
struct shape_view
{
    char shape;
    QPoint p1, p2;
    const QPoint* points;
    int count;
    bool closed, filled;
    const QPoint* dots;
    int dot_count;
    const QPoint* stroke_ends;
    int end_count;
};

shape_view view_of(const clearance_slot& s)
{
    return {s.shape,
            s.p1,
            s.p2,
            s.points,
            s.count,
            s.closed,
            s.filled,
            s.dots.constData(),
            s.dots.size(),
            s.stroke_ends.constData(),
            s.stroke_ends.size()};
}

shape_view circle_at(QPoint p)
{
    return {SHAPE_CIRCLE, p, p, nullptr, 0, false, false, nullptr, 0, nullptr, 0};
}

shape_view segment_of(QPoint a, QPoint b)
{
    return {SHAPE_SEGMENT, a, b, nullptr, 0, false, false, nullptr, 0, nullptr, 0};
}

// Odd-even rule, exact in integers. Only asked of points that keep more than the margin
// from every edge, so points on the outline never reach it.
bool inside(const shape_view& poly, QPoint p)
{
    bool in = false;
    const qint64 px = p.x(), py = p.y();
    for (int i = 0, j = poly.count - 1; i < poly.count; j = i++) {
        const qint64 xi = poly.points[i].x(), yi = poly.points[i].y();
        const qint64 xj = poly.points[j].x(), yj = poly.points[j].y();
        if ((yi > py) == (yj > py)) continue;
        // Whether p lies left of the edge where the edge crosses p's row.
        const qint64 lhs = (px - xi) * (yj - yi), rhs = (py - yi) * (xj - xi);
        if (yj > yi ? lhs < rhs : lhs > rhs) in = !in;
    }
    return in;
}

bool inside_filled(const shape_view& poly, QPoint p)
{
    return poly.closed && poly.filled && poly.count > 0 && inside(poly, p);
}

// Every edge (p0, p1), (p1, p2), ..., and the closing edge (p0, pn-1) of a closed one,
// until test says it is not clear.
template <typename Test> bool edges_clear(const shape_view& poly, Test&& test)
{
    for (int k = 0; k + 1 < poly.count; ++k)
        if (!test(poly.points[k], poly.points[k + 1])) return false;
    if (poly.closed && poly.count > 0 && !test(poly.points[0], poly.points[poly.count - 1])) return false;
    return true;
}

bool clear_polygon_point(const shape_view& poly, QPoint p)
{
    if (!edges_clear(poly, [&](QPoint e1, QPoint e2) { return clear_point_segment(p, e1, e2); }))
        return false;
    return !inside_filled(poly, p);
}

bool clear_polygon_segment(const shape_view& poly, QPoint s1, QPoint s2)
{
    if (!edges_clear(poly, [&](QPoint e1, QPoint e2) { return clear_segments(e1, e2, s1, s2); }))
        return false;
    return !inside_filled(poly, s1);
}

// --- The sixteen pairs, on views: rows the first shape, columns the second ---

bool pair_clear(const shape_view& a, const shape_view& b);

bool view_circle_circle(const shape_view& a, const shape_view& b)
{
    return clear_points(a.p1, b.p1);
}
bool view_circle_segment(const shape_view& a, const shape_view& b)
{
    return clear_point_segment(a.p1, b.p1, b.p2);
}
bool view_segment_circle(const shape_view& a, const shape_view& b)
{
    return clear_point_segment(b.p1, a.p1, a.p2);
}
bool view_segment_segment(const shape_view& a, const shape_view& b)
{
    return clear_segments(a.p1, a.p2, b.p1, b.p2);
}
bool view_circle_polygon(const shape_view& a, const shape_view& b)
{
    return clear_polygon_point(b, a.p1);
}
bool view_polygon_circle(const shape_view& a, const shape_view& b)
{
    return clear_polygon_point(a, b.p1);
}
bool view_segment_polygon(const shape_view& a, const shape_view& b)
{
    return clear_polygon_segment(b, a.p1, a.p2);
}
bool view_polygon_segment(const shape_view& a, const shape_view& b)
{
    return clear_polygon_segment(a, b.p1, b.p2);
}
bool view_polygon_polygon(const shape_view& a, const shape_view& b)
{
    if (!edges_clear(a, [&](QPoint a1, QPoint a2) {
            return edges_clear(b, [&](QPoint b1, QPoint b2) { return clear_segments(a1, a2, b1, b2); });
        }))
        return false;
    if (a.count > 0 && inside_filled(b, a.points[0])) return false;
    if (b.count > 0 && inside_filled(a, b.points[0])) return false;
    return true;
}

// A text against any shape: every dot as a circle, then every stroke as a segment.
bool view_text_any(const shape_view& text, const shape_view& other)
{
    for (int k = 0; k < text.dot_count; ++k)
        if (!pair_clear(circle_at(text.dots[k]), other)) return false;
    for (int k = 0; k + 1 < text.end_count; k += 2)
        if (!pair_clear(segment_of(text.stroke_ends[k], text.stroke_ends[k + 1]), other)) return false;
    return true;
}

bool view_any_text(const shape_view& other, const shape_view& text)
{
    for (int k = 0; k < text.dot_count; ++k)
        if (!pair_clear(other, circle_at(text.dots[k]))) return false;
    for (int k = 0; k + 1 < text.end_count; k += 2)
        if (!pair_clear(other, segment_of(text.stroke_ends[k], text.stroke_ends[k + 1]))) return false;
    return true;
}

using pair_test = bool (*)(const shape_view&, const shape_view&);

// Columns and rows in the order circle, segment, polygon, text.
constexpr pair_test pair_tests[4][4] = {
    {view_circle_circle, view_circle_segment, view_circle_polygon, view_any_text},
    {view_segment_circle, view_segment_segment, view_segment_polygon, view_any_text},
    {view_polygon_circle, view_polygon_segment, view_polygon_polygon, view_any_text},
    {view_text_any, view_text_any, view_text_any, view_text_any},
};

int shape_column(char shape)
{
    switch (shape) {
    case SHAPE_CIRCLE:
        return 0;
    case SHAPE_SEGMENT:
        return 1;
    case SHAPE_POLYGON:
        return 2;
    case SHAPE_TEXT:
        return 3;
    default:
        return -1;
    }
}

bool pair_clear(const shape_view& a, const shape_view& b)
{
    const int row = shape_column(a.shape), column = shape_column(b.shape);
    if (row < 0 || column < 0) return true;
    return pair_tests[row][column](a, b);
}

bool slots_clear()
{
    return pair_clear(view_of(clearance_slot_a), view_of(clearance_slot_b));
}

// --- Loading a shape ---

void polygon_from(clearance_slot& s, const QVector<QPoint>& points, bool closed, bool filled)
{
    s.shape = SHAPE_POLYGON;
    s.closed = closed;
    s.filled = filled;
    // The object's own points unless one lies beyond the range the arithmetic allows.
    if (std::all_of(points.begin(), points.end(), within_limits)) {
        s.points = points.constData();
    } else {
        s.scratch.resize(points.size());
        std::transform(points.begin(), points.end(), s.scratch.begin(), [](QPoint p) { return clamped(p); });
        s.points = s.scratch.constData();
    }
    s.count = points.size();
}

void outline_of_four(clearance_slot& s, QPoint p0, QPoint p1, QPoint p2, QPoint p3)
{
    // Resizing keeps the capacity: no allocation once the slot has held an outline.
    s.scratch.resize(4);
    QPoint* d = s.scratch.data();
    d[0] = p0, d[1] = p1, d[2] = p2, d[3] = p3;
}

void polygon_from_scratch(clearance_slot& s, bool filled)
{
    s.shape = SHAPE_POLYGON;
    s.closed = true;
    s.filled = filled;
    s.points = s.scratch.constData();
    s.count = s.scratch.size();
}

void segment_in(clearance_slot& s, qint64 x1, qint64 y1, qint64 x2, qint64 y2)
{
    s.shape = SHAPE_SEGMENT;
    s.p1 = clamped(x1, y1);
    s.p2 = clamped(x2, y2);
}

char load_pad(clearance_slot& s, const object_data* o)
{
    // A pad or via without its node has no place on the board.
    if (!o->node1) return SHAPE_NONE;
    const qint64 cx = o->node1->point.x(), cy = o->node1->point.y();
    const qint64 w = o->width, h = o->height;
    switch (o->shape) {
    case PAD_ROUND:
        if (w == h) {
            s.shape = SHAPE_CIRCLE;
            s.p1 = clamped(cx, cy);
            clearance_margin += w / 2;
        } else {
            o->ellipse_points(s.scratch);
            polygon_from_scratch(s, true);
        }
        break;
    case PAD_RECTANGLE:
        outline_of_four(s, clamped(cx - w / 2, cy - h / 2), clamped(cx - w / 2, cy + h / 2),
                        clamped(cx + w / 2, cy + h / 2), clamped(cx + w / 2, cy - h / 2));
        polygon_from_scratch(s, true);
        break;
    case PAD_ROUNDED_RECTANGLE: {
        // The stadium along the longer side.
        const qint64 g = (w - h) / 2;
        if (g > 0) {
            segment_in(s, cx + g, cy, cx - g, cy);
            clearance_margin += h / 2;
        } else if (g < 0) {
            segment_in(s, cx, cy - g, cx, cy + g);
            clearance_margin += w / 2;
        } else {
            segment_in(s, cx, cy, cx, cy);
            clearance_margin += w / 2;
        }
        break;
    }
    default:
        s.shape = SHAPE_NONE;
        break;
    }
    return s.shape;
}

char load_shape(clearance_slot& s, const object_data* o)
{
    s.shape = SHAPE_NONE;
    s.points = nullptr;
    s.count = 0;
    switch (o->type) {
    case OBJ_WIRE:
        segment_in(s, o->point1.x(), o->point1.y(), o->point2.x(), o->point2.y());
        grow_margin(o->penwidth / 2);
        break;
    case OBJ_POLYLINE:
        polygon_from(s, o->points, false, o->fillpolygon);
        grow_margin(o->penwidth / 2);
        break;
    case OBJ_POLYGON:
        polygon_from(s, o->points, true, o->fillpolygon);
        grow_margin(o->penwidth / 2);
        break;
    case OBJ_RECTANGLE: {
        const qint64 x = o->point1.x(), y = o->point1.y(), w = o->width, h = o->height;
        outline_of_four(s, clamped(x, y), clamped(x, y + h), clamped(x + w, y + h), clamped(x + w, y));
        polygon_from_scratch(s, o->fillpolygon);
        grow_margin(o->penwidth / 2);
        break;
    }
    case OBJ_ELLIPSE:
        // Like the rectangle: filled only when drawn filled, and its pen counts, as the
        // painter and the Gerber writer make it.
        o->ellipse_points(s.scratch);
        polygon_from_scratch(s, o->fillpolygon);
        grow_margin(o->penwidth / 2);
        break;
    case OBJ_TEXT:
        s.shape = SHAPE_TEXT;
        // Copper texts are board texts.
        o->text_to_strokes(o->text, o->text_origin.x(), o->text_origin.y(), s.dots, s.stroke_ends, false);
        grow_margin(double(o->font_height) * 60 * (o->bold ? 0.9 : 0.7));
        break;
    case OBJ_PAD:
    case OBJ_VIA:
        load_pad(s, o);
        break;
    default:
        break;
    }
    return s.shape;
}

bool is_pad_or_via(const object_data* o)
{
    return o->type == OBJ_PAD || o->type == OBJ_VIA;
}

bool is_copper(const object_data* o)
{
    return o->on_layers(7, 8);
}

} // namespace

char load_clearance_shape_a(const object_data* object)
{
    return load_shape(clearance_slot_a, object);
}

char load_clearance_shape_b(const object_data* object)
{
    return load_shape(clearance_slot_b, object);
}

// clang-format off
bool clear_circle_circle() { return view_circle_circle(view_of(clearance_slot_a), view_of(clearance_slot_b)); }
bool clear_circle_segment() { return view_circle_segment(view_of(clearance_slot_a), view_of(clearance_slot_b)); }
bool clear_segment_circle() { return view_segment_circle(view_of(clearance_slot_a), view_of(clearance_slot_b)); }
bool clear_segment_segment() { return view_segment_segment(view_of(clearance_slot_a), view_of(clearance_slot_b)); }
bool clear_circle_polygon() { return view_circle_polygon(view_of(clearance_slot_a), view_of(clearance_slot_b)); }
bool clear_polygon_circle() { return view_polygon_circle(view_of(clearance_slot_a), view_of(clearance_slot_b)); }
bool clear_segment_polygon() { return view_segment_polygon(view_of(clearance_slot_a), view_of(clearance_slot_b)); }
bool clear_polygon_segment() { return view_polygon_segment(view_of(clearance_slot_a), view_of(clearance_slot_b)); }
bool clear_polygon_polygon() { return view_polygon_polygon(view_of(clearance_slot_a), view_of(clearance_slot_b)); }
bool clear_circle_text() { return view_any_text(view_of(clearance_slot_a), view_of(clearance_slot_b)); }
bool clear_text_circle() { return view_text_any(view_of(clearance_slot_a), view_of(clearance_slot_b)); }
bool clear_segment_text() { return view_any_text(view_of(clearance_slot_a), view_of(clearance_slot_b)); }
bool clear_text_segment() { return view_text_any(view_of(clearance_slot_a), view_of(clearance_slot_b)); }
bool clear_text_polygon() { return view_text_any(view_of(clearance_slot_a), view_of(clearance_slot_b)); }
bool clear_polygon_text() { return view_any_text(view_of(clearance_slot_a), view_of(clearance_slot_b)); }
bool clear_text_text() { return view_text_any(view_of(clearance_slot_a), view_of(clearance_slot_b)); }
// clang-format on

bool segments_cross(QPoint a1, QPoint a2, QPoint b1, QPoint b2)
{
    const qint64 rx = qint64(a2.x()) - a1.x(), ry = qint64(a2.y()) - a1.y();
    const qint64 sx = qint64(b2.x()) - b1.x(), sy = qint64(b2.y()) - b1.y();
    const qint64 den = sx * ry - sy * rx;
    if (den == 0) return false;
    const qint64 qy = qint64(b1.y()) - a1.y(), qx = qint64(a1.x()) - b1.x();
    const long double u = (long double)(rx * qy + ry * qx) / (long double)den;
    const long double v = (long double)(sx * qy + sy * qx) / (long double)den;
    return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

bool objects_keep_clearance(const object_data* a, const object_data* b)
{
    if (!a->on_layers(qint8(b->layerfrom), qint8(b->layerto))) return true;

    const int terminals = int(is_pad_or_via(a)) + int(is_pad_or_via(b));
    const qint64 c = terminals == 2 ? via_to_via : terminals == 1 ? line_to_via : line_to_line;

    // Far apart on either axis.
    const QRect &ra = a->bounds, &rb = b->bounds;
    if (qint64(ra.top()) - rb.bottom() > c || qint64(rb.top()) - ra.bottom() > c ||
        qint64(ra.left()) - rb.right() > c || qint64(rb.left()) - ra.right() > c)
        return true;

    clearance_margin = c;
    if (load_clearance_shape_a(a) == SHAPE_NONE) return true;
    if (load_clearance_shape_b(b) == SHAPE_NONE) return true;
    clearance_margin_squared = clearance_margin * clearance_margin;
    return slots_clear();
}

// --- Board passes ---

namespace {

// Calls test(p) for every copper object p of the scene near enough to the object to fail
// a test, through the scoped index when there is one; false as soon as test is.
template <typename Test>
bool all_copper_near(const myGraphicsScene* scene, const object_data* object, Test&& test)
{
    if (copper_index* index = scoped_copper_index(scene))
        return index->visit_near(object->bounds, widest_clearance(),
                                 [&](object_data* p, int) { return test(p); });
    for (object_data* p : scene->objects())
        if (is_copper(p) && !test(p)) return false;
    return true;
}

} // namespace

void mark_clearance_violations(myGraphicsScene* scene, const QList<node_data*>& nodes)
{
    if (!scene) return;
    for (object_data* o : scene->objects()) o->marked = 0;
    for (node_data* n : nodes) n->marked = 0;

    // Pairs are tested in list order (the earlier object first), so the index must know
    // that order.
    copper_index own;
    copper_index* index = scoped_copper_index(scene);
    if (!index || !index->ordered()) {
        own.build(scene);
        index = &own;
    }
    const qint64 reach = widest_clearance();
    index->for_each([&](object_data* a, int i) {
        index->visit_near(a->bounds, reach, [&](object_data* b, int j) {
            // A pair whose objects are both marked already can change nothing.
            if (j > i && a->net_id != b->net_id && !(a->marked && b->marked) && !objects_keep_clearance(a, b))
                a->marked = b->marked = 1;
            return true;
        });
    });
}

bool object_clear_of_other_nets(const myGraphicsScene* scene, const object_data* object)
{
    if (!scene) return true;
    const qint32 net = object->net_id;
    return all_copper_near(scene, object, [&](const object_data* p) {
        return p->net_id == net || objects_keep_clearance(object, p);
    });
}

bool object_apart_from_other_nets(const myGraphicsScene* scene, const object_data* object)
{
    const touch_clearances touch;
    return object_clear_of_other_nets(scene, object);
}

bool object_touches_same_net(const myGraphicsScene* scene, const object_data* object)
{
    if (!scene) return false;
    const touch_clearances touch;
    const qint32 net = object->net_id;
    return !all_copper_near(scene, object, [&](const object_data* p) {
        return p->net_id != net || objects_keep_clearance(object, p);
    });
}
