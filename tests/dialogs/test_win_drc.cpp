// The design-rule dialog through the board's two commands: the realtime settings with
// their greying, and the insulation check, which marks the pairs closer than its own
// distances and leaves routing's clearances as they were.
#include "support/dialog_answers.h"
#include "support/dialog_checks.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/layout_length.h"
#include "dialogs/win_drc.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/clearance.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using ostrel_test::bound_all;
using ostrel_test::document_fixture;
using ostrel_test::save_and_check_layout;
using ostrel_test::tab_view;
using ostrel_test::test_window;

namespace {

win_drc& drc_of(QDialog& d)
{
    return static_cast<win_drc&>(d);
}

// A sheet and a board; each board pad belongs to a footprint linked to a part of the
// sheet and carries that part's net.
struct linked_board
{
    win_main* window;
    myGraphicsView* sheet;
    myGraphicsView* board;
    document_fixture sheet_doc;
    document_fixture board_doc;
    qint32 next_part = 1;

    explicit linked_board(win_main* w)
        : window(w), sheet(tab_view(w, 0)), board(tab_view(w, 1)), sheet_doc(sheet, sheet->scene),
          board_doc(board, board->scene)
    {
        w->document_tabs->setCurrentIndex(1);
    }

    // A footprint with one round pad at the point, on a net of its own.
    object_data* pad_at(int x, int y, int diameter = 6000)
    {
        const qint32 id = next_part++;
        myComponent* part =
            sheet_doc.component(QStringLiteral("R"), QStringLiteral("R%1").arg(id), QString());
        part->idstamp = id;
        myComponent* footprint =
            board_doc.component(QStringLiteral("R"), QStringLiteral("R%1").arg(id), QString());
        footprint->idstamp = id;
        node_data* n = board_doc.node(x, y);
        n->net_id = id;
        return board_doc.pad(footprint, n, 1, diameter, diameter, 2000);
    }

    void finish()
    {
        window->link_components();
        bound_all(board);
    }
};

QList<object_data*> marked_objects(const myGraphicsView* v)
{
    QList<object_data*> marked;
    for (object_data* o : v->scene->objects())
        if (o->marked) marked.append(o);
    return marked;
}

} // namespace

class test_win_drc : public QObject
{
    Q_OBJECT

private slots:
    void init() { ostrel_test::reset_program_state(); }

    // Three pairs 4000 apart (edge to edge) and one pair 6000 apart. Routing works at
    // 3000, the check at 5000: exactly the three close pairs are marked, routing's
    // clearances stay, and the check's distances are kept for the next check.
    void the_check_marks_exactly_the_three_planted_violations()
    {
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        linked_board b(w.window);
        QList<object_data*> planted;
        for (int i = 0; i < 3; ++i) {
            planted.append(b.pad_at(i * 100000, 0));
            planted.append(b.pad_at(i * 100000, 10000));
        }
        object_data* far_a = b.pad_at(300000, 0);
        object_data* far_b = b.pad_at(300000, 12000);
        b.finish();
        line_to_line = line_to_via = via_to_via = 3000;
        check_line_to_line = check_line_to_via = check_via_to_via = 5000;

        dialog_answers answers;
        answers.then([](QDialog& d) {
            win_drc& drc = drc_of(d);
            QVERIFY(!drc.realtime_box && !drc.insulation_box);
            QCOMPARE(drc.line_to_line_input->value, 5000);
            QCOMPARE(drc.via_to_via_input->value, 5000);
            QCOMPARE(drc.accept_button->text(), QStringLiteral("Check"));
            QCOMPARE(save_and_check_layout(d, QStringLiteral("dialog_insulation_check.png")), QString());
            QTest::mouseClick(drc.accept_button, Qt::LeftButton);
        });
        w->documents_insulation_check();
        QCOMPARE(answers.titles, QStringList{QStringLiteral("Insulation Check")});
        QCOMPARE(answers.results, QList<int>{QDialog::Accepted});

        QCOMPARE(marked_objects(b.board), planted);
        QVERIFY(!far_a->marked && !far_b->marked);
        QCOMPARE(int(net_highlight), 1);
        QCOMPARE(line_to_line, 3000);
        QCOMPARE(line_to_via, 3000);
        QCOMPARE(via_to_via, 3000);
        QCOMPARE(check_via_to_via, 5000);
        CHECK_DOCUMENT(b.board);
    }

