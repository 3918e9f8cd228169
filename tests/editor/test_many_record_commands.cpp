// Commands that serve a whole selection or a whole board in one pass give exactly what
// their straightforward forms give, on random documents: the file saved after the
// command, after its undo and after its redo, byte for byte, and the same undo steps.
// The straightforward forms are written out here: the join of the selected nodes with
// one search of the node list per node, Change Side with one command per footprint
// taking its objects out of the scene one at a time, the tracks on the selected pads
// taken out one wire after the other, Clean Up's search with a list and
// a flood of its own for every piece, Clean Up finding each group it asks about
// with a flood over the candidates still left, Select Net (deleting what it selects)
// with the board nets worked out by plain floods over the whole list and every object
// looked at, and Update Netlist with its links, netlist numbering and board nets worked
// out plainly (every footprint compared with every gate, each connected set collected
// through a list).
#include "support/command_fixtures.h"
#include "support/connectivity_reference.h"
#include "support/dialog_answers.h"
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
#include "editor/commands/component_index.h"
#include "editor/editing_commands.h"
#include "editor/editor_state.h"
#include "editor/selection.h"
#include "editor/view.h"
#include "model/board_cleanup.h"
#include "model/board_nets.h"
#include "model/component.h"
#include "model/document_kind.h"
#include "model/layers.h"
#include "model/netlist.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QAction>
#include <QCoreApplication>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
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
    // What the file does not keep (records_state), after the command, its undo and its
    // redo, for the commands that are asked for it.
    QStringList states;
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
    for (int i = 0; i < std::max(fast.states.size(), reference.states.size()); ++i)
        QVERIFY2(fast.states.value(i) == reference.states.value(i),
                 qPrintable(ostrel_test::seed_text(seed) + QStringLiteral(", state %1: ").arg(i) +
                            ostrel_test::dump_difference(reference.states.value(i), fast.states.value(i))));
}

