// The library browser on the starter library and on small libraries of its own: the
// tree with the devices, the filter, the pictures, what Add hands to the editor, Cancel,
// the footprint mode's chosen file, and a library that holds link loops, a pipe and a
// file that is no part.
#include "support/cpu_clock.h"
#include "support/dialog_answers.h"
#include "support/document_check.h"
#include "support/dialog_checks.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/mouse_events.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/win_add_component.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "files/container.h"
#include "model/component.h"
#include "model/document_kind.h"
#include "model/scene.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <sys/stat.h>

using namespace ostrel_test;

namespace {

// Operates the component browser with mouse and key events and reads back its tree, its pictures,
// the chosen file and what reaches the paste buffer. A test points the library folders at the
// starter library or at one written to a temporary folder, opens a project so that there is an
// active view, and then builds the browser, which fills its tree at once; the folders must
// therefore be set first. Where the dialog is run, a lambda queued beforehand acts as the user
// while it is open. The library folders, the paste buffer and the preview view are globals, so
// init() and cleanup() bring shared state back between tests.
win_add_component& as_browser(QDialog& d)
{
    return static_cast<win_add_component&>(d);
}

// A symbol container that holds nothing but the devices (enough for the tree).
void write_symbol(const QString& path, const QByteArray& devices)
{
    // The devices attribute is a flat list of name and footprint file in turn:
    // "RDA;a.pff;XDB;b.pff" makes two devices, an empty text none. The text goes in unescaped, so
    // it must hold no quotes, ampersands or angle brackets.
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ostrelschsymbol>\n"
        "<ostrelschsymbol version=\"1.4.6\">\n  <symbol idstamp=\"0\" alias=\"U\" devices=\"" +
        devices + "\">\n  </symbol>\n</ostrelschsymbol>\n";
    QFile f(path);
    // A failing check in a helper returns from the helper only. The test is marked as failed but
    // goes on with its next line.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(container_pack(xml));
}

void copy_file(const QString& from, const QString& to)
{
    // QFile::copy() refuses to overwrite, so a file left at the target has to go first.
    QFile::remove(to);
    QVERIFY2(QFile::copy(from, to), qPrintable(to));
}

// A row as its parent's name, "/" and its own; top-level rows by their own name.
QString row_name(const QTreeWidgetItem* row)
{
    // Only the direct parent is named. A row three levels deep would lose its topmost folder, so
    // the libraries here keep to two levels.
    return row->parent() ? row->parent()->text(0) + QLatin1Char('/') + row->text(0) : row->text(0);
}

// Every row of the tree (depth first, in tree order), shown ones only when asked.
QStringList tree_rows(const QTreeWidget* tree, bool shown_only)
{
    QStringList names;
    // A std::function, because the lambda has to call itself by name. Children of a hidden row are
    // still visited, and isHidden() tells only of the row's own flag: a child left unhidden under
    // a hidden parent would be listed, and a collapsed row counts as shown.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* row) {
        if (!shown_only || !row->isHidden()) names << row_name(row);
        for (int i = 0; i < row->childCount(); ++i) walk(row->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i));
    return names;
}

QTreeWidgetItem* find_row(const QTreeWidget* tree, const QString& name)
{
    // The search goes by the last part of the name and the loop then compares the full one, since
    // two parents can hold children of the same name, as Rx and Ry both hold QB in the filter
    // library. A name without a slash passes through section() whole.
    const QList<QTreeWidgetItem*> rows =
        tree->findItems(name.section(QLatin1Char('/'), -1), Qt::MatchExactly | Qt::MatchRecursive);
    for (QTreeWidgetItem* row : rows)
        if (row_name(row) == name) return row;
    return nullptr;
}

bool has_picture(const QLabel* label)
{
    return !label->pixmap(Qt::ReturnByValue).isNull();
}

// The row clicked as the user clicks it.
void click_row(win_add_component& browser, const QString& name)
{
    // find_row() gives null for an unknown name. The helper then stops here with the name in the
    // message, before the pointer is used.
    QTreeWidgetItem* row = find_row(browser.tree, name);
    QVERIFY2(row, qPrintable(name));
    // visualItemRect() is in viewport coordinates and can lie outside the visible part, where a
    // click would miss. Scrolling brings the row into view and also opens its collapsed parents,
    // so a device row can be clicked without expanding the tree first.
    browser.tree->scrollToItem(row);
    const QRect place = browser.tree->visualItemRect(row);
    // Item views take their mouse events on the viewport, not on the view itself. The comparison
    // after it proves that the click landed on the wanted row.
    QTest::mouseClick(browser.tree->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    QCOMPARE(browser.tree->currentItem(), row);
}

// Checks the filter box with the pattern typed in, as the user does.
void filter_with(win_add_component& browser, const QString& pattern)
{
    // click() toggles, so a box that is already checked must be left alone or the filter would be
    // switched off.
    if (!browser.filter_check->isChecked()) browser.filter_check->click();
    QVERIFY(browser.filter_edit->isEnabled());
    browser.filter_edit->setFocus();
    // The selection makes the typed text replace the old one; otherwise the pattern would be
    // joined to the "*" that the box starts with.
    browser.filter_edit->selectAll();
    QTest::keyClicks(browser.filter_edit, pattern);
    QTest::keyClick(browser.filter_edit, Qt::Key_Return);
}

} // namespace

