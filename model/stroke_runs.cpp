#include "model/stroke_runs.h"

#include "model/paint_state.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Wider pens and longer strokes belong to objects seen so close that few of them fit on
// screen: Qt strokes those itself, and the cache stays small.
constexpr int max_pen_width = 64;
constexpr int max_offset = 256;
// A chain of strokes (each beginning where the one before it ends, as the strokes of a
// glyph mostly do) is one shape: where its strokes overlap, their union has fewer runs
// than the strokes one by one.
constexpr int max_chain_strokes = 32;
// A rectangle costs about a hundredth of what Qt's stroker spends on a round-capped
// line; a shape of more runs than this per stroke (a long slanted track) is stroked by
// Qt.
constexpr int max_rects_per_stroke = 96;
// About 10 MB of runs and keys; past that the cache starts over (a long session of
// zooming).
constexpr size_t max_runs = size_t(1) << 20;
constexpr size_t max_key_points = size_t(1) << 18;

// A run of lit pixels, or several identical runs one above the other, relative to the
// first point of its shape.
struct run_rect
{
    qint16 x, y, width, height;
};

// The shape's key, in full: the pen width, whether it is a dot, and the points of the
// chain after its first, relative to the first. And its runs.
struct shape_entry
{
    int width;
    bool dot;
    int key_first;
    int key_count;
    int first;
    int count; // -1: stroked by Qt
    QRect reach; // the chain's points relative to its first, grown by the pen and a margin
};

