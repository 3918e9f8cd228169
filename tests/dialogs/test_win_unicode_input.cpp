// The special-character picker: double-clicks on its grid insert the cell's character
// at the line edit's cursor, only for cells that hold one and only with the left
// button; the line edit is marked while bound and gets its colours back; hovering
// tells the code point.
#include "support/dialog_answers.h"
#include "support/dialog_checks.h"
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/widget_clicks.h"

#include "dialogs/character_widget.h"
#include "dialogs/win_unicode_input.h"

#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

using namespace ostrel_test;

namespace {

// The centre of a cell of the grid.
QPoint cell_centre(int index)
{
    return QPoint((index % 10) * 24 + 12, (index / 10) * 24 + 12);
}

// The mouse moved over the grid without a button, as the window system reports it.
void hover(CharacterWidget* grid, const QPoint& local)
{
    QMouseEvent move(QEvent::MouseMove, local, grid->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grid, &move);
}

// An opener like the program's dialogs: a line edit with the picker's button beside it.
struct opener
{
    QDialog dialog;
    QLineEdit* edit = new QLineEdit(&dialog);
    opener()
    {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(edit);
    }
};

} // namespace

class test_win_unicode_input : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    // Each double-click inserts the character of its cell at the cursor, replacing a
    // selection; cells without a character, the other buttons and points left of the
    // grid insert nothing.
    void double_clicks_insert_data()
    {
        QTest::addColumn<bool>("others");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("expected");
        // The edit holds "ab|cd" with "cd" selected when "select" is in the row name.
        QTest::newRow("omega") << false << 0 << int(Qt::LeftButton) << QString::fromUtf8("abΩcd");
        QTest::newRow("mu") << false << 1 << int(Qt::LeftButton) << QStringLiteral("ab") + QChar(0x03BC) + QStringLiteral("cd");
        QTest::newRow("third electronic cell") << false << 2 << int(Qt::LeftButton) << QStringLiteral("abcd");
        QTest::newRow("second row") << false << 10 << int(Qt::LeftButton) << QStringLiteral("abcd");
        QTest::newRow("right button") << false << 0 << int(Qt::RightButton) << QStringLiteral("abcd");
        QTest::newRow("copyright") << true << 0 << int(Qt::LeftButton) << QString::fromUtf8("ab©cd");
        QTest::newRow("superscript two") << true << 2 << int(Qt::LeftButton) << QString::fromUtf8("ab²cd");
        QTest::newRow("superscript three") << true << 3 << int(Qt::LeftButton) << QString::fromUtf8("ab³cd");
        QTest::newRow("fifth other cell") << true << 4 << int(Qt::LeftButton) << QStringLiteral("abcd");
        QTest::newRow("select: replaced") << true << 1 << int(Qt::LeftButton) << QString::fromUtf8("ab®");
    }
    void double_clicks_insert()
    {
        QFETCH(bool, others);
        QFETCH(int, cell);
        QFETCH(int, button);
        QFETCH(QString, expected);
        opener o;
        o.edit->setText(QStringLiteral("abcd"));
        o.edit->setCursorPosition(2);
        if (QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("select")))
            o.edit->setSelection(2, 2);
        win_unicode_input picker(&o.dialog, unicode_input_flags, QPoint(10, 10));
        picker.set_lineedit(o.edit);
        CharacterWidget* grid = picker.character_widget;
        QCOMPARE(grid->character_set, 'E');
        QVERIFY(picker.electronic_button->isChecked());
        if (others) click_button(picker.others_button);
        QCOMPARE(grid->character_set, others ? 'A' : 'E');
        QCOMPARE(grid->character_count, others ? 4 : 2);
        // One row holds either set.
        QCOMPARE(grid->sizeHint(), QSize(240, 24));
        QTest::mouseDClick(grid, Qt::MouseButton(button), Qt::NoModifier, cell_centre(cell));
        QCOMPARE(o.edit->text(), expected);
        // The picker stays open for the next one, and switching back shows the first set.
        if (others) {
            click_button(picker.electronic_button);
            QCOMPARE(grid->character_set, 'E');
            QCOMPARE(grid->character_count, 2);
        }
    }

    // A point dragged out to the left of or above the grid is in no cell, though the
    // integer division puts it in the first column or row.
    void points_outside_have_no_cell()
    {
        CharacterWidget grid;
        QCOMPARE(grid.cell_index(QPoint(5, 5)), 0);
        QCOMPARE(grid.cell_index(QPoint(30, 23)), 1);
        QCOMPARE(grid.cell_index(QPoint(-5, 5)), -1);
        QCOMPARE(grid.cell_index(QPoint(5, -5)), -1);
        QCOMPARE(grid.cell_index(QPoint(250, 5)), -1);
    }

    // Hovering a character tells its code point in lower-case hexadecimal; hovering
    // an empty cell takes the tip away.
    void hovering_shows_the_code_point()
    {
        opener o;
        win_unicode_input picker(&o.dialog, unicode_input_flags, QPoint(10, 10));
        picker.set_lineedit(o.edit);
        picker.show();
        CharacterWidget* grid = picker.character_widget;
        QVERIFY(grid->hasMouseTracking());
        hover(grid, cell_centre(1));
        QTRY_VERIFY(QToolTip::isVisible());
        const QString mu = QToolTip::text();
        QVERIFY2(mu.endsWith(QLatin1String("0x3bc")), qPrintable(mu));
        QCOMPARE(mu, QStringLiteral("<p>Character: <span style=\"font-size: 24pt; font-family: %1\">")
                             .arg(QFont().family()) +
                         QChar(0x03BC) + QStringLiteral("</span><p>Unicode: 0x3bc"));
        hover(grid, cell_centre(0));
        QTRY_VERIFY(QToolTip::text().endsWith(QLatin1String("0x3a9")));
        hover(grid, cell_centre(2));
        QTRY_VERIFY(!QToolTip::isVisible());
        hover(grid, QPoint(-3, 12));
        QVERIFY(!QToolTip::isVisible());
    }

    // The bound line edit is yellow while the picker is open and has exactly its
    // former palette once the picker is gone.
    void the_line_edit_is_marked_while_bound()
    {
        opener o;
        QPalette own = o.edit->palette();
        own.setColor(QPalette::Base, QColor(10, 20, 30));
        own.setColor(QPalette::Inactive, QPalette::Base, QColor(40, 50, 60));
        o.edit->setPalette(own);
        {
            win_unicode_input picker(&o.dialog, unicode_input_flags, QPoint(10, 10));
            picker.set_lineedit(o.edit);
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                QCOMPARE(o.edit->palette().color(g, QPalette::Base), QColor(255, 255, 0));
            QCOMPARE(o.edit->palette().color(QPalette::Text), own.color(QPalette::Text));
        }
        QCOMPARE(o.edit->palette(), own);
        QCOMPARE(o.edit->palette().color(QPalette::Inactive, QPalette::Base), QColor(40, 50, 60));
    }

    // The opener's steps: the picker opens titled, modal, just below the line edit,
    // inserts there and leaves it with its colours; what it inserted stays.
    void the_openers_steps()
    {
        opener o;
        o.dialog.move(100, 100);
        o.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o.dialog));
        const QPalette before = o.edit->palette();
        const QPoint below = o.edit->mapToGlobal(QPoint(0, o.edit->height()));
        dialog_answers answers;
        answers.then([&](QDialog& d) {
            auto& picker = static_cast<win_unicode_input&>(d);
            QVERIFY(d.isModal());
            QVERIFY(d.windowFlags().testFlag(Qt::Tool));
            QCOMPARE(d.parentWidget(), &o.dialog);
            QCOMPARE(d.pos(), below);
            QCOMPARE(o.edit->palette().color(QPalette::Base), QColor(255, 255, 0));
            QCOMPARE(picker.scroll_area->widget(), picker.character_widget);
            QCOMPARE(save_and_check_layout(d, QStringLiteral("dialog_insert_character.png")), QString());
            QTest::mouseDClick(picker.character_widget, Qt::LeftButton, Qt::NoModifier, cell_centre(0));
            QTest::mouseDClick(picker.character_widget, Qt::LeftButton, Qt::NoModifier, cell_centre(1));
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        open_unicode_input(&o.dialog, o.edit);
        QCOMPARE(answers.titles, QStringList({"Insert Character"}));
        QCOMPARE(answers.results, QList<int>({QDialog::Rejected}));
        QCOMPARE(o.edit->text(), QString(QChar(0x03A9)) + QChar(0x03BC));
        QCOMPARE(o.edit->palette(), before);
    }
};

OSTREL_TEST_MAIN(test_win_unicode_input)
#include "test_win_unicode_input.moc"
