// The component properties dialog through the window's commands: a placed part's ident
// (refused when another part of any document has it), its footprint (refused when the
// pads do not fit, or when the file does not load), the alias of a library part, the
// ungated pins and devices tables and their editors, and devices that survive saving
// and opening the symbol file. Each accepted change is one undoable step.
#include "support/command_fixtures.h"
#include "support/dialog_answers.h"
#include "support/dialog_checks.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"
#include "support/widget_clicks.h"
#include "support/window_documents.h"

#include "app/file_saving.h"
#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/win_add_component.h"
#include "dialogs/win_component_prop.h"
#include "dialogs/win_devices_edit.h"
#include "dialogs/win_ungated_pins_edit.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace ostrel_test;

namespace {

win_component_prop& prop_of(QDialog& d)
{
    return static_cast<win_component_prop&>(d);
}

void type_into(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

QStringList column(const QTableWidget* table, int c)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) texts << table->item(row, c)->text();
    return texts;
}

void select_row(QTableWidget* table, const QString& first)
{
    table->setCurrentCell(column(table, 0).indexOf(first), 0);
}

// A footprint file of pads with the numbers, written by the file writer from a footprint
// document of its own window.
void write_footprint(const QString& path, const QList<int>& numbers)
{
    {
        test_window w;
        file_type = FILE_FOOTPRINT;
        w->add_document(DOCUMENT_BOARD, QStringLiteral("Pads"));
        document_fixture d(active_view, active_scene);
        int x = 0;
        for (int n : numbers) {
            d.pad(nullptr, d.node(x, 0), n, 4000, 4000, 0, LAYER_COPPER_TOP, LAYER_COPPER_TOP, PAD_RECTANGLE);
            x += 10000;
        }
        bound_all(active_view);
        QVERIFY(save_design_file(path, FILE_FOOTPRINT, version_string));
    }
    reset_program_state();
}

