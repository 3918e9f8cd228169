// The document view paints everything itself, in the two drawing handlers of its base
// view. The background lays the page, the origin lines and the grid dots and refreshes
// the selection colours; the foreground draws the document through the scene's screen
// pass, then the ratsnest, the preview of the running tool, the grips of node and
// component editing and the handles around the selection.
#include "editor/view_paint.h"

#include "model/settings_table.h"
#include "model/tables.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editor/selection.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "editor/view_paint_state.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/paint_context.h"
#include "model/paint_digest.h"
#include "model/paint_state.h"
#include "model/ratsnest.h"
#include "model/scene.h"
#include "model/scene_changes.h"

#include <QBackingStore>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint32 scene_limit = 2000000;
// The symbol editor's grid: 0.1 inch.
constexpr double symbol_grid_step = 10000.0;
// Neighbouring grid dots closer than about this many pixels are not drawn at all.
constexpr double min_dot_spacing = 10.0;
// Wider than this many pixels, an edited wire or edge gets grips at its ends.
constexpr double grip_pen_limit = 20.0;
// What an object draws may lie this many pixels beyond its box (a box outline's last
// column, the rounding of the mapping, a diagonal's correction).
constexpr int exposed_reach_pixels = 4;
// No viewport needs more columns or rows of dots than this; a guard against a step that
// a damaged setting made absurd.
constexpr int max_dot_lines = 100000;

bool operation_running(const myGraphicsView* view)
{
    return view->host->operation_in_progress();
}

void set_colours(const QColor& colour)
{
    paint_pen.setColor(colour);
    paint_brush.setColor(colour);
}

QPoint shifted(QPoint p)
{
    return QPoint(clamp_to_int32(double(p.x()) + move_offset.x()),
                  clamp_to_int32(double(p.y()) + move_offset.y()));
}

// The ellipse inscribed in the 9 x 9 pixel square from (px - 5, py - 5) to (px + 3, py + 3).
void draw_grip(QPainter* painter, const paint_context& c, QPoint scene_point, const QColor& colour)
{
    painter->setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    const QPoint p = c.map(shifted(scene_point));
    c.draw_ellipse(QRect(QPoint(p.x() - 5, p.y() - 5), QPoint(p.x() + 3, p.y() + 3)));
}

// A dotted grid: the dots cover the viewport with one step of margin on each side. The
// painter is in scene coordinates.
void draw_grid_dots(QPainter* painter, const myGraphicsView& view, double step)
{
    const double m = std::fabs(view.view_scale());
    if (!(m > 0) || !(step > std::trunc(min_dot_spacing / m))) return;
    const QPointF tl_f = view.mapToScene(QPoint(0, 0));
    const QPointF br_f = view.mapToScene(QPoint(view.viewport()->width(), view.viewport()->height()));
    const QPoint tl(qRound(tl_f.x()), qRound(tl_f.y()));
    const QPoint br(qRound(br_f.x()), qRound(br_f.y()));
    const qint64 first_column = qint64(std::trunc(tl.x() / step)) - 1;
    const qint64 first_row = qint64(std::trunc(tl.y() / step)) - 1;

    static QVector<QPoint> dots;
    dots.clear();
    qint64 i = first_column;
    for (int columns = 0; columns < max_dot_lines; ++columns, ++i) {
        const qint32 x = clamp_to_int32(std::trunc(double(i) * step));
        qint64 j = first_row;
        for (int rows = 0; rows < max_dot_lines; ++rows, ++j) {
            const qint32 y = clamp_to_int32(std::trunc(double(j) * step));
            dots.append(QPoint(x, y));
            if (y >= br.y()) break;
        }
        if (x >= br.x()) break;
    }
    painter->drawPoints(dots.constData(), dots.size());
}

