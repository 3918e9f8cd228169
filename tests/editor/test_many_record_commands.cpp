// Commands that serve a whole selection or a whole board in one pass give exactly what
// their straightforward forms give, on random documents: the file saved after the
// command, after its undo and after its redo, byte for byte, and the same undo steps.
// The straightforward forms are written out here: the join of the selected nodes with
// one search of the node list per node, Change Side with one command per footprint
// taking its objects out of the scene one at a time, the tracks on the selected pads
// taken out one wire after the other, Clean Up's search with a list and
// a flood of its own for every piece, and Clean Up finding each group it asks about
// with a flood over the candidates still left.
#include "support/command_fixtures.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/random_seed.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/message_box.h"
#include "editor/commands/add_delete.h"
#include "editor/commands/commands.h"
#include "editor/selection.h"
#include "editor/view.h"
#include "model/board_cleanup.h"
#include "model/board_nets.h"
#include "model/component.h"
#include "model/document_kind.h"
#include "model/layers.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QAction>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

using ostrel_test::bound_all;
using ostrel_test::document_fixture;
using ostrel_test::live_counts;
using ostrel_test::live_now;
using ostrel_test::project_bytes;
using ostrel_test::tab_view;
using ostrel_test::test_window;

namespace {

// What a run leaves: the file after the command, after its undo, after its redo, and
// what else the two forms must agree on.
struct run_result
{
    QByteArray after, undone, redone;
    int steps = 0;
    int children = 0;
    QList<QList<int>> questions; // Clean Up: the scene places of what each question showed
};

void compare_runs(const run_result& fast, const run_result& reference, quint32 seed)
{
    const QByteArray what = ostrel_test::seed_text(seed).toUtf8();
    QVERIFY2(!fast.after.isEmpty() && !fast.undone.isEmpty() && !fast.redone.isEmpty(), what.constData());
    QVERIFY2(fast.after == reference.after, what.constData());
    QVERIFY2(fast.undone == reference.undone, what.constData());
    QVERIFY2(fast.redone == reference.redone, what.constData());
    QVERIFY2(fast.after != fast.undone, what.constData()); // the command changed something
    QCOMPARE(fast.steps, reference.steps);
    QCOMPARE(fast.questions, reference.questions);
}

// The three saves around one undo and one redo of the view's last step.
void save_around_undo(myGraphicsView* v, run_result& r)
{
    CHECK_DOCUMENT(v);
    r.steps = v->undo_stack.count();
    r.after = project_bytes(QStringLiteral("after"));
    ostrel_test::undo_step(v);
    CHECK_DOCUMENT(v);
    r.undone = project_bytes(QStringLiteral("undone"));
    ostrel_test::redo_step(v);
    CHECK_DOCUMENT(v);
    r.redone = project_bytes(QStringLiteral("redone"));
}

int pick(QRandomGenerator& rng, int n)
{
    return int(rng.bounded(quint32(n)));
}

// --- Joining the selected nodes ---

// A sheet of nodes on a small grid, so that many stand on one point: bare nodes, pins
// of a few symbols and power symbols, with wires between random pairs (some of zero
// length); a random selection of nodes in random order.
void random_sheet(document_fixture& doc, QRandomGenerator& rng)
{
    QList<myComponent*> parts;
    for (int i = 0; i < 6; ++i)
        parts.append(doc.component(QStringLiteral("U"), QStringLiteral("U%1").arg(i + 1), QStringLiteral("7400")));
    QList<node_data*> nodes;
    for (int i = 0; i < 90; ++i) {
        node_data* n = doc.node(10000 * pick(rng, 5), 10000 * pick(rng, 5));
        const int kind = pick(rng, 6);
        if (kind == 0)
            doc.pin(parts.at(pick(rng, parts.size())), n, i + 1);
        else if (kind == 1)
            doc.terminal(OBJ_POWER, n, pick(rng, 2) ? QStringLiteral("GND") : QStringLiteral("VCC"));
        nodes.append(n);
    }
    for (int i = 0; i < 80; ++i) {
        node_data* a = nodes.at(pick(rng, nodes.size()));
        node_data* b = nodes.at(pick(rng, nodes.size()));
        if (a != b) doc.wire(a, b, LAYER_WIRE, 0);
    }
    bound_all(doc.view);
    QList<node_data*> selected;
    for (node_data* n : nodes)
        if (pick(rng, 3) != 0) selected.append(n);
    std::shuffle(selected.begin(), selected.end(), std::mt19937(rng.generate()));
    doc.view->selected_nodes = selected;
}

run_result join_run(quint32 seed, bool indexed)
{
    run_result r;
    test_window w;
    ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
    myGraphicsView* v = tab_view(w.window, 0);
    document_fixture doc(v, v->scene);
    QRandomGenerator rng(seed);
    random_sheet(doc, rng);
    v->undo_stack.beginMacro(QStringLiteral("Join"));
    if (indexed) {
        join_selected_nodes(active_view);
    } else {
        const QList<node_data*> selected = v->selected_nodes;
        for (node_data* n : selected) v->view_join_node(n);
    }
    v->undo_stack.endMacro();
    r.children = v->undo_stack.command(0)->childCount();
    save_around_undo(v, r);
    return r;
}

// --- Change Side ---

// The command as one per footprint, each object taken out of the scene and put back
// one at a time.
void bound_node_links(node_data* node)
{
    const QList<object_data*> wires = node->wires;
    for (object_data* w : wires) w->update_bounds(active_view, file_type);
    if (node->terminal) node->terminal->update_bounds(active_view, file_type);
}

class one_footprint_side : public QUndoCommand
{
public:
    explicit one_footprint_side(myComponent* c) : component(c) {}
    void redo() override
    {
        const QList<object_data*> objects = component->objects;
        places.clear();
        for (object_data* o : objects) places.append(active_scene->take_object(o));
        flip();
        for (object_data* o : objects) active_scene->insert_object(o);
    }
    void undo() override
    {
        const QList<object_data*> objects = component->objects;
        for (object_data* o : objects) active_scene->take_object(o);
        flip();
        for (int i = objects.size(); i-- > 0;) active_scene->put_object(objects.at(i), places.value(i, -1));
    }

private:
    void flip()
    {
        const qint32 cx = component->anchorpoint.x();
        const qint32 cy = component->anchorpoint.y();
        const QList<object_data*> objects = component->objects;
        QSet<node_data*> mirrored;
        for (object_data* o : objects) {
            const bool pad_or_via = o->type == OBJ_PAD || o->type == OBJ_VIA;
            if (!pad_or_via || o->layerfrom == o->layerto) {
                o->layerfrom = layer_flip(o->layerfrom);
                o->layerto = layer_flip(o->layerto);
            }
            o->mirror(cx, cy, true, active_view);
            for (node_data* n : {o->node1, o->node2}) {
                if (!n || mirrored.contains(n)) continue;
                mirrored.insert(n);
                n->point = mirror_point(n->point.x(), n->point.y(), cx, cy, true);
            }
        }
        for (node_data* n : mirrored) bound_node_links(n);
        for (object_data* o : objects) o->update_bounds(active_view, file_type);
        component->update_bounds();
    }

