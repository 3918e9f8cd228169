// What all commands share: the view flags each raises in redo and undo, and ownership by
// state. A command destroyed done or undone (dropped by a push after an undo, cleared
// with the history, or with its view) frees exactly the records it holds out of the
// document, and leaves nothing in the document pointing at them.
#include "support/command_fixtures.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/tables.h"
#include "editor/commands/commands.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/scene.h"

using ostrel_test::document_fixture;
using ostrel_test::live_counts;
using ostrel_test::live_now;

namespace {

// One command of each kind, with what it needs built into a sheet first. Commands that
// the editor pushes behind an add_node (a split wire's node) get it in a macro.
struct command_kind
{
    const char* name;
    // Flags expected right after the push, which runs the command's first redo. The comparison is
    // exact: a flag missing here but raised by the command fails just as a listed one that stays
    // down.
    quint8 redo_flags;
    quint8 undo_flags;
    void (*push)(document_fixture& doc);
};

// Makes this document the active one before the command runs, then hands the command over.
// QUndoStack::push owns the command from here on, calls its redo() at once and deletes whatever
// had been undone above the current index.
void push(document_fixture& doc, QUndoCommand* command)
{
    doc.make_active();
    doc.view->undo_stack.push(command);
}

// Places the wire in the document straight away, without a command, and works out its bounds from
// the globals active_view and file_type. The wire is therefore setup that undo_stack.undo() does
// not take back.
object_data* bounded_wire(document_fixture& doc, node_data* a, node_data* b)
{
    object_data* w = doc.wire(a, b, LAYER_WIRE, 0);
    w->update_bounds(active_view, file_type);
    return w;
}

// Builds a part whose pin sits on an existing node, so that node carries a terminal besides its
// wires. The rows for delete_selection, join_node and disconnect_pin need such a node.
myComponent* part_with_pin(document_fixture& doc, node_data* at)
{
    myComponent* u = doc.component(QStringLiteral("U"), QStringLiteral("U9"), QStringLiteral("7400"));
    doc.pin(u, at, 1, QStringLiteral("A"))->update_bounds(active_view, file_type);
    return u;
}

const quint8 objects = FLAGS_OBJECTS;
const quint8 nodes = FLAG_SELECTION_RECT | FLAG_SKETCH_MODE | FLAG_RATSNEST;

// Each row pairs the expected flags with a lambda that builds its setup and pushes exactly one
// step onto the undo stack. The lambdas capture nothing, which is what lets them convert to the
// plain function pointer in command_kind. A new row must keep to one step, because the tests below
// undo by step.
const command_kind kinds[] = {
    {"add_node", FLAG_SELECTION_RECT | FLAG_SKETCH_MODE, FLAG_SELECTION_RECT | FLAG_SKETCH_MODE,
     [](document_fixture& doc) {
         node_data* n = node_new();
         n->point = QPoint(100, 100);
         push(doc, new add_node(n));
     }},
    {"add_object", objects, objects,
     [](document_fixture& doc) {
         // Made with new and not with doc.wire, so the wire is outside the scene until add_object
         // brings it in. Its two end nodes are ordinary setup.
         object_data* w = new object_data(OBJ_WIRE);
         w->layerfrom = w->layerto = LAYER_WIRE;
         w->node1 = doc.node(0, 50000);
         w->node2 = doc.node(5000, 50000);
         push(doc, new add_object(w));
     }},
    {"add_component", objects, objects,
     [](document_fixture& doc) {
         myComponent* u = new myComponent;
         u->alias = QStringLiteral("U");
         u->name = QStringLiteral("U8");
         node_data* at = node_new();
         at->point = QPoint(30000, 30000);
         object_data* pin = new object_data(OBJ_PIN);
         // Pin and node are linked both ways by hand, node1 one way and terminal the other, and
         // the pin's point is copied from the node. Neither is in the document yet, so the two
         // commands below have to bring them in.
         pin->node1 = at;
         pin->point1 = at->point;
         at->terminal = pin;
         u->append_object(pin);
         doc.make_active();
         // The node goes in before the part whose pin refers to it; a macro undoes its children in
         // reverse, so the part leaves first. The macro counts as one step, and the flags expected
         // are those of both children together.
         doc.view->undo_stack.beginMacro(QStringLiteral("Paste"));
         push(doc, new add_node(at));
         push(doc, new add_component(u));
         doc.view->undo_stack.endMacro();
     }},
    {"add_footprint", FLAG_RATSNEST | FLAG_SELECTION_RECT, FLAG_RATSNEST | FLAG_SELECTION_RECT,
     [](document_fixture& doc) {
         ostrel_test::load_two_pad_footprint();
         myComponent* gate = doc.component(QStringLiteral("R"), QStringLiteral("R7"), QStringLiteral("1k"));
         push(doc, new add_footprint(gate));
     }},
    {"delete_selection", objects, objects | FLAG_SELECTED_NODES,
     [](document_fixture& doc) {
         // The wire and the pin share this node, so the deletion takes a wire and a part off the
         // same node and the undo has to restore both links. The command gets no arguments: the
         // selection must be set before it is constructed.
         node_data* a = doc.node(0, 70000);
         object_data* w = bounded_wire(doc, a, doc.node(9000, 70000));
         myComponent* u = part_with_pin(doc, a);
         ostrel_test::select_objects(doc.view, {w}, {u});
         push(doc, new delete_selection);
     }},
    {"delete_clean_up", objects, objects,
     [](document_fixture& doc) {
         // The command works on marked objects. Marks are cleared first because one test pushes
         // all kinds into the same document, where a mark left on an earlier object would make it
         // part of this deletion too.
         for (object_data* o : doc.scene->objects()) o->marked = 0;
         bounded_wire(doc, doc.node(0, 80000), doc.node(9000, 80000))->marked = 1;
         push(doc, new delete_clean_up);
     }},
    {"clipboard_clear", 0, 0,
     [](document_fixture& doc) {
         // The clipboard is a global outside any document. The node appended here belongs to the
         // clipboard until the command takes it, and goes back there on undo, so the tests free
         // the clipboard themselves before counting records.
         clipboard.nodes.append(node_new());
         ++clipboard_serial;
         push(doc, new clipboard_clear);
     }},
    {"connection_insert_node", nodes, nodes,
     [](document_fixture& doc) {
         object_data* w = bounded_wire(doc, doc.node(0, 90000), doc.node(9000, 90000));
         node_data* n = node_new();
         n->point = QPoint(4000, 90000);
         doc.make_active();
         doc.view->undo_stack.beginMacro(QStringLiteral("Insert Node"));
         push(doc, new add_node(n));
         push(doc, new connection_insert_node(w, n));
         doc.view->undo_stack.endMacro();
     }},
    {"join_node", nodes, nodes,
     [](document_fixture& doc) {
         // Both nodes lie on the same point with a wire of no length between them. The pin is on
         // the first, so that one is kept, and the second node's outer wire has to move over to
         // it.
         node_data* k = doc.node(0, 100000);
         node_data* m = doc.node(0, 100000);
         bounded_wire(doc, k, m);
         bounded_wire(doc, m, doc.node(9000, 100000));
         part_with_pin(doc, k);
         push(doc, new join_node(k, m));
     }},
    {"split_node", nodes, nodes,
     [](document_fixture& doc) {
         node_data* n = doc.node(0, 110000);
         // One wire moves and the other stays, so the split has something to put on each side. The
         // flags must be set before the push, which reads them, and are reset afterwards because
         // no drag ends here to do it.
         bounded_wire(doc, n, doc.node(9000, 110000))->moving = 1;
         bounded_wire(doc, n, doc.node(-9000, 110000));
         push(doc, new split_node(n));
         for (object_data* o : doc.scene->objects()) o->moving = 0;
     }},
    {"disconnect_pin", 0, 0,
     [](document_fixture& doc) {
         node_data* n = doc.node(0, 120000);
         bounded_wire(doc, n, doc.node(9000, 120000));
         myComponent* u = part_with_pin(doc, n);
         u->objects.first()->selected = 1; // selected with its part
         push(doc, new disconnect_pin(u->objects.first()));
         // The flag was set directly on the pin, without entering the part in the view's
         // selection, so it is taken back by hand once the command has run.
         u->objects.first()->selected = 0;
     }},
    {"pol_insert_node", FLAG_SKETCH_MODE, FLAG_SKETCH_MODE,
     [](document_fixture& doc) {
         object_data* p = doc.object(OBJ_POLYGON, LAYER_NORMAL);
         p->points = {QPoint(0, 0), QPoint(1000, 0), QPoint(1000, 1000)};
         // Inserts before the present vertex 1: the outline becomes (0,0), (500,-500), (1000,0),
         // (1000,1000). The deletion in the next row removes (1000,0) and leaves two points.
         push(doc, new pol_insert_node(p, 1, 500, -500));
     }},
    {"pol_del_node", FLAG_SKETCH_MODE, FLAG_SKETCH_MODE,
     [](document_fixture& doc) {
         object_data* p = doc.object(OBJ_POLYLINE, LAYER_NORMAL);
         p->points = {QPoint(0, 0), QPoint(1000, 0), QPoint(1000, 1000)};
         push(doc, new pol_del_node(p, 1));
     }},
};
constexpr int kind_count = int(sizeof(kinds) / sizeof(kinds[0]));

// Folds the view's four separate dirty fields into the bit layout of the FLAG_ constants, so one
// comparison covers both raised and unraised flags. With all four set the result is 15.
quint8 flags_of(const myGraphicsView* v)
{
    return quint8((v->ratsnest_dirty ? FLAG_RATSNEST : 0) |
                  (v->selection_rect_dirty ? FLAG_SELECTION_RECT : 0) |
                  (v->ground_plane_sketch_mode ? FLAG_SKETCH_MODE : 0) |
                  (v->selected_nodes_dirty ? FLAG_SELECTED_NODES : 0));
}

void clear_flags(myGraphicsView* v)
{
    v->ratsnest_dirty = v->selection_rect_dirty = v->ground_plane_sketch_mode = v->selected_nodes_dirty = 0;
}

} // namespace

