// The length unit converter: the nine units against worked values, the unit it opens
// with, the two decimal separators and what the value edit refuses.
#include "support/dialog_answers.h"
#include "support/dialog_checks.h"
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "dialogs/win_converter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ostrel_test;

namespace {

// The converter rows, the items of the unit box and the expected lists in the test data share this
// order, so one index stands for the same unit in all three: index 4 is metre.
const QStringList unit_order = {"cm", "dm", "feet", "inch", "metre", "micron", "mm", "thou", "yards"};

// The shown values in converter-table order.
QStringList shown(const win_converter& dialog)
{
    QStringList values;
    for (QLabel* label : dialog.value_labels) values << label->text();
    return values;
}

// Input without digits must show "0" in every row, not blank labels or the values from before.
QStringList zeros()
{
    QStringList values;
    for (int row = 0; row < converter_unit_count; ++row) values << QStringLiteral("0");
    return values;
}

void enter(win_converter& dialog, const QString& text, const QString& unit)
{
    // The unit is chosen before typing, so the keys are converted from that unit.
    dialog.unit_box->setCurrentIndex(dialog.unit_box->findText(unit));
    dialog.value_edit->clear();
    // Real key events pass through the edit's input checks, which setText would bypass.
    QTest::keyClicks(dialog.value_edit, text);
    // An empty text sends no key, and QLineEdit::clear does not emit textEdited, so the
    // recalculation is called directly.
    if (text.isEmpty()) dialog.T_edited(QString());
}

} // namespace