    myComponent* component;
    QVector<int> places;
};

// Footprints of 1 to 12 objects (pads through the board or on one side, labels on
// either side), made in turn with tracks and vias between them so that every layer's
// list mixes them; tracks on some pads; a random selection of footprints (and a few
// tracks) in random order.
void random_board(document_fixture& doc, QRandomGenerator& rng, int footprints)
{
    QList<myComponent*> parts;
    QList<node_data*> nodes;
    const auto some_track = [&] {
        if (nodes.isEmpty()) return;
        node_data* a = nodes.at(pick(rng, nodes.size()));
        node_data* b = pick(rng, 2) ? nodes.at(pick(rng, nodes.size())) : doc.node(pick(rng, 200000), pick(rng, 200000));
        if (a != b) doc.wire(a, b, pick(rng, 2) ? LAYER_COPPER_TOP : LAYER_COPPER_BOTTOM, 1000);
        if (pick(rng, 4) == 0) doc.via(doc.node(pick(rng, 200000), pick(rng, 200000)), 5000, 3000);
    };
    for (int i = 0; i < footprints; ++i) {
        myComponent* c = doc.component(QStringLiteral("R"), QStringLiteral("R%1").arg(i + 1), QStringLiteral("1k"));
        c->anchorpoint = QPoint(pick(rng, 200000), pick(rng, 200000));
        const int objects = 1 + pick(rng, 12);
        for (int k = 0; k < objects; ++k) {
            const QPoint at = c->anchorpoint + QPoint(pick(rng, 20000) - 10000, pick(rng, 20000) - 10000);
            if (pick(rng, 3) != 0) {
                node_data* n = doc.node(at.x(), at.y());
                const int side = pick(rng, 3);
                const quint8 from = side == 1 ? LAYER_COPPER_BOTTOM : LAYER_COPPER_TOP;
                const quint8 to = side == 0 ? LAYER_COPPER_TOP : LAYER_COPPER_BOTTOM;
                doc.pad(c, n, k + 1, 5000, 3000, side == 2 ? 2000 : 0, from, to, PAD_RECTANGLE);
                nodes.append(n);
            } else {
                object_data* t = doc.object(pick(rng, 2) ? OBJ_IDENT : OBJ_VALUE,
                                            pick(rng, 2) ? LAYER_SILK_TOP : LAYER_SILK_BOTTOM);
                t->point1 = at;
                t->text = c->name;
                t->font_height = 8;
                t->textposition = POS_RIGHT;
                c->append_object(t);
            }
            if (pick(rng, 3) == 0) some_track();
        }
        parts.append(c);
    }
    bound_all(doc.view);
    QList<myComponent*> chosen;
    for (myComponent* c : parts)
        if (pick(rng, 4) != 0) chosen.append(c);
    std::shuffle(chosen.begin(), chosen.end(), std::mt19937(rng.generate()));
    QList<object_data*> tracks;
    for (object_data* o : doc.scene->objects())
        if (o->type == OBJ_WIRE && pick(rng, 5) == 0) tracks.append(o);
    ostrel_test::select_objects(doc.view, tracks, chosen);
}

run_result side_run(quint32 seed, bool batched)
{
    run_result r;
    test_window w;
    ostrel_test::open_project(w.window, {DOCUMENT_BOARD});
    myGraphicsView* v = tab_view(w.window, 0);
    document_fixture doc(v, v->scene);
    QRandomGenerator rng(seed);
    random_board(doc, rng, 40);
    if (batched) {
        w->edit_change_side();
    } else {
        v->undo_stack.beginMacro(w->action_change_side->text());
        w->delete_attached_tracks();
        const QList<myComponent*> components = v->selected_components;
        for (myComponent* c : components) v->undo_stack.push(new one_footprint_side(c));
        v->undo_stack.endMacro();
    }
    save_around_undo(v, r);
    return r;
}

// --- The tracks on the selected pads ---

// The command that takes the marked tracks out, one wire after the other, each end node
// looked for in a plain list and each orphan taken out of the node list on its own.
class wire_by_wire_clean_up : public QUndoCommand
{
public:
    wire_by_wire_clean_up()
    {
        for (object_data* o : active_scene->objects())
            if (o->type == OBJ_WIRE && o->marked) wires.append(o);
    }
    ~wire_by_wire_clean_up() override
    {
        if (!done) return;
        qDeleteAll(wires);
        qDeleteAll(orphans);
    }
    void redo() override
    {
        places.clear();
        for (object_data* w : qAsConst(wires)) {
            int place = -1;
            commands::take_out(active_view, w, &place);
            places.append(place);
        }
        const QList<node_data*> ends = end_nodes();
        commands::rebuild_node_links(active_view, ends);
        orphans.clear();
        orphan_places.clear();
        for (node_data* n : ends)
            if (node_is_orphan(n)) {
                orphans.append(n);
                orphan_places.append(commands::unlist_node(active_view, n));
            }
        done = true;
        raise_view_flags(active_view, FLAGS_OBJECTS);
    }
    void undo() override
    {
        for (int i = orphans.size(); i-- > 0;) commands::relist_node(active_view, orphans.at(i), orphan_places.at(i));
        for (int i = wires.size(); i-- > 0;) commands::put_back(active_view, wires.at(i), places.at(i), true);
        commands::rebuild_node_links(active_view, end_nodes());
        done = false;
        raise_view_flags(active_view, FLAGS_OBJECTS);
    }

private:
    QList<node_data*> end_nodes() const
    {
        QList<node_data*> ends;
        for (const object_data* w : wires)
            for (node_data* n : {w->node1, w->node2})
                if (n && !ends.contains(n)) ends.append(n);
        return ends;
    }

