// The frame and title block of a project's schematic sheets: where the six texts go,
// which rows are drawn, the page numbers and the date. Drawn with the shipped font at
// 0.001 pixel per unit, the frame's bottom-right corner at pixel (390, 290).
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/scene.h"

#include <QDate>
#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

using namespace ostrel_test;

namespace {

// Indices into the view's title_texts, so the order must match that array. It is not the drawing
// order: DATE and PAGE share the lowest row and ORGANIZATION takes the top one.
enum { ORGANIZATION, TITLE, DOC_NUMBER, REVISION, DATE, PAGE };

// Written to the frame layer in init() and then searched for pixel by pixel with an exact match,
// so it must differ from the white background.
const QColor frame_colour(0, 0, 200);

// A4 landscape: the frame 1 cm inside the page.
constexpr qint64 rx = 1169289 / 2 - 39370;
// The page is centred on the scene origin, so half its size less 39370 units gives the frame's
// bottom-right corner (rx, ry), from which the block is measured.
constexpr qint64 ry = 826770 / 2 - 39370;

QTransform block_matrix()
{
    // Scales by 0.001 and shifts (rx, ry) to pixel (390, 290), so a row of 24000 units is 24
    // pixels high.
    return QTransform(0.001, 0, 0, 0.001, 390 - rx * 0.001, 290 - ry * 0.001);
}

QImage paint_block(myGraphicsView* view)
{
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QTransform m = block_matrix();
    painter.setWorldTransform(m);
    // Painting also has the effects that the tests read afterwards: it fills in the date and page
    // texts and sets each text's origin.
    view->paint_title_block(&painter, &m);
    painter.end();
    return image;
}

// The width of the text's bounds, measured by the geometry code itself.
qint64 bounds_width(const object_data* t)
{
    // Measures a fresh object with the same text properties, so the painted one is not disturbed.
    // A new property that affects the text's size has to be copied here too.
    object_data copy(OBJ_TEXT);
    copy.layerfrom = copy.layerto = t->layerfrom;
    copy.text = t->text;
    copy.font_height = t->font_height;
    copy.bold = t->bold;
    copy.italic = t->italic;
    copy.textposition = t->textposition;
    copy.update_bounds(active_view, file_type);
    return copy.display_rect(move_offset).width();
}

// Both ends are included and a single matching pixel is enough. Callers stop at x = 389, because
// the frame's right edge at 390 would match in every row.
bool frame_pixel_in_row(const QImage& image, int y, int from_x, int to_x)
{
    for (int x = from_x; x <= to_x; ++x)
        if (image.pixelColor(x, y) == frame_colour) return true;
    return false;
}

} // namespace

// Each test builds its sheets, lists them in schematic_views, paints, and then inspects the texts
// and pixels. The window is a member because it has to outlive the test body, with the font loaded
// into it by init().
class test_title_block : public QObject
{
    Q_OBJECT

    std::unique_ptr<test_window> window;

private slots:
    void init()
    {
        // The reset comes first, so that it cannot undo the settings below. vector_font_dir has to
        // be set before the font is loaded and is emptied again straight after.
        reset_program_state();
        window = std::make_unique<test_window>();
        vector_font_dir = source_path(QStringLiteral("Internal_Vector_Font"));
        (*window)->load_vector_font();
        vector_font_dir.clear();
        layer_table[LAYER_FRAME].colour = frame_colour;
    }

    void cleanup()
    {
        // The list holds plain pointers to views of fixtures local to the test, which are gone by
        // now, so it is emptied before anything else is torn down.
        schematic_views.clear();
        window.reset();
    }

    void texts_sit_in_their_cells()
    {
        document_fixture sheet(document_fixture::SHEET);
        schematic_views = {sheet.view};
        object_data* const* t = sheet.view->title_texts;
        const QImage image = paint_block(sheet.view);

        QCOMPARE(t[PAGE]->text, QStringLiteral("Page 1/1"));
        const qint64 h = 10, row = 24000;
        // Measured after painting, since the date and page texts are filled in by it. Each column
        // is one row height of padding plus its wider text.
        const qint64 a = row + std::max(bounds_width(t[DOC_NUMBER]), bounds_width(t[DATE]));
        const qint64 b = row + std::max(bounds_width(t[REVISION]), bounds_width(t[PAGE]));
        const qint64 c = row + std::max(bounds_width(t[ORGANIZATION]), bounds_width(t[TITLE]));
        QVERIFY(a > row && b > row && c > row);
        // The block is as wide as the larger of the full-width rows (c) and the two columns
        // together (a + b); the right column always takes b.
        const qint64 left = rx - std::max(c, a + b);
        const qint64 split = rx - b;
        const auto origin = [&](qint64 x, int rows_up) {
            return QPoint(int(x + 1200 * h), int(ry - rows_up * row + 1500 * h));
        };
        QCOMPARE(t[DATE]->text_origin, origin(left, 1));
        QCOMPARE(t[PAGE]->text_origin, origin(split, 1));
        QCOMPARE(t[DOC_NUMBER]->text_origin, origin(left, 2));
        QCOMPARE(t[REVISION]->text_origin, origin(split, 2));
        QCOMPARE(t[TITLE]->text_origin, origin(left, 3));
        QCOMPARE(t[ORGANIZATION]->text_origin, origin(left, 4));

        // Four rows of rules, 24 pixels apart above the frame's bottom edge.
        for (int y : {266, 242, 218, 194})
            QVERIFY2(frame_pixel_in_row(image, y, 380, 389), qPrintable(QString::number(y)));
        // A fifth rule would lie at 290 - 5 * 24 = 170, so its absence shows that the block ends
        // after four rows.
        QVERIFY(!frame_pixel_in_row(image, 170, 380, 389));
        // The frame's right edge and the bottom edge.
        QCOMPARE(image.pixelColor(390, 100), frame_colour);
        QCOMPARE(image.pixelColor(100, 290), frame_colour);
    }

