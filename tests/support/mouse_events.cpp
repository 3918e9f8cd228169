/*
 * Turns scene points into viewport pixels and sends mouse events straight to the viewport, so each
 * call returns once the event has been delivered. A click is a press and a release at one pixel,
 * with no move between.
 */
#include "support/mouse_events.h"

#include "support/fixtures.h"

#include "editor/view.h"

#include <QApplication>
#include <QMouseEvent>

namespace ostrel_test {

namespace {

void send(myGraphicsView* view, QEvent::Type type, QPoint pixel, Qt::MouseButton button,
          Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QWidget* w = view->viewport();
    QMouseEvent e(type, QPointF(pixel), QPointF(w->mapToGlobal(pixel)), button, buttons, modifiers);
    QApplication::sendEvent(w, &e);
}

} // namespace

QPoint pixel_of(myGraphicsView* view, int x, int y)
{
    return view->mapFromScene(QPointF(x, y));
}

void mouse_press(myGraphicsView* view, QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // The held buttons already include the one going down; a release passes none, since Qt reports
    // the state after the event.
    send(view, QEvent::MouseButtonPress, pixel, button, button, modifiers);
}

void mouse_move(myGraphicsView* view, QPoint pixel, Qt::MouseButtons held)
{
    send(view, QEvent::MouseMove, pixel, Qt::NoButton, held, Qt::NoModifier);
}

void mouse_release(myGraphicsView* view, QPoint pixel, Qt::MouseButton button)
{
    send(view, QEvent::MouseButtonRelease, pixel, button, Qt::NoButton, Qt::NoModifier);
}

void mouse_click(myGraphicsView* view, int x, int y)
{
    const QPoint p = pixel_of(view, x, y);
    mouse_press(view, p);
    mouse_release(view, p);
}

void set_hundredth_scale(myGraphicsView* view, bool shown)
{
    // Size first and centring last, as centerOn works from the viewport's size and the transform
    // in force.
    view->resize(800, 600);
    if (shown) show_view(view);
    view->setTransform(QTransform::fromScale(0.01, 0.01));
    view->centerOn(0, 0);
}

} // namespace ostrel_test
