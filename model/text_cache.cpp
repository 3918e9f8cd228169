#include "model/text_cache.h"

#include "model/object_data.h"
#include "model/paint_digest.h"
#include "model/stroke_text.h"

#include <QHash>

#include <mutex>

#include <algorithm>
#include <cstdlib>

bool text_layouts_cached = true;

namespace {

// The layout of a character starts from a clamped origin once that origin comes near
// the ends of the coordinate range; a text whose place and extent stay well inside this
// is laid out by a plain shift of its layout at (0, 0).
constexpr qint64 shift_limit = 900000000;
// One glyph's points reach at most 128 glyph units of 127 x 60 units (and a quarter
// more for the italic shear) from its character's origin.
constexpr qint64 glyph_reach = 2000000;
// Past this many layouts (a long session of editing texts), or this many points held,
// the cache takes no more: the texts it does not hold are laid out where they are, into
// the caller's vectors. It is emptied only for another font, never because it is full:
// emptied in the middle of a pass it would lay out again, and allocate for, every text
// a large board holds beyond it, on every repaint (the idents of 40,000 footprints are
// some 5.7 million points, 46 MB, each a text of its own).
constexpr int max_layouts = 1 << 17;
constexpr qint64 max_layout_points = 1 << 20;

struct layout_key
{
    QString text;
    qint8 font_height;
    quint8 italic;
    char textposition;
    quint8 textmirror;
    bool schematic;

    bool operator==(const layout_key& k) const
    {
        return font_height == k.font_height && italic == k.italic && textposition == k.textposition &&
               textmirror == k.textmirror && schematic == k.schematic && text == k.text;
    }
};

uint qHash(const layout_key& k, uint seed = 0)
{
    const uint shape = uint(quint8(k.font_height)) | uint(k.italic != 0) << 8 |
                       uint(quint8(k.textposition)) << 9 | uint(k.textmirror != 0) << 17 |
                       uint(k.schematic) << 18;
    return ::qHash(k.text, seed) ^ (shape * 0x9e3779b1u);
}

struct layout
{
    QVector<QPoint> dots;
    QVector<QPoint> ends;
    qint64 reach = 0; // the largest coordinate magnitude of its points, plus glyph_reach
};

// The layouts every painting thread has made, shared: the bands of a view go to
// whichever thread is free, and each would otherwise lay out every text itself before it
// found it kept. Each thread keeps its own table of them besides, whose points share the
// shared ones' memory (the vectors count their users), and asks the shared table, under
// its lock, only for a text its own table misses.
struct shared_layouts
{
    std::mutex mutex;
    QHash<layout_key, layout> layouts;
    // The font they were made with, and the digest of its glyphs then; the generation
    // counts the times the table was emptied.
    const glyph_font* font = nullptr;
    quint64 digest = 0;
    quint64 generation = 0;
    qint64 points = 0; // the points of every layout held
};

shared_layouts& shared()
{
    static shared_layouts table;
    return table;
}

thread_local QHash<layout_key, layout> layouts;
thread_local qint64 layout_points = 0; // the points of every layout held
thread_local int open_scopes = 0;
// The font of this thread's layouts, and the generation of the shared table they come
// from.
thread_local const glyph_font* layouts_font = nullptr;
thread_local quint64 layouts_generation = ~quint64(0);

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

qint64 reach_of(const QVector<QPoint>& points)
{
    qint64 reach = 0;
    for (const QPoint& p : points)
        reach = std::max({reach, std::llabs(qint64(p.x())), std::llabs(qint64(p.y()))});
    return reach;
}

void shifted(const QVector<QPoint>& from, QPoint by, QVector<QPoint>& to)
{
    const int n = from.size();
    to.resize(n);
    const QPoint* in = from.constData();
    QPoint* out = to.data();
    for (int i = 0; i < n; ++i) out[i] = in[i] + by;
}

} // namespace

