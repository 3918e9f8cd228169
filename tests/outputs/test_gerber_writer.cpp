// The text of the Gerber files: the frame every file has, the apertures and draws of
// each kind of object, which layer's file takes which object, the Board and Drills
// file, and the files the format can't hold.
#include "support/fixtures.h"
#include "support/test_font.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/tables.h"
#include "editor/view.h"
#include "files/encodings.h"
#include "model/scene.h"
#include "outputs/gerber_writer.h"
#include "editor/view_paint_state.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <set>

using namespace ostrel_test;

namespace {

// Each whole-file comparison starts with these bytes, and the version is spelled out here while
// the writer gets it as version_string, so the two must change together. FSLAX24Y24 means leading
// zeros omitted, absolute coordinates, two integer and four decimal digits. The digit count of a
// coordinate therefore doesn't change its value: 00500 and 000500 both read as 0.05 inch.
const QByteArray header = "*G04 Gerber R-274X file produced by Ostrel 1.4.6*\n"
                          "%FSLAX24Y24*%\n"
                          "%MOIN*%\n"
                          "G01*\n";
// What a layer gives when nothing on it is written. The fallback aperture definition has no line
// break before M02, unlike the definitions in a file with objects, so body_of returns it without a
// trailing newline.
const QByteArray minimal = header + "%ADD10C,0.0550*%M02*\n";

// Writes one layer of the active scene with a writer of its own, so no aperture numbers carry over
// from an earlier call. The caller needs a document_fixture in place first. A layer the writer
// refuses comes back as "refused", which can't equal a real file because those start with the
// header.
QByteArray file_of(int layer, quint8 mode = 0, bool only_selected = false)
{
    gerber_writer writer(active_scene, mode, only_selected, version_string);
    QByteArray out;
    if (!writer.write_layer(out, layer)) return "refused";
    return out;
}

// The part of a file between the frame's header and its end code.
QByteArray body_of(int layer, quint8 mode = 0)
{
    // A file without the expected frame is returned whole behind "no file: ", so a failed
    // comparison prints what was really written instead of a wrongly cut piece. The 5 taken off
    // below is the length of "M02*" and its newline.
    const QByteArray text = file_of(layer, mode);
    if (!text.startsWith(header) || !text.endsWith("M02*\n")) return "no file: " + text;
    return text.mid(header.size(), text.size() - header.size() - 5);
}

// Adds an object with its pen and fill set but without geometry: the caller sets points, or point1
// with width and height, on the returned object. A polyline left without points is one of the
// cases tested.
object_data* shape(document_fixture& d, quint8 kind, quint8 layer, double pen, quint8 filled)
{
    object_data* o = d.object(kind, layer);
    o->penwidth = pen;
    o->fillpolygon = filled;
    return o;
}

// For the kinds described by a corner and a size. The corner is the top left one on screen, as
// scene y grows downwards: a box at 0,0 of 10000 x 5000 reaches Y-00500 in the file.
object_data* box(document_fixture& d, quint8 kind, int x, int y, int w, int h, double pen, quint8 filled,
                 quint8 layer = LAYER_SILK_TOP)
{
    object_data* o = shape(d, kind, layer, pen, filled);
    o->point1 = QPoint(x, y);
    o->width = w;
    o->height = h;
    return o;
}

// Counts operations by their code whatever their point, such as all draws with "D01*". The text is
// split at the newlines, so the ending must be given without one.
int lines_ending(const QByteArray& text, const QByteArray& end)
{
    int n = 0;
    for (const QByteArray& line : text.split('\n'))
        if (line.endsWith(end)) ++n;
    return n;
}

using board_builder = std::function<void(document_fixture&)>;

} // namespace

// Lets a test table hold builders in a column of its own and QFETCH get them back. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(board_builder)

