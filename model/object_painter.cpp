// The object painter: one drawing object of any kind onto a painter whose own world
// transformation is off. Every picture of a document goes through here (screen, print,
// tool previews, the pick test), so one rule gives what is seen, printed and hit.
// Scene points are mapped one by one and rounded; pen widths and box sizes are
// truncated to whole pixels. The caller has chosen the colours of paint_pen and
// paint_brush; nothing here touches a colour. What the editing around the document
// changes (a drag, a node edit, a plane being drawn) comes in the paint state.
#include "model/paint_context.h"
#include "model/stroke_text.h"

#include "model/settings_table.h"
#include "model/document_data.h"
#include "model/node_data.h"
#include "model/stroke_runs.h"
#include "model/visible_text.h"

#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double pixel_limit = paint_pixel_limit;
// Qt refuses wider pens (and would keep the width it had); this one covers any screen.
constexpr double width_limit = 32767;

// Scratch of the text layout, of polygon outlines and of line ends: every repaint lays
// out every visible text again, and once these have grown nothing here allocates.
thread_local QVector<QPoint> text_dots;
thread_local QVector<QPoint> text_ends;
thread_local QVector<QPoint> device_points;
thread_local QVector<QPoint> device_ends;
thread_local QVector<QLineF> device_lines;

inline qint32 truncated_pixel(double v)
{
    if (!(v == v)) return 0;
    return qint32(std::trunc(std::clamp(v, -pixel_limit, pixel_limit)));
}

inline qint32 clamp_scene(qint64 v)
{
    constexpr qint64 limit = 1000000000;
    return qint32(std::clamp(v, -limit, limit));
}

// A segment one pixel short of 45 degrees becomes an exact diagonal: its second end
// moves one pixel toward the first along the longer side.
QPoint diagonal_corrected(QPoint first, QPoint second)
{
    const qint64 dx = std::llabs(qint64(second.x()) - first.x());
    const qint64 dy = std::llabs(qint64(second.y()) - first.y());
    if (dx == 0 || dy == 0) return second;
    if (dx - dy == 1)
        second.rx() += first.x() > second.x() ? 1 : -1;
    else if (dy - dx == 1)
        second.ry() += first.y() > second.y() ? 1 : -1;
    return second;
}

// Lines between device points, two per line, with the current pen: through the cached
// runs where they apply, else one call each as before.
void stroke_lines(const paint_context& c, const QPoint* ends, int count)
{
    if (draw_stroke_runs(c.painter, ends, count, nullptr, 0) ||
        draw_thin_stroke_runs(c.painter, ends, count, nullptr, 0))
        return;
    for (int i = 0; i < count; ++i) c.painter->drawLine(ends[2 * i], ends[2 * i + 1]);
}

bool editing_nodes(const paint_state& state)
{
    return state.document && state.tool_mode == TOOL_EDIT_NODE;
}

// While node editing, only the vertex under the cursor follows the drag; otherwise the
// whole outline does.
QPoint outline_vertex(const paint_context& c, const object_data& o, int i, bool only_edit_vertex)
{
    const QPoint p = o.points.at(i);
    if (!o.moving || (only_edit_vertex && i != c.state.edit_vertex)) return p;
    return moving_point(o, p, c.state.move_offset);
}

// The outline in device pixels, into device_points.
void map_outline(const paint_context& c, const object_data& o)
{
    const int n = o.points.size();
    const bool only_edit_vertex = editing_nodes(c.state);
    device_points.resize(n);
    for (int i = 0; i < n; ++i) device_points[i] = c.map(outline_vertex(c, o, i, only_edit_vertex));
}

// The left edge of a box built from a mapped corner and a scaled width: under a matrix
// that runs right to left the mapped corner is the right edge of the box.
qint32 box_left(const paint_context& c, qint32 x, qint32 width)
{
    if (c.matrix.m11() < 0) return truncated_pixel(x - c.s * width);
    return x;
}

void paint_wire(const paint_context& c, const object_data& o)
{
    QPoint a = o.point1, b = o.point2;
    if (o.moving) {
        // A wire follows the drag only at the ends whose nodes move with it.
        if (o.node1 && o.node1->moving) a = moving_point(o, a, c.state.move_offset);
        if (o.node2 && o.node2->moving) b = moving_point(o, b, c.state.move_offset);
    }
    c.use_pen(c.pixels(o.penwidth));
    const QPoint first = c.map(a);
    const QPoint ends[2] = {first, diagonal_corrected(first, c.map(b))};
    stroke_lines(c, ends, 1);
}