// The place in shapes of the first shape kept for each hash: open addressing, at most
// half full, its room kept when the cache starts over.
class shape_places
{
public:
    // -1 when no shape of the hash is kept.
    int find(quint64 hash) const
    {
        if (slots_.empty()) return -1;
        for (size_t i = spread(hash);; i = (i + 1) & mask_) {
            const slot& s = slots_[i];
            if (s.place < 0) return -1;
            if (s.hash == hash) return s.place;
        }
    }
    // Keeps the place unless the hash has one already.
    void emplace(quint64 hash, int place)
    {
        if (2 * (count_ + 1) > slots_.size()) grow();
        for (size_t i = spread(hash);; i = (i + 1) & mask_) {
            slot& s = slots_[i];
            if (s.place < 0) {
                s = {hash, place};
                ++count_;
                return;
            }
            if (s.hash == hash) return;
        }
    }
    void clear()
    {
        std::fill(slots_.begin(), slots_.end(), slot());
        count_ = 0;
    }

private:
    struct slot
    {
        quint64 hash = 0;
        int place = -1;
    };
    size_t spread(quint64 hash) const { return size_t(hash ^ (hash >> 32)) & mask_; }
    void grow()
    {
        std::vector<slot> old;
        old.swap(slots_);
        slots_.assign(std::max<size_t>(1024, 2 * old.size()), slot());
        mask_ = slots_.size() - 1;
        count_ = 0;
        for (const slot& s : old)
            if (s.place >= 0) emplace(s.hash, s.place);
    }
    std::vector<slot> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

thread_local shape_places shape_by_hash;
thread_local std::vector<shape_entry> shapes;
thread_local std::vector<QPoint> key_points;
thread_local std::vector<run_rect> runs;
// Scratch: the image a missing shape is stroked into, the open rectangles of the row
// above while it is read back, and the rectangles, dots and lines of one call.
thread_local QImage shape_image;
thread_local std::vector<int> open_above, open_here;
thread_local QVector<QLineF> shape_lines;
// (device_rects holds rect_count rectangles; its room only grows.)
thread_local std::vector<QRect> device_rects;
thread_local size_t rect_count = 0;
thread_local QVector<QPoint> qt_dots;
thread_local QVector<QLineF> qt_lines;
// Where thin shapes may be laid down as runs (see draw_thin_stroke_runs), and the
// caller's render hints, which the scratch painter takes on for thin pens.
thread_local QRect thin_safe;
thread_local bool thin_call = false;
thread_local QPainter::RenderHints thin_hints;
// The pen's colour as a brush; kept so that the colour is set only when it changes.
thread_local QBrush run_brush(Qt::SolidPattern);

bool whole_pixel_shift(const QTransform& t)
{
    return t.type() <= QTransform::TxTranslate && t.dx() == std::trunc(t.dx()) &&
           t.dy() == std::trunc(t.dy());
}

quint64 mixed(quint64 h, quint32 v)
{
    h ^= v;
    h *= 0x100000001b3ull;
    return h ^ (h >> 29);
}

int shape_index(int width, bool dot, const QPoint* offsets, int count);

// The scratch image, grown to at least w x h; false when it could not be.
bool scratch_at_least(int w, int h)
{
    if (shape_image.width() < w || shape_image.height() < h)
        shape_image =
            QImage(std::max(w, shape_image.width()), std::max(h, shape_image.height()), QImage::Format_RGB32);
    return !shape_image.isNull();
}

// Calls fn(start, end) for each run of lit pixels among the first w of row.
template <typename Fn>
inline void each_lit_run(const QRgb* row, int w, Fn&& fn)
{
    for (int x = 0; x < w;) {
        if (!(row[x] & 0xffffff)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < w && (row[x] & 0xffffff)) ++x;
        fn(start, x);
    }
}

// Reads the lit pixels of the scratch image's w x h corner back as runs relative to
// (ox, oy), merged where they stand one above the other, and keeps them as the shape of
// the key. offsets: the chain's points after the first, relative to it.
int keep_runs(quint64 hash, int width, bool dot, const QPoint* offsets, int count, int w, int h, int ox,
              int oy, const QRect& reach)
{
    const int first = int(runs.size());
    open_above.clear();
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(shape_image.constScanLine(y));
        open_here.clear();
        each_lit_run(row, w, [&](int start, int end) {
            const qint16 rx = qint16(start - ox), ry = qint16(y - oy), rw = qint16(end - start);
            int index = -1;
            for (int k : open_above)
                if (runs[k].x == rx && runs[k].width == rw) index = k;
            if (index >= 0)
                ++runs[index].height;
            else {
                index = int(runs.size());
                runs.push_back({rx, ry, rw, 1});
            }
            open_here.push_back(index);
        });
        open_above.swap(open_here);
    }
    shape_entry entry{width, dot, int(key_points.size()), count, first, int(runs.size()) - first, reach};
    if (entry.count > max_rects_per_stroke * std::max(1, count)) {
        runs.resize(size_t(first));
        entry.first = 0;
        entry.count = -1;
    }
    key_points.insert(key_points.end(), offsets, offsets + count);
    shape_by_hash.emplace(hash, int(shapes.size()));
    shapes.push_back(entry);
    return int(shapes.size()) - 1;
}

