// The object painter against reference renderings: each object is painted into one
// image and the primitive it must become, in device pixels, is drawn with plain QPainter
// calls into another; the two must be equal pixel for pixel.
#include "support/fixtures.h"
#include "support/render_compare.h"
#include "support/test_font.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/settings_table.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "files/glyph_files.h"
#include "model/component.h"
#include "model/scene.h"
#include "model/stroke_text.h"
#include "model/paint_context.h"
#include "editor/view_paint_state.h"

#include <QRandomGenerator>

#include <algorithm>
#include <climits>
#include <cmath>

using namespace ostrel_test;

namespace {

// Scene to pixels at scale s, the scene origin at pixel (dx, dy).
QTransform at_scale(double s, double dx = 0, double dy = 0)
{
    // The matrix has no rotation or shear, so a scene point (x, y) lands on pixel (x * s + dx, y *
    // s + dy). At the scale 0.01 used in most tests, 100 length units make one pixel: 2000 becomes
    // 20, and a pen of 800 becomes 8 pixels.
    return QTransform(s, 0, 0, s, dx, dy);
}

// Builds an object whose geometry is a point list. The points and penwidth are in scene length
// units; a penwidth left at 0 gives the cosmetic one-pixel pen.
object_data* polygon_of(document_fixture& doc, quint8 kind, const QVector<QPoint>& points,
                        double penwidth = 0)
{
    // A ground plane is put on the top copper layer; the other kinds go to the normal layer.
    object_data* o = doc.object(kind, kind == OBJ_GROUNDPLANE ? LAYER_COPPER_TOP : LAYER_NORMAL);
    o->points = points;
    o->penwidth = penwidth;
    return o;
}

// Gives the pixel positions a point list must be painted at. The shift is added after rounding, so
// it is in whole pixels and not in length units: (2000, 2000) at 0.01 with shift (30, 40) gives
// (50, 60).
QVector<QPoint> scaled(const QVector<QPoint>& points, double s, QPoint shift = QPoint())
{
    QVector<QPoint> out;
    for (const QPoint& p : points) out << QPoint(qRound(p.x() * s), qRound(p.y() * s)) + shift;
    return out;
}

// A square plane outline and three hatch rows inside it.
const QVector<QPoint> plane_outline = {{2000, 2000}, {18000, 2000}, {18000, 18000}, {2000, 18000}};
// Entries are taken in pairs, 0 with 1, 2 with 3 and 4 with 5, and each pair is the two ends of
// one hatch segment. An odd entry at the end would have no partner.
const QVector<QPoint> plane_hatch = {{3000, 5000},   {17000, 5000}, {3000, 10000},
                                     {17000, 10000}, {3000, 15000}, {17000, 15000}};

} // namespace

