// Moving and dragging the selection on real documents of a window: the moving flags
// that draw a drag, the commit of the offset as one undo step ("Drag" or "Move"), the
// detach of a Move-mode drag and the macro it opens, which is closed however the drag
// ends, and the joins after a move on a schematic.
#include "support/command_fixtures.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/commands/commands.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/settings_table.h"
#include "model/tables.h"

using ostrel_test::document_dump;
using ostrel_test::document_fixture;
using ostrel_test::add_symbol_with_wires;
using ostrel_test::symbol_with_wires;
using ostrel_test::dump_difference;
using ostrel_test::dump_options;
using ostrel_test::live_counts;
using ostrel_test::live_now;
using ostrel_test::tab_view;
using ostrel_test::test_window;
using ostrel_test::bound_all;
using ostrel_test::without_selection;

namespace {

void load_font(win_main* w)
{
    vector_font_dir = ostrel_test::source_path(QStringLiteral("Internal_Vector_Font"));
    w->load_vector_font();
}

// The calling order of one drag of the select tool, as the mouse drives it: the press
// flags, the moves set the offset (a Move-mode drag detaches at its first step away),
// the release commits and clears.
void press(win_main* w, myGraphicsView* v)
{
    w->move_detached = false;
    w->operation_in_progress = true;
    v->view_set_moving(drag_mode ? 'D' : 'M');
    move_offset = QPoint(0, 0);
}

void move_to(win_main* w, myGraphicsView* v, QPoint offset)
{
    move_offset = offset;
    if (!drag_mode && !offset.isNull() && !w->move_detached) v->view_detach_for_move();
}

void release(win_main* w, myGraphicsView* v)
{
    if (!move_offset.isNull()) v->view_commit_move(drag_mode ? 'D' : 'M');
    v->view_set_moving('R');
    w->operation_in_progress = false;
}

void drag(win_main* w, myGraphicsView* v, QPoint offset)
{
    press(w, v);
    move_to(w, v, offset / 2);
    move_to(w, v, offset);
    release(w, v);
}

// One undo step takes the move back, one redo does it again, the document holding at
// each.
void check_one_step(myGraphicsView* v, const QString& before, const QString& title)
{
    const QString after = document_dump(v, without_selection());
    QCOMPARE(v->undo_stack.count(), 1);
    QCOMPARE(v->undo_stack.text(0), title);
    QVERIFY(v->undo_stack.canUndo());
    ostrel_test::undo_step(v);
    CHECK_DOCUMENT(v);
    COMPARE_DUMPS(before, document_dump(v, without_selection()));
    ostrel_test::redo_step(v);
    CHECK_DOCUMENT(v);
    COMPARE_DUMPS(after, document_dump(v, without_selection()));
}

} // namespace

class test_moving : public QObject
{
    Q_OBJECT

private slots:
    void init() { ostrel_test::reset_program_state(); }

    void a_dragged_symbol_pulls_its_wires_along()
    {
        const live_counts before = live_now();
        {
            test_window w;
            load_font(w.window);
            ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
            myGraphicsView* v = tab_view(w.window, 0);
            document_fixture doc(v, v->scene);
            const symbol_with_wires s = add_symbol_with_wires(doc);
            bound_all(v);
            ostrel_test::select_objects(v, {}, {s.u1});
            const QString original = document_dump(v, without_selection());

            drag_mode = 1;
            press(w.window, v);
            // Drawn moving: the symbol, its pin nodes and, stretched, the wires at them.
            QVERIFY(s.n1->moving && s.n2->moving);
            QVERIFY(s.to_a->moving && s.to_b->moving);
            QVERIFY(!s.a->moving && !s.b->moving);
            move_to(w.window, v, QPoint(10000, 5000));
            QCOMPARE(v->undo_stack.count(), 0); // nothing changes while the mouse drags
            release(w.window, v);
            CHECK_DOCUMENT(v);

            QCOMPARE(s.n1->point, QPoint(10000, 5000));
            QCOMPARE(s.n2->point, QPoint(10000, 25000));
            QCOMPARE(s.u1->anchorpoint, QPoint(20000, 15000));
            // The far ends stay; the wires still join them to the pins.
            QCOMPARE(s.a->point, QPoint(-30000, 0));
            QCOMPARE(s.to_a->node1, s.n1);
            QCOMPARE(s.n1->wires, QList<object_data*>({s.to_a}));
            QVERIFY(!s.to_a->moving && !s.n1->moving);
            QVERIFY(move_offset.isNull());
            check_one_step(v, original, QStringLiteral("Drag"));
        }
        QCOMPARE(live_now(), before);
    }

