// The main window's rotate, mirror and board-side commands on real documents: a mixed
// selection turned or mirrored four times comes back exactly, each step is one undo
// step, pins leave their unselected wires behind and meet them again, tracks hanging on
// turned pads go in the same step, and the centre follows the selection.
#include "support/command_fixtures.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QAction>

using ostrel_test::document_dump;
using ostrel_test::document_fixture;
using ostrel_test::dump_difference;
using ostrel_test::dump_options;
using ostrel_test::live_counts;
using ostrel_test::live_now;
using ostrel_test::tab_view;
using ostrel_test::test_window;
using ostrel_test::bound_all;
using ostrel_test::without_selection;

namespace {

// Each label starts at POS_RIGHT, a known start for the quarter turns: the label test below
// expects POS_BOTTOM after one right turn and POS_TOP after one left turn. The object comes from
// the fixture and is then appended to its owner, so it belongs to the part and moves with it.
object_data* label(document_fixture& doc, myComponent* owner, quint8 kind, quint8 layer, int x, int y)
{
    object_data* o = doc.object(kind, layer);
    o->point1 = QPoint(x, y);
    o->font_height = 10;
    o->textposition = POS_RIGHT;
    owner->append_object(o);
    return o;
}

using slot = void (win_main::*)();

// The font folder is a global, so it is set before the window is told to load. Tests that put
// labels or free text on a sheet call this before they open the project.
void load_font(win_main* w)
{
    vector_font_dir = ostrel_test::source_path(QStringLiteral("Internal_Vector_Font"));
    w->load_vector_font();
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data supplies the rows for
// the slot with the same name without that ending, so the two must be renamed together.
class test_rotate_mirror : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each row of a data-driven test as well, so all four rows of the
    // first test begin with their own reset.
    void init() { ostrel_test::reset_program_state(); }

    // The number in a row is an index into two arrays in the test, steps and actions. A new row or
    // a changed order has to be carried over to both, and to the check that treats row 3 apart.
    void a_mixed_selection_comes_back_after_four_steps_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("Rotate Right") << 0;
        QTest::newRow("Rotate Left") << 1;
        QTest::newRow("Mirror Horizontal") << 2;
        QTest::newRow("Mirror Vertical") << 3;
    }
    // Four quarter turns, or four mirrorings, amount to no change. The test therefore needs no
    // expected coordinates for the end: it compares a dump of the document taken before with one
    // taken after. The first step gets a closer look, because that is where the shared node has to
    // split.
    void a_mixed_selection_comes_back_after_four_steps()
    {
        QFETCH(int, which);
        const slot steps[] = {&win_main::actions_rotate_r, &win_main::actions_rotate_l, &win_main::actions_mirror_h,
                              &win_main::actions_mirror_v};
        // The counts are taken before the window exists and compared after the inner block has
        // closed, when window, view, undo stack and fixture are gone. An object that a command
        // drops without freeing would show up as a difference.
        const live_counts before = live_now();
        {
            test_window w;
            load_font(w.window);
            ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
            myGraphicsView* v = tab_view(w.window, 0);
            document_fixture doc(v, v->scene);
            // A symbol whose pin stands on n, with two wires there: the one to a is
            // selected with the symbol, the one to b is not; and a free text.
            myComponent* u1 = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
            // The anchor lies 20000 to the right of the pin at (0, 0), so the pin is away from the
            // part's own anchor.
            u1->anchorpoint = QPoint(20000, 0);
            node_data* n = doc.node(0, 0);
            doc.pin(u1, n, 1, QStringLiteral("A"), POS_RIGHT);
            object_data* body = doc.object(OBJ_RECTANGLE, LAYER_NORMAL);
            body->point1 = QPoint(20000, -10000);
            body->width = 20000;
            body->height = 20000;
            u1->append_object(body);
            label(doc, u1, OBJ_IDENT, LAYER_NORMAL, 20000, -15000);
            label(doc, u1, OBJ_VALUE, LAYER_NORMAL, 20000, 12000);
            node_data* a = doc.node(-20000, 0);
            node_data* b = doc.node(0, 30000);
            object_data* selected_wire = doc.wire(n, a, LAYER_WIRE, 0);
            object_data* still_wire = doc.wire(n, b, LAYER_WIRE, 0);
            object_data* note = doc.text(-20000, 20000, QStringLiteral("note"), LAYER_NORMAL);
            bound_all(v);
            // The plain objects come first, the components second. still_wire is left out on
            // purpose: it shares n with the selected wire and the pin, so the first step has to
            // separate it from them.
            ostrel_test::select_objects(v, {selected_wire, note}, {u1});
            CHECK_DOCUMENT(v);
            // Two dumps are kept. The full one includes the selection and is compared after four
            // steps, which must leave it as it was. The one without selection serves the undo and
            // redo checks, which cover the records only.
            const QString original = document_dump(v);
            const QString original_records = document_dump(v, without_selection());

            // Same order as steps. The text of each undo entry must equal the text of the menu
            // action that stands for the command.
            QAction* actions[] = {w->action_rotate_r, w->action_rotate_l, w->action_mirror_h, w->action_mirror_v};
            for (int step = 1; step <= 4; ++step) {
                (w.window->*steps[which])();
                CHECK_DOCUMENT(v);
                QCOMPARE(v->undo_stack.count(), step);
                QCOMPARE(v->undo_stack.text(step - 1), actions[which]->text());
                if (step == 1) {
                    // The unselected wire stayed where it was, on a node of its own.
                    QCOMPARE(b->point, QPoint(0, 30000));
                    // Which end of the wire b holds is not assumed, so the other end is picked by
                    // comparison.
                    node_data* left = still_wire->node1 == b ? still_wire->node2 : still_wire->node1;
                    QCOMPARE(left->point, QPoint(0, 0));
                    // (A mirror that leaves the pin where it was joins them again at once.)
                    const bool pin_moved = n->point != QPoint(0, 0);
                    // Only Mirror Vertical may leave the pin in place. The two turns and the
                    // horizontal mirror must move it off (0, 0); without this check, a command
                    // that did nothing would skip the split test below unnoticed.
                    QVERIFY(pin_moved || which == 3);
                    if (pin_moved) {
                        QVERIFY(left != n);
                        // n goes along with the pin and keeps just the selected wire, while
                        // still_wire has been handed over to the new node left.
                        QCOMPARE(n->wires, QList<object_data*>({selected_wire}));
                    }
                    // One undo step takes it all back, one redo does it again.
                    const QString turned = document_dump(v, without_selection());
                    ostrel_test::undo_step(v);
                    CHECK_DOCUMENT(v);
                    COMPARE_DUMPS(original_records, document_dump(v, without_selection()));
                    // The redo is also needed for the loop. Were the first step left undone, the
                    // second would replace it on the stack, and the count would be 1 where 2 is
                    // expected.
                    ostrel_test::redo_step(v);
                    CHECK_DOCUMENT(v);
                    COMPARE_DUMPS(turned, document_dump(v, without_selection()));
                }
            }
            // Back where it started, the pin met its wire again and the two nodes are one.
            COMPARE_DUMPS(original, document_dump(v));
            // The list comparison includes the order: selected_wire first, still_wire after it, as
            // they were built. n is read through the pointer from the start, so it has to be the
            // node that survives the merge.
            QCOMPARE(n->wires, QList<object_data*>({selected_wire, still_wire}));
            // And all four steps undo to the start.
            for (int step = 0; step < 4; ++step) {
                // Each undo must leave a consistent document, including the states in between
                // where the wires are split.
                ostrel_test::undo_step(v);
                CHECK_DOCUMENT(v);
            }
            COMPARE_DUMPS(original_records, document_dump(v, without_selection()));
        }
        QCOMPARE(live_now(), before);
    }

