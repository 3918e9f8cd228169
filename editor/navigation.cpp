#include "editor/editor_host.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/object_data.h"
#include "model/prefetch.h"
#include "model/scene.h"

#include <QCursor>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr double zoom_step_in = 1.25;
constexpr double zoom_step_out = 0.8;
constexpr double default_scale = 0.05; // pixels per unit of a new document

// Scene point under a viewport position. The view's matrix is a pure scale plus the
// scroll offset; it is inverted here because the toolkit treats a matrix with a
// determinant below 1e-12 as singular and then maps as if by the identity, which would
// make a vanishing scale look like a view well inside the scene.
QPointF scene_under(const QTransform& viewport_transform, const QPointF& p)
{
    return QPointF((p.x() - viewport_transform.dx()) / viewport_transform.m11(),
                   (p.y() - viewport_transform.dy()) / viewport_transform.m22());
}

} // namespace

bool myGraphicsView::view_set_scale(double factor)
{
    // A zero, negative or undefined factor would make the matrix singular, and the
    // toolkit maps through a singular matrix as if it were the identity: refuse it here.
    if (!std::isfinite(factor) || factor <= 0) return false;
    const double old_scale = view_scale();
    if (!(old_scale > 0)) return false;

    double new_scale = old_scale * factor;
    if (new_scale > view_max_scale()) new_scale = view_max_scale();

    const QTransform old_transform = transform();
    const int old_h = horizontalScrollBar()->value();
    const int old_v = verticalScrollBar()->value();

    const QPointF anchor =
        scale_anchor_centre ? QPointF(viewport()->rect().center()) : QPointF(scale_anchor_pixel);
    const QPointF anchor_scene = scene_under(viewportTransform(), anchor);

    setTransform(QTransform::fromScale(new_scale, new_scale));
    // Bring the anchor's scene point back under the anchor pixel.
    const QPointF moved = viewportTransform().map(anchor_scene) - anchor;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::lround(moved.x())));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::lround(moved.y())));

    const QTransform mapping = viewportTransform();
    const QPointF top_left = scene_under(mapping, QPointF(0, 0));
    const QPointF bottom_right =
        scene_under(mapping, QPointF(viewport()->width() - 1, viewport()->height() - 1));
    const QRectF limits = sceneRect();
    if (limits.contains(top_left) && limits.contains(bottom_right)) return true;
    // A fit of a board larger than the scene can show more than the scene; a step in
    // from there shows less of what lies outside it. Refusing it would leave such a
    // board stuck at its fit: only the maximum stops zooming in.
    if (new_scale > old_scale) return true;

    setTransform(old_transform);
    horizontalScrollBar()->setValue(old_h);
    verticalScrollBar()->setValue(old_v);
    return false;
}

bool myGraphicsView::view_zoom_by(double factor, bool centre, const QPoint& anchor)
{
    if (centre)
        view_set_anchor_centre();
    else
        view_set_anchor_pixel(anchor);
    if (!view_set_scale(factor)) return false;
    view_show_zoom_percent();
    view_send_cursor_move();
    return true;
}

bool myGraphicsView::view_zoom_in()
{
    return view_zoom_by(zoom_step_in, true, QPoint());
}

bool myGraphicsView::view_zoom_out()
{
    return view_zoom_by(zoom_step_out, true, QPoint());
}

bool myGraphicsView::view_zoom_in(const QPoint& anchor)
{
    return view_zoom_by(zoom_step_in, false, anchor);
}

bool myGraphicsView::view_zoom_out(const QPoint& anchor)
{
    return view_zoom_by(zoom_step_out, false, anchor);
}

void myGraphicsView::wheelEvent(QWheelEvent* event)
{
    // The wheel only zooms, about the point under the mouse; it never scrolls.
    const QPoint at = event->position().toPoint();
    if (event->angleDelta().y() > 0)
        view_zoom_in(at);
    else
        view_zoom_out(at);
    event->accept();
}

void myGraphicsView::view_scroll_by(int dx, int dy)
{
    if (dx) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    if (dy) verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
    view_send_cursor_move();
}

void myGraphicsView::view_pan_up()
{
    view_scroll_by(0, -(verticalScrollBar()->pageStep() / 10));
}

void myGraphicsView::view_pan_down()
{
    view_scroll_by(0, verticalScrollBar()->pageStep() / 10);
}

void myGraphicsView::view_pan_left()
{
    view_scroll_by(-(horizontalScrollBar()->pageStep() / 10), 0);
}

void myGraphicsView::view_pan_right()
{
    view_scroll_by(horizontalScrollBar()->pageStep() / 10, 0);
}