// A chain of a wide pen lights what its strokes light one by one: Qt strokes each line
// of a drawLines call as a path of its own, with round caps and no joins, and fills their
// outlines together by the winding rule, which lights a pixel whose centre lies inside
// any of them. So a new chain is laid together from the kept runs of its single strokes,
// which every scale shares among far more chains, instead of being stroked by Qt. False,
// having kept nothing, where a stroke has no runs of its own (one Qt strokes, or another
// shape's hash) or the cache started over meanwhile; the caller then strokes the chain.
bool composed(int w, int h, int ox, int oy, const QPoint* offsets, int count, int width)
{
    const size_t started_with = shapes.size();
    int parts[max_chain_strokes];
    for (int i = 0; i < count; ++i) {
        const QPoint from = i == 0 ? QPoint(0, 0) : offsets[i - 1];
        const QPoint step = offsets[i] - from;
        const int index = shape_index(width, false, &step, 1);
        // A fresh start of the cache drops the shapes found before.
        if (shapes.size() < started_with) return false;
        if (index < 0 || shapes[size_t(index)].count < 0) return false;
        parts[i] = index;
    }
    // The single strokes are in the cache: the scratch image is free for the chain.
    if (!scratch_at_least(w, h)) return false;
    const QRgb unlit = 0xff000000, lit = 0xffffffff;
    for (int y = 0; y < h; ++y) std::fill_n(reinterpret_cast<QRgb*>(shape_image.scanLine(y)), w, unlit);
    for (int i = 0; i < count; ++i) {
        const QPoint from = i == 0 ? QPoint(0, 0) : offsets[i - 1];
        const shape_entry& e = shapes[size_t(parts[i])];
        for (int k = 0; k < e.count; ++k) {
            const run_rect& r = runs[size_t(e.first + k)];
            const int x = ox + from.x() + r.x, y = oy + from.y() + r.y;
            // The chain's margin holds every stroke's pen; past it, Qt strokes the chain.
            if (x < 0 || y < 0 || x + r.width > w || y + r.height > h) return false;
            for (int row = y; row < y + r.height; ++row)
                std::fill_n(reinterpret_cast<QRgb*>(shape_image.scanLine(row)) + x, r.width, lit);
        }
    }
    return true;
}