// The dashed lines through the origin over the view, as far as the scene reaches: each
// dash a line of its own, 4 pixels on and 2 off, counted from the viewport's corner. A
// repaint of any part of the view (rect, in scene units), onto any device, draws those
// dashes of a whole repaint that reach into the part (a dashed pen starts its pattern
// afresh where the line enters the device, so each device and each part would shift
// it). Where the scene ends in the view, the first dash may begin up to a period before
// its edge, and a part that ends there still draws it. The view is in device pixels.
void draw_origin_lines(QPainter* painter, QPoint origin, const QRectF& rect, const QRectF& view)
{
    constexpr int period = 6, dash = 4;
    const QTransform m = painter->worldTransform();
    const QRectF whole =
        view & m.mapRect(QRectF(QPointF(-scene_limit, -scene_limit), QPointF(scene_limit, scene_limit)));
    const QRectF part = m.mapRect(rect);
    if (whole.isEmpty() || part.isEmpty()) return;
    const QPointF at = m.map(QPointF(origin));
    // The first dash of a run: one that covers pixel period - 1 of each period.
    auto first = [](double v) { return int(std::floor(v / period)) * period - 1; };
    auto crosses = [](double v, double low, double high) { return v >= low - 1 && v <= high + 1; };
    painter->save();
    painter->resetTransform();
    if (crosses(at.x(), whole.left(), whole.right()) && crosses(at.x(), part.left(), part.right()))
        for (int y = std::max(first(whole.top()), first(part.top()));
             y <= whole.bottom() && y <= part.bottom(); y += period)
            painter->drawLine(QPointF(at.x(), y), QPointF(at.x(), y + dash - 1));
    if (crosses(at.y(), whole.top(), whole.bottom()) && crosses(at.y(), part.top(), part.bottom()))
        for (int x = std::max(first(whole.left()), first(part.left()));
             x <= whole.right() && x <= part.right(); x += period)
            painter->drawLine(QPointF(x, at.y()), QPointF(x + dash - 1, at.y()));
    painter->restore();
}

