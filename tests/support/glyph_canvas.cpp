#include "support/glyph_canvas.h"

#include "dialogs/char_editor_canvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace ostrel_test {

namespace {

// The canvas follows the mouse between clicks: a stroke ends where the mouse was moved.
void move_to(QWidget* w, QPoint at)
{
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

void draw_on_glyph(char_editor* canvas, int x1, int y1, int x2, int y2)
{
    const QPoint a = char_editor::cell_to_pixel(x1, y1), b = char_editor::cell_to_pixel(x2, y2);
    move_to(canvas, a);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, a);
    move_to(canvas, b);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, b);
}

} // namespace ostrel_test