// Strokes the shape alone into the scratch image, as the caller's painter would (the
// chain's strokes in one call), and keeps its lit runs, merged where they stand one
// above the other. offsets: the chain's points after the first, relative to it.
int rasterized(quint64 hash, int width, bool dot, const QPoint* offsets, int count)
{
    if (runs.size() > max_runs || key_points.size() > max_key_points) {
        shape_by_hash.clear();
        shapes.clear();
        key_points.clear();
        runs.clear();
    }
    int min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    for (int i = 0; i < count; ++i) {
        min_x = std::min(min_x, offsets[i].x());
        min_y = std::min(min_y, offsets[i].y());
        max_x = std::max(max_x, offsets[i].x());
        max_y = std::max(max_y, offsets[i].y());
    }
    const int margin = width / 2 + 3;
    const int ox = margin - min_x, oy = margin - min_y;
    const int w = max_x - min_x + 2 * margin + 1, h = max_y - min_y + 2 * margin + 1;
    const QRect reach(QPoint(min_x - margin, min_y - margin), QPoint(max_x + margin, max_y + margin));
    if (!dot && count > 1 && !thin_call && composed(w, h, ox, oy, offsets, count, width))
        return keep_runs(hash, width, dot, offsets, count, w, h, ox, oy, reach);
    if (!scratch_at_least(w, h)) return -1; // out of memory: Qt strokes it
    {
        QPainter p(&shape_image);
        p.fillRect(QRect(0, 0, w, h), Qt::black);
        p.setPen(QPen(QBrush(Qt::white), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setRenderHints(thin_hints);
        const QPointF origin(ox, oy);
        if (dot) {
            const QPoint at(ox, oy);
            p.drawPoints(&at, 1);
        } else {
            shape_lines.resize(count);
            QPointF from = origin;
            for (int i = 0; i < count; ++i) {
                const QPointF to = origin + QPointF(offsets[i]);
                shape_lines[i] = QLineF(from, to);
                from = to;
            }
            p.drawLines(shape_lines.constData(), count);
        }
    }
    return keep_runs(hash, width, dot, offsets, count, w, h, ox, oy, reach);
}

// The kept shape of the key, rasterized when it is new; -1 when another shape of the same
// hash holds the place (Qt then strokes this one).
int shape_index(int width, bool dot, const QPoint* offsets, int count)
{
    quint64 hash = mixed(mixed(0xcbf29ce484222325ull, quint32(width) << 1 | quint32(dot)), quint32(count));
    for (int i = 0; i < count; ++i)
        hash = mixed(hash, quint32(quint16(offsets[i].x())) << 16 | quint16(offsets[i].y()));
    const int place = shape_by_hash.find(hash);
    if (place < 0) return rasterized(hash, width, dot, offsets, count);
    const shape_entry& e = shapes[size_t(place)];
    if (e.width == width && e.dot == dot && e.key_count == count &&
        std::equal(offsets, offsets + count, key_points.begin() + e.key_first))
        return place;
    return -1;
}

// The runs of the shape at origin into device_rects, or, where Qt strokes it, its dot or
// lines into qt_dots and qt_lines. offsets: the chain's points after the first, relative
// to it; none for a dot.
void add_shape(int width, bool dot, QPoint origin, const QPoint* offsets, int count)
{
    // Another shape of the same hash: this one is left to Qt.
    const int index = shape_index(width, dot, offsets, count);
    const shape_entry* e = index >= 0 ? &shapes[size_t(index)] : nullptr;
    if (e && thin_call && !thin_safe.contains(e->reach.translated(origin))) e = nullptr;
    if (!e || e->count < 0) {
        if (dot) {
            qt_dots.append(origin);
            return;
        }
        QPointF from(origin);
        for (int i = 0; i < count; ++i) {
            const QPointF to(origin + offsets[i]);
            qt_lines.append(QLineF(from, to));
            from = to;
        }
        return;
    }
    const size_t needed = rect_count + size_t(e->count);
    if (needed > device_rects.size()) device_rects.resize(std::max(needed, 2 * device_rects.size()));
    QRect* to = device_rects.data() + rect_count;
    const run_rect* r = runs.data() + e->first;
    for (int i = 0; i < e->count; ++i, ++r) to[i] = QRect(origin.x() + r->x, origin.y() + r->y, r->width, r->height);
    rect_count = needed;
}

} // namespace

namespace {

// The value an opaque colour leaves in a pixel of the format, as Qt's own fill writes it;
// the last few colours are kept (a pass switches between a handful).
QRgb solid_pixel(const QColor& colour, QImage::Format format)
{
    struct kept_value
    {
        QColor colour;
        int format = -1;
        QRgb value = 0;
    };
    constexpr int kept_count = 8;
    thread_local kept_value kept[kept_count];
    thread_local int next = 0;
    for (const kept_value& k : kept)
        if (k.format == int(format) && k.colour == colour) return k.value;
    QImage one(1, 1, format);
    one.fill(0);
    {
        QPainter p(&one);
        p.fillRect(QRect(0, 0, 1, 1), colour);
    }
    kept_value& k = kept[next];
    next = (next + 1) % kept_count;
    k = {colour, int(format), *reinterpret_cast<const QRgb*>(one.constBits())};
    return k.value;
}

// Fills the rectangles (logical pixels) with the opaque colour straight into the image
// the painter's engine draws on, as drawRects with no pen and a solid brush of the
// colour would fill them; false, having filled nothing, where the painter does not draw
// plainly onto a 32-bit image or its clip is not one rectangle. The painter is known to draw in whole
// pixels, source over, fully opaque.
bool fill_rects_into_image(QPainter* painter, const QRect* rects, int count, const QColor& colour)
{
    // The device the engine draws on: a widget's painter draws on the window's image.
    QPaintDevice* device = painter->paintEngine() ? painter->paintEngine()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return false;
    QImage* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (colour.alpha() != 255 || image->isNull()) return false;
    const QTransform& t = painter->deviceTransform();
    const QPoint shift(int(t.dx()), int(t.dy()));
    QRect area = image->rect();
    const QRegion system_clip = painter->paintEngine()->systemClip();
    if (!system_clip.isEmpty()) {
        if (system_clip.rectCount() != 1) return false;
        area &= system_clip.boundingRect();
    }
    area.translate(-shift); // to logical pixels
    if (painter->hasClipping()) {
        const QRegion clip = painter->clipRegion();
        if (clip.rectCount() > 1) return false;
        area &= clip.boundingRect();
    }
    const QRgb value = solid_pixel(colour, format);
    // The pixels the engine draws into, as they are: bits() would detach an image shared
    // meanwhile and the fill would land in a copy.
    uchar* const bits = const_cast<uchar*>(image->constBits());
    const qsizetype line = image->bytesPerLine();
    const int area_left = area.left(), area_top = area.top(), area_right = area.right(), area_bottom = area.bottom();
    for (int i = 0; i < count; ++i) {
        const QRect& r = rects[i];
        // The rectangle within the area, in whole pixels (the rectangles are not empty).
        const int left = std::max(r.left(), area_left), right = std::min(r.right(), area_right);
        const int top = std::max(r.top(), area_top), bottom = std::min(r.bottom(), area_bottom);
        if (left > right || top > bottom) continue;
        uchar* row = bits + qsizetype(top + shift.y()) * line;
        const int width = right - left + 1;
        for (int y = top; y <= bottom; ++y, row += line)
            std::fill_n(reinterpret_cast<QRgb*>(row) + left + shift.x(), width, value);
    }
    return true;
}

} // namespace

bool paints_whole_pixels(const QPainter* painter)
{
    if (!painter || !painter->isActive()) return false;
    const QPaintEngine* engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return false;
    if (painter->testRenderHint(QPainter::Antialiasing)) return false;
    return whole_pixel_shift(painter->deviceTransform());
}

void fill_rects_in_colour(QPainter* painter, const QRect* rects, int count, const QColor& colour)
{
    if (paints_whole_pixels(painter) && painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
        painter->opacity() >= 1.0 && fill_rects_into_image(painter, rects, count, colour))
        return;
    for (int i = 0; i < count; ++i) painter->fillRect(rects[i], colour);
}

namespace {

// Small aliased ellipses of a thin pen or of no pen: Qt fills these by an integer
// midpoint walk from the box's corner, so that the pixels an ellipse lights depend on its
// box's size alone. Each size and kind is drawn by Qt once, into the scratch image, and
// its lit runs kept; each thread has its own.
constexpr int max_ellipse_side = 64;
struct ellipse_shape
{
    int first = 0;
    int count = -1; // not yet drawn
};
thread_local std::vector<ellipse_shape> ellipse_shapes; // by kind, width and height
thread_local std::vector<run_rect> ellipse_runs;

const ellipse_shape* ellipse_runs_of(int width, int height, bool outline)
{
    const int side = max_ellipse_side + 1;
    if (ellipse_shapes.empty()) ellipse_shapes.resize(size_t(2 * side * side));
    ellipse_shape& shape = ellipse_shapes[size_t((outline ? side * side : 0) + width * side + height)];
    if (shape.count >= 0) return &shape;
    // Qt's walk may light a pixel up to 7 columns beyond the box of a flat ellipse.
    constexpr int margin = 16;
    const int w = width + 2 * margin + 1, h = height + 2 * margin + 1;
    if (!scratch_at_least(w, h)) return nullptr;
    {
        QPainter p(&shape_image);
        p.fillRect(QRect(0, 0, w, h), Qt::black);
        if (outline) {
            p.setPen(QPen(QBrush(Qt::white), 0, Qt::SolidLine));
            p.setBrush(Qt::NoBrush);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QBrush(Qt::white, Qt::SolidPattern));
        }
        p.drawEllipse(QRect(margin, margin, width, height));
    }
    shape.first = int(ellipse_runs.size());
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(shape_image.constScanLine(y));
        each_lit_run(row, w, [&](int start, int end) {
            ellipse_runs.push_back({qint16(start - margin), qint16(y - margin), qint16(end - start), 1});
        });
    }
    shape.count = int(ellipse_runs.size()) - shape.first;
    return &shape;
}

} // namespace