// A footprint library: pads 1-3, pads 1, 3, 3 (pin 2 has none), pads 1-2, and a file
// that is no footprint.
void write_library(const QTemporaryDir& dir)
{
    write_footprint(dir.filePath(QStringLiteral("three.pff")), {1, 2, 3});
    write_footprint(dir.filePath(QStringLiteral("gap.pff")), {1, 3, 3});
    write_footprint(dir.filePath(QStringLiteral("two.pff")), {1, 2});
    QFile broken(dir.filePath(QStringLiteral("broken.pff")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a footprint\n");
}

// The browser in footprint mode, choosing the link.
dialog_answers::action choose(const QString& link)
{
    return [link](QDialog& d) {
        auto& browser = static_cast<win_add_component&>(d);
        QVERIFY(browser.footprint_mode);
        browser.library_select_file(link);
        d.accept();
    };
}

// A gate with pins 1 to 3 on the view, ident and idstamp given.
myComponent* three_pin_part(myGraphicsView* view, const QString& ident, qint32 idstamp, int x = 0)
{
    document_fixture d(view, view->scene);
    myComponent* c = d.component(QStringLiteral("U"), ident, QStringLiteral("LM358"));
    c->idstamp = idstamp;
    for (int n = 1; n <= 3; ++n) d.pin(c, d.node(x, n * 10000), n, QStringLiteral("P%1").arg(n));
    c->anchorpoint = QPoint(x, 10000);
    bound_all(view);
    return c;
}

// The tab current and the component alone selected, as a click leaves them.
void pick(win_main* w, int tab, myComponent* c)
{
    w->document_tabs->setCurrentIndex(tab);
    QCOMPARE(active_view, tab_view(w, tab));
    select_objects(active_view, {}, {c});
}

} // namespace

class test_win_component_prop : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    // The ident typed is checked against every component of every document: another
    // part's ident is refused wherever it stands, a gate of the same part may share it,
    // and the case counts.
    void duplicated_ident_data()
    {
        QTest::addColumn<QString>("ident");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("another part on the other sheet") << QStringLiteral("R2") << false;
        QTest::newRow("a board-only footprint") << QStringLiteral("MH1") << false;
        QTest::newRow("the other gate of the part") << QStringLiteral("U1") << true;
        QTest::newRow("case counts") << QStringLiteral("r2") << true;
        QTest::newRow("empty") << QString() << false;
    }
    void duplicated_ident()
    {
        QFETCH(QString, ident);
        QFETCH(bool, accepted);
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        myComponent* r1 = three_pin_part(tab_view(w.window, 0), QStringLiteral("R1"), 1);
        three_pin_part(tab_view(w.window, 1), QStringLiteral("R2"), 2);
        three_pin_part(tab_view(w.window, 1), QStringLiteral("U1"), 1, 30000);
        document_fixture(board_view, board_view->scene)
            .component(QStringLiteral("MH"), QStringLiteral("MH1"), "")
            ->idstamp = -1;
        pick(w.window, 0, r1);

        message_recorder messages;
        dialog_answers answers;
        answers.then([&](QDialog& d) {
            win_component_prop& p = prop_of(d);
            QVERIFY(!p.library_mode && p.ident_edit && p.value_edit && p.footprint_edit && !p.devices_table);
            QCOMPARE(p.tabs->count(), 2);
            QCOMPARE(p.ident_edit->text(), QStringLiteral("R1"));
            type_into(p.ident_edit, ident);
            QTest::keyClick(p.ident_edit, Qt::Key_Return);
        });
        w->edit_properties();
        QCOMPARE(answers.titles, QStringList({"Properties"}));
        if (accepted) {
            QCOMPARE(messages.count(), 0);
            QCOMPARE(answers.results, QList<int>({QDialog::Accepted}));
            QCOMPARE(active_view->undo_stack.count(), 1);
            QCOMPARE(active_view->undo_stack.text(0), QStringLiteral("Change Component Properties"));
            QCOMPARE(r1->name, ident);
            CHECK_DOCUMENT(active_view);
            undo_step(active_view);
            QCOMPARE(r1->name, QStringLiteral("R1"));
        } else {
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().title, QStringLiteral("Warning"));
            QVERIFY(!messages.last().parent);
            QCOMPARE(messages.last().text, ident.isEmpty() ? QStringLiteral("Name can't be empty")
                                                           : QStringLiteral("Duplicated Ident. Change it."));
            QCOMPARE(answers.results, QList<int>({QDialog::Rejected}));
            QCOMPARE(active_view->undo_stack.count(), 0);
            QCOMPARE(r1->name, QStringLiteral("R1"));
        }
    }

    // A sheet holding the ident twice: the edited part coming first does not hide the
    // other one further down the list.
    void a_clash_behind_the_edited_part_is_found()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* sheet = tab_view(w.window, 0);
        myComponent* first = three_pin_part(sheet, QStringLiteral("R1"), 1);
        three_pin_part(sheet, QStringLiteral("R1"), 2, 30000);
        pick(w.window, 0, first);
        message_recorder messages;
        dialog_answers answers;
        answers.then([](QDialog& d) {
            type_into(prop_of(d).value_edit, QStringLiteral("4k7"));
            prop_of(d).ok_button->click();
        });
        w->edit_properties();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, QStringLiteral("Duplicated Ident. Change it."));
        QCOMPARE(sheet->undo_stack.count(), 0);
    }

    // The footprint button: a footprint whose pads fit is taken; one with a pad number
    // missing for a pin, or too few pads, is refused with the warning; a file that does
    // not load has had the reader's message and is not taken either.
    void footprint_check_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("message");
        QTest::newRow("fits") << QStringLiteral("three.pff") << true << QString();
        QTest::newRow("no pad 2") << QStringLiteral("gap.pff") << false
                                  << QStringLiteral("Wrong footprint: pad numbers incompatible.");
        QTest::newRow("too few pads") << QStringLiteral("two.pff") << false
                                      << QStringLiteral("Wrong footprint: pad numbers incompatible.");
        QTest::newRow("no footprint")
            << QStringLiteral("broken.pff") << false << QStringLiteral("is not an Ostrel file");
    }
    void footprint_check()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, taken);
        QFETCH(QString, message);
        QTemporaryDir dir;
        write_library(dir);
        test_window w;
        pcb_library_dir = dir.path();
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        myComponent* u1 = three_pin_part(tab_view(w.window, 0), QStringLiteral("U1"), 1);
        u1->footprintlink = QStringLiteral("three.pff");
        if (taken) u1->footprintlink = QStringLiteral("two.pff");
        const QString before = u1->footprintlink;
        pick(w.window, 0, u1);
        myGraphicsView* sheet = active_view;

        message_recorder messages;
        dialog_answers answers;
        QString shown;
        answers.then([&](QDialog& d) {
            win_component_prop& p = prop_of(d);
            QVERIFY(p.footprint_button->autoRaise());
            if (taken)
                QCOMPARE(save_and_check_layout(d, QStringLiteral("dialog_component_prop_sheet.png")),
                         QString());
            p.footprint_button->click();
            shown = p.footprint_edit->text();
            p.ok_button->click();
        });
        answers.then(choose(chosen));
        w->edit_properties();
        QCOMPARE(answers.titles.size(), 2);
        // The check loads into the preview; the sheet stays the current document.
        QCOMPARE(active_view, sheet);
        QCOMPARE(file_type, quint8(FILE_PROJECT));
        QCOMPARE(shown, taken ? chosen : before);
        if (message.isEmpty()) {
            QCOMPARE(messages.count(), 0);
        } else {
            QCOMPARE(messages.count(), 1);
            QVERIFY2(messages.last().text.contains(message), qPrintable(messages.last().text));
        }
        QCOMPARE(u1->footprintlink, shown);
        QCOMPARE(sheet->undo_stack.count(), taken ? 1 : 0);
    }

    // A footprint whose part comes from a sheet: the page is disabled and Ok changes
    // nothing; on a board nothing but the ident and value can change.
    void footprint_of_a_sheet_part()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        document_fixture d(board_view, board_view->scene);
        myComponent* footprint = d.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
        footprint->idstamp = 4;
        d.pad(footprint, d.node(0, 0), 1, 4000, 4000, 3000);
        bound_all(board_view);
        pick(w.window, 0, footprint);
        dialog_answers answers;
        answers.then([](QDialog& d) {
            win_component_prop& p = prop_of(d);
            QCOMPARE(p.tabs->count(), 1);
            QVERIFY(!p.general_page->isEnabled());
            QVERIFY(!p.pin_numbers_box && !p.footprint_edit && !p.ungated_table);
            QCOMPARE(save_and_check_layout(d, QStringLiteral("dialog_component_prop_board.png")), QString());
            p.ok_button->click();
            QVERIFY(!p.is_changed());
        });
        w->edit_properties();
        QCOMPARE(answers.results, QList<int>({QDialog::Accepted}));
        QCOMPARE(board_view->undo_stack.count(), 0);
    }

    // Library mode: the chosen entry leaves only its letter; a typed alias is cut before
    // its first blank; an empty one is refused. The part's name follows the alias.
    void alias_of_a_library_part_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("alias");
        QTest::newRow("relay") << QStringLiteral("K   (Relay)") << QString() << QStringLiteral("K");
        QTest::newRow("typed") << QString() << QStringLiteral("  LED driver") << QStringLiteral("LED");
        QTest::newRow("empty") << QString() << QStringLiteral("") << QString();
        // The entry already current: no index change, its whole text stays in the field,
        // and Ok still takes only its letter.
        QTest::newRow("current entry")
            << QStringLiteral("C   (Capacitor)") << QString() << QStringLiteral("C");
    }
    void alias_of_a_library_part()
    {
        QFETCH(QString, entry);
        QFETCH(QString, typed);
        QFETCH(QString, alias);
        test_window w;
        open_symbol_file(w.window, 1);
        myComponent* part = active_view->library_component;
        part->alias = QStringLiteral("U");
        message_recorder messages;
        dialog_answers answers;
        answers.then([&](QDialog& d) {
            win_component_prop& p = prop_of(d);
            QVERIFY(p.library_mode && p.alias_combo && !p.ident_edit && !p.value_edit && p.devices_table);
            QCOMPARE(p.alias_combo->count(), 13);
            QCOMPARE(p.alias_combo->currentText(), QStringLiteral("U"));
            if (!entry.isEmpty()) {
                const int index = p.alias_combo->findText(entry);
                p.alias_combo->setCurrentIndex(index);
                QCOMPARE(p.alias_combo->currentText(), index == 0 ? entry : alias);
            } else {
                type_into(p.alias_combo->lineEdit(), typed);
            }
            p.ok_button->click();
        });
        w->documents_component_properties();
        if (alias.isEmpty()) {
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().text, QStringLiteral("Alias can't be empty"));
            QCOMPARE(active_view->undo_stack.count(), 0);
            return;
        }
        QCOMPARE(messages.count(), 0);
        QCOMPARE(active_view->undo_stack.count(), 1);
        QCOMPARE(part->alias, alias);
        QCOMPARE(part->name, alias + QStringLiteral("***"));
        undo_step(active_view);
        QCOMPARE(part->alias, QStringLiteral("U"));
    }

    // The ungated pins of a placed part: only the net can change, the row is edited in
    // place and the table keeps its text order; Ok gives the pairs back in that order.
    void ungated_pins_of_a_placed_part()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        myComponent* u1 = three_pin_part(tab_view(w.window, 0), QStringLiteral("U1"), 1);
        u1->ungatedpins = QStringLiteral("8;VCC;;10;GND;4");
        pick(w.window, 0, u1);
        message_recorder messages;
        dialog_answers answers;
        answers.then([&](QDialog& d) {
            win_component_prop& p = prop_of(d);
            // The unpaired last item is dropped; "10" sorts before "8" as text.
            QCOMPARE(column(p.ungated_table, 0), QStringList({"10", "8"}));
            QVERIFY(!p.ungated_add_button->isEnabled() && !p.ungated_remove_button->isEnabled());
            QVERIFY(p.ungated_table->verticalHeader()->isHidden());
            p.tabs->setCurrentWidget(p.ungated_page);
            QCOMPARE(save_and_check_layout(d, QStringLiteral("dialog_component_prop_ungated.png")),
                     QString());
            select_row(p.ungated_table, QStringLiteral("8"));
            p.ungated_edit_button->click();
            QCOMPARE(column(p.ungated_table, 1), QStringList({"GND", " +5V "}));
            p.ok_button->click();
        });
        answers.then([](QDialog& d) {
            auto& editor = static_cast<win_ungated_pins_edit&>(d);
            QVERIFY(!editor.pin_edit->isEnabled());
            QCOMPARE(editor.pin_edit->text(), QStringLiteral("8"));
            QCOMPARE(editor.net_edit->text(), QStringLiteral("VCC"));
            type_into(editor.net_edit, QStringLiteral(" +5V "));
            editor.ok_button->click();
        });
        w->edit_properties();
        QCOMPARE(messages.count(), 0);
        QCOMPARE(u1->ungatedpins, QStringLiteral("10;GND;8; +5V "));
        CHECK_DOCUMENT(active_view);
    }

    // The ungated pin editor's checks, in their order, with the window as the warnings'
    // parent; what passes comes back as typed.
    void ungated_pin_editor_checks_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("warning");
        QTest::newRow("no number") << QString() << QStringLiteral("VCC")
                                   << QStringLiteral("Invalid Pin. Change it.");
        QTest::newRow("blank net") << QStringLiteral("3") << QStringLiteral("  ")
                                   << QStringLiteral("Invalid Net. Change it.");
        QTest::newRow("a pin of the symbol")
            << QStringLiteral("5") << QStringLiteral("VCC") << QStringLiteral("Duplicated Pin. Change it.");
        QTest::newRow("free") << QStringLiteral("7") << QStringLiteral(" VCC ") << QString();
    }
    void ungated_pin_editor_checks()
    {
        QFETCH(QString, pin);
        QFETCH(QString, net);
        QFETCH(QString, warning);
        test_window w;
        open_symbol_file(w.window, 1);
        document_fixture d(active_view, active_scene);
        d.pin(nullptr, d.node(0, 0), 5, QStringLiteral("A"));
        message_recorder messages;
        win_ungated_pins_edit editor(w.window, modal_dialog_flags, -1, QStringLiteral("9"),
                                     QStringLiteral("X"));
        QVERIFY(editor.pin_edit->text().isEmpty() && editor.net_edit->text().isEmpty());
        QVERIFY(editor.pin_edit->isEnabled());
        // The validators: a number of 1 to 9999 without leading zero, a net without ";".
        for (const char* refused : {"0", "01", "12345", "a"}) {
            QString text = QString::fromLatin1(refused);
            int at = 0;
            QVERIFY2(editor.pin_edit->validator()->validate(text, at) != QValidator::Acceptable,
                     qPrintable(text));
        }
        QString separated = QStringLiteral("a;b");
        int at = 0;
        QCOMPARE(editor.net_edit->validator()->validate(separated, at), QValidator::Invalid);
        editor.show();
        QTest::keyClicks(editor.pin_edit, pin);
        QTest::keyClicks(editor.net_edit, net);
        if (warning.isEmpty())
            QCOMPARE(save_and_check_layout(editor, QStringLiteral("dialog_ungated_pin.png")), QString());
        editor.ok_button->click();
        if (warning.isEmpty()) {
            QCOMPARE(messages.count(), 0);
            QCOMPARE(editor.result(), int(QDialog::Accepted));
            QCOMPARE(editor.net_edit->text(), net);
        } else {
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().text, warning);
            QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
            QCOMPARE(messages.last().parent, static_cast<QWidget*>(w.window));
            QVERIFY(editor.isVisible());
        }
    }

    // A symbol whose devices name footprints: adding or removing an ungated pin is
    // refused (the pads would no longer fit), editing one is not.
    void footprint_devices_lock_the_ungated_pins()
    {
        test_window w;
        open_symbol_file(w.window, 1);
        myComponent* part = active_view->library_component;
        part->devices = QStringLiteral("SMD;0805.pff");
        part->ungatedpins = QStringLiteral("4;GND");
        message_recorder messages;
        dialog_answers answers;
        answers.then([](QDialog& d) {
            win_component_prop& p = prop_of(d);
            p.ungated_add_button->click();
            select_row(p.ungated_table, QStringLiteral("4"));
            p.ungated_remove_button->click();
            QCOMPARE(p.ungated_table->rowCount(), 1);
            p.ungated_edit_button->click();
            p.cancel_button->click();
        });
        answers.then_reject(); // the pin editor
        w->documents_component_properties();
        QCOMPARE(answers.results, QList<int>({QDialog::Rejected, QDialog::Rejected}));
        QCOMPARE(messages.count(), 2);
        for (const message_request& m : messages.messages)
            QCOMPARE(m.text,
                     QStringLiteral("Please remove footprint devices.\nIf you add new ungated pins then the "
                                    "pad numbers will be incompatible."));
    }

    // Devices added and removed through their editor are the symbol's after Ok, one
    // undo step, and come back from the saved file. The device editor checked the
    // footprints against the symbol's pins and the ungated pins as the table showed them.
    void devices_survive_saving_and_opening()
    {
        QTemporaryDir dir;
        write_library(dir);
        test_window w;
        pcb_library_dir = dir.path();
        open_symbol_file(w.window, 1);
        document_fixture d(active_view, active_scene);
        d.pin(nullptr, d.node(0, 0), 1, QStringLiteral("A"));
        d.pin(nullptr, d.node(0, 10000), 2, QStringLiteral("B"));
        bound_all(active_view);
        myComponent* part = active_view->library_component;
        part->devices = QStringLiteral("OLD;two.pff;KEEP;two.pff");
        // Pin 3 as an ungated pin: the symbol has three pins.
        part->ungatedpins = QStringLiteral("3;GND");

        message_recorder messages;
        dialog_answers answers;
        answers.then([&](QDialog& dd) {
            win_component_prop& p = prop_of(dd);
            QCOMPARE(column(p.devices_table, 0), QStringList({"KEEP", "OLD"}));
            p.devices_add_button->click();
            QCOMPARE(column(p.devices_table, 0), QStringList({"KEEP", "NEW", "OLD"}));
            select_row(p.devices_table, QStringLiteral("OLD"));
            p.devices_remove_button->click();
            QCOMPARE(column(p.devices_table, 0), QStringList({"KEEP", "NEW"}));
            QCOMPARE(save_and_check_layout(dd, QStringLiteral("dialog_component_prop_symbol.png")),
                     QString());
            p.ok_button->click();
        });
        answers.then([&](QDialog& dd) {
            auto& device = static_cast<win_devices_edit&>(dd);
            QVERIFY(device.device_edit->text().isEmpty() && !device.ok_button->isEnabled());
            QTest::keyClicks(device.device_edit, QStringLiteral("NEW"));
            // Two pads for three pins: refused; three fit.
            device.footprint_button->click();
            QCOMPARE(device.footprint_edit->text(), QString());
            device.footprint_button->click();
            QCOMPARE(device.footprint_edit->text(), QStringLiteral("three.pff"));
            QCOMPARE(save_and_check_layout(dd, QStringLiteral("dialog_device.png")), QString());
            device.ok_button->click();
        });
        answers.then(choose(QStringLiteral("two.pff")));
        answers.then(choose(QStringLiteral("three.pff")));
        w->documents_component_properties();
        QCOMPARE(answers.results.size(), 4);
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.messages[0].text, QStringLiteral("Wrong footprint: pad numbers incompatible."));
        QCOMPARE(messages.messages[1].text,
                 QStringLiteral("Do you want to remove device=OLD footprint=two.pff ?"));
        QCOMPARE(messages.messages[1].buttons, QStringList({"&Yes", "&No"}));
        QCOMPARE(messages.messages[1].escape_button, -1);
        QCOMPARE(part->devices, QStringLiteral("KEEP;two.pff;NEW;three.pff"));
        QCOMPARE(part->ungatedpins, QStringLiteral("3;GND"));
        // The check's list of the symbol's objects is not left behind on the part.
        QVERIFY(part->objects.isEmpty());
        QCOMPARE(active_view->undo_stack.count(), 1);
        CHECK_DOCUMENT(active_view);

        const QString path = dir.filePath(QStringLiteral("part.ssf"));
        QVERIFY(w->save_file(path));
        QVERIFY(w->open_file(path));
        QCOMPARE(active_view->library_component->devices, QStringLiteral("KEEP;two.pff;NEW;three.pff"));
        QCOMPARE(active_view->library_component->ungatedpins, QStringLiteral("3;GND"));
    }

    // The device editor refreshes the symbol outside the undo history: cancelling the
    // whole dialog keeps the ungated pins the table showed.
    void the_refresh_stays_after_cancel()
    {
        test_window w;
        open_symbol_file(w.window, 1);
        myComponent* part = active_view->library_component;
        message_recorder messages;
        dialog_answers answers;
        answers.then([](QDialog& d) {
            win_component_prop& p = prop_of(d);
            p.ungated_add_button->click();
            p.devices_add_button->click();
            p.cancel_button->click();
        });
        answers.then([](QDialog& d) {
            auto& pin = static_cast<win_ungated_pins_edit&>(d);
            QTest::keyClicks(pin.pin_edit, QStringLiteral("12"));
            QTest::keyClicks(pin.net_edit, QStringLiteral("VCC"));
            pin.ok_button->click();
        });
        answers.then_reject(); // the device editor
        w->documents_component_properties();
        QCOMPARE(part->ungatedpins, QStringLiteral("12;VCC"));
        QVERIFY(part->objects.isEmpty());
        QCOMPARE(active_view->undo_stack.count(), 0);
    }

    // The table texts read and written.
    void pairs_and_table_text()
    {
        QCOMPARE(pairs_of_text(QStringLiteral(";a;b;;c")), QList<QStringList>({{"a", "b"}}));
        QTableWidget empty(0, 2);
        QCOMPARE(text_of_table(&empty), QString());
    }
};

OSTREL_TEST_MAIN(test_win_component_prop)
#include "test_win_component_prop.moc"
