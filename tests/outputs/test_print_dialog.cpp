// The print dialog and the PDF page setup: what each document kind shows and starts
// from, what the options' buttons set, the paper labels and the fit scale, the
// printer state kept from one use to the next, and the accept paths that keep the
// dialog open (an invalid offset, a cancelled file question). And their pictures.
#include "support/dialog_answers.h"
#include "support/dialog_checks.h"
#include "support/file_dialog_answers.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"
#include "support/widget_clicks.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_size.h"
#include "dialogs/my_layers.h"
#include "dialogs/win_print.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace ostrel_test;

namespace {

// Rows of paper_size_table, which are also the positions in the page setup's paper list: the tests
// use the same number to size a document page and to choose the printer's paper. Reordering the
// table means changing these, and the bare 22 used for Custom (mm) further down.
constexpr int row_a3 = 2;
constexpr int row_a4 = 3;
constexpr int row_letter = 20;

// Sizes the view's page from a table row. The row is taken as it stands for landscape and with its
// sides swapped for portrait, so the row must be a valid index; a page that no row names is
// written to the view directly instead.
void set_page(myGraphicsView* view, int row, bool landscape)
{
    view->page_width = landscape ? paper_size_table[row].width : paper_size_table[row].height;
    view->page_height = landscape ? paper_size_table[row].height : paper_size_table[row].width;
}

// The PDF printer's paper, chosen in its page setup as the user does.
void choose_pdf_paper(win_print& dialog, int row)
{
    // The answer has to be queued before the click, because the click opens the setup modally and
    // returns only once it has closed. The cast relies on the setup being the dialog that opens,
    // which the title check afterwards confirms.
    dialog_answers answers;
    answers.then([row](QDialog& d) {
        auto& setup = static_cast<win_pdf_print_dialog&>(d);
        setup.page_size->change_page_size(row);
        setup.ok_button->click();
    });
    dialog.setup_button->click();
    QCOMPARE(answers.titles, QStringList{QStringLiteral("PDF Page Setup")});
    QCOMPARE(answers.results, QList<int>{QDialog::Accepted});
}

// True when the label shows exactly the picture of that resource, compared pixel by pixel. The
// null test comes first because a label without a picture and a misspelt resource name would both
// give null images, which compare equal.
bool shows(const QLabel* label, const char* resource)
{
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    return !shown.isNull() &&
           shown.toImage() == QPixmap(QStringLiteral(":/Resources/") + QLatin1String(resource)).toImage();
}

// Titles come in the order of the widget tree, so comparing the list checks which groups exist and
// also their order.
QStringList group_titles(const QWidget& dialog)
{
    QStringList titles;
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) titles << group->title();
    return titles;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The temporary folder lives as long as the test object and stands in for
// the project folder in the accept tests.
class test_print_dialog : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void initTestCase() { QVERIFY(folder.isValid()); }
    // Runs before every test and again before every data row, so globals the tests write, such as
    // measure_unit and project_dir, are set inside the test that needs them and not in a shared
    // setup.
    void init() { reset_program_state(); }

    // A board starts at Portrait, 1:1, offsets 0, no mirror, all colours as black, with
    // the layers to print beside the options; each button sets its field.
    void board_options_and_their_buttons()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        // The last argument picks the mode: true prints to PDF through pdf_printer, false prints
        // on paper through paper_printer.
        win_print d(w.window, modal_dialog_flags, true);
        QCOMPARE(d.windowTitle(), QStringLiteral("Print to PDF"));
        QVERIFY(!d.for_schematic());
        QCOMPARE(d.printer, pdf_printer);
        QCOMPARE(group_titles(d),
                 QStringList({"Printer", "Orientation", "Scale", "Offset", "Options", "Color Mode"}));
        // The fit scale belongs to schematics; on a board the pointer stays null, so code shared
        // by both kinds has to test it before use.
        QVERIFY(!d.fit_scale_label);
        QVERIFY(shows(d.printer_label, "pdf.png"));
        QVERIFY(d.portrait_button->isChecked() && !d.landscape &&
                shows(d.orientation_picture, "portrait.png"));
        QVERIFY(d.real_size_button->isChecked() && d.scale == 1.0);
        QCOMPARE(d.offset_x->value, 0);
        QCOMPARE(d.offset_y->value, 0);
        // Offsets are held in units of 100000 to the inch, so the limits are 10 inches either way.
        // The accept tests further down type values on and beyond these bounds.
        QCOMPARE(d.offset_x->minimum, -1000000);
        QCOMPARE(d.offset_y->maximum, 1000000);
        QCOMPARE(d.offset_x->label->text(), QStringLiteral("x:"));
        QVERIFY(!d.mirror_x->isChecked());
        QCOMPARE(d.mirror_x->text(), QStringLiteral("X mirror?"));
        QVERIFY(d.black_button->isChecked() && d.colour_mode == 'B');
        QCOMPARE(d.destination_format_label->text(), QString());
        QCOMPARE(d.layer_list->mode_letter, 'P');
        // Enter must confirm the dialog. An auto-default setup button would take over as the
        // default once it had the focus, and Enter would then open the page setup.
        QVERIFY(d.ok_button->isDefault() && !d.setup_button->autoDefault());

