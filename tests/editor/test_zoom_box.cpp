// The status bar's zoom box: typed percentages, the list per kind of document, the
// presets and the fits.
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "app/zoom_box.h"
#include "editor/view.h"
#include "model/document_kind.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>

#include <cmath>

using namespace ostrel_test;

namespace {

// Reads the texts by index, so a comparison of the result checks the order of the list as well as
// its content.
QStringList entries(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
}

// Opens the list the way a click does, which rebuilds it, and closes it again.
void open_list(Zoom* box)
{
    // Only the press is sent. Closing the popup chooses nothing, so the tests emit activated()
    // themselves to pick an entry.
    QTest::mousePress(box, Qt::LeftButton);
    box->hidePopup();
}

// Compares by ratio because view scales are small: at 96 dpi 100% is 0.00096, where a fixed
// tolerance would have to be tuned to the size. 0.02 against 0.020000001 differs by 5e-8 and
// fails. b must not be zero.
bool near(double a, double b)
{
    return std::fabs(a / b - 1) < 1e-9;
}

} // namespace

// Most tests put a Zoom of their own beside a document fixture; those about keyboard focus or
// refreshing after a fit use the window's zoom_box.
class test_zoom_box : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again for every data row, so rows do not
    // build on each other. nothing_active_does_nothing needs active_view to be null at its start.
    void init() { reset_program_state(); }

    void percent_follows_the_screen_resolution()
    {
        test_window window;
        Zoom box(window.window);
        QVERIFY(box.scale_100 > 0);
        // scale_100 is pixels per document unit at 100%, with 100000 units to the inch: 96 dpi
        // gives 0.00096.
        QVERIFY(near(box.scale_100, box.screen()->physicalDotsPerInchX() / 100000.0));
        document_fixture sheet(document_fixture::SHEET);
        show_view(sheet.view);
        // view_set_scale takes a factor on the current scale, so dividing by view_scale() cancels
        // what was there and leaves 1.234 times scale_100. The box rounds 123.4 to a whole
        // percentage.
        sheet.view->view_set_scale(box.scale_100 * 1.234 / sheet.view->view_scale());
        box.zoom_show_percent();
        QCOMPARE(box.currentText(), QStringLiteral("123%"));
    }

    // Life size: at 100% an inch of the document, 100000 units, covers as many pixels as
    // the screen has dots per inch; a 50 mm board shows 50 mm long.
    void hundred_percent_is_life_size()
    {
        test_window window;
        Zoom box(window.window);
        box.show();
        document_fixture board(document_fixture::BOARD);
        show_view(board.view);
        // A new box has no presets yet; without this rebuild findText would return -1.
        open_list(&box);
        const int p100 = box.findText(QStringLiteral("100%"));
        QVERIFY(p100 >= 0);
        // Changing the index from code does not emit activated(), which Qt keeps for a user's
        // choice, so the signal is raised by hand.
        emit box.activated(p100);
        const double dpi = box.screen()->physicalDotsPerInchX();
        // Subtracting the mapped origin removes the view's translation and leaves the pure scale:
        // 100000 units at 0.00096 are 96 pixels on a 96 dpi screen.
        const QPointF inch =
            board.view->transform().map(QPointF(100000, 0)) - board.view->transform().map(QPointF(0, 0));
        QVERIFY2(std::fabs(inch.x() - dpi) < 1e-6,
                 qPrintable(QStringLiteral("%1 pixels at %2 dpi").arg(inch.x()).arg(dpi)));
        // The fits and the default zoom do not follow the box: a board opens as before.
        board.view->view_zoom_default();
        // A fixed number rather than a multiple of scale_100, so it holds on a screen of any
        // resolution.
        QCOMPARE(board.view->view_scale(), 0.05);
    }

    // A new user clicks into the box, types a percentage and presses Return: real
    // events, to whichever widget has the keyboard.
    void a_click_into_the_box_takes_a_typed_percentage()
    {
        test_window window;
        open_project(window.window, {DOCUMENT_SCHEMATIC});
        window->resize(1000, 700);
        window->show();
        window->activateWindow();
        // Keys sent without a named widget go to the one with focus, and there is a focus widget
        // only while the window is active.
        QVERIFY(QTest::qWaitForWindowActive(window.window));
        myGraphicsView* view = active_view;
        QVERIFY(view);
        Zoom* box = window->zoom_box;
        QVERIFY(box->isEnabled());
        box->zoom_show_percent();
        // The document must hold the keyboard at the start, otherwise the later checks that it
        // comes back would prove nothing.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));
        const QString before = box->currentText();
        QVERIFY(before.endsWith(QLatin1Char('%')));

        QLineEdit* edit = box->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
        QCoreApplication::processEvents();
        QVERIFY(box->hasFocus() || edit->hasFocus());
        // No widget is named, so the digits arrive in the box only if the click really moved the
        // keyboard there.
        QTest::keyClicks(nullptr, QStringLiteral("150"));
        // The text is exactly what was typed, so the old percentage was replaced and not typed
        // into.
        QCOMPARE(edit->text(), QStringLiteral("150"));
        QVERIFY(window->grab().save(artifact_path(QStringLiteral("zoom_box_typing.png")), "PNG"));
        // The cast picks an overload: keyClick takes a QWidget* or a QWindow*, and a bare nullptr
        // would be ambiguous.
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QVERIFY2(near(view->view_scale(), box->scale_100 * 1.5),
                 qPrintable(QString::number(view->view_scale())));
        QCOMPARE(box->currentText(), QStringLiteral("150%"));
        // The keyboard goes back to the document.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));

        // A refused entry (a leading zero) is replaced by the percentage, and the
        // keyboard goes back all the same.
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
        QCoreApplication::processEvents();
        QTest::keyClicks(nullptr, QStringLiteral("0150"));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QVERIFY(near(view->view_scale(), box->scale_100 * 1.5));
        QCOMPARE(box->currentText(), QStringLiteral("150%"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));
        QVERIFY(window->grab().save(artifact_path(QStringLiteral("zoom_box_typed.png")), "PNG"));

        // A preset chosen from the opened list gives the keyboard back as well.
        QTest::mousePress(box, Qt::LeftButton);
        box->hidePopup();
        // Closing the list leaves the keyboard with the box, so the focus check after the choice
        // tests what activated() does.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        emit box->activated(box->findText(QStringLiteral("200%")));
        QVERIFY(near(view->view_scale(), box->scale_100 * 2));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));
    }

    void typed_percentages_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("percent"); // 0: the scale stays
        QTest::newRow("plain") << "150" << 150.0;
        QTest::newRow("with percent sign") << "150%" << 150.0;
        QTest::newRow("leading zero") << "0150" << 0.0;
        QTest::newRow("blank") << " 150" << 0.0;
        QTest::newRow("sign") << "+150" << 0.0;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("text") << "All Objects" << 0.0;
        QTest::newRow("two signs") << "150%%" << 0.0;
    }

    void typed_percentages()
    {
        QFETCH(QString, typed);
        QFETCH(double, percent);
        test_window window;
        Zoom box(window.window);
        document_fixture sheet(document_fixture::SHEET);
        show_view(sheet.view);
        // Starting at 100% tells the two outcomes apart: an accepted row ends at 150%, a refused
        // one stays here.
        sheet.view->view_set_scale(box.scale_100 / sheet.view->view_scale()); // 100%
        const double before = sheet.view->view_scale();
        // Text set from code is not filtered by the line edit's validator, so these rows reach
        // zoom_change as they stand and test its own parsing.
        box.setEditText(typed);
        box.zoom_change(0); // the first entry of a new box carries no action
        const double expected = percent > 0 ? box.scale_100 * percent / 100 : before;
        QVERIFY2(near(sheet.view->view_scale(), expected),
                 qPrintable(QString::number(sheet.view->view_scale())));
        // Every accepted row means 150, with or without its sign. A refused text does not stay in
        // the box but gives way to the view's percentage.
        QCOMPARE(box.currentText(), percent > 0 ? QStringLiteral("150%") : QStringLiteral("100%"));
    }

    void typing_and_enter_zooms()
    {
        test_window window;
        Zoom box(window.window);
        document_fixture sheet(document_fixture::SHEET);
        show_view(sheet.view);
        box.lineEdit()->setText(QStringLiteral("150"));
        QTest::keyClick(box.lineEdit(), Qt::Key_Return);
        QVERIFY(near(sheet.view->view_scale(), box.scale_100 * 1.5));
        QCOMPARE(box.currentText(), QStringLiteral("150%"));
        // The validator keeps anything but digits out of a typed entry.
        box.lineEdit()->setText(QString());
        // The edit is emptied first, or the keys would be added to the 150% shown there. The x and
        // the percent sign are dropped, leaving 2, 0, 0.
        QTest::keyClicks(box.lineEdit(), QStringLiteral("2x0%0"));
        QCOMPARE(box.lineEdit()->text(), QStringLiteral("200"));

        // Far above the maximum: a sheet stops at its cap and shows what it reached.
        box.lineEdit()->setText(QStringLiteral("100000"));
        QTest::keyClick(box.lineEdit(), Qt::Key_Return);
        // At 96 dpi the entry asks for a scale of 0.96; the sheet stops at 0.02, which the box
        // then shows as 2083%.
        QCOMPARE(sheet.view->view_scale(), 0.02);
        QCOMPARE(box.currentText(), QString::number(0.02 * 100 / box.scale_100, 'f', 0) + QLatin1Char('%'));
    }

    void list_per_kind_of_document_data()
    {
        // The enum travels through the table as an int and is cast back when the fixture is built.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("fits");
        QTest::newRow("sheet") << int(document_fixture::SHEET)
                               << QStringList{"All Objects", "Selected Objects", "Page", "Page Width",
                                              "Page Height"};
        QTest::newRow("board") << int(document_fixture::BOARD)
                               << QStringList{"All Objects", "Selected Objects", "Board", "Board Width",
                                              "Board Height"};
        QTest::newRow("symbol file") << int(document_fixture::SYMBOL_FILE)
                                     << QStringList{"All Objects", "Selected Objects"};
        QTest::newRow("footprint file")
            << int(document_fixture::FOOTPRINT_FILE) << QStringList{"All Objects", "Selected Objects"};
    }

    void list_per_kind_of_document()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, fits);
        test_window window;
        Zoom box(window.window);
        box.show();
        QCOMPARE(box.count(), 9); // an empty entry and the eight fits, without actions
        // There is no show_view here: the list takes its kind from the document that the fixture
        // sets up.
        document_fixture doc(static_cast<document_fixture::kind>(kind));
        // 77% is not a preset, so it can survive the rebuilding of the list only if the box keeps
        // the edited text.
        box.setEditText(QStringLiteral("77%"));
        open_list(&box);
        const QStringList presets{"10%", "25%", "50%", "75%", "100%", "200%", "400%"};
        // The fits come first, then the presets: twelve entries for a sheet or a board, nine for a
        // symbol or footprint file.
        QCOMPARE(entries(&box), fits + presets);
        QCOMPARE(box.currentText(), QStringLiteral("77%"));
        // Each entry of an opened list carries its action as item data, unlike those of a new box.
        for (int i = 0; i < box.count(); ++i) QVERIFY(box.itemData(i).isValid());
    }

    void presets_keep_their_text()
    {
        test_window window;
        Zoom box(window.window);
        box.show();
        document_fixture sheet(document_fixture::SHEET);
        show_view(sheet.view);
        // A resolution at which 400% lies beyond the sheet's maximum of 0.02.
        box.scale_100 = 0.01;
        open_list(&box);
        const int p400 = box.findText(QStringLiteral("400%"));
        // Selecting the entry puts its text into the box, as a real choice does before activated()
        // is emitted.
        box.setCurrentIndex(p400);
        emit box.activated(p400);
        // 400% of 0.01 would be 0.04. The view stops at 0.02, really 200%, yet a chosen preset
        // keeps its own text, unlike a typed entry.
        QCOMPARE(sheet.view->view_scale(), 0.02);
        QCOMPARE(box.currentText(), QStringLiteral("400%"));

        // 10% of a tiny resolution is refused: the view stays, the text stays.
        box.scale_100 = 0.0001;
        // 10% of 0.0001 is 0.00001. Unlike the 400% above, this is not brought to a limit: the
        // scale stays exactly as it was.
        const double before = sheet.view->view_scale();
        const int p10 = box.findText(QStringLiteral("10%"));
        box.setCurrentIndex(p10);
        emit box.activated(p10);
        QCOMPARE(sheet.view->view_scale(), before);
        QCOMPARE(box.currentText(), QStringLiteral("10%"));

        // The list was built while scale_100 was 0.01, yet 50% must now give 0.004 * 0.5 = 0.002,
        // so a preset is worked out when it is chosen.
        box.scale_100 = 0.004;
        const int p50 = box.findText(QStringLiteral("50%"));
        emit box.activated(p50);
        QVERIFY(near(sheet.view->view_scale(), 0.002));
    }

    void fits_from_the_list()
    {
        test_window window;
        Zoom& box = *window->zoom_box;
        // The status bar's box, disabled until a file is open.
        QVERIFY(!box.isEnabled());
        // Enabled by hand because the fixture opens no file through the window, and a disabled
        // widget takes no mouse press.
        box.setEnabled(true);
        document_fixture board(document_fixture::BOARD);
        show_view(board.view);
        board.view->view_zoom_default();
        open_list(&box);
        emit box.activated(box.findText(QStringLiteral("Board Width")));
        // The fits leave two pixels free on every side: a viewport of 800 by 600 counts as 796 by
        // 596.
        const QRect r = board.view->viewport()->rect().adjusted(2, 2, -2, -2);
        // The tiny height makes its quotient huge, so the width decides: with 796 by 596 pixels,
        // 796 / 1286217 is about 0.00062 against 596 / 22, about 27.
        QVERIFY(near(board.view->view_scale(), std::min(r.width() / 1286217.0, r.height() / 22.0)));
        // The fit refreshes the box itself.
        QCOMPARE(box.currentText(),
                 QString::number(board.view->view_scale() * 100 / box.scale_100, 'f', 0) + QLatin1Char('%'));
        // findText matches the whole text by default, so this does not find Board Width or Board
        // Height.
        emit box.activated(box.findText(QStringLiteral("Board")));
        // Here the smaller quotient wins: in a wide, low area of 996 by 296 pixels the height
        // gives 0.000325 against 0.000774 for the width, and the whole board fits.
        QVERIFY(near(board.view->view_scale(), std::min(r.width() / 1286217.0, r.height() / 909446.0)));
    }

    // Whatever fitted the current view last (the opening of a project, a new file, the
    // switch to another tab, Zoom to All), the box shows that view's own percentage.
    void the_box_shows_the_current_view_after_a_fit_data()
    {
        // Steps are separated by a vertical bar and run in order in one window; the box is checked
        // after each of them, not just at the end.
        QTest::addColumn<QString>("steps");
        QTest::newRow("example project opened") << "open example";
        QTest::newRow("example project, its board") << "open example|tab 1";
        QTest::newRow("example project, back to the sheet") << "open example|tab 1|tab 0";
        QTest::newRow("example project, zoom to all") << "open example|zoom all";
        QTest::newRow("new project") << "new project";
        QTest::newRow("new project, its board, zoom to all") << "new project|tab 1|zoom all";
        QTest::newRow("new footprint") << "new footprint";
        QTest::newRow("new footprint, zoom to all") << "new footprint|zoom all";
        QTest::newRow("a footprint file opened") << "open Library/PCB/DIP-8.pff";
        QTest::newRow("a symbol file opened") << "open Library/SDT/Dual_OpAmp.ssf";
    }
    void the_box_shows_the_current_view_after_a_fit()
    {
        QFETCH(QString, steps);
        test_window window;
        window->resize(1100, 760);
        window->show();
        // A fit is computed from the viewport's size, so the window has to be on screen at its
        // real size first.
        QVERIFY(QTest::qWaitForWindowExposed(window.window));
        Zoom* box = window->zoom_box;
        for (const QString& step : steps.split(QLatin1Char('|'))) {
            // Must come before the general "open " prefix, which would take "example" for a file
            // path.
            if (step == QLatin1String("open example"))
                QVERIFY(window->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
            else if (step.startsWith(QLatin1String("open ")))
                QVERIFY(window->open_file(source_path(step.mid(5))));
            else if (step == QLatin1String("new project"))
                window->file_new_prj();
            else if (step == QLatin1String("new footprint"))
                window->file_new_pff();
            else if (step == QLatin1String("zoom all"))
                window->action_zoom_all->trigger();
            else if (step.startsWith(QLatin1String("tab ")))
                window->document_tabs->setCurrentIndex(step.mid(4).toInt());
            // Lets queued events, such as the layout of a newly shown tab, run before the box is
            // compared with the view.
            QApplication::processEvents();
            QVERIFY(active_view);
            // The expected text comes from the view that is active now, so a percentage left over
            // from another tab fails.
            const QString shown =
                QString::number(active_view->view_scale() * 100 / box->scale_100, 'f', 0) + QLatin1Char('%');
            QVERIFY2(box->currentText() == shown,
                     qPrintable(QStringLiteral("after %1: the box shows %2, the view is at %3")
                                    .arg(step, box->currentText(), shown)));
        }
        // Saved for a single row, so that other rows do not overwrite the picture.
        if (steps == QLatin1String("open example"))
            QVERIFY(window->grab().save(artifact_path(QStringLiteral("zoom_box_after_open.png")), "PNG"));
    }

    void nothing_active_does_nothing()
    {
        test_window window;
        Zoom box(window.window);
        QVERIFY(!active_view);
        box.setEditText(QStringLiteral("150"));
        box.zoom_change(0);
        box.zoom_show_percent();
        open_list(&box);
        // The same count as in a new box but other entries: opening the list replaced the empty
        // entry and the eight fits.
        QCOMPARE(box.count(), 9); // the two fits and the seven presets
        emit box.activated(0);
        // With no view to take a percentage from, the typed text stays as it was, without a
        // percent sign.
        QCOMPARE(box.currentText(), QStringLiteral("150"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so moc's output is included at the end, after
// the definition it needs.
OSTREL_TEST_MAIN(test_zoom_box)
#include "test_zoom_box.moc"