// Each test builds objects in a fresh document_fixture, sets the global state the painter reads
// (move_offset, pcb_pad_via_filled, the view's tool mode and the like) and compares the painted
// image with one drawn by hand. A slot ending in _data fills a table, and Qt Test runs the slot of
// the same name once for each row of it.
class test_object_painter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and before each data row, so a move offset, pen or fill
    // mode set by one case does not reach the next.
    void init() { reset_program_state(); }

    // The rows fix the rule: when the mapped lengths in x and y differ by exactly one pixel, the
    // longer one loses that pixel and the line becomes a true diagonal. Signs are kept, so (-11,
    // 10) becomes (-10, 10). A difference of two is left alone, and so is (1, 0), which would
    // otherwise shrink to a point.
    void wire_ends_one_pixel_short_of_a_diagonal_are_corrected_data()
    {
        QTest::addColumn<QPoint>("end");      // mapped second end, the first at (0, 0)
        QTest::addColumn<QPoint>("expected"); // where it is drawn to
        QTest::addColumn<int>("penwidth");
        QTest::newRow("10,11") << QPoint(10, 11) << QPoint(10, 10) << 0;
        QTest::newRow("11,10") << QPoint(11, 10) << QPoint(10, 10) << 0;
        QTest::newRow("10,12 unchanged") << QPoint(10, 12) << QPoint(10, 12) << 0;
        QTest::newRow("-11,10") << QPoint(-11, 10) << QPoint(-10, 10) << 0;
        QTest::newRow("10,-11") << QPoint(10, -11) << QPoint(10, -10) << 0;
        QTest::newRow("-10,-11") << QPoint(-10, -11) << QPoint(-10, -10) << 0;
        QTest::newRow("horizontal unchanged") << QPoint(1, 0) << QPoint(1, 0) << 0;
        QTest::newRow("one pixel diagonal unchanged") << QPoint(1, 1) << QPoint(1, 1) << 0;
        QTest::newRow("2,1") << QPoint(2, 1) << QPoint(1, 1) << 0;
        QTest::newRow("10,11 wide") << QPoint(10, 11) << QPoint(10, 10) << 500;
        QTest::newRow("10,12 wide") << QPoint(10, 12) << QPoint(10, 12) << 500;
    }

    void wire_ends_one_pixel_short_of_a_diagonal_are_corrected()
    {
        QFETCH(QPoint, end);
        QFETCH(QPoint, expected);
        QFETCH(int, penwidth);
        document_fixture doc(document_fixture::BOARD);
        // The ends are multiplied by 100 and painted at scale 0.01, so they map to whole pixels
        // and the row's numbers are the pixel distances themselves: (10, 11) becomes node (1000,
        // 1100) and then pixel (110, 111).
        object_data* w =
            doc.wire(doc.node(0, 0), doc.node(end.x() * 100, end.y() * 100), LAYER_COPPER_TOP, penwidth);
        // The first end is moved away from the image corner so that rows with negative ends still
        // have room: (-11, 10) reaches x = 89.
        const QPoint origin(100, 100);
        OSTREL_COMPARE_IMAGES(painted(*w, at_scale(0.01, 100, 100)), reference([&](QPainter& p) {
                                  // 500 length units give a pen of 5 pixels and 0 gives the
                                  // cosmetic pen. The correction has to be the same for both.
                                  p.setPen(white_pen(penwidth / 100));
                                  p.drawLine(origin, origin + expected);
                              }));
    }

    void a_polyline_segment_starts_at_the_uncorrected_point()
    {
        document_fixture doc(document_fixture::SHEET);
        // In pixels from (20, 20) the vertices are (0, 0), (10, 11), (30, 11) and (41, 21). The
        // first segment is 10 by 11 and is drawn to (30, 30), yet the second starts at the real
        // vertex (30, 31). The third is 11 by 10 and is drawn to (60, 41) instead of (61, 41).
        object_data* line = polygon_of(doc, OBJ_POLYLINE, {{0, 0}, {1000, 1100}, {3000, 1100}, {4100, 2100}});
        OSTREL_COMPARE_IMAGES(painted(*line, at_scale(0.01, 20, 20)), reference([](QPainter& p) {
                                  p.setPen(white_pen(0));
                                  p.drawLine(QPoint(20, 20), QPoint(30, 30));
                                  p.drawLine(QPoint(30, 31), QPoint(50, 31));
                                  p.drawLine(QPoint(50, 31), QPoint(60, 41));
                              }));
        // A polyline of one point draws nothing.
        line->points = {{1000, 1000}};
        QCOMPARE(lit_pixels(painted(*line, at_scale(0.01))), 0);
    }

    void a_dragged_wire_moves_only_the_ends_whose_nodes_move()
    {
        document_fixture doc(document_fixture::SHEET);
        node_data* a = doc.node(2000, 2000);
        node_data* b = doc.node(12000, 2000);
        object_data* w = doc.wire(a, b, LAYER_WIRE, 0);
        // The offset is in length units, so 5000 is 50 pixels downwards at this scale.
        move_offset = QPoint(0, 5000);
        w->moving = 1;
        // Only node a is flagged, so its end goes from (20, 20) to (20, 70) while the end at b
        // stays at (120, 20). The wire is stretched and not shifted.
        a->moving = 1;
        OSTREL_COMPARE_IMAGES(painted(*w, at_scale(0.01)), reference([](QPainter& p) {
                                  p.setPen(white_pen(0));
                                  p.drawLine(QPoint(20, 70), QPoint(120, 20));
                              }));
        // Without its own flag the wire stays put, whatever its nodes do.
        w->moving = 0;
        // Node a is still flagged and the offset is still set here, so only the wire's own flag
        // can account for the line being back at y = 20.
        OSTREL_COMPARE_IMAGES(painted(*w, at_scale(0.01)), reference([](QPainter& p) {
                                  p.setPen(white_pen(0));
                                  p.drawLine(QPoint(20, 20), QPoint(120, 20));
                              }));
    }

    void node_editing_moves_only_the_edited_vertex()
    {
        document_fixture doc(document_fixture::SHEET);
        const QVector<QPoint> square = {{2000, 2000}, {12000, 2000}, {12000, 12000}, {2000, 12000}};
        object_data* polygon = polygon_of(doc, OBJ_POLYGON, square);
        polygon->moving = 1;
        move_offset = QPoint(3000, 4000);
        // The index counts from 0, so 2 is the corner (12000, 12000), at pixel (120, 120).
        doc.view->edit_vertex = 2;

        // The tool mode decides how the same offset and moving flag are used: with the node tool
        // only the vertex at edit_vertex moves, with the select tool all of them do. edit_vertex
        // stays 2 in the second half and must then have no effect.
        doc.view->tool_mode = TOOL_EDIT_NODE;
        QVector<QPoint> expected = scaled(square, 0.01);
        // The offset (3000, 4000) is 30 by 40 pixels, which puts the edited corner at (150, 160).
        // The other three corners keep their places.
        expected[2] += QPoint(30, 40);
        OSTREL_COMPARE_IMAGES(painted(*polygon, at_scale(0.01)), reference([&](QPainter& p) {
                                  p.setPen(white_pen(0));
                                  p.drawPolygon(expected.constData(), 4, Qt::OddEvenFill);
                              }));

        doc.view->tool_mode = TOOL_SELECT; // the whole polygon follows
        OSTREL_COMPARE_IMAGES(painted(*polygon, at_scale(0.01)), reference([&](QPainter& p) {
                                  p.setPen(white_pen(0));
                                  const QVector<QPoint> all = scaled(square, 0.01, QPoint(30, 40));
                                  p.drawPolygon(all.constData(), 4, Qt::OddEvenFill);
                              }));
    }

    void a_box_under_a_mirrored_matrix_covers_the_mirrored_area_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("filled");
        QTest::newRow("rectangle") << int(OBJ_RECTANGLE) << false;
        QTest::newRow("filled rectangle") << int(OBJ_RECTANGLE) << true;
        QTest::newRow("filled ellipse") << int(OBJ_ELLIPSE) << true;
    }

    // A negative m11 makes the mapped width negative. The painter must still cover the area
    // between the mapped corners, so the expected box is given with its left edge first and a
    // positive width.
    void a_box_under_a_mirrored_matrix_covers_the_mirrored_area()
    {
        QFETCH(int, kind);
        QFETCH(bool, filled);
        document_fixture doc(document_fixture::BOARD);
        object_data* box = doc.object(quint8(kind), LAYER_SILK_TOP);
        box->point1 = QPoint(10000, 5000);
        box->width = 5000;
        box->height = 3000;
        box->fillpolygon = filled;
        // m11 = -0.01: point1 maps to x = 400 - 100 = 300.
        const QTransform mirrored(-0.01, 0, 0, 0.01, 400, 0);
        // Guards the premise of the test: if point1 did not map to (300, 50), the expected
        // rectangle below would be wrong and the image comparison would say little.
        QCOMPARE(mirrored.map(box->point1), QPoint(300, 50));
        const QImage image = painted(*box, mirrored, 400, 200);
        OSTREL_COMPARE_IMAGES(image, reference(
                                         [&](QPainter& p) {
                                             p.setPen(white_pen(0));
                                             if (filled) p.setBrush(white_brush());
                                             // The width of 5000 is 50 pixels and runs to the left
                                             // of the mapped point1, from 300 back to 250. The
                                             // height is not mirrored and runs down from 50 by 30
                                             // pixels.
                                             const QRect r(250, 50, 50, 30); // x 250..299
                                             if (kind == OBJ_ELLIPSE)
                                                 p.drawEllipse(r);
                                             else
                                                 p.drawRect(r);
                                         },
                                         400, 200));
        // Checks the extent without relying on the reference drawing. A box running right from
        // point1 would have its leftmost lit column near 300.
        QCOMPARE(lit_box(image).left(), 250);
    }

    // Fill treats the pen differently by kind: a filled rectangle keeps its scaled outline pen,
    // while a filled polygon is outlined with the cosmetic pen whatever its penwidth is. An
    // unfilled polygon uses the scaled pen again.
    void box_outlines_keep_their_scaled_pen_and_filled_polygons_get_one_pixel()
    {
        document_fixture doc(document_fixture::SHEET);
        object_data* rect = doc.object(OBJ_RECTANGLE, LAYER_NORMAL);
        rect->point1 = QPoint(4000, 4000);
        rect->width = 10000;
        rect->height = 6000;
        rect->penwidth = 800; // 8 pixels
        rect->fillpolygon = 1;
        OSTREL_COMPARE_IMAGES(painted(*rect, at_scale(0.01)), reference([](QPainter& p) {
                                  p.setPen(white_pen(8));
                                  p.setBrush(white_brush());
                                  p.drawRect(QRect(40, 40, 100, 60));
                              }));

        const QVector<QPoint> triangle = {{2000, 2000}, {15000, 4000}, {6000, 16000}};
        object_data* polygon = polygon_of(doc, OBJ_POLYGON, triangle, 800);
        polygon->fillpolygon = 1;
        // The polygon has the same penwidth of 800 as the rectangle above, but because it is
        // filled the reference uses pen 0 and not 8.
        OSTREL_COMPARE_IMAGES(painted(*polygon, at_scale(0.01)), reference([&](QPainter& p) {
                                  p.setPen(white_pen(0));
                                  p.setBrush(white_brush());
                                  const QVector<QPoint> d = scaled(triangle, 0.01);
                                  p.drawPolygon(d.constData(), d.size(), Qt::OddEvenFill);
                              }));
        // Only the fill flag changes, so the 8 pixel pen now expected comes from that flag alone.
        polygon->fillpolygon = 0;
        OSTREL_COMPARE_IMAGES(painted(*polygon, at_scale(0.01)), reference([&](QPainter& p) {
                                  p.setPen(white_pen(8));
                                  const QVector<QPoint> d = scaled(triangle, 0.01);
                                  p.drawPolygon(d.constData(), d.size(), Qt::OddEvenFill);
                              }));
    }

    // The stroke width in pixels is scale * 600 * 2.6 for bold and scale * 600 * 1.8 for plain
    // text at font height 10, cut to a whole number. A result of 2 or less becomes the cosmetic
    // pen, written as 0 in the width column.
    void text_pens_of_two_pixels_or_less_are_cosmetic_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("width");
        QTest::newRow("bold at 0.001: 1.56 is cosmetic") << 0.001 << true << 0;
        QTest::newRow("bold at 0.002: 3.12") << 0.002 << true << 3;
        // 15.6 is cut to 15 and not rounded to 16; the plain row below goes from 10.8 to 10 in the
        // same way.
        QTest::newRow("bold at 0.01: 15.6") << 0.01 << true << 15;
        QTest::newRow("plain at 0.01: 10.8") << 0.01 << false << 10;
        // 2.7 is above two, but the fraction is cut before the comparison. The value tested is
        // therefore 2, and the pen is cosmetic.
        QTest::newRow("plain at 0.0025: 2.7 is cosmetic") << 0.0025 << false << 0;
    }

    void text_pens_of_two_pixels_or_less_are_cosmetic()
    {
        QFETCH(double, scale);
        QFETCH(bool, bold);
        QFETCH(int, width);
        test_font font;
        // The upright runs from (0, 0) to (0, -10) in glyph units and the dot lies at (3, -5).
        // Negative y is up, so the letter stands on the text's origin.
        font.add('I', 5, {{0, 0, 0, -10}}, {{3, -5}}); // an upright and a dot beside it
        document_fixture doc(document_fixture::BOARD);
        object_data* text = doc.text(20000, 60000, QStringLiteral("I"), LAYER_SILK_TOP, 10);
        text->bold = bold;
        text->update_bounds(active_view, file_type);
        const QTransform m = at_scale(scale, 20, 20);
        OSTREL_COMPARE_IMAGES(painted(*text, m), reference([&](QPainter& p) {
                                  p.setPen(white_pen(width));
                                  // One glyph unit is 10 x 60 = 600 length units.
                                  p.drawPoint(m.map(QPoint(20000 + 1800, 60000 - 3000)));
                                  // Mapping a QPoint rounds to whole pixels, so both ends are
                                  // already on the pixel grid when they reach QLineF. At scale
                                  // 0.002 the upright runs from (60, 140) to (60, 128), and the
                                  // dot at (63.6, 134) falls on (64, 134).
                                  p.drawLine(
                                      QLineF(m.map(QPoint(20000, 60000)), m.map(QPoint(20000, 54000))));
                              }));
    }

    // The four rows cover the cosmetic pen, a plain and a bold wide pen, and a scale at which much
    // of the text falls outside the image, where clipping must not change the pixels that remain.
    void a_text_in_the_shipped_font_is_exactly_its_strokes_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("bold");
        QTest::newRow("cosmetic") << 0.002 << false;
        QTest::newRow("wide") << 0.01 << false;
        QTest::newRow("bold wide") << 0.02 << true;
        QTest::newRow("mostly outside the image") << 0.06 << true;
    }

    // The overlapping strokes of many-stroke glyphs, against one call per stroke.
    void a_text_in_the_shipped_font_is_exactly_its_strokes()
    {
        QFETCH(double, scale);
        QFETCH(bool, bold);
        glyph_font font;
        load_glyph_folder(source_path(QStringLiteral("Internal_Vector_Font")), font);
        // The stroke font is set as a pointer to this local map, so it has to be taken back before
        // the map and its glyphs go away.
        set_stroke_font(&font);
        document_fixture doc(document_fixture::BOARD);
        object_data* text = doc.text(0, 0, QStringLiteral("R8@&%i;"), LAYER_SILK_TOP, 10);
        text->bold = bold;
        text->update_bounds(active_view, file_type);
        const QTransform m = at_scale(scale, 10, 150);
        QVector<QPoint> dots, ends;
        // Gives the layout in scene units: dots holds single points, and ends holds the segment
        // ends in pairs. The reference draws these one call at a time, so only the painting is
        // compared here and not the layout itself.
        text->text_to_strokes(text->text, 0, 0, dots, ends, active_view && active_view->is_schematic);
        // More than 100 ends means more than 50 segments. If the font had failed to load, both
        // images would be blank and would compare equal.
        QVERIFY(ends.size() > 100);
        const QImage image = painted(*text, m, 1000, 200);
        // The same width formula as in the test font rows, with 600 length units to a glyph unit
        // at font height 10. At 0.002 plain it gives 2.16, cut to 2 and so cosmetic; at 0.02 bold
        // it gives 31.2, cut to 31.
        const int width = int(scale * 600 * (bold ? 2.6 : 1.8));
        OSTREL_COMPARE_IMAGES(image, reference(
                                         [&](QPainter& p) {
                                             p.setPen(white_pen(width <= 2 ? 0 : width));
                                             for (const QPoint& d : dots) p.drawPoint(m.map(d));
                                             for (int i = 0; i < ends.size(); i += 2)
                                                 p.drawLine(QLineF(m.map(ends[i]), m.map(ends[i + 1])));
                                         },
                                         1000, 200));
        // The font is detached first, so the global pointer never refers to glyphs that have been
        // deleted.
        set_stroke_font(nullptr);
        qDeleteAll(font);
    }

    // A long text is laid out only where it can touch the image: the same pixels as the
    // whole layout, for random texts in the shipped font at random places, scales (the
    // cosmetic pen and wide ones), mirrorings, position letters, slants and mirror flags,
    // on sheets and boards, mostly outside the image or all across it.
    void a_long_text_paints_as_its_whole_layout_data()
    {
        QTest::addColumn<quint32>("seed");
        // The seed is the whole test case: a failing row can be repeated by its name, since the
        // generator gives the same sequence for the same seed.
        for (quint32 seed = 1; seed <= 24; ++seed) QTest::addRow("seed %u", seed) << seed;
    }
    void a_long_text_paints_as_its_whole_layout()
    {
        QFETCH(quint32, seed);
        // All choices below are drawn from this one sequence. Adding, removing or reordering a
        // draw changes the cases behind all the seeds.
        QRandomGenerator random(seed);
        glyph_font font;
        load_glyph_folder(source_path(QStringLiteral("Internal_Vector_Font")), font);
        set_stroke_font(&font);
        const bool board = random.bounded(2) == 1;
        document_fixture doc(board ? document_fixture::BOARD : document_fixture::SHEET);
        static const char16_t pool[] = u"AMWgjy.:;@&%#~ \u00e9\u20ac\u3042?01";
        // The size of a string literal includes its closing zero, which is left out so that it is
        // never picked as a character.
        const int pool_size = int(sizeof pool / sizeof pool[0]) - 1;
        // Draws from low up to but not including high, because bounded(x) returns a value in [0,
        // x).
        const auto real = [&random](double low, double high) { return low + random.bounded(high - low); };
        int lit = 0;
        for (int round = 0; round < 6; ++round) {
            // The first round close enough, and starting in the image, to be seen: a glyph
            // (about ten glyph units of 60 length units each per unit of font height) some
            // 20 to 80 pixels high.
            const qint8 height = qint8(random.bounded(1, 128));
            // In the first round a wanted pixel height is divided by the glyph height in length
            // units: 60 pixels at font height 10 is 60 / 6000 = 0.01. In later rounds the exponent
            // is drawn and not the scale, so each power of ten between 0.0001 and 0.1 is equally
            // likely.
            const double scale = round == 0 ? real(20.0, 80.0) / (600.0 * height) : std::pow(10.0, real(-4.0, -1.0));
            // Only the y scale takes this sign, so half of the matrices, on average, are mirrored
            // top to bottom.
            const double flip = random.bounded(2) ? -1.0 : 1.0;
            QTransform m(scale, 0, 0, flip * scale, real(-3000.0, 3000.0), real(-3000.0, 3000.0));
            // Starting in the image, or somewhere near it.
            const QPointF start = m.inverted().map(round == 0 ? QPointF(200, 150) : QPointF(real(-400.0, 800.0), real(-300.0, 600.0)));
            QString s;
            // Lengths run from 1001 to 3999, so each text is longer than the limit of 1000 that
            // culled_text_length is put back to below.
            for (int i = random.bounded(1001, 4000); i > 0; --i) s += QChar(pool[random.bounded(pool_size)]);
            // At the smallest scales a start near the image can be far out in the scene: 3000
            // pixels at 0.0001 are 30 million length units. The clamp holds the position within
            // 1.9 million either way before it is turned into an int.
            object_data* text = doc.text(int(std::clamp(start.x(), -1.9e6, 1.9e6)), int(std::clamp(start.y(), -1.9e6, 1.9e6)),
                                         s, board ? LAYER_SILK_TOP : LAYER_NORMAL, height);
            const char letters[] = {'R', 'L', 'T', 'B'};
            text->textposition = letters[random.bounded(4)];
            text->textmirror = quint8(random.bounded(2));
            text->italic = quint8(random.bounded(2));
            text->bold = quint8(random.bounded(2));
            // Has to follow the position letter, mirror, italic and bold settings, because the
            // bounds read just below must describe the text as it will be painted.
            text->update_bounds(active_view, file_type);
            // The first text is seen whichever way its letters run from its start: the
            // middle of its line in the middle of the image.
            if (round == 0) {
                const QPointF middle = m.map(QPointF(text->bounds.center()));
                // The translation is multiplied on the right, so it applies after the scaling and
                // counts in pixels. A middle mapped to (500, -50) is moved by (-300, 200) and ends
                // at (200, 150), the centre of the 400 by 300 image.
                m = m * QTransform::fromTranslate(200 - middle.x(), 150 - middle.y());
            }
            // Limit 0 puts the text on the culling path and INT_MAX keeps it off. The two images
            // therefore come from the same object and matrix and differ only in how much was laid
            // out.
            culled_text_length = 0;
            const QImage culled = painted(*text, m, 400, 300);
            culled_text_length = INT_MAX;
            const QImage whole = painted(*text, m, 400, 300);
            // Put back before the comparison, so the global is not left at INT_MAX whatever the
            // comparison does.
            culled_text_length = 1000;
            OSTREL_COMPARE_IMAGES(culled, whole);
            // An object of the same kind with no text set serves as the blank image. The count
            // goes up by one when the whole layout differs from it, that is, when some of the text
            // can be seen.
            lit += whole != painted(*doc.object(OBJ_TEXT, board ? LAYER_SILK_TOP : LAYER_NORMAL), m, 400, 300);
        }
        qInfo("%d of 6 texts lit the image", lit);
        // The first text lies across the image: a run of blank images compares nothing.
        QVERIFY(lit > 0);
        // As in the test above, the font is detached before its glyphs are deleted.
        set_stroke_font(nullptr);
        qDeleteAll(font);
    }

    void a_dragged_text_follows_the_move_offset()
    {
        test_font font;
        font.add('I', 5, {{0, 0, 0, -10}});
        document_fixture doc(document_fixture::BOARD);
        object_data* text = doc.text(2000, 9000, QStringLiteral("I"), LAYER_SILK_TOP, 10);
        text->update_bounds(active_view, file_type);
        text->moving = 1;
        // The origin (2000, 9000) plus the offset is (7000, 10000), pixel (70, 100). The upright
        // is 10 glyph units of 600 long, or 60 pixels, and so ends at y = 40. The plain pen is
        // 10.8 pixels, cut to 10.
        move_offset = QPoint(5000, 1000);
        OSTREL_COMPARE_IMAGES(painted(*text, at_scale(0.01)), reference([](QPainter& p) {
                                  p.setPen(white_pen(10));
                                  p.drawLine(QLineF(70, 100, 70, 40));
                              }));
    }

    // Each shape is run filled and as an outline. The sizes 6100, 2100 and 5100 have halves that
    // are not whole pixels, so they pin down where the painter rounds and where it cuts.
    void pads_in_both_modes_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("solid");
        for (bool solid : {true, false}) {
            const char* mode = solid ? "solid" : "outline";
            QTest::addRow("RR 60x20 %s", mode) << int(PAD_ROUNDED_RECTANGLE) << 6000 << 2000 << solid;
            QTest::addRow("RR 20x60 %s", mode) << int(PAD_ROUNDED_RECTANGLE) << 2000 << 6000 << solid;
            QTest::addRow("RR square %s", mode) << int(PAD_ROUNDED_RECTANGLE) << 4000 << 4000 << solid;
            QTest::addRow("R 61x21 %s", mode) << int(PAD_RECTANGLE) << 6100 << 2100 << solid;
            QTest::addRow("E 50x30 %s", mode) << int(PAD_ROUND) << 5000 << 3000 << solid;
            QTest::addRow("E 51 %s", mode) << int(PAD_ROUND) << 5100 << 5100 << solid;
        }
    }

    void pads_in_both_modes()
    {
        QFETCH(int, shape);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, solid);
        document_fixture doc(document_fixture::BOARD);
        object_data* pad =
            doc.pad(nullptr, doc.node(10000, 10000), 1, width, height, 3000, 7, 8, qint8(shape));
        // A global mode for pads and vias, not a property of the pad. When it is on the reference
        // takes only a brush, and when it is off only the cosmetic pen.
        pcb_pad_via_filled = solid;
        OSTREL_COMPARE_IMAGES(painted(*pad, at_scale(0.01)), reference([&](QPainter& p) {
                                  if (solid)
                                      p.setBrush(white_brush());
                                  else
                                      p.setPen(white_pen(0));
                                  const int w = width / 100, h = height / 100;
                                  // The box's corner is (x - width/2, y - height/2), mapped.
                                  const int x = qRound((10000 - width / 2) * 0.01);
                                  // Half the size is subtracted in length units and the result is
                                  // rounded once. A pad 6100 by 2100 starts at 69.5 and 89.5,
                                  // rounded to (70, 90), and is 61 by 21 pixels.
                                  const int y = qRound((10000 - height / 2) * 0.01);
                                  if (shape == PAD_ROUND) {
                                      // A round pad is built from its centre, with radii cut to
                                      // whole pixels. A size of 5100 gives a radius of 25 and a
                                      // box 50 pixels wide, one less than the 51 a rectangle of
                                      // that size would get.
                                      const int rx = width / 200, ry = height / 200;
                                      p.drawEllipse(QRect(100 - rx, 100 - ry, 2 * rx, 2 * ry));
                                  } else if (shape == PAD_RECTANGLE) {
                                      p.drawRect(QRect(x, y, w, h));
                                  } else {
                                      // The corner radius is half the shorter side: 10 pixels for
                                      // 60 by 20, and 20 for the square of 40, which makes it a
                                      // circle. AbsoluteSize makes Qt read the radii as pixels and
                                      // not as percentages of the box.
                                      const double r = std::min(width, height) * 0.01 * 0.5;
                                      p.drawRoundedRect(QRectF(x, y, w, h), r, r, Qt::AbsoluteSize);
                                  }
                              }));
    }

    void the_rounded_pad_is_an_obround_with_its_real_radius()
    {
        document_fixture doc(document_fixture::BOARD);
        object_data* pad =
            doc.pad(nullptr, doc.node(10000, 10000), 1, 6000, 2000, 3000, 7, 8, PAD_ROUNDED_RECTANGLE);
        pcb_pad_via_filled = 1;
        const QImage image = painted(*pad, at_scale(0.01));
        // The centre is at (100, 100) and the half sizes are 30 and 10, so the lit pixels run from
        // (70, 90) to (129, 109) inclusive.
        QCOMPARE(lit_box(image), QRect(70, 90, 60, 20));
        // The ends are half circles of radius 10: the corner pixels stay dark, the middle
        // of each end is lit.
        QCOMPARE(image.pixel(70, 90) & 0xffffff, 0u);
        // The mask drops the alpha byte, so an opaque black pixel counts as dark.
        QCOMPARE(image.pixel(129, 109) & 0xffffff, 0u);
        QVERIFY(image.pixel(70, 100) & 0xffffff);
        QVERIFY(image.pixel(129, 100) & 0xffffff);
        // Pads of a shape outside the table and pads without a node draw nothing.
        pad->shape = 3;
        QCOMPARE(lit_pixels(painted(*pad, at_scale(0.01))), 0);
        pad->shape = PAD_ROUND;
        pad->node1 = nullptr;
        QCOMPARE(lit_pixels(painted(*pad, at_scale(0.01))), 0);
    }

    void a_dragged_pad_follows_its_own_flag()
    {
        document_fixture doc(document_fixture::BOARD);
        object_data* via = doc.via(doc.node(5000, 5000), 4000, 2000);
        pcb_pad_via_filled = 1;
        move_offset = QPoint(6000, 0);
        // The flag is set on the via and not on its node, and that is enough to move it: the
        // centre goes from x = 5000 to 11000. With a radius of 20 pixels the circle starts at 110
        // - 20 = 90.
        via->moving = 1;
        OSTREL_COMPARE_IMAGES(painted(*via, at_scale(0.01)), reference([](QPainter& p) {
                                  p.setBrush(white_brush());
                                  p.drawEllipse(QRect(90, 30, 40, 40));
                              }));
    }

    // Sketch mode shows the dotted outline and no hatch. Filled mode shows the hatch, and adds the
    // outline only while an operation is in progress. The style sets the hatch pen: for a pitch of
    // 500, 5 pixels at this scale, it is 5, 2 or 1, and an unknown style falls back to the
    // cosmetic pen.
    void ground_planes_sketched_filled_and_edited_data()
    {
        QTest::addColumn<bool>("sketch");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("outline");    // the dotted outline is expected
        QTest::addColumn<int>("hatch_width"); // -1: no hatch expected
        QTest::newRow("sketch") << true << false << int(PLANE_FULL) << true << -1;
        QTest::newRow("sketch while editing") << true << true << int(PLANE_FULL) << true << -1;
        QTest::newRow("filled Full") << false << false << int(PLANE_FULL) << false << 5;
        QTest::newRow("filled Medium") << false << false << int(PLANE_MEDIUM) << false << 2;
        QTest::newRow("filled Thin") << false << false << int(PLANE_THIN) << false << 1;
        QTest::newRow("filled, unknown style") << false << false << 7 << false << 0;
        QTest::newRow("filled while drawn") << false << true << int(PLANE_FULL) << true << 5;
    }

    void ground_planes_sketched_filled_and_edited()
    {
        QFETCH(bool, sketch);
        QFETCH(bool, editing);
        QFETCH(int, style);
        QFETCH(bool, outline);
        QFETCH(int, hatch_width);
        // The window is needed because operation_in_progress is a member of the main window; the
        // editing rows set it there.
        test_window window;
        document_fixture doc(document_fixture::BOARD);
        object_data* plane = polygon_of(doc, OBJ_GROUNDPLANE, plane_outline, 1000);
        plane->lines = plane_hatch;
        plane->width = 500; // the grid pitch
        plane->shape = qint8(style);
        doc.view->ground_plane_sketch_mode = sketch;
        // The ground plane tool is active in all the rows, so the editing column alone decides
        // whether a filled plane also shows its outline.
        doc.view->tool_mode = TOOL_GROUND_PLANE;
        window->operation_in_progress = editing;
        OSTREL_COMPARE_IMAGES(painted(*plane, at_scale(0.01)), reference([&](QPainter& p) {
                                  if (outline) {
                                      p.setPen(white_pen(0, Qt::DotLine));
                                      const QVector<QPoint> d = scaled(plane_outline, 0.01);
                                      p.drawPolygon(d.constData(), d.size(), Qt::OddEvenFill);
                                  }
                                  if (hatch_width >= 0) {
                                      // The hatch width comes from the pitch and the style. The
                                      // plane's own penwidth of 1000 would be 10 pixels and
                                      // appears in none of the expected images.
                                      p.setPen(white_pen(hatch_width));
                                      for (int i = 0; i < plane_hatch.size(); i += 2)
                                          p.drawLine(plane_hatch[i] / 100, plane_hatch[i + 1] / 100);
                                  }
                              }));
        // The pen is shared by all the objects, so the dotted style used for the outline must be
        // taken back, or whatever is painted next would be dotted too.
        QCOMPARE(paint_pen.style(), Qt::SolidLine);
    }

    void a_plane_without_hatch_shows_its_dotted_outline()
    {
        document_fixture doc(document_fixture::BOARD);
        object_data* plane = polygon_of(doc, OBJ_GROUNDPLANE, plane_outline, 1000);
        plane->width = 500;
        // Sketch mode is off and no operation is in progress, so the outline expected here is due
        // only to the missing hatch. Without it such a plane would not be seen at all.
        doc.view->ground_plane_sketch_mode = 0;
        const QImage expected = reference([](QPainter& p) {
            p.setPen(white_pen(0, Qt::DotLine));
            const QVector<QPoint> d = scaled(plane_outline, 0.01);
            p.drawPolygon(d.constData(), d.size(), Qt::OddEvenFill);
        });
        OSTREL_COMPARE_IMAGES(painted(*plane, at_scale(0.01)), expected);
        // An unpaired last entry is no segment either.
        plane->lines = {{3000, 5000}};
        OSTREL_COMPARE_IMAGES(painted(*plane, at_scale(0.01)), expected);
    }

    void the_hatch_of_a_dragged_plane_stays_while_its_outline_moves()
    {
        test_window window;
        document_fixture doc(document_fixture::BOARD);
        object_data* plane = polygon_of(doc, OBJ_GROUNDPLANE, plane_outline, 1000);
        plane->lines = plane_hatch;
        plane->width = 500;
        plane->moving = 1;
        // The outline is expected 20 pixels to the right and 30 down, while the hatch lines keep
        // their stored coordinates.
        move_offset = QPoint(2000, 3000);
        doc.view->ground_plane_sketch_mode = 0;
        doc.view->tool_mode = TOOL_GROUND_PLANE;
        window->operation_in_progress = true;
        OSTREL_COMPARE_IMAGES(painted(*plane, at_scale(0.01)), reference([&](QPainter& p) {
                                  p.setPen(white_pen(0, Qt::DotLine));
                                  const QVector<QPoint> d = scaled(plane_outline, 0.01, QPoint(20, 30));
                                  p.drawPolygon(d.constData(), d.size(), Qt::OddEvenFill);
                                  p.setPen(white_pen(5));
                                  for (int i = 0; i < plane_hatch.size(); i += 2)
                                      p.drawLine(plane_hatch[i] / 100, plane_hatch[i + 1] / 100);
                              }));
    }

    // Edge k joins vertex k to vertex k - 1, and k = 0 wraps round to the last vertex, 3. An index
    // outside 0 to 3 must draw nothing and must not read past the points.
    void the_node_edit_edge_ends_at_the_edited_vertex_data()
    {
        QTest::addColumn<int>("vertex");
        QTest::addColumn<int>("from"); // -1: nothing drawn
        QTest::addColumn<int>("to");
        QTest::newRow("k = 0: the closing edge") << 0 << 0 << 3;
        QTest::newRow("k = 2") << 2 << 2 << 1;
        QTest::newRow("k = 3") << 3 << 3 << 2;
        QTest::newRow("k = 4: outside") << 4 << -1 << -1;
        QTest::newRow("k = -1: outside") << -1 << -1 << -1;
    }

    void the_node_edit_edge_ends_at_the_edited_vertex()
    {
        QFETCH(int, vertex);
        QFETCH(int, from);
        QFETCH(int, to);
        document_fixture doc(document_fixture::SHEET);
        const QVector<QPoint> square = {{2000, 2000}, {12000, 2000}, {12000, 12000}, {2000, 12000}};
        object_data* polygon = polygon_of(doc, OBJ_POLYGON, square, 300);
        polygon->fillpolygon = 1;
        // Edges are never shifted: the edited vertex is where the view has put it.
        polygon->moving = 1;
        move_offset = QPoint(5000, 5000);
        doc.view->tool_mode = TOOL_EDIT_NODE;
        doc.view->edit_vertex = vertex;
        // The image is made by hand because the call under test is paint_segment and not the whole
        // object painter.
        QImage image = black_image();
        {
            // The painter has a block of its own, so it is destroyed and has finished with the
            // image before the comparison reads it.
            QPainter p(&image);
            // The painter gets the matrix as an argument and draws in device pixels. Leaving a
            // world matrix enabled as well would allow a second transformation.
            p.setWorldMatrixEnabled(false);
            paint_pen.setColor(Qt::white);
            const QTransform m = at_scale(0.01);
            polygon->paint_segment(&p, &m, view_paint_state(active_view));
        }
        // Drawing one edge of the polygon must leave the object a polygon, with its type
        // unchanged.
        QCOMPARE(polygon->type, quint8(OBJ_POLYGON));
        OSTREL_COMPARE_IMAGES(image, reference([&](QPainter& p) {
                                  if (from < 0) return;
                                  // 300 length units are 3 pixels. The edge keeps the scaled pen
                                  // although the polygon is filled, unlike the outline of a filled
                                  // polygon painted whole.
                                  p.setPen(white_pen(3));
                                  p.drawLine(square[from] / 100, square[to] / 100);
                              }));
    }

    // Values no file should hold, at zooms far beyond the view's: nothing overflows
    // (the sanitizers watch), and the painter still returns.
    void absurd_values_paint_without_fault()
    {
        test_font font;
        font.add_digits_and_question_mark();
        document_fixture doc(document_fixture::BOARD);
        // The value still fits in 32 bits, but sums made with it need not: far plus the width of
        // 2000000000 is 3000000000, above the largest qint32, 2147483647.
        const qint32 far = 1000000000;
        node_data* a = doc.node(-far, far);
        node_data* b = doc.node(far, -far);
        QList<object_data*> objects;
        // Runs through the kind numbers and one beyond the last, so the case for an unknown kind
        // gets the extreme values too.
        for (quint8 kind = 0; kind <= 16; ++kind) {
            object_data* o = doc.object(kind, LAYER_COPPER_TOP);
            // A wire needs two different ends to be a line, so it runs from a to b across the
            // whole range. The other kinds get a node in the far corner.
            o->node1 = kind == OBJ_WIRE ? a : doc.node(far, far);
            o->node2 = b;
            o->point1 = QPoint(-far, -far);
            o->point2 = QPoint(far, far);
            o->points = {{-far, -far}, {far, 0}, {0, far}};
            o->lines = {{-far, 0}, {far, 0}};
            o->width = o->height = 2000000000;
            o->penwidth = 4e12;
            o->font_height = 127;
            o->text = QStringLiteral("88");
            o->text_origin = o->number_origin = QPoint(far, -far);
            o->textposition = 'R';
            o->shape = 2;
            o->fillpolygon = 1;
            o->moving = 1;
            objects << o;
        }
        move_offset = QPoint(far, far);
        doc.view->ground_plane_sketch_mode = 0;
        for (double scale : {1000.0, -1000.0, 1e-9})
            for (double pen : {4e12, -5.0, std::nan("")})
                for (object_data* o : qAsConst(objects)) {
                    // The widths are one far too large for an int, a negative one and a NaN. A NaN
                    // makes ordinary comparisons false, so a simple range check could let it
                    // through to the conversion to int.
                    o->penwidth = pen;
                    // The image is thrown away, since returning without a fault is all that is
                    // asked. Only m11 takes the sign of the scale, so -1000 is also a mirrored
                    // matrix.
                    painted(*o, QTransform(scale, 0, 0, std::fabs(scale), 3, 3), 8, 8);
                }
        // The widest pen Qt takes, not the width the pen had before.
        objects.first()->penwidth = 4e12;
        // A known small width is set first. If the painter left the pen alone for an oversized
        // value, 3 would still be there and the check below would fail.
        paint_pen.setWidth(3);
        painted(*objects.first(), QTransform(1000, 0, 0, 1000, 0, 0), 8, 8);
        QCOMPARE(paint_pen.width(), 32767);
    }

    // The caller chooses the colours and paint() must only use them. One object of each drawable
    // kind is painted in each fill and sketch mode, and the shared pen and brush are checked after
    // each.
    void painting_never_changes_a_colour()
    {
        test_window window;
        // With a main window the layout takes the window's font.
        load_glyph_folder(source_path(QStringLiteral("Internal_Vector_Font")), window->vector_font);
        document_fixture doc(document_fixture::BOARD);
        myComponent* comp = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("10k"));
        QList<object_data*> objects;
        objects << doc.wire(doc.node(0, 0), doc.node(5000, 3000), LAYER_COPPER_TOP, 500);
        objects << polygon_of(doc, OBJ_POLYLINE, {{0, 0}, {4000, 4000}}, 300);
        for (quint8 kind : {OBJ_ELLIPSE, OBJ_RECTANGLE}) {
            object_data* o = doc.object(kind, LAYER_SILK_TOP);
            o->width = o->height = 4000;
            o->fillpolygon = 1;
            objects << o;
        }
        objects << polygon_of(doc, OBJ_POLYGON, plane_outline, 200);
        objects.last()->fillpolygon = 1;
        objects << doc.text(1000, 1000, QStringLiteral("12"), LAYER_SILK_TOP);
        for (quint8 kind : {OBJ_IDENT, OBJ_VALUE}) {
            object_data* o = doc.object(kind, LAYER_SILK_TOP);
            o->font_height = 10;
            o->textposition = 'R';
            // The ident and value objects have no text of their own set here; they are attached to
            // the component, which was made with the name R1 and the value 10k.
            comp->append_object(o);
            objects << o;
        }
        for (qint8 shape : {PAD_ROUND, PAD_RECTANGLE, PAD_ROUNDED_RECTANGLE})
            objects << doc.pad(comp, doc.node(8000, 8000), 1, 3000, 2000, 1000, 7, 8, shape);
        objects << doc.via(doc.node(9000, 2000), 3000, 1000);
        object_data* plane = polygon_of(doc, OBJ_GROUNDPLANE, plane_outline, 1000);
        plane->lines = plane_hatch;
        plane->width = 500;
        objects << plane;
        object_data* edge = polygon_of(doc, OBJ_POLYGON, plane_outline, 200);
        // The object is built as a polygon to get its points and pen, and is then turned into an
        // edge.
        edge->type = OBJ_EDGE;
        objects << edge;
        for (quint8 kind : {OBJ_PIN, OBJ_PORT, OBJ_POWER}) {
            object_data* o = doc.object(kind, LAYER_NORMAL);
            o->node1 = doc.node(3000, 3000);
            o->textposition = 'R';
            o->shape = 1;
            o->fillpolygon = 1;
            o->text = QStringLiteral("1");
            o->font_height = 10;
            o->owner = comp;
            objects << o;
        }
        for (object_data* o : objects) o->update_bounds(active_view, file_type);
        // Set again after the bounds pass, so that the object is painted as an edge whatever that
        // pass has done to its type.
        edge->type = OBJ_EDGE;
        window->operation_in_progress = true;
        // With the ground plane tool active and an operation in progress, the plane draws its
        // dotted outline in filled mode as well, so the check on the pen style covers that path
        // too.
        doc.view->tool_mode = TOOL_GROUND_PLANE;

        // The two colours differ, so a pen and brush that had been swapped would be noticed, and
        // neither is black, so what is drawn shows up on the black image.
        const QColor pen_colour(255, 0, 255), brush_colour(0, 255, 255);
        for (quint8 filled : {quint8(0), quint8(1)})
            for (quint8 sketch : {quint8(0), quint8(1)})
                for (object_data* o : qAsConst(objects)) {
                    pcb_pad_via_filled = filled;
                    doc.view->ground_plane_sketch_mode = sketch;
                    // The colours are set before each object, so a change made by one object is
                    // reported for that object and not for the ones after it.
                    paint_pen.setColor(pen_colour);
                    paint_brush.setColor(brush_colour);
                    QImage image = black_image();
                    QPainter p(&image);
                    p.setWorldMatrixEnabled(false);
                    const QTransform m = at_scale(0.01, 50, 50);
                    o->paint(&p, &m, view_paint_state(active_view));
                    // Painting is ended explicitly, because the image is read while the painter is
                    // still in scope.
                    p.end();
                    // The number of the kind is the failure message, which tells the objects of
                    // the loop apart.
                    const QByteArray what = QByteArray::number(o->type);
                    // An object that drew nothing would pass the colour checks without testing
                    // anything.
                    QVERIFY2(lit_pixels(image) > 0, what.constData());
                    QVERIFY2(paint_pen.color() == pen_colour, what.constData());
                    QVERIFY2(paint_brush.color() == brush_colour, what.constData());
                    QVERIFY2(paint_pen.style() == Qt::SolidLine, what.constData());
                    // The round cap must survive as well, since the pen passes from one object to
                    // the next with all its settings.
                    QVERIFY2(paint_pen.capStyle() == Qt::RoundCap, what.constData());
                }

        // Kinds above the last draw nothing.
        object_data unknown(16);
        // The object is given points, so the empty image is due to its kind and not to a lack of
        // geometry.
        unknown.points = plane_outline;
        QCOMPARE(lit_pixels(painted(unknown, at_scale(0.01))), 0);
    }
};

// The class carries Q_OBJECT inside a source file, so the code moc generates for it has to be
// included here, after the class is complete.
OSTREL_TEST_MAIN(test_object_painter)
#include "test_object_painter.moc"