    void empty_number_and_revision_drop_their_row()
    {
        document_fixture sheet(document_fixture::SHEET);
        schematic_views = {sheet.view};
        object_data* const* t = sheet.view->title_texts;
        t[DOC_NUMBER]->text.clear();
        t[REVISION]->text.clear();
        const QImage image = paint_block(sheet.view);
        // The title drops from the third row to the second: the row's base lies 2 * 24000 above
        // ry, and the text origin 1500 * 10 below that.
        QCOMPARE(t[TITLE]->text_origin.y(), int(ry - 2 * 24000 + 15000));
        QCOMPARE(t[ORGANIZATION]->text_origin.y(), int(ry - 3 * 24000 + 15000));
        for (int y : {266, 242, 218}) QVERIFY(frame_pixel_in_row(image, y, 380, 389));
        QVERIFY(!frame_pixel_in_row(image, 194, 380, 389));

        // Without a title either, the organization row sits on the date row.
        t[TITLE]->text.clear();
        paint_block(sheet.view);
        QCOMPARE(t[ORGANIZATION]->text_origin.y(), int(ry - 2 * 24000 + 15000));
    }

    void a_long_title_widens_the_whole_block()
    {
        document_fixture sheet(document_fixture::SHEET);
        schematic_views = {sheet.view};
        object_data* const* t = sheet.view->title_texts;
        paint_block(sheet.view);
        const int narrow_left = t[DATE]->text_origin.x();
        const int split = t[PAGE]->text_origin.x();
        t[TITLE]->text = QStringLiteral("A title much longer than the date and the page number together");
        paint_block(sheet.view);
        QVERIFY(t[DATE]->text_origin.x() < narrow_left);
        QCOMPARE(t[PAGE]->text_origin.x(), split); // the right column keeps its width
        // Here the title row is wider than both columns, so the left edge is rx less the title's
        // width and its padding of 24000; the text starts 1200 * 10 further in.
        QCOMPARE(qint64(t[DATE]->text_origin.x()), rx - (24000 + bounds_width(t[TITLE])) + 12000);
    }

    void pages_follow_the_order_of_the_sheets()
    {
        document_fixture first(document_fixture::SHEET, QStringLiteral("Schematic 1"));
        document_fixture second(document_fixture::SHEET, QStringLiteral("Schematic 2"));
        document_fixture third(document_fixture::SHEET, QStringLiteral("Schematic 3"));
        schematic_views = {first.view, second.view, third.view};
        paint_block(second.view);
        QCOMPARE(second.view->title_texts[PAGE]->text, QStringLiteral("Page 2/3"));
        // The third sheet was not painted itself: painting one sheet renumbers the others in the
        // list as well.
        QCOMPARE(third.view->title_texts[PAGE]->text, QStringLiteral("Page 3/3"));
        schematic_views.removeFirst();
        paint_block(second.view);
        QCOMPARE(second.view->title_texts[PAGE]->text, QStringLiteral("Page 1/2"));
        QCOMPARE(third.view->title_texts[PAGE]->text, QStringLiteral("Page 2/2"));
    }

    void the_date_is_filled_once()
    {
        document_fixture sheet(document_fixture::SHEET);
        schematic_views = {sheet.view};
        object_data* date = sheet.view->title_texts[DATE];
        QVERIFY(date->text.isEmpty());
        paint_block(sheet.view);
        QCOMPARE(date->text, QDate::currentDate().toString(QStringLiteral("d MMMM yyyy")));
        // The new text must get its bounds in the same pass, because the column widths are
        // computed from them.
        QVERIFY(!date->bounds.isNull());
        date->text = QStringLiteral("1 March 2001");
        paint_block(sheet.view);
        paint_block(sheet.view);
        QCOMPARE(date->text, QStringLiteral("1 March 2001"));
    }

    void a_damaged_font_height_keeps_rows_apart()
    {
        document_fixture sheet(document_fixture::SHEET);
        schematic_views = {sheet.view};
        object_data* const* t = sheet.view->title_texts;
        // Only this text is damaged, yet the rows of the others shrink as well, so the
        // organization's font height sets the scale of the block.
        t[ORGANIZATION]->font_height = -5;
        paint_block(sheet.view);
        // h is held at 1: rows 2400 units high.
        QCOMPARE(t[DATE]->text_origin.y(), int(ry - 2400 + 1500));
        QCOMPARE(t[DOC_NUMBER]->text_origin.y(), int(ry - 2 * 2400 + 1500));
    }
};

OSTREL_TEST_MAIN(test_title_block)
#include "test_title_block.moc"
