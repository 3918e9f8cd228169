// Clean Up on a real board through the main window: the pieces of free copper that
// serve no connection are offered one touching group at a time, each deleted group is
// one undo step, and what joins pads stays.
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/clearance.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <algorithm>

using ostrel_test::artifact_path;
using ostrel_test::bound_all;
using ostrel_test::document_dump;
using ostrel_test::document_fixture;
using ostrel_test::live_counts;
using ostrel_test::live_now;
using ostrel_test::tab_view;
using ostrel_test::test_window;
using ostrel_test::without_selection;

namespace {

// The dump without the island numbers, which the clean-up uses as scratch space (they
// are caches that whoever needs them computes again).
QString dump_without_islands(myGraphicsView* v)
{
    for (object_data* o : v->scene->objects()) o->island = -1;
    return document_dump(v, without_selection());
}

bool in_scene(const myGraphicsView* v, const object_data* o)
{
    return v->scene->objects().contains(const_cast<object_data*>(o));
}

// R1 and R2 joined by two tracks lying on top of each other (the first one laid is the
// one offered), R3 with a track hanging off its pad, and a via with nothing on it.
struct cleanup_board
{
    object_data* first_track = nullptr;
    object_data* second_track = nullptr;
    object_data* stub = nullptr;
    object_data* lone_via = nullptr;
    object_data* pad_r1 = nullptr;
    object_data* pad_r2 = nullptr;

    explicit cleanup_board(document_fixture& doc)
    {
        myComponent* r1 = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
        myComponent* r2 = doc.component(QStringLiteral("R"), QStringLiteral("R2"), QStringLiteral("1k"));
        myComponent* r3 = doc.component(QStringLiteral("R"), QStringLiteral("R3"), QStringLiteral("1k"));
        node_data* a = doc.node(0, 0);
        node_data* b = doc.node(100000, 0);
        node_data* c = doc.node(0, 100000);
        pad_r1 = doc.pad(r1, a, 1, 6000, 6000, 3000);
        pad_r2 = doc.pad(r2, b, 1, 6000, 6000, 3000);
        doc.pad(r3, c, 1, 6000, 6000, 3000);
        first_track = doc.wire(a, b, LAYER_COPPER_TOP, 1500);
        second_track = doc.wire(a, b, LAYER_COPPER_TOP, 1500);
        stub = doc.wire(c, doc.node(40000, 100000), LAYER_COPPER_TOP, 1500);
        lone_via = doc.via(doc.node(60000, 60000), 5000, 2000);
        bound_all(doc.view);
    }
};

// Answers the real question boxes that open while alive, one scripted action each: a
// click on the button of that text, "escape" (a real Escape key) or "close" (the
// window closed). Notes each box's button roles by text. A box that the action leaves
// open is closed without an answer, and boxes beyond the script are answered with
// Escape, so that no test waits on one.
struct real_box_answers
{
    QStringList actions;
    QList<QMap<QString, QMessageBox::ButtonRole>> roles;
    QList<bool> closed_by_action;
    QObject timers; // dies with this object: nothing looks for a box after the test

    explicit real_box_answers(QStringList script) : actions(std::move(script))
    {
        QTimer* poll = new QTimer(&timers);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, &timers, [this] { look(); });
        poll->start();
    }

    void look()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        QMap<QString, QMessageBox::ButtonRole> seen;
        for (QAbstractButton* b : box->buttons()) seen.insert(b->text(), box->buttonRole(b));
        if (roles.isEmpty()) box->grab().save(artifact_path(QStringLiteral("board_cleanup_question.png")));
        roles.append(seen);
        const QString action = actions.value(roles.size() - 1, QStringLiteral("escape"));
        const QPointer<QMessageBox> still(box);
        if (action == QLatin1String("escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (action == QLatin1String("close")) {
            box->close();
        } else {
            for (QAbstractButton* b : box->buttons())
                if (b->text() == action) QTest::mouseClick(b, Qt::LeftButton);
        }
        closed_by_action.append(!still || !still->isVisible());
        if (still && still->isVisible()) still->done(0);
    }
};

} // namespace

class test_board_cleanup : public QObject
{
    Q_OBJECT

private slots:
    void init() { ostrel_test::reset_program_state(); }

