// The glyph canvas of the character editor: cells and pixels, strokes and dots drawn
// and erased with real mouse events, their undo and redo, and what is painted.
#include "support/test_main.h"

#include "dialogs/char_editor_canvas.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

// Moves arrive without a button (the canvas tracks the mouse). QTest's own move goes
// through the system cursor, which the offscreen platform does not deliver.
void move_to(QWidget* w, QPoint at)
{
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void click(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    move_to(w, at);
    QTest::mouseClick(w, button, Qt::NoModifier, at);
}

QPoint centre(int x, int y)
{
    return char_editor::cell_to_pixel(x, y);
}

// A pixel near a cell centre but not on it: every press lands somewhere in the cell.
QPoint inside(int x, int y)
{
    return centre(x, y) + QPoint(-11, 9);
}

QString strokes_of(const glyph_data& g)
{
    QStringList out;
    for (const glyph_stroke& s : g.strokes)
        out << QStringLiteral("%1,%2>%3,%4").arg(s.x1).arg(s.y1).arg(s.x2).arg(s.y2);
    return out.join(' ');
}

QString dots_of(const glyph_data& g)
{
    QStringList out;
    for (const glyph_dot& d : g.dots) out << QStringLiteral("%1,%2").arg(d.x).arg(d.y);
    return out.join(' ');
}

QColor pixel(char_editor& canvas, QPoint at)
{
    return canvas.grab().toImage().pixelColor(at);
}

const QColor white(255, 255, 255), black(0, 0, 0), red(255, 0, 0), light_grey(200, 200, 200),
    dark_grey(140, 140, 140);

} // namespace