    void a_free_node_goes_only_with_all_of_its_wires_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("Drag Mode") << 1;
        QTest::newRow("Move Mode") << 0;
    }
    void a_free_node_goes_only_with_all_of_its_wires()
    {
        QFETCH(int, mode);
        const live_counts before = live_now();
        {
            test_window w;
            ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
            myGraphicsView* v = tab_view(w.window, 0);
            document_fixture doc(v, v->scene);
            // m is shared by a selected wire to x and an unselected one to y.
            node_data* m = doc.node(0, 0);
            node_data* x = doc.node(20000, 0);
            node_data* y = doc.node(0, 20000);
            object_data* chosen = doc.wire(m, x, LAYER_WIRE, 0);
            object_data* other = doc.wire(m, y, LAYER_WIRE, 0);
            bound_all(v);
            ostrel_test::select_objects(v, {chosen});
            const QString original = document_dump(v, without_selection());

            drag_mode = quint8(mode);
            press(w.window, v);
            move_to(w.window, v, QPoint(5000, 5000));
            // What is drawn moving is what the commit moves, in both modes.
            QVERIFY(!m->moving);
            QVERIFY(x->moving);
            QVERIFY(chosen->moving && !other->moving);
            release(w.window, v);
            CHECK_DOCUMENT(v);
            QCOMPARE(m->point, QPoint(0, 0));
            QCOMPARE(x->point, QPoint(25000, 5000));
            QCOMPARE(chosen->node1, m); // the selected wire keeps its unmoved end
            QCOMPARE(v->selected_objects, QList<object_data*>({chosen}));
            check_one_step(v, original, mode ? QStringLiteral("Drag") : QStringLiteral("Move"));
        }
        QCOMPARE(live_now(), before);
    }

    void a_dragged_via_takes_its_tracks_into_the_selection()
    {
        const live_counts before = live_now();
        {
            test_window w;
            ostrel_test::open_project(w.window, {DOCUMENT_BOARD});
            myGraphicsView* v = tab_view(w.window, 0);
            document_fixture doc(v, v->scene);
            node_data* at = doc.node(0, 0);
            node_data* far = doc.node(30000, 0);
            object_data* via = doc.via(at, 3000, 1500);
            object_data* track = doc.wire(at, far, LAYER_COPPER_TOP, 1000);
            bound_all(v);
            ostrel_test::select_objects(v, {via});
            const QString original = document_dump(v, without_selection());

            drag_mode = 1;
            press(w.window, v);
            QVERIFY(at->moving && track->moving && !far->moving);
            move_to(w.window, v, QPoint(0, 10000));
            release(w.window, v);
            CHECK_DOCUMENT(v);
            QCOMPARE(at->point, QPoint(0, 10000));
            QCOMPARE(far->point, QPoint(30000, 0));
            QVERIFY(track->selected);
            QVERIFY(v->selected_objects.contains(track));
            check_one_step(v, original, QStringLiteral("Drag"));
            // The redo selects the track again, although the undo driver deselects first.
            QVERIFY(track->selected && via->selected);
        }
        QCOMPARE(live_now(), before);
    }

    void a_pin_dropped_on_a_node_joins_it_in_the_same_step_data()
    {
        QTest::addColumn<bool>("on_a_pin");
        QTest::newRow("on a free wire end") << false;
        QTest::newRow("on another pin") << true;
    }
    void a_pin_dropped_on_a_node_joins_it_in_the_same_step()
    {
        QFETCH(bool, on_a_pin);
        const live_counts before = live_now();
        {
            test_window w;
            load_font(w.window);
            ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
            myGraphicsView* v = tab_view(w.window, 0);
            document_fixture doc(v, v->scene);
            const symbol_with_wires s = add_symbol_with_wires(doc);
            // Where the first pin lands: the end of a free wire, or a pin of U2.
            node_data* target = doc.node(40000, 0);
            object_data* free_wire = doc.wire(target, doc.node(60000, 0), LAYER_WIRE, 0);
            if (on_a_pin) {
                myComponent* u2 = doc.component(QStringLiteral("U"), QStringLiteral("U2"), QStringLiteral("7400"));
                doc.pin(u2, target, 1, QStringLiteral("A"), POS_RIGHT);
            }
            bound_all(v);
            ostrel_test::select_objects(v, {}, {s.u1});
            const QString original = document_dump(v, without_selection());

            drag_mode = 1;
            drag(w.window, v, QPoint(40000, 0));
            CHECK_DOCUMENT(v);
            QCOMPARE(s.n1->point, QPoint(40000, 0));
            if (on_a_pin) {
                // Two terminals never share a node: both stay, one on top of the other.
                QVERIFY(commands::is_listed(active_view, target));
                QCOMPARE(target->wires, QList<object_data*>({free_wire}));
            } else {
                // One node is left, the pin's, with both wires.
                QVERIFY(!commands::is_listed(active_view, target));
                QCOMPARE(free_wire->node1, s.n1);
                QCOMPARE(s.n1->wires.size(), 2);
            }
            check_one_step(v, original, QStringLiteral("Drag"));
        }
        QCOMPARE(live_now(), before);
    }

    void a_move_leaves_the_unselected_wires_behind()
    {
        const live_counts before = live_now();
        {
            test_window w;
            load_font(w.window);
            ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
            myGraphicsView* v = tab_view(w.window, 0);
            document_fixture doc(v, v->scene);
            const symbol_with_wires s = add_symbol_with_wires(doc);
            bound_all(v);
            // The wire at the second pin goes along, the first stays.
            ostrel_test::select_objects(v, {s.to_b}, {s.u1});
            const QString original = document_dump(v, without_selection());

            drag_mode = 0;
            press(w.window, v);
            move_to(w.window, v, QPoint(0, 0)); // no step away yet: nothing detached
            QVERIFY(!w->move_detached);
            QCOMPARE(v->undo_stack.count(), 0);
            move_to(w.window, v, QPoint(10000, 0));
            QVERIFY(w->move_detached && v->move_macro_open);
            // Cut loose, the first wire is no longer drawn stretched.
            QVERIFY(!s.to_a->moving && s.to_b->moving);
            move_to(w.window, v, QPoint(20000, 10000)); // detached once per drag
            release(w.window, v);
            CHECK_DOCUMENT(v);
            QVERIFY(!v->move_macro_open);

            QCOMPARE(s.n1->point, QPoint(20000, 10000));
            QVERIFY(s.n1->wires.isEmpty());
            node_data* left = s.to_a->node1 == s.a ? s.to_a->node2 : s.to_a->node1;
            QCOMPARE(left->point, QPoint(0, 0));
            QVERIFY(left != s.n1 && !left->terminal);
            // The selected wire moved whole, with both its ends.
            QCOMPARE(s.n2->point, QPoint(20000, 30000));
            QCOMPARE(s.b->point, QPoint(-10000, 30000));
            check_one_step(v, original, QStringLiteral("Move"));
        }
        QCOMPARE(live_now(), before);
    }

    void a_move_on_a_board_takes_the_tracks_on_the_pads_out()
    {
        const live_counts before = live_now();
        {
            test_window w;
            ostrel_test::open_project(w.window, {DOCUMENT_BOARD});
            myGraphicsView* v = tab_view(w.window, 0);
            document_fixture doc(v, v->scene);
            pcb_grid_snap = 'N';
            myComponent* r1 = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
            node_data* p1 = doc.node(-10000, 0);
            node_data* p2 = doc.node(10000, 0);
            doc.pad(r1, p1, 1, 5000, 3000, 2000);
            doc.pad(r1, p2, 2, 5000, 3000, 2000);
            // p1 -hanging- bend -beyond- open end: both go. p2 -chosen- end: selected,
            // moves along.
            node_data* bend = doc.node(-20000, 0);
            object_data* hanging = doc.wire(p1, bend, LAYER_COPPER_TOP, 1000);
            object_data* beyond = doc.wire(bend, doc.node(-20000, 20000), LAYER_COPPER_TOP, 1000);
            node_data* end = doc.node(30000, 0);
            object_data* chosen = doc.wire(p2, end, LAYER_COPPER_TOP, 1000);
            bound_all(v);
            ostrel_test::select_objects(v, {chosen}, {r1});
            const QString original = document_dump(v, without_selection());

            drag_mode = 0;
            drag(w.window, v, QPoint(0, 15000));
            CHECK_DOCUMENT(v);
            QVERIFY(!v->scene->objects().contains(hanging));
            QVERIFY(!v->scene->objects().contains(beyond));
            QVERIFY(v->scene->objects().contains(chosen));
            QCOMPARE(end->point, QPoint(30000, 15000));
            QCOMPARE(p1->point, QPoint(-10000, 15000));
            check_one_step(v, original, QStringLiteral("Move"));
        }
        QCOMPARE(live_now(), before);
    }

    // However a Move-mode drag ends after its detach, the "Move" macro is closed: the
    // detach is one step that can be undone, and the next command is a step of its own.
    void the_move_macro_is_closed_however_the_drag_ends_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("release back at the press") << QStringLiteral("release");
        QTest::newRow("Escape") << QStringLiteral("escape");
        QTest::newRow("tool change") << QStringLiteral("tool");
        QTest::newRow("undo") << QStringLiteral("undo");
    }
    void the_move_macro_is_closed_however_the_drag_ends()
    {
        QFETCH(QString, ending);
        const live_counts before = live_now();
        {
            test_window w;
            load_font(w.window);
            ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
            myGraphicsView* v = tab_view(w.window, 0);
            document_fixture doc(v, v->scene);
            const symbol_with_wires s = add_symbol_with_wires(doc);
            bound_all(v);
            ostrel_test::select_objects(v, {}, {s.u1});
            const QString original = document_dump(v, without_selection());

            drag_mode = 0;
            press(w.window, v);
            move_to(w.window, v, QPoint(10000, 0));
            QVERIFY(v->move_macro_open);
            QVERIFY(!v->undo_stack.canUndo()); // inside the macro
            move_to(w.window, v, QPoint(0, 0));
            if (ending == QLatin1String("release"))
                release(w.window, v);
            else if (ending == QLatin1String("escape"))
                w->actions_escape();
            else if (ending == QLatin1String("tool"))
                w->actions_edit_node();
            else
                w->edit_undo();
            QVERIFY(!v->move_macro_open);
            QVERIFY(!w->operation_in_progress);
            CHECK_DOCUMENT(v);
            for (object_data* o : v->scene->objects()) QVERIFY(!o->moving);
            QCOMPARE(v->undo_stack.count(), 1);
            QCOMPARE(v->undo_stack.text(0), QStringLiteral("Move"));
            if (ending == QLatin1String("undo")) {
                // The undo took the detach back.
                QCOMPARE(v->undo_stack.index(), 0);
                COMPARE_DUMPS(original, document_dump(v, without_selection()));
            } else {
                // Detached where they were: the pins left their wires on nodes of their own.
                QVERIFY(s.n1->wires.isEmpty() && s.n2->wires.isEmpty());
                QVERIFY(v->undo_stack.canUndo());
                ostrel_test::edit(v);
                QCOMPARE(v->undo_stack.count(), 2);
                ostrel_test::undo_step(v);
                ostrel_test::undo_step(v);
                CHECK_DOCUMENT(v);
                COMPARE_DUMPS(original, document_dump(v, without_selection()));
            }
        }
        QCOMPARE(live_now(), before);
    }

    void a_detach_that_cut_nothing_loose_leaves_no_step()
    {
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* v = tab_view(w.window, 0);
        document_fixture doc(v, v->scene);
        object_data* text = doc.text(0, 0, QStringLiteral("note"), LAYER_NORMAL);
        bound_all(v);
        ostrel_test::select_objects(v, {text});
        drag_mode = 0;
        press(w.window, v);
        move_to(w.window, v, QPoint(10000, 0));
        QVERIFY(v->move_macro_open);
        move_to(w.window, v, QPoint(0, 0));
        release(w.window, v);
        QVERIFY(!v->move_macro_open);
        QCOMPARE(v->undo_stack.count(), 0);
        QVERIFY(!w->isWindowModified());
        ostrel_test::edit(v);
        QCOMPARE(v->undo_stack.count(), 1);
        QVERIFY(v->undo_stack.canUndo());
    }

    // The move-to dialog commits a Move without a drag, after a Delete that left the
    // detach flag set: a macro of its own all the same.
    void a_move_without_a_drag_is_a_step_of_its_own()
    {
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* v = tab_view(w.window, 0);
        document_fixture doc(v, v->scene);
        object_data* text = doc.text(0, 0, QStringLiteral("note"), LAYER_NORMAL);
        object_data* gone = doc.text(0, 20000, QStringLiteral("gone"), LAYER_NORMAL);
        bound_all(v);
        ostrel_test::select_objects(v, {gone});
        w->edit_delete();
        QVERIFY(w->move_detached);
        ostrel_test::select_objects(v, {text});
        v->view_set_moving('M');
        move_offset = QPoint(5000, 0);
        v->view_commit_move('M');
        v->view_set_moving('R');
        QCOMPARE(v->undo_stack.count(), 2);
        QCOMPARE(v->undo_stack.text(1), QStringLiteral("Move"));
        QVERIFY(v->undo_stack.canUndo());
        QCOMPARE(text->point1, QPoint(5000, 0));
        CHECK_DOCUMENT(v);
    }

    void a_drag_in_progress_is_drawn_at_the_offset()
    {
        test_window w;
        load_font(w.window);
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
        w->resize(900, 700);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        myGraphicsView* v = tab_view(w.window, 0);
        document_fixture doc(v, v->scene);
        const symbol_with_wires s = add_symbol_with_wires(doc);
        bound_all(v);
        v->view_fit_rect_margin(-40000, -20000, 60000, 50000);
        ostrel_test::select_objects(v, {}, {s.u1});
        drag_mode = 1;
        press(w.window, v);
        const QImage still = v->grab().toImage();
        move_to(w.window, v, QPoint(20000, 10000));
        const QImage dragged = v->grab().toImage();
        QVERIFY(still != dragged);
        QVERIFY(dragged.save(ostrel_test::artifact_path(QStringLiteral("drag_in_progress.png")), "PNG"));
        release(w.window, v);
        // Committed, it is drawn where the drag showed it (the selection's handles
        // aside, which show only while no drag is under way).
        QVERIFY(s.u1->selected);
        w->operation_in_progress = true;
        const QImage committed = v->grab().toImage();
        committed.save(ostrel_test::artifact_path(QStringLiteral("drag_committed.png")), "PNG");
        w->operation_in_progress = false;
        QCOMPARE(committed, dragged);
    }
};

OSTREL_TEST_MAIN(test_moving)
#include "test_moving.moc"