    // This test needs a real paint, so the window is shown and waited for; the other tests work
    // without showing theirs.
    void the_turned_selection_is_shown_with_its_handles()
    {
        test_window w;
        load_font(w.window);
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
        w->resize(900, 700);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        myGraphicsView* v = tab_view(w.window, 0);
        document_fixture doc(v, v->scene);
        myComponent* u1 = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
        u1->anchorpoint = QPoint(40000, 0);
        node_data* n = doc.node(0, 0);
        doc.pin(u1, n, 1, QStringLiteral("A"), POS_RIGHT);
        object_data* body = doc.object(OBJ_RECTANGLE, LAYER_NORMAL);
        body->point1 = QPoint(20000, -20000);
        body->width = 40000;
        body->height = 40000;
        u1->append_object(body);
        label(doc, u1, OBJ_IDENT, LAYER_NORMAL, 20000, -30000);
        object_data* in = doc.wire(n, doc.node(-30000, 0), LAYER_WIRE, 0);
        doc.wire(n, doc.node(0, 40000), LAYER_WIRE, 0);
        doc.text(-30000, 30000, QStringLiteral("note"), LAYER_NORMAL);
        bound_all(v);
        // The points placed above lie between -30000 and 60000, so a view of 80000 each way leaves
        // the selection room to turn.
        v->view_fit_rect_margin(-80000, -80000, 80000, 80000);
        ostrel_test::select_objects(v, {in}, {u1});
        w->actions_rotate_r();
        // The handles are measured at the paint, from the turned selection.
        const QImage image = v->grab().toImage();
        QVERIFY(!v->selection_rect_dirty);
        // The expected rectangle unites the bounds after the turn. The note and the second wire
        // are not selected and must not widen it.
        QCOMPARE(v->selection_rect_cache, in->bounds | u1->bounds);
        QVERIFY(image.save(ostrel_test::artifact_path(QStringLiteral("rotated_selection.png")), "PNG"));
    }