class test_win_converter : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each data row, so a unit set through the
    // global measure_unit is followed by a reset before the next case.
    void init() { reset_program_state(); }

    void the_nine_units_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("unit");
        // cm, dm, feet, inch, metre, micron, mm, thou, yards
        QTest::addColumn<QStringList>("values");
        // Results carry six significant digits: 1 / 304.8 feet shows as 0.00328084.
        QTest::newRow("1 mm") << "1"
                              << "mm" << QStringList{"0.1",  "0.01", "0.00328084", "0.0393701", "0.001",
                                                     "1000", "1",    "39.3701",    "0.00109361"};
        QTest::newRow("1 inch") << "1"
                                << "inch" << QStringList{"2.54",  "0.254", "0.0833333", "1",        "0.0254",
                                                         "25400", "25.4",  "1000",      "0.0277778"};
        // The same length as the row above, entered in another unit, must give the same nine
        // values.
        QTest::newRow("25.4 mm") << "25.4"
                                 << "mm" << QStringList{"2.54",  "0.254", "0.0833333", "1",        "0.0254",
                                                        "25400", "25.4",  "1000",      "0.0277778"};
        // One yard is 36 inches, so 36 * 2.54 gives 91.44 cm.
        QTest::newRow("1 yards") << "1"
                                 << "yards" << QStringList{"91.44",  "9.144", "3",     "36", "0.9144",
                                                           "914400", "914.4", "36000", "1"};
        // The comma is read as a decimal separator, and the results still use a point. This row
        // and the next must agree: 2.5 * 2.54 is 6.35 cm.
        QTest::newRow("2,5 inch") << "2,5"
                                  << "inch" << QStringList{"6.35",  "0.635", "0.208333", "2.5",      "0.0635",
                                                           "63500", "63.5",  "2500",     "0.0694444"};
        QTest::newRow("2.5 inch") << "2.5"
                                  << "inch" << QStringList{"6.35",  "0.635", "0.208333", "2.5",      "0.0635",
                                                           "63500", "63.5",  "2500",     "0.0694444"};
        QTest::newRow("3 feet") << "3"
                                << "feet" << QStringList{"91.44",  "9.144", "3",     "36", "0.9144",
                                                         "914400", "914.4", "36000", "1"};
        // Two million microns need seven digits, one more than the six shown, so the value turns
        // to exponent form. The 914400 of the yard row still fits.
        QTest::newRow("2 metre") << "2"
                                 << "metre" << QStringList{"200",   "20",   "6.56168", "78.7402", "2",
                                                           "2e+06", "2000", "78740.2", "2.18723"};
        QTest::newRow("nothing") << ""
                                 << "cm" << zeros();
        QTest::newRow("separator only") << ","
                                        << "thou" << zeros();
    }
    void the_nine_units()
    {
        QFETCH(QString, typed);
        QFETCH(QString, unit);
        QFETCH(QStringList, values);
        win_converter dialog(nullptr, modal_dialog_flags);
        enter(dialog, typed, unit);
        QCOMPARE(shown(dialog), values);
    }

    // The groups, their rows and the unit names beside the values.
    void the_layout()
    {
        win_converter dialog(nullptr, modal_dialog_flags);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Length Unit Converter"));
        QStringList units;
        for (int i = 0; i < dialog.unit_box->count(); ++i) units << dialog.unit_box->itemText(i);
        QCOMPARE(units, unit_order);
        const QList<QGroupBox*> groups = dialog.findChildren<QGroupBox*>();
        // Exactly two groups, so the loop below can count a row as imperial whenever its group's
        // title is not the metric one.
        QCOMPARE(groups.size(), 2);
        QStringList metric;
        QStringList imperial;
        for (int row = 0; row < converter_unit_count; ++row) {
            QCOMPARE(dialog.name_labels[row]->text(), unit_order[row]);
            QVERIFY(dialog.value_labels[row]->alignment() & Qt::AlignRight);
            // The group is found through the label's parent, so each value label has to sit
            // directly in its group box.
            auto* group = qobject_cast<QGroupBox*>(dialog.value_labels[row]->parentWidget());
            (group->title() == QLatin1String("Metric System") ? metric : imperial) << unit_order[row];
        }
        QCOMPARE(metric, QStringList({"cm", "dm", "metre", "micron", "mm"}));
        QCOMPARE(imperial, QStringList({"feet", "inch", "thou", "yards"}));
        QVERIFY(dialog.ok_button->isDefault());

        dialog_answers answers;
        // The answer is queued before run_dialog, which returns only when the dialog has closed.
        // Positions are compared in here because the layout is applied once the dialog is shown.
        answers.then([&](QDialog& d) {
            // The metric group stands above the imperial one, the values in one column.
            QVERIFY(dialog.value_labels[0]->parentWidget()->y() <
                    dialog.value_labels[2]->parentWidget()->y());
            const QString problems =
                save_and_check_layout(d, QStringLiteral("dialog_length_unit_converter.png"));
            QVERIFY2(problems.isEmpty(), qPrintable(problems));
            // The key goes to the dialog itself, so Return has to reach the default button for the
            // result to be Accepted.
            QTest::keyClick(&d, Qt::Key_Return);
        });
        QCOMPARE(run_dialog(dialog), int(QDialog::Accepted));
    }

    void the_display_unit_is_chosen_data()
    {
        QTest::addColumn<int>("unit");
        for (int unit = 0; unit < unit_count; ++unit)
            QTest::newRow(qPrintable(unit_table[unit].name)) << unit;
    }
    void the_display_unit_is_chosen()
    {
        QFETCH(int, unit);
        // Set before the dialog is built, because the start unit is read from it with no further
        // step in between.
        measure_unit = quint8(unit);
        win_converter dialog(nullptr, modal_dialog_flags);
        QCOMPARE(dialog.unit_box->currentText(), unit_table[unit].name);
        QCOMPARE(dialog.value_edit->text(), QStringLiteral("1"));
        // The start value is converted already.
        QCOMPARE(dialog.value_labels[dialog.unit_box->currentIndex()]->text(), QStringLiteral("1"));
    }

    // A unit picked with the keyboard recomputes without an edit; the edit takes ten
    // digits on each side of one separator.
    void editing()
    {
        test_window w;
        measure_unit = 0;
        dialog_answers answers;
        answers.then([](QDialog& d) {
            auto& dialog = static_cast<win_converter&>(d);
            QCOMPARE(dialog.value_labels[0]->text(), QStringLiteral("0.1"));
            dialog.unit_box->setFocus();
            // Unit 0 starts on mm, where 1 shows as 0.1 cm. One step down is thou, and 1 thou is
            // 0.00254 cm.
            QTest::keyClick(dialog.unit_box, Qt::Key_Down);
            QCOMPARE(dialog.unit_box->currentText(), QStringLiteral("thou"));
            QCOMPARE(dialog.value_labels[0]->text(), QStringLiteral("0.00254"));

            dialog.value_edit->clear();
            // Twelve digits are typed and the last two are refused.
            QTest::keyClicks(dialog.value_edit, QStringLiteral("123456789012"));
            QCOMPARE(dialog.value_edit->text(), QStringLiteral("1234567890"));
            // The point and the 1 are taken, then the comma and the second point are refused as
            // further separators. The digits 2 to 0 complete the ten decimals, and the final 123
            // is dropped.
            QTest::keyClicks(dialog.value_edit, QStringLiteral(".1,2.34567890123"));
            QCOMPARE(dialog.value_edit->text(), QStringLiteral("1234567890.1234567890"));
            // Letters are refused, and so is the minus sign, so no negative length can be typed.
            QTest::keyClicks(dialog.value_edit, QStringLiteral("x-"));
            QCOMPARE(dialog.value_edit->text(), QStringLiteral("1234567890.1234567890"));
            dialog.ok_button->click();
        });
        w->tools_length_unit_converter();
        QCOMPARE(answers.titles, QStringList({"Length Unit Converter"}));
        QCOMPARE(answers.results, QList<int>({QDialog::Accepted}));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a source file
// and not in a header.
OSTREL_TEST_MAIN(test_win_converter)
#include "test_win_converter.moc"