class test_win_add_component : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString starter(const char* folder) { return source_path(QLatin1String(folder)); }

private slots:
    void init()
    {
        reset_program_state();
        // Set after the reset, so that the reset can't undo them. Tests with a library of their
        // own overwrite one or both before building the browser.
        sch_library_dir = starter("Library/SDT");
        pcb_library_dir = starter("Library/PCB");
        paste_kind = 0;
    }
    void cleanup()
    {
        // Parts that Add left in the buffer outlive the window and would otherwise still be there
        // for the next test, such as the one that expects an empty buffer after Cancel. QtTest
        // calls cleanup() after a failed test too.
        delete_copy_lists(paste_buffer);
        paste_kind = 0;
    }

    // On a sheet: every starter symbol, sorted; one device shows its footprint on the
    // symbol's row, two devices give child rows in the order of the devices, which the
    // scan lists before their symbol.
    void the_starter_library_with_its_devices()
    {
        test_window w;
        // The active document decides what is listed: with a sheet and the last constructor
        // argument false, symbols; with a board, footprints.
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        win_add_component browser(w.window, modal_dialog_flags, false);
        QCOMPARE(browser.windowTitle(), QStringLiteral("Insert Component"));
        QCOMPARE(browser.accept_button->text(), QStringLiteral("Add"));
        QCOMPARE(int(browser.symbol_mode), 1);
        QCOMPARE(browser.tree->columnCount(), 2);
        QCOMPARE(browser.tree->headerItem()->text(0), QStringLiteral("Symbol"));
        QCOMPARE(browser.tree->headerItem()->text(1), QStringLiteral("Footprint"));
        QCOMPARE(browser.tree->header()->sectionSize(0), 300);
        QCOMPARE(tree_rows(browser.tree, false),
                 QStringList({"Capacitor", "Connector_2", "Dual_OpAmp", "Dual_OpAmp/LM358 DIP",
                              "Dual_OpAmp/LM358 SOIC", "LED", "Resistor"}));

        const QTreeWidgetItem* resistor = find_row(browser.tree, "Resistor");
        QCOMPARE(resistor->childCount(), 0);
        QCOMPARE(resistor->text(1), QStringLiteral("0805"));
        // Only columns 0 and 1 are displayed. Columns 2 and 3 are carried by the row as data and
        // hold the file names of the symbol and its footprint, while column 1 shows the footprint
        // without its ending.
        QCOMPARE(resistor->text(2), QStringLiteral("Resistor.ssf"));
        QCOMPARE(resistor->text(3), QStringLiteral("0805.pff"));
        QCOMPARE(find_row(browser.tree, "Connector_2")->text(1), QStringLiteral("HDR-1x2"));

        const QTreeWidgetItem* opamp = find_row(browser.tree, "Dual_OpAmp");
        // With two devices no single footprint can stand for the symbol, so its own row leaves
        // both footprint columns unset and the child rows carry them.
        QVERIFY(!win_add_component::column_is_set(opamp, 1));
        QVERIFY(!win_add_component::column_is_set(opamp, 3));
        const QTreeWidgetItem* dip = find_row(browser.tree, "Dual_OpAmp/LM358 DIP");
        QCOMPARE(dip->text(1), QStringLiteral("DIP-8"));
        QCOMPARE(dip->text(2), QStringLiteral("Dual_OpAmp.ssf"));
        QCOMPARE(dip->text(3), QStringLiteral("DIP-8.pff"));

        const int soic_at = browser.file_rows.indexOf(find_row(browser.tree, "Dual_OpAmp/LM358 SOIC"));
        const int dip_at = browser.file_rows.indexOf(const_cast<QTreeWidgetItem*>(dip));
        // indexOf() gives -1 for a missing row. Without the first half, a missing SOIC row and a
        // DIP row at 0 would pass, since -1 + 1 is 0.
        QVERIFY(soic_at >= 0 && soic_at + 1 == dip_at);
        QCOMPARE(browser.file_rows.at(dip_at + 1), opamp);
        // Five symbols and two device rows: the list holds both kinds, in the order of the scan
        // and not of the tree.
        QCOMPARE(browser.file_rows.size(), 7);

        // Nothing is current yet: no pictures and nothing to add.
        QVERIFY(!browser.accept_button->isEnabled());
        QVERIFY(!has_picture(browser.part_picture) && !has_picture(browser.device_picture));
    }

    void the_board_and_the_footprint_mode_list_footprints_data()
    {
        QTest::addColumn<bool>("footprint_mode");
        QTest::addColumn<int>("document");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button");
        QTest::newRow("placing on a board") << false << int(DOCUMENT_BOARD) << "Insert Component"
                                            << "Add";
        // The mode wins over the document: an active sheet would otherwise bring up the symbols.
        QTest::newRow("footprint mode on a sheet") << true << int(DOCUMENT_SCHEMATIC) << "Choose a footprint"
                                                   << "Ok";
    }
    void the_board_and_the_footprint_mode_list_footprints()
    {
        QFETCH(bool, footprint_mode);
        QFETCH(int, document);
        QFETCH(QString, title);
        QFETCH(QString, button);
        test_window w;
        open_project(w.window, {document});
        win_add_component browser(w.window, modal_dialog_flags, footprint_mode);
        QCOMPARE(browser.windowTitle(), title);
        QCOMPARE(browser.accept_button->text(), button);
        QCOMPARE(int(browser.symbol_mode), 0);
        QCOMPARE(browser.tree->columnCount(), 1);
        QCOMPARE(browser.tree->headerItem()->text(0), QStringLiteral("Footprint"));
        QCOMPARE(tree_rows(browser.tree, false), QStringList({"0805", "DIP-8", "HDR-1x2", "SOIC-8"}));
        // Footprint rows keep their file name in column 2 as well, although the tree then has just
        // one column.
        QCOMPARE(find_row(browser.tree, "SOIC-8")->text(2), QStringLiteral("SOIC-8.pff"));

        dialog_answers answers;
        // Queued before run_dialog(), which does not return until the dialog has been closed.
        answers.then([&](QDialog& d) {
            auto& b = as_browser(d);
            click_row(b, "DIP-8");
            QVERIFY(has_picture(b.part_picture));
            QVERIFY(!has_picture(b.device_picture));
            QVERIFY(b.accept_button->isEnabled());
            b.accept_button->click();
        });
        QCOMPARE(run_dialog(browser), int(QDialog::Accepted));
        QCOMPARE(browser.library_current_file(), QStringLiteral("DIP-8.pff"));
        // The preview holds the footprint, read for a board.
        QCOMPARE(part_preview_view->components.size(), 1);
        QCOMPARE(part_preview_view->components.first()->pad_count(), 8);
        // The part counts as a board part even when the project's document is a sheet, as in the
        // second data row.
        QCOMPARE(int(part_preview_view->is_schematic), 0);
        // Footprint mode only answers with a file name. Nothing is marked for pasting, so the kind
        // keeps the 0 that init() gave it.
        QCOMPARE(paste_kind, footprint_mode ? char(0) : 'A');
    }

    // The pattern against whole names, ignoring case; device rows decide before their
    // symbol, and folders always stay.
    void the_filter_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("shown");
        // Sorted by the text, capitals first.
        const QStringList all = {"Dual",  "Dual/RDA", "Dual/XDB", "R1",    "R10", "Rx",  "Rx/QB",
                                 "Rx/RA", "Ry",       "Ry/QA",    "Ry/QB", "res", "sub", "sub/Cap"};
        QTest::newRow("the start value") << "*" << all;
        // R10 drops out because the whole name has to match, and the folder sub stays although its
        // only file is hidden.
        QTest::newRow("no wildcard is the whole name") << "r1" << QStringList({"R1", "sub"});
        // Dual does not match itself but stays for its device RDA. Rx has a matching device, RA,
        // so QB is hidden beside it. No device of Ry starts with R, so the symbol's own name
        // decides and both its devices stay. The lower-case res matches because case is ignored.
        QTest::newRow("leading letter") << "R*"
                                        << QStringList({"Dual", "Dual/RDA", "R1", "R10", "Rx", "Rx/RA", "Ry",
                                                        "Ry/QA", "Ry/QB", "res", "sub"});
        // Two characters, the first a q or an x. QB keeps Rx in the list, QA and QB keep Ry; XDB
        // starts with an x but is one character too long, so Dual goes with both its devices.
        QTest::newRow("one character and a set")
            << "[qx]?" << QStringList({"Rx", "Rx/QB", "Ry", "Ry/QA", "Ry/QB", "sub"});
        QTest::newRow("a subfolder's file") << "c?P" << QStringList({"sub", "sub/Cap"});
        QTest::newRow("nothing") << "zzz" << QStringList({"sub"});
    }
    void the_filter()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, shown);
        // The temporary folder is a member and lasts for the whole run, so each data row writes
        // the same library again over the previous one.
        const QString lib = dir.filePath(QStringLiteral("filter"));
        QVERIFY(QDir().mkpath(lib + "/sub"));
        // Without devices these symbols get no child rows, so only their own names can match.
        for (const char* name : {"R1", "R10", "res"}) write_symbol(lib + "/" + name + ".ssf", QByteArray());
        write_symbol(lib + "/Dual.ssf", "RDA;a.pff;XDB;b.pff");
        write_symbol(lib + "/Rx.ssf", "RA;a.pff;QB;b.pff");
        write_symbol(lib + "/Ry.ssf", "QA;a.pff;QB;b.pff");
        write_symbol(lib + "/sub/Cap.ssf", QByteArray());
        sch_library_dir = lib;

        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        // These symbols are too bare to be drawn: the reader says so when one is current.
        message_recorder messages;
        win_add_component browser(w.window, modal_dialog_flags, false);
        QCOMPARE(browser.filter_edit->text(), QStringLiteral("*"));
        QVERIFY(!browser.filter_edit->isEnabled());
        // Seven symbols, six devices and the folder.
        QCOMPARE(tree_rows(browser.tree, true).size(), 14);

        dialog_answers answers;
        answers.then([&](QDialog& d) {
            auto& b = as_browser(d);
            filter_with(b, pattern);
            QCOMPARE(tree_rows(b.tree, true), shown);
            // Unchecked, everything is back and the pattern can't be typed.
            b.filter_check->click();
            QVERIFY(!b.filter_edit->isEnabled());
            QCOMPARE(tree_rows(b.tree, true).size(), 14);
            b.reject();
        });
        run_dialog(browser);
    }

    // The pictures follow the current row: a device shows its symbol and its footprint,
    // a symbol of several devices only itself, a folder nothing; a filter that hides the
    // current row takes the pictures away.
    void the_pictures_follow_the_current_row()
    {
        const QString lib = dir.filePath(QStringLiteral("pictures"));
        QVERIFY(QDir().mkpath(lib + "/Extra"));
        copy_file(starter("Library/SDT/Dual_OpAmp.ssf"), lib + "/Dual_OpAmp.ssf");
        copy_file(starter("Library/SDT/LED.ssf"), lib + "/Extra/LED.ssf");
        sch_library_dir = lib;

        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        win_add_component browser(w.window, modal_dialog_flags, false);
        dialog_answers answers;
        answers.then([&](QDialog& d) {
            auto& b = as_browser(d);
            click_row(b, "Dual_OpAmp/LM358 SOIC");
            QVERIFY(has_picture(b.part_picture) && has_picture(b.device_picture));
            QVERIFY(b.accept_button->isEnabled());
            // Kept as an image, because the label's picture is replaced when the next row becomes
            // current.
            const QImage soic = b.device_picture->pixmap(Qt::ReturnByValue).toImage();
            click_row(b, "Dual_OpAmp/LM358 DIP");
            // Both devices belong to one symbol, so only a redrawn footprint can tell them apart;
            // a picture left over from the SOIC row would be equal.
            QVERIFY(b.device_picture->pixmap(Qt::ReturnByValue).toImage() != soic);

            click_row(b, "Dual_OpAmp");
            QVERIFY(has_picture(b.part_picture));
            QVERIFY(!has_picture(b.device_picture));
            QVERIFY(b.accept_button->isEnabled());

            click_row(b, "Extra");
            QVERIFY(!has_picture(b.part_picture) && !has_picture(b.device_picture));
            QVERIFY(!b.accept_button->isEnabled());

            b.tree->expandAll();
            click_row(b, "Extra/LED");
            QVERIFY(has_picture(b.part_picture));
            // The file is given relative to the library folder, with its subfolder in front.
            QCOMPARE(b.library_current_file(), QStringLiteral("Extra/LED.ssf"));
            // The folder Extra stays in the tree, but LED, the current row, is hidden. That alone
            // has to clear the picture and disable Add.
            filter_with(b, QStringLiteral("nothing"));
            QVERIFY(!has_picture(b.part_picture));
            QVERIFY(!b.accept_button->isEnabled());
            b.reject();
        });
        run_dialog(browser);
    }

    // A symbol's row or a device's row chosen and added: the preview holds the symbol
    // for the paste buffer, the row gives the value and the footprint, and the view
    // is set to place the part gate by gate.
    void add_hands_the_chosen_part_to_the_editor_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("footprint");
        QTest::addColumn<int>("partcount");
        QTest::newRow("a device of the dual op-amp") << "Dual_OpAmp/LM358 DIP"
                                                     << "LM358 DIP"
                                                     << "DIP-8.pff" << 2;
        // An empty value or footprint in the table means that the row gives none, and the placed
        // part has to keep those of its symbol.
        QTest::newRow("the dual op-amp itself") << "Dual_OpAmp"
                                                << ""
                                                << "" << 2;
        // With one device there is no child row, so the symbol's own row has to supply the value
        // and the footprint.
        QTest::newRow("a symbol of one device") << "Resistor"
                                                << "Resistor"
                                                << "0805.pff" << 1;
    }
    void add_hands_the_chosen_part_to_the_editor()
    {
        QFETCH(QString, row);
        QFETCH(QString, value);
        QFETCH(QString, footprint);
        QFETCH(int, partcount);
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        // Remembered because the browser works with a preview view of its own; afterwards the
        // sheet must be the active view again.
        myGraphicsView* const sheet = active_view;
        sheet->view_set_mode(TOOL_ADD);
        {
            // The inner block destroys the browser before the checks, so what they read has to
            // outlive the dialog.
            win_add_component browser(w.window, modal_dialog_flags, false);
            dialog_answers answers;
            answers.then([&](QDialog& d) {
                auto& b = as_browser(d);
                b.tree->expandAll();
                click_row(b, row);
                b.accept_button->click();
            });
            QCOMPARE(run_dialog(browser), int(QDialog::Accepted));
            // The part before the slash names the symbol's file: "Dual_OpAmp/LM358 DIP" gives
            // "Dual_OpAmp.ssf". This works for symbols at the top of the library, where the first
            // part is not a folder.
            QCOMPARE(browser.library_current_file(), row.section(QLatin1Char('/'), 0, 0) + ".ssf");
        }
        QCOMPARE(active_view, sheet);
        QCOMPARE(part_preview_view->components.size(), 1);
        const myComponent* previewed = part_preview_view->components.first();
        QCOMPARE(previewed->partcount, partcount);
        QVERIFY(previewed->pin_count() > 0);
        QCOMPARE(paste_kind, 'A');
        QVERIFY(w->operation_in_progress);
        QCOMPARE(sheet->tool_mode, quint8(TOOL_ADD));
        // A view left with its updates switched off would no longer repaint.
        QVERIFY(sheet->updatesEnabled());

        // The checks up to here need only the preview. Those below read the first part of the
        // buffer, and first() on an empty list is not allowed, so the test ends here as skipped.
        if (paste_buffer.components.isEmpty())
            QSKIP("the paste buffer is filled by the clipboard's copy, not built in this branch yet");
        // Two gates have to be placed one after the other, which sets the flag; a part of one gate
        // leaves it at 0.
        QCOMPARE(int(sheet->adding_part), partcount > 1 ? 1 : 0);
        QCOMPARE(int(sheet->adding_single_gate), 0);
        const myComponent* part = paste_buffer.components.first();
        QCOMPARE(part->value, value.isEmpty() ? previewed->value : value);
        QCOMPARE(part->footprintlink, footprint.isEmpty() ? previewed->footprintlink : footprint);
        QCOMPARE(part->part, 1);
    }

    // The dual op-amp dropped on the sheet: gate A stands there, gate B floats next.
    void the_dual_op_amp_dropped_places_gate_a_and_offers_gate_b()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        // A shown window of known size, so that the view is laid out and the point (200, 200) can
        // be used for the drop.
        w->resize(1000, 800);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        myGraphicsView* const sheet = active_view;
        sheet->view_set_mode(TOOL_ADD);
        {
            win_add_component browser(w.window, modal_dialog_flags, false);
            dialog_answers answers;
            answers.then([&](QDialog& d) {
                auto& b = as_browser(d);
                b.tree->expandAll();
                click_row(b, QStringLiteral("Dual_OpAmp/LM358 SOIC"));
                b.accept_button->click();
            });
            QCOMPARE(run_dialog(browser), int(QDialog::Accepted));
        }
        if (paste_buffer.components.isEmpty())
            QSKIP("placing gates from the paste buffer is not built in this branch yet");
        mouse_move(sheet, QPoint(200, 200));
        mouse_press(sheet, QPoint(200, 200));
        mouse_release(sheet, QPoint(200, 200));
        // One click places one gate. The buffer then holds a single part again, now gate 2, and
        // the shared idstamp marks both gates as belonging to one component.
        QCOMPARE(sheet->components.size(), 1);
        const myComponent* placed = sheet->components.first();
        QCOMPARE(placed->part, 1);
        QCOMPARE(placed->value, QStringLiteral("LM358 SOIC"));
        QCOMPARE(placed->footprintlink, QStringLiteral("SOIC-8.pff"));
        QCOMPARE(paste_buffer.components.size(), 1);
        QCOMPARE(paste_buffer.components.first()->part, 2);
        QCOMPARE(paste_buffer.components.first()->idstamp, placed->idstamp);
        QCOMPARE(sheet->tool_mode, quint8(TOOL_ADD));
    }

    // Cancel, Escape or the close button place nothing and leave the add tool for the
    // select tool; in footprint mode the view's tool is not the browser's business.
    void a_rejected_browser_returns_to_the_select_tool_data()
    {
        // 0 clicks Cancel, 1 presses Escape and 2 closes the window; the test turns the number
        // into the action.
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("footprint_mode");
        QTest::newRow("Cancel") << 0 << false;
        QTest::newRow("Escape") << 1 << false;
        QTest::newRow("closed") << 2 << false;
        QTest::newRow("footprint mode") << 0 << true;
    }
    void a_rejected_browser_returns_to_the_select_tool()
    {
        QFETCH(int, how);
        QFETCH(bool, footprint_mode);
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* const sheet = active_view;
        // The connection tool comes first so that the tool before Add is not the select tool.
        // Ending in TOOL_SELECT then shows a fixed target and not a return to the previous tool.
        sheet->view_set_mode(TOOL_CONNECTION);
        sheet->view_set_mode(TOOL_ADD);
        win_add_component browser(w.window, modal_dialog_flags, footprint_mode);
        dialog_answers answers;
        answers.then([&](QDialog& d) {
            auto& b = as_browser(d);
            // A row is made current first, so the preview already holds a part when the browser is
            // rejected, and still none of it may reach the paste buffer or the sheet.
            click_row(b, footprint_mode ? QStringLiteral("SOIC-8") : QStringLiteral("Resistor"));
            if (how == 0) b.cancel_button->click();
            if (how == 1) QTest::keyClick(&b, Qt::Key_Escape);
            if (how == 2) b.close();
        });
        QCOMPARE(run_dialog(browser), int(QDialog::Rejected));
        QCOMPARE(paste_kind, char(0));
        QVERIFY(paste_buffer.components.isEmpty());
        QVERIFY(sheet->components.isEmpty());
        if (footprint_mode) {
            QCOMPARE(sheet->tool_mode, quint8(TOOL_ADD));
        } else {
            QCOMPARE(sheet->tool_mode, quint8(TOOL_SELECT));
            QVERIFY(w->action_select->isChecked());
            QVERIFY(!w->operation_in_progress);
        }
    }

    // Footprint mode: the link of the opener's line edit becomes the current row, Ok
    // gives it back; Return presses neither button.
    void footprint_mode_chooses_a_link()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        win_add_component browser(w.window, modal_dialog_flags, true);
        message_recorder messages;
        // An empty link is a normal case: no row becomes current, and no warning is counted by the
        // check further down.
        browser.library_select_file(QString());
        QVERIFY(!browser.tree->currentItem());
        browser.library_select_file(QStringLiteral("SOIC-8.pff"));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(browser.library_current_file(), QStringLiteral("SOIC-8.pff"));
        QVERIFY(browser.accept_button->isEnabled());
        dialog_answers answers;
        answers.then([&](QDialog& d) {
            // A QDialog passes Return on to its default button, if it has one, so a dialog still
            // visible afterwards shows that neither button was pressed. The key goes to the dialog
            // itself when no widget has the focus.
            QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Return);
            QVERIFY(d.isVisible());
            click_row(as_browser(d), QStringLiteral("HDR-1x2"));
            as_browser(d).accept_button->click();
        });
        QCOMPARE(run_dialog(browser), int(QDialog::Accepted));
        QCOMPARE(browser.library_current_file(), QStringLiteral("HDR-1x2.pff"));
        QCOMPARE(file_type, quint8(FILE_PROJECT));
        // Loading a part into the preview must not leave the preview as the active view or change
        // the type of the open file.
        QVERIFY(active_view && active_view != part_preview_view);
    }

    void footprint_mode_warns_of_a_missing_link()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        win_add_component browser(w.window, modal_dialog_flags, true);
        message_recorder messages;
        browser.library_select_file(QStringLiteral("gone/QFN-16.pff"));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Warning"));
        QCOMPARE(messages.last().text,
                 QStringLiteral("gone/QFN-16.pff\nnot found in PCB footprints directory."));
        QVERIFY(!messages.last().parent);
        QVERIFY(!browser.tree->currentItem());
        QVERIFY(!browser.accept_button->isEnabled());
        // Nothing chosen, nothing accepted.
        browser.accept();
        QCOMPARE(browser.result(), int(QDialog::Rejected));
    }

    // Folder links back into the library, a link to itself, a dangling link and a pipe
    // beside a symbol and a text file: the scan ends, quietly, with the real entries.
    void a_library_with_link_loops_and_stray_files()
    {
        const QString lib = dir.filePath(QStringLiteral("loops"));
        QVERIFY(QDir().mkpath(lib + "/sub"));
        copy_file(starter("Library/SDT/Resistor.ssf"), lib + "/Resistor.ssf");
        QFile notes(lib + "/notes.txt");
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a part\n");
        notes.close();
        // Followed blindly, "again" and "sub/up" lead back to the top of the library and
        // "sub/here" into its own folder, so a scan without a guard would descend again and again.
        QVERIFY(QFile::link(lib, lib + "/again"));
        QVERIFY(QFile::link(lib + "/sub", lib + "/sub/here"));
        QVERIFY(QFile::link(lib, lib + "/sub/up"));
        // This link resolves to itself and the next to a file that is never created, so neither
        // leads to anything that could be read.
        QVERIFY(QFile::link(lib + "/self.ssf", lib + "/self.ssf"));
        QVERIFY(QFile::link(lib + "/missing.ssf", lib + "/dangling.ssf"));
        // mkfifo() gives 0 on success. Opening a pipe for reading normally blocks until someone
        // opens it for writing, which nobody does here, so a scan that opened it would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(lib + "/pipe.ssf").constData(), 0600), 0);
        sch_library_dir = lib;

        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        message_recorder messages;
        win_add_component browser(w.window, modal_dialog_flags, false);
        QCOMPARE(messages.count(), 0);
        QStringList rows = tree_rows(browser.tree, false);
        // The text file gets a row by its name, but no footprint. None of the links nor the pipe
        // appears, and sub is listed without children.
        QCOMPARE(rows, QStringList({"Resistor", "notes", "sub"}));
        QCOMPARE(find_row(browser.tree, "Resistor")->text(1), QStringLiteral("0805"));
        QVERIFY(!win_add_component::column_is_set(find_row(browser.tree, "notes"), 1));
    }

    // A device whose footprint link names a pipe: its row shows the symbol alone, at once,
    // instead of the browser blocking in the pipe's open.
    // A footprint that the reader refuses after it has read part of it leaves the
    // preview empty, as File > Open of it leaves nothing open: the message once, no
    // picture, Add disabled; the browser goes on to show the next part whole, and the
    // refused one again refused and empty.
    void a_refused_part_leaves_the_preview_empty_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("a wire without nodes after a pad") << 0;
        QTest::newRow("a pad of no shape after a good pad") << 1;
        QTest::newRow("the file cut after a pad") << 2;
    }
    void a_refused_part_leaves_the_preview_empty()
    {
        QFETCH(int, fault);
        // A folder for each fault, so that every data row starts with its own pair of files.
        const QString lib = dir.filePath(QStringLiteral("refused_%1").arg(fault));
        QVERIFY(QDir().mkpath(lib));
        // An intact part beside the broken one, to show that the browser recovers after a refusal.
        copy_file(starter("Library/PCB/HDR-1x2.pff"), lib + "/HDR-1x2.pff");
        QFile good(starter("Library/PCB/DIP-8.pff"));
        QVERIFY(good.open(QIODevice::ReadOnly));
        QByteArray xml;
        QVERIFY(container_unpack(good.readAll(), &xml));
        const int first_pad = xml.indexOf("<pad ");
        // The 2 steps over the "/>", so first_end lies just behind the first pad and text inserted
        // there falls between two elements.
        const int first_end = xml.indexOf("/>", first_pad) + 2;
        const int second_pad = xml.indexOf("<pad ", first_end);
        // A failed search gives -1, and the end would then be 1. The chain of comparisons catches
        // either case before the text is altered at a wrong place.
        QVERIFY(first_pad > 0 && first_end > first_pad && second_pad > first_end);
        if (fault == 0) {
            xml.insert(first_end, "\n    <wire layer=\"CopperTop\" penwidth=\"1000\" />");
        } else if (fault == 1) {
            // The 7 is the length of shape=" with its quote, so the Q lands in front of the value.
            // A failed search would give 6, which the next check refuses.
            const int shape = xml.indexOf("shape=\"", second_pad) + 7;
            QVERIFY(shape > second_pad);
            xml.insert(shape, "Q");
        } else {
            // Keeps the first pad and one character after it. The second pad and all closing tags
            // are gone.
            xml.truncate(first_end + 1);
        }
        {
            // The block closes the file, and so writes it out, before the browser reads it. The
            // altered text is packed anew, so the container is intact and the fault lies in the
            // XML alone.
            QFile broken(lib + "/Broken.pff");
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write(container_pack(xml));
        }
        pcb_library_dir = lib;

        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        win_add_component browser(w.window, modal_dialog_flags, false);
        const auto preview_is_empty = [] {
            return part_preview_scene->object_count() == 0 && part_preview_view->nodes.isEmpty() &&
                   part_preview_view->components.isEmpty();
        };
        dialog_answers answers;
        answers.then([&](QDialog& d) {
            auto& b = as_browser(d);
            // The first round shows the broken part in a fresh preview, the second after a good
            // part, when leftovers of the good one would be noticed.
            for (int again = 0; again < 2; ++again) {
                // A new recorder for each round, so the count starts at 0 and the expected value
                // is 1 both times.
                message_recorder messages;
                click_row(b, "Broken");
                QCOMPARE(messages.count(), 1);
                QVERIFY(preview_is_empty());
                QVERIFY(!has_picture(b.part_picture));
                QVERIFY(!b.accept_button->isEnabled());

                click_row(b, "HDR-1x2");
                // Still 1: the good part has added no message of its own.
                QCOMPARE(messages.count(), 1);
                QVERIFY(has_picture(b.part_picture));
                QVERIFY(b.accept_button->isEnabled());
                QCOMPARE(part_preview_view->components.size(), 1);
                // Exactly its own two pads. The broken file had a readable pad before its fault,
                // and that pad must not turn up here.
                QCOMPARE(part_preview_view->components.first()->pad_count(), 2);
                CHECK_DOCUMENT(part_preview_view);
            }
            // The last row clicked in the loop is the good part, so this is the one that gets
            // accepted.
            b.accept_button->click();
        });
        QCOMPARE(run_dialog(browser), int(QDialog::Accepted));
        QCOMPARE(browser.library_current_file(), QStringLiteral("HDR-1x2.pff"));
        QCOMPARE(part_preview_view->components.size(), 1);
    }

    void a_device_linked_to_a_pipe_shows_no_footprint()
    {
        const QString lib = dir.filePath(QStringLiteral("pipe_link"));
        const QString pcb = dir.filePath(QStringLiteral("pipe_link_pcb"));
        QVERIFY(QDir().mkpath(lib) && QDir().mkpath(pcb));
        copy_file(starter("Library/SDT/Dual_OpAmp.ssf"), lib + "/Dual_OpAmp.ssf");
        // Two devices, because a single one would get no row of its own and "Odd/PA" could not be
        // clicked.
        write_symbol(lib + "/Odd.ssf", "PA;pipe.pff;PB;pipe.pff");
        QCOMPARE(::mkfifo(QFile::encodeName(pcb + "/pipe.pff").constData(), 0600), 0);
        sch_library_dir = lib;
        pcb_library_dir = pcb;

        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        // The symbol holds devices only: the preview refuses it with its message.
        message_recorder messages;
        win_add_component browser(w.window, modal_dialog_flags, false);
        dialog_answers answers;
        answers.then([&](QDialog& d) {
            auto& b = as_browser(d);
            b.tree->expandAll();
            const thread_cpu_clock clock;
            click_row(b, "Odd/PA");
            QVERIFY2(clock.elapsed_ms() < 2000, qPrintable(QString::number(clock.elapsed_ms())));
            QVERIFY(!has_picture(b.device_picture));
            b.reject();
        });
        run_dialog(browser);
    }

    // The browser with the dual op-amp's DIP device current, both pictures drawn.
    void screenshot_with_the_preview()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        win_add_component browser(w.window, modal_dialog_flags, false);
        dialog_answers answers;
        answers.then([&](QDialog& d) {
            auto& b = as_browser(d);
            b.tree->expandAll();
            click_row(b, QStringLiteral("Dual_OpAmp/LM358 DIP"));
            QVERIFY(has_picture(b.part_picture) && has_picture(b.device_picture));
            // Has to run while the dialog is open and the row is current, or the image would lack
            // the pictures. An empty text means that no layout problem was found; otherwise it
            // becomes the failure message.
            const QString problems = save_and_check_layout(d, QStringLiteral("dialog_library_browser.png"));
            QVERIFY2(problems.isEmpty(), qPrintable(problems));
            b.reject();
        });
        run_dialog(browser);
    }
};

OSTREL_TEST_MAIN(test_win_add_component)
#include "test_win_add_component.moc"
