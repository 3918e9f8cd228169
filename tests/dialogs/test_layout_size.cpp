// The page-size input: paper formats fix the size and its unit, the Custom rows let it
// be typed, the orientation keeps the longer side where it belongs, and a page that
// matches no format keeps its own size exactly.
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/widget_clicks.h"

#include "app/globals.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_size.h"
#include "model/tables.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace ostrel_test;

namespace {

constexpr int a4 = 3;
constexpr int letter = 20;
constexpr int custom_mm = 22;
constexpr int custom_inch = 23;
constexpr int no_format = 30; // what the page dialog passes for a page of no row

struct host
{
    explicit host(layout_size* input) : input(input)
    {
        auto* grid = new QGridLayout(&page);
        grid->addLayout(input, 0, 0);
    }
    QWidget page;
    layout_size* input;
};

// The user picks a format from the list.
void choose(layout_size* input, int index)
{
    input->paper_combo->setCurrentIndex(index);
    emit input->paper_combo->activated(index);
}

QSize shown_size(const layout_size* input)
{
    return QSize(input->width_input->value, input->height_input->value);
}

bool inputs_enabled(const layout_size* input)
{
    return input->width_input->edit->isEnabled() && input->height_input->edit->isEnabled();
}

} // namespace

class test_layout_size : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void built_from_a_page_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("A4 portrait") << a4 << QSize(826770, 1169289) << false << 0 << false;
        QTest::newRow("A4 landscape") << a4 << QSize(1169289, 826770) << true << 0 << false;
        QTest::newRow("Letter") << letter << QSize(850000, 1100000) << false << 1 << false;
        QTest::newRow("custom inch") << custom_inch << QSize(1234567, 765432) << true << 1 << true;
        QTest::newRow("square") << custom_mm << QSize(500000, 500000) << false << 0 << true;
        // No row: no entry, the inputs enabled in the unit they were built with.
        QTest::newRow("no format") << no_format << QSize(1181101, 787401) << true << 2 << true;
    }

    void built_from_a_page()
    {
        QFETCH(int, index);
        QFETCH(QSize, page);
        QFETCH(bool, landscape);
        QFETCH(int, unit);
        QFETCH(bool, enabled);
        measure_unit = 2; // thou
        host h(new layout_size(index, page.width(), page.height(), true));
        layout_size* input = h.input;
        QCOMPARE(input->paper_combo->count(), paper_format_count);
        QCOMPARE(input->paper_combo->itemText(0), QStringLiteral("A1"));
        QCOMPARE(input->paper_combo->currentIndex(), index < paper_format_count ? index : -1);
        QCOMPARE(input->paper_index, index);
        QCOMPARE(shown_size(input), page);
        QCOMPARE(input->landscape, landscape);
        QCOMPARE(input->landscape_button->isChecked(), landscape);
        QCOMPARE(input->portrait_button->isChecked(), !landscape);
        QVERIFY(!input->picture->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(input->width_input->unit, quint8(unit));
        QCOMPARE(input->height_input->unit, quint8(unit));
        QCOMPARE(inputs_enabled(input), enabled);
        QVERIFY(input->width_input->valid && input->height_input->valid);
    }

    // Letter while Portrait: the row's sides portrait-wise, in inch, fixed; then
    // "Custom (mm)" can be typed, in mm, starting from that row's own size.
    void choosing_formats()
    {
        host h(new layout_size(a4, 826770, 1169289, true));
        layout_size* input = h.input;
        choose(input, letter);
        QCOMPARE(input->paper_index, letter);
        QCOMPARE(shown_size(input), QSize(850000, 1100000));
        QCOMPARE(input->width_input->unit_label->text(), QStringLiteral("inch"));
        QCOMPARE(input->width_input->edit->text(), QStringLiteral("8.5"));
        QVERIFY(!inputs_enabled(input));

        choose(input, custom_mm);
        QCOMPARE(shown_size(input), QSize(826770, 1169289));
        QCOMPARE(input->height_input->unit_label->text(), QStringLiteral("mm"));
        QVERIFY(inputs_enabled(input));

        // A change of the list's entry by the program is not the user's choice.
        input->paper_combo->setCurrentIndex(letter);
        QCOMPARE(input->paper_index, custom_mm);
        QCOMPARE(shown_size(input), QSize(826770, 1169289));

        // In Landscape the row's longer side becomes the width.
        click_button(input->landscape_button);
        choose(input, a4);
        QCOMPARE(shown_size(input), QSize(1169289, 826770));
    }

    // Each click swaps the sides once; clicking the checked button changes nothing.
    void orientation_swaps_the_sides()
    {
        host h(new layout_size(custom_mm, 400000, 300000, true));
        layout_size* input = h.input;
        QVERIFY(input->landscape);
        click_button(input->portrait_button);
        QVERIFY(!input->landscape);
        QCOMPARE(shown_size(input), QSize(300000, 400000));
        click_button(input->portrait_button);
        QCOMPARE(shown_size(input), QSize(300000, 400000));
        click_button(input->landscape_button);
        QCOMPARE(shown_size(input), QSize(400000, 300000));

        // A typed custom size keeps what was typed through the swap.
        input->width_input->edit->selectAll();
        QTest::keyClicks(input->width_input->edit, QStringLiteral("150"));
        QCOMPARE(input->width_input->value, 590550);
        click_button(input->portrait_button);
        QCOMPARE(shown_size(input), QSize(300000, 590550));
    }

    // The layout: the Size group with the list and two captioned inputs; the
    // Orientation group only when asked for, the buttons still there to be read.
    void groups()
    {
        host shown(new layout_size(a4, 826770, 1169289, true));
        QList<QGroupBox*> groups = shown.page.findChildren<QGroupBox*>();
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0]->title(), QStringLiteral("Size"));
        QCOMPARE(groups[1]->title(), QStringLiteral("Orientation"));
        QStringList captions;
        for (QLabel* label : groups[0]->findChildren<QLabel*>())
            if (label->alignment() == (Qt::AlignRight | Qt::AlignVCenter)) captions << label->text();
        QCOMPARE(captions, QStringList({"Width:", "Height:"}));
        QCOMPARE(shown.input->portrait_button->text(), QStringLiteral("Portrait"));
        QCOMPARE(shown.input->landscape_button->text(), QStringLiteral("Landscape"));

        shown.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown.page));
        QVERIFY(shown.page.grab().save(artifact_path(QStringLiteral("input_page_size.png")), "PNG"));

        host hidden(new layout_size(a4, 1169289, 826770, false));
        QCOMPARE(hidden.page.findChildren<QGroupBox*>().size(), 1);
        QVERIFY(hidden.input->landscape);
    }
};

OSTREL_TEST_MAIN(test_layout_size)
#include "test_layout_size.moc"
