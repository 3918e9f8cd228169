// Mouse input as the user gives it: events sent to a document view's viewport, at
// viewport pixels or at the pixel of a scene point.
#pragma once

#include <QPoint>
#include <QtCore/qnamespace.h>

class myGraphicsView;

namespace ostrel_test {

// The viewport pixel that shows the scene point.
QPoint pixel_of(myGraphicsView* view, int x, int y);

void mouse_press(myGraphicsView* view, QPoint pixel, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A move with the buttons held (none: the view tracks the mouse).
void mouse_move(myGraphicsView* view, QPoint pixel, Qt::MouseButtons held = Qt::NoButton);
void mouse_release(myGraphicsView* view, QPoint pixel, Qt::MouseButton button = Qt::LeftButton);
// Press and release of the left button on the pixel of a scene point.
void mouse_click(myGraphicsView* view, int x, int y);

// 1 pixel is 100 units, the scene's origin in the middle of an 800 x 600 view, shown on
// screen or not (a view never shown never paints).
void set_hundredth_scale(myGraphicsView* view, bool shown);

} // namespace ostrel_test