bool draw_small_ellipse(QPainter* painter, const QRect& box)
{
    const int width = box.width(), height = box.height();
    if (width <= 0 || height <= 0 || width > max_ellipse_side || height > max_ellipse_side) return false;
    if (!paints_whole_pixels(painter) || painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter->opacity() < 1.0)
        return false;
    const QPen& pen = painter->pen();
    const QBrush& brush = painter->brush();
    bool outline = false;
    QColor colour;
    if (pen.style() == Qt::NoPen) {
        if (brush.style() != Qt::SolidPattern) return false;
        colour = brush.color();
    } else {
        if (pen.style() != Qt::SolidLine || !pen.isCosmetic() || pen.widthF() > 1 ||
            pen.brush().style() != Qt::SolidPattern || brush.style() != Qt::NoBrush)
            return false;
        colour = pen.color();
        outline = true;
    }
    if (colour.alpha() != 255) return false;
    // Within the engine's 16-bit spans, where its walk stays true, wherever the device is.
    const QTransform& t = painter->deviceTransform();
    const qint64 left = qint64(box.left()) + qint64(t.dx()), top = qint64(box.top()) + qint64(t.dy());
    constexpr qint64 span_low = -32768 + 32, span_high = 32767 - 32 - max_ellipse_side;
    if (left < span_low || top < span_low || left > span_high || top > span_high) return false;
    const ellipse_shape* shape = ellipse_runs_of(width, height, outline);
    if (!shape) return false;
    static thread_local std::vector<QRect> rects;
    rects.resize(size_t(shape->count));
    const run_rect* r = ellipse_runs.data() + shape->first;
    for (int i = 0; i < shape->count; ++i, ++r)
        rects[size_t(i)] = QRect(box.left() + r->x, box.top() + r->y, r->width, r->height);
    return shape->count == 0 || fill_rects_into_image(painter, rects.data(), shape->count, colour);
}

