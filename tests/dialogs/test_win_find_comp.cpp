// "Find Component": the idents of the sheets and of the board in natural order, one
// entry per gate; a find switches to the document's own tab (wherever Info documents
// put it) and zooms onto the component; a list with nothing in it finds nothing.
#include "support/dialog_answers.h"
#include "support/dialog_checks.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/win_find_comp.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace ostrel_test;

namespace {

win_find_comp& find_of(QDialog& d)
{
    return static_cast<win_find_comp&>(d);
}

QStringList entries(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
}

// A component with one pin at the point, its bounds those of the pin.
myComponent* part_at(myGraphicsView* view, const QString& ident, qint32 idstamp, QPoint at)
{
    document_fixture d(view, view->scene);
    myComponent* c = d.component(ident.left(1), ident, QString());
    c->idstamp = idstamp;
    d.pin(c, d.node(at.x(), at.y()), 1, QStringLiteral("A"));
    c->anchorpoint = at;
    bound_all(view);
    return c;
}

} // namespace

class test_win_find_comp : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void natural_order_data()
    {
        QTest::addColumn<QStringList>("inserted");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("numbers by value")
            << QStringList({"R10", "R2", "C1", "U1"}) << QStringList({"C1", "R2", "R10", "U1"});
        QTest::newRow("prefix first") << QStringList({"C10", "R1", "C2"}) << QStringList({"C2", "C10", "R1"});
        QTest::newRow("equal numbers keep their order")
            << QStringList({"R1", "R01"}) << QStringList({"R1", "R01"});
        QTest::newRow("equal numbers, other order")
            << QStringList({"R01", "R1"}) << QStringList({"R01", "R1"});
        QTest::newRow("other prefixes by text") << QStringList({"R1", "IC1"}) << QStringList({"IC1", "R1"});
        QTest::newRow("digits only") << QStringList({"5", ""}) << QStringList({"", "5"});
        // Longer than any 32- or 64-bit integer, still by value.
        QTest::newRow("long numbers")
            << QStringList({"R100000000000000000000", "R99999999999", "R0000000000000000000000007"})
            << QStringList({"R0000000000000000000000007", "R99999999999", "R100000000000000000000"});
        QTest::newRow("arabic-indic digits")
            << QStringList({"R\u0661\u0660", "R\u0662"}) << QStringList({"R\u0662", "R\u0661\u0660"});
    }
    void natural_order()
    {
        QFETCH(QStringList, inserted);
        QFETCH(QStringList, listed);
        QComboBox combo;
        for (const QString& t : inserted) insert_natural_order(&combo, t);
        QCOMPARE(entries(&combo), listed);
    }

    void trailing_digits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("digits only") << QStringLiteral("123") << 0;
        QTest::newRow("no digit at the end") << QStringLiteral("R1A") << 3;
        QTest::newRow("ident") << QStringLiteral("IC12") << 2;
    }
    void trailing_digits()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QCOMPARE(trailing_number_start(text), start);
    }

    // U1 has a gate on each sheet; the second sheet comes after an Info document, so its
    // tab is not its place among the graphic documents. The last gate found is shown:
    // its tab becomes current and the view fits the gate grown by half its size on
    // every side. The board list is empty and finds nothing.
    void find_on_the_second_sheet()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_INFO, DOCUMENT_SCHEMATIC});
        myGraphicsView* first = tab_view(w.window, 0);
        myGraphicsView* second = tab_view(w.window, 2);
        part_at(first, QStringLiteral("R10"), 1, QPoint(0, 0));
        part_at(first, QStringLiteral("U1"), 3, QPoint(20000, 0));
        part_at(second, QStringLiteral("R2"), 2, QPoint(0, 0));
        myComponent* gate_b = part_at(second, QStringLiteral("U1"), 3, QPoint(150000, 80000));
        part_at(second, QStringLiteral("C1"), 4, QPoint(-20000, 0));
        // The window is never shown: the sheets get the size of a shown view.
        for (myGraphicsView* v : {first, second}) v->resize(800, 600);
        QCOMPARE(w->document_tabs->currentIndex(), 0);

        dialog_answers answers;
        answers.then([](QDialog& d) {
            win_find_comp& f = find_of(d);
            QCOMPARE(entries(f.schematic_combo), QStringList({"C1", "R2", "R10", "U1", "U1"}));
            QVERIFY(entries(f.board_combo).isEmpty());
            QVERIFY(!f.schematic_combo->isEditable());
            QCOMPARE(f.schematic_combo->currentIndex(), 0);
            QCOMPARE(save_and_check_layout(d, QStringLiteral("dialog_find_component.png")), QString());
            f.board_button->click();
            QVERIFY(d.isVisible());
            f.schematic_combo->setCurrentIndex(3);
            f.schematic_button->click();
        });
        w->edit_find();
        QCOMPARE(answers.titles, QStringList({"Find Component"}));
        QCOMPARE(answers.results, QList<int>({QDialog::Rejected}));
        QCOMPARE(w->document_tabs->currentIndex(), 2);
        QCOMPARE(active_view, second);
        // The gate in the middle of the view, at about half of it in the fitted direction.
        const QRect gate = gate_b->bounding_rect();
        const QRectF seen = second->mapToScene(second->viewport()->rect()).boundingRect();
        QVERIFY(seen.contains(gate));
        QVERIFY2(qAbs(seen.center().x() - gate.center().x()) <= gate.width() / 10.0 + 2,
                 qPrintable(QStringLiteral("%1").arg(seen.center().x())));
        QVERIFY(qAbs(seen.center().y() - gate.center().y()) <= gate.height() / 10.0 + 2);
        const double fraction = qMax(gate.width() / seen.width(), gate.height() / seen.height());
        QVERIFY2(fraction > 0.4 && fraction <= 0.55, qPrintable(QString::number(fraction)));
    }

    // The board list holds the footprints; a find there shows the board.
    void find_on_the_board()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        part_at(tab_view(w.window, 0), QStringLiteral("R1"), 1, QPoint(0, 0));
        part_at(board_view, QStringLiteral("R1"), 1, QPoint(30000, 30000));
        part_at(board_view, QStringLiteral("MH1"), -1, QPoint(0, 0));
        dialog_answers answers;
        answers.then([](QDialog& d) {
            win_find_comp& f = find_of(d);
            QCOMPARE(entries(f.board_combo), QStringList({"MH1", "R1"}));
            f.board_combo->setCurrentIndex(1);
            f.board_button->click();
        });
        w->edit_find();
        QCOMPARE(active_view, board_view);
    }
};

OSTREL_TEST_MAIN(test_win_find_comp)
#include "test_win_find_comp.moc"
