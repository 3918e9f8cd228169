// The settings dialog through its openers and its widgets: what each mode shows, what
// Ok writes (the open project's settings, kept in its file, or the user's defaults in
// the store), the checks that keep it open, the factory values, the colour picker and
// the hover highlight of the colour tables.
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
#include "app/win_settings.h"
#include "dialogs/layout_font.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"
#include "editor/view.h"
#include "files/encodings.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace ostrel_test;

namespace {

// Reaches into the table, not the live globals, so the value is as fresh as the last load_settings
// or globals_to_settings call. Callers here run load_settings first when they want to see the
// stored default.
QVariant& setting(const char* key)
{
    return settings_table[settings_row(QLatin1String(key))].current;
}

// Copies the column out in table order, so two snapshots compare row by row and stay intact when
// the table is filled again from another source.
QList<QVariant> current_values()
{
    QList<QVariant> values;
    for (const settings_entry& row : settings_table) values << row.current;
    return values;
}

// The live settings as the table holds them.
QList<QVariant> live_values()
{
    // Overwrites the table's current column with the globals. Whatever was loaded from the store
    // is gone from the table afterwards, which is why both helpers hand back copies.
    globals_to_settings();
    return current_values();
}

// Fills the same column from the store instead. The globals keep their values, because moving
// table values into them is the separate settings_to_globals step, so this can be called while a
// project is open.
QList<QVariant> stored_values()
{
    load_settings();
    return current_values();
}

// Replaces what the user typed into a length input.
void type_into(layout_length* input, const QString& text)
{
    // The old text has to go first, since key clicks insert into what is already there. Real key
    // events are sent so that the input sees the text as edited by a user, which matters for
    // values checked only after an edit.
    input->edit->clear();
    QTest::keyClicks(input->edit, text);
}

void type_grid_size(win_settings& dialog, const QString& text)
{
    // The size box is an editable combo box, so the text goes into its inner line edit. This works
    // only on a dialog that built the board grid page. An empty text types nothing and leaves the
    // box cleared.
    QLineEdit* edit = dialog.grid_size_box->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, text);
}

void click_cell(QTableWidget* table, int row, int column)
{
    // Item rectangles are in viewport coordinates, so the click must go to the viewport and not to
    // the table, whose frame and headers would shift it. The cell needs an item, and the dialog
    // must be shown.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualItemRect(table->item(row, column)).center());
}

win_settings& as_settings(QDialog& d)
{
    // An unchecked cast: the answer using it must be queued for a settings dialog. The colour
    // picker passes through the same queue and is cast to QColorDialog instead.
    return static_cast<win_settings&>(d);
}