bool draw_box_outline(QPainter* painter, const QRect& box)
{
    if (!paints_whole_pixels(painter) || painter->opacity() < 1.0) return false;
    const QPen& pen = painter->pen();
    if (pen.style() != Qt::SolidLine || !pen.isCosmetic() || pen.widthF() > 1 ||
        pen.brush().style() != Qt::SolidPattern)
        return false;
    const int w = box.width(), h = box.height();
    if (w < 2 || h < 2) return false;
    // Filled, the outline lights the same pixels whatever device and part of it are being
    // painted; Qt's stroker, which clips the outline to the device first, may leave out
    // a corner pixel where the box crosses the device's edge. So a box half off a repaint
    // of part of the view is drawn as in a whole repaint.
    constexpr int far_side = 1 << 24;
    if (w > far_side || h > far_side || std::abs(box.left()) > far_side || std::abs(box.top()) > far_side)
        return false;
    // The outline covers w + 1 by h + 1 pixels, each once.
    const QColor colour = pen.color();
    const int x = box.left(), y = box.top();
    const QRect strips[] = {QRect(x, y, w + 1, 1), QRect(x, y + h, w + 1, 1), QRect(x, y + 1, 1, h - 1),
                            QRect(x + w, y + 1, 1, h - 1)};
    fill_rects_in_colour(painter, strips, 4, colour);
    return true;
}

bool stroke_runs_apply(const QPainter* painter)
{
    if (!painter || !painter->isActive()) return false;
    const QPen& pen = painter->pen();
    if (pen.width() <= 2 || pen.width() > max_pen_width || pen.widthF() != pen.width() || pen.isCosmetic())
        return false;
    if (pen.style() != Qt::SolidLine || pen.capStyle() != Qt::RoundCap || pen.joinStyle() != Qt::RoundJoin ||
        pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255)
        return false;
    if (painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() < 1.0)
        return false;
    return paints_whole_pixels(painter);
}