class test_command_frame : public QObject
{
    Q_OBJECT

private slots:
    void init() { ostrel_test::reset_program_state(); }
    // Runs after every row, also one that failed halfway, so nodes left in the global clipboard do
    // not reach the next test.
    void cleanup() { delete_copy_lists(clipboard); }

    void every_kind_raises_its_flags_data()
    {
        QTest::addColumn<int>("kind");
        for (int i = 0; i < kind_count; ++i) QTest::newRow(kinds[i].name) << i;
    }
    void every_kind_raises_its_flags()
    {
        QFETCH(int, kind);
        ostrel_test::part_preview_fixture preview;
        document_fixture doc(document_fixture::SHEET);
        clear_flags(doc.view);
        kinds[kind].push(doc);
        QCOMPARE(int(flags_of(doc.view)), int(kinds[kind].redo_flags));
        // Cleared between the steps so that flags left over from the push cannot pass for flags
        // raised by the undo.
        clear_flags(doc.view);
        doc.view->undo_stack.undo();
        QCOMPARE(int(flags_of(doc.view)), int(kinds[kind].undo_flags));
        // Commands raise the flags and never clear them.
        doc.view->ratsnest_dirty = doc.view->selection_rect_dirty = 1;
        doc.view->ground_plane_sketch_mode = doc.view->selected_nodes_dirty = 1;
        doc.view->undo_stack.redo();
        QCOMPARE(int(flags_of(doc.view)), 15);
    }