// Every built page's members: which exist tells which pages the mode built.
QStringList built_pages(const win_settings& d)
{
    // Relies on the members of pages that were not built being null. The order matches the list in
    // the_modes_data, because the two string lists are compared element by element.
    QStringList pages;
    if (d.sch_pen_input) pages << "sch style";
    if (d.artistic_grid_box) pages << "artistic grid";
    if (d.sch_workspace_colours) pages << "sch colours";
    if (d.wire_pen_input) pages << "sch workspace";
    if (d.copper_pen_input) pages << "pcb style";
    if (d.grid_size_box) pages << "pcb grid";
    if (d.pcb_workspace_colours) pages << "pcb colours";
    if (d.ident_height_box) pages << "pcb workspace";
    return pages;
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot with the same name plus
// _data exists. The temporary directory is shared by all of them, so the tests that save use
// different file names; everything else is reset in init.
class test_win_settings : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Qt Test calls this before every test function and again before every data row. Clearing the
    // store makes the defaults start from the factory values, which the tests that read a default
    // without storing one depend on.
    void init()
    {
        reset_program_state();
        settings_store().clear();
        project_dir = dir.path();
    }

    // Mode 0 expects all eight pages, a mode from 1 to 8 just one. Mode 6, for instance, takes
    // titles[5], "Grid", and all[5], "pcb grid".
    void the_modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("pages");
        const QStringList all = {"sch style", "artistic grid", "sch colours", "sch workspace",
                                 "pcb style", "pcb grid",      "pcb colours", "pcb workspace"};
        QTest::newRow("0") << 0 << "New Document Default Settings" << all;
        // The titles do not tell a sheet's page from a board's: modes 1 and 5 are both "Drawing
        // Style". The pages column is what separates them.
        const char* const titles[] = {"Drawing Style", "Artistic Grid", "Colours", "Workspace",
                                      "Drawing Style", "Grid",          "Colours", "Workspace"};
        for (int mode = 1; mode <= 8; ++mode)
            QTest::newRow(qPrintable(QString::number(mode)))
                << mode << QString::fromLatin1(titles[mode - 1]) << QStringList{all[mode - 1]};
    }
    // Each mode's title, pages, buttons and timer; a picture of every page, none of
    // which cuts anything off.
    void the_modes()
    {
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(QStringList, pages);
        test_window w;
        win_settings dialog(w.window, modal_dialog_flags, quint8(mode));
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(built_pages(dialog), pages);
        // The factory button belongs to the defaults alone. The timer exists where there are
        // colour tables to watch: mode 0 and the two colours modes, 3 and 7.
        QCOMPARE(dialog.factory_button != nullptr, mode == 0);
        QCOMPARE(dialog.hover_timer != nullptr, mode == 0 || mode == 3 || mode == 7);
        if (dialog.hover_timer) QCOMPARE(dialog.hover_timer->interval(), 200);
        // Return in a field presses the default button, and another test confirms a typed pen
        // width that way. Cancel must not be auto-default, or it would become the default button
        // as soon as it took the focus.
        QVERIFY(dialog.ok_button->isDefault());
        QVERIFY(!dialog.cancel_button->isDefault() && !dialog.cancel_button->autoDefault());
        if (mode == 0) {
            QStringList tabs;
            for (int i = 0; i < dialog.tabs->count(); ++i) tabs << dialog.tabs->tabText(i);
            QCOMPARE(tabs,
                     QStringList({"SCH Drawing Style", "SCH Artistic Grid", "SCH Colours", "SCH Workspace",
                                  "PCB Drawing Style", "PCB Grid", "PCB Colours", "PCB Workspace"}));
            QVERIFY(!dialog.factory_button->autoDefault());
        }

        dialog_answers answers;
        // Queued before the dialog runs, because run_dialog does not return until the dialog is
        // closed and the checks have to happen while it is on screen.
        answers.then([&](QDialog& d) {
            // The single-page modes have no tab widget, so the dialog itself counts as one page
            // and the tab switch below is skipped.
            const int count = dialog.tabs ? dialog.tabs->count() : 1;
            for (int page = 0; page < count; ++page) {
                QString name = QStringLiteral("settings_mode_%1.png").arg(mode);
                if (dialog.tabs) {
                    dialog.tabs->setCurrentIndex(page);
                    name = QStringLiteral("settings_defaults_page_%1.png").arg(page + 1);
                }
                // Lets the newly chosen page be laid out and painted before it is measured and
                // saved as a picture.
                QCoreApplication::processEvents();
                const QString problems = save_and_check_layout(d, name);
                QVERIFY2(problems.isEmpty(), qPrintable(problems));
            }
            // The buttons stand at the right, inside the margin.
            QCOMPARE(dialog.cancel_button->geometry().right(), d.width() - 1 - 8);
            QVERIFY(dialog.ok_button->geometry().right() < dialog.cancel_button->x());
            d.reject();
        });
        run_dialog(dialog);
    }

    // Ok with nothing edited changes nothing: no setting of the project, none in the
    // store, and the project is not marked modified.
    void ok_without_edits_changes_nothing_data()
    {
        // Nine rows, so the defaults in mode 0 and each page alone are both shown to write back
        // exactly what they read.
        QTest::addColumn<int>("mode");
        for (int mode = 0; mode <= 8; ++mode) QTest::newRow(qPrintable(QString::number(mode))) << mode;
    }
    void ok_without_edits_changes_nothing()
    {
        QFETCH(int, mode);
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        // Values whose shown text rounds (mm), and a via on one layer.
        measure_unit = 0;
        // One unit is 1e-5 inch, or 0.000254 mm, so 1499 is 0.380746 mm. If Ok read the rounded
        // text back instead of keeping the untouched value, the number would change and the
        // comparison would fail.
        pcb_pen_width_silk = 1499;
        pcb_via_layer_from = pcb_via_layer_to = LAYER_COPPER_BOTTOM;
        pcb_pad_layer_from = pcb_pad_layer_to = LAYER_COPPER_TOP;
        pcb_grid_size = 12.5;
        // Must be an entry of the artistic grid list. A value off the list is replaced by the full
        // pin grid at Ok, and this test would then see a change.
        sch_artistic_grid = 1250;
        // Gives the defaults dialog an awkward width of its own, since mode 0 edits the stored
        // values and not the project's 1499.
        settings_store().setValue(QStringLiteral("PCB_pen_width_copper"), 2001);
        // Both snapshots pass through the one settings table, but each is a copy, so the second
        // call does not disturb the first.
        const QList<QVariant> live = live_values();
        const QList<QVariant> stored = stored_values();

        dialog_answers answers;
        answers.then([](QDialog& d) { as_settings(d).ok_button->click(); });
        // Built only after all the values are in place, because the widgets are filled in the
        // constructor.
        win_settings dialog(w.window, modal_dialog_flags, quint8(mode));
        QCOMPARE(run_dialog(dialog), int(QDialog::Accepted));
        QCOMPARE(live_values(), live);
        QCOMPARE(stored_values(), stored);
        QVERIFY(!w->isWindowModified());
    }

    // The board colour and the copper pen width of a project, changed through the
    // Document menu's openers, mark it modified, go into its file and come back with it;
    // the user's defaults stay as they were.
    void project_settings_are_saved_with_the_project()
    {
        test_window w;
        file_dialog_answers files;
        dialog_answers dialogs;
        message_recorder messages;
        measure_unit = 0;
        w->file_new_prj();
        // A new project opens with its board on the second tab. The board has to be active, since
        // the openers choose the page by the kind of the active document.
        w->document_tabs->setCurrentIndex(1);
        QVERIFY(!active_view->is_schematic);
        const QColor chosen(0x12, 0x34, 0x56);

        dialogs.then([](QDialog& d) {
            win_settings& dialog = as_settings(d);
            // Column 0 holds the swatch and column 1 the layer's name. The label check makes sure
            // that row 0 really is the board layer before its swatch is clicked.
            QCOMPARE(dialog.pcb_layer_colours->item(0, 1)->text(), layer_table[LAYER_BOARD].label);
            click_cell(dialog.pcb_layer_colours, 0, 0);
            // Only the swatch shows the pick before Ok.
            QCOMPARE(layer_table[LAYER_BOARD].colour, QColor(0x0000ff));
            dialog.ok_button->click();
        });
        // The picker opens inside the click_cell call of the first answer, so this one runs while
        // that one is still waiting. Answers are used in the order the dialogs open, which is also
        // the order of the titles checked below.
        dialogs.then([&](QDialog& d) {
            auto& picker = static_cast<QColorDialog&>(d);
            QCOMPARE(picker.currentColor(), QColor(0x0000ff));
            picker.setCurrentColor(chosen);
            picker.accept();
        });
        w->documents_colours();
        QCOMPARE(dialogs.titles, QStringList({"Colours", ""}));
        QCOMPARE(layer_table[LAYER_BOARD].colour, chosen);
        QVERIFY(w->isWindowModified());

        // 0.5 mm is about 1968.5 units, which is no whole number. The expected width therefore
        // comes from the program's own conversion and not from a literal that would guess the
        // rounding.
        const qint32 width = text_to_length(QStringLiteral("0.5"), 0);
        dialogs.then([](QDialog& d) {
            win_settings& dialog = as_settings(d);
            type_into(dialog.copper_pen_input, QStringLiteral("0.5"));
            // Sent to the dialog and not to the Ok button, so this also covers Return reaching the
            // default button.
            QTest::keyClick(&d, Qt::Key_Return);
        });
        w->documents_style();
        QCOMPARE(dialogs.titles.last(), QStringLiteral("Drawing Style"));
        QCOMPARE(pcb_pen_width_copper, width);

        const QString path = QDir::toNativeSeparators(dir.filePath(QStringLiteral("settings.osp")));
        // The name is given without an extension, while the file is opened again below as
        // settings.osp, so saving has to add the extension itself.
        files.answer(dir.filePath(QStringLiteral("settings")));
        w->file_save_as();
        QVERIFY(!w->isWindowModified());
        w->file_close();
        QCOMPARE(file_type, quint8(FILE_NONE));
        // Puts factory values back into the globals after the close. Without this the colour and
        // width could simply be left over from before, and the checks after opening would prove
        // nothing about the file.
        reset_settings_to_factory();
        settings_to_globals();

        files.answer(path);
        w->file_open_prj();
        QCOMPARE(messages.count(), 0);
        QCOMPARE(file_type, quint8(FILE_PROJECT));
        QCOMPARE(layer_table[LAYER_BOARD].colour, chosen);
        QCOMPARE(pcb_pen_width_copper, width);
        // The defaults for new documents are the factory ones still.
        load_settings();
        QCOMPARE(setting("PCB_colour_board").value<QColor>(), QColor(0x0000ff));
        QCOMPARE(setting("PCB_pen_width_copper").toInt(), 1500);
    }

    // The defaults: the factory values after the question, stored only by Ok; the open
    // project keeps its own settings throughout.
    void factory_reset()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        // Three different widths tell the sources apart: 3000 in the open project, 2000 in the
        // store and 1500 from the factory. Whichever number shows up later names where it came
        // from.
        pcb_pen_width_copper = 3000;
        settings_store().setValue(QStringLiteral("PCB_pen_width_copper"), 2000);
        // With the pen width, a colour and a letter stored as a number, the reset is tried on
        // three kinds of value.
        settings_store().setValue(QStringLiteral("SCH_colour_page"), QColor(0x102030));
        settings_store().setValue(QStringLiteral("PCB_grid_snap"), int('N'));
        const QList<QVariant> stored = stored_values();

        message_recorder messages;
        dialog_answers dialogs;
        // "&Cancel." keeps what is shown; "&Ok" shows the factory values; Cancel
        // stores nothing.
        messages.answer({1, 0});
        dialogs.then([](QDialog& d) {
            win_settings& dialog = as_settings(d);
            // The defaults dialog shows the stored 2000, not the open project's 3000.
            QCOMPARE(dialog.copper_pen_input->value, 2000);
            dialog.factory_button->click();
            // The first answer was button 1, so the refused question leaves the shown value alone.
            // The second click gets answer 0 and brings 1500.
            QCOMPARE(dialog.copper_pen_input->value, 2000);
            dialog.factory_button->click();
            QCOMPARE(dialog.copper_pen_input->value, 1500);
            QVERIFY(dialog.snap_objects_button->isChecked());
            QCOMPARE(dialog.sch_workspace_colours->item(1, 0)->background().color(), QColor(0xffffff));
            dialog.cancel_button->click();
        });
        w->tools_general_default_settings();
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
        QCOMPARE(messages.last().text,
                 QStringLiteral("Attention: this operation will affect all tabs. Proceed?"));
        QCOMPARE(messages.last().buttons, QStringList({"&Ok", "&Cancel."}));
        QCOMPARE(messages.last().default_button, 0);
        // Escape counts as the second button, so closing the question without choosing does not
        // reset anything.
        QCOMPARE(messages.last().escape_button, 1);
        QCOMPARE(messages.last().icon, QMessageBox::Warning);
        // The factory values were on show when Cancel was pressed. The store still matches the
        // snapshot taken before, so the reset changes just the widgets until Ok.
        QCOMPARE(stored_values(), stored);

        messages.answer({0});
        dialogs.then([](QDialog& d) {
            as_settings(d).factory_button->click();
            as_settings(d).ok_button->click();
        });
        w->tools_general_default_settings();
        QCOMPARE(dialogs.results.last(), int(QDialog::Accepted));
        QCOMPARE(dialogs.titles.last(), QStringLiteral("New Document Default Settings"));
        load_settings();
        // Covers the whole table, so a setting that has no widget, or that the reset forgets,
        // would fail here even though the three values stored above came right.
        for (const settings_entry& row : settings_table) QCOMPARE(row.current, row.factory);
        // Neither Ok in the defaults nor the load_settings call above moves anything into the
        // globals, so the project's width survives.
        QCOMPARE(pcb_pen_width_copper, 3000);
        QVERIFY(!w->isWindowModified());
    }

    // A grid size that is no positive number is refused with its own warning; the
    // dialog stays open with the text and nothing is written. Either separator reads.
    void the_grid_size_data()
    {
        // The stored column is used only by the accepted rows; the refused ones fill it with 0.0.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<double>("stored");
        QTest::newRow("zero") << "0" << true << 0.0;
        QTest::newRow("negative") << "-5" << true << 0.0;
        QTest::newRow("empty") << "" << true << 0.0;
        // A lone separator can be typed but is no number, so it has to be caught at Ok and not by
        // the key filter.
        QTest::newRow("separator") << "," << true << 0.0;
        // Reads as zero in spite of the sign and the digits, so the check has to demand a number
        // greater than zero.
        QTest::newRow("negative zero") << "-0,0" << true << 0.0;
        QTest::newRow("comma") << "0,5" << false << 0.5;
        QTest::newRow("point") << "0.5" << false << 0.5;
        QTest::newRow("fraction") << "12.5" << false << 12.5;
        // The letter never gets into the box: typing 2, x, 5 leaves "25", which is valid and is
        // stored as 25.0.
        QTest::newRow("letters refused as typed") << "2x5" << false << 25.0;
    }
    void the_grid_size()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(double, stored);
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        message_recorder messages;
        dialog_answers dialogs;
        dialogs.then([&](QDialog& d) {
            win_settings& dialog = as_settings(d);
            type_grid_size(dialog, typed);
            dialog.ok_button->click();
            // An accepted dialog is hidden by the time click returns, and a refused one is still
            // visible. One comparison therefore serves both kinds of row.
            QCOMPARE(d.isVisible(), refused);
            if (refused) QCOMPARE(dialog.grid_size_box->currentText(), typed);
        });
        w->documents_grid();
        QCOMPARE(dialogs.titles, QStringList({"Grid"}));
        if (refused) {
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().text, QStringLiteral("Grid size parameter is not valid."));
            QCOMPARE(messages.last().title, QStringLiteral("Warning"));
            QVERIFY(messages.last().parent == nullptr);
            // 50 is the grid size after the reset in init, so the refused text has left no trace.
            QCOMPARE(pcb_grid_size, 50.0);
            QVERIFY(!w->isWindowModified());
        } else {
            QCOMPARE(messages.count(), 0);
            // The expected number goes through float precision first. That loses nothing for 0.5,
            // 12.5 or 25, but a row such as 0.1 would need it to compare equal.
            QCOMPARE(pcb_grid_size, double(float(stored)));
            QVERIFY(w->isWindowModified());
        }
    }

    // The lengths are checked in their order, pens first, then the default pad and
    // via: the first invalid one names itself and nothing is written.
    void invalid_lengths_keep_the_dialog_open_data()
    {
        // The field column is the key into the table of inputs in the test, not the row's name:
        // the "via diameter" row uses "via width".
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("silk pen") << "silk"
                                  << "Silk Pen width parameter is not valid.";
        QTest::newRow("help pen") << "help"
                                  << "Help Pen width parameter is not valid.";
        QTest::newRow("pad width") << "pad width"
                                   << "Pad width parameter is not valid.";
        QTest::newRow("pad height") << "pad height"
                                    << "Pad height parameter is not valid.";
        QTest::newRow("pad drill") << "pad drill"
                                   << "Pad drill parameter is not valid.";
        QTest::newRow("via diameter") << "via width"
                                      << "Via diameter parameter is not valid.";
        QTest::newRow("via drill") << "via drill"
                                   << "Via drill parameter is not valid.";
    }
    void invalid_lengths_keep_the_dialog_open()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        measure_unit = 0;
        const QList<QVariant> live = live_values();
        message_recorder messages;
        dialog_answers dialogs;
        dialogs.then([&](QDialog& d) {
            win_settings& dialog = as_settings(d);
            // A valid change before the invalid one: it is not written either.
            type_into(dialog.copper_pen_input, QStringLiteral("0.2"));
            // Built inside the answer because these inputs belong to the dialog that is open now
            // and do not exist before it. A field name missing here would give a null input.
            const QHash<QString, layout_length*> inputs = {
                {"silk", dialog.silk_pen_input},
                {"help", dialog.help_pen_input},
                {"pad width", dialog.pad_input->width_input},
                {"pad height", dialog.pad_input->height_input},
                {"pad drill", dialog.pad_input->drill_input},
                {"via width", dialog.via_input->width_input},
                {"via drill", dialog.via_input->drill_input},
            };
            // Over one inch, or nothing at all for the sizes that start at 1e-5 inch.
            type_into(inputs.value(field), field.startsWith("pad") || field.startsWith("via") ? "0" : "30");
            dialog.ok_button->click();
            QVERIFY(d.isVisible());
        });
        w->documents_style();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, message);
        // Compares every setting, so the valid 0.2 mm copper width typed first is shown to be held
        // back too. Ok has to check all the fields before it writes one.
        QCOMPARE(live_values(), live);
    }

    // A pen width beyond what the page lets one type (1.5 inch; at most one inch can be
    // typed), held by a project file or by the user's defaults, passes Ok on the
    // unchanged page as it was; typed again, it is refused.
    void a_stored_width_out_of_range_data()
    {
        QTest::addColumn<bool>("project");
        QTest::newRow("project file") << true;
        QTest::newRow("defaults") << false;
    }
    void a_stored_width_out_of_range()
    {
        QFETCH(bool, project);
        // In units of 1e-5 inch this is 1.5 inch, or 38.1 mm.
        const qint32 stored = 150000;
        test_window w;
        message_recorder messages;
        dialog_answers dialogs;
        measure_unit = 0;
        const QString path = dir.filePath(QStringLiteral("wide_pen.osp"));
        if (project) {
            w->file_new_prj();
            // Set directly, since the page would refuse this width if it were typed. Saving and
            // opening the project then makes it a value that came from a file.
            pcb_pen_width_copper = stored;
            QVERIFY(w->save_file(path));
            w->file_close();
            // Removes the wide pen from the globals, so the check after opening can pass only if
            // the file supplied it.
            reset_settings_to_factory();
            settings_to_globals();
            QVERIFY(w->open_file(path));
            w->document_tabs->setCurrentIndex(1);
            QVERIFY(active_view && !active_view->is_schematic);
            QCOMPARE(pcb_pen_width_copper, stored);
        } else {
            settings_store().setValue(QStringLiteral("PCB_pen_width_copper"), stored);
        }
        const auto open_page = [&] {
            if (project)
                w->documents_style();
            else
                w->tools_general_default_settings();
        };
        // The project's width is read from its global. The default has to be loaded from the store
        // again, or the table could show an older value.
        const auto stored_now = [&] {
            if (project) return pcb_pen_width_copper;
            load_settings();
            return qint32(setting("PCB_pen_width_copper").toInt());
        };

        dialogs.then([](QDialog& d) {
            win_settings& dialog = as_settings(d);
            QCOMPARE(dialog.copper_pen_input->value, 150000);
            // The input counts as valid because nobody has edited it, although its value is above
            // the limit. Judging it by range alone would stop the user from closing an unchanged
            // page.
            QVERIFY(dialog.copper_pen_input->valid);
            dialog.ok_button->click();
            QVERIFY(!d.isVisible());
        });
        open_page();
        QCOMPARE(messages.count(), 0);
        QCOMPARE(dialogs.results.last(), int(QDialog::Accepted));
        QCOMPARE(stored_now(), stored);
        QVERIFY(!w->isWindowModified());

        dialogs.then([](QDialog& d) {
            win_settings& dialog = as_settings(d);
            // 30 mm is about 1.18 inch, less than the stored 1.5 inch, and still refused. Once the
            // text is edited the limit applies, whatever the old value was.
            type_into(dialog.copper_pen_input, QStringLiteral("30"));
            dialog.ok_button->click();
            QVERIFY(d.isVisible());
            d.reject();
        });
        open_page();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, QStringLiteral("Copper Pen width parameter is not valid."));
        QCOMPARE(stored_now(), stored);
    }

    // Switching the unit keeps the place in the list, not the length.
    void the_grid_unit_keeps_the_list_position()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        // 25 thou is the third entry of the list, index 2, and not the size the program starts
        // with, so the position is seen to come from the setting.
        pcb_grid_size = 25;
        win_settings dialog(w.window, modal_dialog_flags, SETTINGS_PCB_GRID);
        QCOMPARE(dialog.grid_size_box->currentIndex(), 2);
        QCOMPARE(dialog.grid_size_box->currentText(), QStringLiteral("25"));
        QStringList thou;
        for (int i = 0; i < dialog.grid_size_box->count(); ++i) thou << dialog.grid_size_box->itemText(i);
        QCOMPARE(thou, QStringList({"100", "50", "25", "12.5", "10", "5", "2.5", "1.25"}));
        // Index 2 now means the third entry of the mm list, which is 2. Converting the length
        // would have given 0.635 mm instead.
        dialog.grid_unit_box->setCurrentIndex(1);
        QCOMPARE(dialog.grid_size_box->currentText(), QStringLiteral("2"));
        QCOMPARE(dialog.grid_size_box->itemText(7), QStringLiteral("0.05"));
        // Called directly on a dialog that was never shown; accept itself does the writing. Size
        // and unit must be written together, since 2.0 means nothing without knowing that it is no
        // longer in thou.
        dialog.accept();
        QCOMPARE(pcb_grid_size, 2.0);
        QCOMPARE(pcb_grid_thou, quint8(0));
    }

    // Values the widgets can't show: the snap letter and the ident height stay as
    // they were, an artistic grid off the list becomes the full pin grid, and a pen
    // weight between two entries stays as given.
    void values_the_widgets_do_not_hold()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD, DOCUMENT_SCHEMATIC});
        // No button stands for this letter, so none is checked, and Ok must then leave the setting
        // alone instead of falling back to one of the three.
        pcb_grid_snap = 'X';
        pcb_ident_height = 120;
        sch_artistic_grid = 3000;
        sch_pen_width_normal = 1200;

        win_settings grid(w.window, modal_dialog_flags, SETTINGS_PCB_GRID);
        QVERIFY(!grid.snap_none_button->isChecked() && !grid.snap_grid_button->isChecked() &&
                !grid.snap_objects_button->isChecked());
        grid.accept();
        QCOMPARE(pcb_grid_snap, qint8('X'));

        win_settings workspace(w.window, modal_dialog_flags, SETTINGS_PCB_WORKSPACE);
        // Index -1 means that no entry is selected. Ok has to treat it as no choice, because
        // turning it into a height would give a wrong number.
        QCOMPARE(workspace.ident_height_box->currentIndex(), -1);
        workspace.accept();
        QCOMPARE(pcb_ident_height, 120);

        win_settings artistic(w.window, modal_dialog_flags, SETTINGS_SCH_ARTISTIC_GRID);
        // 3000 is 30 thou, which is not in the list, so the first entry is selected. Unlike the
        // other pages here, Ok writes what is shown: 10000, or 100 thou, twice the half grid of
        // the next entry.
        QCOMPARE(artistic.artistic_grid_box->currentIndex(), 0);
        QCOMPARE(artistic.artistic_grid_box->itemText(1), QStringLiteral("1/2   pin grid (50 thou) "));
        artistic.accept();
        QCOMPARE(sch_artistic_grid, 10000.0);

        win_settings style(w.window, modal_dialog_flags, SETTINGS_SCH_STYLE);
        // The box has to show some entry, but its weight is not 1200. The stored width changes
        // only when the user picks an entry, as the dialog below does.
        QCOMPARE(style.sch_pen_input->combo->currentText(), QStringLiteral("SemiBold"));
        style.accept();
        QCOMPARE(sch_pen_width_normal, 1200);
        // Picked by the user, the entry's weight.
        win_settings picked(w.window, modal_dialog_flags, SETTINGS_SCH_STYLE);
        picked.sch_pen_input->combo->setCurrentIndex(2);
        picked.accept();
        QCOMPARE(sch_pen_width_normal, 2200);
    }

    // Each opener's page for a sheet and for a board; the status-bar buttons come up
    // again and give the keys back to the document.
    void the_openers_data()
    {
        // The number is the index into opener_slots in the test, so the two lists must stay in the
        // same order.
        QTest::addColumn<int>("opener");
        QTest::addColumn<QString>("on_sheet");
        QTest::addColumn<QString>("on_board");
        QTest::newRow("style") << 0 << "Drawing Style"
                               << "Drawing Style";
        QTest::newRow("artistic grid") << 1 << "Artistic Grid"
                                       << "Artistic Grid";
        QTest::newRow("colours") << 2 << "Colours"
                                 << "Colours";
        QTest::newRow("workspace") << 3 << "Workspace"
                                   << "Workspace";
        QTest::newRow("grid") << 4 << "Grid"
                              << "Grid";
        // The status-bar button follows the active document, while the "grid" row above opens the
        // board grid page even over a sheet.
        QTest::newRow("status grid") << 5 << "Artistic Grid"
                                     << "Grid";
        QTest::newRow("status style") << 6 << "Drawing Style"
                                      << "Drawing Style";
        QTest::newRow("defaults") << 7 << "New Document Default Settings"
                                  << "New Document Default Settings";
    }
    void the_openers()
    {
        QFETCH(int, opener);
        QFETCH(QString, on_sheet);
        QFETCH(QString, on_board);
        using slot = void (win_main::*)();
        static const slot opener_slots[] = {
            &win_main::documents_style,   &win_main::documents_artistic_grid,
            &win_main::documents_colours, &win_main::documents_workspace,
            &win_main::documents_grid,    &win_main::sb_grid_pressed,
            &win_main::sb_style_pressed,  &win_main::tools_general_default_settings};
        // The bound keeps the index inside the eight slots, so a row numbered past the end would
        // run the last one instead of reading beyond the array.
        const slot run = opener_slots[qBound(0, opener, 7)];
        test_window w;
        // Nothing open: only the defaults can be edited.
        dialog_answers dialogs;
        (w.window->*run)();
        // The titles record the dialogs that opened. With no document there is no kind to choose a
        // page for, so seven of the openers must do nothing.
        QCOMPARE(dialogs.titles.size(), opener == 7 ? 1 : 0);
        // Drops the title left by the defaults opener, so the list compared at the end holds just
        // the sheet's and the board's.
        dialogs.titles.clear();

        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        for (int tab : {0, 1}) {
            w->document_tabs->setCurrentIndex(tab);
            dialogs.then([](QDialog& d) {
                win_settings& dialog = as_settings(d);
                // The page of the mode, built for the document's kind.
                if (dialog.mode == SETTINGS_SCH_STYLE)
                    QVERIFY(dialog.sch_pen_input && !dialog.copper_pen_input);
                if (dialog.mode == SETTINGS_PCB_STYLE)
                    QVERIFY(dialog.copper_pen_input && !dialog.sch_pen_input);
                d.reject();
            });
            (w.window->*run)();
            // The status-bar buttons are held down while their dialog is open. This runs after it
            // has closed, when they must be up again whichever opener was used.
            QCOMPARE(w->grid_button->isDown(), false);
            QCOMPARE(w->style_button->isDown(), false);
        }
        QCOMPARE(dialogs.titles, QStringList({on_sheet, on_board}));
    }

    // The sheets' wire width applies to every wire at Ok; the drawing style changes
    // no drawn object. The board's ident height reaches its idents.
    void what_ok_does_to_the_documents()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        // The wires lie on two sheets and only the first is active, which shows that the new width
        // reaches sheets that are not on screen. The polyline is there to show that other objects
        // are left out.
        object_data* wires[2] = {add_wire(tab_view(w.window, 0), LAYER_WIRE),
                                 add_wire(tab_view(w.window, 1), LAYER_WIRE)};
        object_data* line = add_object(tab_view(w.window, 0), OBJ_POLYLINE, LAYER_NORMAL);
        line->penwidth = 1000;

        dialog_answers dialogs;
        dialogs.then([](QDialog& d) {
            // Entry 2 weighs 2200. It becomes the sheets' pen setting, while the line and the
            // wires drawn before keep their 1000.
            as_settings(d).sch_pen_input->combo->setCurrentIndex(2);
            as_settings(d).ok_button->click();
        });
        w->documents_style();
        QCOMPARE(sch_pen_width_normal, 2200);
        QCOMPARE(line->penwidth, 1000.0);
        QCOMPARE(wires[0]->penwidth, 1000.0);

        dialogs.then([](QDialog& d) {
            // Entry 1 weighs 1600. This is the one pen setting here that goes back over objects
            // already drawn.
            as_settings(d).wire_pen_input->combo->setCurrentIndex(1);
            as_settings(d).ok_button->click();
        });
        w->documents_workspace();
        QCOMPARE(dialogs.titles.last(), QStringLiteral("Workspace"));
        QCOMPARE(wires[0]->penwidth, 1600.0);
        QCOMPARE(wires[1]->penwidth, 1600.0);
        QCOMPARE(line->penwidth, 1000.0);

        w->document_tabs->setCurrentIndex(2);
        myComponent* part = add_component(board_view, OBJ_PAD, LAYER_COPPER_TOP);
        object_data* ident = add_object(board_view, OBJ_IDENT, LAYER_SILK_TOP);
        // The ident has to belong to a component, as it takes its text from there. The last check
        // expects "U1" and would notice if the new height had disturbed the text.
        part->append_object(ident);
        ident->update_bounds(active_view, file_type);
        QCOMPARE(ident->font_height, qint8(8));
        dialogs.then([](QDialog& d) {
            win_settings& dialog = as_settings(d);
            // The list starts at height 2 and goes up by one, so the index is the height minus
            // two: 30 is at index 28.
            dialog.ident_height_box->setCurrentIndex(30 - 2);
            click_button(dialog.gerber_mode_button);
            dialog.ok_button->click();
        });
        w->documents_workspace();
        QCOMPARE(pcb_ident_height, 30);
        QCOMPARE(pcb_pad_via_filled, quint8(1));
        QCOMPARE(ident->font_height, qint8(30));
        QCOMPARE(ident->text, QStringLiteral("U1"));
    }

    // Symbol and footprint files keep no settings: a change there marks nothing.
    void library_files_are_not_marked()
    {
        test_window w;
        open_footprint_file(w.window);
        dialog_answers dialogs;
        dialogs.then([](QDialog& d) {
            type_grid_size(as_settings(d), QStringLiteral("10"));
            as_settings(d).ok_button->click();
        });
        w->documents_grid();
        // The new grid size is in force at once, so the missing mark is not a sign that Ok did
        // nothing.
        QCOMPARE(pcb_grid_size, 10.0);
        QVERIFY(!w->isWindowModified());
    }

    // Over a colour table the name of the row under the pointer is highlighted within
    // the timer's period; off the table the highlight goes. A dialog built later starts
    // with none.
    void the_hover_highlight()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        dialog_answers dialogs;
        dialogs.then([](QDialog& d) {
            win_settings& dialog = as_settings(d);
            QTableWidget* table = dialog.sch_workspace_colours;
            QCOMPARE(table->rowCount(), 4);
            QCOMPARE(dialog.sch_layer_colours->rowCount(), 3);
            const QRect cell = table->visualItemRect(table->item(2, 0));
            // Moves the real pointer without sending the table any event. The dialog finds it by
            // polling from its 200 ms timer, so 400 ms allows two ticks.
            QCursor::setPos(table->viewport()->mapToGlobal(cell.center()));
            QTRY_VERIFY_WITH_TIMEOUT(table->item(2, 1)->isSelected(), 400);
            // Only the name is selected. A highlight over the swatch would hide the colour the
            // user is looking for.
            QVERIFY(!table->item(2, 0)->isSelected());
            QCOMPARE(dialog.hover_row.table, table);
            QCOMPARE(dialog.hover_row.row, 2);

            // Going straight from one table to the other checks that the old row is cleared when
            // the new one lights up, not only when the pointer leaves both.
            QTableWidget* layers = dialog.sch_layer_colours;
            QCursor::setPos(
                layers->viewport()->mapToGlobal(layers->visualItemRect(layers->item(0, 1)).center()));
            QTRY_VERIFY_WITH_TIMEOUT(layers->item(0, 1)->isSelected(), 400);
            QVERIFY(!table->item(2, 1)->isSelected());

            // Two pixels inside the bottom right corner is still within the dialog but over
            // neither table.
            QCursor::setPos(d.mapToGlobal(QPoint(d.width() - 2, d.height() - 2)));
            QTRY_VERIFY_WITH_TIMEOUT(!layers->item(0, 1)->isSelected(), 400);
            QVERIFY(dialog.hover_row.table == nullptr);
            // Lights a row again just before closing, so the first dialog ends with a highlight
            // on. Otherwise the check in the second dialog would pass even if the row were carried
            // over.
            QCursor::setPos(table->viewport()->mapToGlobal(cell.center()));
            QTRY_VERIFY_WITH_TIMEOUT(table->item(2, 1)->isSelected(), 400);
            d.reject();
        });
        dialogs.then([](QDialog& d) {
            win_settings& dialog = as_settings(d);
            QVERIFY(dialog.hover_row.table == nullptr);
            d.reject();
        });
        w->documents_colours();
        w->documents_colours();
        QCOMPARE(dialogs.titles.size(), 2);
    }

    // A cancelled picker changes no swatch; the timer runs again after the picker.
    void a_cancelled_colour_pick()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        dialog_answers dialogs;
        dialogs.then([](QDialog& d) {
            win_settings& dialog = as_settings(d);
            // Clicks the name this time, where the project test clicks the swatch: both columns
            // open the picker.
            click_cell(dialog.pcb_workspace_colours, 0, 1);
            QCOMPARE(dialog.pcb_workspace_colours->item(0, 0)->background().color(), QColor(Qt::black));
            // The click returns only after the picker has closed, so this catches a timer that was
            // stopped for the picker and not started again.
            QVERIFY(dialog.hover_timer->isActive());
            dialog.ok_button->click();
        });
        dialogs.then([](QDialog& d) {
            // Chooses another colour before cancelling. A dialog that read the picker's current
            // colour without looking at its result would turn the swatch yellow.
            static_cast<QColorDialog&>(d).setCurrentColor(Qt::yellow);
            d.reject();
        });
        w->documents_colours();
        QCOMPARE(colour_table[COLOUR_PCB_BACKGROUND].colour, QColor(Qt::black));
        // Ok was pressed after the cancelled pick, so opening the picker must not count as a
        // change by itself.
        QVERIFY(!w->isWindowModified());
    }
};

OSTREL_TEST_MAIN(test_win_settings)
#include "test_win_settings.moc"
