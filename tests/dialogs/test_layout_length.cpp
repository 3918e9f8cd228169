// The length input as dialogs use it: what a typed text gives in each display unit,
// the range and its red text, values the program set surviving unit changes bit for
// bit, the pen-weight chooser, and the warning of an invalid input.
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "dialogs/layout_length.h"
#include "files/encodings.h"
#include "model/tables.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <memory>

using namespace ostrel_test;

namespace {

// A dialog's page holding one input, as a dialog installs it.
struct host
{
    explicit host(layout_length* input) : input(input)
    {
        auto* grid = new QGridLayout(&page);
        grid->addLayout(input, 0, 0);
    }
    QWidget page;
    layout_length* input;
};

// What the user does: select the field's text and type over it.
void type(layout_length* input, const QString& text)
{
    input->edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(input->edit, Qt::Key_Delete);
    else
        QTest::keyClicks(input->edit, text);
}

bool shows_red(const layout_length* input)
{
    return input->edit->palette().color(QPalette::Text) == QColor(255, 0, 0);
}

enum unit_code : quint8 { MM = 0, INCH = 1, THOU = 2, METRE = 3, CM = 4, MICRON = 5 };

} // namespace

class test_layout_length : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    // The typed number times the unit's size, cut toward zero; "," reads as ".".
    void typed_lengths_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("mm") << int(MM) << "2.5" << 9842;
        QTest::newRow("mm, comma") << int(MM) << "0,5" << 1968;
        QTest::newRow("mm, no separator") << int(MM) << "12" << 47244;
        QTest::newRow("inch") << int(INCH) << "1.25" << 125000;
        QTest::newRow("thou") << int(THOU) << "25" << 2500;
        QTest::newRow("thou, decimals") << int(THOU) << "12.34" << 1234;
        QTest::newRow("micron") << int(MICRON) << "100" << 393;
        QTest::newRow("cm") << int(CM) << "1.5" << 59055;
    }

    void typed_lengths()
    {
        QFETCH(int, unit);
        QFETCH(QString, text);
        QFETCH(int, value);
        measure_unit = quint8(unit);
        host h(new layout_length(QStringLiteral("Width:"), 1000, 0, 1000000, false));
        QCOMPARE(h.input->unit, quint8(unit));
        QCOMPARE(h.input->unit_label->text(), unit_table[unit].name);
        type(h.input, text);
        QCOMPARE(h.input->edit->text(), text);
        QCOMPARE(h.input->value, value);
        QVERIFY(h.input->valid);
        QVERIFY(!shows_red(h.input));
    }

    // Out of range keeps the text, stores the bound it breaks and turns the text red;
    // the bounds themselves are valid, and an in-range text makes it valid again.
    void typed_range_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("valid");
        QTest::newRow("minimum") << "10" << 1000 << true;
        QTest::newRow("maximum") << "1000" << 100000 << true;
        QTest::newRow("above") << "1000.01" << 100000 << false;
        QTest::newRow("below") << "9.99" << 1000 << false;
        QTest::newRow("empty") << "" << 1000 << false;
        QTest::newRow("point only") << "." << 1000 << false;
    }

    void typed_range()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(bool, valid);
        measure_unit = THOU;
        host h(new layout_length(QString(), 5000, 1000, 100000, false));
        type(h.input, text);
        QCOMPARE(h.input->edit->text(), text);
        QCOMPARE(h.input->value, value);
        QCOMPARE(h.input->valid, valid);
        QCOMPARE(shows_red(h.input), !valid);

        type(h.input, QStringLiteral("50"));
        QCOMPARE(h.input->value, 5000);
        QVERIFY(h.input->valid && !shows_red(h.input));
    }

    // The edit refuses what the pattern cannot become; a sign only where the range
    // goes below zero. A text the program forces past the pattern reads as the minimum
    // and leaves the colour alone.
    void what_the_pattern_allows()
    {
        measure_unit = MM;
        host unsigned_input(new layout_length(QString(), 3937, 0, 100000, false));
        type(unsigned_input.input, QStringLiteral("-1a2"));
        QCOMPARE(unsigned_input.input->edit->text(), QStringLiteral("12"));

        host signed_input(new layout_length(QString(), 3937, -100000, 100000, false));
        type(signed_input.input, QStringLiteral("-"));
        QCOMPARE(signed_input.input->value, 0);
        QVERIFY(signed_input.input->valid);
        QTest::keyClicks(signed_input.input->edit, QStringLiteral("3.5"));
        QCOMPARE(signed_input.input->edit->text(), QStringLiteral("-3.5"));
        QCOMPARE(signed_input.input->value, -13779);

        const QPalette before = signed_input.input->edit->palette();
        signed_input.input->edit->setText(QStringLiteral("12 mm"));
        QCOMPARE(signed_input.input->value, -100000);
        QVERIFY(!signed_input.input->valid);
        QCOMPARE(signed_input.input->edit->palette(), before);
    }

    // A value the program gave comes back bit for bit, whatever units it was shown in
    // on the way: the shown text rounds it, the value does not follow the text.
    void untouched_value_survives_unit_changes_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("0.381 mm") << 1500;
        QTest::newRow("0.127 mm") << 500;
        QTest::newRow("one inch") << 100000;
        QTest::newRow("3 micron") << 10;
        QTest::newRow("negative") << -2501;
        QTest::newRow("odd") << 1234567;
    }

    void untouched_value_survives_unit_changes()
    {
        QFETCH(int, value);
        measure_unit = MM;
        host built(new layout_length(QString(), value, -10000000, 10000000, false));
        host set(new layout_length(QString(), 0, -10000000, 10000000, false));
        set.input->set_value(value);
        for (layout_length* input : {built.input, set.input}) {
            for (quint8 u : {INCH, MICRON, THOU, METRE, CM, MM}) {
                input->set_unit(u);
                QCOMPARE(input->edit->text(), length_to_text(value, u));
                QCOMPARE(input->unit_label->text(), unit_table[u].name);
                QCOMPARE(input->value, value);
                QVERIFY(input->valid);
            }
        }
    }

    // What the user typed is what the text gives; from then on the unit changes keep
    // that value too.
    void typed_value_survives_unit_changes()
    {
        measure_unit = MM;
        host h(new layout_length(QString(), 1500, 0, 100000, false));
        type(h.input, QStringLiteral("0.381"));
        QCOMPARE(h.input->value, 1499);
        h.input->set_unit(INCH);
        h.input->set_unit(MM);
        QCOMPARE(h.input->value, 1499);
        h.input->set_value(1500);
        QCOMPARE(h.input->value, 1500);
    }

    // Built outside its range, an input counts as valid in the normal colour until its
    // text first changes, also when the program shows the same value or unit again; a
    // value set out of range stores the bound and shows red.
    void values_outside_the_range()
    {
        measure_unit = MM;
        host h(new layout_length(QString(), 200000, 1, 100000, false));
        QCOMPARE(h.input->value, 200000);
        QVERIFY(h.input->valid && !shows_red(h.input));
        h.input->set_value(200000);
        h.input->set_unit(MM);
        QCOMPARE(h.input->value, 200000);
        QVERIFY(h.input->valid && !shows_red(h.input));
        h.input->set_value(0);
        QCOMPARE(h.input->value, 1);
        QVERIFY(!h.input->valid && shows_red(h.input));
        h.input->set_value(3937);
        QVERIFY(h.input->valid && !shows_red(h.input));
        h.input->set_value(100001);
        QCOMPARE(h.input->value, 100000);
        QVERIFY(!h.input->valid);
    }

    void warning_of_an_invalid_input()
    {
        message_recorder boxes;
        measure_unit = MM;
        host h(new layout_length(QString(), 3937, 1, 100000, false));
        QVERIFY(!h.input->warn_if_invalid(QStringLiteral("Pad width")));
        QCOMPARE(boxes.count(), 0);
        type(h.input, QString());
        QVERIFY(h.input->warn_if_invalid(QStringLiteral("Pad width")));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().title, QStringLiteral("Warning"));
        QCOMPARE(boxes.last().text, QStringLiteral("Pad width parameter is not valid."));
        QCOMPARE(boxes.last().icon, QMessageBox::Warning);
        QVERIFY(!boxes.last().parent);
        QVERIFY(boxes.last().buttons.isEmpty());
    }

    // Pen-weight mode: the three weights by name; a weight the program set is kept as
    // given even where the chooser can only show the nearest name.
    void pen_weights()
    {
        host h(new layout_length(QString(), 1200, 0, 100000, true));
        QVERIFY(!h.input->edit && h.input->combo);
        QCOMPARE(h.input->combo->count(), 3);
        QCOMPARE(h.input->combo->itemText(0), QStringLiteral("Normal"));
        QCOMPARE(h.input->combo->itemText(1), QStringLiteral("SemiBold"));
        QCOMPARE(h.input->combo->itemText(2), QStringLiteral("Bold"));
        QCOMPARE(h.input->combo->currentIndex(), 1);
        QCOMPARE(h.input->value, 1200);

        h.input->set_combo_value(1000);
        QCOMPARE(h.input->combo->currentIndex(), 0);
        h.input->set_combo_value(1200);
        QCOMPARE(h.input->combo->currentIndex(), 1);
        QCOMPARE(h.input->value, 1200);
        h.input->set_combo_value(5000);
        QCOMPARE(h.input->combo->currentIndex(), 2);
        QCOMPARE(h.input->value, 5000);

        // The user's choice gives the weight of the name.
        h.input->combo->setFocus();
        QTest::keyClick(h.input->combo, Qt::Key_Up);
        QCOMPARE(h.input->combo->currentIndex(), 1);
        QCOMPARE(h.input->value, 1600);
        QVERIFY(h.input->valid);
    }

    // The row reads caption, field, unit; without a caption there is no label, and
    // disabling takes the whole row.
    void the_row_and_its_enabling()
    {
        measure_unit = MM;
        host captioned(new layout_length(QStringLiteral("x:"), 0, -1000000, 1000000, false));
        layout_length* input = captioned.input;
        QCOMPARE(input->itemAt(0)->widget(), static_cast<QWidget*>(input->label));
        QCOMPARE(input->itemAt(1)->widget(), static_cast<QWidget*>(input->edit));
        QCOMPARE(input->itemAt(2)->widget(), static_cast<QWidget*>(input->unit_label));
        QVERIFY(input->itemAt(3)->spacerItem());
        QCOMPARE(input->label->text(), QStringLiteral("x:"));
        QCOMPARE(input->edit->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(input->edit->parentWidget(), &captioned.page);

        input->set_enabled(false);
        QVERIFY(!input->label->isEnabled() && !input->edit->isEnabled() && !input->unit_label->isEnabled());
        input->set_disabled(false);
        QVERIFY(input->label->isEnabled() && input->edit->isEnabled() && input->unit_label->isEnabled());

        host bare(new layout_length(QString(), 0, 0, 1000, true));
        QVERIFY(!bare.input->label);
        QCOMPARE(bare.input->itemAt(0)->widget(), static_cast<QWidget*>(bare.input->combo));
        bare.input->set_enabled(false);
        QVERIFY(!bare.input->combo->isEnabled());
    }

    // An input no dialog installed frees its widgets with itself (the sanitizer build
    // reports a leak otherwise).
    void an_input_never_installed()
    {
        std::unique_ptr<layout_length> input(new layout_length(QStringLiteral("y:"), 10, 0, 100, false));
        std::unique_ptr<layout_length> weight(new layout_length(QString(), 1000, 0, 100, true));
        QVERIFY(!input->edit->parentWidget());
        input->set_value(50);
        QCOMPARE(input->value, 50);
    }
};

OSTREL_TEST_MAIN(test_layout_length)
#include "test_layout_length.moc"