    // Both pads belong to a turned part, but their tracks fare differently: the unselected chain
    // at p1 is removed, the selected track at p2 turns along. Both changes must sit in one undo
    // entry.
    void turning_a_footprint_takes_the_tracks_on_its_pads_out_in_the_same_step()
    {
        const live_counts before = live_now();
        {
            test_window w;
            ostrel_test::open_project(w.window, {DOCUMENT_BOARD});
            myGraphicsView* v = tab_view(w.window, 0);
            document_fixture doc(v, v->scene);
            // With snapping off, the centre is exactly the middle of the selection rectangle,
            // which the test can work out for itself.
            pcb_grid_snap = 'N';
            myComponent* r1 = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
            r1->anchorpoint = QPoint(0, 0);
            node_data* p1 = doc.node(-10000, 0);
            node_data* p2 = doc.node(10000, 0);
            doc.pad(r1, p1, 1, 5000, 3000, 2000);
            doc.pad(r1, p2, 2, 5000, 3000, 2000);
            // p1 -t1- bend -t2- an open end: hangs on the pad, goes. p2 -t3- junction with
            // t4 and t5: t3 is selected and turns along; t4 and t5 stay.
            node_data* bend = doc.node(-20000, 0);
            object_data* t1 = doc.wire(p1, bend, LAYER_COPPER_TOP, 1000);
            object_data* t2 = doc.wire(bend, doc.node(-20000, 20000), LAYER_COPPER_TOP, 1000);
            node_data* j = doc.node(30000, 0);
            object_data* t3 = doc.wire(p2, j, LAYER_COPPER_TOP, 1000);
            object_data* t4 = doc.wire(j, doc.node(40000, 0), LAYER_COPPER_TOP, 1000);
            doc.wire(j, doc.node(30000, 10000), LAYER_COPPER_TOP, 1000);
            bound_all(v);
            ostrel_test::select_objects(v, {t3}, {r1});
            const QString original = document_dump(v, without_selection());
            // Measured before the command, since afterwards the rectangle would be that of the
            // turned selection. The same centre then gives the expected positions of p2 and j.
            const QRect rect = v->view_selection_rect(false);
            const QPoint centre((rect.left() + rect.right()) / 2, (rect.top() + rect.bottom()) / 2);
            QCOMPARE(v->view_rotation_center(), centre); // no snapping with 'N'

            w->actions_rotate_r();
            CHECK_DOCUMENT(v);
            QCOMPARE(v->undo_stack.count(), 1);
            // The search compares pointers only, so t1 and t2 are not read while they are out of
            // the scene.
            QVERIFY(!v->scene->objects().contains(t1));
            QVERIFY(!v->scene->objects().contains(t2));
            QVERIFY(v->scene->objects().contains(t3) && v->scene->objects().contains(t4));
            QCOMPARE(p2->point, rotate_point_90(10000, 0, centre.x(), centre.y(), true));
            // j carries no pad. It moves because it is the far end of the selected t3.
            QCOMPARE(j->point, rotate_point_90(30000, 0, centre.x(), centre.y(), true));
            // t4 was built from j outward, so point1 is its end at the junction. The track is not
            // selected, yet this end has to follow the node.
            QCOMPARE(t4->point1, j->point); // the junction's other tracks follow it
            QVERIFY(w->move_detached);

            ostrel_test::undo_step(v);
            CHECK_DOCUMENT(v);
            COMPARE_DUMPS(original, document_dump(v, without_selection()));
            ostrel_test::redo_step(v);
            CHECK_DOCUMENT(v);
            // The redo has to take the track out again, not just turn the part.
            QVERIFY(!v->scene->objects().contains(t1));
        }
        QCOMPARE(live_now(), before);
    }