    // Dropped by a push after its undo, or cleared with the history while done: the
    // document stays whole and every record it held goes, once.
    void a_command_dropped_in_either_state_frees_what_it_holds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("done");
        for (int i = 0; i < kind_count; ++i) {
            QTest::newRow(qPrintable(QStringLiteral("%1 done").arg(QLatin1String(kinds[i].name))))
                << i << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 undone").arg(QLatin1String(kinds[i].name))))
                << i << false;
        }
    }
    void a_command_dropped_in_either_state_frees_what_it_holds()
    {
        QFETCH(int, kind);
        QFETCH(bool, done);
        // Counted before anything is built. The inner block then ends the lives of the document
        // and the preview fixture, so the comparison after it sees just what was leaked or freed
        // too often.
        const live_counts before = live_now();
        {
            ostrel_test::part_preview_fixture preview;
            document_fixture doc(document_fixture::SHEET);
            kinds[kind].push(doc);
            CHECK_DOCUMENT(doc.view);
            if (done) {
                // Undo and redo first, so that the command cleared is one that has been through
                // both states and not merely its first run.
                ostrel_test::undo_step(doc.view);
                ostrel_test::redo_step(doc.view);
                doc.view->undo_stack.clear();
            } else {
                ostrel_test::undo_step(doc.view);
                push(doc, new add_node(node_new()));
                // The push deleted the undone step, leaving the new add_node alone on the stack.
                // This also holds for the kinds pushed as a macro, since a macro is one step.
                QCOMPARE(doc.view->undo_stack.count(), 1);
            }
            CHECK_DOCUMENT(doc.view);
        }
        // An undone clipboard_clear has given its node back to the clipboard, which outlives the
        // document. It must be freed before the count, as cleanup() comes too late for that.
        delete_copy_lists(clipboard);
        QCOMPARE(live_now(), before);
    }

    // A drag flags what it moves; a command of the drag's commit may take some of it out
    // (a node dragged onto another merges them and drops the wire between), and the end
    // of the drag resets the flags of what is left in the document. Undone, what comes
    // back is part of no drag.
    void nothing_comes_back_moving_data()
    {
        QTest::addColumn<bool>("join");
        QTest::newRow("join_node") << true;
        QTest::newRow("delete_selection") << false;
    }

    void nothing_comes_back_moving()
    {
        QFETCH(bool, join);
        document_fixture doc(document_fixture::SHEET);
        node_data* k = doc.node(0, 0);
        node_data* m = doc.node(0, 0);
        object_data* joining = bounded_wire(doc, k, m);
        bounded_wire(doc, m, doc.node(9000, 0));
        // Everything is flagged, as if the whole sheet were being dragged: two wires and three
        // nodes. The command then takes some of them out while their flags are still set.
        for (object_data* o : doc.scene->objects()) o->moving = 1;
        for (node_data* n : doc.view->nodes) n->moving = 1;
        if (join) {
            push(doc, new join_node(k, m));
        } else {
            ostrel_test::select_objects(doc.view, {joining});
            push(doc, new delete_selection);
        }
        // This reaches what is in the document now, not the records the command holds. Those must
        // lose their flag through the command, or the undo below would bring them back with moving
        // still 1.
        doc.view->view_reset_moving_flags();
        ostrel_test::undo_step(doc.view);
        CHECK_DOCUMENT(doc.view);
        for (const object_data* o : doc.scene->objects()) QCOMPARE(int(o->moving), 0);
        for (const node_data* n : doc.view->nodes) QCOMPARE(int(n->moving), 0);
    }

    // A view whose history holds every kind done and every kind undone, torn down as the
    // main window does, scene first.
    void a_view_goes_with_every_kind_in_its_history()
    {
        // Compares with an empty count and not with a snapshot, so records left behind by an
        // earlier test show up here as well.
        QCOMPARE(live_now(), live_counts());
        {
            ostrel_test::part_preview_fixture preview;
            auto* doc = new document_fixture(document_fixture::SHEET);
            for (const command_kind& k : kinds) {
                k.push(*doc);
                CHECK_DOCUMENT(doc->view);
            }
            const int done = doc->view->undo_stack.count();
            // The second pass leaves every kind in the history twice, and as many undos as there
            // are kinds take back just that pass. With 13 kinds the index ends at 13 and the count
            // at 26: the lower half done, the upper half undone.
            for (const command_kind& k : kinds) k.push(*doc);
            for (int i = 0; i < kind_count; ++i) ostrel_test::undo_step(doc->view);
            QCOMPARE(doc->view->undo_stack.index(), done);
            QCOMPARE(doc->view->undo_stack.count(), 2 * done);
            CHECK_DOCUMENT(doc->view);
            // Deleted explicitly while the preview fixture still exists, with done and undone
            // commands both on the stack. Each command has to free the records that its own state
            // makes it the owner of.
            delete doc;
        }
        delete_copy_lists(clipboard);
        QCOMPARE(live_now(), live_counts());
    }
};

OSTREL_TEST_MAIN(test_command_frame)
#include "test_command_frame.moc"
