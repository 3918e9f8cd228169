// The node and vertex commands: splitting a wire at a node, joining and splitting
// nodes, disconnecting a pin and the vertex edits, each through push, undo and redo
// twice with the document checked after every step; undo gives back exactly the links
// that were there, also in the shapes that trip a naive inverse.
#include "support/command_fixtures.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/tables.h"
#include "editor/commands/commands.h"
#include "editor/selection.h"
#include "editor/view.h"
#include "model/scene.h"

using ostrel_test::document_fixture;
using ostrel_test::live_counts;
using ostrel_test::live_now;

namespace {

// The stack takes ownership and runs redo() before this returns, so what the command created or
// chose can be asked of it right afterwards.
void push(myGraphicsView* view, QUndoCommand* command)
{
    view->undo_stack.push(command);
}

void bound_all(document_fixture& doc)
{
    for (object_data* o : doc.scene->objects()) o->update_bounds(active_view, file_type);
}

// A node's wire list as it stands, for comparing exactly.
QList<object_data*> wires_of(const node_data* n)
{
    // Returns a copy. QList shares its data until one side changes, so later edits to the node's
    // list leave the snapshot as it was.
    return n->wires;
}

} // namespace

// The tests share one pattern: snapshot lists and record counts, run the command through
// ROUND_TRIP, check the done state it ends in, then undo once more and compare with the snapshots.
// Lists are compared in order, not as sets. Where records are counted, the document lives in an
// inner block so that it is gone before the final count.
class test_nodes : public QObject
{
    Q_OBJECT

private slots:
    void init() { ostrel_test::reset_program_state(); }

    // --- connection_insert_node ---