void paint_polyline(const paint_context& c, const object_data& o)
{
    const int n = o.points.size();
    if (n < 2) return;
    c.use_pen(c.pixels(o.penwidth));
    const bool only_edit_vertex = editing_nodes(c.state);
    // The correction moves a segment's end only; the next segment starts at the
    // uncorrected point.
    QPoint previous = c.map(outline_vertex(c, o, 0, only_edit_vertex));
    device_ends.resize(2 * (n - 1));
    for (int i = 1; i < n; ++i) {
        const QPoint next = c.map(outline_vertex(c, o, i, only_edit_vertex));
        device_ends[2 * i - 2] = previous;
        device_ends[2 * i - 1] = diagonal_corrected(previous, next);
        previous = next;
    }
    stroke_lines(c, device_ends.constData(), n - 1);
}

void paint_box(const paint_context& c, const object_data& o)
{
    QPoint corner = c.map(moving_point(o, o.point1, c.state.move_offset));
    corner.rx() = box_left(c, corner.x(), o.width);
    const QRect box(corner.x(), corner.y(), c.pixels(o.width), c.pixels(o.height));
    c.use_pen(c.pixels(o.penwidth));
    if (o.fillpolygon)
        c.painter->setBrush(paint_brush);
    else
        c.painter->setBrush(no_brush);
    if (o.type == OBJ_ELLIPSE)
        c.draw_ellipse(box);
    else if (o.fillpolygon || !draw_box_outline(c.painter, box))
        c.painter->drawRect(box);
}

void paint_polygon(const paint_context& c, const object_data& o)
{
    if (o.points.isEmpty()) return;
    // A filled polygon gets a one-pixel edge, whatever its pen width.
    if (o.fillpolygon) {
        c.use_pen(0);
        c.painter->setBrush(paint_brush);
    } else {
        c.use_pen(c.pixels(o.penwidth));
        c.painter->setBrush(no_brush);
    }
    map_outline(c, o);
    c.painter->drawPolygon(device_points.constData(), device_points.size(), Qt::OddEvenFill);
}

void paint_text(const paint_context& c, const object_data& o)
{
    c.use_text_pen(o);
    c.draw_text(o, o.text, moving_point(o, o.text_origin, c.state.move_offset));
}

void paint_pad(const paint_context& c, const object_data& o)
{
    if (!o.node1) return;
    const QPoint centre = moving_point(o, o.node1->point, c.state.move_offset);
    if (pcb_pad_via_filled) {
        c.painter->setPen(no_pen);
        c.painter->setBrush(paint_brush);
    } else {
        c.use_pen(0);
        c.painter->setBrush(no_brush);
    }
    switch (o.shape) {
    case PAD_ROUND: {
        const QPoint m = c.map(centre);
        const qint32 rx = c.pixels(o.width * 0.5), ry = c.pixels(o.height * 0.5);
        if (pcb_pad_via_filled && rx == ry && paint_brush.style() == Qt::SolidPattern)
            c.fill_circle(m, rx, paint_brush.color());
        else
            c.draw_ellipse(QRect(m.x() - rx, m.y() - ry, 2 * rx, 2 * ry));
        break;
    }
    case PAD_RECTANGLE:
    case PAD_ROUNDED_RECTANGLE: {
        QPoint corner = c.map(qint64(centre.x()) - o.width / 2, qint64(centre.y()) - o.height / 2);
        corner.rx() = box_left(c, corner.x(), o.width);
        const qint32 w = c.pixels(o.width), h = c.pixels(o.height);
        if (o.shape == PAD_RECTANGLE) {
            const QRect box(corner.x(), corner.y(), w, h);
            if (pcb_pad_via_filled || !draw_box_outline(c.painter, box)) c.painter->drawRect(box);
        } else {
            // The shorter sides become half circles: an obround along the longer side.
            const double radius = c.s * std::min(o.width, o.height) * 0.5;
            c.painter->drawRoundedRect(QRectF(corner.x(), corner.y(), w, h), radius, radius,
                                       Qt::AbsoluteSize);
        }
        break;
    }
    default:
        break;
    }
}

void paint_dotted_outline(const paint_context& c, const object_data& o)
{
    paint_pen.setStyle(Qt::DotLine);
    c.painter->setPen(paint_pen);
    map_outline(c, o);
    c.painter->drawPolygon(device_points.constData(), device_points.size(), Qt::OddEvenFill);
    paint_pen.setStyle(Qt::SolidLine);
    c.painter->setPen(paint_pen);
}

