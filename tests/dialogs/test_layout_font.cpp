// The text style input: the height list, the bold and italic switches, and heights
// outside the list kept as given.
#include "support/fixtures.h"
#include "support/test_main.h"

#include "dialogs/layout_font.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

using namespace ostrel_test;

namespace {

// Installing the grid on the page and nesting the input in it gives the input's widgets the page
// as parent. The page then frees layout and widgets, so the raw input pointer is good only while
// the host lives.
struct host
{
    explicit host(layout_font* input) : input(input)
    {
        auto* grid = new QGridLayout(&page);
        grid->addLayout(input, 0, 0);
    }
    QWidget page;
    layout_font* input;
};

} // namespace

// Qt Test finds the private slots through the meta-object, and pairs heights with heights_data by
// name. As the class sits in a .cpp, the .moc include at the end must stay.
class test_layout_font : public QObject
{
    Q_OBJECT

private slots:
    // The list runs from 2 to 100 in steps of one, so a listed height has entry height - 2: 10
    // gives 8. Outside it the entry is -1, no selection.
    void heights_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("entry");
        QTest::newRow("smallest") << 2 << 0;
        QTest::newRow("ten") << 10 << 8;
        QTest::newRow("largest") << 100 << 98;
        // 127 is the largest value a qint8 holds.
        QTest::newRow("above the list") << 127 << -1;
        QTest::newRow("below the list") << 1 << -1;
    }

    void heights()
    {
        QFETCH(int, height);
        QFETCH(int, entry);
        host built(new layout_font(qint8(height), false, false));
        QCOMPARE(built.input->height_combo->count(), 99);
        QCOMPARE(built.input->height_combo->itemText(0), QStringLiteral("2"));
        QCOMPARE(built.input->height_combo->itemText(98), QStringLiteral("100"));
        QCOMPARE(built.input->height_combo->currentIndex(), entry);
        QCOMPARE(int(built.input->height), height);

        // 20 is in no data row, so set_height has to change both the selection and the stored
        // height each time.
        host set(new layout_font(20, false, false));
        set.input->set_height(qint8(height));
        QCOMPARE(set.input->height_combo->currentIndex(), entry);
        QCOMPARE(int(set.input->height), height);
    }

    void choosing_a_height_and_a_style()
    {
        // 127 leaves the list without a selection, so the End key below makes a real change, to
        // 100.
        host h(new layout_font(127, true, false));
        layout_font* input = h.input;
        QCOMPARE(input->caption->text(), QStringLiteral("Size"));
        QVERIFY(input->bold_button->isChecked() && !input->italic_button->isChecked());
        QVERIFY(input->bold_button->autoRaise() && input->bold_button->isCheckable());
        QVERIFY(!input->bold_button->icon().isNull() && !input->italic_button->icon().isNull());

        input->height_combo->setFocus();
        QTest::keyClick(input->height_combo, Qt::Key_End);
        QCOMPARE(int(input->height), 100);
        QTest::keyClick(input->height_combo, Qt::Key_Up);
        QCOMPARE(int(input->height), 99);

        // Bold starts on and italic off, so one click on each swaps them.
        QTest::mouseClick(input->bold_button, Qt::LeftButton);
        QTest::mouseClick(input->italic_button, Qt::LeftButton);
        QVERIFY(!input->bold && input->italic);

        // Both setters reverse what the clicks left, so field and button must each follow.
        input->set_bold(true);
        input->set_italic(false);
        QVERIFY(input->bold && input->bold_button->isChecked());
        QVERIFY(!input->italic && !input->italic_button->isChecked());

        // Caption, list, bold, italic, then the stretch.
        QCOMPARE(input->itemAt(0)->widget(), static_cast<QWidget*>(input->caption));
        QCOMPARE(input->itemAt(1)->widget(), static_cast<QWidget*>(input->height_combo));
        QCOMPARE(input->itemAt(2)->widget(), static_cast<QWidget*>(input->bold_button));
        QCOMPARE(input->itemAt(3)->widget(), static_cast<QWidget*>(input->italic_button));
        // spacerItem() returns null for a widget or layout item.
        QVERIFY(input->itemAt(4)->spacerItem());
    }
};

OSTREL_TEST_MAIN(test_layout_font)
#include "test_layout_font.moc"
