// The commands that add and delete: each goes through push, undo and redo twice with the
// document checked after every step, undo giving back the document it found and redo
// the one it made; the records they hold out of the document are freed exactly once.
#include "support/command_fixtures.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/commands/commands.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/scene.h"

#include <memory>

using ostrel_test::document_fixture;
using ostrel_test::live_counts;
using ostrel_test::live_now;

namespace {

// A sheet with two wires in a row and a part whose pin ends the second:
// A --w1-- B --w2-- C (pin of U1), and a free text.
struct sheet_row
{
    document_fixture doc{document_fixture::SHEET};
    node_data* a = doc.node(0, 0);
    node_data* b = doc.node(10000, 0);
    node_data* c = doc.node(20000, 0);
    object_data* w1 = doc.wire(a, b, LAYER_WIRE, 0);
    object_data* w2 = doc.wire(b, c, LAYER_WIRE, 0);
    myComponent* u1 = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
    object_data* pin = doc.pin(u1, c, 1, QStringLiteral("A"));
    object_data* note = doc.text(0, 20000, QStringLiteral("note"), LAYER_NORMAL);
    object_data* wire_after = doc.wire(doc.node(0, 30000), doc.node(10000, 30000), LAYER_WIRE, 0);

    sheet_row()
    {
        for (object_data* o : doc.scene->objects()) o->update_bounds(active_view, file_type);
    }
};

// A resistor's gate on a sheet linked both ways with its footprint on a board, whose two
// pads stand on the nets given, the two registered as one project.
struct linked_resistor
{
    document_fixture sheet{document_fixture::SHEET};
    myComponent* gate = sheet.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
    document_fixture board{document_fixture::BOARD};
    myComponent* footprint = board.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
    node_data* n1 = board.node(0, 0);
    node_data* n2 = board.node(10000, 0);
    std::unique_ptr<ostrel_test::registered_documents> project;

    linked_resistor(qint32 net1, qint32 net2, qint32 idstamp = 0)
    {
        if (idstamp) gate->idstamp = footprint->idstamp = idstamp;
        board.pad(footprint, n1, 1, 5000, 5000, 2000);
        board.pad(footprint, n2, 2, 5000, 5000, 2000);
        n1->net_id = net1;
        n2->net_id = net2;
        gate->link = footprint;
        footprint->link = gate;
        project = std::make_unique<ostrel_test::registered_documents>(QList<myGraphicsView*>{sheet.view, board.view});
    }
};

void push(myGraphicsView* view, QUndoCommand* command)
{
    view->undo_stack.push(command);
}

// What an update does to the pads of a linked resistor, in one undo step on the board:
// the pads get the nets given.
void update_pad_nets(linked_resistor& fixture, qint32 net1, qint32 net2)
{
    myGraphicsView* board = fixture.board.view;
    fixture.board.make_active();
    board->undo_stack.beginMacro(QStringLiteral("Update Netlist"));
    push(board, new change_pad_net_id(net1, fixture.n1));
    push(board, new change_pad_net_id(net2, fixture.n2));
    board->undo_stack.endMacro();
}

} // namespace

class test_add_delete : public QObject
{
    Q_OBJECT

private slots:
    void init() { ostrel_test::reset_program_state(); }
    void cleanup() { delete_copy_lists(clipboard); }

    // --- add_node ---

    void add_node_lists_and_selects_its_node()
    {
        const live_counts before = live_now();
        {
            document_fixture doc(document_fixture::BOARD);
            node_data* kept = doc.node(500, 500);
            node_data* n = node_new();
            n->point = QPoint(1000, 2000);
            ROUND_TRIP(doc.view, [&] { push(doc.view, new add_node(n)); });
            QCOMPARE(doc.view->nodes, QList<node_data*>({kept, n}));
            QCOMPARE(doc.view->selected_nodes, QList<node_data*>({n}));
            ostrel_test::undo_step(doc.view);
            QCOMPARE(doc.view->nodes, QList<node_data*>({kept}));
            QVERIFY(doc.view->selected_nodes.isEmpty());
            // A new push drops the undone command and the node it holds.
            push(doc.view, new add_node(node_new()));
            CHECK_DOCUMENT(doc.view);
        }
        QCOMPARE(live_now(), before);
    }

    // --- add_object ---