void paint_ground_plane(const paint_context& c, const object_data& o)
{
    c.use_pen(0);
    c.painter->setBrush(no_brush);
    if (c.state.document && c.state.ground_plane_sketch_mode) {
        paint_dotted_outline(c, o);
        return;
    }
    // The outline shows while the plane is drawn or node-edited, and whenever the plane
    // has no hatch: a plane whose fill kept nothing stays visible and can be picked.
    const bool editing = c.state.operation_in_progress && c.state.document &&
                         (c.state.tool_mode == TOOL_GROUND_PLANE || c.state.tool_mode == TOOL_EDIT_NODE);
    if (editing || o.lines.size() < 2) paint_dotted_outline(c, o);

    const qint32 pitch = o.width;
    switch (o.shape) {
    case PLANE_FULL:
        c.use_pen(c.pixels(pitch));
        break;
    case PLANE_MEDIUM:
        c.use_pen(c.pixels(pitch / 2));
        break;
    case PLANE_THIN:
        c.use_pen(c.pixels(pitch / 4));
        break;
    default:
        break;
    }
    // The hatch stays where the last fill put it, also during a drag.
    const int count = o.lines.size() / 2;
    if (painting_band_rows.isNull()) {
        device_ends.resize(2 * count);
        for (int i = 0; i < 2 * count; ++i) device_ends[i] = c.map(o.lines.at(i));
        stroke_lines(c, device_ends.constData(), count);
        return;
    }
    // A band of a view strokes the lines that reach its rows, with the pen's reach: a
    // line wholly above or below them lights none of its pixels (the lines of a call
    // light what each lights alone).
    const int reach = c.painter->pen().width() / 2 + 4;
    const int top = painting_band_rows.top() - reach, bottom = painting_band_rows.bottom() + reach;
    // (Grown to what a band keeps, not to the whole hatch, on each painting thread.)
    device_ends.clear();
    for (int i = 0; i < count; ++i) {
        const QPoint a = c.map(o.lines.at(2 * i)), b = c.map(o.lines.at(2 * i + 1));
        if (std::max(a.y(), b.y()) < top || std::min(a.y(), b.y()) > bottom) continue;
        device_ends.append(a);
        device_ends.append(b);
    }
    stroke_lines(c, device_ends.constData(), device_ends.size() / 2);
}

// The edge from the edited vertex back to the one before it (the last one for vertex
// 0: the closing edge).
void paint_edge(const paint_context& c, const object_data& o)
{
    if (!c.state.document) return;
    const int n = o.points.size();
    const int k = c.state.edit_vertex;
    if (n < 2 || k < 0 || k >= n) return;
    const int other = k == 0 ? n - 1 : k - 1;
    c.use_pen(c.pixels(o.penwidth));
    const QPoint ends[2] = {c.map(o.points.at(k)), c.map(o.points.at(other))};
    stroke_lines(c, ends, 1);
}

// The strokes of the text laid out in text_ends, mapped to the device, handed to
// keep(k, a, b) as the k-th kept one; the number kept. A big text seen close up lies
// mostly outside the device: its strokes there, grown by the pen, touch no pixel.
template <typename Keep>
int kept_text_strokes(const paint_context& c, Keep keep)
{
    const int line_count = text_ends.size() / 2;
    const bool cull = !c.device_area.isNull();
    const int reach = c.painter->pen().width() / 2 + 2;
    const QRect area = c.device_area.adjusted(-reach, -reach, reach, reach);
    int kept = 0;
    // Most strokes of a glyph begin where the one before ended: that end is mapped once.
    const QPoint* ends = text_ends.constData();
    QPoint last_end, last_mapped;
    for (int i = 0; i < line_count; ++i) {
        const QPoint from = ends[2 * i], to = ends[2 * i + 1];
        const QPoint a = i > 0 && from == last_end ? last_mapped : c.map(from);
        const QPoint b = c.map(to);
        last_end = to;
        last_mapped = b;
        if (cull && (std::max(a.x(), b.x()) < area.left() || std::min(a.x(), b.x()) > area.right() ||
                     std::max(a.y(), b.y()) < area.top() || std::min(a.y(), b.y()) > area.bottom()))
            continue;
        keep(kept++, a, b);
    }
    return kept;
}

} // namespace