    // Cancel rebuilds no net and marks nothing; Return checks, as the default button does.
    void cancel_does_nothing_and_return_checks()
    {
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        linked_board b(w.window);
        object_data* p = b.pad_at(0, 0);
        object_data* q = b.pad_at(0, 7000);
        b.finish();
        p->net_id = 77; // not what a rebuild gives

        dialog_answers answers;
        answers.then([](QDialog& d) { drc_of(d).cancel_button->click(); });
        answers.then([](QDialog& d) {
            drc_of(d).line_to_line_input->edit->setFocus();
            QTest::keyClick(drc_of(d).line_to_line_input->edit, Qt::Key_Return);
        });
        w->documents_insulation_check();
        QCOMPARE(p->net_id, 77);
        QVERIFY(marked_objects(b.board).isEmpty());
        w->documents_insulation_check();
        QCOMPARE(answers.results, (QList<int>{QDialog::Rejected, QDialog::Accepted}));
        QCOMPARE(p->net_id, 1);
        QCOMPARE(marked_objects(b.board), (QList<object_data*>{p, q}));
    }

    // A plane whose spacing is below the check's line distances is marked wherever it
    // lies; one at the distance is not.
    void a_plane_with_less_spacing_than_the_check_is_marked()
    {
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        linked_board b(w.window);
        const auto plane = [&](int x, double spacing) {
            object_data* g = b.board_doc.object(OBJ_GROUNDPLANE, LAYER_COPPER_BOTTOM);
            g->points = {QPoint(x, 0), QPoint(x + 50000, 0), QPoint(x + 50000, 50000), QPoint(x, 50000)};
            g->penwidth = spacing;
            g->width = 1000;
            return g;
        };
        object_data* narrow = plane(0, 4000);
        object_data* wide = plane(200000, 5000);
        b.finish();
        dialog_answers answers;
        answers.then_accept();
        w->documents_insulation_check();
        QVERIFY(narrow->marked);
        QVERIFY(!wide->marked);
    }

    // The realtime settings: unchecking realtime greys the insulation switch and the
    // three rows, which otherwise follow the insulation switch; Ok keeps realtime off
    // and still takes the three distances, for routing and for the next check.
    void the_settings_grey_and_store_as_the_switches_say()
    {
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        w->document_tabs->setCurrentIndex(1);
        line_to_via = 7000;
        dialog_answers answers;
        answers.then([](QDialog& d) {
            win_drc& drc = drc_of(d);
            QVERIFY(drc.realtime_box->isChecked() && drc.insulation_box->isChecked());
            QVERIFY(drc.line_to_via_input->edit->isEnabled());
            QCOMPARE(drc.line_to_via_input->value, 7000);
            QCOMPARE(drc.accept_button->text(), QStringLiteral("Ok"));
            QCOMPARE(save_and_check_layout(d, QStringLiteral("dialog_realtime_drc.png")), QString());
            drc.insulation_box->click();
            QVERIFY(drc.insulation_box->isEnabled());
            QVERIFY(!drc.line_to_line_input->edit->isEnabled());
            QVERIFY(!drc.line_to_line_input->label->isEnabled());
            drc.insulation_box->click();
            QVERIFY(drc.via_to_via_input->edit->isEnabled());
            drc.realtime_box->click();
            QVERIFY(!drc.insulation_box->isEnabled());
            QVERIFY(!drc.via_to_via_input->edit->isEnabled());
            QVERIFY(!drc.via_to_via_input->unit_label->isEnabled());
            drc.line_to_line_input->set_value(6000);
            drc.via_to_via_input->set_value(8000);
            drc.accept_button->click();
        });
        w->documents_realtime_drc();
        QCOMPARE(answers.titles, QStringList{QStringLiteral("Realtime DRC")});
        QCOMPARE(int(realtime_drc), 0);
        QCOMPARE(int(insulation_check), 1);
        QCOMPARE(line_to_line, 6000);
        QCOMPARE(line_to_via, 7000);
        QCOMPARE(via_to_via, 8000);
        QCOMPARE(check_line_to_line, 6000);
        QCOMPARE(check_line_to_via, 7000);
        QCOMPARE(check_via_to_via, 8000);
    }

    // On a schematic sheet neither command opens anything.
    void nothing_opens_on_a_sheet()
    {
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        w->document_tabs->setCurrentIndex(0);
        dialog_answers answers;
        w->documents_realtime_drc();
        w->documents_insulation_check();
        QVERIFY(answers.titles.isEmpty());
    }
};

OSTREL_TEST_MAIN(test_win_drc)
#include "test_win_drc.moc"
