// Printed and exported pages as real files, read back by poppler: the example project's
// sheets and board exported as PDF through the window's command agree with the
// program's own painting of the same page; the page size and orientation are the ones
// chosen; a board lands at its true size, offset and mirrored as asked; paper printing
// goes through QPrinter's own PDF output when the printer prints to a file; and an
// export that fails half way leaves every colour and every file as it was.
#include "support/child_process.h"
#include "support/dialog_answers.h"
#include "support/file_dialog_answers.h"
#include "support/file_size_limit.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/pdf_pages.h"
#include "support/render_compare.h"
#include "support/system_call_faults.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_size.h"
#include "dialogs/my_layers.h"
#include "dialogs/win_print.h"
#include "editor/view.h"
#include "editor/view_paint_state.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"
#include "outputs/print_pages.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <functional>

using namespace ostrel_test;

namespace {

constexpr int pdf_dpi = 1200;
constexpr int paper_dpi = 300;
// Vector pages are compared at 150 dpi. A paper page is one image at 300 dpi, which
// poppler would average down: it is compared at its own resolution.
constexpr int compare_dpi = 150;
// A channel may differ this much and the pixel still agrees.
constexpr int tolerance = 64;

constexpr int row_a4 = 3;
constexpr int row_letter = 20;

// Paper in points, portrait, as pdfinfo reports it.
QSizeF paper_points(int row)
{
    return row == row_letter ? QSizeF(612, 792) : QSizeF(595.276, 841.89);
}

bool same_size(const QSizeF& a, const QSizeF& b)
{
    return qAbs(a.width() - b.width()) < 0.5 && qAbs(a.height() - b.height()) < 0.5;
}

QString describe(const QList<QSizeF>& sizes)
{
    QStringList parts;
    for (const QSizeF& s : sizes) parts << QStringLiteral("%1 x %2").arg(s.width()).arg(s.height());
    return parts.join(QStringLiteral(", "));
}

void click_radio(QRadioButton* button)
{
    QVERIFY(button);
    button->click();
    QVERIFY(button->isChecked());
}

// The options of one print, set in the dialog the way a user sets them.
struct print_options
{
    char colour = 'B';
    bool landscape = false; // boards
    char size = '1';        // boards: '1' real, '2' double, 'h' half
    bool mirror = false;
    QString offset_x; // typed, in the shown unit
    std::function<void(win_print&)> more;
};

void set_options(win_print& d, const print_options& o)
{
    click_radio(o.colour == 'C' ? d.colour_button : o.colour == 'G' ? d.grayscale_button : d.black_button);
    QCOMPARE(d.colour_mode, o.colour);
    if (d.for_schematic()) return;
    click_radio(o.landscape ? d.landscape_button : d.portrait_button);
    click_radio(o.size == '2'   ? d.double_size_button
                : o.size == 'h' ? d.half_size_button
                                : d.real_size_button);
    d.mirror_x->setChecked(o.mirror);
    if (o.more) o.more(d);
    if (!o.offset_x.isEmpty()) d.offset_x->edit->setText(o.offset_x);
}

// What one run of a print command did.
struct print_run
{
    QStringList titles;
    QList<int> results;
    QList<message_request> boxes;
    QTransform matrix; // the page mapping the dialog printed with
    bool stayed_open = false;
    QList<QColor> colours_after; // every layer and workspace colour once Ok returned
};

QList<QColor> all_colours()
{
    QList<QColor> colours;
    for (const layer_entry& row : layer_table) colours << row.colour;
    for (const layer_entry& row : colour_table) colours << row.colour;
    return colours;
}

// "Print to PDF" through the window: Print Setup picks the paper row in the PDF page
// setup (no row: Print Setup is not used), the options are set, Ok asks for the file
// (answered with path) and exports.
print_run export_pdf(win_main* w, const QString& path, int paper_row, const print_options& options)
{
    print_run run;
    dialog_answers dialogs;
    file_dialog_answers files;
    files.answer(path);
    message_recorder boxes;
    dialogs.then([&](QDialog& d) {
        auto& print = static_cast<win_print&>(d);
        if (paper_row >= 0) print.setup_button->click();
        set_options(print, options);
        print.ok_button->click();
        run.matrix = print.page_matrix;
        run.stayed_open = print.isVisible();
        run.colours_after = all_colours();
    });
    if (paper_row >= 0) {
        dialogs.then([&](QDialog& d) {
            auto& setup = static_cast<win_pdf_print_dialog&>(d);
            setup.page_size->change_page_size(paper_row);
            setup.ok_button->click();
        });
    }
    w->file_print_to_pdf();
    run.titles = dialogs.titles;
    run.results = dialogs.results;
    run.boxes = boxes.messages;
    return run;
}

// "Print" through the window: Print Setup runs the platform's print dialog, in which
// the user picks printing to the file (none: the printer stays as it is) on A4.
print_run print_paper(win_main* w, const QString& file, const print_options& options)
{
    print_run run;
    dialog_answers dialogs;
    message_recorder boxes;
    dialogs.then([&](QDialog& d) {
        auto& print = static_cast<win_print&>(d);
        print.setup_button->click();
        set_options(print, options);
        print.ok_button->click();
        run.matrix = print.page_matrix;
        run.stayed_open = print.isVisible();
        run.colours_after = all_colours();
    });
    dialogs.then([&](QDialog& d) {
        QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
        printer->setOutputFileName(file);
        printer->setPageSize(QPageSize(QPageSize::A4));
        d.done(QDialog::Accepted);
    });
    w->file_print();
    run.titles = dialogs.titles;
    run.results = dialogs.results;
    run.boxes = boxes.messages;
    return run;
}

// The program's own painting of the page at the resolution it was printed at, brought
// down to the page poppler drew at dpi, on white paper, in the same colour mode.
QImage own_page(const QTransform& printed, int printed_dpi, int dpi, const QSize& size, char colour_mode)
{
    const print_colours colours(colour_mode);
    return painted_finely(size, printed_dpi / dpi, [&](QPainter& painter, const QTransform& shift) {
        const QTransform matrix = printed * shift;
        active_scene->draw_print(&painter, &matrix, view_paint_state(active_view));
    });
}

// Rasterises the PDF at dpi, paints the same page, saves both (and where they differ)
// for people to look at, and gives how far they agree. With a shift (pixels at dpi),
// the own page is painted that far off, as a page placed wrongly would be.
image_agreement compare_with_own(const QString& pdf, const QString& name, const QTransform& printed,
                                 int printed_dpi, char colour_mode, int dpi = compare_dpi,
                                 QPoint shift = QPoint())
{
    const QImage drawn = pdf_page_image(pdf, dpi);
    if (drawn.isNull()) return image_agreement();
    const double f = double(printed_dpi) / dpi;
    const QTransform placed = printed * QTransform::fromTranslate(shift.x() * f, shift.y() * f);
    const QImage own = own_page(placed, printed_dpi, dpi, drawn.size(), colour_mode);
    const bool grey = colour_mode != 'C';
    if (!shift.isNull()) return compare_pages(drawn, own, tolerance, grey);
    drawn.save(artifact_path(QStringLiteral("print_%1_pdf.png").arg(name)));
    own.save(artifact_path(QStringLiteral("print_%1_own.png").arg(name)));
    difference_picture(drawn, own, tolerance, grey)
        .save(artifact_path(QStringLiteral("print_%1_diff.png").arg(name)));
    QFile::remove(artifact_path(QStringLiteral("print_%1.pdf").arg(name)));
    QFile::copy(pdf, artifact_path(QStringLiteral("print_%1.pdf").arg(name)));
    return compare_pages(drawn, own, tolerance, grey);
}

// Dark pixels of a page drawn at 100 dpi: its box.
QRect ink_box(const QImage& page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

// An unfilled rectangle of the size centred at the point, on the layer, in a window's
// document.
object_data* add_box(myGraphicsView* view, int cx, int cy, int side, quint8 layer, bool filled = false)
{
    object_data* o = add_object(view, OBJ_RECTANGLE, layer);
    o->point1 = QPoint(cx - side / 2, cy - side / 2);
    o->width = o->height = side;
    o->penwidth = 1000;
    o->fillpolygon = filled;
    o->update_bounds(active_view, file_type);
    return o;
}

QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList folder_entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class test_print_pdf : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    void open_example(win_main* w)
    {
        vector_font_dir = source_path(QStringLiteral("Internal_Vector_Font"));
        w->load_vector_font();
        message_recorder messages;
        QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
        QCOMPARE(messages.count(), 0);
        QVERIFY(board_view);
        QCOMPARE(schematic_views.size(), 2);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        if (!have_poppler()) QSKIP("pdfinfo, pdftoppm and pdfimages (poppler-utils) read the pages back");
    }

    void init() { reset_program_state(); }
    void cleanup() { vector_font_dir.clear(); }

    // The example project's two sheets and its board, exported as PDF in each colour
    // mode: one page of the paper and orientation chosen, drawn as the program paints it.
    void example_pages_agree_with_own_painting_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("paper_row");
        QTest::addColumn<char>("colour");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<char>("size");
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<bool>("no_bottom_copper");
        QTest::newRow("sheet_1_colour") << 0 << row_a4 << 'C' << false << '1' << false << false;
        QTest::newRow("sheet_2_black") << 1 << row_a4 << 'B' << false << '1' << false << false;
        QTest::newRow("sheet_1_letter_grey") << 0 << row_letter << 'G' << false << '1' << false << false;
        QTest::newRow("board_colour") << 2 << row_a4 << 'C' << false << '1' << false << false;
        QTest::newRow("board_black_landscape_double") << 2 << row_a4 << 'B' << true << '2' << false << false;
        QTest::newRow("board_grey_half_mirrored") << 2 << row_letter << 'G' << false << 'h' << true << false;
        QTest::newRow("board_colour_top_only") << 2 << row_a4 << 'C' << true << '2' << false << true;
    }
    void example_pages_agree_with_own_painting()
    {
        QFETCH(int, tab);
        QFETCH(int, paper_row);
        QFETCH(char, colour);
        QFETCH(bool, landscape);
        QFETCH(char, size);
        QFETCH(bool, mirror);
        QFETCH(bool, no_bottom_copper);
        test_window w;
        open_example(w.window);
        w->document_tabs->setCurrentIndex(tab);
        myGraphicsView* view = tab_view(w.window, tab);
        QCOMPARE(active_view, view);

        const QString name = QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(QDir(folder.path()).mkdir(name));
        const QString path = folder.filePath(name + QLatin1Char('/') + name + QStringLiteral(".pdf"));
        {
            QFile old(path); // an older export, replaced whole
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older file");
        }
        const QList<QColor> colours = all_colours();
        print_options options;
        options.colour = colour;
        options.landscape = landscape;
        options.size = size;
        options.mirror = mirror;
        if (no_bottom_copper)
            options.more = [](win_print& d) {
                for (int row = 0; row < 10; ++row)
                    if (d.layer_list->row_layer[row] == LAYER_COPPER_BOTTOM) d.layer_list->toggle_print(row);
            };
        const print_run run = export_pdf(w.window, path, paper_row, options);
        QCOMPARE(run.titles, (QStringList{QStringLiteral("Print to PDF"), QStringLiteral("PDF Page Setup")}));
        QCOMPARE(run.results, (QList<int>{QDialog::Accepted, QDialog::Accepted}));
        QCOMPARE(run.boxes.size(), 0);
        QCOMPARE(run.colours_after, colours);
        QCOMPARE(folder_entries(folder.filePath(name)), QStringList{name + QStringLiteral(".pdf")});
        QCOMPARE(view->layer_flags[LAYER_COPPER_BOTTOM].printable, quint8(!no_bottom_copper));

        // The page: the paper chosen, landscape for sheets wider than high.
        const bool expect_landscape = view->is_schematic ? view->page_width >= view->page_height : landscape;
        const QSizeF portrait = paper_points(paper_row);
        const QList<QSizeF> pages = pdf_page_sizes(path);
        QVERIFY2(pages.size() == 1 &&
                     same_size(pages.first(), expect_landscape ? portrait.transposed() : portrait),
                 qPrintable(describe(pages)));
        if (!view->is_schematic) {
            const double k = size == '2' ? 2.0 : size == 'h' ? 0.5 : 1.0;
            QVERIFY(qFuzzyCompare(qAbs(run.matrix.m11()), k * pdf_dpi / 100000.0));
        }
        QCOMPARE(run.matrix.m11() < 0, mirror);

        const image_agreement same = compare_with_own(path, name, run.matrix, pdf_dpi, colour);
        qInfo("%s: %.2f %% of %ld pixels agree, %.2f %% of %ld inked ones", qPrintable(name),
              100 * same.share(), same.pixels, 100 * same.inked_share(), same.inked);
        QVERIFY2(same.share() >= 0.98, qPrintable(QString::number(same.share())));
        QVERIFY2(same.inked > 2000, "the page has a drawing on it");
        QVERIFY2(same.inked_share() >= 0.98, qPrintable(QString::number(same.inked_share())));
        // The comparison sees a page placed two pixels off.
        const image_agreement off =
            compare_with_own(path, name, run.matrix, pdf_dpi, colour, compare_dpi, QPoint(2, 0));
        QVERIFY2(off.inked_share() < 0.9, qPrintable(QString::number(off.inked_share())));
        if (no_bottom_copper) view->layer_flags[LAYER_COPPER_BOTTOM].printable = 1;
    }