paint_context::paint_context(QPainter* p, const QTransform& m, const paint_state& st)
    : painter(p), matrix(m), state(st), s(std::fabs(m.m11())), affine(m.type() != QTransform::TxProject),
      to_pdf(p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Pdf)
{
    // Strokes wholly outside the device can be left out, as long as the painter draws in
    // device pixels: no window-to-viewport mapping.
    const QPaintDevice* device = p->device();
    if (device && p->window() == p->viewport()) device_area = QRect(0, 0, device->width(), device->height());
}

QPoint paint_context::map(qint64 x, qint64 y) const
{
    return map(QPoint(clamp_scene(x), clamp_scene(y)));
}

int paint_context::pixels(double length) const
{
    const double v = s * length;
    if (!(v > 0)) return 0; // also not-a-number
    return int(std::trunc(std::min(v, width_limit)));
}

void paint_context::use_pen(int width) const
{
    // Setting the same width would still copy the shared pen once the painter holds it.
    if (paint_pen.width() != width) paint_pen.setWidth(width);
    painter->setPen(paint_pen);
}

void paint_context::use_text_pen(const object_data& o) const
{
    const int width = pixels(o.text_pen_width());
    use_pen(width <= 2 ? 0 : width);
}

int culled_text_length = 1000;

void paint_context::draw_text(const object_data& o, const QString& text, QPoint origin) const
{
    const bool schematic = state.document && state.document->is_schematic;
    if (text.size() > culled_text_length && !to_pdf && affine && !device_area.isNull()) {
        // Only the characters that can touch the device: one whose points all lie beyond
        // one edge of it, grown by the pen, lights no pixel, as kept_text_strokes leaves
        // out each of its strokes (its dots too lie out there). The device box of a
        // glyph box is the box of its corners: the mapping is affine and its rounding
        // keeps the order. A PDF keeps every dot, so it lays out everything.
        const int reach = painter->pen().width() / 2 + 2;
        const QRect area = device_area.adjusted(-reach, -reach, reach, reach);
        // Seen from far away a glyph lands on one pixel, every stroke of it a stroke of
        // no length there: one such stroke, and one dot, light what all of them light,
        // where a pixel lit twice looks as if lit once (an opaque pen, aliased).
        const QPen& pen = painter->pen();
        const bool lit_once = pen.color().alpha() == 255 && pen.brush().style() == Qt::SolidPattern &&
                              painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
                              painter->opacity() >= 1.0 && !painter->testRenderHint(QPainter::Antialiasing);
        text_to_kept_strokes(o, text, origin.x(), origin.y(), text_dots, text_ends, schematic,
                             [&](const QRect& box, QPoint* pixel) {
                                 const QPoint corners[] = {map(box.topLeft()), map(box.topRight()),
                                                           map(box.bottomLeft()), map(box.bottomRight())};
                                 int left = corners[0].x(), right = left, top = corners[0].y(), bottom = top;
                                 for (const QPoint& c : corners) {
                                     left = std::min(left, c.x());
                                     right = std::max(right, c.x());
                                     top = std::min(top, c.y());
                                     bottom = std::max(bottom, c.y());
                                 }
                                 if (right < area.left() || left > area.right() || bottom < area.top() ||
                                     top > area.bottom())
                                     return GLYPH_LEFT_OUT;
                                 if (lit_once && left == right && top == bottom) {
                                     *pixel = corners[0];
                                     return GLYPH_ONE_PIXEL;
                                 }
                                 return GLYPH_WHOLE;
                             });
    } else {
        o.text_to_strokes(text, origin.x(), origin.y(), text_dots, text_ends, schematic);
    }
    const int dot_count = text_dots.size();
    device_points.resize(dot_count);
    for (int i = 0; i < dot_count; ++i) device_points[i] = map(text_dots.at(i));
    const int line_count = text_ends.size() / 2;
    const bool wide = stroke_runs_apply(painter);
    if (wide || thin_stroke_runs_apply(painter)) {
        device_ends.resize(2 * line_count);
        const int kept = kept_text_strokes(*this, [](int k, QPoint a, QPoint b) {
            device_ends[2 * k] = a;
            device_ends[2 * k + 1] = b;
        });
        if (wide)
            draw_stroke_runs(painter, device_ends.constData(), kept, device_points.constData(), dot_count);
        else
            draw_thin_stroke_runs(painter, device_ends.constData(), kept, device_points.constData(),
                                  dot_count);
        return;
    }
    // One call per text for its dots and one for its strokes: the same pixels as one
    // call per stroke (the stroke outlines of a pen all turn the same way, so their
    // union is filled), at a fraction of the cost.
    if (dot_count) painter->drawPoints(device_points.constData(), dot_count);
    // A PDF keeps every stroke as text: the strokes of a glyph that go on from where the
    // last one ended are written as one chain, which halves the points stored and the
    // time spent writing and compressing them. A round pen strokes a chain with the
    // same outline as its strokes one by one.
    if (to_pdf) {
        QPainterPath chains;
        QPoint last(INT_MIN, INT_MIN);
        kept_text_strokes(*this, [&](int, QPoint a, QPoint b) {
            if (a != last) chains.moveTo(a);
            chains.lineTo(b);
            last = b;
        });
        painter->strokePath(chains, painter->pen());
        return;
    }
    device_lines.resize(line_count);
    const int kept = kept_text_strokes(
        *this, [](int k, QPoint a, QPoint b) { device_lines[k] = QLineF(QPointF(a), QPointF(b)); });
    if (kept) painter->drawLines(device_lines.constData(), kept);
}

