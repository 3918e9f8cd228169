// Pins, partpins, ports and power symbols against reference renderings at scale 0.01:
// the strokes of each shape in each orientation, the unconnected marker, the texts and
// when partpins show.
#include "support/fixtures.h"
#include "support/render_compare.h"
#include "support/test_font.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/tables.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/scene.h"

using namespace ostrel_test;

namespace {

// The node of every symbol maps to pixel (100, 100).
const QTransform matrix(0.01, 0, 0, 0.01, 100, 100);

struct scene_line
{
    QPoint a, b;
};
using scene_lines = QVector<scene_line>;

// The symbol pen at scale 0.01: trunc(0.01 x 1000).
constexpr int symbol_pen = 10;

// The ends are mapped to whole pixels before drawing and the painter itself stays untransformed,
// so pen widths remain in pixels. The scene point (20000, 4000) becomes pixel (300, 140).
void draw_lines(QPainter& p, const scene_lines& lines)
{
    for (const scene_line& l : lines) p.drawLine(matrix.map(l.a), matrix.map(l.b));
}

// A wire on the node, so that no unconnected marker is drawn.
void wire_up(document_fixture& doc, node_data* n)
{
    doc.wire(n, doc.node(n->point.x() - 50000, n->point.y()), LAYER_WIRE, 0);
}

// Links the object and its node both ways, through node1 and terminal. It does not call
// update_bounds(): a caller does that once the text and flags are set, because the text origins
// are read after it.
object_data* symbol(document_fixture& doc, quint8 kind, node_data* at, qint8 shape, char letter)
{
    object_data* o = doc.object(kind, kind == OBJ_PIN ? LAYER_NORMAL : LAYER_WIRE);
    o->node1 = at;
    at->terminal = o;
    o->shape = shape;
    o->textposition = letter;
    o->font_height = 10;
    return o;
}

} // namespace

// Lets the list travel through QVariant, which addColumn() and QFETCH() rely on. It has to stand
// at global scope and before the first use; QVector<int>, used further down, is known to Qt
// without it.
Q_DECLARE_METATYPE(scene_lines)