    // A board of one 1-inch square at the origin, on A4 at 100 dpi: the square is k
    // inches across, centred on the paper, shifted by k inches per inch of offset, to the
    // left when mirrored.
    void board_lands_at_true_size_data()
    {
        QTest::addColumn<char>("size");
        QTest::addColumn<QString>("offset"); // inch
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<int>("side");  // pixels at 100 dpi
        QTest::addColumn<int>("shift"); // of the centre, pixels
        QTest::newRow("1:1") << '1' << QString() << false << 100 << 0;
        QTest::newRow("2:1") << '2' << QString() << false << 200 << 0;
        QTest::newRow("1:2") << 'h' << QString() << false << 50 << 0;
        QTest::newRow("1:1 offset") << '1' << "1.0" << false << 100 << 100;
        QTest::newRow("1:1 offset mirrored") << '1' << "1.0" << true << 100 << -100;
        QTest::newRow("2:1 offset") << '2' << "1.0" << false << 200 << 200;
        QTest::newRow("1:2 offset mirrored") << 'h' << "1.0" << true << 50 << -50;
    }
    void board_lands_at_true_size()
    {
        QFETCH(char, size);
        QFETCH(QString, offset);
        QFETCH(bool, mirror);
        QFETCH(int, side);
        QFETCH(int, shift);
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        add_box(active_view, 0, 0, 100000, LAYER_BOARD);
        print_options options;
        options.size = size;
        options.mirror = mirror;
        options.offset_x = offset;
        // Typed in inch; A4 shows the offsets in mm.
        options.more = [](win_print& d) { d.offset_x->set_unit(1); };
        const QString path = folder.filePath(QStringLiteral("square.pdf"));
        const print_run run = export_pdf(w.window, path, row_a4, options);
        QCOMPARE(run.boxes.size(), 0);
        const QImage page = pdf_page_image(path, 100);
        QVERIFY(!page.isNull());
        const QRect box = ink_box(page);
        QVERIFY2(qAbs(box.width() - side) <= 2 && qAbs(box.height() - side) <= 2,
                 qPrintable(QStringLiteral("%1 x %2").arg(box.width()).arg(box.height())));
        const double centre_x = page.width() / 2.0, centre_y = page.height() / 2.0;
        const QPointF middle = QRectF(box).center();
        QVERIFY2(qAbs(middle.x() - centre_x - shift) <= 1.5 && qAbs(middle.y() - centre_y) <= 1.5,
                 qPrintable(QStringLiteral("centre %1, %2 on %3 x %4")
                                .arg(middle.x())
                                .arg(middle.y())
                                .arg(page.width())
                                .arg(page.height())));
    }

