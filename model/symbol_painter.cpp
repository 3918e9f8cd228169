// Pins, partpins, ports and power symbols: fixed strokes in scene units around the
// symbol's node, in a frame (u along the symbol, v across it) that the position letter
// turns into one of four orientations. Pins and power symbols read the letter
// differently: a pin 'R' points right, a power symbol 'R' points up.
#include "model/paint_context.h"

#include "model/component.h"
#include "model/document_data.h"
#include "model/node_data.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Scene offset of a frame point (u, v): (xu u + xv v, yu u + yv v).
struct symbol_frame
{
    char letter;
    qint8 xu, xv, yu, yv;
};

constexpr symbol_frame pin_frames[] = {
    {'R', 1, 0, 0, 1},
    {'L', -1, 0, 0, 1},
    {'T', 0, 1, -1, 0},
    {'B', 0, 1, 1, 0},
};

// 'R' and 'L', and 'T' and 'B', are mirror images, which shows only in the slanted
// strokes of an earth ground.
constexpr symbol_frame power_frames[] = {
    {'R', 0, 1, -1, 0},
    {'L', 0, 1, 1, 0},
    {'T', -1, 0, 0, 1},
    {'B', 1, 0, 0, 1},
};

template <size_t n> const symbol_frame* frame_of(const symbol_frame (&frames)[n], char letter)
{
    for (const symbol_frame& f : frames)
        if (f.letter == letter) return &f;
    return nullptr;
}

struct frame_point
{
    qint32 u, v;
};

struct frame_stroke
{
    frame_point a, b;
};

constexpr int max_strokes = 5;

// The strokes of one shape, and whether it has the shape's unfilled circle.
struct symbol_strokes
{
    int count;
    frame_stroke strokes[max_strokes];
    bool circle;
};

// By pin_shape: None, Line, Clock, Dot, Dot Clock.
constexpr symbol_strokes pin_shapes[] = {
    {0, {}, false},
    {1, {{{0, 0}, {20000, 0}}}, false},
    {3, {{{0, 0}, {20000, 0}}, {{20000, 4000}, {24000, 0}}, {{20000, -4000}, {24000, 0}}}, false},
    {1, {{{0, 0}, {15000, 0}}}, true},
    {3, {{{0, 0}, {15000, 0}}, {{20000, 4000}, {24000, 0}}, {{20000, -4000}, {24000, 0}}}, true},
};
// The dot of a pin lies between the shortened line and the clock wedge; its radius is
// scaled to whole pixels.
constexpr frame_point pin_dot_centre = {17500, 0};
constexpr qint32 pin_dot_radius = 2500;

// By power_shape: Power Ground (three bars narrowing away from the node), Signal Ground
// (a triangle), Earth Ground (a bar with three slanted strokes), Circle Power, Bar Power.
constexpr symbol_strokes power_shapes[] = {
    {4,
     {{{0, 0}, {2500, 0}},
      {{2500, -6000}, {2500, 6000}},
      {{4500, -4000}, {4500, 4000}},
      {{6500, -2000}, {6500, 2000}}},
     false},
    {4,
     {{{0, 0}, {2500, 0}},
      {{2500, -4500}, {2500, 4500}},
      {{2500, -4500}, {7000, 0}},
      {{2500, 4500}, {7000, 0}}},
     false},
    {5,
     {{{0, 0}, {2500, 0}},
      {{2500, -6000}, {2500, 6000}},
      {{2500, -4000}, {6500, -8000}},
      {{2500, 0}, {6500, -4000}},
      {{2500, 4000}, {6500, 0}}},
     false},
    {1, {{{0, 0}, {3000, 0}}}, true},
    {2, {{{0, 0}, {5000, 0}}, {{5000, -5000}, {5000, 5000}}}, false},
};
// The circle of Circle Power is inscribed in the square with these corners.
constexpr frame_point power_circle_corners[2] = {{3000, -2000}, {7000, 2000}};

// By port_shape: the outline as indexes into the port's six vertices, P3 first.
struct port_path
{
    int count;
    int vertex[6];
};

constexpr port_path port_paths[] = {
    {4, {3, 2, 0, 1}},       // Generic: a box
    {5, {3, 2, 0, 1, 5}},    // Input: pointed toward the node
    {5, {3, 2, 4, 0, 1}},    // Output: pointed away from it
    {6, {3, 2, 4, 0, 1, 5}}, // Bidirectional: pointed at both ends
};

template <typename T, size_t n> const T* row_of(const T (&rows)[n], int index)
{
    return index >= 0 && index < int(n) ? &rows[index] : nullptr;
}

QPoint in_frame(const symbol_frame& f, QPoint at, frame_point p)
{
    return QPoint(
        qint32(std::clamp<qint64>(qint64(at.x()) + f.xu * p.u + f.xv * p.v, -1000000000, 1000000000)),
        qint32(std::clamp<qint64>(qint64(at.y()) + f.yu * p.u + f.yv * p.v, -1000000000, 1000000000)));
}

// Two crossed strokes through a node that no wire reaches.
void paint_unconnected_marker(const paint_context& c, const node_data* node, QPoint at)
{
    if (!node || !node->wires.isEmpty()) return;
    c.use_pen(0);
    const qint64 x = at.x(), y = at.y();
    c.painter->drawLine(c.map(x - 1000, y - 1000), c.map(x + 1000, y + 1000));
    c.painter->drawLine(c.map(x - 1000, y + 1000), c.map(x + 1000, y - 1000));
}

