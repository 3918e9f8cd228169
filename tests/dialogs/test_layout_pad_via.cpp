// The pad and via input: the layer type and the drill it allows, what read_widgets
// hands the owner (a one-layer pad keeps its drill, a via its layers and one
// diameter), values that come back exactly when untouched, and the owner's checks.
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace ostrel_test;

namespace {

struct host
{
    explicit host(layout_pad_via* input) : input(input)
    {
        auto* grid = new QGridLayout(&page);
        grid->addLayout(input, 0, 0);
    }
    QWidget page;
    layout_pad_via* input;
};

layout_pad_via* pad(quint8 from, quint8 to, qint32 drill = 3000)
{
    return new layout_pad_via(true, 1, 6000, 4000, from, to, drill);
}

QString caption_at(const QGridLayout* grid, int row, int column)
{
    QLayoutItem* item = grid->itemAtPosition(row, column);
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

} // namespace

class test_layout_pad_via : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void layer_types_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("drilled");
        QTest::newRow("through") << 7 << 8 << "Through" << true;
        QTest::newRow("top") << 7 << 7 << "Top Copper" << false;
        QTest::newRow("bottom") << 8 << 8 << "Bottom Copper" << false;
    }

    void layer_types()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, type);
        QFETCH(bool, drilled);
        host h(pad(quint8(from), quint8(to)));
        QCOMPARE(h.input->type_combo->currentText(), type);
        QCOMPARE(h.input->drill_input->edit->isEnabled(), drilled);
        QCOMPARE(h.input->drill_input->unit_label->isEnabled(), drilled);

        // Loading a pair into an editor that shows another type switches it.
        host other(pad(7, 8));
        other.input->pad_via_set_layer_type(quint8(from), quint8(to));
        QCOMPARE(other.input->type_combo->currentText(), type);
        QCOMPARE(other.input->drill_input->edit->isEnabled(), drilled);
    }

    // Choosing "Through" on a bottom pad lets the drill be typed, and read_widgets
    // takes it; a one-layer pad keeps the drill it had, whatever its field shows.
    void drills()
    {
        host h(pad(8, 8, 3000));
        layout_pad_via* input = h.input;
        input->type_combo->setFocus();
        QTest::keyClick(input->type_combo, Qt::Key_Home);
        QCOMPARE(input->type_combo->currentText(), QStringLiteral("Through"));
        QVERIFY(input->drill_input->edit->isEnabled());
        input->drill_input->edit->selectAll();
        QTest::keyClicks(input->drill_input->edit, QStringLiteral("1"));
        input->read_widgets();
        QCOMPARE(int(input->layer_from), 7);
        QCOMPARE(int(input->layer_to), 8);
        QCOMPARE(input->drill, 3937);

        QTest::keyClick(input->type_combo, Qt::Key_Down);
        QCOMPARE(input->type_combo->currentText(), QStringLiteral("Top Copper"));
        input->set_drill(5000);
        input->read_widgets();
        QCOMPARE(int(input->layer_from), 7);
        QCOMPARE(int(input->layer_to), 7);
        QCOMPARE(input->drill, 3937);
        QVERIFY(!input->drill_input->edit->isEnabled());
    }

    // Untouched, every value comes back exactly as it was given (none of these is a
    // whole number of thousandths of a millimetre).
    void untouched_values_come_back()
    {
        measure_unit = 0;
        host p(new layout_pad_via(true, 2, 1501, 499, 7, 8, 2501));
        p.input->read_widgets();
        QCOMPARE(int(p.input->shape), 2);
        QCOMPARE(p.input->width, 1501);
        QCOMPARE(p.input->height, 499);
        QCOMPARE(p.input->drill, 2501);

        // Reloaded the way the settings dialog reloads it.
        p.input->set_shape(0);
        p.input->set_width(7001);
        p.input->set_height(7003);
        p.input->pad_via_set_layer_type(8, 8);
        p.input->set_drill(1999);
        p.input->read_widgets();
        QCOMPARE(int(p.input->shape), 0);
        QCOMPARE(p.input->width, 7001);
        QCOMPARE(p.input->height, 7003);
        QCOMPARE(int(p.input->layer_from), 8);
        QCOMPARE(p.input->drill, 2501);
    }

    // A via: one diameter for both sizes, and the layers it was built with, whatever
    // pair is loaded afterwards.
    void vias()
    {
        host h(new layout_pad_via(false, 0, 5001, 0, 7, 8, 2001));
        layout_pad_via* input = h.input;
        QVERIFY(!input->shape_combo && !input->height_input);
        QCOMPARE(caption_at(input, 0, 0), QStringLiteral("diameter:"));
        QCOMPARE(caption_at(input, 1, 0), QStringLiteral("drill:"));
        QVERIFY(!input->type_combo->parentWidget());

        input->width_input->edit->selectAll();
        QTest::keyClicks(input->width_input->edit, QStringLiteral("10"));
        input->pad_via_set_layer_type(7, 7);
        input->read_widgets();
        QCOMPARE(int(input->shape), 0);
        QCOMPARE(input->width, 39370);
        QCOMPARE(input->height, 39370);
        QCOMPARE(input->drill, 2001);
        QCOMPARE(int(input->layer_from), 7);
        QCOMPARE(int(input->layer_to), 8);
    }

    void pad_grid()
    {
        host h(pad(7, 8));
        layout_pad_via* input = h.input;
        QCOMPARE(caption_at(input, 0, 0), QStringLiteral("shape:"));
        QCOMPARE(caption_at(input, 0, 2), QStringLiteral("width:"));
        QCOMPARE(caption_at(input, 1, 2), QStringLiteral("height:"));
        QCOMPARE(caption_at(input, 2, 0), QStringLiteral("type:"));
        QCOMPARE(caption_at(input, 2, 2), QStringLiteral("drill:"));
        QCOMPARE(input->itemAtPosition(0, 1)->widget(), static_cast<QWidget*>(input->shape_combo));
        QCOMPARE(input->itemAtPosition(2, 1)->widget(), static_cast<QWidget*>(input->type_combo));
        QCOMPARE(input->shape_combo->currentText(), QStringLiteral("Rectangle"));
        QCOMPARE(input->shape_combo->itemText(2), QStringLiteral("Rounded Rectangle"));
        QCOMPARE(input->type_caption->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    }

    // Pictures of both kinds as a dialog shows them, for a person to look at; the
    // captions stand right-aligned against their fields.
    void pictures()
    {
        measure_unit = 0;
        for (bool is_pad : {true, false}) {
            host h(new layout_pad_via(is_pad, 2, 6000, 4000, 7, is_pad ? 7 : 8, 3000));
            h.page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&h.page));
            const QString name = is_pad ? QStringLiteral("input_pad.png") : QStringLiteral("input_via.png");
            QVERIFY(h.page.grab().save(artifact_path(name), "PNG"));
            for (QLabel* caption : {h.input->width_caption, h.input->drill_caption})
                QCOMPARE(caption->geometry().right() + h.input->horizontalSpacing() + 1,
                         h.input->width_input->edit->x());
        }
    }

    // Sizes run from 1e-5 inch to one inch; the owner's check names the first invalid
    // one: width, then height, then drill.
    void checks_in_order()
    {
        message_recorder boxes;
        measure_unit = 0;
        host h(pad(7, 8));
        layout_pad_via* input = h.input;
        QVERIFY(!input->warn_if_invalid("Pad width", "Pad height", "Drill diameter"));
        QCOMPARE(boxes.count(), 0);

        input->drill_input->edit->selectAll();
        QTest::keyClicks(input->drill_input->edit, QStringLiteral("26"));
        input->height_input->edit->selectAll();
        QTest::keyClicks(input->height_input->edit, QStringLiteral("0"));
        input->read_widgets();
        QCOMPARE(input->height, 1);
        QCOMPARE(input->drill, 100000);
        QVERIFY(input->warn_if_invalid("Pad width", "Pad height", "Drill diameter"));
        QCOMPARE(boxes.last().text, QStringLiteral("Pad height parameter is not valid."));
        input->height_input->set_value(4000);
        QVERIFY(input->warn_if_invalid("Pad width", "Pad height", "Drill diameter"));
        QCOMPARE(boxes.last().text, QStringLiteral("Drill diameter parameter is not valid."));
        QCOMPARE(boxes.count(), 2);
    }
};

OSTREL_TEST_MAIN(test_layout_pad_via)
#include "test_layout_pad_via.moc"
