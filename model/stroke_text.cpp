// Text in the stroke font: glyph points scaled to the font height (one glyph unit is
// font_height x 60 length units), sheared for italic, turned by the position letter and
// mirrored along the reading direction; and the outline of a port, whose length follows
// its name. Every repaint lays out every visible text again, so nothing here allocates
// once the caller's point vectors have grown to their size.
#include "model/stroke_text.h"
#include "model/object_data.h"

#include <algorithm>
#include <cstdlib>

thread_local QPoint port_outline_points[6];

namespace {

const glyph_font* installed_font = nullptr;
const glyph_font* program_font = nullptr;

// The scratch of text_bounds.
thread_local QVector<QPoint> bounds_dots;
thread_local QVector<QPoint> bounds_ends;

// Far beyond the scene (+-2,000,000) yet far from the ends of the integer range, so that
// sizes and unions of what the layout gives can never overflow, even for absurd texts.
constexpr qint64 coordinate_limit = 1000000000;

inline qint32 clamp_coordinate(qint64 v)
{
    return qint32(std::clamp(v, -coordinate_limit, coordinate_limit));
}

// How a glyph point (a along the reading direction, b across it, both already scaled)
// becomes a scene offset; the text advances in a's direction. textmirror negates a.
struct layout_frame
{
    char letter;
    qint8 views; // view_any, view_schematic or view_board
    qint8 ax, ay, bx, by;
};

enum : qint8 { view_any, view_schematic, view_board };

constexpr layout_frame layout_frames[] = {
    // Schematic text is horizontal or vertical reading upwards; the letter only says on
    // which side of its anchor the bounds put it. On boards the letters are four
    // reading directions.
    {'R', view_any, 1, 0, 0, 1},  {'L', view_schematic, 1, 0, 0, 1},  {'L', view_board, -1, 0, 0, -1},
    {'T', view_any, 0, -1, 1, 0}, {'B', view_schematic, 0, -1, 1, 0}, {'B', view_board, 0, 1, -1, 0},
};
// Any other letter puts every point and every character on the origin.
constexpr layout_frame collapsed_frame = {0, view_any, 0, 0, 0, 0};

const layout_frame& frame_for(char letter, bool schematic)
{
    for (const layout_frame& f : layout_frames)
        if (f.letter == letter && (f.views == view_any || (f.views == view_schematic) == schematic)) return f;
    return collapsed_frame;
}

// A glyph is missing when there is no entry, or its entry has advance 0 and neither
// strokes nor dots; a space with an advance is a space. Lookups never add entries.
const glyph_data* usable_glyph(const glyph_font& font, int code)
{
    const auto it = font.constFind(code);
    if (it == font.constEnd() || !it.value()) return nullptr;
    const glyph_data* g = it.value();
    if (g->advance == 0 && g->strokes.isEmpty() && g->dots.isEmpty()) return nullptr;
    return g;
}

// The glyph drawn for a code unit: its own, else '?', else none (the character is
// skipped: no points, no advance).
const glyph_data* glyph_for(const glyph_font& font, ushort code)
{
    if (const glyph_data* g = usable_glyph(font, code)) return g;
    return usable_glyph(font, '?');
}

// Scene offsets and character origins of every text stay far inside coordinate_limit
// unless the anchor or the running advance is absurd: then each point is clamped.
constexpr qint64 fast_origin_limit = coordinate_limit - 4000000;

} // namespace

const glyph_font* stroke_font()
{
    if (program_font) return program_font;
    return installed_font;
}

void set_stroke_font(const glyph_font* font)
{
    installed_font = font;
}

void set_program_stroke_font(const glyph_font* font)
{
    program_font = font;
}