void paint_context::draw_ellipse(const QRect& box) const
{
    // The range of the engine's spans; the box's right and bottom edges lie a pixel past
    // its last column and row.
    constexpr qint64 span_low = -32768, span_high = 32767;
    const bool in_range = box.left() >= span_low && box.top() >= span_low &&
                          qint64(box.right()) + 1 <= span_high && qint64(box.bottom()) + 1 <= span_high;
    if (!in_range && !device_area.isNull() && painter->paintEngine() &&
        painter->paintEngine()->type() == QPaintEngine::Raster &&
        (!painter->worldMatrixEnabled() || painter->worldTransform().isIdentity())) {
        // Wholly off the device, with its pen, it lights nothing. One that reaches a device
        // of less than the range on each side lies within the range where it can touch the
        // device: the part that wraps falls off it.
        const int reach = painter->pen().style() == Qt::NoPen ? 1 : painter->pen().width() / 2 + 2;
        const qint64 l = qint64(box.left()) - reach, t = qint64(box.top()) - reach;
        const qint64 r = qint64(box.right()) + reach, b = qint64(box.bottom()) + reach;
        if (r < device_area.left() || l > device_area.right() || b < device_area.top() || t > device_area.bottom())
            return;
    }
    if (!draw_small_ellipse(painter, box)) painter->drawEllipse(box);
}

void paint_context::fill_circle(QPoint centre, int radius, const QColor& colour) const
{
    // A PDF keeps a round pad or drill hole as one dot: a stroke of no length with a
    // round cap as wide as the circle, which every PDF reader draws as that filled
    // circle. Its four curves would take seven times the bytes to write and compress,
    // and a board has tens of thousands of them.
    // (A translucent stroke would be outlined by Qt instead, which drops strokes of no
    // length.)
    if (to_pdf && radius > 0 && colour.alpha() == 255 && painter->opacity() == 1.0) {
        const QPen dot_pen(QBrush(colour), 2 * radius, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(dot_pen);
        painter->setBrush(no_brush);
        QPainterPath dot(centre);
        dot.lineTo(centre);
        painter->drawPath(dot);
        return;
    }
    draw_ellipse(QRect(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
}

QPoint moving_point(const object_data& o, QPoint p, QPoint offset)
{
    if (!o.moving) return p;
    return QPoint(clamp_scene(qint64(p.x()) + offset.x()), clamp_scene(qint64(p.y()) + offset.y()));
}

void object_data::paint(QPainter* painter, const QTransform* matrix, const paint_state& state) const
{
    if (!painter || !matrix) return;
    const paint_context c(painter, *matrix, state);
    switch (type) {
    case OBJ_WIRE:
        paint_wire(c, *this);
        break;
    case OBJ_POLYLINE:
        paint_polyline(c, *this);
        break;
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE:
        paint_box(c, *this);
        break;
    case OBJ_POLYGON:
        paint_polygon(c, *this);
        break;
    case OBJ_TEXT:
    case OBJ_IDENT:
    case OBJ_VALUE:
        paint_text(c, *this);
        break;
    case OBJ_PAD:
    case OBJ_VIA:
        paint_pad(c, *this);
        break;
    case OBJ_GROUNDPLANE:
        paint_ground_plane(c, *this);
        break;
    case OBJ_EDGE:
        paint_edge(c, *this);
        break;
    case OBJ_PIN:
    case OBJ_PORT:
    case OBJ_POWER:
    case OBJ_PARTPIN:
        paint_symbol(c, *this);
        break;
    default:
        break; // unknown kinds draw nothing
    }
}