    void inserting_a_node_splits_the_wire_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("loop");
        QTest::newRow("a wire") << false << false;
        QTest::newRow("a selected wire") << true << false;
        QTest::newRow("a wire from a node to itself") << false << true;
    }
    // Runs the split in a macro behind the add_node that supplies its node, as the two belong to
    // one step. Undo must restore the end nodes' wire lists and the scene order exactly.
    void inserting_a_node_splits_the_wire()
    {
        QFETCH(bool, selected);
        QFETCH(bool, loop);
        const live_counts before = live_now();
        {
            document_fixture doc(document_fixture::BOARD);
            myGraphicsView* v = doc.view;
            node_data* a = doc.node(0, 0);
            node_data* b = loop ? a : doc.node(20000, 0);
            object_data* other = doc.wire(a, doc.node(0, 10000), LAYER_COPPER_TOP, 1000);
            object_data* w = doc.wire(a, b, LAYER_COPPER_TOP, 1500);
            // A loop has the same node at both ends. One entry is taken out of the node's list, so
            // that the command meets the loop listed once although both its ends are here.
            if (loop) a->wires.removeOne(w);
            // Without an object behind the split wire, an undo that merely appended it to the
            // scene would still give the right order. This one makes the wire's old position
            // matter.
            doc.wire(doc.node(0, 30000), doc.node(5000, 30000), LAYER_COPPER_TOP,
                     1000); // after it in the scene
            bound_all(doc);
            if (selected) ostrel_test::select_objects(v, {w});
            const QList<object_data*> a_wires = wires_of(a);
            const QList<object_data*> b_wires = wires_of(b);
            const QVector<object_data*> scene_before = doc.scene->objects();

            node_data* n = node_new();
            n->point = QPoint(10000, 2000); // off the wire's line, as Insert Node may put it
            connection_insert_node* split = nullptr;
            // The view points at the wire about to leave the scene. The split has to reset that
            // pointer, which is checked inside the lambda right after the push.
            v->edit_wire = w;
            ROUND_TRIP(v, [&] {
                v->undo_stack.beginMacro(QStringLiteral("Insert Node"));
                push(v, new add_node(n));
                split = new connection_insert_node(w, n);
                push(v, split);
                v->undo_stack.endMacro();
                // Out of the scene, out of the selection.
                QVERIFY(!v->selected_objects.contains(w));
                QVERIFY(!v->edit_wire);
            });
            // Read after the round trip, so these are the parts as the last redo left them. They
            // run from a to the new node and on to b, keeping the direction of the wire they
            // replace.
            object_data* first = split->first_part();
            object_data* second = split->second_part();
            QCOMPARE(first->node1, a);
            QCOMPARE(first->node2, n);
            QCOMPARE(second->node1, n);
            QCOMPARE(second->node2, b);
            QCOMPARE(first->penwidth, 1500.0);
            QCOMPARE(int(first->island), -1);
            QCOMPARE(n->wires, QList<object_data*>({first, second}));
            QVERIFY(!a->wires.contains(w) && a->wires.contains(first));
            // For the loop a and b are the same node, which must then list both parts.
            QVERIFY(b->wires.contains(second));
            // The node has been added three times by now, by the push and two redos, and must
            // still be listed once.
            QCOMPARE(v->nodes.count(n), 1);

            ostrel_test::undo_step(v);
            // The wire must be back at its old place in both lists; the split parts must be gone
            // from them.
            QCOMPARE(wires_of(a), a_wires);
            QCOMPARE(wires_of(b), b_wires);
            QCOMPARE(doc.scene->objects(), scene_before);
            QVERIFY(!v->nodes.contains(n));
            QVERIFY(other->node1 == a);
            push(v, new add_node(node_new())); // drops the undone split and its node
            CHECK_DOCUMENT(v);
        }
        QCOMPARE(live_now(), before);
    }

    // --- join_node ---

    void joining_nodes_is_undone_exactly_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("wires_left"); // in the scene after the join
        QTest::newRow("two free nodes and a short wire between") << 0 << 2;
        // Four wires go in: two outer ones and two between the nodes. The join drops one of the
        // pair; the other stays and, with both ends on the kept node, becomes a loop. That leaves
        // three.
        QTest::newRow("two wires between them") << 1 << 3;
        // Again four wires go in. The one joining the nodes is dropped, while the loop that was
        // there before is kept and follows its node, leaving three.
        QTest::newRow("a wire from the merged node to itself") << 2 << 3;
        QTest::newRow("no wire between them") << 3 << 2;
        QTest::newRow("a pin on the first node") << 4 << 2;
    }
    // Both nodes lie at (0,0), each with one outer wire, and the shape decides what else connects
    // them. The data row gives the number of wires that must survive the join.
    void joining_nodes_is_undone_exactly()
    {
        QFETCH(int, shape);
        QFETCH(int, wires_left);
        const live_counts before = live_now();
        {
            document_fixture doc(document_fixture::SHEET);
            myGraphicsView* v = doc.view;
            node_data* k = doc.node(0, 0);
            node_data* m = doc.node(0, 0);
            doc.wire(k, doc.node(-10000, 0), LAYER_WIRE, 0);
            doc.wire(m, doc.node(10000, 0), LAYER_WIRE, 0);
            if (shape != 3) doc.wire(k, m, LAYER_WIRE, 0);
            if (shape == 1) doc.wire(m, k, LAYER_WIRE, 0);
            if (shape == 2) {
                object_data* loop = doc.wire(k, k, LAYER_WIRE, 0);
                k->wires.removeOne(loop);
            }
            if (shape == 4) {
                myComponent* u = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QString());
                doc.pin(u, k, 1);
            }
            bound_all(doc);
            const QList<object_data*> k_wires = wires_of(k);
            const QList<object_data*> m_wires = wires_of(m);
            const QList<node_data*> nodes_before = v->nodes;

            join_node* join = nullptr;
            ROUND_TRIP(v, [&] {
                join = new join_node(k, m);
                push(v, join);
            });
            // The node with the terminal stays, else the second.
            node_data* kept = shape == 4 ? k : m;
            // In shape 4 the pin holds the first node, so the second goes; in the other shapes the
            // first goes. The checks below need the pointer to confirm that nothing in the
            // document still refers to it.
            node_data* gone = kept == m ? k : m;
            QCOMPARE(join->kept_node(), kept);
            QVERIFY(!v->nodes.contains(gone));
            int wires = 0;
            for (const object_data* o : doc.scene->objects()) {
                // wires_left counts wires alone, so the pin of shape 4 must not add to it.
                if (o->type != OBJ_WIRE) continue;
                ++wires;
                QVERIFY(o->node1 != gone && o->node2 != gone);
            }
            QCOMPARE(wires, wires_left);

            ostrel_test::undo_step(v);
            // Compares the order too: the merged node has to return to its old index in the view's
            // list, not to the end.
            QCOMPARE(v->nodes, nodes_before);
            QCOMPARE(wires_of(k), k_wires);
            QCOMPARE(wires_of(m), m_wires);
            // Redone first because ownership depends on the state: a done join holds the removed
            // node and wire, while an undone one has given them back to the document.
            ostrel_test::redo_step(v);
            v->undo_stack.clear(); // done, it frees the merged node and the joining wire
            CHECK_DOCUMENT(v);
        }
        QCOMPARE(live_now(), before);
    }

    // The first join keeps k, which has the pin, and removes m. The second then names a node that
    // has left the document and must do nothing, in redo as in undo.
    void a_node_merged_away_is_not_joined_again()
    {
        const live_counts before = live_now();
        {
            document_fixture doc(document_fixture::SHEET);
            myGraphicsView* v = doc.view;
            node_data* k = doc.node(0, 0);
            node_data* m = doc.node(0, 0);
            myComponent* u = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QString());
            doc.pin(u, k, 1);
            doc.wire(m, doc.node(10000, 0), LAYER_WIRE, 0);
            bound_all(doc);
            // Both coincident nodes were selected: each asks to join the other.
            v->undo_stack.beginMacro(QStringLiteral("Move"));
            push(v, new join_node(k, m));
            join_node* again = new join_node(m, k);
            push(v, again);
            v->undo_stack.endMacro();
            // A null kept node is how the command reports that it joined nothing.
            QVERIFY(!again->kept_node());
            // The wire that was on m has moved to k, and the second join has neither dropped it
            // nor listed it again.
            QCOMPARE(k->wires.size(), 1);
            CHECK_DOCUMENT(v);
            ostrel_test::undo_step(v);
            CHECK_DOCUMENT(v);
            ostrel_test::redo_step(v);
            v->undo_stack.clear();
        }
        QCOMPARE(live_now(), before);
    }

    // --- split_node ---

    void splitting_a_dragged_node_leaves_the_still_wires_data()
    {
        QTest::addColumn<QString>("moving"); // which of w1 w2 w3 pin move
        QTest::addColumn<int>("new_wires");
        QTest::addColumn<bool>("terminal_stays");
        // With w1 moving, the dragged node keeps w1, while w2, w3 and the pin go over to the new
        // node: two wires, and the terminal stays behind.
        QTest::newRow("one wire moves") << "w1" << 2 << true;
        QTest::newRow("everything moves") << "w1 w2 w3 pin" << 0 << false;
        QTest::newRow("the wires move, the pin stays") << "w1 w2 w3" << 0 << true;
        QTest::newRow("nothing moves") << "" << 3 << true;
    }
    // The node passed in goes on with the drag and keeps what moves; the new node stands at the
    // old place and takes what stays. The columns describe the new node's side.
    void splitting_a_dragged_node_leaves_the_still_wires()
    {
        QFETCH(QString, moving);
        QFETCH(int, new_wires);
        QFETCH(bool, terminal_stays);
        const live_counts before = live_now();
        {
            document_fixture doc(document_fixture::SHEET);
            myGraphicsView* v = doc.view;
            node_data* n = doc.node(0, 0);
            object_data* w1 = doc.wire(n, doc.node(10000, 0), LAYER_WIRE, 0);
            // Built the other way round from w1 and w3, so the split has to relink a wire's second
            // end as well as its first.
            object_data* w2 = doc.wire(doc.node(0, 10000), n, LAYER_WIRE, 0);
            object_data* w3 = doc.wire(n, doc.node(-10000, 0), LAYER_WIRE, 0);
            myComponent* u = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QString());
            object_data* pin = doc.pin(u, n, 1);
            bound_all(doc);
            // Skipping empty parts turns the empty string of the last row into an empty list and
            // not into a list with one empty name.
            const QStringList names = moving.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            w1->moving = names.contains(QLatin1String("w1"));
            w2->moving = names.contains(QLatin1String("w2"));
            w3->moving = names.contains(QLatin1String("w3"));
            pin->moving = names.contains(QLatin1String("pin"));
            const QList<object_data*> n_wires = wires_of(n);

            split_node* split = nullptr;
            ROUND_TRIP(v, [&] {
                split = new split_node(n);
                push(v, split);
            });
            node_data* fresh = split->new_node_record();
            QCOMPARE(fresh->point, n->point);
            QCOMPARE(fresh->wires.size(), new_wires);
            // Checks both directions: the new node has the pin as terminal when the pin stays, and
            // must not have it when the pin moves. The next line checks that the pin's own link
            // agrees.
            QCOMPARE(fresh->terminal == pin, terminal_stays);
            QCOMPARE(pin->node1, terminal_stays ? fresh : n);
            QCOMPARE(v->nodes.count(fresh), 1);

            ostrel_test::undo_step(v);
            // Undo must merge the wires of both nodes back in their former order, although the
            // split had divided them.
            QCOMPARE(wires_of(n), n_wires);
            QCOMPARE(n->terminal, pin);
            QVERIFY(!v->nodes.contains(fresh));
            push(v, new add_node(node_new())); // drops the undone split with its node
            CHECK_DOCUMENT(v);
        }
        QCOMPARE(live_now(), before);
    }

    // The track moves and the pad stays, so the pad changes to the new node. The new node has to
    // take over net 7, or the pad would lose its net through the split.
    void a_pad_left_behind_by_a_dragged_track_keeps_its_net()
    {
        const live_counts before = live_now();
        {
            document_fixture doc(document_fixture::BOARD);
            myGraphicsView* v = doc.view;
            node_data* n = doc.node(0, 0);
            object_data* track = doc.wire(n, doc.node(10000, 0), LAYER_COPPER_TOP, 1000);
            myComponent* r = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QString());
            object_data* pad = doc.pad(r, n, 1, 5000, 5000, 2000);
            bound_all(doc);
            n->net_id = 7;
            track->moving = 1;

            split_node* split = nullptr;
            ROUND_TRIP(v, [&] {
                split = new split_node(n);
                push(v, split);
            });
            QCOMPARE(pad->node1, split->new_node_record());
            QCOMPARE(pad->node1->net_id, 7);
            // The board's net rebuild clears the net of the dragged node, free now.
            n->net_id = 0;
            ostrel_test::undo_step(v);
            QCOMPARE(pad->node1, n);
            // The net was set to 0 while the split was done, so leaving the node's present value
            // alone is not enough: undo has to put the 7 back along with the pad.
            QCOMPARE(n->net_id, 7);
        }
        QCOMPARE(live_now(), before);
    }

    // --- disconnect_pin ---

    void disconnecting_a_pin_leaves_the_wires_that_stay()
    {
        const live_counts before = live_now();
        {
            document_fixture doc(document_fixture::SHEET);
            myGraphicsView* v = doc.view;
            node_data* n = doc.node(0, 0);
            object_data* stays = doc.wire(n, doc.node(10000, 0), LAYER_WIRE, 0);
            object_data* goes_along = doc.wire(n, doc.node(0, 10000), LAYER_WIRE, 0);
            myComponent* u = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QString());
            object_data* pin = doc.pin(u, n, 1);
            bound_all(doc);
            // The part and one of the pin's wires are selected, to be moved together.
            ostrel_test::select_objects(v, {goes_along}, {u});
            const QList<object_data*> n_wires = wires_of(n);

            disconnect_pin* detach = nullptr;
            ROUND_TRIP(v, [&] {
                detach = new disconnect_pin(pin);
                push(v, detach);
            });
            node_data* fresh = detach->new_node_record();
            // The pin keeps its node together with the selected wire that goes along. The
            // unselected wire is moved to the new node, which thus marks the place the part is
            // about to leave.
            QCOMPARE(fresh->wires, QList<object_data*>({stays}));
            QCOMPARE(stays->node1, fresh);
            QCOMPARE(n->wires, QList<object_data*>({goes_along}));
            QCOMPARE(n->terminal, pin);

            ostrel_test::undo_step(v);
            QCOMPARE(wires_of(n), n_wires);
            QCOMPARE(stays->node1, n);
            push(v, new add_node(node_new()));
            CHECK_DOCUMENT(v);
        }
        QCOMPARE(live_now(), before);
    }

    // Detaches a pin, has another command reorder the new node's wire list, then undoes the
    // detachment. An undo that matched wires to ends by list position would go wrong here, as the
    // list has become ends_here, starts_here in between.
    void a_pin_takes_its_wires_back_after_their_list_was_rebuilt()
    {
        const live_counts before = live_now();
        {
            document_fixture doc(document_fixture::SHEET);
            myGraphicsView* v = doc.view;
            node_data* n = doc.node(0, 0);
            node_data* b = doc.node(0, 10000);
            // Scene order: the wire ending at the pin comes first, the one starting there
            // second; the pin node lists them the other way round, as edits leave it.
            object_data* ends_here = doc.wire(b, n, LAYER_WIRE, 0);
            object_data* starts_here = doc.wire(n, doc.node(10000, 0), LAYER_WIRE, 0);
            n->wires = {starts_here, ends_here};
            myComponent* u = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QString());
            object_data* pin = doc.pin(u, n, 1);
            bound_all(doc);
            // The part is selected without its wires, so both of them change over to the new node.
            ostrel_test::select_objects(v, {}, {u});

            auto* detach = new disconnect_pin(pin);
            push(v, detach);
            node_data* fresh = detach->new_node_record();
            QCOMPARE(fresh->wires, QList<object_data*>({starts_here, ends_here}));
            // Taking a track out and back rebuilds the new node's list in scene order.
            clear_marks(active_view);
            starts_here->marked = 1;
            push(v, new delete_clean_up);
            // The wire is out of the scene now but still exists, held by the command. Its mark is
            // reset through the pointer so that it does not come back marked.
            starts_here->marked = 0;
            ostrel_test::undo_step(v);
            CHECK_DOCUMENT(v);

            // The first undo returned the deleted track; this one takes back the detachment.
            ostrel_test::undo_step(v);
            CHECK_DOCUMENT(v);
            QCOMPARE(starts_here->node1, n);
            // The far end must be untouched. Had the two wires been mistaken for each other, the
            // pin's node would have been written to node1 here, and the wire would have lost b.
            QCOMPARE(ends_here->node1, b);
            QCOMPARE(ends_here->node2, n);
            // The order from before the detachment, not the scene order that the rebuild gave the
            // new node's list.
            QCOMPARE(wires_of(n), QList<object_data*>({starts_here, ends_here}));
            ostrel_test::redo_step(v);
            CHECK_DOCUMENT(v);
            // Redo must reuse the node from the first run, since later commands in the history may
            // refer to that same record.
            QCOMPARE(starts_here->node1, fresh);
            QCOMPARE(ends_here->node2, fresh);
        }
        QCOMPARE(live_now(), before);
    }

    // --- pol_insert_node, pol_del_node ---

    void vertex_edits_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("index");
        QTest::newRow("insert first into a polyline") << int(OBJ_POLYLINE) << true << 0;
        QTest::newRow("insert in the middle of a polygon") << int(OBJ_POLYGON) << true << 2;
        // The outline has four corners, so index 4 is one past the last and the new vertex is
        // appended. For a deletion the same index names no vertex and must leave the outline
        // alone.
        QTest::newRow("insert after the last of a ground plane") << int(OBJ_GROUNDPLANE) << true << 4;
        QTest::newRow("delete the first") << int(OBJ_POLYGON) << false << 0;
        QTest::newRow("delete in the middle") << int(OBJ_GROUNDPLANE) << false << 2;
        QTest::newRow("delete the last") << int(OBJ_POLYLINE) << false << 3;
        QTest::newRow("delete past the end") << int(OBJ_POLYLINE) << false << 4;
    }
    void vertex_edits()
    {
        QFETCH(int, kind);
        QFETCH(bool, insert);
        QFETCH(int, index);
        document_fixture doc(document_fixture::BOARD);
        object_data* shape = doc.object(quint8(kind), LAYER_COPPER_TOP);
        const QVector<QPoint> corners = {QPoint(0, 0), QPoint(10000, 0), QPoint(10000, 10000),
                                         QPoint(0, 10000)};
        shape->points = corners;
        shape->penwidth = 1000;
        shape->update_bounds(active_view, file_type);
        // Lowered beforehand, so that the 1 found after the round trip comes from the command. The
        // same is expected of the row whose deletion changes nothing.
        doc.view->ground_plane_sketch_mode = 0;
        ROUND_TRIP(doc.view, [&] {
            if (insert)
                push(doc.view, new pol_insert_node(shape, index, 5000, -3000));
            else
                push(doc.view, new pol_del_node(shape, index));
        });
        // The expected outline is worked out on a copy. Inserting at 2 gives (0,0), (10000,0),
        // (5000,-3000), (10000,10000), (0,10000); deleting at 2 leaves (0,0), (10000,0),
        // (0,10000).
        QVector<QPoint> expected = corners;
        if (insert)
            expected.insert(index, QPoint(5000, -3000));
        else if (index < corners.size())
            expected.remove(index);
        QCOMPARE(shape->points, expected);
        QCOMPARE(int(doc.view->ground_plane_sketch_mode), 1);
        ostrel_test::undo_step(doc.view);
        // For the deletion past the end this also shows that undo puts in no vertex that was not
        // taken out.
        QCOMPARE(shape->points, corners);
    }

    // A macro's children are undone last first and redone first first.
    void a_macro_of_vertex_inserts_is_one_step()
    {
        document_fixture doc(document_fixture::BOARD);
        object_data* line = doc.object(OBJ_POLYLINE, LAYER_SILK_TOP);
        line->points = {QPoint(0, 0), QPoint(1000, 0)};
        line->update_bounds(active_view, file_type);
        const QVector<QPoint> original = line->points;
        ROUND_TRIP(doc.view, [&] {
            doc.view->undo_stack.beginMacro(QStringLiteral("Insert Node"));
            // Every insert goes to index 0, so each new vertex pushes the earlier ones back:
            // (-1,1), then (-2,2) before it, then (-3,3) in front. The result depends on the
            // order, so a redo running the children backwards would show.
            for (int i = 1; i <= 3; ++i) push(doc.view, new pol_insert_node(line, 0, -i, i));
            doc.view->undo_stack.endMacro();
        });
        QCOMPARE(line->points, QVector<QPoint>({QPoint(-3, 3), QPoint(-2, 2), QPoint(-1, 1), QPoint(0, 0),
                                                QPoint(1000, 0)}));
        ostrel_test::undo_step(doc.view);
        QCOMPARE(line->points, original);
        // The three inserts form a single entry, and undoing it leaves it on the stack, ready for
        // redo.
        QCOMPARE(doc.view->undo_stack.count(), 1);
    }
};

OSTREL_TEST_MAIN(test_nodes)
#include "test_nodes.moc"