    QList<object_data*> wires;
    QList<int> places;
    QList<node_data*> orphans;
    QList<int> orphan_places;
    bool done = false;
};

// The detaching of the tracks on the selection's pads in one step: the window's, or the
// same marking with the wire-by-wire command.
run_result tracks_run(quint32 seed, bool batched)
{
    run_result r;
    test_window w;
    ostrel_test::open_project(w.window, {DOCUMENT_BOARD});
    myGraphicsView* v = tab_view(w.window, 0);
    document_fixture doc(v, v->scene);
    QRandomGenerator rng(seed);
    random_board(doc, rng, 40);
    v->undo_stack.beginMacro(QStringLiteral("Detach"));
    if (batched) {
        w->delete_attached_tracks();
    } else {
        clear_marks(v);
        for (object_data* pad : active_scene->objects()) {
            if (pad->type != OBJ_PAD || !pad->selected || !pad->node1) continue;
            const QList<object_data*> wires = pad->node1->wires;
            QRect chain;
            for (object_data* t : wires)
                if (!t->selected) wire_chain_bounds(t, chain, true);
        }
        QList<object_data*> marked;
        for (object_data* o : active_scene->objects())
            if (o->type == OBJ_WIRE && o->marked) marked.append(o);
        v->undo_stack.push(new wire_by_wire_clean_up);
        for (object_data* t : marked) t->marked = 0;
        v->view_collect_selected_nodes();
    }
    v->undo_stack.endMacro();
    r.children = v->undo_stack.command(0)->childCount();
    save_around_undo(v, r);
    return r;
}

// --- Clean Up ---

void drop_selected(QList<object_data*>& candidates)
{
    for (int i = candidates.size() - 1; i >= 0; --i)
        if (candidates.at(i)->selected) candidates.removeAt(i);
}

// The command's loop with one flood over the candidates left per question.
void clean_up_one_flood_each(myGraphicsView* view)
{
    view->view_cancel();
    QList<object_data*> candidates = clean_up_candidates(active_scene);
    view->view_deselect_all();
    while (!candidates.isEmpty()) {
        for (object_data* c : clean_up_group(candidates)) c->set_selected(1, active_view);
        view->view_collect_selected_nodes();
        message_request request;
        request.buttons = QStringList{QStringLiteral("&Delete"), QStringLiteral("&Skip"), QStringLiteral("&Exit")};
        const int chosen = show_message(request);
        if (chosen == 0) {
            drop_selected(candidates);
            view->undo_stack.beginMacro(QStringLiteral("Clean Up"));
            view->undo_stack.push(new delete_selection());
            view->undo_stack.endMacro();
        } else if (chosen == 1) {
            drop_selected(candidates);
            view->view_deselect_all();
        } else {
            break;
        }
    }
}

// Footprints of two pads, and free tracks and vias on a small grid of points near
// them, so that they touch in groups: some join pads, some hang free, some run twice.
void random_copper(document_fixture& doc, QRandomGenerator& rng)
{
    QList<node_data*> pads, nodes;
    for (int i = 0; i < 16; ++i) {
        myComponent* c = doc.component(QStringLiteral("R"), QStringLiteral("R%1").arg(i + 1), QStringLiteral("1k"));
        c->anchorpoint = QPoint(60000 * pick(rng, 6), 60000 * pick(rng, 6));
        for (int k = 0; k < 2; ++k) {
            node_data* n = doc.node(c->anchorpoint.x() + 20000 * k, c->anchorpoint.y());
            doc.pad(c, n, k + 1, 5000, 3000, 2000);
            pads.append(n);
            nodes.append(n);
        }
    }
    // Short tracks on from a pad or from the end of an earlier track, now and then
    // back onto a pad of the same footprint or a neighbour; a via at some ends.
    const QPoint steps[] = {{10000, 0}, {-10000, 0}, {0, 10000}, {0, -10000}};
    for (int i = 0; i < 70; ++i) {
        node_data* a = nodes.at(pick(rng, nodes.size()));
        node_data* b = nullptr;
        if (pick(rng, 4) == 0) {
            b = pads.at(pick(rng, pads.size()));
            const QPoint d = b->point - a->point;
            if (std::abs(d.x()) + std::abs(d.y()) > 60000) continue;
        } else {
            const QPoint to = a->point + steps[pick(rng, 4)];
            b = doc.node(to.x(), to.y());
        }
        if (a == b) continue;
        doc.wire(a, b, pick(rng, 2) ? LAYER_COPPER_TOP : LAYER_COPPER_BOTTOM, 1000);
        if (!b->terminal && pick(rng, 4) == 0) doc.via(b, 5000, 3000);
        nodes.append(b);
    }
    bound_all(doc.view);
}

// The candidates as the search found them with a list and a flood of its own for
// every piece: the piece's island without it and the pieces found before it.
QList<object_data*> candidates_one_flood_each(myGraphicsScene* scene)
{
    number_copper_islands(scene);
    const QVector<object_data*>& objects = scene->objects();
    QHash<qint32, QVector<object_data*>> islands;
    for (object_data* o : objects)
        if (o->island != -1) islands[o->island].append(o);
    QList<object_data*> candidates;
    QSet<const object_data*> found;
    for (object_data* o : objects) {
        if (o->owner || (o->type != OBJ_WIRE && o->type != OBJ_VIA)) continue;
        bool useless = o->island == -1;
        if (!useless) {
            QVector<object_data*> working;
            object_data* last_pad = nullptr;
            int pads = 0;
            for (object_data* p : islands.value(o->island)) {
                if (found.contains(p) || p == o) continue;
                working.append(p);
                if (p->type == OBJ_PAD) {
                    ++pads;
                    last_pad = p;
                }
            }
            useless = pads < 2;
            if (!useless) {
                const qint32 island = o->island;
                for (object_data* p : working) p->island = -1;
                last_pad->island = island;
                flood_copper_island_in(working, last_pad);
                useless = true;
                for (const object_data* p : working)
                    if (p->type == OBJ_PAD && p->island != island) useless = false;
                for (object_data* p : working) p->island = island;
            }
        }
        if (useless) {
            candidates.append(o);
            found.insert(o);
        }
    }
    return candidates;
}

run_result clean_up_run(quint32 seed, bool one_walk)
{
    run_result r;
    test_window w;
    ostrel_test::open_project(w.window, {DOCUMENT_BOARD});
    myGraphicsView* v = tab_view(w.window, 0);
    document_fixture doc(v, v->scene);
    QRandomGenerator rng(seed);
    random_copper(doc, rng);
    // The answers: mostly Skip, often Delete, now and then Exit.
    QRandomGenerator answers(seed ^ 0x5a5a5a5au);
    const message_handler before = set_message_handler([&](const message_request&) {
        QList<int> shown;
        const QVector<object_data*>& objects = active_scene->objects();
        for (const object_data* o : v->selected_objects) shown.append(int(objects.indexOf(const_cast<object_data*>(o))));
        r.questions.append(shown);
        // Exit only once a few groups have been asked about.
        const int roll = pick(answers, 40);
        return roll == 0 && r.questions.size() > 3 ? 2 : roll < 15 ? 0 : 1;
    });
    if (one_walk)
        w->documents_clean_up();
    else
        clean_up_one_flood_each(v);
    set_message_handler(before);
    // The last deleted group is undone and redone; without one, the whole file stands.
    if (v->undo_stack.count() == 0) ostrel_test::edit(v);
    save_around_undo(v, r);
    return r;
}

void seeds_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 s : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(s))) << ostrel_test::seed_or_environment(s);
}

} // namespace