    // Every group deleted, each in a step of its own; undoing the three steps gives the
    // board back as it was.
    void the_useless_pieces_go_one_group_a_step()
    {
        const live_counts before = live_now();
        {
            test_window w;
            ostrel_test::open_project(w.window, {DOCUMENT_BOARD});
            myGraphicsView* v = tab_view(w.window, 0);
            document_fixture doc(v, v->scene);
            cleanup_board board(doc);
            const QString original = dump_without_islands(v);
            const qint32 clearances[3] = {line_to_line, line_to_via, via_to_via};

            message_recorder messages;
            QList<QList<object_data*>> offered;
            QStringList problems;
            const message_handler recorder = set_message_handler(nullptr);
            set_message_handler([&](const message_request& r) {
                offered.append(v->selected_objects);
                problems += ostrel_test::document_problems(v);
                return recorder(r);
            });
            messages.answer({0, 0, 0}); // "&Delete" each time

            w->documents_clean_up();
            set_message_handler(recorder);

            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
            QCOMPARE(messages.count(), 3);
            const message_request& q = messages.messages.first();
            QCOMPARE(q.text, QStringLiteral("Clean Up?"));
            QCOMPARE(q.buttons, QStringList({QStringLiteral("&Delete"), QStringLiteral("&Skip"), QStringLiteral("&Exit")}));
            QCOMPARE(q.escape_button, 2);
            QCOMPARE(q.roles, (QList<QMessageBox::ButtonRole>{QMessageBox::YesRole, QMessageBox::NoRole,
                                                              QMessageBox::RejectRole}));
            QCOMPARE(q.icon, QMessageBox::Warning);
            QVERIFY(!q.parent);
            // Each question opens where the one before was left.
            QVERIFY(q.geometry);
            for (const message_request& r : messages.messages) QCOMPARE(r.geometry, q.geometry);
            // One piece a question, in the order found.
            QCOMPARE(offered, (QList<QList<object_data*>>{{board.first_track}, {board.stub}, {board.lone_via}}));

            CHECK_DOCUMENT(v);
            QVERIFY(!in_scene(v, board.first_track) && !in_scene(v, board.stub) && !in_scene(v, board.lone_via));
            QVERIFY(in_scene(v, board.second_track));
            QCOMPARE(board.second_track->node1, board.pad_r1->node1);
            QCOMPARE(board.second_track->node2, board.pad_r2->node1);
            QCOMPARE(v->undo_stack.count(), 3);
            for (int i = 0; i < 3; ++i) QCOMPARE(v->undo_stack.text(i), QStringLiteral("Clean Up"));
            QCOMPARE(line_to_line, clearances[0]);
            QCOMPARE(line_to_via, clearances[1]);
            QCOMPARE(via_to_via, clearances[2]);

            const QString cleaned = dump_without_islands(v);
            for (int i = 0; i < 3; ++i) {
                ostrel_test::undo_step(v);
                CHECK_DOCUMENT(v);
            }
            COMPARE_DUMPS(original, dump_without_islands(v));
            for (int i = 0; i < 3; ++i) {
                ostrel_test::redo_step(v);
                CHECK_DOCUMENT(v);
            }
            COMPARE_DUMPS(cleaned, dump_without_islands(v));
        }
        QCOMPARE(live_now(), before);
    }