void object_data::text_to_strokes(const QString& s, qint32 x, qint32 y, QVector<QPoint>& dots,
                                  QVector<QPoint>& stroke_ends, bool schematic) const
{
    const glyph_font* font = stroke_font();
    if (!font || s.isEmpty()) {
        dots.clear();
        stroke_ends.clear();
        return;
    }

    // Sized first and then filled in place: resizing a list that already has the
    // capacity neither allocates nor touches the elements it keeps.
    int dot_count = 0, end_count = 0;
    for (const QChar ch : s)
        if (const glyph_data* g = glyph_for(*font, ch.unicode())) {
            dot_count += g->dots.size();
            end_count += 2 * g->strokes.size();
        }
    dots.resize(dot_count);
    stroke_ends.resize(end_count);
    QPoint* dot_out = dots.data();
    QPoint* end_out = stroke_ends.data();

    // One glyph unit is font_height x 60 length units: an integer, so the products below
    // are the exact values of the truncated real products.
    const qint64 unit = qint64(font_height) * 60;
    const layout_frame& frame = frame_for(textposition, schematic);
    const qint64 mirror = textmirror ? -1 : 1;
    const qint64 ax = frame.ax * mirror, ay = frame.ay * mirror, bx = frame.bx, by = frame.by;
    const bool slanted = italic != 0;

    qint64 ox = x, oy = y; // origin of the current character
    qint64 advance_sum = 0;
    for (const QChar ch : s) {
        const glyph_data* g = glyph_for(*font, ch.unicode());
        if (!g) continue;
        const bool fast = std::abs(ox) < fast_origin_limit && std::abs(oy) < fast_origin_limit;
        const auto map = [&](qint8 gx, qint8 gy) {
            qint64 a = unit * gx;
            const qint64 b = unit * gy;
            if (slanted) a -= b / 4; // a shear of a quarter of the height, toward zero
            const qint64 px = ox + ax * a + bx * b;
            const qint64 py = oy + ay * a + by * b;
            return fast ? QPoint(qint32(px), qint32(py)) : QPoint(clamp_coordinate(px), clamp_coordinate(py));
        };
        for (const glyph_dot& d : g->dots) *dot_out++ = map(d.x, d.y);
        for (const glyph_stroke& st : g->strokes) {
            *end_out++ = map(st.x1, st.y1);
            *end_out++ = map(st.x2, st.y2);
        }
        // Only the running sum of advances is scaled, never the single advances, so
        // long texts do not drift.
        advance_sum += g->advance;
        ox = x + ax * unit * advance_sum;
        oy = y + ay * unit * advance_sum;
    }
}

QRect object_data::text_bounds(const QString& s, bool schematic) const
{
    text_to_strokes(s, 0, 0, bounds_dots, bounds_ends, schematic);
    qint32 min_x = 10000, min_y = 0, max_x = 0, max_y = 0;
    const auto take = [&](const QVector<QPoint>& points) {
        for (const QPoint& p : points) {
            min_x = std::min(min_x, p.x());
            min_y = std::min(min_y, p.y());
            max_x = std::max(max_x, p.x());
            max_y = std::max(max_y, p.y());
        }
    };
    take(bounds_dots);
    take(bounds_ends);
    return QRect(QPoint(min_x, min_y), QPoint(max_x, max_y));
}

qint32 object_data::text_width(const QString& s) const
{
    const glyph_font* font = stroke_font();
    if (!font) return 0;
    qint64 advance_sum = 0;
    for (const QChar ch : s)
        if (const glyph_data* g = glyph_for(*font, ch.unicode())) advance_sum += g->advance;
    return clamp_coordinate(qint64(font_height) * 60 * advance_sum);
}

double object_data::text_pen_width() const
{
    return double(font_height) * 60 * (bold ? 2.6 : 1.8);
}

namespace {

struct port_direction
{
    char letter;
    qint8 dx, dy; // unit vector d, from the node outward
    qint8 sx, sy; // side vector s
};

constexpr port_direction port_directions[] = {
    {'R', 1, 0, 0, 1},
    {'L', -1, 0, 0, 1},
    {'T', 0, -1, 1, 0},
    {'B', 0, 1, 1, 0},
};

// By port_shape: how far the far corners stand back from the tip, and the distance of
// the near corners from the node. Input and Bidirectional point at the node, Output and
// Bidirectional away from it.
struct port_ends
{
    qint32 far_back;
    qint32 near_end;
};

constexpr port_ends port_shape_ends[] = {
    {0, 2500},    // Generic: a box
    {0, 7500},    // Input
    {5000, 2500}, // Output
    {5000, 7500}, // Bidirectional
};

} // namespace

void object_data::port_outline(qint32 x, qint32 y) const
{
    const port_direction* dir = nullptr;
    for (const port_direction& d : port_directions)
        if (d.letter == textposition) dir = &d;
    if (!dir) {
        // No outline for an unknown letter: every vertex on the node, rather than
        // whatever the previous port left in the array.
        std::fill(std::begin(port_outline_points), std::end(port_outline_points), QPoint(x, y));
        return;
    }
    const port_ends& ends = port_shape_ends[shape >= 0 && shape < 4 ? int(shape) : int(PORT_GENERIC)];
    const qint64 length = qint64(text_width(text)) + 12500;
    const qint64 far_end = length - ends.far_back;
    const auto at = [&](qint64 along, qint64 side) {
        return QPoint(clamp_coordinate(x + along * dir->dx + side * dir->sx),
                      clamp_coordinate(y + along * dir->dy + side * dir->sy));
    };
    port_outline_points[0] = at(far_end, -5000);
    port_outline_points[1] = at(ends.near_end, -5000);
    port_outline_points[2] = at(far_end, 5000);
    port_outline_points[3] = at(ends.near_end, 5000);
    port_outline_points[4] = at(length, 0);
    port_outline_points[5] = at(2500, 0);
}