// What a file does not keep of a document: every object's bounds and selection in list
// order (with a wire's cached ends), every component's anchor, bounds and selection, the
// selection lists in their order, the node links and the view's flags.
QString records_state(const myGraphicsView* v)
{
    QStringList lines;
    const QVector<object_data*>& objects = v->scene->objects();
    const auto rect = [](const QRect& r) {
        return QStringLiteral("%1 %2 %3 %4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
    };
    const auto place = [&](const object_data* o) {
        return int(objects.indexOf(const_cast<object_data*>(o)));
    };
    for (const object_data* o : objects)
        lines << QStringLiteral("object %1 [%2] sel %3 ends %4,%5 %6,%7")
                     .arg(o->type)
                     .arg(rect(o->bounds))
                     .arg(o->selected)
                     .arg(o->point1.x())
                     .arg(o->point1.y())
                     .arg(o->point2.x())
                     .arg(o->point2.y());
    for (const myComponent* c : v->components)
        lines << QStringLiteral("component %1 %2 [%3] sel %4")
                     .arg(c->anchorpoint.x())
                     .arg(c->anchorpoint.y())
                     .arg(rect(c->bounds))
                     .arg(c->selected);
    QStringList selected;
    for (const object_data* o : v->selected_objects) selected << QString::number(place(o));
    lines << QStringLiteral("selected objects ") + selected.join(QLatin1Char(' '));
    selected.clear();
    for (const myComponent* c : v->selected_components)
        selected << QString::number(v->components.indexOf(const_cast<myComponent*>(c)));
    lines << QStringLiteral("selected components ") + selected.join(QLatin1Char(' '));
    selected.clear();
    for (const node_data* n : v->selected_nodes)
        selected << QString::number(v->nodes.indexOf(const_cast<node_data*>(n)));
    lines << QStringLiteral("selected nodes ") + selected.join(QLatin1Char(' '));
    for (const node_data* n : v->nodes) {
        QStringList wires;
        for (const object_data* w : n->wires) wires << QString::number(place(w));
        lines << QStringLiteral("node terminal %1 wires %2")
                     .arg(place(n->terminal))
                     .arg(wires.join(QLatin1Char(' ')));
    }
    lines << QStringLiteral("flags %1 %2 %3 %4")
                 .arg(v->ratsnest_dirty)
                 .arg(v->selection_rect_dirty)
                 .arg(v->ground_plane_sketch_mode)
                 .arg(v->selected_nodes_dirty);
    return lines.join(QLatin1Char('\n'));
}

// The three saves around one undo and one redo of the view's last step; with the
// records' states when asked.
void save_around_undo(myGraphicsView* v, run_result& r, bool with_states = false)
{
    CHECK_DOCUMENT(v);
    r.steps = v->undo_stack.count();
    if (with_states) r.states << records_state(v);
    r.after = project_bytes(QStringLiteral("after"));
    ostrel_test::undo_step(v);
    CHECK_DOCUMENT(v);
    if (with_states) r.states << records_state(v);
    r.undone = project_bytes(QStringLiteral("undone"));
    ostrel_test::redo_step(v);
    CHECK_DOCUMENT(v);
    if (with_states) r.states << records_state(v);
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

// --- Select Net ---

// Select Net as the rule reads: the board nets by plain floods, then every object of
// the scene looked at.
void select_net_plainly(myGraphicsView* board)
{
    if (board->selected_objects.isEmpty()) return;
    ostrel_test::reference_board_nets(board);
    const object_data* first = board->selected_objects.first();
    if (!first->node1 || first->node1->net_id <= 0) return;
    const qint32 net = first->net_id;
    for (object_data* o : board->scene->objects())
        if (o->type == OBJ_WIRE && o->net_id == net) o->set_selected(1, board);
    board->selection_rect_dirty = 1;
}

// A random board of linked footprints, tracks and vias (the part they link to on the
// sheet); one track selected; Select Net, then Delete of what it selected, so that the
// file shows the selection as well as the pad and via nets the rebuild left.
run_result select_net_run(quint32 seed, bool fast)
{
    run_result r;
    test_window w;
    ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
    myGraphicsView* sheet = tab_view(w.window, 0);
    myGraphicsView* v = tab_view(w.window, 1);
    w->change_document(1);
    myComponent* part = nullptr;
    {
        document_fixture gates(sheet, sheet->scene);
        part = gates.component(QStringLiteral("U"), QStringLiteral("U1"), QString());
        bound_all(sheet);
    }
    w->change_document(1);
    document_fixture doc(v, v->scene);
    std::mt19937 random(seed);
    ostrel_test::random_board_shape shape;
    shape.footprints = 40;
    shape.nets = 5;
    shape.tracks = 70;
    shape.off_copper = 6;
    ostrel_test::fill_random_board(doc, shape, random, part);
    QRandomGenerator rng(seed);
    QList<object_data*> wires;
    for (object_data* o : v->scene->objects())
        if (o->type == OBJ_WIRE) wires.append(o);
    ostrel_test::select_objects(v, {wires.at(pick(rng, wires.size()))});
    if (fast)
        w->edit_select_n();
    else
        select_net_plainly(v);
    const QVector<object_data*>& objects = v->scene->objects();
    QList<int> selected;
    for (const object_data* o : v->selected_objects) selected.append(int(objects.indexOf(const_cast<object_data*>(o))));
    r.questions.append(selected);
    v->view_collect_selected_nodes();
    w->edit_delete();
    save_around_undo(v, r);
    return r;
}

// --- Update Netlist ---

// A sheet of parts (some sharing an idstamp, some with ungated pins), pins wired at
// random through free nodes, power symbols and ports of a few names; a board with a
// footprint for most parts (pads numbered as their pins, now and then a value that the
// sheet changed), footprints whose part is gone and board-only ones, tracks and vias
// between random pads and nodes (some join two nets), pad nets as an older update left
// them. Every part has its footprint or no footprint link, so that nothing is loaded.
void random_linked_project(myGraphicsView* sheet, myGraphicsView* board, QRandomGenerator& rng)
{
    document_fixture s(sheet, sheet->scene);
    const QStringList names = {QStringLiteral("GND"), QStringLiteral("VCC"), QStringLiteral("5V"),
                               QStringLiteral("CLK")};
    QList<myComponent*> parts;
    QList<node_data*> sheet_nodes;
    for (int i = 0; i < 24; ++i) {
        myComponent* c = s.component(QStringLiteral("R"), QStringLiteral("R%1").arg(i + 1), QStringLiteral("1k"));
        c->idstamp = pick(rng, 8) == 0 && i > 0 ? parts.at(pick(rng, parts.size()))->idstamp : i + 1;
        c->footprintlink = pick(rng, 6) == 0 ? QString() : QStringLiteral("R.pff");
        if (pick(rng, 5) == 0) c->ungatedpins = QStringLiteral("5;%1;6;%2").arg(names.at(pick(rng, 4)), names.at(pick(rng, 4)));
        const int pins = 2 + pick(rng, 3);
        for (int k = 1; k <= pins; ++k) {
            node_data* n = s.node(20000 * pick(rng, 12), 20000 * pick(rng, 12));
            s.pin(c, n, k);
            sheet_nodes.append(n);
        }
        parts.append(c);
    }
    for (int i = 0; i < 12; ++i) {
        node_data* n = s.node(20000 * pick(rng, 12) + 5000, 20000 * pick(rng, 12));
        s.terminal(pick(rng, 3) ? OBJ_POWER : OBJ_PORT, n, names.at(pick(rng, names.size())));
        sheet_nodes.append(n);
    }
    for (int i = 0; i < 40; ++i) {
        node_data* a = sheet_nodes.at(pick(rng, sheet_nodes.size()));
        node_data* b = pick(rng, 3) ? sheet_nodes.at(pick(rng, sheet_nodes.size()))
                                    : s.node(20000 * pick(rng, 12) + 10000, 20000 * pick(rng, 12));
        if (a == b) continue;
        s.wire(a, b, LAYER_WIRE, 0);
        if (!sheet_nodes.contains(b)) sheet_nodes.append(b);
    }
    bound_all(sheet);

    document_fixture b(board, board->scene);
    QList<node_data*> ends;
    const auto footprint = [&](qint32 idstamp, const QString& ident, const QString& value, const QString& link,
                               int pads) {
        myComponent* f = b.component(QStringLiteral("R"), ident, value);
        f->idstamp = idstamp;
        f->footprintlink = link;
        const int x = 30000 * pick(rng, 10), y = 30000 * pick(rng, 10);
        for (int k = 1; k <= pads; ++k) {
            node_data* n = b.node(x + 6000 * k, y);
            n->net_id = pick(rng, 4) == 0 ? 0 : 1 + pick(rng, 30);
            b.pad(f, n, k, 4000, 4000, 1000);
            ends.append(n);
        }
    };
    for (myComponent* c : parts) {
        if (c->footprintlink.isEmpty() || pick(rng, 8) == 0) continue;
        footprint(c->idstamp, c->name, pick(rng, 5) == 0 ? QStringLiteral("2k2") : c->value, c->footprintlink,
                  c->ungatedpins.isEmpty() ? 4 : 6);
    }
    footprint(100, QStringLiteral("R100"), QStringLiteral("1k"), QStringLiteral("R.pff"), 2);
    footprint(101, QStringLiteral("R101"), QStringLiteral("1k"), QStringLiteral("R.pff"), 2);
    footprint(0, QStringLiteral("H1"), QString(), QString(), 1);
    for (int i = 0; i < 30; ++i) {
        node_data* a = ends.at(pick(rng, ends.size()));
        node_data* e = pick(rng, 2) ? ends.at(pick(rng, ends.size())) : b.node(a->point.x() + 6000, a->point.y() + 6000);
        if (a == e) continue;
        b.wire(a, e, pick(rng, 2) ? LAYER_COPPER_TOP : LAYER_COPPER_BOTTOM, 1000);
        if (!ends.contains(e)) ends.append(e);
        if (!e->terminal && pick(rng, 4) == 0) b.via(e, 3000, 1000);
    }
    bound_all(board);
}

// The gates' and footprints' links as the rule reads: every footprint compared with
// every gate, then every gate with every footprint.
void link_plainly(const QVector<sheet_lists>& sheets, const QList<myComponent*>& footprints)
{
    for (const sheet_lists& sheet : sheets)
        for (myComponent* c : *sheet.components) c->link = nullptr;
    for (myComponent* f : footprints) {
        f->link = nullptr;
        for (const sheet_lists& sheet : sheets)
            for (myComponent* c : *sheet.components)
                if (c->idstamp == f->idstamp) f->link = c;
    }
    for (const sheet_lists& sheet : sheets)
        for (myComponent* c : *sheet.components)
            for (myComponent* f : footprints)
                if (f->idstamp == c->idstamp && f->link) c->link = f;
}

object_data* last_pad_where(const myComponent* footprint, const std::function<bool(const object_data*)>& test)
{
    object_data* found = nullptr;
    if (footprint)
        for (object_data* o : footprint->objects)
            if (o->type == OBJ_PAD && test(o)) found = o;
    return found;
}

// The nodes joined to n by wires, depth first as the rule reads (per wire its node1,
// then its node2), each looked for in the list before it is added. The program's walk
// keeps its own stack and knows the listed nodes by number or by a set: this one is its
// reference, so it shares no code with it.
void collect_wired_plainly(QList<node_data*>& list, node_data* n)
{
    list.append(n);
    for (const object_data* w : n->wires) {
        if (!w) continue;
        for (node_data* end : {w->node1, w->node2})
            if (end && end != n && !list.contains(end)) collect_wired_plainly(list, end);
    }
}

// The netlist as the rule reads, each connected set collected through a list that is
// searched for every node.
void netlist_plainly(const QVector<sheet_lists>& sheets)
{
    for (const sheet_lists& sheet : sheets)
        for (node_data* n : *sheet.nodes) n->net_id = 0;
    netlist.clear();
    qint32 next = 1;
    for (const sheet_lists& sheet : sheets) {
        for (node_data* start : *sheet.nodes) {
            if (start->net_id != 0) continue;
            QList<node_data*> set;
            collect_wired_plainly(set, start);
            for (node_data* n : set) n->net_id = next;
            for (const node_data* n : set) {
                const object_data* t = n->terminal;
                if (!t) continue;
                netlist_entry e;
                e.net_id = next;
                if (t->type == OBJ_PORT || t->type == OBJ_POWER) {
                    e.name = t->text;
                } else if (t->type == OBJ_PIN) {
                    e.component = t->owner;
                    e.number = t->number;
                    if (t->owner)
                        e.pad = last_pad_where(t->owner->link,
                                               [t](const object_data* pad) { return pad->number == t->number; });
                } else {
                    continue;
                }
                e.given_name = e.name;
                netlist.append(e);
            }
            ++next;
        }
    }
    for (const sheet_lists& sheet : sheets)
        for (myComponent* c : *sheet.components) {
            const QStringList items = c->ungatedpins.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (int i = 0; i + 1 < items.size(); i += 2) {
                const QString pin = items.at(i);
                netlist_entry e;
                e.name = e.given_name = items.at(i + 1);
                e.component = c;
                e.number = pin.toInt();
                e.net_id = next++;
                e.pad = last_pad_where(c->link, [&pin](const object_data* pad) { return QString::number(pad->number) == pin; });
                netlist.append(e);
            }
        }
    merge_netlist_names(netlist);
}

// The update of a project whose parts all have their footprints or none (nothing is
// loaded or placed), step by step as the rules read, with the plain links, netlist and
// board nets.
void update_netlist_plainly(win_main* w, myGraphicsView* board, myGraphicsView* sheet)
{
    const QVector<sheet_lists> sheets{{&sheet->nodes, &sheet->components}};
    board->undo_stack.beginMacro(w->action_update_netlist->text());
    board->view_deselect_all();
    board->view_reset_moving_flags();
    board->view_clear_edit_targets();
    link_plainly(sheets, board->components);
    const QList<myComponent*> footprints = board->components;
    for (myComponent* c : footprints)
        if (c->idstamp > 0 && (!c->link || c->link->footprintlink != c->footprintlink)) c->set_selected(1, board);
    if (!board->selected_components.isEmpty()) {
        board->view_collect_selected_nodes();
        w->delete_attached_tracks();
        board->undo_stack.push(new delete_selection);
    }
    for (myComponent* c : board->components)
        if (c->idstamp > 0 && c->link && (c->name != c->link->name || c->value != c->link->value))
            board->undo_stack.push(new change_component_ident_and_value(c, c->link->name, c->link->value));
    link_plainly(sheets, board->components);
    netlist_plainly(sheets);
    w->apply_pad_nets();
    ostrel_test::reference_board_nets(board);
    w->fill_ground_planes();
    for (object_data* o : board->scene->objects()) {
        if (o->net_id >= 0) continue;
        if (!o->owner)
            o->set_selected(1, board);
        else
            o->owner->set_selected(1, board);
    }
    const QList<myComponent*> colliding = board->selected_components;
    for (myComponent* c : colliding) c->set_selected(0, board);
    board->view_collect_selected_nodes();
    w->delete_attached_tracks();
    board->undo_stack.push(new delete_selection);
    w->move_detached = false;
    w->rebuild_ratsnest();
    board->ground_plane_sketch_mode = 0;
    board->view_zoom_all();
    board->undo_stack.endMacro();
}

run_result update_netlist_run(quint32 seed, bool fast)
{
    run_result r;
    test_window w;
    ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
    myGraphicsView* sheet = tab_view(w.window, 0);
    myGraphicsView* v = tab_view(w.window, 1);
    QRandomGenerator rng(seed);
    w->change_document(0);
    random_linked_project(sheet, v, rng);
    w->change_document(1);
    dialog_answers report;
    report.then_accept();
    if (fast)
        w->documents_update_netlist();
    else
        update_netlist_plainly(w.window, v, sheet);
    QList<int> nets;
    for (const netlist_entry& e : netlist) nets.append(e.net_id);
    r.questions.append(nets);
    save_around_undo(v, r);
    return r;
}

// --- Turning, mirroring and dragging the selection ---

// The turn or mirror as one command per node, free object and component.
void transform_plainly(myGraphicsView* v, const QString& title, bool turn, quint8 flag)
{
    const bool measured = v->selection_rect_dirty;
    const QPoint centre = v->view_rotation_center();
    if (!measured || v->selection_rect_dirty) v->view_collect_selected_nodes();
    const qint32 cx = centre.x(), cy = centre.y();
    v->undo_stack.beginMacro(title);
    if (v->is_schematic)
        disconnect_selected_pins(v);
    else
        delete_attached_tracks(v);
    const QList<node_data*> nodes = v->selected_nodes;
    const QList<object_data*> objects = v->selected_objects;
    const QList<myComponent*> components = v->selected_components;
    for (node_data* n : nodes)
        v->undo_stack.push(turn ? static_cast<QUndoCommand*>(new rotate_node(cx, cy, n, flag))
                                : new mirror_node(cx, cy, n, flag));
    for (object_data* o : objects)
        v->undo_stack.push(turn ? static_cast<QUndoCommand*>(new rotate_obj(cx, cy, o, flag))
                                : new mirror_obj(cx, cy, o, flag));
    for (myComponent* c : components)
        v->undo_stack.push(turn ? static_cast<QUndoCommand*>(new rotate_comp(cx, cy, c, flag))
                                : new mirror_comp(cx, cy, c, flag));
    if (v->is_schematic) join_selected_nodes(v);
    v->undo_stack.endMacro();
}

// The commit of a drag as one command per record, each node asked whether it goes
// along once the commands before it have run.
void drag_plainly(myGraphicsView* v)
{
    const qint32 dx = move_offset.x(), dy = move_offset.y();
    v->undo_stack.beginMacro(QCoreApplication::translate("myGraphicsView", "Drag"));
    const QList<object_data*> objects = v->selected_objects;
    const QList<myComponent*> parts = v->selected_components;
    const QList<node_data*> nodes = v->selected_nodes;
    for (object_data* o : objects) {
        if (o->type == OBJ_WIRE) {
            v->undo_stack.push(new select_obj(o));
        } else if (o->type == OBJ_VIA) {
            v->undo_stack.push(new select_obj(o));
            if (o->node1) {
                const QList<object_data*> wires = o->node1->wires;
                for (object_data* w : wires) v->undo_stack.push(new select_obj(w));
            }
        } else if (o->moving) {
            v->undo_stack.push(new move_obj(dx, dy, o));
        }
    }
    for (myComponent* c : parts) v->undo_stack.push(new move_comp(dx, dy, c));
    for (node_data* n : nodes) {
        bool goes = true;
        if (n->terminal)
            goes = n->terminal->moving != 0;
        else
            for (const object_data* w : n->wires) goes = goes && w->selected;
        if (goes) v->undo_stack.push(new connection_move_node(dx, dy, n));
    }
    if (v->is_schematic) join_selected_nodes(v);
    v->undo_stack.endMacro();
}

// A board (footprints, tracks, vias, a free text) or a sheet (symbols whose pins share
// nodes, power symbols, wires, a free text) with a random selection of every kind: some
// free objects, some components, in random order.
void random_selection(document_fixture& doc, QRandomGenerator& rng, bool board)
{
    if (board) {
        random_board(doc, rng, 40);
        // Vias with a track on to a free node and another track from there: a drag takes
        // the free node along when both tracks go, one of them as the via's.
        for (int i = 0; i < 12; ++i) {
            node_data* at = doc.node(pick(rng, 200000), pick(rng, 200000));
            doc.via(at, 5000, 3000);
            node_data* free_end = doc.node(at->point.x() + 10000, at->point.y());
            doc.wire(at, free_end, LAYER_COPPER_TOP, 1000);
            doc.wire(free_end, doc.node(free_end->point.x(), free_end->point.y() + 10000), LAYER_COPPER_TOP,
                     1000);
        }
    } else {
        random_sheet(doc, rng);
        doc.view->selected_nodes.clear();
    }
    for (int i = 0; i < 3; ++i)
        doc.text(10000 * pick(rng, 20), 10000 * pick(rng, 20), QStringLiteral("T%1").arg(i),
                 board ? LAYER_SILK_TOP : LAYER_NORMAL);
    bound_all(doc.view);
    QList<object_data*> free;
    for (object_data* o : doc.scene->objects())
        if (!o->owner && !o->selected && pick(rng, 3) == 0) free.append(o);
    QList<myComponent*> parts;
    for (myComponent* c : doc.view->components)
        if (!c->selected && pick(rng, 3) == 0) parts.append(c);
    std::shuffle(free.begin(), free.end(), std::mt19937(rng.generate()));
    ostrel_test::select_objects(doc.view, free, parts);
}

// Turn right, turn left, mirror left to right or top to bottom, by the seed.
run_result transform_run(quint32 seed, bool fast, bool board)
{
    run_result r;
    test_window w;
    ostrel_test::open_project(w.window, {board ? DOCUMENT_BOARD : DOCUMENT_SCHEMATIC});
    myGraphicsView* v = tab_view(w.window, 0);
    document_fixture doc(v, v->scene);
    QRandomGenerator rng(seed);
    random_selection(doc, rng, board);
    QAction* const actions[] = {w->action_rotate_r, w->action_rotate_l, w->action_mirror_h,
                                w->action_mirror_v};
    const int which = int(seed % 4);
    if (fast) {
        actions[which]->trigger();
    } else {
        const quint8 flag = which == 0 || which == 2 ? 1 : 0;
        transform_plainly(v, actions[which]->text(), which < 2, flag);
    }
    save_around_undo(v, r, true);
    return r;
}

run_result transform_board_run(quint32 seed, bool fast)
{
    return transform_run(seed, fast, true);
}

run_result transform_sheet_run(quint32 seed, bool fast)
{
    return transform_run(seed, fast, false);
}

// The selection flagged as a drag flags it and moved by a few grid steps.
run_result drag_run(quint32 seed, bool fast, bool board)
{
    run_result r;
    test_window w;
    ostrel_test::open_project(w.window, {board ? DOCUMENT_BOARD : DOCUMENT_SCHEMATIC});
    myGraphicsView* v = tab_view(w.window, 0);
    document_fixture doc(v, v->scene);
    QRandomGenerator rng(seed);
    random_selection(doc, rng, board);
    v->view_set_moving('D');
    move_offset = QPoint(5000 * (pick(rng, 9) - 4), 5000 * (pick(rng, 9) - 4) + 2500);
    if (fast)
        v->view_commit_move('D');
    else
        drag_plainly(v);
    v->view_set_moving('R');
    save_around_undo(v, r, true);
    return r;
}

run_result drag_board_run(quint32 seed, bool fast)
{
    return drag_run(seed, fast, true);
}

run_result drag_sheet_run(quint32 seed, bool fast)
{
    return drag_run(seed, fast, false);
}

// --- Delete ---

// Delete as one take-out per object, the components and orphan nodes unlisted through
// hash sets, the node links rebuilt into new lists.
class delete_plainly : public QUndoCommand
{
public:
    explicit delete_plainly(myGraphicsView* v)
        : view(v), objects(v->selected_objects), components(v->selected_components), nodes(v->selected_nodes)
    {
    }
    ~delete_plainly() override
    {
        if (!done) return;
        for (const auto& t : free_taken) delete t.record;
        for (const auto& t : part_taken) delete t.record;
        for (const auto& t : parts) delete t.record;
        for (const auto& t : orphans) delete t.record;
    }
    void redo() override
    {
        free_taken.clear();
        for (object_data* o : qAsConst(objects)) {
            int place = -1;
            if (commands::take_out(view, o, &place)) free_taken.append({o, place});
        }
        commands::revert_links(view, undo_links);
        parts = commands::unlist_components(view, QSet<myComponent*>(components.begin(), components.end()));
        QList<myComponent*> gone;
        part_taken.clear();
        for (const auto& t : qAsConst(parts)) {
            gone.append(t.record);
            for (object_data* o : t.record->objects) {
                int place = -1;
                if (commands::take_out(view, o, &place)) part_taken.append({o, place});
            }
        }
        for (myComponent* c : qAsConst(gone)) c->set_selected(0, view);
        commands::unlink_partners(view, gone, redo_links);
        rebuild_links();
        QSet<node_data*> lonely;
        for (node_data* n : qAsConst(nodes))
            if (node_is_orphan(n)) lonely.insert(n);
        orphans = commands::unlist_nodes(view, lonely);
        done = true;
        raise_view_flags(view, FLAGS_OBJECTS);
    }
    void undo() override
    {
        commands::relist_components(view, parts);
        commands::revert_links(view, redo_links);
        for (int i = part_taken.size(); i-- > 0;)
            commands::put_back(view, part_taken.at(i).record, part_taken.at(i).place, false);
        QList<myComponent*> back;
        for (const auto& t : qAsConst(parts)) {
            t.record->set_selected(1, view);
            back.append(t.record);
        }
        commands::check_links(view, back, undo_links);
        for (int i = free_taken.size(); i-- > 0;)
            commands::put_back(view, free_taken.at(i).record, free_taken.at(i).place, true);
        rebuild_links();
        commands::relist_nodes(view, orphans);
        done = false;
        raise_view_flags(view, FLAGS_OBJECTS | FLAG_SELECTED_NODES);
    }

private:
    // Each node's terminal and wires from the scene, in scene order, into new lists.
    void rebuild_links()
    {
        const QSet<node_data*> which(nodes.begin(), nodes.end());
        for (node_data* n : qAsConst(nodes)) {
            n->terminal = nullptr;
            n->wires = QList<object_data*>();
        }
        for (object_data* o : view->scene->objects()) {
            if (commands::is_terminal_kind(o->type)) {
                if (o->node1 && which.contains(o->node1)) o->node1->terminal = o;
            } else if (o->type == OBJ_WIRE) {
                if (o->node1 && which.contains(o->node1)) o->node1->wires.append(o);
                if (o->node2 && o->node2 != o->node1 && which.contains(o->node2)) o->node2->wires.append(o);
            }
        }
    }

    myGraphicsView* view;
    QList<object_data*> objects;
    QList<myComponent*> components;
    QList<node_data*> nodes;
    commands::taken_objects free_taken, part_taken;
    commands::taken_components parts;
    commands::taken_nodes orphans;
    commands::link_changes redo_links, undo_links;
    bool done = false;
};

// The linked project's board with a random selection of footprints, tracks and vias
// deleted: the parts on the sheet lose their footprints and get them back with the undo.
run_result delete_run(quint32 seed, bool fast)
{
    run_result r;
    test_window w;
    ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
    myGraphicsView* sheet = tab_view(w.window, 0);
    myGraphicsView* v = tab_view(w.window, 1);
    QRandomGenerator rng(seed);
    w->change_document(0);
    random_linked_project(sheet, v, rng);
    w->change_document(1);
    QList<object_data*> free;
    for (object_data* o : v->scene->objects())
        if (!o->owner && pick(rng, 3) == 0) free.append(o);
    QList<myComponent*> parts;
    for (myComponent* c : v->components)
        if (pick(rng, 3) == 0) parts.append(c);
    std::shuffle(free.begin(), free.end(), std::mt19937(rng.generate()));
    std::shuffle(parts.begin(), parts.end(), std::mt19937(rng.generate()));
    ostrel_test::select_objects(v, free, parts);
    if (fast) {
        w->edit_delete();
    } else {
        v->view_cancel();
        v->undo_stack.beginMacro(QCoreApplication::translate("win_main", "Delete"));
        delete_attached_tracks(v);
        v->undo_stack.push(new delete_plainly(v));
        v->undo_stack.endMacro();
    }
    save_around_undo(v, r, true);
    // The sheet's links, which the file of the board does not show.
    QList<int> links;
    for (const myComponent* c : sheet->components) links.append(v->components.indexOf(c->link));
    r.questions.append(links);
    return r;
}

// --- The table ---

struct command_form
{
    const char* name;
    run_result (*run)(quint32 seed, bool fast);
    bool children_made;  // the command is a macro of steps, as many in both forms
    bool same_children;
    bool asks;           // it asks questions, more than one
};

const command_form command_forms[] = {
    {"joining the selected nodes is one search per node", join_run, true, true, false},
    {"changing the side of many footprints is one command each", side_run, false, false, false},
    {"the tracks on the selected pads go as one wire after the other", tracks_run, false, true, false},
    {"clean up finds each group as a flood over what is left", clean_up_run, false, false, true},
    {"select net takes the wires of the net the plain floods give", select_net_run, false, false, false},
    {"update netlist links, numbers and spreads the nets as plainly", update_netlist_run, false, false,
     false},
    {"turning or mirroring a board's selection is one command per record", transform_board_run, false, false,
     false},
    {"turning or mirroring a sheet's selection is one command per record", transform_sheet_run, false, false,
     false},
    {"a board's drag is one command per record", drag_board_run, false, false, false},
    {"a sheet's drag is one command per record", drag_sheet_run, false, false, false},
    {"delete takes each record out on its own", delete_run, false, false, false},
};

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

    void the_fast_form_gives_what_the_straightforward_one_gives_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<quint32>("seed");
        for (int f = 0; f < int(std::size(command_forms)); ++f)
            for (quint32 s : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
                QTest::newRow(qPrintable(QStringLiteral("%1, seed %2").arg(QLatin1String(command_forms[f].name)).arg(s)))
                    << f << ostrel_test::seed_or_environment(s);
    }
    void the_fast_form_gives_what_the_straightforward_one_gives()
    {
        QFETCH(int, form);
        QFETCH(quint32, seed);
        const command_form& command = command_forms[form];
        const live_counts before = live_now();
        const run_result reference = command.run(seed, false);
        const run_result fast = command.run(seed, true);
        if (command.asks) QVERIFY(reference.questions.size() > 1);
        compare_runs(fast, reference, seed);
        if (command.children_made) QVERIFY(fast.children > 0);
        if (command.same_children) QCOMPARE(fast.children, reference.children);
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

    // The index hands out components as a walk of the documents in their order, and of
    // each document's list, meets them: any components sorted, and those of a part.
    void components_come_in_the_order_a_walk_of_the_documents_meets_them_data() { seeds_data(); }
    void components_come_in_the_order_a_walk_of_the_documents_meets_them()
    {
        QFETCH(quint32, seed);
        const live_counts before = live_now();
        {
            test_window w;
            ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
            myGraphicsView* sheet = tab_view(w.window, 0);
            myGraphicsView* board = tab_view(w.window, 2);
            QRandomGenerator rng(seed);
            w->change_document(0);
            random_linked_project(sheet, board, rng);
            // The second sheet lists gates of the same parts.
            myGraphicsView* second = tab_view(w.window, 1);
            for (myComponent* c : sheet->components)
                if (pick(rng, 2) == 0) {
                    myComponent* gate = new myComponent;
                    gate->idstamp = c->idstamp;
                    second->components.append(gate);
                }
            w->change_document(2);
            const QList<myGraphicsView*> views = graphic_views;
            QVector<myComponent*> all;
            for (myGraphicsView* v : views)
                all += QVector<myComponent*>(v->components.begin(), v->components.end());
            QVERIFY(all.size() > 20);
            const commands::component_index& index = commands::component_index::current(board);
            for (int trial = 0; trial < 20; ++trial) {
                QVector<myComponent*> some;
                for (myComponent* c : all)
                    if (pick(rng, 3) == 0) some.append(c);
                const QSet<myComponent*> chosen(some.begin(), some.end());
                std::shuffle(some.begin(), some.end(), std::mt19937(rng.generate()));
                index.sort_listed(some);
                QVector<myComponent*> walked;
                for (myGraphicsView* v : views)
                    for (myComponent* c : v->components)
                        if (chosen.contains(c)) walked.append(c);
                QCOMPARE(some, walked);

                const qint32 idstamp = all.at(int(rng.bounded(all.size())))->idstamp;
                QVector<myComponent*> of_part;
                for (myGraphicsView* v : views)
                    for (myComponent* c : v->components)
                        if (c->idstamp == idstamp) of_part.append(c);
                QCOMPARE(index.listed_of_part(idstamp), of_part);
            }
            commands::component_index::forget();
            for (myComponent* c : second->components) delete c;
            second->components.clear();
        }
        QCOMPARE(live_now(), before);
    }
};

OSTREL_TEST_MAIN(test_many_record_commands)
#include "test_many_record_commands.moc"