void use_symbol_pen(const paint_context& c)
{
    c.use_pen(c.pixels(1000));
    c.painter->setBrush(no_brush);
}

void paint_strokes(const paint_context& c, const symbol_frame* frame, const symbol_strokes* shape, QPoint at)
{
    if (!frame || !shape) return;
    for (int i = 0; i < shape->count; ++i) {
        const frame_stroke& st = shape->strokes[i];
        c.painter->drawLine(c.map(in_frame(*frame, at, st.a)), c.map(in_frame(*frame, at, st.b)));
    }
}

void paint_pin(const paint_context& c, const object_data& o)
{
    QPoint at;
    if (o.type == OBJ_PARTPIN) {
        // Partpins exist to be edited: only in a symbol file, and only those of the gate
        // being edited.
        const myComponent* library = c.state.document ? c.state.document->library_component : nullptr;
        if (c.state.file_kind != FILE_SYMBOL || !library || o.drill != library->part) return;
        at = moving_point(o, o.point1, c.state.move_offset);
    } else {
        if (!o.node1) return;
        at = moving_point(o, o.node1->point, c.state.move_offset);
        paint_unconnected_marker(c, o.node1, at);
    }

    use_symbol_pen(c);
    const symbol_frame* frame = frame_of(pin_frames, o.textposition);
    const symbol_strokes* shape = row_of(pin_shapes, o.shape);
    paint_strokes(c, frame, shape, at);
    if (frame && shape && shape->circle) {
        const QPoint centre = c.map(in_frame(*frame, at, pin_dot_centre));
        const qint32 r = c.pixels(pin_dot_radius);
        c.draw_ellipse(QRect(centre.x() - r, centre.y() - r, 2 * r, 2 * r));
    }

    // In a symbol file the part being edited says what its pins show.
    const myComponent* flags = c.state.file_kind == FILE_SYMBOL
                                   ? (c.state.document ? c.state.document->library_component : nullptr)
                                   : o.owner;
    if (!flags) return;
    const bool number = flags->pinnumbervisible, name = flags->pinnamevisible && !o.text.isEmpty();
    if (!number && !name) return;
    c.use_text_pen(o);
    if (number)
        c.draw_text(o, QString::number(o.number), moving_point(o, o.number_origin, c.state.move_offset));
    if (name) c.draw_text(o, o.text, moving_point(o, o.text_origin, c.state.move_offset));
}

void paint_port(const paint_context& c, const object_data& o)
{
    if (!o.node1) return;
    const QPoint at = moving_point(o, o.node1->point, c.state.move_offset);
    paint_unconnected_marker(c, o.node1, at);

    use_symbol_pen(c);
    const port_path* path = row_of(port_paths, o.shape);
    if (path && frame_of(pin_frames, o.textposition)) {
        o.port_outline(at.x(), at.y());
        QPoint corner[6];
        for (int i = 0; i < 6; ++i) corner[i] = c.map(port_outline_points[i]);
        c.painter->drawLine(c.map(at), corner[5]);

        QPoint outline[7];
        for (int i = 0; i < path->count; ++i) outline[i] = corner[path->vertex[i]];
        if (o.fillpolygon) {
            c.painter->setBrush(paint_brush);
            c.painter->drawPolygon(outline, path->count, Qt::OddEvenFill);
        } else {
            // Back to the first vertex: the open line closes the outline.
            outline[path->count] = corner[3];
            c.painter->drawPolyline(outline, path->count + 1);
        }
    }

    c.use_text_pen(o);
    c.draw_text(o, o.text, moving_point(o, o.text_origin, c.state.move_offset));
}

void paint_power(const paint_context& c, const object_data& o)
{
    if (!o.node1) return;
    const QPoint at = moving_point(o, o.node1->point, c.state.move_offset);
    paint_unconnected_marker(c, o.node1, at);

    use_symbol_pen(c);
    const symbol_frame* frame = frame_of(power_frames, o.textposition);
    const symbol_strokes* shape = row_of(power_shapes, o.shape);
    paint_strokes(c, frame, shape, at);
    if (frame && shape && shape->circle) {
        // The turned corners may arrive in any order.
        const QPoint a = c.map(in_frame(*frame, at, power_circle_corners[0]));
        const QPoint b = c.map(in_frame(*frame, at, power_circle_corners[1]));
        const QPoint top_left(std::min(a.x(), b.x()), std::min(a.y(), b.y()));
        const qint64 w = std::llabs(qint64(a.x()) - b.x()), h = std::llabs(qint64(a.y()) - b.y());
        c.draw_ellipse(QRect(top_left.x(), top_left.y(), int(std::min<qint64>(w, 1 << 30)),
                             int(std::min<qint64>(h, 1 << 30))));
    }

    if (!o.fillpolygon) return; // the show-name flag of a power symbol
    c.use_text_pen(o);
    c.draw_text(o, o.text, moving_point(o, o.text_origin, c.state.move_offset));
}

} // namespace

void paint_symbol(const paint_context& c, const object_data& o)
{
    switch (o.type) {
    case OBJ_PIN:
    case OBJ_PARTPIN:
        paint_pin(c, o);
        break;
    case OBJ_PORT:
        paint_port(c, o);
        break;
    case OBJ_POWER:
        paint_power(c, o);
        break;
    default:
        break;
    }
}