class test_many_record_commands : public QObject
{
    Q_OBJECT

private slots:
    void init() { ostrel_test::reset_program_state(); }

    void joining_the_selected_nodes_is_one_search_per_node_data() { seeds_data(); }
    void joining_the_selected_nodes_is_one_search_per_node()
    {
        QFETCH(quint32, seed);
        const live_counts before = live_now();
        const run_result reference = join_run(seed, false);
        const run_result fast = join_run(seed, true);
        compare_runs(fast, reference, seed);
        QVERIFY(fast.children > 0);
        QCOMPARE(fast.children, reference.children);
        QCOMPARE(live_now(), before);
    }

    void changing_the_side_of_many_footprints_is_one_command_each_data() { seeds_data(); }
    void changing_the_side_of_many_footprints_is_one_command_each()
    {
        QFETCH(quint32, seed);
        const live_counts before = live_now();
        const run_result reference = side_run(seed, false);
        const run_result fast = side_run(seed, true);
        compare_runs(fast, reference, seed);
        QCOMPARE(live_now(), before);
    }

    void the_tracks_on_the_selected_pads_go_as_one_wire_after_the_other_data() { seeds_data(); }
    void the_tracks_on_the_selected_pads_go_as_one_wire_after_the_other()
    {
        QFETCH(quint32, seed);
        const live_counts before = live_now();
        const run_result reference = tracks_run(seed, false);
        const run_result fast = tracks_run(seed, true);
        compare_runs(fast, reference, seed);
        QCOMPARE(fast.children, reference.children);
        QCOMPARE(live_now(), before);
    }