class test_gerber_writer : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row, so the global
    // scene, view and tables that one row changed don't reach the next.
    void init() { reset_program_state(); }

    // A layer without objects, and the selection alone when nothing is selected, give
    // the frame and the one aperture every file defines, on the line of the end code.
    void an_empty_layer_is_the_minimal_file()
    {
        // The fixture has to exist before file_of is called, since the writer is given
        // active_scene and the objects made through the fixture are found there.
        document_fixture d(document_fixture::BOARD);
        QCOMPARE(file_of(LAYER_COPPER_TOP), minimal);
        d.wire(d.node(0, 0), d.node(10000, 0), LAYER_COPPER_TOP, 1500);
        QVERIFY(file_of(LAYER_COPPER_TOP) != minimal);
        // The track is on the layer but not selected, so the result must be the same minimal file
        // as before the track was added, not an aperture without draws.
        QCOMPARE(file_of(LAYER_COPPER_TOP, 0, true), minimal);
    }

    // A whole copper file: the apertures in the order the scene meets them, each object
    // selecting its own again; points in 1e-4 inch with y turned upwards.
    void a_copper_layer_as_text()
    {
        // The numbers are chosen to show truncation: scene units are 1e-5 inch, the file's 1e-4.
        // Pens of 1500 and 1509 both become 150 and share C,0.0150, the via's 5511 becomes 551,
        // and y 1169289 becomes -116928, cut towards zero and negated. A coordinate of 0 is
        // written as 1, hence X00001Y00001 for the origin.
        document_fixture d(document_fixture::BOARD);
        node_data* corner = d.node(50000, 0);
        node_data* end = d.node(50000, 20000);
        d.wire(d.node(0, 0), corner, LAYER_COPPER_TOP, 1500);
        d.pad(nullptr, d.node(10000, -10000), 1, 6000, 6000, 3149);
        d.wire(corner, end, LAYER_COPPER_TOP, 1509);
        d.via(end, 5511, 3149);
        // Added last, yet first in the bottom file below, ahead of the pad and the via: the order
        // is that of the scene's list, not that in which the objects were made.
        d.wire(d.node(-826770, 1169289), d.node(0, 0), LAYER_COPPER_BOTTOM, 2000);

        QCOMPARE(file_of(LAYER_COPPER_TOP), header + "%ADD10C,0.0150*%\n"
                                                     "%ADD11C,0.0600*%\n"
                                                     "%ADD12C,0.0551*%\n"
                                                     "D10*\n"
                                                     "X00001Y00001D02*\n"
                                                     "X005000Y00001D01*\n"
                                                     "D11*\n"
                                                     "X001000Y001000D03*\n"
                                                     "D10*\n"
                                                     "X005000Y00001D02*\n"
                                                     "X005000Y-002000D01*\n"
                                                     "D12*\n"
                                                     "X005000Y-002000D03*\n"
                                                     "M02*\n");
        // Every file numbers its own apertures from D10.
        QCOMPARE(body_of(LAYER_COPPER_BOTTOM), QByteArray("%ADD10C,0.0200*%\n"
                                                          "%ADD11C,0.0600*%\n"
                                                          "%ADD12C,0.0551*%\n"
                                                          "D10*\n"
                                                          "X-082677Y-116928D02*\n"
                                                          "X00001Y00001D01*\n"
                                                          "D11*\n"
                                                          "X001000Y001000D03*\n"
                                                          "D12*\n"
                                                          "X005000Y-002000D03*\n"));
    }

    // Pads by shape, at the origin: round and rectangular ones are flashes, a rounded
    // rectangle the stroke of its short side's circle along the long side, an
    // elliptical one the region of the outline the clearance test checks.
    void pads_by_shape_data()
    {
        // Each column is fetched by this name and type in pads_by_shape, and a mismatch stops the
        // row at run time, not at compile time.
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("round") << 0 << 6000 << 6000
                               << QByteArray("%ADD10C,0.0600*%\nD10*\nX00001Y00001D03*\n");
        QTest::newRow("rectangle") << 1 << 6000 << 3000
                                   << QByteArray("%ADD10R,0.0600X0.0300*%\nD10*\nX00001Y00001D03*\n");
        // The stroke runs from centre to centre of the two round ends, (8000 - 4000) / 2 = 2000 to
        // each side of the node, which is 200 in the file. The circle of 4000 adds the missing
        // half width at both ends, giving 8000 again.
        QTest::newRow("rounded, wide") << 2 << 8000 << 4000
                                       << QByteArray("%ADD10C,0.0400*%\nD10*\n"
                                                     "X-00200Y00001D02*\nX00200Y00001D01*\n");
        // The tall pad's stroke starts at the end with the larger scene y, which is the negative
        // one in the file. The order matters, because the text is compared byte by byte.
        QTest::newRow("rounded, tall") << 2 << 4000 << 8000
                                       << QByteArray("%ADD10C,0.0400*%\nD10*\n"
                                                     "X00001Y-00200D02*\nX00001Y00200D01*\n");
        // With equal sides the stroke has no length. The move and the draw to the same point are
        // still both written, so the circle is exposed once.
        QTest::newRow("rounded, square") << 2 << 5000 << 5000
                                         << QByteArray("%ADD10C,0.0500*%\nD10*\n"
                                                       "X00001Y00001D02*\nX00001Y00001D01*\n");
        // A shape number the writer doesn't know writes nothing and defines no aperture of its
        // own, so the fallback circle is all that is left. The same pad doesn't make the file a
        // refused one.
        QTest::newRow("unknown shape") << 5 << 6000 << 6000 << QByteArray("%ADD10C,0.0550*%");
    }
    void pads_by_shape()
    {
        // This local hides the helper function of the same name, which the test doesn't use.
        QFETCH(int, shape);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QByteArray, body);
        document_fixture d(document_fixture::BOARD);
        // The pad has a drill of 3149 in every row, and none of the expected texts contains
        // C,0.0314: in mode 0 the drill plays no part.
        d.pad(nullptr, d.node(0, 0), 1, width, height, 3149, 7, 8, qint8(shape));
        QCOMPARE(body_of(LAYER_COPPER_TOP), body);
    }

    void an_elliptical_pad_is_its_outline_as_a_region()
    {
        document_fixture d(document_fixture::BOARD);
        // Different width and height turn PAD_ROUND from a flash into a region. The right end is
        // at 10000 + 6000 / 2 = 13000, so the outline starts at X001300.
        object_data* pad = d.pad(nullptr, d.node(10000, 0), 1, 6000, 3000, 0, 7, 7, PAD_ROUND);
        const QByteArray body = body_of(LAYER_COPPER_TOP);
        // No aperture is needed for a region: only the one every file defines.
        QVERIFY2(body.startsWith("%ADD10C,0.0550*%\nG36*\nX001300Y00001D02*\n"), body.constData());
        QVERIFY(body.endsWith("X001300Y00001D01*\nG37*\n"));
        QVector<QPoint> outline;
        pad->ellipse_points(outline);
        // The 36 outline points give one move and 35 draws, and the last draw goes back to the
        // start, so there are 36 draws in all. The outline itself doesn't repeat its first point.
        QCOMPARE(outline.size(), 36);
        QCOMPARE(lines_ending(body, "D01*"), 36);
        // A quarter turn on: straight below the centre on screen, above it in the file.
        QVERIFY(body.contains("X001000Y-00150D01*\n"));
    }

    // Unfilled shapes are stroked as drawn; filled ellipses and rectangles are their
    // area and their edge drawn with the pen, filled polygons their area.
    void shapes_data()
    {
        // The builders are only stored here and run later, in shapes(). The ones that use the
        // local triangle capture it by value for that reason; a reference would be to a variable
        // that is gone by then.
        QTest::addColumn<board_builder>("build");
        QTest::addColumn<QByteArray>("body");
        const QByteArray rectangle_path = "X00001Y00001D02*\nX001000Y00001D01*\nX001000Y-00500D01*\n"
                                          "X00001Y-00500D01*\nX00001Y00001D01*\n";
        const QByteArray triangle_path = "X00001Y00001D02*\nX001000Y00001D01*\nX00001Y-001000D01*\n"
                                         "X00001Y00001D01*\n";
        const QVector<QPoint> triangle{{0, 0}, {10000, 0}, {0, 10000}};
        QTest::newRow("rectangle") << board_builder([](document_fixture& d) {
            box(d, OBJ_RECTANGLE, 0, 0, 10000, 5000, 1000, 0);
        }) << "%ADD10C,0.0100*%\nD10*\n" + rectangle_path;
        // The path appears twice: between G36 and G37 for the area, then as strokes. The strokes
        // widen the box by half the pen, 500 units on each side, which the region alone wouldn't
        // cover.
        QTest::newRow("filled rectangle")
            << board_builder([](document_fixture& d) { box(d, OBJ_RECTANGLE, 0, 0, 10000, 5000, 1000, 1); })
            << "%ADD10C,0.0100*%\nD10*\nG36*\n" + rectangle_path + "G37*\n" + rectangle_path;
        // The pen of 500.9 must give C,0.0050: it is cut to 50 units of 1e-4 inch, not rounded up
        // to 51 as a hatch line would be.
        QTest::newRow("polygon") << board_builder([triangle](document_fixture& d) {
            shape(d, OBJ_POLYGON, LAYER_SILK_TOP, 500.9, 0)->points = triangle;
        }) << "%ADD10C,0.0050*%\nD10*\n" + triangle_path;
        // The region has no stroke after it, unlike the filled rectangle, yet the pen's aperture
        // is still defined and selected before G36.
        QTest::newRow("filled polygon") << board_builder([triangle](document_fixture& d) {
            shape(d, OBJ_POLYGON, LAYER_SILK_TOP, 500, 1)->points = triangle;
        }) << "%ADD10C,0.0050*%\nD10*\nG36*\n" + triangle_path + "G37*\n";
        // Two points enclose no area, so the fill flag is passed over and the outline is stroked
        // there and back, closed like any polygon.
        QTest::newRow("filled polygon of two points") << board_builder([](document_fixture& d) {
            shape(d, OBJ_POLYGON, LAYER_SILK_TOP, 500, 1)->points = {{0, 0}, {10000, 0}};
        }) << QByteArray("%ADD10C,0.0050*%\nD10*\nX00001Y00001D02*\nX001000Y00001D01*\nX00001Y00001D01*\n");
        // A polyline ends at its last point, without the closing draw that a polygon gets.
        QTest::newRow("polyline") << board_builder([triangle](document_fixture& d) {
            shape(d, OBJ_POLYLINE, LAYER_SILK_TOP, 1000, 0)->points = triangle;
        }) << QByteArray("%ADD10C,0.0100*%\nD10*\nX00001Y00001D02*\nX001000Y00001D01*\nX00001Y-001000D01*\n");
        // One point leaves a single move with nothing drawn, though the aperture is defined. With
        // no points at all, the next row, not even the aperture is.
        QTest::newRow("polyline of one point") << board_builder([](document_fixture& d) {
            shape(d, OBJ_POLYLINE, LAYER_SILK_TOP, 1000, 0)->points = {{0, 0}};
        }) << QByteArray("%ADD10C,0.0100*%\nD10*\nX00001Y00001D02*\n");
        QTest::newRow("polyline without points")
            << board_builder([](document_fixture& d) { shape(d, OBJ_POLYLINE, LAYER_SILK_TOP, 1000, 0); })
            << QByteArray("%ADD10C,0.0550*%");
    }
    void shapes()
    {
        QFETCH(board_builder, build);
        QFETCH(QByteArray, body);
        document_fixture d(document_fixture::BOARD);
        build(d);
        QCOMPARE(body_of(LAYER_SILK_TOP), body);
    }

    // An ellipse follows the outline of its box that the clearance test checks: 72
    // points for one of 30000 x 10000, from the right end of its middle line.
    void ellipses_data()
    {
        QTest::addColumn<int>("filled");
        QTest::newRow("outline") << 0;
        QTest::newRow("filled") << 1;
    }
    void ellipses()
    {
        QFETCH(int, filled);
        document_fixture d(document_fixture::BOARD);
        // The right end of the middle line is at x 30000 and y 10000 / 2 = 5000, hence
        // X003000Y-00500. A filled ellipse is traced twice, once as a region and once with the
        // pen, so moves, draws and starting points double: 144 draws instead of 72.
        box(d, OBJ_ELLIPSE, 0, 0, 30000, 10000, 800, quint8(filled));
        const QByteArray body = body_of(LAYER_SILK_TOP);
        QVERIFY2(body.startsWith("%ADD10C,0.0080*%\nD10*\n"), body.constData());
        QCOMPARE(body.count("G36*\n"), filled);
        QCOMPARE(body.count("G37*\n"), filled);
        QCOMPARE(lines_ending(body, "D02*"), 1 + filled);
        QCOMPARE(lines_ending(body, "D01*"), 72 * (1 + filled));
        QCOMPARE(body.count("X003000Y-00500D02*\n"), 1 + filled);
    }

    // Texts and idents in the stroke font: the dots flashed, then the strokes, with the
    // circle of the pen they are painted with; values are never written.
    void texts_in_the_stroke_font()
    {
        test_font font;
        // At height 10 one font unit comes out as 600 scene units. The stroke to 5,-10 thus ends
        // 3000 right of and 6000 above the origin at 10000,20000, at X001300Y-001400, and the dot
        // at 2,-5 lands on X001120Y-001700.
        font.add('A', 8, {{0, 0, 5, -10}}, {{2, -5}});
        document_fixture d(document_fixture::BOARD);
        myComponent* c = d.component(QStringLiteral("R"), QStringLiteral("A"), QStringLiteral("AA"));
        // Both labels get the same text, place and layer, so a value that was written would show
        // up as a second copy of the three operations.
        for (quint8 kind : {OBJ_IDENT, OBJ_VALUE}) {
            object_data* label = d.object(kind, LAYER_SILK_TOP);
            c->append_object(label);
            label->text = QStringLiteral("A");
            label->font_height = 10;
            label->bold = 1;
            label->textposition = POS_RIGHT;
            label->text_origin = QPoint(10000, 20000);
        }
        QCOMPARE(body_of(LAYER_SILK_TOP), QByteArray("%ADD10C,0.0156*%\n"
                                                     "D10*\n"
                                                     "X001120Y-001700D03*\n"
                                                     "X001000Y-002000D02*\n"
                                                     "X001300Y-001400D01*\n"));
    }

    // A text's circle is the pen the painter strokes it with: painted at 1e-4 inch per
    // pixel, the pen is as many pixels wide as the circle has units of 1e-4 inch.
    void texts_are_written_with_the_painters_pen_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("aperture");
        // The circles follow the height in proportion: 10.8 units of 1e-4 inch for each unit of
        // height, 15.6 when bold, cut to whole units. Height 8 gives 86.4, so 0.0086, and in bold
        // 124.8, so 0.0124. 127 is the largest height a qint8 holds.
        QTest::newRow("text 8") << int(OBJ_TEXT) << 8 << false << "C,0.0086";
        QTest::newRow("text 8 bold") << int(OBJ_TEXT) << 8 << true << "C,0.0124";
        QTest::newRow("text 15") << int(OBJ_TEXT) << 15 << false << "C,0.0162";
        QTest::newRow("ident 10 bold") << int(OBJ_IDENT) << 10 << true << "C,0.0156";
        QTest::newRow("ident 127") << int(OBJ_IDENT) << 127 << false << "C,0.1371";
    }
    void texts_are_written_with_the_painters_pen()
    {
        QFETCH(int, kind);
        QFETCH(int, height);
        QFETCH(bool, bold);
        QFETCH(QString, aperture);
        test_font font;
        font.add('H', 10, {{0, 0, 0, -12}, {8, 0, 8, -12}, {0, -6, 8, -6}});
        document_fixture d(document_fixture::BOARD);
        myComponent* c = d.component(QStringLiteral("R"), QStringLiteral("H"), QStringLiteral("1k"));
        object_data* label = d.object(quint8(kind), LAYER_SILK_TOP);
        // The ident is attached to the component, while the plain text stands in the scene by
        // itself.
        if (kind == OBJ_IDENT) c->append_object(label);
        label->text = QStringLiteral("H");
        label->font_height = qint8(height);
        label->bold = bold;
        label->textposition = POS_RIGHT;
        label->text_origin = QPoint(10000, 20000);

        gerber_writer writer(active_scene, 0, false, version_string);
        // The aperture is asked for before anything is written. The list after write_layer must
        // still hold this one text alone, so the question leaves no extra entry behind.
        QCOMPARE(writer.aperture_of(label), aperture);
        QByteArray out;
        QVERIFY(writer.write_layer(out, LAYER_SILK_TOP));
        QCOMPARE(writer.aperture_list.texts, QStringList{aperture});

        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        // The transform is handed to paint() as an argument. With the painter's own matrix off,
        // the width read back from its pen is in pixels.
        painter.setWorldMatrixEnabled(false);
        paint_pen.setColor(Qt::white);
        // One pixel is 10 scene units, or 1e-4 inch. The offsets bring the text's origin,
        // 10000,20000 and so 1000,2000 when scaled, to pixel 200,200 of the image.
        const QTransform tenth_mil(0.1, 0, 0, 0.1, -800, -1800);
        label->paint(&painter, &tenth_mil, view_paint_state(active_view));
        // Has to be read before end(), as a painter that is no longer active doesn't keep the pen
        // that the text was drawn with.
        const int pen = painter.pen().width();
        painter.end();
        // The left stroke of the H runs straight up from 200,200. A point 5 pixels to its right
        // and 50 above its foot lies within even the narrowest pen of the table, 86 pixels.
        // Without this check a text that was never painted could pass on the pen alone.
        QVERIFY2(qGray(image.pixel(205, 150)) > 127, "the text was not painted where it was laid out");
        QCOMPARE(QStringLiteral("C,%1").arg(pen / 10000.0, 0, 'f', 4), aperture);
    }

    // A ground plane writes the hatch it holds, with the line width of its style rounded
    // up to 1e-4 inch; an unpaired last entry and the outline are not written.
    void ground_plane_hatch_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("grid");
        QTest::addColumn<QByteArray>("aperture");
        // The line width is the grid for full, half of it for medium and a quarter for thin,
        // divided as integers. Thin at 2500 is 625, which is 62.5 units and becomes 63. Medium at
        // 1969 is 984 and becomes 99.
        QTest::newRow("full") << 0 << 2500 << QByteArray("C,0.0250");
        QTest::newRow("medium") << 1 << 2500 << QByteArray("C,0.0125");
        QTest::newRow("thin") << 2 << 2500 << QByteArray("C,0.0063");
        // A full plane's lines are as wide as their pitch, so cutting 1969 to 0.0196 would leave a
        // slit between neighbours. Rounding up to 0.0197 makes them overlap a little instead.
        QTest::newRow("full 1969") << 0 << 1969 << QByteArray("C,0.0197");
        QTest::newRow("medium 1969") << 1 << 1969 << QByteArray("C,0.0099");
        QTest::newRow("thin 1969") << 2 << 1969 << QByteArray("C,0.0050");
        QTest::newRow("full 2001") << 0 << 2001 << QByteArray("C,0.0201");
        // A width that is already a whole number of 1e-4 inch steps must stay as it is; adding a
        // step regardless would give 0.0201.
        QTest::newRow("full 2000") << 0 << 2000 << QByteArray("C,0.0200");
    }
    void ground_plane_hatch()
    {
        QFETCH(int, style);
        QFETCH(int, grid);
        QFETCH(QByteArray, aperture);
        document_fixture d(document_fixture::BOARD);
        // The pen of 1000 would show as C,0.0100 if it were used. The expected aperture comes from
        // the grid and style alone.
        object_data* plane = shape(d, OBJ_GROUNDPLANE, LAYER_COPPER_BOTTOM, 1000, 0);
        plane->shape = qint8(style);
        plane->width = grid;
        plane->points = {{0, 0}, {50000, 0}, {50000, 50000}};
        // The points are taken in pairs, one line from each: two lines here, with 7000,7000 left
        // over.
        plane->lines = {{0, 2500}, {40000, 2500}, {2500, 0}, {2500, 30000}, {7000, 7000}};
        QCOMPARE(body_of(LAYER_COPPER_BOTTOM), "%ADD10" + aperture + "*%\nD10*\n" +
                                                   "X00001Y-00250D02*\nX004000Y-00250D01*\n"
                                                   "X00250Y00001D02*\nX00250Y-003000D01*\n");
    }

    // Which file takes an object: copper by its span, masks over every pad and via of
    // their side, paste over the pads confined to their side; values never.
    void layer_of_each_object_data()
    {
        QTest::addColumn<board_builder>("build");
        QTest::addColumn<QStringList>("files");
        // The two numbers are the first and last copper layer of the pad, 7 being the top and 8
        // the bottom. File names in each row stand in the order of the layer numbers, because the
        // test collects them in that order.
        auto pad = [](int from, int to) {
            return board_builder([from, to](document_fixture& d) {
                d.pad(nullptr, d.node(0, 0), 1, 6000, 6000, 3149, quint8(from), quint8(to));
            });
        };
        // No paste on either side: a pad through the board isn't confined to one of them. The via
        // on the top layer alone gets none either, since paste is for pads.
        QTest::newRow("through pad") << pad(7, 8)
                                     << QStringList{"MaskTop", "CopperTop", "CopperBottom", "MaskBottom"};
        QTest::newRow("top pad") << pad(7, 7) << QStringList{"PasteTop", "MaskTop", "CopperTop"};
        QTest::newRow("bottom pad") << pad(8, 8) << QStringList{"CopperBottom", "MaskBottom", "PasteBottom"};
        QTest::newRow("through via") << board_builder([](document_fixture& d) {
            d.via(d.node(0, 0), 5511, 3149);
        }) << QStringList{"MaskTop", "CopperTop", "CopperBottom", "MaskBottom"};
        QTest::newRow("top via") << board_builder([](document_fixture& d) {
            d.via(d.node(0, 0), 5511, 3149, 7, 7);
        }) << QStringList{"MaskTop", "CopperTop"};
        QTest::newRow("bottom track") << board_builder([](document_fixture& d) {
            d.wire(d.node(0, 0), d.node(1000, 0), LAYER_COPPER_BOTTOM, 1000);
        }) << QStringList{"CopperBottom"};
        QTest::newRow("outline") << board_builder([](document_fixture& d) {
            box(d, OBJ_RECTANGLE, 0, 0, 1000, 1000, 500, 0, LAYER_BOARD);
        }) << QStringList{"Board"};
        QTest::newRow("help text") << board_builder([](document_fixture& d) {
            d.text(0, 0, QStringLiteral("?"), LAYER_HELP);
        }) << QStringList{"Help"};
        auto label = [](quint8 kind) {
            return board_builder([kind](document_fixture& d) {
                object_data* o = d.object(kind, LAYER_SILK_BOTTOM);
                o->text = QStringLiteral("?");
                o->font_height = 10;
            });
        };
        // The label belongs to no component and is still written, so the writer goes by the
        // object's kind here, not by its owner.
        QTest::newRow("ident") << label(OBJ_IDENT) << QStringList{"SilkBottom"};
        QTest::newRow("value") << label(OBJ_VALUE) << QStringList{};
        QTest::newRow("port") << label(OBJ_PORT) << QStringList{};
        // A record that lost its nodes (a damaged file) has nothing to stand on.
        QTest::newRow("wire without its end") << board_builder([](document_fixture& d) {
            d.wire(d.node(0, 0), d.node(1000, 0), LAYER_COPPER_TOP, 1000)->node2 = nullptr;
        }) << QStringList{};
        QTest::newRow("pad without its node") << board_builder([](document_fixture& d) {
            d.pad(nullptr, d.node(0, 0), 1, 6000, 6000, 3149)->node1 = nullptr;
        }) << QStringList{};
    }
    void layer_of_each_object()
    {
        QFETCH(board_builder, build);
        QFETCH(QStringList, files);
        test_font font;
        font.add_digits_and_question_mark();
        document_fixture d(document_fixture::BOARD);
        build(d);
        QStringList written;
        // Anything other than the minimal file counts as written, a refused layer included, so
        // each row's sizes have to fit the format.
        for (int layer = LAYER_BOARD; layer <= LAYER_HELP; ++layer)
            if (file_of(layer) != minimal) written << layer_key_name(layer);
        QCOMPARE(written, files);
    }

    // Texts that differ give apertures of their own; lengths that give one text share
    // one aperture, which each object selects again.
    void apertures_are_shared_by_text()
    {
        document_fixture d(document_fixture::BOARD);
        d.wire(d.node(0, 0), d.node(1000, 0), LAYER_COPPER_TOP, 1500);
        d.wire(d.node(0, 0), d.node(1000, 0), LAYER_COPPER_TOP, 2000);
        // 1509.7 becomes 150 and so the same text as 1500. The third track goes back to D10 after
        // D11, which makes two selections of D10 from one definition.
        d.wire(d.node(0, 0), d.node(1000, 0), LAYER_COPPER_TOP, 1509.7);
        gerber_writer writer(active_scene, 0, false, version_string);
        QByteArray out;
        QVERIFY(writer.write_layer(out, LAYER_COPPER_TOP));
        QCOMPARE(writer.aperture_list.codes, (QStringList{"D10", "D11"}));
        QCOMPARE(writer.aperture_list.texts, (QStringList{"C,0.0150", "C,0.0200"}));
        QCOMPARE(writer.find_aperture(QStringLiteral("C,0.0200")), QStringLiteral("D11"));
        QVERIFY(writer.find_aperture(QStringLiteral("C,0.0300")).isEmpty());
        // The newline and the star in the searched text keep the definition, which reads %ADD10C,
        // out of the count.
        QCOMPARE(out.count("D10*\n"), 2);
        QCOMPARE(out.count("D11*\n"), 1);
    }

    // Board and Drills: the Board layer's drawing and every pad and via through more
    // than one layer, each flashed at its drill whatever its shape; pads on one layer
    // are not drilled and stay out.
    void board_and_drills()
    {
        document_fixture d(document_fixture::BOARD);
        box(d, OBJ_RECTANGLE, -10000, -10000, 20000, 20000, 1000, 0, LAYER_BOARD);
        // Drilled at 3937, cut to C,0.0393. Neither the size of 6000 x 4000 nor the rectangle
        // shows in the expected text. The second pad differs in its span of 7 to 7, and that keeps
        // it out.
        d.pad(nullptr, d.node(5000, 0), 1, 6000, 4000, 3937, 7, 8, PAD_RECTANGLE);
        d.pad(nullptr, d.node(-5000, 0), 2, 6000, 4000, 0, 7, 7, PAD_RECTANGLE);
        d.via(d.node(0, 5000), 5511, 3149);
        // In mode 1 the copper tracks are left out as well, so no aperture or draw of this one
        // appears.
        d.wire(d.node(0, 0), d.node(1000, 0), LAYER_COPPER_TOP, 1000);
        // The scene lists the copper layers before the Board layer.
        QCOMPARE(body_of(LAYER_BOARD, 1), QByteArray("%ADD10C,0.0393*%\n"
                                                     "%ADD11C,0.0314*%\n"
                                                     "%ADD12C,0.0100*%\n"
                                                     "D10*\n"
                                                     "X00500Y00001D03*\n"
                                                     "D11*\n"
                                                     "X00001Y-00500D03*\n"
                                                     "D12*\n"
                                                     "X-001000Y001000D02*\n"
                                                     "X001000Y001000D01*\n"
                                                     "X001000Y-001000D01*\n"
                                                     "X-001000Y-001000D01*\n"
                                                     "X-001000Y001000D01*\n"));
    }

    // Only the selected objects, when asked: a selected footprint brings its pads.
    void only_selected_objects()
    {
        document_fixture d(document_fixture::BOARD);
        myComponent* c = d.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
        d.pad(c, d.node(0, 0), 1, 6000, 6000, 3149);
        d.wire(d.node(0, 0), d.node(1000, 0), LAYER_COPPER_TOP, 1000);
        // Selecting the component is enough for its pad to be written, while the track starting at
        // the same place isn't selected and must be missing.
        c->set_selected(1, active_view);
        QCOMPARE(file_of(LAYER_COPPER_TOP, 0, true),
                 header + "%ADD10C,0.0600*%\nD10*\nX00001Y00001D03*\nM02*\n");
    }

    // A size or a point of 100 inch or more has no text in the 2.4 format: the file is
    // refused as a whole rather than written with a number that overflows it.
    void lengths_beyond_the_format_data()
    {
        QTest::addColumn<board_builder>("build");
        QTest::addColumn<bool>("fits");
        auto pad = [](int width, int x) {
            return board_builder([width, x](document_fixture& d) {
                d.pad(nullptr, d.node(x, 0), 1, width, 6000, 3149, 7, 8, PAD_RECTANGLE);
            });
        };
        auto track = [](double pen) {
            return board_builder(
                [pen](document_fixture& d) { d.wire(d.node(0, 0), d.node(1000, 0), LAYER_COPPER_TOP, pen); });
        };
        // 9999999 is cut to 999999 units, or 99.9999 inch, the last value with two integer digits.
        // One scene unit more gives 100.0000.
        QTest::newRow("widest pad") << pad(9999999, 0) << true;
        QTest::newRow("pad too wide") << pad(10000000, 0) << false;
        QTest::newRow("farthest point") << pad(6000, -9999999) << true;
        QTest::newRow("point too far") << pad(6000, -10000000) << false;
        // Divided by ten this is still 1e11, more than a 32-bit integer holds, so the limit has to
        // be tested before the width is narrowed to one.
        QTest::newRow("pen too wide") << track(1e12) << false;
        // NaN compares false with any limit. A test that refuses only what is too large would let
        // it through, so this row expects the refusal explicitly.
        QTest::newRow("pen not a number") << track(std::numeric_limits<double>::quiet_NaN()) << false;
        // The corner at 9999000 fits, but the right side at 9999000 + 1000 = 10000000 doesn't.
        // Points worked out from a corner and a size need the check too.
        QTest::newRow("rectangle reaching too far") << board_builder([](document_fixture& d) {
            box(d, OBJ_RECTANGLE, 9999000, 0, 1000, 1000, 100, 0, LAYER_COPPER_TOP);
        }) << false;
    }
    void lengths_beyond_the_format()
    {
        QFETCH(board_builder, build);
        QFETCH(bool, fits);
        document_fixture d(document_fixture::BOARD);
        build(d);
        gerber_writer writer(active_scene, 0, false, version_string);
        // The earlier content shows that a refused layer leaves the caller's array untouched, with
        // no partial file in it, and that a written one replaces it.
        QByteArray out = "before";
        QCOMPARE(writer.write_layer(out, LAYER_COPPER_TOP), fits);
        QCOMPARE(out == "before", !fits);
        // The wide pad shows as an aperture size with a decimal point, the far one as a coordinate
        // without.
        if (fits) QVERIFY(out.contains("99.9999") || out.contains("-999999"));
    }

    // The files of a set written side by side are each exactly what one writer gives for
    // its layer alone: random boards with every kind the files take, every layer and one
    // twice, one file going nowhere, and in some boards a pad too wide for the format on
    // one copper side. Each written file that fitted, and only those, is finished once.
    void a_set_written_side_by_side_is_each_file_alone()
    {
        for (quint32 seed = 1; seed <= 12; ++seed) {
            // init() runs once for the whole test function, so each board in the loop needs its
            // own reset. The fixed seeds make the boards repeatable, and the row text names the
            // seed of a failure.
            reset_program_state();
            QRandomGenerator random(seed);
            document_fixture d(document_fixture::BOARD);
            // Up to 4 inches from the origin, far inside the format's 100, so that the wide pad
            // added below is the intended cause of a refusal.
            const auto coordinate = [&random] { return random.bounded(-400000, 400000); };
            // bounded() leaves out its upper end, hence the + 1 to include LAYER_HELP.
            const auto any_layer = [&random] { return quint8(random.bounded(LAYER_BOARD, LAYER_HELP + 1)); };
            for (int k = 0; k < 300; ++k) {
                switch (random.bounded(7)) {
                case 0:
                    // C++ doesn't fix the order in which arguments are evaluated, so one seed may
                    // place the nodes differently with another compiler. The test doesn't depend
                    // on it, since both results come from the same board.
                    d.wire(d.node(coordinate(), coordinate()), d.node(coordinate(), coordinate()), any_layer(),
                           random.bounded(100, 3000));
                    break;
                case 1:
                    d.text(coordinate(), coordinate(), QStringLiteral("R%1").arg(k), any_layer(),
                           qint8(random.bounded(4, 20)));
                    break;
                case 2: {
                    const quint8 from = quint8(random.bounded(LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM + 1));
                    // Either a pad on one side or one reaching down to the bottom, so the first
                    // layer is never below the last.
                    const quint8 to = random.bounded(2) ? from : quint8(LAYER_COPPER_BOTTOM);
                    d.pad(nullptr, d.node(coordinate(), coordinate()), k, random.bounded(1000, 9000),
                          random.bounded(1000, 9000), random.bounded(0, 5000), from, to,
                          qint8(random.bounded(3)));
                    break;
                }
                case 3:
                    d.via(d.node(coordinate(), coordinate()), random.bounded(2000, 8000), random.bounded(1000, 3000));
                    break;
                case 4: {
                    object_data* o = shape(d, random.bounded(2) ? OBJ_POLYGON : OBJ_POLYLINE, any_layer(),
                                           random.bounded(100, 2000), quint8(random.bounded(2)));
                    // One to five points, which includes filled polygons with too few points for
                    // an area. The count is drawn once, at the start of the loop.
                    for (int v = random.bounded(1, 6); v > 0; --v) o->points.append(QPoint(coordinate(), coordinate()));
                    break;
                }
                default:
                    box(d, random.bounded(2) ? OBJ_ELLIPSE : OBJ_RECTANGLE, coordinate(), coordinate(),
                        random.bounded(100, 30000), random.bounded(100, 30000), random.bounded(100, 2000),
                        quint8(random.bounded(2)), any_layer());
                    break;
                }
            }
            // Seeds 3, 6, 9 and 12 get a pad of 100 inch on the bottom side, so sets in which some
            // files are refused are compared as well as sets that fit.
            if (seed % 3 == 0)
                d.pad(nullptr, d.node(0, 0), 1, 10000000, 6000, 3149, LAYER_COPPER_BOTTOM, LAYER_COPPER_BOTTOM,
                      PAD_RECTANGLE);
            for (quint8 mode = 0; mode < 2; ++mode) {
                QList<int> layers;
                for (int layer = LAYER_BOARD; layer <= LAYER_HELP; ++layer) layers.append(layer);
                // The same layer twice in one set, each with its own device: neither file may
                // disturb the apertures or text of the other.
                layers.append(LAYER_SILK_TOP);
                // Each buffer points to its array and each device entry to its buffer, so both
                // live on the heap, where growing the vectors doesn't move them. The arrays are
                // declared first and so outlive the buffers that write into them.
                std::vector<std::unique_ptr<QByteArray>> texts;
                std::vector<std::unique_ptr<QBuffer>> buffers;
                std::vector<QIODevice*> devices;
                for (int i = 0; i < layers.size(); ++i) {
                    texts.push_back(std::make_unique<QByteArray>());
                    buffers.push_back(std::make_unique<QBuffer>(texts.back().get()));
                    buffers.back()->open(QIODevice::WriteOnly);
                    // File 4 has no device. It still gets a result with its fit and apertures, but
                    // no text and no finishing call.
                    devices.push_back(i == 4 ? nullptr : buffers.back().get());
                }
                std::mutex lock;
                // A multiset keeps repeats, so a file finished twice would make the final
                // comparison fail; a plain set would hide it.
                std::multiset<int> finished;
                const std::vector<gerber_file_result> results =
                    write_gerber_files(active_scene, mode, false, version_string, layers, devices,
                                       [&](int i, QString*) {
                                           // The callback may run on several threads at once,
                                           // hence the lock. It returns false for file 2 to stand
                                           // for a failed finish. The set is read later without
                                           // the lock, which relies on write_gerber_files
                                           // returning after the last callback.
                                           std::lock_guard<std::mutex> hold(lock);
                                           finished.insert(i);
                                           return i != 2;
                                       });
                QCOMPARE(int(results.size()), layers.size());
                std::multiset<int> expected_finished;
                // One writer serves every layer in turn. That works because write_layer starts a
                // new aperture list on each call, and the comparison of the lists below depends on
                // it.
                gerber_writer alone(active_scene, mode, false, version_string);
                for (int i = 0; i < layers.size(); ++i) {
                    const QString row = QStringLiteral("seed %1 mode %2 file %3").arg(seed).arg(mode).arg(i);
                    QByteArray text;
                    const bool fits = alone.write_layer(text, layers.at(i));
                    QVERIFY2(results[size_t(i)].fits == fits, qPrintable(row));
                    QVERIFY2(!results[size_t(i)].device_failed, qPrintable(row));
                    // Compared for refused files too, so the list must hold the same entries at
                    // the point of refusal in both ways of writing.
                    QVERIFY2(results[size_t(i)].apertures.codes == alone.aperture_list.codes &&
                                 results[size_t(i)].apertures.texts == alone.aperture_list.texts,
                             qPrintable(row));
                    // File 2 counts among the expected calls although its result must say it isn't
                    // finished: the callback was made, and its false is what the result reports.
                    if (fits && devices[size_t(i)]) {
                        QVERIFY2(*texts[size_t(i)] == text, qPrintable(row));
                        QVERIFY2(results[size_t(i)].finished == (i != 2), qPrintable(row));
                        expected_finished.insert(i);
                    } else {
                        QVERIFY2(!results[size_t(i)].finished, qPrintable(row));
                    }
                    if (i == 4) QVERIFY(texts[size_t(i)]->isEmpty());
                }
                QVERIFY(finished == expected_finished);
                // Makes sure the wide pad really caused a refusal; otherwise both ways could agree
                // on fitting and the case would go untested. It is limited to mode 0 because a pad
                // on a single layer isn't drilled and stays out of Board and Drills.
                if (seed % 3 == 0 && mode == 0) QVERIFY(!results[size_t(layers.indexOf(LAYER_COPPER_BOTTOM))].fits);
            }
        }
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so the moc output has
// to be included after it for its meta-object to be compiled.
OSTREL_TEST_MAIN(test_gerber_writer)
#include "test_gerber_writer.moc"