    void add_object_links_selects_and_inserts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("listed_before"); // the placer linked it already
        QTest::addColumn<bool>("loop");          // both ends on one node
        QTest::newRow("wire") << int(OBJ_WIRE) << false << false;
        QTest::newRow("wire its nodes list already") << int(OBJ_WIRE) << true << false;
        QTest::newRow("wire from a node to itself") << int(OBJ_WIRE) << false << true;
        QTest::newRow("via") << int(OBJ_VIA) << false << false;
        QTest::newRow("via its placer stood on the node") << int(OBJ_VIA) << true << false;
        QTest::newRow("polyline") << int(OBJ_POLYLINE) << false << false;
        QTest::newRow("ground plane") << int(OBJ_GROUNDPLANE) << false << false;
        QTest::newRow("text") << int(OBJ_TEXT) << false << false;
    }
    void add_object_links_selects_and_inserts()
    {
        QFETCH(int, kind);
        QFETCH(bool, listed_before);
        QFETCH(bool, loop);
        const live_counts before = live_now();
        {
            document_fixture doc(document_fixture::BOARD);
            node_data* a = doc.node(0, 0);
            node_data* b = loop ? a : doc.node(10000, 0);
            doc.wire(doc.node(0, 5000), doc.node(9000, 5000), LAYER_COPPER_TOP, 1000); // company on its layer
            object_data* o = new object_data(quint8(kind));
            o->layerfrom = o->layerto = LAYER_COPPER_TOP;
            o->penwidth = 1000;
            if (kind == OBJ_WIRE) {
                o->node1 = a;
                o->node2 = b;
                if (listed_before) {
                    a->wires.append(o);
                    if (b != a) b->wires.append(o);
                }
            } else if (kind == OBJ_VIA) {
                o->layerto = LAYER_COPPER_BOTTOM;
                o->width = o->height = 5000;
                o->drill = 2000;
                o->node1 = a;
                o->point1 = a->point;
                if (listed_before) a->terminal = o;
            } else if (kind == OBJ_TEXT) {
                o->text = QStringLiteral("T1");
                o->font_height = 10;
                o->textposition = POS_RIGHT;
            } else {
                o->points = {QPoint(0, 0), QPoint(5000, 0), QPoint(5000, 5000)};
            }
            // What its placer linked already is not there yet for the checker, nor after the undo.
            if (listed_before)
                ROUND_TRIP_PREPARED(doc.view, [&] { push(doc.view, new add_object(o)); });
            else
                ROUND_TRIP(doc.view, [&] { push(doc.view, new add_object(o)); });

            QVERIFY(o->selected);
            QCOMPARE(doc.view->selected_objects, QList<object_data*>({o}));
            QVERIFY(!o->bounds.isNull() || kind == OBJ_TEXT);
            if (kind == OBJ_WIRE) {
                QCOMPARE(a->wires.count(o), 1);
                QCOMPARE(b->wires.count(o), 1);
            }
            if (kind == OBJ_VIA) QCOMPARE(a->terminal, o);

            ostrel_test::undo_step(doc.view);
            QVERIFY(!a->wires.contains(o) && !b->wires.contains(o));
            // A terminal stood on its node by the command or by its placer goes with it.
            QVERIFY(!a->terminal);
            push(doc.view, new add_node(node_new()));
            CHECK_DOCUMENT(doc.view);
            QVERIFY(!a->terminal);
        }
        QCOMPARE(live_now(), before);
    }

    // --- add_component ---

    void add_component_brings_a_part_with_its_pin_nodes_data()
    {
        QTest::addColumn<bool>("on_existing_node");
        QTest::newRow("pasted with its own node") << false;
        QTest::newRow("pin on the free end of a wire") << true;
    }
    void add_component_brings_a_part_with_its_pin_nodes()
    {
        QFETCH(bool, on_existing_node);
        const live_counts before = live_now();
        {
            document_fixture doc(document_fixture::SHEET);
            node_data* free_end = doc.node(10000, 0);
            doc.wire(doc.node(0, 0), free_end, LAYER_WIRE, 0);
            myComponent* u = new myComponent;
            u->alias = QStringLiteral("U");
            u->name = QStringLiteral("U2");
            u->value = QStringLiteral("7400");
            u->partcount = u->part = 1;
            node_data* at = on_existing_node ? free_end : node_new();
            at->point = QPoint(10000, 0);
            object_data* pin = new object_data(OBJ_PIN);
            pin->number = 1;
            pin->text = QStringLiteral("A");
            pin->textposition = POS_RIGHT;
            pin->font_height = 10;
            pin->node1 = at;
            pin->point1 = at->point;
            at->terminal = pin; // as the copy that is pasted stands its pins on their nodes
            u->append_object(pin);
            object_data* ident = new object_data(OBJ_IDENT);
            ident->point1 = QPoint(10000, -3000);
            ident->font_height = 10;
            ident->textposition = POS_RIGHT;
            u->append_object(ident);

            const auto paste = [&] {
                doc.view->undo_stack.beginMacro(QStringLiteral("Paste"));
                if (!on_existing_node) push(doc.view, new add_node(at));
                push(doc.view, new add_component(u));
                doc.view->undo_stack.endMacro();
            };
            if (on_existing_node)
                ROUND_TRIP_PREPARED(doc.view, paste);
            else
                ROUND_TRIP(doc.view, paste);
            QVERIFY(doc.view->components.contains(u));
            QCOMPARE(doc.scene->object_count(), 3);
            QCOMPARE(at->terminal, pin);
            QVERIFY(!u->selected); // the pusher selects

            ostrel_test::undo_step(doc.view);
            QVERIFY(!doc.view->components.contains(u));
            QCOMPARE(doc.scene->object_count(), 1);
            if (on_existing_node) QVERIFY(!free_end->terminal);
            push(doc.view, new add_node(node_new()));
            CHECK_DOCUMENT(doc.view);
        }
        QCOMPARE(live_now(), before);
    }

    // --- add_footprint ---

    void add_footprint_takes_the_preview_part_and_links_it()
    {
        const live_counts before = live_now();
        {
            ostrel_test::part_preview_fixture preview;
            document_fixture sheet(document_fixture::SHEET);
            myComponent* gate =
                sheet.component(QStringLiteral("R"), QStringLiteral("R5"), QStringLiteral("10k"));
            gate->footprintlink = QStringLiteral("0805.pff");
            gate->idstamp = 5;
            document_fixture board(document_fixture::BOARD);
            ostrel_test::registered_documents project({sheet.view, board.view});
            myComponent* footprint = ostrel_test::load_two_pad_footprint();

            board.make_active();
            board.view->ratsnest_dirty = 0;
            ROUND_TRIP(board.view, [&] {
                push(board.view, new add_footprint(gate));
                // The preview holds nothing from here on.
                QVERIFY(part_preview_view->components.isEmpty());
                QVERIFY(part_preview_view->nodes.isEmpty());
                QCOMPARE(part_preview_scene->object_count(), 0);
            });
            CHECK_PROJECT();
            QCOMPARE(footprint->name, QStringLiteral("R5"));
            QCOMPARE(footprint->value, QStringLiteral("10k"));
            QCOMPARE(footprint->footprintlink, QStringLiteral("0805.pff"));
            QCOMPARE(footprint->idstamp, 5);
            QCOMPARE(footprint->link, gate);
            QCOMPARE(gate->link, footprint);
            QCOMPARE(board.view->nodes.size(), 2);
            QCOMPARE(board.scene->object_count(), 4);
            QVERIFY(board.view->selected_components.isEmpty());

            // Undone, the footprint is off the board and the gate names no footprint.
            board.view->ratsnest_dirty = 0;
            ostrel_test::undo_step(board.view);
            QVERIFY(!gate->link);
            QCOMPARE(int(board.view->ratsnest_dirty), 1);
            CHECK_PROJECT();
            // Dropped by the next push, it goes with its objects and nodes.
            push(board.view, new add_node(node_new()));
            CHECK_PROJECT();
            QVERIFY(!gate->link);
        }
        QCOMPARE(live_now(), before);
    }

    void add_footprint_gives_the_gate_back_its_old_link()
    {
        ostrel_test::part_preview_fixture preview;
        document_fixture sheet(document_fixture::SHEET);
        myComponent* gate = sheet.component(QStringLiteral("R"), QStringLiteral("R5"), QStringLiteral("10k"));
        document_fixture board(document_fixture::BOARD);
        myComponent* old = board.component(QStringLiteral("R"), QStringLiteral("R5"), QStringLiteral("10k"));
        gate->link = old;
        old->link = gate;
        ostrel_test::registered_documents project({sheet.view, board.view});
        ostrel_test::load_two_pad_footprint();
        ROUND_TRIP(board.view, [&] { push(board.view, new add_footprint(gate)); });
        QVERIFY(gate->link != old);
        ostrel_test::undo_step(board.view);
        QCOMPARE(gate->link, old);
        CHECK_PROJECT();
    }

    // A two-gate part on two sheets gets one footprint: both gates link it, undoably
    // (the update used to copy the link to the sister gate with no undo).
    void add_footprint_links_every_gate_of_the_part()
    {
        ostrel_test::part_preview_fixture preview;
        document_fixture sheet_a(document_fixture::SHEET);
        myComponent* gate_a =
            sheet_a.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("LM358"));
        document_fixture sheet_b(document_fixture::SHEET);
        myComponent* gate_b =
            sheet_b.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("LM358"));
        gate_a->idstamp = gate_b->idstamp = 7;
        gate_a->partcount = gate_b->partcount = 2;
        document_fixture board(document_fixture::BOARD);
        myComponent* other = board.component(QStringLiteral("U"), QStringLiteral("U9"), QStringLiteral("LM358"));
        gate_b->link = other; // left from a footprint that was swapped
        ostrel_test::registered_documents project({sheet_a.view, sheet_b.view, board.view});
        myComponent* footprint = ostrel_test::load_two_pad_footprint();
        ROUND_TRIP(board.view, [&] { push(board.view, new add_footprint(gate_a)); });
        QCOMPARE(gate_a->link, footprint);
        QCOMPARE(gate_b->link, footprint);
        ostrel_test::undo_step(board.view);
        QVERIFY(!gate_a->link);
        QCOMPARE(gate_b->link, other);
        CHECK_PROJECT();
    }

    void add_footprint_without_a_loaded_part_does_nothing()
    {
        ostrel_test::part_preview_fixture preview;
        document_fixture sheet(document_fixture::SHEET);
        myComponent* gate = sheet.component(QStringLiteral("R"), QStringLiteral("R5"), QStringLiteral("10k"));
        document_fixture board(document_fixture::BOARD);
        ROUND_TRIP(board.view, [&] { push(board.view, new add_footprint(gate)); });
        QVERIFY(board.view->components.isEmpty());
        QVERIFY(!gate->link);
    }

    // --- delete_selection ---

    void delete_selection_takes_out_what_is_selected_data()
    {
        QTest::addColumn<QString>("selection"); // w1, w2, u1, note
        QTest::addColumn<QString>("unlisted");  // nodes that go: a, b, c
        QTest::newRow("a wire with a free end") << "w1"
                                                << "a";
        QTest::newRow("the last wire of a node and the part on it") << "w2 u1"
                                                                    << "c";
        QTest::newRow("a part whose pin keeps a wire") << "u1"
                                                       << "";
        QTest::newRow("both wires, the part and a text") << "w1 w2 u1 note"
                                                         << "a b c";
        QTest::newRow("a text") << "note"
                                << "";
    }
    void delete_selection_takes_out_what_is_selected()
    {
        QFETCH(QString, selection);
        QFETCH(QString, unlisted);
        const live_counts before = live_now();
        {
            sheet_row s;
            myGraphicsView* v = s.doc.view;
            QList<object_data*> objects;
            QList<myComponent*> parts;
            for (const QString& name : selection.split(QLatin1Char(' '))) {
                if (name == QLatin1String("w1")) objects << s.w1;
                if (name == QLatin1String("w2")) objects << s.w2;
                if (name == QLatin1String("note")) objects << s.note;
                if (name == QLatin1String("u1")) parts << s.u1;
            }
            QList<node_data*> gone;
            for (const QString& name : unlisted.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                gone << (name == QLatin1String("a") ? s.a : name == QLatin1String("b") ? s.b : s.c);
            const QList<node_data*> nodes_before = v->nodes;
            const QVector<object_data*> scene_before = s.doc.scene->objects();

            ostrel_test::select_objects(v, objects, parts);
            ROUND_TRIP(v, [&] { push(v, new delete_selection); });
            for (node_data* n : gone) QVERIFY(!v->nodes.contains(n));
            QCOMPARE(v->nodes.size(), nodes_before.size() - gone.size());
            QVERIFY(v->selected_objects.isEmpty() && v->selected_components.isEmpty() &&
                    v->selected_nodes.isEmpty());
            if (parts.contains(s.u1)) QVERIFY(!s.c->terminal);

            // Undone, exactly what went is selected again, every record in its old place.
            ostrel_test::undo_step(v);
            QCOMPARE(v->nodes, nodes_before);
            QCOMPARE(s.doc.scene->objects(), scene_before);
            QCOMPARE(QSet<object_data*>(v->selected_objects.begin(), v->selected_objects.end()),
                     QSet<object_data*>(objects.begin(), objects.end()));
            QCOMPARE(v->selected_components, parts);
            QCOMPARE(int(v->selected_nodes_dirty), 1);
            QCOMPARE(s.c->terminal, s.pin);

            // Done and dropped with the history, it frees what it took, once.
            ostrel_test::redo_step(v);
            v->undo_stack.clear();
            CHECK_DOCUMENT(v);
        }
        QCOMPARE(live_now(), before);
    }

    void the_library_part_is_never_selected_or_deleted()
    {
        const live_counts before = live_now();
        {
            document_fixture doc(document_fixture::SYMBOL_FILE);
            myGraphicsView* v = doc.view;
            object_data* pin = doc.pin(nullptr, doc.node(0, 0), 1, QStringLiteral("A"));
            pin->update_bounds(active_view, file_type);
            v->library_component->set_selected(1, active_view);
            QVERIFY(!v->library_component->selected);
            QVERIFY(v->selected_components.isEmpty());
            // Even when a stale list names it.
            v->selected_components.append(v->library_component);
            pin->set_selected(1, active_view);
            ostrel_test::collect_selected_nodes(v);
            push(v, new delete_selection);
            QCOMPARE(doc.scene->object_count(), 0);
            v->selected_components.clear();
            CHECK_DOCUMENT(v);
            ostrel_test::undo_step(v);
            CHECK_DOCUMENT(v);
            ostrel_test::redo_step(v);
        }
        QCOMPARE(live_now(), before);
    }

    void deleting_a_footprint_unlinks_its_gates()
    {
        const live_counts before = live_now();
        {
            document_fixture sheet(document_fixture::SHEET);
            myComponent* gate_a =
                sheet.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
            myComponent* gate_b =
                sheet.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
            document_fixture board(document_fixture::BOARD);
            myComponent* footprint =
                board.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
            board.pad(footprint, board.node(0, 0), 1, 5000, 5000, 2000);
            gate_a->link = gate_b->link = footprint;
            footprint->link = gate_a;
            ostrel_test::registered_documents project({sheet.view, board.view});

            ostrel_test::select_objects(board.view, {}, {footprint});
            ROUND_TRIP(board.view, [&] { push(board.view, new delete_selection); });
            QVERIFY(!gate_a->link && !gate_b->link);
            CHECK_PROJECT();
            ostrel_test::undo_step(board.view);
            QCOMPARE(gate_a->link, footprint);
            QCOMPARE(gate_b->link, footprint);
            // A gate deleted on its sheet meanwhile is left alone by the board's redo and undo.
            ostrel_test::select_objects(sheet.view, {}, {gate_b});
            push(sheet.view, new delete_selection);
            QCOMPARE(footprint->link, gate_a);
            board.make_active();
            ostrel_test::redo_step(board.view);
            ostrel_test::undo_step(board.view);
            CHECK_PROJECT();
            QCOMPARE(gate_a->link, footprint);
            // The sheet's history goes (as with a save): the gate it held is deleted.
            sheet.view->undo_stack.clear();
            ostrel_test::redo_step(board.view);
            board.view->undo_stack.clear();
            CHECK_PROJECT();
            QVERIFY(!gate_a->link);
        }
        QCOMPARE(live_now(), before);
    }

    // Every gate of a part goes, then its footprint, and they come back in the same
    // order, the footprint last: it links the last gate of its part in sheet order and,
    // on a sheet, in list order (not the order the gates were made in), and every gate
    // links it. A part beside it on the same documents keeps its own links.
    void a_footprint_back_links_the_last_gate_in_sheet_and_list_order()
    {
        const live_counts before = live_now();
        {
            document_fixture sheet_a(document_fixture::SHEET);
            myComponent* first =
                sheet_a.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
            document_fixture sheet_b(document_fixture::SHEET);
            myComponent* made_first =
                sheet_b.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
            myComponent* other =
                sheet_b.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
            myComponent* made_last =
                sheet_b.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
            // Listed before the gate made first.
            sheet_b.view->components.move(sheet_b.view->components.indexOf(made_last), 0);
            first->idstamp = made_first->idstamp = made_last->idstamp = 6;
            other->idstamp = 7;
            document_fixture board(document_fixture::BOARD);
            myComponent* footprint =
                board.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
            myComponent* resistor =
                board.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
            footprint->idstamp = 6;
            resistor->idstamp = 7;
            board.pad(footprint, board.node(0, 0), 1, 5000, 5000, 2000);
            board.pad(resistor, board.node(20000, 0), 1, 5000, 5000, 2000);
            ostrel_test::registered_documents project({sheet_a.view, sheet_b.view, board.view});
            for (myComponent* g : {first, made_first, made_last}) g->link = footprint;
            footprint->link = first;
            other->link = resistor;
            resistor->link = other;

            ostrel_test::select_objects(sheet_b.view, {}, {made_first, made_last});
            push(sheet_b.view, new delete_selection);
            ostrel_test::select_objects(sheet_a.view, {}, {first});
            push(sheet_a.view, new delete_selection);
            QVERIFY(!footprint->link);
            ostrel_test::select_objects(board.view, {}, {footprint});
            ostrel_test::collect_selected_nodes(board.view);
            push(board.view, new delete_selection);
            ostrel_test::undo_step(sheet_b.view);
            ostrel_test::undo_step(sheet_a.view);
            for (myComponent* g : {first, made_first, made_last}) QVERIFY(!g->link);
            CHECK_PROJECT();
            ostrel_test::undo_step(board.view);
            for (myComponent* g : {first, made_first, made_last}) QCOMPARE(g->link, footprint);
            QCOMPARE(footprint->link, made_first);
            QCOMPARE(other->link, resistor);
            QCOMPARE(resistor->link, other);
            CHECK_PROJECT();
        }
        QCOMPARE(live_now(), before);
    }

    // Between two steps the documents may change outside the commands (a file read, a
    // part renumbered by hand): the next step's links are found in the documents as they
    // are then, not as the steps before saw them.
    void links_follow_a_part_renumbered_between_two_steps()
    {
        const live_counts before = live_now();
        {
            linked_resistor fixture(3, 5, 2);
            auto& [sheet, gate, board, footprint, n1, n2, project] = fixture;
            myComponent* other =
                board.component(QStringLiteral("R"), QStringLiteral("R7"), QStringLiteral("1k"));
            other->idstamp = -7;
            // The gate goes, then the footprint; the gate comes back without it.
            ostrel_test::select_objects(sheet.view, {}, {gate});
            push(sheet.view, new delete_selection);
            ostrel_test::select_objects(board.view, {}, {footprint});
            ostrel_test::collect_selected_nodes(board.view);
            push(board.view, new delete_selection);
            ostrel_test::undo_step(sheet.view);
            QVERIFY(!gate->link);
            // Two steps on the board that look for links, the part renumbered after them.
            ostrel_test::select_objects(board.view, {}, {other});
            push(board.view, new delete_selection);
            ostrel_test::undo_step(board.view);
            gate->idstamp = footprint->idstamp = 9;
            ostrel_test::undo_step(board.view);
            QCOMPARE(gate->link, footprint);
            QCOMPARE(footprint->link, gate);
            QCOMPARE(n1->net_id, 3);
            QCOMPARE(n2->net_id, 5);
            CHECK_PROJECT();
        }
        QCOMPARE(live_now(), before);
    }

    // The board's net rebuild clears the pads of a footprint without a gate; undoing the
    // gate's deletion must find the nets still there to give back.
    void deleting_a_gate_takes_its_footprints_pad_nets_undoably()
    {
        const live_counts before = live_now();
        {
            ostrel_test::test_window window;
            linked_resistor fixture(3, 5);
            document_fixture& sheet = fixture.sheet;
            myComponent* gate = fixture.gate;
            myComponent* footprint = fixture.footprint;
            node_data* n1 = fixture.n1;
            node_data* n2 = fixture.n2;

            ostrel_test::select_objects(sheet.view, {}, {gate});
            ROUND_TRIP(sheet.view, [&] { push(sheet.view, new delete_selection); });
            QVERIFY(!footprint->link);
            window->rebuild_board_nets();
            QCOMPARE(n1->net_id, 0);
            QCOMPARE(n2->net_id, 0);
            ostrel_test::undo_step(sheet.view);
            QCOMPARE(footprint->link, gate);
            QCOMPARE(n1->net_id, 3);
            QCOMPARE(n2->net_id, 5);
            CHECK_PROJECT();
        }
        QCOMPARE(live_now(), before);
    }

    // A footprint of a part with two gates stays linked (and keeps its pad nets) while one
    // of them is left; relinking, which no undo takes back, would link it there too.
    void deleting_the_linked_gate_of_two_leaves_the_footprint_with_the_other()
    {
        const live_counts before = live_now();
        {
            document_fixture sheet(document_fixture::SHEET);
            myComponent* gate_a =
                sheet.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("LM358"));
            myComponent* gate_b =
                sheet.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("LM358"));
            gate_a->idstamp = gate_b->idstamp = 4;
            document_fixture board(document_fixture::BOARD);
            myComponent* footprint =
                board.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("LM358"));
            footprint->idstamp = 4;
            node_data* n = board.node(0, 0);
            board.pad(footprint, n, 1, 5000, 5000, 2000);
            n->net_id = 3;
            gate_a->link = gate_b->link = footprint;
            footprint->link = gate_b;
            ostrel_test::registered_documents project({sheet.view, board.view});

            ostrel_test::select_objects(sheet.view, {}, {gate_b});
            ROUND_TRIP(sheet.view, [&] { push(sheet.view, new delete_selection); });
            QCOMPARE(footprint->link, gate_a);
            QCOMPARE(n->net_id, 3);
            ostrel_test::undo_step(sheet.view);
            QCOMPARE(footprint->link, gate_b);
            CHECK_PROJECT();
        }
        QCOMPARE(live_now(), before);
    }

    // The gate goes, then its footprint (as an update takes out a footprint without a
    // part), and the gate comes back first, its footprint still out: undoing the
    // footprint's deletion must link the two again and give its pads their nets back,
    // else undoing everything leaves the part without its footprint.
    void a_footprint_back_after_its_gate_takes_up_the_part_again()
    {
        const live_counts before = live_now();
        {
            ostrel_test::test_window window;
            linked_resistor fixture(3, 5, 2);
            auto& [sheet, gate, board, footprint, n1, n2, project] = fixture;
            const QString sheet_before = ostrel_test::document_dump(sheet.view, ostrel_test::without_selection());
            const QString board_before = ostrel_test::document_dump(board.view, ostrel_test::without_selection());

            ostrel_test::select_objects(sheet.view, {}, {gate});
            push(sheet.view, new delete_selection);
            ostrel_test::select_objects(board.view, {}, {footprint});
            ostrel_test::collect_selected_nodes(board.view);
            push(board.view, new delete_selection);
            ostrel_test::undo_step(sheet.view);
            QVERIFY(!gate->link);
            CHECK_PROJECT();
            ostrel_test::undo_step(board.view);
            QCOMPARE(gate->link, footprint);
            QCOMPARE(footprint->link, gate);
            QCOMPARE(n1->net_id, 3);
            QCOMPARE(n2->net_id, 5);
            CHECK_PROJECT();
            COMPARE_DUMPS(sheet_before, ostrel_test::document_dump(sheet.view, ostrel_test::without_selection()));
            COMPARE_DUMPS(board_before, ostrel_test::document_dump(board.view, ostrel_test::without_selection()));

            // Done again in the same order, and undone the same way once more.
            ostrel_test::redo_step(sheet.view);
            ostrel_test::redo_step(board.view);
            CHECK_PROJECT();
            ostrel_test::undo_step(sheet.view);
            ostrel_test::undo_step(board.view);
            QCOMPARE(gate->link, footprint);
            QCOMPARE(n1->net_id, 3);
        }
        QCOMPARE(live_now(), before);
    }

    // Both gates of a part go, one on each sheet, and the first comes back first: it
    // still names the footprint, and the footprint, which lost its pad nets with the
    // second gate, links it again and gets them back (else the next update relinks it
    // with no undo, and undoing everything leaves its pads without nets).
    void a_gate_back_with_its_link_relinks_the_footprint()
    {
        const live_counts before = live_now();
        {
            ostrel_test::test_window window;
            document_fixture sheet_a(document_fixture::SHEET);
            myComponent* gate_a =
                sheet_a.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("LM358"));
            document_fixture sheet_b(document_fixture::SHEET);
            myComponent* gate_b =
                sheet_b.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("LM358"));
            gate_a->idstamp = gate_b->idstamp = 5;
            document_fixture board(document_fixture::BOARD);
            myComponent* footprint =
                board.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("LM358"));
            footprint->idstamp = 5;
            node_data* n = board.node(0, 0);
            board.pad(footprint, n, 1, 5000, 5000, 2000);
            n->net_id = 4;
            gate_a->link = gate_b->link = footprint;
            footprint->link = gate_b;
            ostrel_test::registered_documents project({sheet_a.view, sheet_b.view, board.view});

            ostrel_test::select_objects(sheet_a.view, {}, {gate_a});
            push(sheet_a.view, new delete_selection);
            ostrel_test::select_objects(sheet_b.view, {}, {gate_b});
            push(sheet_b.view, new delete_selection);
            QVERIFY(!footprint->link);
            QCOMPARE(n->net_id, 0);
            ostrel_test::undo_step(sheet_a.view);
            QCOMPARE(gate_a->link, footprint);
            QCOMPARE(footprint->link, gate_a);
            QCOMPARE(n->net_id, 4);
            CHECK_PROJECT();
            ostrel_test::undo_step(sheet_b.view);
            QCOMPARE(gate_b->link, footprint);
            QVERIFY(footprint->link == gate_a || footprint->link == gate_b);
            QCOMPARE(n->net_id, 4);
            CHECK_PROJECT();
            // And done again: the footprint without its part has no nets.
            ostrel_test::redo_step(sheet_a.view);
            ostrel_test::redo_step(sheet_b.view);
            QVERIFY(!footprint->link);
            QCOMPARE(n->net_id, 0);
            CHECK_PROJECT();
        }
        QCOMPARE(live_now(), before);
    }

    // An update gives the pads new nets, the gate goes (its footprint's pads lose the
    // nets), the update is undone (the pads are to get their first nets back), and then
    // the gate's deletion: the pads get the nets the undone update gave back, not the
    // ones the update had set, also when the board's nets were rebuilt in between (which
    // clears the pads of a footprint without its gate) and when the update was redone
    // meanwhile.
    void a_gate_back_takes_the_pad_nets_of_updates_undone_meanwhile_data()
    {
        QTest::addColumn<bool>("rebuilt");
        QTest::addColumn<bool>("redone");
        QTest::addColumn<qint32>("net1");
        QTest::addColumn<qint32>("net2");
        QTest::newRow("update undone") << false << false << 1 << 2;
        QTest::newRow("update undone, nets rebuilt") << true << false << 1 << 2;
        QTest::newRow("update undone and redone, nets rebuilt") << true << true << 4 << 6;
    }

    void a_gate_back_takes_the_pad_nets_of_updates_undone_meanwhile()
    {
        QFETCH(bool, rebuilt);
        QFETCH(bool, redone);
        QFETCH(qint32, net1);
        QFETCH(qint32, net2);
        const live_counts before = live_now();
        {
            ostrel_test::test_window window;
            linked_resistor fixture(1, 2);
            auto& [sheet, gate, board, footprint, n1, n2, project] = fixture;

            update_pad_nets(fixture, 4, 6);
            ostrel_test::select_objects(sheet.view, {}, {gate});
            push(sheet.view, new delete_selection);
            QCOMPARE(n1->net_id, 0);
            ostrel_test::undo_step(board.view);
            CHECK_PROJECT();
            if (rebuilt) window->rebuild_board_nets();
            // A footprint without its gate carries no nets, whatever the update did.
            QCOMPARE(n1->net_id, 0);
            QCOMPARE(n2->net_id, 0);
            if (redone) {
                ostrel_test::redo_step(board.view);
                CHECK_PROJECT();
                if (rebuilt) window->rebuild_board_nets();
                QCOMPARE(n1->net_id, 0);
            }
            ostrel_test::undo_step(sheet.view);
            QCOMPARE(footprint->link, gate);
            QCOMPARE(n1->net_id, net1);
            QCOMPARE(n2->net_id, net2);
            CHECK_PROJECT();
            // And the whole history back and forth gives the same nets each way.
            if (redone) {
                ostrel_test::undo_step(board.view);
                QCOMPARE(n1->net_id, 1);
                QCOMPARE(n2->net_id, 2);
                CHECK_PROJECT();
            }
            ostrel_test::redo_step(sheet.view);
            QVERIFY(!footprint->link);
            QCOMPARE(n1->net_id, 0);
            CHECK_PROJECT();
            ostrel_test::undo_step(sheet.view);
            QCOMPARE(n1->net_id, 1);
            QCOMPARE(n2->net_id, 2);
            CHECK_PROJECT();
        }
        QCOMPARE(live_now(), before);
    }

    // The gate goes (the footprint keeps its pads' nets for the part's return), another
    // gate of the part comes (the footprint takes it, with those nets), an update gives
    // the pads new nets and that gate goes too. Undoing it all gives every step its nets
    // back: the first gate's return the nets of the first going, not of the second.
    void a_part_unlinked_twice_gives_back_each_unlinkings_nets()
    {
        const live_counts before = live_now();
        {
            ostrel_test::test_window window;
            linked_resistor fixture(1, 2, 7);
            auto& [sheet, gate, board, footprint, n1, n2, project] = fixture;

            sheet.make_active();
            ostrel_test::select_objects(sheet.view, {}, {gate});
            push(sheet.view, new delete_selection);
            auto* other = new myComponent;
            other->alias = QStringLiteral("R");
            other->name = QStringLiteral("R1");
            other->value = QStringLiteral("1k");
            other->idstamp = 7;
            push(sheet.view, new add_component(other));
            QCOMPARE(footprint->link, other);
            QCOMPARE(n1->net_id, 1);
            CHECK_PROJECT();
            update_pad_nets(fixture, 4, 6);
            sheet.make_active();
            ostrel_test::select_objects(sheet.view, {}, {other});
            push(sheet.view, new delete_selection);
            QVERIFY(!footprint->link);
            window->rebuild_board_nets();
            CHECK_PROJECT();

            ostrel_test::undo_step(sheet.view);
            QCOMPARE(footprint->link, other);
            QCOMPARE(n1->net_id, 4);
            QCOMPARE(n2->net_id, 6);
            CHECK_PROJECT();
            ostrel_test::undo_step(board.view);
            QCOMPARE(n1->net_id, 1);
            CHECK_PROJECT();
            ostrel_test::undo_step(sheet.view);
            QVERIFY(!footprint->link);
            window->rebuild_board_nets();
            CHECK_PROJECT();
            ostrel_test::undo_step(sheet.view);
            QCOMPARE(footprint->link, gate);
            QCOMPARE(n1->net_id, 1);
            QCOMPARE(n2->net_id, 2);
            CHECK_PROJECT();
        }
        QCOMPARE(live_now(), before);
    }

    // The second gate of a part goes, then the footprint, which keeps its link to the
    // first gate; the second gate comes back (its footprint away, so without link), then
    // the footprint: both gates link it again.
    void a_footprint_back_with_its_link_links_the_gate_that_came_back()
    {
        document_fixture sheet_a(document_fixture::SHEET);
        myComponent* gate_a = sheet_a.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("LM358"));
        document_fixture sheet_b(document_fixture::SHEET);
        myComponent* gate_b = sheet_b.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("LM358"));
        gate_a->idstamp = gate_b->idstamp = 5;
        document_fixture board(document_fixture::BOARD);
        myComponent* footprint =
            board.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("LM358"));
        footprint->idstamp = 5;
        gate_a->link = gate_b->link = footprint;
        footprint->link = gate_a;
        ostrel_test::registered_documents project({sheet_a.view, sheet_b.view, board.view});

        ostrel_test::select_objects(sheet_b.view, {}, {gate_b});
        push(sheet_b.view, new delete_selection);
        ostrel_test::select_objects(board.view, {}, {footprint});
        push(board.view, new delete_selection);
        ostrel_test::undo_step(sheet_b.view);
        QVERIFY(!gate_b->link);
        ostrel_test::undo_step(board.view);
        QCOMPARE(gate_a->link, footprint);
        QCOMPARE(gate_b->link, footprint);
        QCOMPARE(footprint->link, gate_a);
        CHECK_PROJECT();
        ostrel_test::redo_step(board.view);
        QVERIFY(!gate_a->link && !gate_b->link);
        CHECK_PROJECT();
    }

    // --- delete_clean_up ---

    void delete_clean_up_takes_out_the_marked_wires_data()
    {
        QTest::addColumn<int>("fixture");
        QTest::addColumn<int>("taken");
        QTest::addColumn<int>("wires_left");
        QTest::addColumn<int>("nodes_left");
        QTest::newRow("a chain of two through a free node") << 0 << 2 << 1 << 2;
        QTest::newRow("a wire from a node to itself") << 1 << 3 << 1 << 2;
        QTest::newRow("a track from a pad") << 2 << 2 << 1 << 3;
        QTest::newRow("nothing marked") << 3 << 0 << 3 << 5;
    }
    void delete_clean_up_takes_out_the_marked_wires()
    {
        QFETCH(int, fixture);
        QFETCH(int, taken);
        QFETCH(int, wires_left);
        QFETCH(int, nodes_left);
        const live_counts before = live_now();
        {
            document_fixture doc(document_fixture::BOARD);
            myGraphicsView* v = doc.view;
            node_data* a = doc.node(0, 0);
            node_data* b = doc.node(10000, 0);
            node_data* c = doc.node(20000, 0);
            object_data* ab = doc.wire(a, b, LAYER_COPPER_TOP, 1000);
            object_data* bc = doc.wire(b, c, LAYER_COPPER_TOP, 1000);
            doc.wire(doc.node(0, 9000), doc.node(5000, 9000), LAYER_COPPER_TOP, 1000); // never marked
            switch (fixture) {
            case 0:
                ab->marked = bc->marked = 1;
                break;
            case 1: {
                // The chain and a loop on its middle node: b is reached four times.
                object_data* loop = doc.wire(b, b, LAYER_COPPER_TOP, 1000);
                b->wires.removeOne(loop); // the builder lists it at each end, here one node
                ab->marked = bc->marked = loop->marked = 1;
                break;
            }
            case 2: {
                myComponent* part =
                    doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
                doc.pad(part, a, 1, 5000, 5000, 2000);
                ab->marked = bc->marked = 1;
                break;
            }
            default:
                break;
            }
            for (object_data* o : doc.scene->objects()) o->update_bounds(active_view, file_type);
            const QList<node_data*> nodes_before = v->nodes;
            ROUND_TRIP(v, [&] { push(v, new delete_clean_up); });
            int wires = 0;
            for (const object_data* o : doc.scene->objects()) wires += o->type == OBJ_WIRE;
            QCOMPARE(wires, wires_left);
            QCOMPARE(v->nodes.size(), nodes_left);
            ostrel_test::undo_step(v);
            QCOMPARE(v->nodes, nodes_before);
            // The wires that came back are selected.
            QCOMPARE(v->selected_objects.size(), taken);
            ostrel_test::redo_step(v);
            v->undo_stack.clear();
            CHECK_DOCUMENT(v);
        }
        QCOMPARE(live_now(), before);
    }

    // --- clipboard_clear ---

    void undoing_a_cut_empties_the_clipboard_it_filled()
    {
        const live_counts before = live_now();
        {
            document_fixture doc(document_fixture::BOARD);
            myGraphicsView* v = doc.view;
            object_data* text = doc.text(0, 0, QStringLiteral("cut me"), LAYER_SILK_TOP);
            text->update_bounds(active_view, file_type);
            // What the copy of the cut leaves on the clipboard.
            clipboard.objects.append(new object_data(OBJ_TEXT));
            clipboard.nodes.append(node_new());
            ++clipboard_serial;

            ostrel_test::select_objects(v, {text});
            ROUND_TRIP(v, [&] {
                v->undo_stack.beginMacro(QStringLiteral("Cut"));
                push(v, new delete_selection);
                push(v, new clipboard_clear);
                v->undo_stack.endMacro();
            });
            // The round trip undid the cut once: the clipboard went then, and a redo does
            // not fill it again.
            QVERIFY(clipboard.objects.isEmpty() && clipboard.nodes.isEmpty());
            QCOMPARE(doc.scene->object_count(), 0);

            // A later copy's contents survive the undo of an earlier cut.
            ostrel_test::select_objects(v, {});
            object_data* again = doc.text(0, 0, QStringLiteral("again"), LAYER_SILK_TOP);
            again->update_bounds(active_view, file_type);
            ostrel_test::select_objects(v, {again});
            v->undo_stack.beginMacro(QStringLiteral("Cut"));
            push(v, new delete_selection);
            push(v, new clipboard_clear);
            v->undo_stack.endMacro();
            delete_copy_lists(clipboard);
            clipboard.objects.append(new object_data(OBJ_TEXT));
            ++clipboard_serial;
            ostrel_test::undo_step(v);
            QCOMPARE(clipboard.objects.size(), 1);
            CHECK_DOCUMENT(v);
        }
        delete_copy_lists(clipboard);
        QCOMPARE(live_now(), before);
    }
};

OSTREL_TEST_MAIN(test_add_delete)
#include "test_add_delete.moc"