    // Skip keeps a group and goes on; Exit (and Escape, which is Exit) ends the run with
    // the group it was asked about still selected.
    void skip_and_exit_keep_what_they_are_asked_about_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("deleted");
        QTest::newRow("skip, skip, delete") << QList<int>{1, 1, 0} << 3 << 1;
        QTest::newRow("exit at once") << QList<int>{2} << 1 << 0;
        QTest::newRow("skip, then escape") << QList<int>{1, -1} << 2 << 0;
    }
    void skip_and_exit_keep_what_they_are_asked_about()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, questions);
        QFETCH(int, deleted);
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_BOARD});
        myGraphicsView* v = tab_view(w.window, 0);
        document_fixture doc(v, v->scene);
        cleanup_board board(doc);

        message_recorder messages;
        const message_handler recorder = set_message_handler(nullptr);
        int asked = 0;
        set_message_handler([&](const message_request& r) {
            const int answer = answers.value(asked++);
            recorder(r);
            return answer < 0 ? r.escape_button : answer;
        });
        w->documents_clean_up();
        set_message_handler(recorder);

        QCOMPARE(asked, questions);
        QCOMPARE(v->undo_stack.count(), deleted);
        CHECK_DOCUMENT(v);
        QCOMPARE(in_scene(v, board.lone_via), deleted == 0);
        QVERIFY(in_scene(v, board.first_track) && in_scene(v, board.stub));
        // Ended by Exit: the group asked about is still selected.
        const bool exited = answers.value(questions - 1) != 0;
        object_data* last_asked = questions == 1 ? board.first_track : board.stub;
        if (exited) QCOMPARE(v->selected_objects, QList<object_data*>{last_asked});
    }

    // The real question box: "&Delete" has the yes role, "&Skip" the no role and "&Exit"
    // the reject role, so that Escape and closing the box answer "&Exit".
    void the_real_question_answers_by_role_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("last_asked"); // 0 the first track, 1 the stub
        QTest::newRow("Escape is Exit") << QStringList{"escape"} << 0 << 0;
        QTest::newRow("closing the box is Exit") << QStringList{"close"} << 0 << 0;
        QTest::newRow("Delete, then Escape") << QStringList{"&Delete", "escape"} << 1 << 1;
        QTest::newRow("Skip, then closing") << QStringList{"&Skip", "close"} << 0 << 1;
        QTest::newRow("Skip, then Exit clicked") << QStringList{"&Skip", "&Exit"} << 0 << 1;
    }
    void the_real_question_answers_by_role()
    {
        QFETCH(QStringList, actions);
        QFETCH(int, deleted);
        QFETCH(int, last_asked);
        const live_counts before = live_now();
        {
            test_window w;
            ostrel_test::open_project(w.window, {DOCUMENT_BOARD});
            myGraphicsView* v = tab_view(w.window, 0);
            document_fixture doc(v, v->scene);
            cleanup_board board(doc);

            real_box_answers answers(actions);
            w->documents_clean_up();

            QCOMPARE(answers.roles.size(), actions.size());
            const QMap<QString, QMessageBox::ButtonRole> roles{
                {QStringLiteral("&Delete"), QMessageBox::YesRole},
                {QStringLiteral("&Skip"), QMessageBox::NoRole},
                {QStringLiteral("&Exit"), QMessageBox::RejectRole}};
            for (const auto& seen : answers.roles) QCOMPARE(seen, roles);
            QVERIFY(!answers.closed_by_action.contains(false));
            QCOMPARE(v->undo_stack.count(), deleted);
            QCOMPARE(in_scene(v, board.first_track), deleted == 0);
            QVERIFY(in_scene(v, board.stub) && in_scene(v, board.lone_via));
            // Ended by Exit: the group asked about last stays selected.
            QCOMPARE(v->selected_objects, QList<object_data*>{last_asked ? board.stub : board.first_track});
            CHECK_DOCUMENT(v);
        }
        QCOMPARE(live_now(), before);
    }

    // Tracks that all join pads, and no free via: nothing to ask.
    void a_board_without_useless_copper_asks_nothing()
    {
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_BOARD});
        myGraphicsView* v = tab_view(w.window, 0);
        document_fixture doc(v, v->scene);
        myComponent* r1 = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
        node_data* a = doc.node(0, 0);
        node_data* b = doc.node(50000, 0);
        doc.pad(r1, a, 1, 6000, 6000, 3000);
        doc.pad(r1, b, 2, 6000, 6000, 3000);
        node_data* bend = doc.node(25000, 25000);
        doc.wire(a, bend, LAYER_COPPER_TOP, 1500);
        doc.wire(bend, b, LAYER_COPPER_TOP, 1500);
        bound_all(v);
        message_recorder messages;
        w->documents_clean_up();
        QCOMPARE(messages.count(), 0);
        QCOMPARE(v->undo_stack.count(), 0);
    }

    // A chain of tracks and a via that reaches no pad is one group, gone in one step.
    void a_chain_reaching_no_pad_is_one_group()
    {
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_BOARD});
        myGraphicsView* v = tab_view(w.window, 0);
        document_fixture doc(v, v->scene);
        node_data* a = doc.node(0, 0);
        node_data* b = doc.node(30000, 0);
        node_data* c = doc.node(30000, 30000);
        object_data* t1 = doc.wire(a, b, LAYER_COPPER_TOP, 1500);
        object_data* via = doc.via(b, 5000, 2000);
        object_data* t2 = doc.wire(b, c, LAYER_COPPER_BOTTOM, 1500);
        bound_all(v);
        message_recorder messages;
        QList<object_data*> group;
        const message_handler recorder = set_message_handler(nullptr);
        set_message_handler([&](const message_request& r) {
            group = v->selected_objects;
            return recorder(r);
        });
        messages.answer({0});
        w->documents_clean_up();
        set_message_handler(recorder);
        QCOMPARE(messages.count(), 1);
        std::sort(group.begin(), group.end());
        QList<object_data*> expected{t1, via, t2};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(group, expected);
        QCOMPARE(v->undo_stack.count(), 1);
        QVERIFY(v->scene->objects().isEmpty());
        QVERIFY(v->nodes.isEmpty());
        CHECK_DOCUMENT(v);
    }
};

OSTREL_TEST_MAIN(test_board_cleanup)
#include "test_board_cleanup.moc"