void myGraphicsView::view_fit_rect(int x1, int y1, int x2, int y2)
{
    setUpdatesEnabled(false);
    fitInView(QRectF(x1, y1, double(x2) - x1 + 1, double(y2) - y1 + 1), Qt::KeepAspectRatio);
    view_set_anchor_centre();
    // Factor 1 only applies the maximum scale; a refusal keeps the fitted matrix.
    view_set_scale(1.0);
    setUpdatesEnabled(true);
    if (!is_preview) view_show_zoom_percent();
}

QRect myGraphicsView::view_margin_rect(int x1, int y1, int x2, int y2)
{
    const qint64 mx = qint64(std::trunc(0.05 * (double(x2) - x1 + 1)));
    const qint64 my = qint64(std::trunc(0.05 * (double(y2) - y1 + 1)));
    auto clamp = [](qint64 v) { return int(qBound<qint64>(INT_MIN, v, INT_MAX)); };
    return QRect(QPoint(clamp(x1 - mx), clamp(y1 - my)), QPoint(clamp(x2 + mx), clamp(y2 + my)));
}

void myGraphicsView::view_fit_rect_margin(int x1, int y1, int x2, int y2)
{
    const QRect r = view_margin_rect(x1, y1, x2, y2);
    view_fit_rect(r.left(), r.top(), r.right(), r.bottom());
}

void myGraphicsView::view_zoom_page()
{
    const int w = page_width;
    const int h = page_height;
    view_fit_rect_margin(-(w / 2), -(h / 2), w - w / 2 - 1, h - h / 2 - 1);
}

void myGraphicsView::view_zoom_page_width()
{
    const int w = page_width;
    view_fit_rect_margin(-(w / 2), -10, w - w / 2 - 1, 9);
}

void myGraphicsView::view_zoom_page_height()
{
    const int h = page_height;
    view_fit_rect_margin(-10, -(h / 2), 9, h - h / 2 - 1);
}

void myGraphicsView::view_zoom_default()
{
    if (file_kind() == FILE_PROJECT && is_schematic) {
        view_zoom_page();
        return;
    }
    centerOn(0, 0);
    // Kept about the centre, so that the origin stays in the middle of the view.
    view_set_anchor_centre();
    view_set_scale(float(default_scale / view_scale()));
    view_show_zoom_percent();
}

void myGraphicsView::view_zoom_all()
{
    QRect all;
    if (scene) {
        const QVector<object_data*>& objects = scene->objects();
        for (int i = 0, count = objects.size(); i < count; ++i) {
            // A large board's records lie scattered: each is asked for a few turns ahead.
            if (i + record_prefetch_distance < count) {
                const object_data* ahead = objects.at(i + record_prefetch_distance);
                prefetch_field(ahead, &object_data::moving);
                prefetch_field(ahead, &object_data::bounds);
            }
            all |= objects.at(i)->display_rect(move_offset);
        }
    }
    if (all.isNull()) {
        view_zoom_default();
        return;
    }
    view_fit_rect_margin(all.left(), all.top(), all.right(), all.bottom());
}

void myGraphicsView::view_zoom_selection()
{
    // Measured now rather than taken from the rectangle cached at the last repaint,
    // which may belong to an earlier selection.
    QRect selection;
    for (const object_data* o : selected_objects) selection |= o->display_rect(move_offset);
    for (const myComponent* c : selected_components) selection |= c->bounds;
    if (selection.isNull()) {
        view_zoom_all();
        return;
    }
    view_fit_rect_margin(selection.left(), selection.top(), selection.right(), selection.bottom());
}

QRect myGraphicsView::view_pixel_rect(const QRect& r) const
{
    if (r.isNull()) return QRect();
    const qint64 cx = (qint64(r.left()) + r.right()) / 2;
    const qint64 cy = (qint64(r.top()) + r.bottom()) / 2;
    const QPoint centre = mapFromScene(QPointF(double(cx), double(cy)));
    const double s = view_scale();
    int hw = int(std::trunc(double((qint64(r.right()) - r.left() + 1) / 2) * s));
    int hh = int(std::trunc(double((qint64(r.bottom()) - r.top() + 1) / 2) * s));
    if (hw < 7) hw = 7;
    if (hh < 7) hh = 7;
    return QRect(QPoint(centre.x() - hw, centre.y() + hh), QPoint(centre.x() + hw, centre.y() - hh));
}

bool myGraphicsView::view_pixel_rect_contains(const QRect& r, const QPoint& p)
{
    if (r.isNull()) return false;
    const int left = std::min(r.left(), r.right());
    const int right = std::max(r.left(), r.right());
    const int top = std::min(r.top(), r.bottom());
    const int bottom = std::max(r.top(), r.bottom());
    return p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom;
}

void myGraphicsView::view_send_cursor_move()
{
    QMouseEvent move(QEvent::MouseMove, QPointF(viewport()->mapFromGlobal(QCursor::pos())), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    mouseMoveEvent(&move);
}

void myGraphicsView::view_show_zoom_percent()
{
    host->show_zoom_percent();
}