    void the_centre_follows_the_selection_data()
    {
        QTest::addColumn<bool>("schematic");
        QTest::addColumn<char>("snap");
        QTest::addColumn<bool>("lone_part");
        QTest::addColumn<QRect>("object_rect");
        // Stays empty for a lone part, where the test builds a body of its own.
        QTest::addColumn<QPoint>("expected");
        // A lone part turns about its anchor (1234, 567), off the grid.
        QTest::newRow("lone part on a sheet") << true << 'G' << true << QRect() << QPoint(1234, 567);
        QTest::newRow("lone part on a board") << false << 'G' << true << QRect() << QPoint(1234, 567);
        // x from -3 to 0: halved toward zero, -1, not -2.
        QTest::newRow("board without snap") << false << 'N' << false << QRect(QPoint(-3, 7), QPoint(0, 10))
                                            << QPoint(-1, 8);
        // Same rectangle as the row before, so the middle is again (-1, 8); with 'G' it goes to
        // the grid point (0, 0).
        QTest::newRow("board snapping to the grid")
            << false << 'G' << false << QRect(QPoint(-3, 7), QPoint(0, 10)) << QPoint(0, 0);
        // The expected point is the nearest grid point although the snap is 'N', so that setting
        // does not govern sheets. (-1, -1) is only a marker, as the grid can be asked only once
        // the view exists; no row may use it as a real result.
        QTest::newRow("sheet") << true << 'N' << false << QRect(QPoint(1000, 1000), QPoint(3000, 3000))
                               << QPoint(-1, -1);
    }
    void the_centre_follows_the_selection()
    {
        QFETCH(bool, schematic);
        QFETCH(char, snap);
        QFETCH(bool, lone_part);
        QFETCH(QRect, object_rect);
        QFETCH(QPoint, expected);
        document_fixture doc(schematic ? document_fixture::SHEET : document_fixture::BOARD);
        myGraphicsView* v = doc.view;
        pcb_grid_snap = qint8(snap);
        if (lone_part) {
            myComponent* c = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QString());
            c->anchorpoint = QPoint(1234, 567);
            object_data* body = doc.object(OBJ_RECTANGLE, schematic ? LAYER_NORMAL : LAYER_SILK_TOP);
            // The body is far from the anchor. A centre taken from its bounds would be near
            // (50500, 50500) and could not be mistaken for (1234, 567).
            body->point1 = QPoint(50000, 50000);
            body->width = body->height = 1000;
            c->append_object(body);
            bound_all(v);
            ostrel_test::select_objects(v, {}, {c});
        } else {
            object_data* o = doc.object(OBJ_RECTANGLE, schematic ? LAYER_NORMAL : LAYER_SILK_TOP);
            o->point1 = object_rect.topLeft();
            // QRect counts both edges: from -3 to 0 the width is 4. The check on the bounds below
            // makes sure the object covers exactly the rectangle of the row, on which the expected
            // centre rests.
            o->width = object_rect.width();
            o->height = object_rect.height();
            o->update_bounds(active_view, file_type);
            QCOMPARE(o->bounds, object_rect);
            ostrel_test::select_objects(v, {o});
        }
        // The middle of 1000 to 3000 is 2000 on both axes.
        if (expected == QPoint(-1, -1)) expected = v->grid_nearest(2000, 2000);
        QCOMPARE(v->view_rotation_center(), expected);
    }

    // edit_value and edit_ident name the label the command works on; no selection is made. The two
    // labels are turned in opposite directions, and the first turn must leave the other label
    // alone.
    void a_label_turns_about_its_own_position()
    {
        test_window w;
        load_font(w.window);
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* v = tab_view(w.window, 0);
        document_fixture doc(v, v->scene);
        myComponent* u1 = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
        object_data* ident = label(doc, u1, OBJ_IDENT, LAYER_NORMAL, 5000, 7000);
        object_data* value = label(doc, u1, OBJ_VALUE, LAYER_NORMAL, 5000, 9000);
        bound_all(v);
        const QString original = document_dump(v, without_selection());
        v->edit_value = value;
        w->edit_component_rotate_r();
        QCOMPARE(value->textposition, POS_BOTTOM);
        QCOMPARE(ident->textposition, POS_RIGHT);
        QCOMPARE(v->undo_stack.text(0), w->action_component_rotate_r->text());
        // Cleared before the ident is set, so that the second command finds a single label to
        // turn.
        v->edit_value = nullptr;
        v->edit_ident = ident;
        w->edit_component_rotate_l();
        QCOMPARE(ident->textposition, POS_TOP);
        CHECK_DOCUMENT(v);
        // One undo for each label, the ident first.
        ostrel_test::undo_step(v);
        ostrel_test::undo_step(v);
        COMPARE_DUMPS(original, document_dump(v, without_selection()));
    }

    void changing_the_side_takes_the_tracks_out_and_comes_back_twice_over()
    {
        const live_counts before = live_now();
        {
            test_window w;
            ostrel_test::open_project(w.window, {DOCUMENT_BOARD});
            myGraphicsView* v = tab_view(w.window, 0);
            document_fixture doc(v, v->scene);
            myComponent* r1 = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
            r1->anchorpoint = QPoint(1000, 0);
            node_data* top = doc.node(-9000, 2000);
            // The pad is given copper top for both layers, and the track at its node runs on the
            // same layer.
            object_data* top_pad = doc.pad(r1, top, 1, 6000, 3000, 0, LAYER_COPPER_TOP, LAYER_COPPER_TOP, PAD_RECTANGLE);
            object_data* track = doc.wire(top, doc.node(-30000, 2000), LAYER_COPPER_TOP, 1000);
            bound_all(v);
            ostrel_test::select_objects(v, {}, {r1});
            const QString original = document_dump(v, without_selection());
            v->view_selection_rect(false);
            QVERIFY(w->action_change_side->isEnabled());

            w->edit_change_side();
            CHECK_DOCUMENT(v);
            QCOMPARE(v->undo_stack.count(), 1);
            QVERIFY(!v->scene->objects().contains(track));
            QCOMPARE(int(top_pad->layerfrom), int(LAYER_COPPER_BOTTOM));
            // Mirrored about the anchor's x of 1000: 2 * 1000 - (-9000) = 11000. The y value stays
            // 2000.
            QCOMPARE(top->point, QPoint(11000, 2000));
            // The selection stays as it was.
            QCOMPARE(v->selected_components, QList<myComponent*>({r1}));

            // The second change works on the selection kept from the first. It mirrors back about
            // the same anchor: 2 * 1000 - 11000 = -9000.
            w->edit_change_side();
            CHECK_DOCUMENT(v);
            QCOMPARE(top->point, QPoint(-9000, 2000));
            QCOMPARE(int(top_pad->layerfrom), int(LAYER_COPPER_TOP));
            ostrel_test::undo_step(v);
            ostrel_test::undo_step(v);
            CHECK_DOCUMENT(v);
            // The original dump holds the track, so this comparison also proves that the undo put
            // it back.
            COMPARE_DUMPS(original, document_dump(v, without_selection()));
        }
        QCOMPARE(live_now(), before);
    }
};

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// here, below the class.
OSTREL_TEST_MAIN(test_rotate_mirror)
#include "test_rotate_mirror.moc"