namespace {

// Both kinds of pen, once the painter has been found fit.
void replay(QPainter* painter, const QPoint* ends, int line_count, const QPoint* dots, int dot_count)
{
    const QPen pen = painter->pen();
    const int width = pen.width();
    rect_count = 0;
    qt_dots.clear();
    qt_lines.clear();
    for (int i = 0; i < dot_count; ++i) add_shape(width, true, dots[i], nullptr, 0);
    QPoint offsets[max_chain_strokes];
    for (int i = 0; i < line_count;) {
        const QPoint origin = ends[2 * i];
        int n = 0;
        while (i + n < line_count && n < max_chain_strokes &&
               (n == 0 || ends[2 * (i + n)] == ends[2 * (i + n) - 1])) {
            // Far-off ends (held near the ends of int) are told without overflow.
            const qint64 dx = qint64(ends[2 * (i + n) + 1].x()) - origin.x();
            const qint64 dy = qint64(ends[2 * (i + n) + 1].y()) - origin.y();
            if (std::llabs(dx) > max_offset || std::llabs(dy) > max_offset) break;
            offsets[n++] = QPoint(int(dx), int(dy));
        }
        if (n == 0) {
            qt_lines.append(QLineF(QPointF(origin), QPointF(ends[2 * i + 1])));
            ++i;
            continue;
        }
        add_shape(width, false, origin, offsets, n);
        i += n;
    }

    if (rect_count && !fill_rects_into_image(painter, device_rects.data(), int(rect_count), pen.color())) {
        const QBrush brush = painter->brush();
        if (run_brush.color() != pen.color()) run_brush.setColor(pen.color());
        painter->setPen(no_pen);
        painter->setBrush(run_brush);
        painter->drawRects(device_rects.data(), int(rect_count));
        painter->setBrush(brush);
        painter->setPen(pen);
    }
    // The pen is opaque: what these light twice looks as if lit once.
    if (!qt_dots.isEmpty()) painter->drawPoints(qt_dots.constData(), qt_dots.size());
    if (!qt_lines.isEmpty()) painter->drawLines(qt_lines.constData(), qt_lines.size());
}

} // namespace

bool draw_stroke_runs(QPainter* painter, const QPoint* ends, int line_count, const QPoint* dots,
                      int dot_count)
{
    if (!stroke_runs_apply(painter)) return false;
    thin_call = false;
    thin_hints = QPainter::RenderHints();
    replay(painter, ends, line_count, dots, dot_count);
    return true;
}

bool thin_stroke_runs_apply(const QPainter* painter)
{
    if (!painter || !painter->isActive()) return false;
    const QPen& pen = painter->pen();
    if (pen.widthF() != pen.width() || (pen.width() == 0) != pen.isCosmetic() || pen.width() > 1)
        return false;
    if (pen.style() != Qt::SolidLine || pen.capStyle() != Qt::RoundCap || pen.joinStyle() != Qt::RoundJoin ||
        pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255)
        return false;
    if (painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() < 1.0)
        return false;
    // Qt 4's rounding moves every line by a fraction of a pixel.
    if (painter->testRenderHint(QPainter::Qt4CompatiblePainting)) return false;
    return paints_whole_pixels(painter);
}

bool draw_thin_stroke_runs(QPainter* painter, const QPoint* ends, int line_count, const QPoint* dots,
                           int dot_count)
{
    if (!thin_stroke_runs_apply(painter)) return false;
    // The stroker cuts lines at the device and at the box of the area being painted;
    // the painter's own clip is held to as well, to be safe.
    const QPaintDevice* device = painter->device();
    if (!device) return false;
    const QTransform& t = painter->deviceTransform();
    const QPoint shift(int(t.dx()), int(t.dy()));
    QRect safe = QRect(0, 0, device->width(), device->height()).translated(-shift);
    const QRegion system_clip = painter->paintEngine()->systemClip();
    if (!system_clip.isEmpty()) safe &= system_clip.boundingRect().translated(-shift);
    if (painter->hasClipping()) safe &= painter->clipBoundingRect().toAlignedRect();
    thin_safe = safe.adjusted(3, 3, -3, -3);
    thin_call = true;
    thin_hints = painter->renderHints();
    replay(painter, ends, line_count, dots, dot_count);
    thin_call = false;
    return true;
}