class test_char_editor_canvas : public QObject
{
    Q_OBJECT

private slots:
    void cells_and_pixels_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QPoint>("cell");
        QTest::newRow("top left") << QPoint(0, 0) << QPoint(0, -14);
        QTest::newRow("centre of the baseline cell") << QPoint(15, 435) << QPoint(0, 0);
        QTest::newRow("last pixel of row 0") << QPoint(29, 449) << QPoint(0, 0);
        QTest::newRow("first descender row") << QPoint(30, 450) << QPoint(1, 1);
        QTest::newRow("bottom right cell") << QPoint(599, 599) << QPoint(19, 5);
        // The closing grid lines lie outside every cell: they give the nearest one.
        QTest::newRow("closing grid lines") << QPoint(600, 600) << QPoint(19, 5);
        QTest::newRow("far beyond, mouse held") << QPoint(5000, -4000) << QPoint(19, -14);
    }

    void cells_and_pixels()
    {
        QFETCH(QPoint, pixel);
        QFETCH(QPoint, cell);
        const glyph_cell c = char_editor::pixel_to_cell(pixel.x(), pixel.y());
        QCOMPARE(QPoint(c.x, c.y), cell);
        QCOMPARE(char_editor::cell_to_pixel(0, -14), QPoint(15, 15));
        QCOMPARE(char_editor::cell_to_pixel(19, 5), QPoint(585, 585));
        QCOMPARE(char_editor::cell_to_pixel(0, 0), QPoint(15, 435));
    }

    void fresh_canvas()
    {
        char_editor canvas;
        QCOMPARE(canvas.size(), QSize(601, 601));
        QCOMPARE(canvas.minimumSize(), canvas.maximumSize());
        QVERIFY(canvas.hasMouseTracking());
        QCOMPARE(canvas.frameShape(), QFrame::NoFrame);
        QCOMPARE(canvas.glyph_tool, 'D');
        QCOMPARE(int(canvas.glyph_pen_width), 42);
        QVERIFY(!canvas.line_started);
        QCOMPARE(canvas.hover_stroke, -1);
        QCOMPARE(canvas.hover_dot, -1);
    }

    // Two presses draw one stroke, with the red preview following the mouse between
    // them; undo takes exactly that stroke away and redo puts it back.
    void a_stroke_drawn_undone_and_redone()
    {
        char_editor canvas;
        canvas.glyph.advance = 20;
        click(&canvas, inside(2, -10));
        QVERIFY(canvas.line_started);
        QCOMPARE(canvas.undo_stack.count(), 0);
        move_to(&canvas, inside(8, 0));
        QCOMPARE(pixel(canvas, (centre(2, -10) + centre(8, 0)) / 2), red);

        QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, inside(8, 0));
        QVERIFY(!canvas.line_started);
        QCOMPARE(strokes_of(canvas.glyph), QStringLiteral("2,-10>8,0"));
        QCOMPARE(canvas.undo_stack.count(), 1);
        QCOMPARE(pixel(canvas, (centre(2, -10) + centre(8, 0)) / 2), black);

        canvas.undo_stack.undo();
        QCOMPARE(strokes_of(canvas.glyph), QString());
        QCOMPARE(pixel(canvas, (centre(2, -10) + centre(8, 0)) / 2), white);
        canvas.undo_stack.redo();
        QCOMPARE(strokes_of(canvas.glyph), QStringLiteral("2,-10>8,0"));
        QCOMPARE(pixel(canvas, centre(8, 0)), black);
    }

    void press_sequences_data()
    {
        QTest::addColumn<QList<QPoint>>("presses");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("strokes");
        QTest::addColumn<QString>("dots");
        QTest::addColumn<bool>("started");
        QTest::newRow("one cell twice: a dot")
            << QList<QPoint>{inside(4, -3), centre(4, -3)} << int(Qt::LeftButton) << ""
            << "4,-3" << false;
        QTest::newRow("two cells: a stroke")
            << QList<QPoint>{centre(0, 0), centre(6, -14)} << int(Qt::LeftButton) << "0,0>6,-14"
            << "" << false;
        QTest::newRow("a third press starts the next line")
            << QList<QPoint>{centre(0, 0), centre(6, -14), centre(6, -14)} << int(Qt::LeftButton)
            << "0,0>6,-14"
            << "" << true;
        QTest::newRow("lines do not chain")
            << QList<QPoint>{centre(0, 0), centre(1, 1), centre(2, 2), centre(3, 3)} << int(Qt::LeftButton)
            << "0,0>1,1 2,2>3,3"
            << "" << false;
        QTest::newRow("the right button draws too")
            << QList<QPoint>{centre(1, -1), centre(2, -2)} << int(Qt::RightButton) << "1,-1>2,-2"
            << "" << false;
        QTest::newRow("the middle button draws too")
            << QList<QPoint>{centre(5, 5), centre(5, 5)} << int(Qt::MiddleButton) << ""
            << "5,5" << false;
        QTest::newRow("closing grid line: the last cell")
            << QList<QPoint>{QPoint(600, 600), QPoint(1, 1)} << int(Qt::LeftButton) << "19,5>0,-14"
            << "" << false;
    }

    void press_sequences()
    {
        QFETCH(QList<QPoint>, presses);
        QFETCH(int, button);
        QFETCH(QString, strokes);
        QFETCH(QString, dots);
        QFETCH(bool, started);
        char_editor canvas;
        for (const QPoint& at : presses) click(&canvas, at, Qt::MouseButton(button));
        QCOMPARE(strokes_of(canvas.glyph), strokes);
        QCOMPARE(dots_of(canvas.glyph), dots);
        QCOMPARE(canvas.line_started, started);
        QCOMPARE(canvas.undo_stack.count(), canvas.glyph.strokes.size() + canvas.glyph.dots.size());
    }

    // The window system turns the second of two quick presses into a double click:
    // it still counts as the second press, so a double click on a cell is a dot.
    void a_double_click_is_a_dot()
    {
        char_editor canvas;
        const QPoint at = centre(7, -7);
        QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(&canvas, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(dots_of(canvas.glyph), QStringLiteral("7,-7"));
        QVERIFY(!canvas.line_started);
    }

    // A started line shows its first point in red while the mouse stays on it; the
    // line is given up without a step (what Escape and a tool change do).
    void a_cancelled_line_adds_nothing()
    {
        char_editor canvas;
        canvas.glyph.advance = 20;
        click(&canvas, centre(5, -5));
        QCOMPARE(pixel(canvas, centre(5, -5)), red);
        canvas.cancel_line();
        canvas.repaint();
        QCOMPARE(pixel(canvas, centre(5, -5)), white);
        click(&canvas, centre(9, -5));
        QVERIFY(canvas.line_started);
        QCOMPARE(canvas.undo_stack.count(), 0);
        QVERIFY(canvas.glyph.strokes.isEmpty() && canvas.glyph.dots.isEmpty());
    }

    // Where a dot lies on a stroke the dot is under the mouse and is what a press
    // erases; moving into empty space takes the highlight away at once, and a press
    // there erases nothing.
    void erasing_prefers_the_dot()
    {
        char_editor canvas;
        canvas.glyph.advance = 20;
        canvas.glyph.strokes = {glyph_stroke{0, -5, 10, -5}};
        canvas.glyph.dots = {glyph_dot{5, -5}};
        canvas.glyph_tool = 'E';

        move_to(&canvas, centre(5, -5) + QPoint(3, 2));
        QCOMPARE(canvas.hover_dot, 0);
        QCOMPARE(canvas.hover_stroke, -1);
        QCOMPARE(pixel(canvas, centre(5, -5)), red);
        QCOMPARE(pixel(canvas, centre(1, -5)), black); // the stroke is not highlighted

        move_to(&canvas, centre(15, 3));
        QCOMPARE(canvas.hover_dot, -1);
        QCOMPARE(canvas.hover_stroke, -1);
        QCOMPARE(pixel(canvas, centre(5, -5)), black);
        QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, centre(15, 3));
        QCOMPARE(canvas.undo_stack.count(), 0);

        click(&canvas, centre(5, -5));
        QCOMPARE(dots_of(canvas.glyph), QString());
        QCOMPARE(strokes_of(canvas.glyph), QStringLiteral("0,-5>10,-5"));
        QCOMPARE(canvas.hover_dot, -1);
        // The same press erases nothing more: the stroke needs a move onto it first.
        QCOMPARE(canvas.undo_stack.count(), 1);

        // Within half the pen of the stroke is on it; farther is not.
        move_to(&canvas, centre(3, -5) + QPoint(0, 20));
        QCOMPARE(canvas.hover_stroke, 0);
        move_to(&canvas, centre(3, -5) + QPoint(0, 23));
        QCOMPARE(canvas.hover_stroke, -1);
    }

    // Erasing the second of three strokes and undoing it puts it back second; redo
    // erases it again.
    void erase_and_undo_keep_the_order()
    {
        char_editor canvas;
        canvas.glyph.strokes = {glyph_stroke{0, -12, 10, -12}, glyph_stroke{0, -6, 10, -6},
                                glyph_stroke{0, 0, 10, 0}};
        canvas.glyph_tool = 'E';
        click(&canvas, centre(5, -6));
        QCOMPARE(strokes_of(canvas.glyph), QStringLiteral("0,-12>10,-12 0,0>10,0"));
        canvas.undo_stack.undo();
        QCOMPARE(strokes_of(canvas.glyph), QStringLiteral("0,-12>10,-12 0,-6>10,-6 0,0>10,0"));
        canvas.undo_stack.redo();
        QCOMPARE(strokes_of(canvas.glyph), QStringLiteral("0,-12>10,-12 0,0>10,0"));

        // Dots the same way.
        canvas.glyph.dots = {glyph_dot{2, 2}, glyph_dot{8, 2}, glyph_dot{14, 2}};
        click(&canvas, centre(8, 2));
        QCOMPARE(dots_of(canvas.glyph), QStringLiteral("2,2 14,2"));
        canvas.undo_stack.undo();
        QCOMPARE(dots_of(canvas.glyph), QStringLiteral("2,2 8,2 14,2"));
    }

    // After Undo took the highlighted stroke away, a press without a move erases
    // nothing and paints nothing for the stale index.
    void a_stale_highlight_erases_nothing()
    {
        char_editor canvas;
        canvas.glyph.advance = 20;
        click(&canvas, centre(2, -2));
        click(&canvas, centre(12, -2));
        canvas.glyph_tool = 'E';
        move_to(&canvas, centre(7, -2));
        QCOMPARE(canvas.hover_stroke, 0);
        canvas.undo_stack.undo();
        QCOMPARE(pixel(canvas, centre(7, -2)), white);
        QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, centre(7, -2));
        QVERIFY(canvas.glyph.strokes.isEmpty());
        QVERIFY(canvas.undo_stack.canRedo());
        QCOMPARE(canvas.undo_stack.index(), 0);
    }

    // Grid, baseline, the background glyph in light grey under the edited glyph in
    // black, and the shade over the columns beyond the width.
    void what_is_painted()
    {
        char_editor canvas;
        canvas.glyph.advance = 5;
        canvas.background_glyph.strokes = {glyph_stroke{1, -12, 1, 0}};
        canvas.background_glyph.dots = {glyph_dot{3, 3}};
        canvas.glyph.strokes = {glyph_stroke{0, -6, 12, -6}};
        const QImage image = canvas.grab().toImage();
        QCOMPARE(image.size(), QSize(601, 601));

        QCOMPARE(image.pixelColor(30, 100), light_grey); // a grid line
        QCOMPARE(image.pixelColor(100, 30), light_grey);
        QCOMPARE(image.pixelColor(100, 450), dark_grey); // the baseline under row 0
        QCOMPARE(image.pixelColor(100, 440), white);
        QCOMPARE(image.pixelColor(0, 0), light_grey);

        QCOMPARE(image.pixelColor(centre(1, -10)), light_grey); // background stroke alone
        QCOMPARE(image.pixelColor(centre(3, 3)), light_grey);   // background dot
        QCOMPARE(image.pixelColor(centre(1, -6)), black);       // both: the edited glyph on top
        QCOMPARE(image.pixelColor(centre(3, -6)), black);

        // Width 5: columns 5 on are shaded, the stroke included; the stroke is kept.
        QCOMPARE(image.pixelColor(155, 300), dark_grey);
        QCOMPARE(image.pixelColor(centre(10, -6)), dark_grey);
        QCOMPARE(image.pixelColor(149, 310), white);
        QCOMPARE(canvas.glyph.strokes.size(), 1);

        // Width 20 leaves only the closing grid line under the shade.
        canvas.glyph.advance = 20;
        const QImage wide = canvas.grab().toImage();
        QCOMPARE(wide.pixelColor(centre(10, -6)), black);
        QCOMPARE(wide.pixelColor(599, 310), white);
        QCOMPARE(wide.pixelColor(600, 300), dark_grey);
        QCOMPARE(wide.pixelColor(300, 600), light_grey);
    }
};

OSTREL_TEST_MAIN(test_char_editor_canvas)
#include "test_char_editor_canvas.moc"