void draw_ratsnest(QPainter* painter, const paint_context& c)
{
    painter->setPen(
        QPen(colour_table[COLOUR_RATSNEST].colour, 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    auto end = [](const node_data* n) { return n->moving ? shifted(n->point) : n->point; };
    for (const ratsnest_line& line : ratsnest) {
        if (!line.from || !line.to) continue;
        painter->drawLine(c.map(end(line.from)), c.map(end(line.to)));
    }
    if (dynamic_ratsnest.on) {
        painter->setPen(QPen(colour_table[COLOUR_DYNAMIC_RATSNEST].colour, 0, Qt::SolidLine, Qt::RoundCap,
                             Qt::RoundJoin));
        painter->drawLine(c.map(QPoint(dynamic_ratsnest.x, dynamic_ratsnest.y)),
                          c.map(QPoint(cursor_point.x, cursor_point.y)));
    }
}

void draw_selection_handles(QPainter* painter, const QRect& pixel_rect)
{
    if (pixel_rect.isNull()) return;
    painter->setPen(QPen(Qt::black, 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::white);
    QRect squares[8];
    selection_handle_squares(pixel_rect, squares);
    // An aliased outline of a w x h rectangle covers w + 1 by h + 1 pixels: each square
    // covers exactly its inclusive corners.
    for (const QRect& s : squares) painter->drawRect(QRect(s.left(), s.top(), s.width() - 1, s.height() - 1));
}

// The tiles whose digests differ, as rectangles of pixels: the runs of each row, a run
// joined with the one of the same columns in the row above. None where so many differ
// that painting the whole picture at once costs less.
QVector<QRect> changed_tile_rects(const screen_tiles& was, const screen_tiles& now, const QSize& size)
{
    constexpr int whole_share = 3; // a third of the tiles changed: the whole picture
    constexpr int max_parts = 256;
    QVector<QRect> parts;
    const int columns = now.columns, rows = now.rows;
    int changed = 0;
    for (size_t c = 0; c < now.sums.size(); ++c) changed += was.sums[c] != now.sums[c];
    if (changed == 0 || changed * whole_share > columns * rows) return parts;
    const int t = screen_tiles::size;
    const QRect device(QPoint(0, 0), size);
    // The rectangles that end on the row above, by their first column.
    QVector<int> open_above;
    for (int y = 0; y < rows; ++y) {
        QVector<int> open_here;
        const quint64* a = was.sums.data() + size_t(y) * size_t(columns);
        const quint64* b = now.sums.data() + size_t(y) * size_t(columns);
        for (int x = 0; x < columns;) {
            if (a[x] == b[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < columns && a[x] != b[x]) ++x;
            const QRect run = QRect(start * t, y * t, (x - start) * t, t) & device;
            bool joined = false;
            for (int k : open_above) {
                QRect& r = parts[k];
                if (r.left() == run.left() && r.right() == run.right() && r.bottom() + 1 == run.top()) {
                    r.setBottom(run.bottom());
                    open_here.append(k);
                    joined = true;
                    break;
                }
            }
            if (!joined) {
                if (parts.size() >= max_parts) return QVector<QRect>();
                open_here.append(parts.size());
                parts.append(run);
            }
        }
        open_above.swap(open_here);
    }
    return parts;
}

// The marked tiles as rectangles of pixels, joined as changed_tile_rects joins them;
// none where so many are marked that painting the whole picture at once costs less.
QVector<QRect> marked_tile_rects(const std::vector<quint8>& marks, int columns, int rows, const QSize& size)
{
    screen_tiles was, now;
    was.columns = now.columns = columns;
    was.rows = now.rows = rows;
    was.sums.assign(marks.size(), 0);
    now.sums.assign(marks.begin(), marks.end());
    return changed_tile_rects(was, now, size);
}

} // namespace

void drag_box_axis(qint32 anchor, qint32 cursor, qint32& corner, qint32& size)
{
    const qint64 a = anchor, c = cursor;
    if (c < a - 1) {
        corner = qint32(c + 1);
        size = clamp_to_int32(double(a - c - 1));
    } else {
        corner = anchor;
        size = clamp_to_int32(double(c - a + 1));
    }
}

void selection_handle_squares(const QRect& r, QRect squares[8])
{
    const int left = r.left(), right = r.right();
    const int lower = r.top(), upper = r.bottom(); // B and T: the rectangle stays inverted
    const int xm = int((qint64(left) + right) / 2);
    const int ym = int((qint64(lower) + upper) / 2);
    auto square = [](int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); };
    squares[0] = square(right, lower, right + 4, lower + 4);
    squares[1] = square(right, upper - 5, right + 4, upper - 1);
    squares[2] = square(left - 5, lower, left - 1, lower + 4);
    squares[3] = square(left - 5, upper - 5, left - 1, upper - 1);
    squares[4] = square(xm - 3, upper - 5, xm + 1, upper - 1);
    squares[5] = square(xm - 3, lower, xm + 1, lower + 4);
    squares[6] = square(right, ym - 3, right + 4, ym + 1);
    squares[7] = square(left - 5, ym - 3, left - 1, ym + 1);
}

void myGraphicsView::view_update_pending(const click_point& at)
{
    const QPoint point(at.x, at.y);
    switch (tool_mode) {
    case TOOL_CONNECTION:
        if (pending_wire) pending_wire->point2 = at.node ? at.node->point : point;
        break;
    case TOOL_POLYLINE:
        if (pending_polyline && !pending_polyline->points.isEmpty()) pending_polyline->points.last() = point;
        break;
    case TOOL_POLYGON:
    case TOOL_GROUND_PLANE:
        if (pending_polygon && !pending_polygon->points.isEmpty()) pending_polygon->points.last() = point;
        break;
    case TOOL_CIRCLE:
    case TOOL_RECTANGLE:
        if (pending_shape) {
            drag_box_axis(anchor_point.x, at.x, pending_shape->point1.rx(), pending_shape->width);
            drag_box_axis(anchor_point.y, at.y, pending_shape->point1.ry(), pending_shape->height);
        }
        break;
    default:
        break;
    }
}

void myGraphicsView::view_update_selection_colours()
{
    selection_colour = colour_table[is_schematic ? COLOUR_SCH_SELECTION : COLOUR_PCB_SELECTION].colour;
    selection_colour_inverse = QColor(255 - selection_colour.red(), 255 - selection_colour.green(),
                                      255 - selection_colour.blue(), 255);
    selection_colour_translucent = selection_colour;
    selection_colour_translucent.setAlpha(128);
}

void myGraphicsView::drawBackground(QPainter* painter, const QRectF& rect)
{
    if (picture_shown || part_shown) {
        // The kept picture holds the background and the document, the part's picture
        // the overlays besides.
        painter->save();
        painter->resetTransform();
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->drawImage(QPoint(0, 0), part_shown ? part_picture : picture);
        painter->restore();
    } else {
        view_paint_background(painter, rect);
    }
    // The selected nodes are collected wherever the background shows a grid.
    if (selected_nodes_dirty && view_grid_shown()) {
        view_collect_selected_nodes();
        selected_nodes_dirty = 0;
        nodes_collected_in_paint = in_paint_event;
    }
}

void myGraphicsView::view_paint_background(QPainter* painter, const QRectF& rect)
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    const bool project_sheet = is_schematic && file_kind() == FILE_PROJECT;
    if (project_sheet && !is_preview) {
        painter->fillRect(rect, colour_table[COLOUR_SCH_BACKGROUND].colour);
        painter->setPen(Qt::NoPen);
        painter->fillRect(QRect(-(page_width / 2), -(page_height / 2), page_width, page_height),
                          colour_table[COLOUR_PAGE].colour);
    } else if (is_schematic) {
        painter->fillRect(rect, colour_table[COLOUR_PAGE].colour);
    } else {
        painter->fillRect(rect, colour_table[COLOUR_PCB_BACKGROUND].colour);
    }
    if (is_preview) return;

    const QColor grid_colour = colour_table[is_schematic ? COLOUR_SCH_GRID : COLOUR_PCB_GRID].colour;
    const bool origin_lines = file_kind() != FILE_PROJECT || (!is_schematic && tool_mode == TOOL_SET_ORIGIN);
    if (origin_lines) {
        painter->setPen(QPen(grid_colour, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        draw_origin_lines(painter, QPoint(origin[0], origin[1]), rect, QRectF(viewport()->rect()));
    }
    painter->setPen(QPen(grid_colour, 0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    if (view_grid_shown()) draw_grid_dots(painter, *this, is_schematic ? symbol_grid_step : view_grid_step());
}

bool myGraphicsView::view_grid_shown() const
{
    if (is_preview || (is_schematic && file_kind() == FILE_PROJECT)) return false;
    return is_schematic || (pcb_grid_visible && view_grid_step() > 0);
}

void myGraphicsView::drawForeground(QPainter* painter, const QRectF& exposed_rect)
{
    if (part_shown) return;
    const QTransform matrix = painter->worldTransform();
    if (!picture_shown) {
        view_draw_document(painter, exposed_rect);
    } else {
        // The overlays are drawn on the painter as the document pass leaves it: aliased.
        aliased(painter);
    }
    // The painters read the current document: this view's, whichever is current.
    const view_made_active current(this);
    painter->setWorldMatrixEnabled(false);
    if (!is_preview) paint_overlays(painter, &matrix);
    painter->setWorldMatrixEnabled(true);
}

void myGraphicsView::view_draw_document(QPainter* painter, const QRectF& exposed_rect)
{
    const QTransform matrix = painter->worldTransform();
    // A repaint of part of the viewport (a drag step, a rubber band) draws the document
    // only where it is seen: the exposed pixels and the few around them from which an
    // object's drawing may reach in.
    QRect exposed_scene;
    const QRect* exposed = nullptr;
    const QRect exposed_pixels = matrix.mapRect(exposed_rect).toAlignedRect();
    if (!exposed_pixels.contains(painter->viewport())) {
        bool invertible = false;
        const QTransform back = matrix.inverted(&invertible);
        if (invertible) {
            exposed_scene =
                back.mapRect(QRectF(exposed_pixels.adjusted(-exposed_reach_pixels, -exposed_reach_pixels,
                                                            exposed_reach_pixels, exposed_reach_pixels)))
                    .toAlignedRect();
            exposed = &exposed_scene;
        }
    }
    // The painters read the current document (its layers, tool and nodes): this view's
    // document is the one being painted, whichever is current.
    const view_made_active current(this);
    if (!scene) return;
    if (view_document_painter)
        view_document_painter(painter, &matrix, view_paint_state(this));
    else
        scene->draw_document(painter, &matrix, view_paint_state(this), exposed);
}

bool myGraphicsView::view_pictures_kept = true;
bool myGraphicsView::view_pictures_patched = true;
void (*myGraphicsView::view_document_painter)(QPainter*, const QTransform*, const paint_state&) = nullptr;

namespace {

// What the background reads besides the document's pass.
void add_background(digest_sum& sum, const myGraphicsView& view, quint8 file_kind)
{
    sum.add(quint64(file_kind) | quint64(pcb_grid_visible) << 8 | quint64(quint32(view.renderHints())) << 16);
    const double step = view.view_grid_step();
    sum.add_bytes(&step, sizeof step);
    const QWidget* port = view.viewport();
    sum.add(port->palette().color(port->backgroundRole()).rgba64());
    sum.add(quint64(port->autoFillBackground()));
}

} // namespace

quint64 myGraphicsView::view_picture_head(bool during_operations)
{
    if (!view_pictures_kept || !view_pictures_patched || view_document_painter || is_preview ||
        (operation_running(this) && !during_operations) || !scene)
        return 0;
    if (viewport()->devicePixelRatioF() != 1.0) return 0;
    const QSize size = viewport()->size();
    if (size.isEmpty()) return 0;
    const quint64 pass = screen_pass_head_digest(view_paint_state(this), viewportTransform(), size);
    if (!pass) return 0;
    digest_sum sum;
    sum.add(pass);
    add_background(sum, *this, file_kind());
    const quint64 key = sum.value();
    return key ? key : 1;
}

quint64 myGraphicsView::view_picture_digest(screen_tiles* tiles)
{
    if (tiles) {
        tiles->columns = tiles->rows = 0;
        tiles->sums.clear();
    }
    if (!view_pictures_kept || view_document_painter || is_preview || operation_running(this) || !scene) return 0;
    if (viewport()->devicePixelRatioF() != 1.0) return 0;
    const QSize size = viewport()->size();
    if (size.isEmpty()) return 0;
    const paint_state state = view_paint_state(this);
    quint64 pass = 0;
    if (tiles && view_pictures_patched) pass = screen_pass_tile_digests(state, viewportTransform(), size, *tiles);
    if (!pass) pass = screen_pass_digest(state, viewportTransform(), size);
    if (!pass) return 0;
    // And what the background reads besides.
    digest_sum sum;
    sum.add(pass);
    add_background(sum, *this, file_kind());
    const quint64 key = sum.value();
    return key ? key : 1;
}

void myGraphicsView::view_render_picture()
{
    // The window's own pixel format, so that the picture is painted exactly as the
    // window would have been.
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    if (QBackingStore* store = window()->backingStore())
        if (QPaintDevice* device = store->paintDevice(); device && device->devType() == QInternal::Image)
            format = static_cast<QImage*>(device)->format();
    const QSize size = viewport()->size();
    if (picture.size() != size || picture.format() != format) picture = QImage(size, format);
    // As the window system paints the viewport: its background first, then the view's
    // painter, set up as the view sets it up for its repaint.
    QWidget* const port = viewport();
    const QPalette& palette = port->palette();
    if (port->autoFillBackground() && !view_background_opaque())
        picture.fill(palette.brush(port->backgroundRole()).color());
    const QPen pen(palette.brush(port->foregroundRole()), 1);
    const QBrush background = palette.brush(port->backgroundRole());
    const Qt::LayoutDirection direction = port->layoutDirection();
    const QPainter::RenderHints hints = renderHints();
    const bool transformed = isTransformed();
    const QTransform transform = viewportTransform();
    // Also on the threads that paint bands of the document: the font, which no pass
    // draws with, only on this painter.
    auto prepare = [=](QPainter* painter) {
        painter->setPen(pen);
        painter->setBackground(background);
        painter->setLayoutDirection(direction);
        painter->setRenderHints(painter->renderHints(), false);
        painter->setRenderHints(hints, true);
        if (transformed) painter->setWorldTransform(transform);
    };
    const QRectF exposed = mapToScene(port->rect()).boundingRect();
    const bool banded = scene && scene->band_threads(view_paint_state(this), size) > 1;
    QPainter painter(&picture);
    painter.setFont(QFont(port->font(), &picture));
    prepare(&painter);
    painter.save();
    drawBackground(&painter, exposed);
    painter.restore();
    if (!banded) {
        view_draw_document(&painter, exposed);
        return;
    }
    const QTransform matrix = painter.worldTransform();
    painter.end();
    // The painters read the current document: this view's, whichever is current.
    const view_made_active current(this);
    scene->draw_document_in_bands(&picture, prepare, &matrix, view_paint_state(this));
}

void myGraphicsView::view_render_picture_parts(const QVector<QRect>& parts)
{
    QWidget* const port = viewport();
    const QPalette& palette = port->palette();
    const bool fill = port->autoFillBackground() && !view_background_opaque();
    const QColor fill_colour = palette.brush(port->backgroundRole()).color();
    const QFont font(port->font(), &picture);
    const QPen pen(palette.brush(port->foregroundRole()), 1);
    const QBrush background = palette.brush(port->backgroundRole());
    for (const QRect& part : parts) {
        // Set up as view_render_picture sets up its painter, held to the part.
        QPainter painter(&picture);
        painter.setClipRect(part);
        if (fill) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(part, fill_colour);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        painter.setFont(font);
        painter.setPen(pen);
        painter.setBackground(background);
        painter.setLayoutDirection(port->layoutDirection());
        painter.setRenderHints(painter.renderHints(), false);
        painter.setRenderHints(renderHints(), true);
        if (isTransformed()) painter.setWorldTransform(viewportTransform());
        const QRectF exposed = mapToScene(part).boundingRect();
        painter.save();
        drawBackground(&painter, exposed);
        painter.restore();
        view_draw_document(&painter, exposed);
    }
}

void myGraphicsView::view_render_part(const QRegion& region)
{
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    if (QBackingStore* store = window()->backingStore())
        if (QPaintDevice* device = store->paintDevice(); device && device->devType() == QInternal::Image)
            format = static_cast<QImage*>(device)->format();
    QWidget* const port = viewport();
    const QSize size = port->size();
    if (part_picture.size() != size || part_picture.format() != format) part_picture = QImage(size, format);
    const QPalette& palette = port->palette();
    QPainter painter(&part_picture);
    painter.setClipRegion(region);
    if (port->autoFillBackground() && !view_background_opaque())
        painter.fillRect(region.boundingRect(), palette.brush(port->backgroundRole()).color());
    // Set up as the view sets up its painter for a repaint.
    painter.setFont(QFont(port->font(), &part_picture));
    painter.setPen(QPen(palette.brush(port->foregroundRole()), 1));
    painter.setBackground(palette.brush(port->backgroundRole()));
    painter.setLayoutDirection(port->layoutDirection());
    painter.setRenderHints(painter.renderHints(), false);
    painter.setRenderHints(renderHints(), true);
    if (isTransformed()) painter.setWorldTransform(viewportTransform());
    const QRectF exposed = mapToScene(region.boundingRect()).boundingRect();
    painter.save();
    drawBackground(&painter, exposed);
    painter.restore();
    drawForeground(&painter, exposed);
}

bool myGraphicsView::view_paints_in_bands(const QRegion& exposed)
{
    if (is_preview || operation_running(this) || !scene || view_document_painter ||
        viewport()->devicePixelRatioF() != 1.0)
        return false;
    const QRect all = viewport()->rect();
    if (all.isEmpty() || !QRegion(all).subtracted(exposed).isEmpty()) return false;
    // A view that showed few objects the last time is painted as always: one thread
    // paints it, at once on screen.
    return scene->band_threads(view_paint_state(this), all.size()) > 1 &&
           scene->listed_by_last_pass >= myGraphicsScene::objects_for_bands;
}

bool myGraphicsView::view_shows_many_objects(const QRegion& exposed) const
{
    const QRect all = viewport()->rect();
    if (all.isEmpty() || !QRegion(all).subtracted(exposed).isEmpty()) return false;
    return scene && scene->listed_by_last_pass >= myGraphicsScene::objects_for_bands;
}

bool myGraphicsView::view_background_opaque() const
{
    for (int row : {COLOUR_SCH_BACKGROUND, COLOUR_PAGE, COLOUR_PCB_BACKGROUND})
        if (colour_table[row].colour.alpha() != 255) return false;
    return true;
}

bool myGraphicsView::view_picture_follows_changes() const
{
    // The highlight of a net follows marks that the log does not note, and an object of
    // another scene's index tells that scene's log.
    return scene && !is_schematic && !net_highlight && !scene->spatial_index().holds_foreign();
}

void myGraphicsView::view_paint_by_changes(QPaintEvent* event, quint64 head)
{
    const scene_change_log& log = scene->changes();
    const quint64 at = log.position();
    const QSize size = viewport()->size();
    bool whole = picture.isNull() || picture.size() != size || head != picture_head || picture_at == 0;
    QVector<QRect> parts;
    if (!whole && at != picture_at) {
        static std::vector<quint8> marks;
        int columns = 0, rows = 0;
        whole = !screen_tiles_changed(log, picture_at, viewportTransform(), size, marks, columns, rows);
        if (!whole) {
            parts = marked_tile_rects(marks, columns, rows, size);
            // Nothing near the view changed, or too much of it.
            whole = parts.isEmpty() && std::find(marks.begin(), marks.end(), quint8(1)) != marks.end();
        }
    }
    if (whole) {
        view_render_picture();
    } else if (!parts.isEmpty()) {
        view_render_picture_parts(parts);
        picture_patched_last = true;
    }
    // Kept for the changes that follow, where painting it changed nothing of the view's
    // head; what painting changed of the records is in the log after `at`.
    picture_head = view_picture_head(true) == head ? head : 0;
    picture_at = picture_head ? at : 0;
    picture_key = 0;
    picture_candidate = 0;
    picture_shown = true;
    QGraphicsView::paintEvent(event);
    picture_shown = false;
    picture_shown_last = !whole;
}

void myGraphicsView::paintEvent(QPaintEvent* event)
{
    struct paint_event_scope
    {
        myGraphicsView* view;
        explicit paint_event_scope(myGraphicsView* v) : view(v)
        {
            view->in_paint_event = true;
            view->nodes_collected_in_paint = false;
        }
        ~paint_event_scope() { view->in_paint_event = view->nodes_collected_in_paint = false; }
    } scope(this);
    view_update_selection_colours();
    // The viewport's fill, as the window system would lay it, where a background colour
    // that is not opaque lets it show.
    if (viewport()->autoFillBackground() && !view_background_opaque()) {
        QPainter fill(viewport());
        fill.fillRect(event->rect(), viewport()->palette().brush(viewport()->backgroundRole()));
    }
    picture_shown = false;
    picture_shown_last = false;
    picture_patched_last = false;
    if (!picture_tiles) picture_tiles = std::make_shared<screen_tiles>();
    // The picture, once painted, stays right for the digest it was painted at, whatever
    // is painted in between: it is only painted again, never dropped. It is painted when
    // a repaint finds what the one before it found: a run of changing repaints (a zoom,
    // a pan) paints the view as it always did, at no cost but the digest. Where the
    // digest is cut into tiles and only some tiles changed (an edit of a few records, a
    // selection), those are painted again onto the picture.
    static screen_tiles now, after;
    // A repaint after a zoom, a scroll or a change of a setting finds another head than
    // the picture's: no tile can be kept, and a whole view that goes out in bands is
    // painted at once. The digest it is kept by is made once, after it is painted, for
    // the edits that follow to patch it; kept only when painting it changed nothing of
    // the head it was painted at.
    if (view_picture_follows_changes() && (picture_at || view_shows_many_objects(event->region()))) {
        if (const quint64 head = view_picture_head(true)) {
            view_paint_by_changes(event, head);
            return;
        }
    }
    const quint64 head = view_picture_head();
    if (head && head != picture_head && view_paints_in_bands(event->region())) {
        view_render_picture();
        picture_at = 0; // kept by its digest from here on
        const quint64 made = view_picture_digest(&now);
        const bool same = made && view_picture_head() == head;
        picture_key = same ? made : 0;
        picture_head = same ? head : 0;
        std::swap(*picture_tiles, now);
        picture_shown = true;
        QGraphicsView::paintEvent(event);
        picture_shown = false;
        return;
    }
    const quint64 key = view_picture_digest(&now);
    bool painted_now = false;
    if (key && key == picture_key && !picture.isNull() && !now.sums.empty() && *picture_tiles != now) {
        QVector<QRect> parts;
        if (picture_tiles->columns == now.columns && picture_tiles->rows == now.rows)
            parts = changed_tile_rects(*picture_tiles, now, picture.size());
        if (parts.isEmpty()) {
            view_render_picture();
            painted_now = true;
        } else {
            view_render_picture_parts(parts);
            picture_patched_last = true;
        }
        picture_at = 0;
        // Should painting change what the tiles were digested from, the next repaint
        // finds those tiles changed and paints them again.
        std::swap(*picture_tiles, now);
    } else if (!key || key != picture_key || picture.isNull()) {
        // A repaint of the whole view that can go out in bands on several threads
        // paints the picture at once, kept or not; any other paints as always.
        if (!view_paints_in_bands(event->region()) && (!key || key != picture_candidate)) {
            if (key) picture_candidate = key;
            if (!QRegion(viewport()->rect()).subtracted(event->region()).isEmpty()) {
                view_render_part(event->region());
                part_shown = true;
            }
            QGraphicsView::paintEvent(event);
            part_shown = false;
            return;
        }
        if (!key) {
            // Painted whole in bands and shown, but not kept: the kept picture stays as it
            // was for the digest it was painted at.
            static QImage unkept;
            std::swap(picture, unkept);
            view_render_picture();
            picture_shown = true;
            QGraphicsView::paintEvent(event);
            picture_shown = false;
            std::swap(picture, unkept);
            return;
        }
        view_render_picture();
        picture_at = 0;
        // Kept only when painting it changed nothing it was painted from.
        picture_key = view_picture_digest(&after) == key && after == now ? key : 0;
        picture_head = picture_key ? head : 0;
        std::swap(*picture_tiles, now);
        painted_now = true;
    }
    picture_shown = true;
    QGraphicsView::paintEvent(event);
    picture_shown = false;
    picture_shown_last = !painted_now;
}

void myGraphicsView::paint_overlays(QPainter* painter, const QTransform* matrix)
{
    const paint_state state = view_paint_state(this);
    const paint_context c(painter, *matrix);
    if (file_kind() == FILE_PROJECT && !is_schematic) {
        if (ratsnest_dirty && host->has_window()) {
            ratsnest_dirty = 0;
            host->rebuild_ratsnest();
        }
        draw_ratsnest(painter, c);
    }

    const bool o = operation_running(this);
    const bool moved = mouse_moved;
    switch (tool_mode) {
    case TOOL_SELECT:
    case TOOL_ADD:
        // A drag or a floating paste buffer: no handles.
        if (o) return;
        break;
    case TOOL_CONNECTION:
        if (o && moved && pending_wire) {
            set_colours(selection_colour_translucent);
            view_update_pending(cursor_point);
            pending_wire->paint(painter, matrix, state);
            if (is_schematic) {
                painter->setPen(QPen(selection_colour_translucent, 0, Qt::DotLine));
                painter->drawLine(c.map(pending_wire->point2), c.map(route_end));
            }
        }
        break;
    case TOOL_POLYLINE:
    case TOOL_POLYGON:
    case TOOL_GROUND_PLANE:
    case TOOL_CIRCLE:
    case TOOL_RECTANGLE: {
        object_data* pending = tool_mode == TOOL_POLYLINE                                ? pending_polyline
                               : tool_mode == TOOL_CIRCLE || tool_mode == TOOL_RECTANGLE ? pending_shape
                                                                                         : pending_polygon;
        if (o && moved && pending) {
            set_colours(selection_colour_translucent);
            view_update_pending(cursor_point);
            pending->paint(painter, matrix, state);
        }
        break;
    }
    case TOOL_RULER:
        if (o) {
            painter->setPen(QPen(selection_colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->drawLine(c.map(ruler_start), c.map(QPoint(cursor_point.x, cursor_point.y)));
            ruler_label->show();
        } else {
            ruler_label->hide();
        }
        break;
    case TOOL_EDIT_NODE:
        paint_node_edit_marks(painter, matrix);
        break;
    case TOOL_EDIT_COMPONENT:
        set_colours(selection_colour);
        for (const object_data* target : {edit_ident, edit_value, edit_pad})
            if (target) target->paint(painter, matrix, state);
        break;
    default:
        break;
    }

    draw_selection_handles(painter, view_pixel_rect(view_selection_rect(selection_rect_dirty)));
}

void myGraphicsView::paint_node_edit_marks(QPainter* painter, const QTransform* matrix)
{
    const paint_state state = view_paint_state(this);
    const paint_context c(painter, *matrix);
    const double wide = grip_pen_limit / c.s;
    if (edit_wire && edit_node) {
        draw_grip(painter, c, edit_node->point, selection_colour);
    } else if (edit_wire) {
        set_colours(selection_colour);
        edit_wire->paint(painter, matrix, state);
        if (edit_wire->penwidth > wide) {
            for (const node_data* end : {edit_wire->node1, edit_wire->node2})
                if (end) draw_grip(painter, c, end->point, selection_colour_inverse);
        }
    } else if (edit_poly) {
        const int n = edit_poly->points.size();
        const int k = edit_vertex;
        if (k < 0 || k >= n) return;
        if (edit_on_vertex) {
            draw_grip(painter, c, edit_poly->points.at(k), selection_colour);
            return;
        }
        set_colours(selection_colour);
        edit_poly->paint_segment(painter, matrix, state);
        if (edit_poly->penwidth > wide) {
            draw_grip(painter, c, edit_poly->points.at(k), selection_colour_inverse);
            draw_grip(painter, c, edit_poly->points.at(k == 0 ? n - 1 : k - 1), selection_colour_inverse);
        }
    }
}