    void the_clean_up_candidates_are_those_of_one_flood_per_piece_data() { seeds_data(); }
    void the_clean_up_candidates_are_those_of_one_flood_per_piece()
    {
        QFETCH(quint32, seed);
        const live_counts before = live_now();
        {
            test_window w;
            ostrel_test::open_project(w.window, {DOCUMENT_BOARD});
            myGraphicsView* v = tab_view(w.window, 0);
            document_fixture doc(v, v->scene);
            QRandomGenerator rng(seed);
            random_copper(doc, rng);
            const QList<object_data*> expected = candidates_one_flood_each(v->scene);
            QList<qint32> islands;
            for (const object_data* o : v->scene->objects()) islands.append(o->island);
            const QList<object_data*> found = clean_up_candidates(v->scene);
            QVERIFY(expected.size() > 2);
            QCOMPARE(found, expected);
            // The island numbers are left as the search with its own lists leaves them.
            QList<qint32> after;
            for (const object_data* o : v->scene->objects()) after.append(o->island);
            QCOMPARE(after, islands);
        }
        QCOMPARE(live_now(), before);
    }

    void clean_up_finds_each_group_as_a_flood_over_what_is_left_data() { seeds_data(); }
    void clean_up_finds_each_group_as_a_flood_over_what_is_left()
    {
        QFETCH(quint32, seed);
        const live_counts before = live_now();
        const run_result reference = clean_up_run(seed, false);
        const run_result fast = clean_up_run(seed, true);
        QVERIFY(reference.questions.size() > 1);
        compare_runs(fast, reference, seed);
        QCOMPARE(live_now(), before);
    }
};

OSTREL_TEST_MAIN(test_many_record_commands)
#include "test_many_record_commands.moc"