        dialog_answers answers;
        answers.then([&](QDialog&) {
            // Visibility can be checked only while the dialog is running, since a widget in a
            // window not yet shown reports itself as hidden. That is why these checks sit in the
            // answer and not above it.
            QVERIFY(d.layer_list->isVisible());
            QVERIFY(!d.original_format_label->isVisible());
            {
                const QString faults = save_and_check_layout(d, QStringLiteral("dialog_print_board.png"));
                QVERIFY2(faults.isEmpty(), qPrintable(faults));
            }
            // Portrait is already chosen at the start, so landscape is clicked first; each click
            // then has a change to show.
            click_button(d.landscape_button);
            QVERIFY(d.landscape && shows(d.orientation_picture, "landscape.png"));
            click_button(d.portrait_button);
            QVERIFY(!d.landscape && shows(d.orientation_picture, "portrait.png"));
            // The same order applies to the scale: 1:1 is the starting choice and is clicked last,
            // after 2.0 and 0.5, so that its button is seen to bring the scale back to 1.0.
            click_button(d.double_size_button);
            QCOMPARE(d.scale, 2.0);
            click_button(d.half_size_button);
            QCOMPARE(d.scale, 0.5);
            click_button(d.real_size_button);
            QCOMPARE(d.scale, 1.0);
            const struct
            {
                QRadioButton* button;
                // Black is the starting mode and therefore comes last, for otherwise its click
                // would prove nothing.
                char mode;
            } modes[] = {{d.colour_button, 'C'}, {d.grayscale_button, 'G'}, {d.black_button, 'B'}};
            for (const auto& m : modes) {
                click_button(m.button);
                QCOMPARE(d.colour_mode, m.mode);
            }
        });
        run_dialog(d);
        // The answer returns without pressing OK, and the run is recorded as rejected, so nothing
        // is printed.
        QCOMPARE(answers.results, QList<int>{QDialog::Rejected});

