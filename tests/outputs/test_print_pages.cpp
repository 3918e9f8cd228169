// Where the scene lands on the paper: the three page mappings with their rounding, the
// fit scale and its percentage, the drawing's centre, and the colours of 'B' mode that
// always come back. Real PDF files are the business of test_print_pdf.
#include "support/fixtures.h"
#include "support/test_main.h"

#include "model/tables.h"
#include "editor/editor_state.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "outputs/print_pages.h"

using namespace ostrel_test;

namespace {

// At this resolution one scene unit is one pixel: the mappings read as plain sums.
constexpr double unit_dpi = 100000.0;

QPointF mapped(const QTransform& m, double x, double y)
{
    return m.map(QPointF(x, y));
}

} // namespace

class test_print_pages : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void fit_scale_percentages_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.7071") << 0.7071 << "70%";
        QTest::newRow("0.989") << 0.989 << "98%";
        QTest::newRow("0.9895 rounds up") << 0.9895 << "100%";
        QTest::newRow("0.995") << 0.995 << "100%";
        QTest::newRow("1.0149") << 1.0149 << "100%";
        QTest::newRow("1.0195") << 1.0195 << "102%";
        QTest::newRow("1.03") << 1.03 << "103%";
        QTest::newRow("2.0") << 2.0 << "200%";
    }
    void fit_scale_percentages()
    {
        QFETCH(double, scale);
        QFETCH(QString, text);
        QCOMPARE(fit_scale_percent(scale), text);
    }

    // Pages and paper at 1200 dpi, as the PDF printer sees A4 and A3: an A4 page fills
    // A4 paper of either orientation, an A3 page shrinks to 70 %, A4 on A3 grows to 141 %.
    void fit_scale_turns_the_paper_to_the_page_data()
    {
        QTest::addColumn<int>("page_row");
        QTest::addColumn<bool>("page_landscape");
        QTest::addColumn<QSize>("paper");
        QTest::addColumn<QString>("percent");
        const QSize a4_portrait(9921, 14031), a3_portrait(14031, 19843);
        const QSize a4_landscape = a4_portrait.transposed();
        QTest::newRow("A4 landscape on A4 landscape") << 3 << true << a4_landscape << "100%";
        QTest::newRow("A4 landscape on A4 portrait") << 3 << true << a4_portrait << "100%";
        QTest::newRow("A4 portrait on A4 landscape") << 3 << false << a4_landscape << "100%";
        QTest::newRow("A3 landscape on A4 portrait") << 2 << true << a4_portrait << "70%";
        QTest::newRow("A4 portrait on A3 portrait") << 3 << false << a3_portrait << "141%";
        QTest::newRow("Letter on A4") << 20 << true << a4_portrait << "97%";
    }
    void fit_scale_turns_the_paper_to_the_page()
    {
        QFETCH(int, page_row);
        QFETCH(bool, page_landscape);
        QFETCH(QSize, paper);
        QFETCH(QString, percent);
        const paper_format& row = paper_size_table[page_row];
        const qint32 w = page_landscape ? row.width : row.height;
        const qint32 h = page_landscape ? row.height : row.width;
        QCOMPARE(fit_scale_percent(fit_scale(w, h, 1200, 1200, paper)), percent);
    }

    // The centre of the drawing: the integer half of first and last covered coordinate,
    // over every object's display rectangle, moving ones where they are dragged to.
    void drawing_centre_of_the_scene()
    {
        document_fixture doc(document_fixture::BOARD);
        QCOMPARE(rect_centre(drawing_extent(doc.scene)), QPoint(0, 0));
        object_data* a = doc.object(OBJ_RECTANGLE, LAYER_BOARD);
        a->bounds = QRect(QPoint(-7, -3), QPoint(10, 4));
        QCOMPARE(rect_centre(drawing_extent(doc.scene)), QPoint(1, 0)); // 3/2 and 1/2 toward zero
        object_data* b = doc.object(OBJ_RECTANGLE, LAYER_HELP);
        b->bounds = QRect(QPoint(-30, -21), QPoint(-20, -10));
        QCOMPARE(drawing_extent(doc.scene), QRect(QPoint(-30, -21), QPoint(10, 4)));
        QCOMPARE(rect_centre(drawing_extent(doc.scene)), QPoint(-10, -8)); // -20/2, -17/2
        b->moving = 1;
        move_offset = QPoint(100, 0);
        QCOMPARE(drawing_extent(doc.scene, move_offset), QRect(QPoint(-7, -21), QPoint(80, 4)));
        move_offset = QPoint();
    }

    // Project schematics centre the page (the scene origin) on the paper; symbol files
    // and boards centre their drawing. The paper's centre is the integer half of its
    // first and last pixel.
    void the_three_mappings_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<QPointF>("point"); // scene
        QTest::addColumn<QPointF>("pixel");
        const QPointF any(40, -20);
        // Paper 0..1000 x 0..601: centre (499, 300). Drawing centre c = (3, -3).
        QTest::newRow("schematic, origin on the centre")
            << int(PAGE_PROJECT_SCHEMATIC) << 0.5 << QPoint() << false << QPointF(0, 0) << QPointF(499, 300);
        QTest::newRow("schematic, scaled about the origin")
            << int(PAGE_PROJECT_SCHEMATIC) << 0.5 << QPoint() << false << any << QPointF(519, 290);
        QTest::newRow("symbol, drawing centre on the paper centre")
            << int(PAGE_SYMBOL) << 0.5 << QPoint() << false << QPointF(3, -3) << QPointF(499, 300);
        QTest::newRow("symbol, scaled about the drawing centre")
            << int(PAGE_SYMBOL) << 0.5 << QPoint() << false << QPointF(43, -23) << QPointF(519, 290);
        QTest::newRow("board 1:1") << int(PAGE_BOARD) << 1.0 << QPoint() << false << QPointF(3, -3)
                                   << QPointF(499, 300);
        QTest::newRow("board 2:1") << int(PAGE_BOARD) << 2.0 << QPoint() << false << QPointF(13, -3)
                                   << QPointF(519, 300);
        // k c = (1.5, -1.5) is rounded up to (2, -1): the page lands half a unit off.
        QTest::newRow("board 1:2, halves rounded up")
            << int(PAGE_BOARD) << 0.5 << QPoint() << false << QPointF(3, -3) << QPointF(498.5, 299.5);
        QTest::newRow("board 1:2 with offsets, each rounded up")
            << int(PAGE_BOARD) << 0.5 << QPoint(5, -5) << false << QPointF(3, -3) << QPointF(501.5, 297.5);
        QTest::newRow("board offset x moves right")
            << int(PAGE_BOARD) << 1.0 << QPoint(100, 0) << false << QPointF(3, -3) << QPointF(599, 300);
        QTest::newRow("board offset y moves down")
            << int(PAGE_BOARD) << 1.0 << QPoint(0, 100) << false << QPointF(3, -3) << QPointF(499, 400);
        QTest::newRow("mirrored, offset x moves left")
            << int(PAGE_BOARD) << 1.0 << QPoint(100, 0) << true << QPointF(3, -3) << QPointF(399, 300);
        QTest::newRow("mirrored about the centre line")
            << int(PAGE_BOARD) << 1.0 << QPoint() << true << QPointF(13, 7) << QPointF(489, 310);
        QTest::newRow("mirrored 2:1")
            << int(PAGE_BOARD) << 2.0 << QPoint(10, 0) << true << QPointF(13, -3) << QPointF(459, 300);
    }
    void the_three_mappings()
    {
        QFETCH(int, kind);
        QFETCH(double, scale);
        QFETCH(QPoint, offset);
        QFETCH(bool, mirror);
        QFETCH(QPointF, point);
        QFETCH(QPointF, pixel);
        page_placement place;
        place.kind = page_kind(kind);
        place.scale = scale;
        place.offset = offset;
        place.mirror_x = mirror;
        const QTransform m = page_transform(place, unit_dpi, unit_dpi, QRect(0, 0, 1000, 602), QPoint(3, -3));
        QCOMPARE(mapped(m, point.x(), point.y()), pixel);
    }

    // The resolution enters as dpi / 100000 per axis: one inch is dpi pixels, times k.
    void one_inch_is_dpi_pixels()
    {
        page_placement place;
        place.kind = PAGE_BOARD;
        place.scale = 2.0;
        const QTransform m = page_transform(place, 1200, 600, QRect(0, 0, 9921, 14031), QPoint());
        QCOMPARE(mapped(m, 100000, 100000) - mapped(m, 0, 0), QPointF(2400, 1200));
        QCOMPARE(mapped(m, 0, 0), QPointF(4960, 7015));
    }

    // 'B' mode makes every colour black and the board background white while it runs,
    // and puts all 27 back when it ends; the other modes touch nothing.
    void black_mode_colours_come_back()
    {
        const QColor marker(12, 34, 56, 200);
        layer_table[LAYER_WIRE].colour = marker;
        QList<QColor> before;
        for (const layer_entry& row : layer_table) before << row.colour;
        for (const layer_entry& row : colour_table) before << row.colour;
        {
            const print_colours black('B');
            for (const layer_entry& row : layer_table) QCOMPARE(row.colour, QColor(0, 0, 0));
            for (int i = 0; i < colour_count; ++i)
                QCOMPARE(colour_table[i].colour,
                         i == COLOUR_PCB_BACKGROUND ? QColor(255, 255, 255) : QColor(0, 0, 0));
        }
        QList<QColor> after;
        for (const layer_entry& row : layer_table) after << row.colour;
        for (const layer_entry& row : colour_table) after << row.colour;
        QCOMPARE(after, before);
        {
            const print_colours colour('C');
            const print_colours grey('G');
            QCOMPARE(layer_table[LAYER_WIRE].colour, marker);
        }
    }
};

OSTREL_TEST_MAIN(test_print_pages)
#include "test_print_pages.moc"