    // With zero offsets, "X mirror?" turns the board about the paper's vertical centre
    // line: a mark right of the square prints left of it.
    void mirroring_turns_the_board_about_the_centre_line()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        add_box(active_view, 0, 0, 100000, LAYER_BOARD);
        add_box(active_view, 150000, 0, 20000, LAYER_BOARD, true);
        add_box(active_view, -150000, 0, 20000, LAYER_HELP, true); // keeps the drawing centred
        active_view->layer_flags[LAYER_HELP].printable = 0;
        QList<int> mark_x;
        for (bool mirror : {false, true}) {
            print_options options;
            options.mirror = mirror;
            const QString path = folder.filePath(QStringLiteral("mark.pdf"));
            QCOMPARE(export_pdf(w.window, path, row_a4, options).boxes.size(), 0);
            const QImage page = pdf_page_image(path, 100);
            // The mark is the only filled area on the middle row, right or left of the square.
            const int y = page.height() / 2;
            int x = 0, run = 0;
            for (int i = 0; i < page.width(); ++i) {
                run = qGray(page.pixel(i, y)) < 128 ? run + 1 : 0;
                if (run == 10) x = i;
            }
            mark_x << x - page.width() / 2;
        }
        QVERIFY2(mark_x[0] > 100 && mark_x[1] < -100,
                 qPrintable(QStringLiteral("%1 %2").arg(mark_x[0]).arg(mark_x[1])));
        QVERIFY(qAbs(mark_x[0] + mark_x[1]) <= 25);
    }

    // A round via and its drill hole print as filled circles, the hole white in the
    // copper; a round pad of unequal sides stays an ellipse. At 100 dpi on A4.
    void round_pads_and_drill_holes()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        document_fixture doc(active_view, active_scene);
        doc.via(doc.node(0, 0), 50000, 20000);                           // 50 px across, hole 20 px
        doc.pad(nullptr, doc.node(200000, 0), 1, 60000, 30000, 0, 7, 7); // 60 x 30 px, undrilled
        const QString path = folder.filePath(QStringLiteral("round.pdf"));
        const print_run run = export_pdf(w.window, path, row_a4, print_options());
        QCOMPARE(run.boxes.size(), 0);
        const QImage page = pdf_page_image(path, 100);
        QVERIFY(!page.isNull());
        const double to_page = 100.0 / pdf_dpi;
        auto centre_of = [&](int x) {
            const QPointF p = run.matrix.map(QPointF(x, 0)) * to_page;
            return QPoint(qRound(p.x()), qRound(p.y()));
        };
        auto dark = [&](QPoint p) { return qGray(page.pixel(p)) < 128; };
        const QPoint via = centre_of(0), pad = centre_of(200000);
        QVERIFY(!dark(via));
        for (const QPoint d : {QPoint(17, 0), QPoint(-17, 0), QPoint(0, 17), QPoint(0, -17), QPoint(12, 12)})
            QVERIFY2(dark(via + d), qPrintable(QStringLiteral("%1, %2").arg(d.x()).arg(d.y())));
        for (const QPoint d : {QPoint(19, 19), QPoint(28, 0), QPoint(0, -28)}) QVERIFY(!dark(via + d));
        QVERIFY(dark(pad) && dark(pad + QPoint(27, 0)) && dark(pad + QPoint(0, 13)));
        QVERIFY(!dark(pad + QPoint(0, 18)) && !dark(pad + QPoint(22, 10)));
        const QRect ink = ink_box(page);
        QVERIFY2(qAbs(ink.left() - (via.x() - 25)) <= 1 && qAbs(ink.right() - (pad.x() + 29)) <= 1 &&
                     qAbs(ink.height() - 50) <= 2,
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(ink.left())
                                .arg(ink.right())
                                .arg(ink.top())
                                .arg(ink.bottom())));
    }

    // A board prints with no window around it: the page of the scene handed in, its
    // drawing centred; no scene gives an empty page.
    void a_board_printed_without_a_window()
    {
        document_fixture board(document_fixture::BOARD);
        board.pad(nullptr, board.node(0, 0), 1, 60000, 30000, 0, 7, 7); // 60 x 30 px at 100 dpi
        QVERIFY(!main_window);

        const auto print = [&](myGraphicsScene* scene, const QString& name) {
            const QString path = folder.filePath(name);
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setFullPage(true);
            printer.setResolution(pdf_dpi);
            printer.setOutputFileName(path);
            const QTransform m = page_transform(page_placement(), printer.logicalDpiX(), printer.logicalDpiY(),
                                                printer_paper_pixels(&printer),
                                                rect_centre(drawing_extent(board.scene)));
            paint_state state;
            state.document = board.view;
            state.file_kind = FILE_PROJECT;
            const print_result result = print_page(&printer, scene, m, 'B', false, state);
            return result.outcome == PRINTED ? pdf_page_image(path, 100) : QImage();
        };
        const QImage page = print(board.scene, QStringLiteral("board.pdf"));
        QVERIFY(!page.isNull());
        const QRect ink = ink_box(page);
        QVERIFY2(qAbs(ink.width() - 60) <= 2 && qAbs(ink.height() - 30) <= 2 &&
                     qAbs(ink.center().x() - page.width() / 2) <= 2 &&
                     qAbs(ink.center().y() - page.height() / 2) <= 2,
                 qPrintable(QStringLiteral("%1 x %2 at %3, %4 on %5 x %6")
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(ink.center().x())
                                .arg(ink.center().y())
                                .arg(page.width())
                                .arg(page.height())));
        const QImage empty = print(nullptr, QStringLiteral("nothing.pdf"));
        QCOMPARE(empty.size(), page.size());
        QVERIFY(ink_box(empty).isNull());
    }

    // A symbol file prints portrait whatever its page, a footprint file as asked; both
    // are centred on their drawing, the symbol at its fit scale (A4 on Letter: 73 %).
    void symbol_and_footprint_files()
    {
        for (const bool symbol : {true, false}) {
            test_window w;
            if (symbol)
                open_symbol_file(w.window, 1);
            else
                open_footprint_file(w.window);
            active_view->page_width = 1169289; // A4 landscape
            active_view->page_height = 826770;
            add_box(active_view, 700000, 300000, 100000, symbol ? LAYER_NORMAL : LAYER_SILK_TOP);
            const QString path = folder.filePath(QStringLiteral("part.pdf"));
            print_options options;
            options.landscape = true;
            const print_run run = export_pdf(w.window, path, row_letter, options);
            QCOMPARE(run.boxes.size(), 0);
            const QList<QSizeF> pages = pdf_page_sizes(path);
            const QSizeF portrait = paper_points(row_letter);
            QVERIFY2(pages.size() == 1 && same_size(pages.first(), symbol ? portrait : portrait.transposed()),
                     qPrintable(describe(pages)));
            const QImage page = pdf_page_image(path, 100);
            const QPointF middle = QRectF(ink_box(page)).center();
            QVERIFY2(qAbs(middle.x() - page.width() / 2.0) <= 2 &&
                         qAbs(middle.y() - page.height() / 2.0) <= 2,
                     qPrintable(QStringLiteral("%1, %2").arg(middle.x()).arg(middle.y())));
        }
    }

    // Paper printing renders the page at 300 dpi into one image and draws it on the
    // printer; a printer that prints to a file writes it through QPrinter's PDF output.
    void paper_printing_to_a_file()
    {
        test_window w;
        open_example(w.window);
        w->document_tabs->setCurrentIndex(2);
        const QString path = folder.filePath(QStringLiteral("printed_board.pdf"));
        print_options options;
        options.colour = 'C';
        const print_run run = print_paper(w.window, path, options);
        QCOMPARE(run.titles.size(), 2);
        QCOMPARE(run.titles.first(), QStringLiteral("Print"));
        QCOMPARE(run.results, (QList<int>{QDialog::Accepted, QDialog::Accepted}));
        QCOMPARE(run.boxes.size(), 0);
        QVERIFY(qFuzzyCompare(run.matrix.m11(), paper_dpi / 100000.0));
        QCOMPARE(paper_printer->outputFileName(), path);
        QCOMPARE(folder_entries(folder.path()).filter(QStringLiteral("printed_board")),
                 QStringList{QStringLiteral("printed_board.pdf")});
        const QList<QSizeF> pages = pdf_page_sizes(path);
        QVERIFY2(pages.size() == 1 && same_size(pages.first(), paper_points(row_a4)),
                 qPrintable(describe(pages)));
        // The page drawn (poppler smooths the image as it places it, so only the whole
        // page is compared)...
        const image_agreement same =
            compare_with_own(path, QStringLiteral("paper_board"), run.matrix, paper_dpi, 'C', paper_dpi);
        qInfo("paper: %.2f %% of pixels agree", 100 * same.share());
        QVERIFY(same.share() >= 0.98);
        // ...and the page image the file holds, as it was painted: one lossless image of
        // the whole page and its mask of what was painted (0: painted).
        const QList<QImage> images = pdf_images(path);
        QCOMPARE(images.size(), 2);
        const QImage own = own_page(run.matrix, paper_dpi, paper_dpi, images[0].size(), 'C');
        QImage held = images[0].convertToFormat(QImage::Format_RGB32);
        const QImage mask = images[1].convertToFormat(QImage::Format_RGB32);
        QCOMPARE(mask.size(), held.size());
        for (int y = 0; y < held.height(); ++y)
            for (int x = 0; x < held.width(); ++x)
                if (qGray(mask.pixel(x, y)) > 127) held.setPixel(x, y, qRgb(255, 255, 255));
        const image_agreement exact = compare_pages(held, own, 0);
        qInfo("paper image: %.4f %% of %ld pixels equal, %ld inked", 100 * exact.share(), exact.pixels,
              exact.inked);
        QVERIFY(exact.inked > 10000);
        QCOMPARE(exact.agreeing, exact.pixels);
    }

    // Exports that fail after the page was painted in 'B' mode: a printer that cannot be
    // opened ("Print error."), a PDF that cannot replace its file, a disk that fills
    // while the PDF is written. Each leaves the dialog open, every colour as it was, the
    // older file as it was and nothing beside the target.
    void failures_half_way_keep_colours_and_files()
    {
        test_window w;
        open_example(w.window);
        w->document_tabs->setCurrentIndex(2);
        layer_table[LAYER_SILK_TOP].colour = QColor(1, 2, 3);
        const QList<QColor> colours = all_colours();

        if (QPrinterInfo::availablePrinters().isEmpty()) {
            // No printer and no file: the painter cannot open on the printer.
            dialog_answers dialogs;
            message_recorder boxes;
            bool stayed_open = false;
            QList<QColor> after;
            dialogs.then([&](QDialog& d) {
                auto& print = static_cast<win_print&>(d);
                print.printer->setOutputFileName(QString());
                print.ok_button->click();
                stayed_open = print.isVisible();
                after = all_colours();
            });
            w->file_print();
            QVERIFY(stayed_open);
            QCOMPARE(after, colours);
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.last().title, QStringLiteral("Error"));
            QCOMPARE(boxes.last().text, QStringLiteral("Print error."));
            QCOMPARE(boxes.last().icon, QMessageBox::Warning);
        }

        // The target is a folder: the page is painted and written beside it, and then
        // cannot take its place.
        const QString target = folder.filePath(QStringLiteral("taken.pdf"));
        QVERIFY(QDir().mkpath(target));
        const QStringList before = folder_entries(folder.path());
        const print_run run = export_pdf(w.window, target, row_a4, print_options());
        QVERIFY(run.stayed_open);
        QCOMPARE(run.colours_after, colours);
        QCOMPARE(run.boxes.size(), 1);
        const QString prefix = QStringLiteral("Cannot write file %1:\n").arg(target);
        QVERIFY2(run.boxes.first().text.startsWith(prefix) && run.boxes.first().text.size() > prefix.size(),
                 qPrintable(run.boxes.first().text));
        QCOMPARE(folder_entries(folder.path()), before);
        QVERIFY(QFileInfo(target).isDir());
        QCOMPARE(all_colours(), colours);

        // A disk that fills while the page is written: the older file stays byte for
        // byte, and nothing is left beside it.
        const QString older = folder.filePath(QStringLiteral("older.pdf"));
        {
            QFile file(older);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4 an older export\n%%EOF\n");
        }
        const QStringList with_older = folder_entries(folder.path());
        print_run full;
        {
            file_size_limit limit(2000); // the board's page takes twice that
            QVERIFY(limit.active());
            full = export_pdf(w.window, older, row_a4, print_options());
        }
        QVERIFY(full.stayed_open);
        QCOMPARE(full.colours_after, colours);
        QCOMPARE(full.boxes.size(), 1);
        QVERIFY2(full.boxes.first().text.startsWith(QStringLiteral("Cannot write file %1:\n").arg(older)),
                 qPrintable(full.boxes.first().text));
        QCOMPARE(file_bytes(older), QByteArray("%PDF-1.4 an older export\n%%EOF\n"));
        QCOMPARE(folder_entries(folder.path()), with_older);

        // A folder that does not exist fails before anything is painted.
        const QString nowhere = folder.filePath(QStringLiteral("no such folder/x.pdf"));
        const print_run missing = export_pdf(w.window, nowhere, row_a4, print_options());
        QVERIFY(missing.stayed_open);
        QCOMPARE(missing.boxes.size(), 1);
        QVERIFY(
            missing.boxes.first().text.startsWith(QStringLiteral("Cannot write file %1:\n").arg(nowhere)));
        QCOMPARE(all_colours(), colours);
    }

    // An export that failed, under a file size limit, leaves the next one sound: with
    // the limit lifted the same document exports again, on the paper chosen before the
    // failure, also without Print Setup. The sheet and the board, read back by pdfinfo.
    void an_export_after_a_failed_one_is_whole_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("sheet") << 0;
        QTest::newRow("board") << 2;
    }
    void an_export_after_a_failed_one_is_whole()
    {
        QFETCH(int, tab);
        test_window w;
        open_example(w.window);
        w->document_tabs->setCurrentIndex(tab);
        const QString path = folder.filePath(QStringLiteral("again_%1.pdf").arg(tab));
        QFile::remove(path);
        {
            file_size_limit limit(2000); // a page takes more
            QVERIFY(limit.active());
            const print_run failed = export_pdf(w.window, path, row_letter, print_options());
            QVERIFY(failed.stayed_open);
            QCOMPARE(failed.boxes.size(), 1);
            QCOMPARE(failed.boxes.first().text,
                     QStringLiteral("Cannot write file %1:\n%2").arg(path, qt_error_string(EFBIG)));
        }
        QVERIFY(!QFileInfo::exists(path));
        for (int row : {row_letter, -1, row_a4}) {
            QFile::remove(path);
            const print_run run = export_pdf(w.window, path, row, print_options());
            QCOMPARE(run.boxes.size(), 0);
            QVERIFY(!run.stayed_open);
            const QList<QSizeF> pages = pdf_page_sizes(path);
            QCOMPARE(pages.size(), 1);
            // Letter is 612 x 792 points, A4 595 x 842, in either orientation.
            const QSizeF expected = row == row_a4 ? QSizeF(595, 842) : QSizeF(612, 792);
            const QSizeF page = pages.first();
            const QSizeF upright(qMin(page.width(), page.height()), qMax(page.width(), page.height()));
            QVERIFY2(qAbs(upright.width() - expected.width()) < 1 && qAbs(upright.height() - expected.height()) < 1,
                     qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
        }
    }

    // An export ended by a kill, as the first byte goes into the target's folder or as
    // what was written there is synced: the older PDF stays byte for byte, and nothing
    // is left beside it. The export runs in a child process, which the kill ends.
    void an_interrupted_export_leaves_nothing_behind_data()
    {
        QTest::addColumn<int>("call");
        QTest::newRow("killed at the first write") << int(KILL_AT_WRITE);
        QTest::newRow("killed at the sync") << int(KILL_AT_SYNC);
    }
    void an_interrupted_export_leaves_nothing_behind()
    {
        QFETCH(int, call);
        const char variable[] = "OSTREL_INTERRUPTED_EXPORT";
        const QString child_folder = child_value(variable);
        if (!child_folder.isNull()) {
            test_window w;
            open_example(w.window);
            w->document_tabs->setCurrentIndex(2);
            const call_interruption interruption(interrupted_call(call), child_folder);
            export_pdf(w.window, QDir(child_folder).filePath(QStringLiteral("older.pdf")), row_a4,
                       print_options());
            QFAIL("the export was not interrupted");
        }
        QTemporaryDir parent_folder;
        const QString older = parent_folder.filePath(QStringLiteral("older.pdf"));
        const QByteArray older_bytes = "%PDF-1.4 an older export\n%%EOF\n";
        {
            QFile file(older);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(older_bytes) == older_bytes.size());
        }
        const child_outcome child = rerun_in_child(variable, parent_folder.path());
        QVERIFY2(child.started && !child.exited && child.signal == SIGKILL && !child.timed_out,
                 qPrintable(child.describe()));
        QCOMPARE(folder_entries(parent_folder.path()), QStringList{QStringLiteral("older.pdf")});
        QCOMPARE(file_bytes(older), older_bytes);
    }
};

OSTREL_TEST_MAIN(test_print_pdf)
#include "test_print_pdf.moc"
