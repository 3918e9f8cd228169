// Text in the stroke font: glyph points scaled to the font height (one glyph unit is
// font_height x 60 length units), sheared for italic, turned by the position letter and
// mirrored along the reading direction; and the outline of a port, whose length follows
// its name. Every repaint lays out every visible text again, so nothing here allocates
// once the caller's point vectors have grown to their size.
#include "model/stroke_text.h"
#include "model/object_data.h"
#include "model/paint_digest.h"
#include "model/visible_text.h"

#include <algorithm>
#include <cstdlib>

thread_local QPoint port_outline_points[6];

namespace {

const glyph_font* installed_font = nullptr;
const glyph_font* program_font = nullptr;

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

namespace {

quint64 mixed(quint64 h, quint64 v)
{
    h ^= v;
    h *= 0x100000001b3ull;
    return h ^ (h >> 29);
}

// Every glyph's code, advance, strokes and dots, summed so that the table's own order
// does not count.
quint64 font_digest(const glyph_font& font)
{
    quint64 sum = quint64(font.size());
    for (auto it = font.constBegin(); it != font.constEnd(); ++it) {
        quint64 h = mixed(0xcbf29ce484222325ull, quint64(quint32(it.key())));
        if (const glyph_data* g = it.value()) {
            h = mixed(h, quint64(quint32(g->code)) << 8 | quint8(g->advance));
            h = mixed(h, quint64(g->strokes.size()) << 32 | quint64(g->dots.size()));
            for (const glyph_stroke& s : g->strokes)
                h = mixed(h, quint64(quint8(s.x1)) | quint64(quint8(s.y1)) << 8 |
                                 quint64(quint8(s.x2)) << 16 | quint64(quint8(s.y2)) << 24);
            for (const glyph_dot& d : g->dots) h = mixed(h, quint64(quint8(d.x)) | quint64(quint8(d.y)) << 8);
        } else {
            h = mixed(h, 1);
        }
        sum += h;
    }
    return sum;
}

} // namespace

quint64 stroke_font_digest()
{
    const glyph_font* font = stroke_font();
    return font ? font_digest(*font) : 0;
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

namespace {

// The extremes of a glyph's points about its character origin, as the layout places
// them: the same wherever the glyph stands, for one font height, slant and frame.
// Left unset until the walk meets its character: a walk is made for every text boxed or
// drawn, and setting all 129 at once cost more than boxing a short text.
struct glyph_extent
{
    const glyph_data* glyph;
    bool any; // the glyph has points at all
    qint64 min_x, min_y, max_x, max_y;
};

// One text's layout settings, and its glyphs as they are met: the characters of most
// texts are few and below 128, and are looked up and measured once each.
class glyph_walk
{
public:
    glyph_walk(const object_data& o, const glyph_font& font, bool schematic) : font_(font)
    {
        unit = qint64(o.font_height) * 60;
        const layout_frame& frame = frame_for(o.textposition, schematic);
        const qint64 mirror = o.textmirror ? -1 : 1;
        ax = frame.ax * mirror;
        ay = frame.ay * mirror;
        bx = frame.bx;
        by = frame.by;
        slanted = o.italic != 0;
    }

    // The offset of a glyph point from its character's origin.
    qint64 offset_x(qint8 gx, qint8 gy) const { return ax * along(gx, gy) + bx * unit * gy; }
    qint64 offset_y(qint8 gx, qint8 gy) const { return ay * along(gx, gy) + by * unit * gy; }

    // The glyph of a character with its extremes; a null glyph for one that is skipped.
    const glyph_extent& extent(ushort code)
    {
        glyph_extent* e = &other_;
        if (code < 128) {
            e = &ascii_[code];
            quint64& known = known_[code >> 6];
            const quint64 bit = quint64(1) << (code & 63);
            if (known & bit) return *e;
            known |= bit;
        }
        *e = glyph_extent{glyph_for(font_, code), false, 0, 0, 0, 0};
        if (!e->glyph) return *e;
        const auto take = [&](qint8 gx, qint8 gy) {
            const qint64 px = offset_x(gx, gy), py = offset_y(gx, gy);
            if (!e->any) {
                e->min_x = e->max_x = px;
                e->min_y = e->max_y = py;
                e->any = true;
                return;
            }
            e->min_x = std::min(e->min_x, px);
            e->max_x = std::max(e->max_x, px);
            e->min_y = std::min(e->min_y, py);
            e->max_y = std::max(e->max_y, py);
        };
        for (const glyph_dot& d : e->glyph->dots) take(d.x, d.y);
        for (const glyph_stroke& st : e->glyph->strokes) {
            take(st.x1, st.y1);
            take(st.x2, st.y2);
        }
        return *e;
    }

    qint64 unit, ax, ay, bx, by;
    bool slanted;

private:
    // The glyph coordinate along the reading direction, sheared for italic by a quarter
    // of the height, toward zero.
    qint64 along(qint8 gx, qint8 gy) const
    {
        qint64 a = unit * gx;
        if (slanted) a -= unit * gy / 4;
        return a;
    }

    const glyph_font& font_;
    quint64 known_[2] = {0, 0}; // the characters below 128 met so far, a bit each
    glyph_extent ascii_[128];
    glyph_extent other_;
};

// A coordinate of a point of the layout: as it is near the scene, clamped far away.
inline qint32 placed(qint64 v, bool fast)
{
    return fast ? qint32(v) : clamp_coordinate(v);
}

} // namespace

QRect object_data::text_bounds(const QString& s, bool schematic) const
{
    // What text_to_strokes(s, 0, 0) gives, boxed, without laying a single point out: a
    // text of millions of characters is boxed in one pass over its characters. Each
    // point is its character's origin plus an offset of its glyph; the clamping of far
    // points keeps their order, so the box of the clamped points is the clamped box.
    qint32 min_x = 10000, min_y = 0, max_x = 0, max_y = 0;
    const glyph_font* font = stroke_font();
    if (!font || s.isEmpty()) return QRect(QPoint(min_x, min_y), QPoint(max_x, max_y));
    glyph_walk walk(*this, *font, schematic);
    qint64 ox = 0, oy = 0;
    qint64 advance_sum = 0;
    for (const QChar ch : s) {
        const glyph_extent& e = walk.extent(ch.unicode());
        if (!e.glyph) continue;
        if (e.any) {
            const bool fast = std::abs(ox) < fast_origin_limit && std::abs(oy) < fast_origin_limit;
            min_x = std::min(min_x, placed(ox + e.min_x, fast));
            max_x = std::max(max_x, placed(ox + e.max_x, fast));
            min_y = std::min(min_y, placed(oy + e.min_y, fast));
            max_y = std::max(max_y, placed(oy + e.max_y, fast));
        }
        advance_sum += e.glyph->advance;
        ox = walk.ax * walk.unit * advance_sum;
        oy = walk.ay * walk.unit * advance_sum;
    }
    return QRect(QPoint(min_x, min_y), QPoint(max_x, max_y));
}

void text_to_kept_strokes(const object_data& o, const QString& s, qint32 x, qint32 y, QVector<QPoint>& dots,
                          QVector<QPoint>& stroke_ends, bool schematic,
                          const std::function<glyph_verdict(const QRect& box, QPoint* pixel)>& keep)
{
    dots.clear();
    stroke_ends.clear();
    const glyph_font* font = stroke_font();
    if (!font || s.isEmpty()) return;
    glyph_walk walk(o, *font, schematic);
    qint64 ox = x, oy = y;
    qint64 advance_sum = 0;
    // The pixels the last one-pixel glyphs stood for, strokes and dots apart.
    bool stroke_pixel_set = false, dot_pixel_set = false;
    QPoint stroke_pixel, dot_pixel;
    for (const QChar ch : s) {
        const glyph_extent& e = walk.extent(ch.unicode());
        const glyph_data* g = e.glyph;
        if (!g) continue;
        if (e.any) {
            const bool fast = std::abs(ox) < fast_origin_limit && std::abs(oy) < fast_origin_limit;
            const QRect box(QPoint(placed(ox + e.min_x, fast), placed(oy + e.min_y, fast)),
                            QPoint(placed(ox + e.max_x, fast), placed(oy + e.max_y, fast)));
            QPoint pixel;
            const glyph_verdict verdict = keep(box, &pixel);
            if (verdict == GLYPH_ONE_PIXEL) {
                if (!g->strokes.isEmpty() && !(stroke_pixel_set && stroke_pixel == pixel)) {
                    stroke_ends.append(box.topLeft());
                    stroke_ends.append(box.topLeft());
                    stroke_pixel = pixel;
                    stroke_pixel_set = true;
                }
                if (!g->dots.isEmpty() && !(dot_pixel_set && dot_pixel == pixel)) {
                    dots.append(box.topLeft());
                    dot_pixel = pixel;
                    dot_pixel_set = true;
                }
            } else if (verdict == GLYPH_WHOLE) {
                const auto map = [&](qint8 gx, qint8 gy) {
                    return QPoint(placed(ox + walk.offset_x(gx, gy), fast), placed(oy + walk.offset_y(gx, gy), fast));
                };
                for (const glyph_dot& d : g->dots) dots.append(map(d.x, d.y));
                for (const glyph_stroke& st : g->strokes) {
                    stroke_ends.append(map(st.x1, st.y1));
                    stroke_ends.append(map(st.x2, st.y2));
                }
            }
        }
        advance_sum += g->advance;
        ox = x + walk.ax * walk.unit * advance_sum;
        oy = y + walk.ay * walk.unit * advance_sum;
    }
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