        // Paper mode names the printer in place of the PDF picture.
        win_print paper(w.window, modal_dialog_flags, false);
        QCOMPARE(paper.windowTitle(), QStringLiteral("Print"));
        QCOMPARE(paper.printer, paper_printer);
        QCOMPARE(paper.printer_label->text(), paper_printer->printerName());
    }

    // A schematic shows its page's format, the fit scale and the printer's paper, and
    // neither the board options nor the layers.
    void schematic_scale_column_data()
    {
        QTest::addColumn<int>("page_row");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("paper_row");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("destination");
        QTest::newRow("A4 on A4") << row_a4 << true << row_a4 << "Original format: A4"
                                  << "100%"
                                  << "Destination format: A4";
        // The same page turned upright still fits at 100%: the fit follows the page's orientation
        // and does not lay an upright page on a sideways sheet, which would give about 70%.
        QTest::newRow("A4 portrait on A4") << row_a4 << false << row_a4 << "Original format: A4"
                                           << "100%"
                                           << "Destination format: A4";
        // The percentage is cut, not rounded: 297 / 420 is 0.707, shown as 70%.
        QTest::newRow("A3 on A4") << row_a3 << true << row_a4 << "Original format: A3"
                                  << "70%"
                                  << "Destination format: A4";
        // The tighter side decides. A4 lying down is 297 x 210 mm and Letter 279.4 x 215.9 mm, so
        // the width gives 0.94 and the height 1.02, and 94% is shown.
        QTest::newRow("A4 on Letter") << row_a4 << true << row_letter << "Original format: A4"
                                      << "94%"
                                      << "Destination format: Letter";
        // Row -1 makes the test set a page size of its own. The format name stays blank but the
        // scale is still worked out from the size: 297 / 210 is 1.414, shown as 141%, so a small
        // page is enlarged to fill the sheet.
        QTest::newRow("a page no row names") << -1 << true << row_a4 << "Original format: "
                                             << "141%"
                                             << "Destination format: A4";
    }
    void schematic_scale_column()
    {
        QFETCH(int, page_row);
        QFETCH(bool, landscape);
        QFETCH(int, paper_row);
        QFETCH(QString, original);
        QFETCH(QString, percent);
        QFETCH(QString, destination);
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        if (page_row >= 0) {
            set_page(active_view, page_row, landscape);
        } else {
            active_view->page_width = 826770; // 210 x 148.5 mm: half an A4
            active_view->page_height = 584645;
        }
        {
            // The inner block destroys this dialog before the next one is built, so the paper can
            // reach the second dialog only through the printer they share.
            win_print first(w.window, modal_dialog_flags, true);
            choose_pdf_paper(first, paper_row);
        }
        // The printer keeps its paper for the next dialog.
        win_print d(w.window, modal_dialog_flags, true);
        QVERIFY(d.for_schematic());
        QCOMPARE(group_titles(d), QStringList({"Printer", "Scale", "Color Mode"}));
        // On a schematic the board-only controls are never created, so their pointers are null and
        // not merely hidden widgets.
        QVERIFY(!d.portrait_button && !d.real_size_button && !d.offset_x && !d.mirror_x &&
                !d.orientation_picture);
        QCOMPARE(d.original_format_label->text(), original);
        QCOMPARE(d.fit_scale_label->text(), percent);
        QCOMPARE(d.destination_format_label->text(), destination);
        QVERIFY(d.colour_mode == 'B' && d.black_button->isChecked());
        // One row is enough for the picture, and more would write to the same file name. The tag
        // is wrapped in a QByteArray so that the text is compared and not two pointers.
        if (QTest::currentDataTag() == QByteArray("A4 on A4")) {
            dialog_answers answers;
            answers.then([&](QDialog&) {
                // Unlike the board options, the layer list exists on a schematic too and is only
                // hidden.
                QVERIFY(!d.layer_list->isVisible());
                QVERIFY(d.original_format_label->isVisible() && d.fit_scale_label->isVisible());
                {
                    const QString faults =
                        save_and_check_layout(d, QStringLiteral("dialog_print_schematic.png"));
                    QVERIFY2(faults.isEmpty(), qPrintable(faults));
                }
            });
            run_dialog(d);
        }
    }

    // The destination is the last row of the printer's paper; on boards each matching
    // row also shows the offsets in its unit, and a paper no row names changes nothing.
    void destination_format_and_offset_units_data()
    {
        QTest::addColumn<QPageSize>("paper");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unit");
        QTest::newRow("Letter") << QPageSize(QPageSize::Letter) << "Destination format: Letter"
                                << "inch";
        QTest::newRow("A4") << QPageSize(QPageSize::A4) << "Destination format: A4"
                            << "mm";
        QTest::newRow("A0, no row") << QPageSize(QPageSize::A0) << "Destination format: "
                                    << "thou";
        // Both Custom rows match this paper. The mm row is met first and the inch row after it, so
        // the later one leaves its name and its unit. ExactMatch stops Qt from replacing the size
        // with a standard one that is merely close.
        QTest::newRow("custom, the last Custom row")
            << QPageSize(QSizeF(100, 150), QPageSize::Millimeter, QString(), QPageSize::ExactMatch)
            << "Destination format: Custom (inch)"
            << "inch";
    }
    void destination_format_and_offset_units()
    {
        QFETCH(QPageSize, paper);
        QFETCH(QString, text);
        QFETCH(QString, unit);
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        active_view->page_width = 1000000; // no row: the offsets keep the display unit
        active_view->page_height = 700000;
        // Must be set before the dialog is built, since the offset fields take their unit then.
        // Thou differs from what the matching rows set, so a unit left untouched can be told from
        // one set to mm or inch.
        measure_unit = 2; // thou
        win_print d(w.window, modal_dialog_flags, true);
        QCOMPARE(d.offset_x->unit_label->text(), QStringLiteral("thou"));
        d.printer->setPageSize(paper);
        // This call has to come before the unit checks: besides returning the text, it switches
        // the offset fields to the unit of the matching row.
        QCOMPARE(destination_format_text(&d), text);
        QCOMPARE(d.offset_x->unit_label->text(), unit);
        QCOMPARE(d.offset_y->unit_label->text(), unit);
    }

    // The page setup starts from the printer's paper in its orientation and hands the
    // printer the chosen one; Custom sizes are the size typed; closing it changes nothing.
    void pdf_page_setup()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        win_print print(w.window, modal_dialog_flags, true);
        QPrinter* printer = print.printer;
        printer->setPageSize(QPageSize(QPageSize::Letter));
        printer->setPageOrientation(QPageLayout::Portrait);
        {
            win_pdf_print_dialog setup(printer, &print, modal_dialog_flags);
            QCOMPARE(setup.windowTitle(), QStringLiteral("PDF Page Setup"));
            QCOMPARE(setup.page_size->paper_combo->currentIndex(), row_letter);
            // The printer's page in millimetres, in units, cut: 8.5 x 11 inch within a unit.
            QVERIFY(qAbs(setup.page_size->width_input->value - 850000) <= 1);
            QVERIFY(qAbs(setup.page_size->height_input->value - 1100000) <= 1);
            QVERIFY(setup.page_size->portrait_button->isChecked());
            // The single button is OK. There is no Cancel, so closing the window is the way to
            // leave without changing the printer.
            QVERIFY(setup.findChildren<QPushButton*>().size() == 1);
            dialog_answers answers;
            answers.then([&](QDialog& d) {
                {
                    const QString faults =
                        save_and_check_layout(d, QStringLiteral("dialog_pdf_page_setup.png"));
                    QVERIFY2(faults.isEmpty(), qPrintable(faults));
                }
                // These choices change only the fields of the setup. The printer takes them on
                // accept, so after the reject it must still hold Letter.
                setup.page_size->change_page_size(row_a3);
                click_button(setup.page_size->landscape_button);
                d.reject(); // the window closed: nothing changes
            });
            QCOMPARE(run_dialog(setup), int(QDialog::Rejected));
            QCOMPARE(printer->pageLayout().pageSize().id(), QPageSize::Letter);
        }
        {
            win_pdf_print_dialog setup(printer, &print, modal_dialog_flags);
            setup.page_size->change_page_size(row_a3);
            setup.page_size->landscape_button->setChecked(true);
            // Accept is called without running the dialog, which is enough to hand the paper and
            // the orientation to the printer.
            setup.accept();
            QCOMPARE(printer->pageLayout().pageSize().id(), QPageSize::A3);
            QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Landscape);
        }
        {
            // Built anew from the printer, so it shows that A3 landscape survives the way back
            // into the fields as well as the way out.
            win_pdf_print_dialog setup(printer, &print, modal_dialog_flags);
            QCOMPARE(setup.page_size->paper_combo->currentIndex(), row_a3);
            QVERIFY(setup.page_size->landscape_button->isChecked());
            QCOMPARE(setup.page_size->width_input->value, 1653543); // 420 mm x 100000 / 25.4, cut
            setup.page_size->change_page_size(22);                  // Custom (mm)
            setup.page_size->portrait_button->setChecked(true);
            // The Custom (mm) row is chosen first so that the typed numbers are read as
            // millimetres. Portrait is set as well, because the printer is still in landscape from
            // the block before.
            setup.page_size->width_input->edit->setText(QStringLiteral("100"));
            setup.page_size->height_input->edit->setText(QStringLiteral("150"));
            setup.accept();
            const QSizeF mm = printer->pageLayout().fullRect(QPageLayout::Millimeter).size();
            // Half a millimetre of slack absorbs the rounding between typed millimetres, internal
            // units and the printer's page.
            QVERIFY2(qAbs(mm.width() - 100) < 0.5 && qAbs(mm.height() - 150) < 0.5,
                     qPrintable(QStringLiteral("%1 x %2").arg(mm.width()).arg(mm.height())));
            QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Portrait);
        }
        {
            // A paper no row names: no format, its size to type, and kept when confirmed.
            printer->setPageSize(QPageSize(QPageSize::A0));
            win_pdf_print_dialog setup(printer, &print, modal_dialog_flags);
            QCOMPARE(setup.page_size->paper_combo->currentIndex(), -1);
            QVERIFY(setup.page_size->width_input->edit->isEnabled());
            setup.accept();
            // The id must still be A0 here; a paper handed back as a plain custom size would fail
            // this check even with the right measurements.
            QCOMPARE(printer->pageLayout().pageSize().id(), QPageSize::A0);
        }
        // The printer outlives the dialogs, so the A0 paper is not left behind in it.
        printer->setPageSize(QPageSize(QPageSize::A4));
    }

    // An offset out of range names its field and keeps the dialog open without asking
    // for a file; so does a cancelled file question, which writes nothing.
    void accept_paths_that_stay_open_data()
    {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("file_questions");
        QTest::newRow("x too far") << "20"
                                   << "0"
                                   << "X parameter is not valid." << 0;
        // In units this is -1050000, just past the lower limit of -1000000, so the check covers
        // negative offsets and fractions too.
        QTest::newRow("y too far") << "0"
                                   << "-10.5"
                                   << "Y parameter is not valid." << 0;
        // Both offsets are wrong, yet one warning is expected: x is checked first and the accept
        // stops there.
        QTest::newRow("x first") << "11"
                                 << "11"
                                 << "X parameter is not valid." << 0;
        // Exactly 10 and -10 inches are still valid, as the limits are inclusive, so this row gets
        // past the offset checks and reaches the file question.
        QTest::newRow("file question cancelled") << "10"
                                                 << "-10" << QString() << 1;
    }
    void accept_paths_that_stay_open()
    {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QString, warning);
        QFETCH(int, file_questions);
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        project_dir = folder.path();
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        dialog_answers answers;
        // No file name is queued here, and the last row counts on that being taken as a cancelled
        // question. The message recorder likewise collects the warnings, so both must exist before
        // the command runs.
        file_dialog_answers files;
        message_recorder boxes;
        bool stayed_open = false;
        answers.then([&](QDialog& d) {
            auto& print = static_cast<win_print&>(d);
            // The unit is set before the text is typed so that the numbers are read as inches,
            // whatever the display unit is.
            print.offset_x->set_unit(1); // inch
            print.offset_y->set_unit(1);
            print.offset_x->edit->setText(x);
            print.offset_y->edit->setText(y);
            print.ok_button->click();
            // Noted inside the answer, right after the click, because the dialog is gone once the
            // print command returns. The click itself returns only after any warning or file
            // question has been dealt with.
            stayed_open = print.isVisible();
        });
        w->file_print_to_pdf();
        QVERIFY(stayed_open);
        QCOMPARE(files.count(), file_questions);
        if (file_questions) {
            QCOMPARE(files.last().title, QStringLiteral("Print to PDF"));
            // The question opens in the project folder, which the test pointed at its temporary
            // one; a stray output file would therefore show up in the listing compared at the end.
            QCOMPARE(files.last().start, project_dir);
        }
        if (warning.isEmpty()) {
            QCOMPARE(boxes.count(), 0);
        } else {
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.last().title, QStringLiteral("Warning"));
            QCOMPARE(boxes.last().text, warning);
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    // Each run starts the board options afresh, whatever the last run chose.
    void options_start_afresh()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        {
            // Every option is moved off its starting value, so a setting that leaked into the next
            // dialog would be noticed. The dialog is dropped without being accepted.
            win_print d(w.window, modal_dialog_flags, false);
            d.landscape_button->setChecked(true);
            d.double_size_button->setChecked(true);
            d.mirror_x->setChecked(true);
            d.colour_button->setChecked(true);
            d.offset_x->set_value(5000);
        }
        // Same window and same printer as before: the printer's paper carries over between
        // dialogs, but these options must not.
        win_print d(w.window, modal_dialog_flags, false);
        QVERIFY(d.portrait_button->isChecked() && !d.landscape);
        QVERIFY(d.real_size_button->isChecked() && d.scale == 1.0);
        QVERIFY(!d.mirror_x->isChecked());
        QCOMPARE(d.offset_x->value, 0);
        QCOMPARE(d.colour_mode, 'B');
    }
};

// The class is declared with Q_OBJECT in a source file, so the moc output has to be included here,
// after the class, for the test to link.
OSTREL_TEST_MAIN(test_print_dialog)
#include "test_print_dialog.moc"
