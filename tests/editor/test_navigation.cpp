// Scale limits, zooming by key and wheel, panning, the fits and the pixel rectangle of
// the document view; the picture of an empty sheet for people to look at.
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "app/zoom_box.h"
#include "model/scene.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <cstring>
#include <limits>

using namespace ostrel_test;

namespace {

// The scale at which the toolkit's fit shows width x height units (its 2-pixel margin).
double fit_scale(const myGraphicsView* v, double width, double height)
{
    // The margin comes off both sides, so a viewport of 800 x 600 leaves 796 x 596 usable pixels.
    // The smaller ratio wins: 660000 x 165000 units give 796 / 660000 = 0.0012 across and 596 /
    // 165000 = 0.0036 down, so the width decides and the height has room to spare.
    const QRect r = v->viewport()->rect().adjusted(2, 2, -2, -2);
    return std::min(r.width() / width, r.height() / height);
}

// Stricter than ==: 0.0 and -0.0 count as different, while two NaNs with the same bits count as
// equal. A matrix that was recomputed to nearly the same value does not pass.
bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The scroll position is held by the scroll bars, not by the view's transform, so both are needed
// to tell whether a view has moved.
struct view_snapshot
{
    QTransform matrix;
    int h = 0;
    int v = 0;
};

view_snapshot snapshot(const myGraphicsView* v)
{
    return {v->transform(), v->horizontalScrollBar()->value(), v->verticalScrollBar()->value()};
}

// Exact on purpose: a refused zoom that applied a factor and then its inverse could leave rounding
// errors that a tolerant comparison would hide.
bool identical(const view_snapshot& a, const view_snapshot& b)
{
    const QTransform& m = a.matrix;
    const QTransform& n = b.matrix;
    return same_bits(m.m11(), n.m11()) && same_bits(m.m12(), n.m12()) && same_bits(m.m21(), n.m21()) &&
           same_bits(m.m22(), n.m22()) && same_bits(m.dx(), n.dx()) && same_bits(m.dy(), n.dy()) &&
           a.h == b.h && a.v == b.v;
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. A new test needs no registration beyond its place in this section.
class test_navigation : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and again before each data row, so the globals start afresh whatever
    // the previous one left in them.
    void init() { reset_program_state(); }

    void zoom_in_stops_at_the_maximum_data()
    {
        // The document kind travels as an int, which Qt Test can store in a column without
        // registering the enum as a metatype. The test casts it back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("maximum");
        QTest::newRow("sheet") << int(document_fixture::SHEET) << 0.02;
        QTest::newRow("symbol file") << int(document_fixture::SYMBOL_FILE) << 0.02;
        QTest::newRow("board") << int(document_fixture::BOARD) << 1.0;
        QTest::newRow("footprint file") << int(document_fixture::FOOTPRINT_FILE) << 1.0;
    }

    void zoom_in_stops_at_the_maximum()
    {
        // The steps up to the cap have to succeed as well, including the last one, which is cut
        // short. A board starts at 0.05: thirteen steps of 1.25 reach about 0.91, and the
        // fourteenth would give 1.14 but ends at 1.0. The limit of 200 turns a scale that stops
        // growing into a failure instead of an endless loop.
        QFETCH(int, kind);
        QFETCH(double, maximum);
        document_fixture doc(static_cast<document_fixture::kind>(kind));
        show_view(doc.view);
        doc.view->view_zoom_default();
        for (int i = 0; i < 200 && doc.view->view_scale() < maximum; ++i) QVERIFY(doc.view->view_zoom_in());
        QCOMPARE(doc.view->view_scale(), maximum);
        // The vertical scale is checked on its own: it has to match the horizontal one and be
        // positive, so the view is neither stretched nor flipped.
        QCOMPARE(doc.view->transform().m22(), maximum);
        // At the cap a further step still succeeds and changes nothing.
        QVERIFY(doc.view->view_zoom_in());
        QCOMPARE(doc.view->view_scale(), maximum);
        // A scale that would make the view smaller is never capped.
        QVERIFY(doc.view->view_set_scale(0.5));
        // The argument of view_set_scale multiplies the current scale and is not a scale itself:
        // 0.5 on a board at 1.0 gives 0.5, on a sheet at 0.02 it gives 0.01.
        QCOMPARE(doc.view->view_scale(), maximum * 0.5);
    }

    void zoom_out_stops_inside_the_scene()
    {
        // The window comes first because its zoom box is read below; being declared before the
        // document, it is also destroyed after it.
        test_window window;
        document_fixture board(document_fixture::BOARD);
        myGraphicsView* v = board.view;
        show_view(v);
        v->view_zoom_default();
        // Counts the accepted steps. The bound of 100 makes a view that never refuses fail instead
        // of hanging.
        int steps = 0;
        while (v->view_zoom_out()) QVERIFY(++steps < 100);
        // Without this, a view that refused the very first step would pass the checks below
        // without having zoomed at all.
        QVERIFY(steps > 5);
        // The last accepted scale still shows only the scene.
        const QRectF scene = v->sceneRect();
        QVERIFY(scene.contains(v->mapToScene(QPoint(0, 0))));
        // The last visible pixel is at width - 1, height - 1. Together with the top left pixel it
        // covers the whole viewport, as the view is not rotated.
        QVERIFY(
            scene.contains(v->mapToScene(QPoint(v->viewport()->width() - 1, v->viewport()->height() - 1))));
        const QString percent = window->zoom_box->currentText();

        // The refused step leaves the matrix and the scroll position bit for bit.
        const view_snapshot before = snapshot(v);
        QVERIFY(!v->view_zoom_out());
        QVERIFY(identical(before, snapshot(v)));
        QCOMPARE(window->zoom_box->currentText(), percent);
        // Zooming about a given point goes through the other overload, which could scroll towards
        // that point even though the scale is refused.
        QVERIFY(!v->view_zoom_out(QPoint(3, 5)));
        QVERIFY(identical(before, snapshot(v)));
    }

    void a_fit_larger_than_the_scene_still_zooms_in()
    {
        test_window window;
        document_fixture board(document_fixture::BOARD);
        myGraphicsView* v = board.view;
        show_view(v);
        // A tall board fitted by its height shows more than the scene across.
        v->view_fit_rect(-1000000, -1900000, 999999, 1899999);
        const QRectF scene = v->sceneRect();
        // Makes sure the starting condition holds: the top left pixel already lies outside the
        // scene, so the rest really tests a view that shows too much.
        QVERIFY(!scene.contains(v->mapToScene(QPoint(0, 0))));
        const QString fitted_percent = window->zoom_box->currentText();

        // Zooming out from there is refused, as at every scale that shows more.
        const view_snapshot fitted = snapshot(v);
        QVERIFY(!v->view_zoom_out());
        QVERIFY(!v->view_zoom_out(QPoint(40, 30)));
        QVERIFY(identical(fitted, snapshot(v)));

        // Zooming in by key and by wheel is not, while it still shows more.
        const double fit = v->view_scale();
        const QPointF centre = v->mapToScene(v->viewport()->rect().center());
        QVERIFY(v->view_zoom_in());
        QVERIFY(std::fabs(v->view_scale() / fit - 1.25) < 1e-9);
        // One step is not enough to get back inside the scene, so the step was accepted although
        // its result still shows more than the scene.
        QVERIFY(!scene.contains(v->mapToScene(QPoint(0, 0))));
        QVERIFY(window->zoom_box->currentText() != fitted_percent);
        // A difference in scene units times the scale is a distance in pixels. One pixel is
        // allowed because scroll bars hold whole numbers.
        const QPointF drift = (v->mapToScene(v->viewport()->rect().center()) - centre) * v->view_scale();
        QVERIFY(std::fabs(drift.x()) <= 1.0 && std::fabs(drift.y()) <= 1.0);
        const QPoint at(200, 150);
        // An angle of 120 is one notch of an ordinary wheel. The event goes to the viewport, where
        // a scroll area receives its mouse input, and its factor comes on top of the key's: 1.25 *
        // 1.25 = 1.5625 times the fit.
        QWheelEvent wheel(QPointF(at), QPointF(v->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(v->viewport(), &wheel);
        QVERIFY(std::fabs(v->view_scale() / fit - 1.25 * 1.25) < 1e-9);
        // On to the maximum, and back out to where the view shows only the scene.
        for (int i = 0; i < 200 && v->view_scale() < 1.0; ++i) QVERIFY(v->view_zoom_in());
        QCOMPARE(v->view_scale(), 1.0);
        int steps = 0;
        while (v->view_zoom_out()) QVERIFY(++steps < 100);
        // Zooming out stops at the scene again and does not return to the larger fit, which only
        // view_fit_rect could reach.
        QVERIFY(scene.contains(v->mapToScene(QPoint(0, 0))));
        QVERIFY(
            scene.contains(v->mapToScene(QPoint(v->viewport()->width() - 1, v->viewport()->height() - 1))));
    }

    void impossible_factors_are_refused_data()
    {
        QTest::addColumn<double>("factor");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -1.0;
        // NaN compares false with everything, so a check written as factor <= 0 would let it
        // through.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
        // Positive and finite, yet refused: the view would show far more than the scene.
        QTest::newRow("far too small") << 1e-9;
    }

    void impossible_factors_are_refused()
    {
        QFETCH(double, factor);
        document_fixture sheet(document_fixture::SHEET);
        show_view(sheet.view);
        sheet.view->view_zoom_default();
        const view_snapshot before = snapshot(sheet.view);
        QVERIFY(!sheet.view->view_set_scale(factor));
        QVERIFY(identical(before, snapshot(sheet.view)));
    }

    void wheel_zooms_about_the_point_under_the_mouse_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("factor");
        QTest::newRow("up") << 120 << 1.25;
        QTest::newRow("down") << -120 << 0.8;
        // The event has a horizontal angle of 120 and a vertical one of 0. Only a positive
        // vertical angle zooms in, so this counts as zooming out.
        QTest::newRow("sideways") << 0 << 0.8;
    }

    void wheel_zooms_about_the_point_under_the_mouse()
    {
        QFETCH(int, delta);
        QFETCH(double, factor);
        document_fixture board(document_fixture::BOARD);
        myGraphicsView* v = board.view;
        show_view(v);
        v->view_zoom_default();
        // The board goes from 0.05 to 0.0625 first. One notch then leads to 0.078125 or back to
        // 0.05, both well below the board's maximum of 1.0, so the cap cannot distort the factor.
        v->view_zoom_in();
        const QPoint at(123, 456);
        const QPointF scene_before = v->mapToScene(at);
        const double scale_before = v->view_scale();
        const int h_before = v->horizontalScrollBar()->value();
        QWheelEvent wheel(QPointF(at), QPointF(v->viewport()->mapToGlobal(at)), QPoint(),
                          QPoint(delta ? 0 : 120, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(v->viewport(), &wheel);
        QVERIFY(wheel.isAccepted());
        QVERIFY(std::fabs(v->view_scale() / scale_before - factor) < 1e-9);
        // The same scene point stays under the mouse, within one pixel.
        const QPointF drift = (v->mapToScene(at) - scene_before) * v->view_scale();
        QVERIFY2(std::fabs(drift.x()) <= 1.0 && std::fabs(drift.y()) <= 1.0,
                 qPrintable(QStringLiteral("drift %1, %2 px").arg(drift.x()).arg(drift.y())));
        // The mouse is away from the centre, so holding its scene point in place takes a scroll as
        // well as a new scale.
        QVERIFY(v->horizontalScrollBar()->value() != h_before);
    }

    void keyboard_zoom_keeps_the_centre()
    {
        document_fixture board(document_fixture::BOARD);
        myGraphicsView* v = board.view;
        show_view(v);
        v->view_zoom_default();
        // Away from the origin, so that a zoom which recentred on the page would be noticed.
        v->centerOn(250000, -100000);
        const QPoint centre = v->viewport()->rect().center();
        const QPointF before = v->mapToScene(centre);
        QVERIFY(v->view_zoom_in());
        QVERIFY(v->view_zoom_in());
        QVERIFY(v->view_zoom_out());
        // Three zooms each round the scroll position, hence a slightly wider tolerance than for a
        // single one.
        const QPointF drift = (v->mapToScene(centre) - before) * v->view_scale();
        QVERIFY(std::fabs(drift.x()) <= 1.5 && std::fabs(drift.y()) <= 1.5);
    }

    void pan_moves_a_tenth_of_a_page()
    {
        document_fixture sheet(document_fixture::SHEET);
        myGraphicsView* v = sheet.view;
        show_view(v);
        v->view_zoom_default();
        QScrollBar* h = v->horizontalScrollBar();
        QScrollBar* vert = v->verticalScrollBar();
        const int h0 = h->value();
        const int v0 = vert->value();
        v->view_pan_right();
        // Whole-number division: a page step of 805 moves by 80.
        QCOMPARE(h->value(), h0 + h->pageStep() / 10);
        // Twice, to undo the step to the right and end one step left of the start.
        v->view_pan_left();
        v->view_pan_left();
        QCOMPARE(h->value(), h0 - h->pageStep() / 10);
        v->view_pan_down();
        QCOMPARE(vert->value(), v0 + vert->pageStep() / 10);
        v->view_pan_up();
        QCOMPARE(vert->value(), v0);
    }

    void margins_are_five_percent_cut_toward_zero()
    {
        // Both corners are inclusive, so 0 to 99 is 100 units and gives 5 on each side; taking 99
        // as the width would give 4.
        QCOMPARE(myGraphicsView::view_margin_rect(0, 0, 99, 999), QRect(QPoint(-5, -50), QPoint(104, 1049)));
        // 5% of 10 is 0.5, cut to no margin at all; 5% of 20 is exactly 1.
        QCOMPARE(myGraphicsView::view_margin_rect(0, 0, 9, 19), QRect(QPoint(0, -1), QPoint(9, 20)));
        QCOMPARE(myGraphicsView::view_margin_rect(-584644, -10, 584644, 9),
                 QRect(QPoint(-643108, -11), QPoint(643108, 10)));
    }

    void page_fits_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fit");
        QTest::addColumn<double>("width"); // fitted, margin included
        QTest::addColumn<double>("height");
        // Page 1169289 x 826770: margins 58464 and 41338.
        QTest::newRow("sheet page") << int(document_fixture::SHEET) << "page" << 1286217.0 << 909446.0;
        // A fit to one direction uses a strip 20 units thick in the other, 22 with its margins of
        // 1. The strip is so thin that its own ratio is huge and the long side decides the scale.
        QTest::newRow("sheet width") << int(document_fixture::SHEET) << "width" << 1286217.0 << 22.0;
        QTest::newRow("sheet height") << int(document_fixture::SHEET) << "height" << 22.0 << 909446.0;
        QTest::newRow("board width") << int(document_fixture::BOARD) << "width" << 1286217.0 << 22.0;
    }

    void page_fits()
    {
        QFETCH(int, kind);
        QFETCH(QString, fit);
        QFETCH(double, width);
        QFETCH(double, height);
        document_fixture doc(static_cast<document_fixture::kind>(kind));
        myGraphicsView* v = doc.view;
        show_view(v);
        if (fit == QLatin1String("page")) v->view_zoom_page();
        if (fit == QLatin1String("width")) v->view_zoom_page_width();
        if (fit == QLatin1String("height")) v->view_zoom_page_height();
        // The cap is the view's own limit, since a fit may not exceed it. The scales here are
        // around 0.0006, so the comparison is relative; an absolute tolerance of 1e-6 would be
        // loose.
        const double expected = std::min(fit_scale(v, width, height), v->view_max_scale());
        QVERIFY2(std::fabs(v->view_scale() / expected - 1) < 1e-6,
                 qPrintable(QStringLiteral("%1 against %2").arg(v->view_scale()).arg(expected)));
        // Centred on the page, which is centred on the origin.
        const QPointF centre = v->mapToScene(v->viewport()->rect().center());
        QVERIFY(std::fabs(centre.x()) * v->view_scale() <= 1.5);
        QVERIFY(std::fabs(centre.y()) * v->view_scale() <= 1.5);
    }

    void a_tiny_fit_stops_at_the_maximum()
    {
        document_fixture sheet(document_fixture::SHEET);
        show_view(sheet.view);
        // Ten units across 596 pixels would need a scale of about 59.6, far above the sheet's
        // 0.02.
        sheet.view->view_fit_rect(1000, 2000, 1009, 2009);
        QCOMPARE(sheet.view->view_scale(), 0.02);
        const QPointF centre = sheet.view->mapToScene(sheet.view->viewport()->rect().center());
        // 50 units at 0.02 pixels per unit are one pixel.
        QVERIFY(std::fabs(centre.x() - 1005) <= 50 && std::fabs(centre.y() - 2005) <= 50);
    }

    void default_zoom_by_kind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("scale"); // 0: the page fit
        QTest::newRow("project sheet") << int(document_fixture::SHEET) << 0.0;
        QTest::newRow("board") << int(document_fixture::BOARD) << 0.05;
        QTest::newRow("symbol file") << int(document_fixture::SYMBOL_FILE) << 0.02;
        QTest::newRow("footprint file") << int(document_fixture::FOOTPRINT_FILE) << 0.05;
    }

    void default_zoom_by_kind()
    {
        QFETCH(int, kind);
        QFETCH(double, scale);
        document_fixture doc(static_cast<document_fixture::kind>(kind));
        myGraphicsView* v = doc.view;
        show_view(v);
        // Moves the view off the page first, so the default zoom has to bring it back to the
        // origin itself.
        v->centerOn(300000, 300000);
        v->view_zoom_default();
        const double expected = scale > 0 ? scale : fit_scale(v, 1286217.0, 909446.0);
        QVERIFY(std::fabs(v->view_scale() / expected - 1) < 1e-6);
        const QPointF centre = v->mapToScene(v->viewport()->rect().center());
        QVERIFY(std::fabs(centre.x()) * v->view_scale() <= 1.5 &&
                std::fabs(centre.y()) * v->view_scale() <= 1.5);
    }

    void zoom_all_and_selection()
    {
        document_fixture board(document_fixture::BOARD);
        myGraphicsView* v = board.view;
        show_view(v);
        // An empty board gets the default zoom.
        v->view_zoom_all();
        QVERIFY(std::fabs(v->view_scale() / 0.05 - 1) < 1e-6);

        // The two bounds together run from -300000 to 299999 and from -50000 to 99999, which is
        // 600000 x 150000 with its centre at about (0, 25000). Margins of 30000 and 7500 on each
        // side make 660000 x 165000.
        object_data* a = board.object(OBJ_RECTANGLE, LAYER_SILK_TOP);
        a->bounds = QRect(QPoint(100000, 0), QPoint(299999, 99999));
        object_data* b = board.object(OBJ_RECTANGLE, LAYER_SILK_TOP);
        b->bounds = QRect(QPoint(-300000, -50000), QPoint(-200000, -40000));
        board.object(OBJ_TEXT, LAYER_SILK_TOP); // unbounded: does not count
        v->view_zoom_all();
        QVERIFY(std::fabs(v->view_scale() / fit_scale(v, 600000 + 60000, 150000 + 15000) - 1) < 1e-6);
        const QPointF centre = v->mapToScene(v->viewport()->rect().center());
        QVERIFY(std::fabs(centre.x()) * v->view_scale() <= 1.5);
        QVERIFY(std::fabs(centre.y() - 25000) * v->view_scale() <= 1.5);

        a->set_selected(1, active_view);
        v->view_zoom_selection();
        // The first rectangle alone is 200000 x 100000, with margins of 10000 and 5000 on each
        // side.
        QVERIFY(std::fabs(v->view_scale() / fit_scale(v, 220000, 110000) - 1) < 1e-6);
        const QPointF selected = v->mapToScene(v->viewport()->rect().center());
        QVERIFY(std::fabs(selected.x() - 200000) * v->view_scale() <= 1.5);

        // Nothing selected: all objects.
        a->set_selected(0, active_view);
        v->view_zoom_selection();
        QVERIFY(std::fabs(v->view_scale() / fit_scale(v, 660000, 165000) - 1) < 1e-6);
    }

    void pixel_rect_is_at_least_seven_pixels_each_side()
    {
        document_fixture board(document_fixture::BOARD);
        myGraphicsView* v = board.view;
        show_view(v);
        v->view_zoom_default(); // 0.05 pixels per unit
        // Three units at 0.05 are 0.15 pixels, so the minimum of seven on each side of the centre
        // applies.
        const QRect tiny = v->view_pixel_rect(QRect(QPoint(1000, 1000), QPoint(1002, 1002)));
        const QPoint c = v->mapFromScene(QPointF(1001, 1001));
        // The top holds the larger y and the bottom the smaller one, so height() is negative here
        // (-13) and code using this rectangle must not rely on it.
        QCOMPARE(tiny.topLeft(), QPoint(c.x() - 7, c.y() + 7));
        QCOMPARE(tiny.bottomRight(), QPoint(c.x() + 7, c.y() - 7));
        // The inverted vertical extent still contains all 15 x 15 pixels, and no more.
        int inside = 0;
        // Scans 19 x 19 pixels, two beyond the expected edge on every side, so a rectangle that is
        // too large shows up in the count.
        for (int y = c.y() - 9; y <= c.y() + 9; ++y)
            for (int x = c.x() - 9; x <= c.x() + 9; ++x)
                inside += myGraphicsView::view_pixel_rect_contains(tiny, {x, y});
        QCOMPARE(inside, 15 * 15);
        // The count alone would also accept a rectangle shifted by a pixel; these two points fix
        // its vertical position.
        QVERIFY(myGraphicsView::view_pixel_rect_contains(tiny, QPoint(c.x(), c.y() - 7)));
        QVERIFY(!myGraphicsView::view_pixel_rect_contains(tiny, QPoint(c.x(), c.y() + 8)));

        // Wider than the minimum: half the size times the scale.
        const QRect wide = v->view_pixel_rect(QRect(QPoint(-1000, -2000), QPoint(999, 1999)));
        // 2000 x 4000 units at 0.05 are 100 x 200 pixels, so half of that, 50 and 100, goes to
        // each side of the centre.
        const QPoint o = v->mapFromScene(QPointF(0, 0));
        QCOMPARE(wide.topLeft(), QPoint(o.x() - 50, o.y() + 100));
        QCOMPARE(wide.bottomRight(), QPoint(o.x() + 50, o.y() - 100));
        // A null rectangle stays null and does not grow to the minimum size.
        QVERIFY(v->view_pixel_rect(QRect()).isNull());
    }

    void empty_sheet_screenshot()
    {
        test_window window;
        document_fixture sheet(document_fixture::SHEET);
        show_view(sheet.view);
        sheet.view->view_zoom_default();
        // Lets pending layout and paint events finish before the picture is taken.
        QCoreApplication::processEvents();
        const QImage shot = sheet.view->grab().toImage();
        QVERIFY(!shot.isNull());
        // The image is measured in device pixels, so this size goes with a device pixel ratio of
        // 1.
        QCOMPARE(shot.size(), QSize(800, 600));
        const QString path = artifact_path(QStringLiteral("editor_empty_sheet_default_zoom.png"));
        QVERIFY(shot.save(path));
        QVERIFY(window->zoom_box->currentText().endsWith(QLatin1Char('%')));
    }
};

// The .moc include has to follow the class: Q_OBJECT is used in a source file here, so the
// generated code must be compiled in the same unit.
OSTREL_TEST_MAIN(test_navigation)
#include "test_navigation.moc"
