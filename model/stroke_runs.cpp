#include "model/stroke_runs.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QVector>

#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace {

// Wider pens and longer strokes belong to objects seen so close that few of them fit on
// screen: Qt strokes those itself, and the cache stays small.
constexpr int max_pen_width = 64;
constexpr int max_offset = 512;
// A rectangle costs about a hundredth of what Qt's stroker spends on a round-capped
// line; a shape of more runs than this (a long slanted track) is stroked by Qt.
constexpr int max_shape_rects = 96;
// About 8 MB of runs; past that the cache starts over (a long session of zooming).
constexpr size_t max_runs = size_t(1) << 20;

// A run of lit pixels, or several identical runs one above the other, relative to the
// first end of its stroke.
struct run_rect
{
    qint16 x, y, width, height;
};

struct shape_runs
{
    int first;
    int count; // -1: stroked by Qt
};

std::unordered_map<quint64, shape_runs> shapes;
std::vector<run_rect> runs;
// Scratch: the image a missing shape is stroked into, the open rectangles of the row
// above while it is read back, and the rectangles, dots and lines of one call.
QImage shape_image;
std::vector<int> open_above, open_here;
QVector<QRect> device_rects;
QVector<QPoint> qt_dots;
QVector<QLineF> qt_lines;
// The pen's colour as a brush; kept so that the colour is set only when it changes.
QBrush run_brush(Qt::SolidPattern);

quint64 shape_key(int width, bool dot, int dx, int dy)
{
    return quint64(quint16(qint16(dx))) | quint64(quint16(qint16(dy))) << 16 | quint64(width) << 32 |
           quint64(dot) << 48;
}

bool whole_pixel_shift(const QTransform& t)
{
    return t.type() <= QTransform::TxTranslate && t.dx() == std::trunc(t.dx()) &&
           t.dy() == std::trunc(t.dy());
}

bool runs_apply(const QPainter* painter)
{
    const QPaintEngine* engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return false;
    if (painter->testRenderHint(QPainter::Antialiasing)) return false;
    if (painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() < 1.0)
        return false;
    // The whole mapping to the device: world, window to viewport, redirection and
    // device pixel ratio.
    if (!whole_pixel_shift(painter->deviceTransform())) return false;
    const QPen& pen = painter->pen();
    if (pen.style() != Qt::SolidLine || pen.capStyle() != Qt::RoundCap || pen.joinStyle() != Qt::RoundJoin)
        return false;
    if (pen.isCosmetic() || pen.widthF() != pen.width() || pen.width() <= 2 || pen.width() > max_pen_width)
        return false;
    return pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255;
}

// Strokes the shape alone into the scratch image, as the caller's painter would, and
// keeps its lit runs, merged where they stand one above the other.
shape_runs rasterized(quint64 key, int width, bool dot, int dx, int dy)
{
    if (runs.size() > max_runs) {
        shapes.clear();
        runs.clear();
    }
    const int margin = width / 2 + 2;
    const int ox = margin + std::max(0, -dx), oy = margin + std::max(0, -dy);
    const int w = std::abs(dx) + 2 * margin + 1, h = std::abs(dy) + 2 * margin + 1;
    if (shape_image.width() < w || shape_image.height() < h)
        shape_image =
            QImage(std::max(w, shape_image.width()), std::max(h, shape_image.height()), QImage::Format_RGB32);
    {
        QPainter p(&shape_image);
        p.fillRect(QRect(0, 0, w, h), Qt::black);
        p.setPen(QPen(QBrush(Qt::white), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (dot) {
            const QPoint at(ox, oy);
            p.drawPoints(&at, 1);
        } else {
            const QLineF line(QPointF(ox, oy), QPointF(ox + dx, oy + dy));
            p.drawLines(&line, 1);
        }
    }

    const shape_runs shape{int(runs.size()), 0};
    open_above.clear();
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(shape_image.constScanLine(y));
        open_here.clear();
        for (int x = 0; x < w;) {
            if (!(row[x] & 0xffffff)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < w && (row[x] & 0xffffff)) ++x;
            const qint16 rx = qint16(start - ox), ry = qint16(y - oy), rw = qint16(x - start);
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
        }
        open_above.swap(open_here);
    }
    shape_runs done{shape.first, int(runs.size()) - shape.first};
    if (done.count > max_shape_rects) {
        runs.resize(size_t(shape.first));
        done = {0, -1};
    }
    shapes.emplace(key, done);
    return done;
}

void add_shape(int width, bool dot, QPoint from, QPoint to)
{
    const int dx = to.x() - from.x(), dy = to.y() - from.y();
    shape_runs shape{0, -1};
    if (std::abs(dx) <= max_offset && std::abs(dy) <= max_offset) {
        const quint64 key = shape_key(width, dot, dx, dy);
        const auto it = shapes.find(key);
        shape = it != shapes.end() ? it->second : rasterized(key, width, dot, dx, dy);
    }
    if (shape.count < 0) {
        if (dot)
            qt_dots.append(from);
        else
            qt_lines.append(QLineF(QPointF(from), QPointF(to)));
        return;
    }
    const run_rect* r = runs.data() + shape.first;
    for (int i = 0; i < shape.count; ++i, ++r)
        device_rects.append(QRect(from.x() + r->x, from.y() + r->y, r->width, r->height));
}

} // namespace

bool draw_stroke_runs(QPainter* painter, const QPoint* ends, int line_count, const QPoint* dots,
                      int dot_count)
{
    if (!painter || !runs_apply(painter)) return false;
    const QPen pen = painter->pen();
    const int width = pen.width();
    device_rects.clear();
    qt_dots.clear();
    qt_lines.clear();
    for (int i = 0; i < dot_count; ++i) add_shape(width, true, dots[i], dots[i]);
    for (int i = 0; i < line_count; ++i) add_shape(width, false, ends[2 * i], ends[2 * i + 1]);

    if (!device_rects.isEmpty()) {
        const QBrush brush = painter->brush();
        if (run_brush.color() != pen.color()) run_brush.setColor(pen.color());
        painter->setPen(Qt::NoPen);
        painter->setBrush(run_brush);
        painter->drawRects(device_rects.constData(), device_rects.size());
        painter->setBrush(brush);
        painter->setPen(pen);
    }
    // The pen is opaque: what these light twice looks as if lit once.
    if (!qt_dots.isEmpty()) painter->drawPoints(qt_dots.constData(), qt_dots.size());
    if (!qt_lines.isEmpty()) painter->drawLines(qt_lines.constData(), qt_lines.size());
    return true;
}
