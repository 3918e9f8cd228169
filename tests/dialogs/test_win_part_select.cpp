// The part selection in its two modes: the number of gates of a new symbol, and the
// free gates of used parts before Insert Component.
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/win_part_select.h"
#include "support/dialog_answers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace ostrel_test;

// Builds the part selection directly and runs it with run_dialog(), while a queued answer operates
// its controls. The last constructor argument picks the mode: false offers gate counts and stores
// the choice in the window's part_count, true lists the window's unplaced_gates, which must be
// filled before the dialog is built. In the second mode the caller learns the choice from the
// controls after the dialog has closed, so the tests read them there too.
class test_win_part_select : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    // Qt Test calls this first and runs new_symbol_gate_count() once for each row. A key of 0
    // stands for a click on Ok.
    void new_symbol_gate_count_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("part_count");
        // The count is the list index plus one: index 0 gives 1, index 15 gives 16.
        QTest::newRow("Single Body, Ok") << 0 << 0 << int(QDialog::Accepted) << 1;
        QTest::newRow("16 parts, Return") << 15 << int(Qt::Key_Return) << int(QDialog::Accepted) << 16;
        // Escape ignores the chosen index 3, which would have given 4, and leaves 0.
        QTest::newRow("Escape") << 3 << int(Qt::Key_Escape) << int(QDialog::Rejected) << 0;
    }

    void new_symbol_gate_count()
    {
        QFETCH(int, index);
        QFETCH(int, key);
        QFETCH(int, result);
        QFETCH(int, part_count);
        test_window window;
        // A start value that no row expects, so a dialog that leaves part_count alone fails in
        // every row, Escape included.
        window->part_count = 7;
        win_part_select dialog(window.window, modal_dialog_flags, false);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("New SSF"));
        // The two radio buttons do not exist in this mode; their pointers are null and must not be
        // used.
        QVERIFY(!dialog.available_part && !dialog.new_component);
        QCOMPARE(dialog.findChild<QGroupBox*>()->title(), QStringLiteral("Number of parts"));
        QCOMPARE(dialog.combo->count(), 16);
        QCOMPARE(dialog.combo->itemText(0), QStringLiteral("Single Body"));
        QCOMPARE(dialog.combo->itemText(1), QStringLiteral("2 part (A-B)"));
        QCOMPARE(dialog.combo->itemText(15), QStringLiteral("16 part (A-P)"));
        QCOMPARE(dialog.combo->currentIndex(), 0);
        QVERIFY(!dialog.combo->isEditable());

        dialog_answers answers;
        answers.then([&](QDialog&) {
            dialog.combo->setCurrentIndex(index);
            if (key)
                QTest::keyClick(&dialog, Qt::Key(key));
            else
                dialog.ok_button->click();
        });
        QCOMPARE(run_dialog(dialog), result);
        QCOMPARE(window->part_count, part_count);
    }

    // Free gates B and C of U1 and A of U7: the list reads U1B, U1C, U7A in that order;
    // choosing U1C leaves the opener index 1, whose idstamp and gate it places.
    void add_lists_the_free_gates()
    {
        test_window window;
        // The three lists run in parallel: entry i of each describes the same gate. Gates count
        // from 1, so 2 reads as B, and entry 0 becomes "U1B".
        window->unplaced_gates.idents = QStringList{"U1", "U1", "U7"};
        window->unplaced_gates.idstamps = QList<qint32>{4, 4, 9};
        window->unplaced_gates.gates = QList<qint32>{2, 3, 1};
        win_part_select dialog(window.window, modal_dialog_flags, true);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add"));
        QCOMPARE(dialog.combo->count(), 3);
        QCOMPARE(dialog.combo->itemText(0), QStringLiteral("U1B"));
        QCOMPARE(dialog.combo->itemText(1), QStringLiteral("U1C"));
        QCOMPARE(dialog.combo->itemText(2), QStringLiteral("U7A"));
        QCOMPARE(dialog.available_part->text(), QStringLiteral("Available part of used component"));
        QCOMPARE(dialog.new_component->text(), QStringLiteral("New component"));
        QVERIFY(dialog.available_part->isChecked());
        QVERIFY(!dialog.new_component->isChecked());
        QVERIFY(dialog.combo->isEnabled());

        dialog_answers answers;
        answers.then([&](QDialog&) {
            dialog.combo->setCurrentIndex(1);
            dialog.ok_button->click();
        });
        QCOMPARE(run_dialog(dialog), int(QDialog::Accepted));
        QVERIFY(dialog.available_part->isChecked());
        QCOMPARE(dialog.combo->currentIndex(), 1);
        // The list index is also the index into unplaced_gates: entry 1 is gate 3, shown as U1C.
        // Sorting or filtering the list would break this link.
        QCOMPARE(window->unplaced_gates.gates.at(dialog.combo->currentIndex()), 3);
    }

    // "New component" disables the list; Ok then counts as asking for a new component,
    // just as Escape does.
    void add_new_component_disables_the_list()
    {
        test_window window;
        window->unplaced_gates.idents = QStringList{"U1"};
        window->unplaced_gates.idstamps = QList<qint32>{4};
        window->unplaced_gates.gates = QList<qint32>{2};
        win_part_select dialog(window.window, modal_dialog_flags, true);
        dialog_answers answers;
        answers.then([&](QDialog&) {
            // Switched there, back and there again, so the list is seen to follow the radio
            // buttons both ways and "New component" is the choice that stands at Ok.
            dialog.new_component->click();
            QVERIFY(!dialog.combo->isEnabled());
            dialog.available_part->click();
            QVERIFY(dialog.combo->isEnabled());
            dialog.new_component->click();
            dialog.ok_button->click();
        });
        // The result is Accepted here as well, so it cannot tell a new component from a free gate;
        // the state of available_part does.
        QCOMPARE(run_dialog(dialog), int(QDialog::Accepted));
        QVERIFY(!dialog.available_part->isChecked());
        QVERIFY(!dialog.combo->isEnabled());
    }
};

OSTREL_TEST_MAIN(test_win_part_select)
#include "test_win_part_select.moc"