class test_symbol_painter : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row. file_type, move_offset and active_view are globals
    // that one test changes and the next would otherwise inherit.
    void init() { reset_program_state(); }

    // In the 'R' frame a plain pin runs 20000 to the right. The clock adds a wedge from 4000 above
    // and below that end to a tip at 24000. The dot shortens the line to 15000 and puts a circle
    // of radius 2500 at 17500, which fills the gap up to 20000. The other letters turn this frame:
    // 'L' to the left, 'T' up and 'B' down.
    void pin_shapes_in_their_frames_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<char>("letter");
        QTest::addColumn<scene_lines>("lines");
        QTest::addColumn<QPoint>("circle"); // centre of the dot in scene units; (0, 0) none
        QTest::newRow("N R") << int(PIN_NONE) << 'R' << scene_lines{} << QPoint();
        QTest::newRow("L B") << int(PIN_LINE) << 'B' << scene_lines{{{0, 0}, {0, 20000}}} << QPoint();
        QTest::newRow("L L") << int(PIN_LINE) << 'L' << scene_lines{{{0, 0}, {-20000, 0}}} << QPoint();
        QTest::newRow("L T") << int(PIN_LINE) << 'T' << scene_lines{{{0, 0}, {0, -20000}}} << QPoint();
        QTest::newRow("C R") << int(PIN_CLOCK) << 'R'
                             << scene_lines{{{0, 0}, {20000, 0}},
                                            {{20000, 4000}, {24000, 0}},
                                            {{20000, -4000}, {24000, 0}}}
                             << QPoint();
        QTest::newRow("D R") << int(PIN_DOT) << 'R' << scene_lines{{{0, 0}, {15000, 0}}} << QPoint(17500, 0);
        QTest::newRow("D T") << int(PIN_DOT) << 'T' << scene_lines{{{0, 0}, {0, -15000}}}
                             << QPoint(0, -17500);
        QTest::newRow("DC B") << int(PIN_DOT_CLOCK) << 'B'
                              << scene_lines{{{0, 0}, {0, 15000}},
                                             {{4000, 20000}, {0, 24000}},
                                             {{-4000, 20000}, {0, 24000}}}
                              << QPoint(0, 17500);
        QTest::newRow("L with an unknown letter") << int(PIN_LINE) << 'X' << scene_lines{} << QPoint();
        // Neither an unknown shape nor an unknown letter falls back to a default: nothing is
        // drawn, not even the plain line.
        QTest::newRow("unknown shape") << 9 << 'R' << scene_lines{} << QPoint();
    }

    void pin_shapes_in_their_frames()
    {
        QFETCH(int, shape);
        QFETCH(char, letter);
        QFETCH(scene_lines, lines);
        QFETCH(QPoint, circle);
        document_fixture doc(document_fixture::SHEET);
        myComponent* comp = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QString());
        comp->pinnumbervisible = 0;
        node_data* n = doc.node(0, 0);
        object_data* pin = doc.pin(comp, n, 1, QString(), letter);
        pin->shape = qint8(shape);
        wire_up(doc, n);
        pin->update_bounds(active_view, file_type);
        OSTREL_COMPARE_IMAGES(painted(*pin, matrix), reference([&](QPainter& p) {
                                  p.setPen(white_pen(symbol_pen));
                                  draw_lines(p, lines);
                                  if (!circle.isNull()) {
                                      // Radius trunc(0.01 x 2500) = 25 pixels: a 50-pixel circle.
                                      const QPoint c = matrix.map(circle);
                                      // For "D R" the centre maps to (275, 100) and the box covers
                                      // x from 250 to 300, so the circle begins where the line
                                      // ends, at 15000 x 0.01 + 100 = 250.
                                      p.drawEllipse(QRect(c.x() - 25, c.y() - 25, 50, 50));
                                  }
                              }));
    }

    // The marker follows the wires of the node: it is there at first, goes when a wire is added
    // and returns when the wire is detached. With no shape, number or name the image holds nothing
    // else, so it can be compared as a whole.
    void the_unconnected_marker_shows_while_no_wire_reaches_the_node()
    {
        document_fixture doc(document_fixture::SHEET);
        node_data* n = doc.node(0, 0);
        object_data* pin = doc.pin(nullptr, n, 1, QString(), 'R');
        pin->shape = PIN_NONE;
        // No owner outside a symbol file: no number and no name either.
        pin->text = QStringLiteral("CLK");
        // A cross reaching 10 pixels each way from the node at (100, 100), drawn with pen width 0,
        // which Qt renders one pixel wide at any scale.
        const QImage marker = reference([](QPainter& p) {
            p.setPen(white_pen(0));
            p.drawLine(QPoint(90, 90), QPoint(110, 110));
            p.drawLine(QPoint(90, 110), QPoint(110, 90));
        });
        OSTREL_COMPARE_IMAGES(painted(*pin, matrix), marker);
        wire_up(doc, n);
        QCOMPARE(lit_pixels(painted(*pin, matrix)), 0);
        // Both sides of the link are undone. The wire has to be reached through the list before
        // the list is cleared, as first() needs a list that is not empty.
        n->wires.first()->node1 = nullptr;
        n->wires.clear();
        OSTREL_COMPARE_IMAGES(painted(*pin, matrix), marker);

        // Ports and power symbols carry it too.
        object_data* power = symbol(doc, OBJ_POWER, doc.node(0, 0), 9, 'R');
        OSTREL_COMPARE_IMAGES(painted(*power, matrix), marker);
    }

    void pin_numbers_and_names_follow_the_component_flags()
    {
        test_font font;
        font.add_digits_and_question_mark();
        document_fixture doc(document_fixture::SHEET);
        myComponent* comp = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QString());
        node_data* n = doc.node(0, 0);
        object_data* pin = doc.pin(comp, n, 7, QStringLiteral("5"), 'R');
        pin->shape = PIN_NONE;
        wire_up(doc, n);
        pin->update_bounds(active_view, file_type);
        QVector<QPoint> dots, ends;
        // Lays the text out through the pin itself, so that height and direction match, and draws
        // each pair of ends as one line. The origins are taken from the pin too; what the test
        // compares is which texts appear, that they start at those origins, and the pen.
        const auto text_at = [&](QPainter& p, const QString& s, QPoint origin) {
            pin->text_to_strokes(s, origin.x(), origin.y(), dots, ends,
                                 active_view && active_view->is_schematic);
            for (int i = 0; i < ends.size(); i += 2)
                p.drawLine(QLineF(matrix.map(ends[i]), matrix.map(ends[i + 1])));
        };
        // All four combinations are tried, so that each text is seen to depend on its own flag:
        // with number 1 and name 0 only the 7 may appear.
        for (int number = 0; number < 2; ++number)
            for (int name = 0; name < 2; ++name) {
                comp->pinnumbervisible = quint8(number);
                comp->pinnamevisible = quint8(name);
                // Repeated for each combination, so that number_origin and text_origin belong to
                // the flags just set.
                pin->update_bounds(active_view, file_type);
                OSTREL_COMPARE_IMAGES(painted(*pin, matrix, 400, 200),
                                      reference(
                                          [&](QPainter& p) {
                                              p.setPen(white_pen(10)); // 10.8
                                              if (number) text_at(p, QStringLiteral("7"), pin->number_origin);
                                              if (name) text_at(p, QStringLiteral("5"), pin->text_origin);
                                          },
                                          400, 200));
            }
    }

    // The letters stand a quarter turn from those of the pins: 'R' points up, 'T' left, 'L' down
    // and 'B' right. The lead runs from the node to the first part of the symbol, 2500 away for
    // the three grounds, 3000 for the circle and 5000 for the bar.
    void power_symbols_in_their_frames_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<char>("letter");
        QTest::addColumn<scene_lines>("lines");
        QTest::addColumn<QRect>("circle"); // scene box of the circle; null for none
        QTest::newRow("P R") << int(POWER_GROUND) << 'R'
                             << scene_lines{{{0, 0}, {0, -2500}},
                                            {{-6000, -2500}, {6000, -2500}},
                                            {{-4000, -4500}, {4000, -4500}},
                                            {{-2000, -6500}, {2000, -6500}}}
                             << QRect();
        QTest::newRow("P L") << int(POWER_GROUND) << 'L'
                             << scene_lines{{{0, 0}, {0, 2500}},
                                            {{-6000, 2500}, {6000, 2500}},
                                            {{-4000, 4500}, {4000, 4500}},
                                            {{-2000, 6500}, {2000, 6500}}}
                             << QRect();
        QTest::newRow("S B") << int(POWER_SIGNAL_GROUND) << 'B'
                             << scene_lines{{{0, 0}, {2500, 0}},
                                            {{2500, -4500}, {2500, 4500}},
                                            {{2500, -4500}, {7000, 0}},
                                            {{2500, 4500}, {7000, 0}}}
                             << QRect();
        QTest::newRow("E T") << int(POWER_EARTH) << 'T'
                             << scene_lines{{{0, 0}, {-2500, 0}},
                                            {{-2500, -6000}, {-2500, 6000}},
                                            {{-2500, -4000}, {-6500, -8000}},
                                            {{-2500, 0}, {-6500, -4000}},
                                            {{-2500, 4000}, {-6500, 0}}}
                             << QRect();
        // 'B' is the mirror image of 'T', not a half turn: x changes sign while y stays, so the
        // slanted strokes run towards smaller y in both. A half turn would send the first of them
        // from (2500, 4000) to (6500, 8000).
        QTest::newRow("E B") << int(POWER_EARTH) << 'B'
                             << scene_lines{{{0, 0}, {2500, 0}},
                                            {{2500, -6000}, {2500, 6000}},
                                            {{2500, -4000}, {6500, -8000}},
                                            {{2500, 0}, {6500, -4000}},
                                            {{2500, 4000}, {6500, 0}}}
                             << QRect();
        QTest::newRow("C R") << int(POWER_CIRCLE) << 'R' << scene_lines{{{0, 0}, {0, -3000}}}
                             << QRect(QPoint(-2000, -7000), QPoint(2000, -3000));
        QTest::newRow("C T") << int(POWER_CIRCLE) << 'T' << scene_lines{{{0, 0}, {-3000, 0}}}
                             << QRect(QPoint(-7000, -2000), QPoint(-3000, 2000));
        QTest::newRow("B L") << int(POWER_BAR) << 'L'
                             << scene_lines{{{0, 0}, {0, 5000}}, {{-5000, 5000}, {5000, 5000}}} << QRect();
        QTest::newRow("unknown letter") << int(POWER_BAR) << 'X' << scene_lines{} << QRect();
        QTest::newRow("unknown shape") << 5 << 'R' << scene_lines{} << QRect();
    }

    void power_symbols_in_their_frames()
    {
        QFETCH(int, shape);
        QFETCH(char, letter);
        QFETCH(scene_lines, lines);
        QFETCH(QRect, circle);
        document_fixture doc(document_fixture::SHEET);
        node_data* n = doc.node(0, 0);
        object_data* power = symbol(doc, OBJ_POWER, n, qint8(shape), letter);
        power->text = QStringLiteral("GND");
        wire_up(doc, n);
        power->update_bounds(active_view, file_type);
        OSTREL_COMPARE_IMAGES(painted(*power, matrix), reference([&](QPainter& p) {
                                  p.setPen(white_pen(symbol_pen));
                                  draw_lines(p, lines);
                                  if (!circle.isNull()) {
                                      const QPoint a = matrix.map(circle.topLeft());
                                      // The scene box's far corner, exclusive of Qt's -1.
                                      const QPoint b = matrix.map(circle.bottomRight() + QPoint(1, 1));
                                      // For "C R" the corners map to (80, 30) and (120, 70), a box
                                      // 40 pixels wide and high. It is built from a size because a
                                      // QRect made from two corner points counts the last pixel in
                                      // and would be 41 wide.
                                      p.drawEllipse(QRect(a, QSize(b.x() - a.x(), b.y() - a.y())));
                                  }
                              }));
    }

    void a_power_symbol_shows_its_name_only_when_asked()
    {
        test_font font;
        font.add_digits_and_question_mark();
        document_fixture doc(document_fixture::SHEET);
        node_data* n = doc.node(0, 0);
        object_data* power = symbol(doc, OBJ_POWER, n, 9, 'R'); // no strokes: only the name
        power->text = QStringLiteral("5");
        wire_up(doc, n);
        power->update_bounds(active_view, file_type);
        QCOMPARE(lit_pixels(painted(*power, matrix)), 0);
        // On a power symbol fillpolygon decides whether the name is shown; on a port it fills the
        // outline.
        power->fillpolygon = 1;
        // Called again after the flag has changed and before text_origin is read below.
        power->update_bounds(active_view, file_type);
        QVector<QPoint> dots, ends;
        power->text_to_strokes(power->text, power->text_origin.x(), power->text_origin.y(), dots, ends,
                               active_view && active_view->is_schematic);
        // Guards the comparison: with no strokes the reference would be blank, and a name that is
        // not drawn would pass.
        QVERIFY(!ends.isEmpty());
        OSTREL_COMPARE_IMAGES(painted(*power, matrix), reference([&](QPainter& p) {
                                  p.setPen(white_pen(10));
                                  for (int i = 0; i < ends.size(); i += 2)
                                      p.drawLine(QLineF(matrix.map(ends[i]), matrix.map(ends[i + 1])));
                              }));
    }

    void port_outlines_unfilled_and_filled_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<char>("letter");
        QTest::addColumn<bool>("filled");
        // The order in which the corners in port_outline_points are joined. Flat ends need only 3,
        // 2, 0, 1; a tip at the far end puts 4 between 2 and 0, and one at the near end adds 5
        // after 1. For "I R" the walk is (7500, 5000), (12500, 5000), (12500, -5000), (7500,
        // -5000), (2500, 0).
        QTest::addColumn<QVector<int>>("path");
        QTest::newRow("I R") << int(PORT_INPUT) << 'R' << false << QVector<int>{3, 2, 0, 1, 5};
        QTest::newRow("I R filled") << int(PORT_INPUT) << 'R' << true << QVector<int>{3, 2, 0, 1, 5};
        QTest::newRow("G L") << int(PORT_GENERIC) << 'L' << false << QVector<int>{3, 2, 0, 1};
        QTest::newRow("O T") << int(PORT_OUTPUT) << 'T' << false << QVector<int>{3, 2, 4, 0, 1};
        QTest::newRow("B B filled") << int(PORT_BIDIRECTIONAL) << 'B' << true
                                    << QVector<int>{3, 2, 4, 0, 1, 5};
    }

    void port_outlines_unfilled_and_filled()
    {
        QFETCH(int, shape);
        QFETCH(char, letter);
        QFETCH(bool, filled);
        QFETCH(QVector<int>, path);
        document_fixture doc(document_fixture::SHEET);
        node_data* n = doc.node(0, 0);
        object_data* port = symbol(doc, OBJ_PORT, n, qint8(shape), letter);
        port->fillpolygon = filled;
        wire_up(doc, n);
        port->update_bounds(active_view, file_type);
        port->port_outline(0, 0);
        QVector<QPoint> outline;
        // The shared array is copied into outline and lead_end before anything is painted, so the
        // reference does not depend on what painting leaves in it.
        for (int i : path) outline << matrix.map(port_outline_points[i]);
        const QPoint lead_end = matrix.map(port_outline_points[5]);
        OSTREL_COMPARE_IMAGES(painted(*port, matrix), reference([&](QPainter& p) {
                                  p.setPen(white_pen(symbol_pen));
                                  p.drawLine(QPoint(100, 100), lead_end);
                                  if (filled) {
                                      p.setBrush(white_brush());
                                      p.drawPolygon(outline.constData(), outline.size(), Qt::OddEvenFill);
                                  } else {
                                      // drawPolyline() does not join the last point to the first
                                      // as drawPolygon() does, so the first one is added again.
                                      outline << outline.first();
                                      p.drawPolyline(outline.constData(), outline.size());
                                  }
                              }));
        QCOMPARE(port->fillpolygon, quint8(filled));
    }

    // drill holds the part that a partpin belongs to. In a symbol file the partpin shows while
    // this equals the part of the library component: with drill 2 it is hidden at part 1 and drawn
    // at part 2.
    void partpins_show_only_for_the_gate_being_edited()
    {
        document_fixture doc(document_fixture::SYMBOL_FILE);
        myComponent* library = doc.view->library_component;
        QVERIFY(library);
        library->pinnumbervisible = 0;
        library->partcount = 2;
        library->part = 1;
        object_data* partpin = doc.object(OBJ_PARTPIN, LAYER_NORMAL);
        // The place comes from point1, as there is no node to take it from. The line of 20000
        // units ends at pixel 300, hence the image 400 pixels wide.
        partpin->point1 = QPoint(0, 0);
        partpin->shape = PIN_LINE;
        partpin->textposition = 'R';
        partpin->drill = 2;
        partpin->update_bounds(active_view, file_type);
        // No marker for a partpin: it has no node.
        const QImage line = reference(
            [](QPainter& p) {
                p.setPen(white_pen(symbol_pen));
                p.drawLine(QPoint(100, 100), QPoint(300, 100));
            },
            400, 200);
        QCOMPARE(lit_pixels(painted(*partpin, matrix, 400, 200)), 0);
        library->part = 2;
        OSTREL_COMPARE_IMAGES(painted(*partpin, matrix, 400, 200), line);
        // It follows a drag like the rest of the symbol.
        partpin->moving = 1;
        // 5000 units down are 50 pixels, so the line goes from y = 100 to 150. update_bounds() is
        // not called again: the shift is applied while painting.
        move_offset = QPoint(0, 5000);
        OSTREL_COMPARE_IMAGES(painted(*partpin, matrix, 400, 200), reference(
                                                                       [](QPainter& p) {
                                                                           p.setPen(white_pen(symbol_pen));
                                                                           p.drawLine(QPoint(100, 150),
                                                                                      QPoint(300, 150));
                                                                       },
                                                                       400, 200));
        partpin->moving = 0;

        // Without a part being edited, and outside symbol files, partpins never show.
        doc.view->library_component = nullptr;
        QCOMPARE(lit_pixels(painted(*partpin, matrix, 400, 200)), 0);
        // Put back so that in the loop below the file type is the only condition that fails; the
        // part still matches.
        doc.view->library_component = library;
        for (quint8 other : {quint8(FILE_PROJECT), quint8(FILE_FOOTPRINT), quint8(FILE_NONE)}) {
            file_type = other;
            QCOMPARE(lit_pixels(painted(*partpin, matrix, 400, 200)), 0);
        }
    }

    // The node has no wire here, so the unconnected marker is in the picture along with the
    // outline and the name, and has to shift with them.
    void moving_symbols_shift_with_their_texts()
    {
        test_font font;
        font.add_digits_and_question_mark();
        document_fixture doc(document_fixture::SHEET);
        node_data* n = doc.node(0, 0);
        object_data* port = symbol(doc, OBJ_PORT, n, PORT_GENERIC, 'R');
        port->text = QStringLiteral("12");
        port->update_bounds(active_view, file_type);
        const QImage still = painted(*port, matrix, 400, 200);
        port->moving = 1;
        // Multiples of 100 units, so the shift is exactly 30 and 20 pixels. A fraction of a pixel
        // could round differently from line to line and change the number of lit pixels.
        move_offset = QPoint(3000, 2000);
        const QImage moved = painted(*port, matrix, 400, 200);
        QCOMPARE(lit_pixels(moved), lit_pixels(still));
        QCOMPARE(lit_box(moved), lit_box(still).translated(30, 20));
    }
};

OSTREL_TEST_MAIN(test_symbol_painter)
#include "test_symbol_painter.moc"