quint64 stroke_font_digest()
{
    const glyph_font* font = stroke_font();
    return font ? font_digest(*font) : 0;
}

text_layout_scope::text_layout_scope()
{
    if (open_scopes++ > 0) return;
    const glyph_font* font = stroke_font();
    const quint64 digest = font ? font_digest(*font) : 0;
    shared_layouts& table = shared();
    quint64 generation;
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        if (font != table.font || digest != table.digest) {
            table.layouts.clear();
            table.points = 0;
            table.font = font;
            table.digest = digest;
            ++table.generation;
        }
        generation = table.generation;
    }
    if (generation != layouts_generation) {
        layouts.clear();
        layout_points = 0;
        layouts_generation = generation;
    }
    layouts_font = font;
}

text_layout_scope::~text_layout_scope()
{
    --open_scopes;
}

int cached_text_layouts()
{
    return layouts.size();
}

void laid_out_text(const object_data& o, const QString& text, QPoint origin, QVector<QPoint>& dots,
                   QVector<QPoint>& stroke_ends, bool schematic)
{
    const qint64 far = std::max(std::llabs(qint64(origin.x())), std::llabs(qint64(origin.y())));
    if (!text_layouts_cached || open_scopes == 0 || text.isEmpty() || far >= shift_limit ||
        stroke_font() != layouts_font) {
        o.text_to_strokes(text, origin.x(), origin.y(), dots, stroke_ends, schematic);
        return;
    }
    const layout_key key{text,           o.font_height, o.italic,
                         o.textposition, o.textmirror,  schematic};
    auto it = layouts.find(key);
    if (it == layouts.end()) {
        shared_layouts& table = shared();
        layout made;
        bool found = false;
        {
            std::lock_guard<std::mutex> lock(table.mutex);
            const auto there = table.layouts.constFind(key);
            if (table.generation == layouts_generation && there != table.layouts.constEnd()) {
                made = *there;
                found = true;
            }
        }
        const auto points_of = [](const layout& l) { return qint64(l.dots.size() + l.ends.size()); };
        const auto room_for = [](int count, qint64 held, qint64 more) {
            return count < max_layouts && held + more <= max_layout_points;
        };
        if (!found) {
            bool shared_full;
            {
                std::lock_guard<std::mutex> lock(table.mutex);
                shared_full = !room_for(table.layouts.size(), table.points, 0);
            }
            if (shared_full || !room_for(layouts.size(), layout_points, 0)) {
                // Full: laid out where it stands.
                o.text_to_strokes(text, origin.x(), origin.y(), dots, stroke_ends, schematic);
                return;
            }
            o.text_to_strokes(text, 0, 0, made.dots, made.ends, schematic);
            made.reach = std::max(reach_of(made.dots), reach_of(made.ends)) + glyph_reach;
            const qint64 points = points_of(made);
            std::lock_guard<std::mutex> lock(table.mutex);
            if (table.generation == layouts_generation && room_for(table.layouts.size(), table.points, points)) {
                table.points += points;
                table.layouts.insert(key, made);
                found = true;
            }
        }
        // A thread keeps only what the shared table holds: its own table costs no points
        // of its own then, only its entries.
        const qint64 points = points_of(made);
        if (!found || !room_for(layouts.size(), layout_points, points)) {
            if (far + made.reach >= shift_limit) {
                o.text_to_strokes(text, origin.x(), origin.y(), dots, stroke_ends, schematic);
                return;
            }
            shifted(made.dots, origin, dots);
            shifted(made.ends, origin, stroke_ends);
            return;
        }
        layout_points += points;
        it = layouts.insert(key, made);
    }
    if (far + it->reach >= shift_limit) {
        o.text_to_strokes(text, origin.x(), origin.y(), dots, stroke_ends, schematic);
        return;
    }
    shifted(it->dots, origin, dots);
    shifted(it->ends, origin, stroke_ends);
}
