/*
 * Computes nets, copper islands and ratsnest lines by brute force, and builds random boards to run
 * them on. Results are written into the net_id and island fields of the objects and nodes
 * themselves, where 0 is no net, a positive number is a net and -1 is a conflict. The ratsnest
 * reads both node nets and islands, so run reference_board_nets and reference_copper_islands
 * before reference_ratsnest. connectivity_of and restore_connectivity copy those fields out and
 * back, so that two passes can start from the same board.
 */
#include "support/connectivity_reference.h"

#include "support/fixtures.h"

#include "app/globals.h"
#include "model/tables.h"
#include "editor/view.h"
#include "model/clearance.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QSet>

#include <algorithm>

namespace ostrel_test {

namespace {

bool copper(const object_data* o)
{
    return o->on_layers(LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
}

// Callers keep a touch_clearances object alive while they flood, and the answer is to be read
// under it.
bool touch(const object_data* a, const object_data* b)
{
    return !objects_keep_clearance(a, b);
}

// Carries a net along wires through free nodes and vias, and stops at any other terminal, so a pad
// never takes its neighbour's net. Nodes that already have the net are skipped, which ends loops
// of tracks. A different net is overwritten: when pads of nets 3 and 5 meet at a free node, the
// node keeps the net of the pad that comes later in the object list.
void spread_net(node_data* node, qint32 net)
{
    node->net_id = net;
    for (object_data* w : node->wires) {
        node_data* other = w->node1 == node ? w->node2 : w->node1;
        if (!other || other->net_id == net) continue;
        if (!other->terminal || other->terminal->type == OBJ_VIA) spread_net(other, net);
    }
}

// A pad of a footprint that has no schematic part (idstamp 0 or below) or of none.
bool board_only_pad(const node_data* n)
{
    const object_data* t = n ? n->terminal : nullptr;
    return t && t->type == OBJ_PAD && (!t->owner || t->owner->idstamp <= 0);
}

// Spreads the net of start to touching copper. Copper without a net takes it and floods on. An
// ownerless object of another net becomes -1 and the walk continues. An owned object of another
// net turns start into -1 and ends the walk, and becomes -1 itself only if start is owned too. So
// a free track of net 2 that touches a footprint pad of net 3 becomes -1 while the pad keeps 3.
// The outcome depends on object order.
void flood_net(object_data* start)
{
    if (start->net_id <= 0) return;
    for (object_data* p : active_scene->objects()) {
        if (!copper(p) || p->net_id == start->net_id || !touch(start, p)) continue;
        if (p->net_id == 0) {
            p->net_id = start->net_id;
            flood_net(p);
        } else if (p->net_id > 0 && !p->owner) {
            p->net_id = -1;
        } else if (p->net_id > 0) {
            start->net_id = -1;
            if (start->owner) p->net_id = -1;
            return;
        }
    }
}

// Islands ignore nets: touching is enough. The caller numbers start beforehand, and the test for a
// positive island then keeps the recursion from returning to it.
void flood_island(object_data* start)
{
    for (object_data* p : active_scene->objects()) {
        if (!copper(p) || p->island > 0 || !touch(start, p)) continue;
        p->island = start->island;
        flood_island(p);
    }
}

// Squared distance in 64 bits; points beyond the scene, whose square would overflow,
// all lie at one distance just below the start value.
qint64 distance(const node_data* a, const node_data* b)
{
    const qint64 dx = qint64(a->point.x()) - b->point.x(), dy = qint64(a->point.y()) - b->point.y();
    // The sum is tried in double first, since the 64-bit one could overflow: the limit of 9e18
    // lies just under the qint64 maximum of about 9.22e18. A dx of 3000000000 alone reaches it.
    if (double(dx) * double(dx) + double(dy) * double(dy) >= 9e18) return 9000000000000000000LL - 1;
    return dx * dx + dy * dy;
}

// Grows a spanning tree over the islands of one net, starting with the island of its first pad.
// Each round adds the shortest line from a remaining pad to a tree pad, then takes in that pad's
// whole island, as its pads are already joined by copper. Pads on three islands thus give two
// lines, and pads on one island give none.
void net_lines(qint32 net, QVector<ratsnest_line>& lines)
{
    QList<const object_data*> remaining, tree;
    for (const object_data* o : active_scene->objects())
        if (o->type == OBJ_PAD && o->node1 && o->node1->net_id == net) remaining.append(o);
    if (remaining.isEmpty()) return;
    const auto move_island = [&](qint32 island) {
        // The index stays put after takeAt, because the next pad has moved into that place.
        for (int i = 0; i < remaining.size();)
            if (remaining[i]->island == island)
                tree.append(remaining.takeAt(i));
            else
                ++i;
    };
    move_island(remaining.first()->island);
    while (!remaining.isEmpty()) {
        // A capped distance is one less than this, so even the farthest pair is accepted and
        // r_best and t_best are set.
        qint64 best = 9000000000000000000LL;
        const object_data *r_best = nullptr, *t_best = nullptr;
        for (const object_data* r : remaining)
            for (const object_data* t : tree) {
                const qint64 d = distance(r->node1, t->node1);
                // The strict comparison lets the first of several equal pairs win, so ties are
                // settled by the order of both lists.
                if (d < best) {
                    best = d;
                    r_best = r;
                    t_best = t;
                }
            }
        lines.append({net, r_best->node1, t_best->node1});
        move_island(r_best->island);
    }
}

} // namespace

void reference_board_nets(myGraphicsView* board)
{
    // Only stored nets with a source survive: those of pads whose footprint is linked, and of
    // nodes with a terminal that is neither pad nor via. Free nodes, vias and unlinked pads start
    // at 0 and must get their net through wires.
    for (node_data* n : board->nodes) {
        const object_data* t = n->terminal;
        if (!t || t->type == OBJ_VIA || (t->type == OBJ_PAD && (!t->owner || !t->owner->link))) n->net_id = 0;
    }
    for (const object_data* o : active_scene->objects())
        if (o->type == OBJ_PAD && o->node1 && o->node1->net_id != 0) spread_net(o->node1, o->node1->net_id);

    const touch_clearances zero;
    for (object_data* o : active_scene->objects()) {
        if (o->type == OBJ_WIRE) {
            // A missing end counts as net 0. Apart from the board-only cases, ends of 3 and 3 give
            // 3, while 3 and 0, or 3 and 5, give -1.
            const qint32 net1 = o->node1 ? o->node1->net_id : 0, net2 = o->node2 ? o->node2->net_id : 0;
            // A track to a mounting hole or test point takes the net of its other end.
            if (board_only_pad(o->node2))
                o->net_id = net1;
            else if (board_only_pad(o->node1))
                o->net_id = net2;
            else
                o->net_id = net1 == net2 ? net1 : -1;
        } else if (o->type == OBJ_PAD || o->type == OBJ_VIA) {
            o->net_id = o->node1 ? o->node1->net_id : 0;
        } else {
            // Shapes have no node to take a net from, so they start empty and can get one only
            // from the flood below. This also clears stale nets.
            o->net_id = 0;
        }
    }
    // The net is tested when the object's turn comes, so one that an earlier flood set to -1 no
    // longer spreads, and one that just gained a net floods again.
    for (object_data* o : active_scene->objects())
        if (copper(o) && o->net_id > 0) flood_net(o);
}

void reference_copper_islands()
{
    const touch_clearances zero;
    for (object_data* o : active_scene->objects()) o->island = -1;
    qint32 counter = 1;
    // Numbers run from 1 in the order of each island's first object. Objects off copper keep -1.
    for (object_data* o : active_scene->objects()) {
        if (!copper(o) || o->island > 0) continue;
        o->island = counter++;
        flood_island(o);
    }
}

QVector<ratsnest_line> reference_ratsnest()
{
    QVector<ratsnest_line> lines;
    QList<qint32> nets;
    for (const object_data* o : active_scene->objects())
        if (o->type == OBJ_PAD && o->node1 && o->node1->net_id > 0 && !nets.contains(o->node1->net_id))
            nets.append(o->node1->net_id);
    // Ascending nets fix the order of the lines, which ratsnest_difference compares position by
    // position.
    std::sort(nets.begin(), nets.end());
    for (qint32 net : nets) net_lines(net, lines);
    return lines;
}

connectivity_state connectivity_of(const myGraphicsView* board)
{
    connectivity_state s;
    for (const object_data* o : board->scene->objects()) {
        s.object_nets.append(o->net_id);
        s.islands.append(o->island);
    }
    for (const node_data* n : board->nodes) s.node_nets.append(n->net_id);
    return s;
}

void restore_connectivity(myGraphicsView* board, const connectivity_state& state)
{
    const QVector<object_data*>& objects = board->scene->objects();
    // Values are matched by index, so the lists must hold the same objects and nodes in the same
    // order as when the state was taken. An index past its end gives 0.
    for (int i = 0; i < objects.size(); ++i) {
        objects[i]->net_id = state.object_nets.value(i);
        objects[i]->island = state.islands.value(i);
    }
    for (int i = 0; i < board->nodes.size(); ++i) board->nodes[i]->net_id = state.node_nets.value(i);
}

QString ratsnest_difference(const QVector<ratsnest_line>& got, const QVector<ratsnest_line>& expected)
{
    for (int i = 0; i < std::max(got.size(), expected.size()); ++i) {
        if (i < got.size() && i < expected.size() && got[i].net_id == expected[i].net_id &&
            got[i].from == expected[i].from && got[i].to == expected[i].to)
            continue;
        const auto text = [](const QVector<ratsnest_line>& lines, int k) {
            if (k >= lines.size()) return QStringLiteral("none");
            const ratsnest_line& l = lines[k];
            return QStringLiteral("net %1 (%2,%3)->(%4,%5)")
                .arg(l.net_id)
                .arg(l.from->point.x())
                .arg(l.from->point.y())
                .arg(l.to->point.x())
                .arg(l.to->point.y());
        };
        return QStringLiteral("line %1 of %2/%3: %4, expected %5")
            .arg(i)
            .arg(got.size())
            .arg(expected.size())
            .arg(text(got, i), text(expected, i));
    }
    return QString();
}

random_board_shape many_nets_shape(int tracks)
{
    random_board_shape shape;
    shape.footprints = 60;
    shape.nets = 25;
    shape.tracks = tracks;
    return shape;
}

random_board_shape coarse_grid_shape()
{
    // Footprint origins fall on 17 by 17 grid points, from -40000 to 40000 on each axis, which
    // crowds 60 footprints together.
    random_board_shape shape;
    shape.footprints = 60;
    shape.grid = 5000;
    shape.extent = 8;
    shape.nets = 3;
    return shape;
}

random_board_shape one_huge_net_shape(int footprints, int nets, int tracks, int extent)
{
    random_board_shape shape;
    shape.footprints = footprints;
    shape.nets = nets;
    shape.huge_net_percent = 70;
    shape.tracks = tracks;
    shape.extent = extent;
    return shape;
}

// Every pick advances random, so adding, removing or moving one changes all that follows for the
// same seed.
void fill_random_board(document_fixture& board, const random_board_shape& shape, std::mt19937& random,
                       myComponent* part)
{
    const auto pick = [&random](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    const auto chance = [&pick](int percent) { return pick(0, 99) < percent; };
    const auto coordinate = [&] { return pick(-shape.extent, shape.extent) * shape.grid; };
    const auto layer = [&] { return quint8(chance(50) ? LAYER_COPPER_TOP : LAYER_COPPER_BOTTOM); };
    const auto pad_net = [&] {
        // At 70 percent, 30 pads in 100 pass this line: about 3 get no net and 27 are spread over
        // all nets, net 1 included.
        if (chance(shape.huge_net_percent)) return 1;
        return chance(10) ? 0 : pick(1, std::max(1, shape.nets));
    };

    QVector<node_data*> ends;
    for (int f = 0; f < shape.footprints; ++f) {
        // Mostly linked parts, some whose part is gone, some board-only (mounting holes).
        const int kind = pick(0, 9);
        myComponent* c = board.component(QStringLiteral("U"), QStringLiteral("U%1").arg(f + 1), QString());
        // Kind 0 has no idstamp but keeps its link, so its pads hold their nets and still count as
        // board-only for tracks. Kind 1 has no link, so a rebuild clears its pad nets. The other
        // eight kinds have both.
        c->idstamp = kind == 0 ? 0 : f + 1;
        if (kind != 1) c->link = part;
        const int x = coordinate(), y = coordinate();
        for (int k = pick(1, 4); k > 0; --k) {
            node_data* n = board.node(x + pick(-2, 2) * shape.grid, y + pick(-2, 2) * shape.grid);
            n->net_id = pad_net();
            const bool through = chance(70);
            const quint8 l = layer();
            board.pad(chance(97) ? c : nullptr, n, k, pick(1, 4) * 1000, pick(1, 4) * 1000, 800,
                      through ? quint8(LAYER_COPPER_TOP) : l, through ? quint8(LAYER_COPPER_BOTTOM) : l,
                      qint8(pick(0, 2)));
            ends.append(n);
        }
        if (chance(15)) {
            object_data* drawing = board.object(OBJ_POLYGON, layer());
            drawing->points = {QPoint(x, y), QPoint(x + shape.grid, y), QPoint(x, y + shape.grid)};
            drawing->fillpolygon = 1;
            c->append_object(drawing);
        }
    }
    for (int v = 0; v < shape.vias; ++v) {
        node_data* n = board.node(coordinate(), coordinate());
        // The range runs two past the pad nets, so some stray nets belong to no pad at all.
        n->net_id = chance(30) ? pick(1, shape.nets + 2) : 0;
        board.via(n, pick(2, 5) * 1000, 800);
        ends.append(n);
    }
    for (int t = 0; t < shape.tracks; ++t) {
        node_data* a = !ends.isEmpty() && chance(70) ? ends[pick(0, ends.size() - 1)] : nullptr;
        if (!a) {
            a = board.node(coordinate(), coordinate());
            a->net_id = chance(20) ? pick(1, shape.nets) : 0;
            ends.append(a);
        }
        node_data* b = nullptr;
        if (chance(60) && !ends.isEmpty()) b = ends[pick(0, ends.size() - 1)];
        // A track from a node to itself is replaced by one to a new node. The offset can still be
        // 0 in both directions, giving two nodes on one point.
        if (!b || b == a) {
            b = board.node(a->point.x() + pick(-6, 6) * shape.grid, a->point.y() + pick(-6, 6) * shape.grid);
            ends.append(b);
        }
        board.wire(a, b, layer(), pick(0, 4) * 500);
    }
    for (int s = 0; s < shape.shapes; ++s) {
        object_data* o = board.object(chance(70) ? OBJ_POLYGON : OBJ_RECTANGLE, layer());
        const int x = coordinate(), y = coordinate();
        o->point1 = QPoint(x, y);
        o->width = pick(1, 4) * shape.grid;
        o->height = pick(1, 4) * shape.grid;
        // Points are filled in for rectangles too, and the width and height for polygons.
        for (int k = pick(3, 5); k > 0; --k)
            o->points.append(QPoint(x + pick(-3, 3) * shape.grid, y + pick(-3, 3) * shape.grid));
        o->penwidth = pick(0, 2) * 500;
        o->fillpolygon = quint8(pick(0, 1));
        o->net_id = pick(-1, 3); // stale: a rebuild sets it again
    }
    for (int k = 0; k < shape.off_copper && !ends.isEmpty(); ++k) {
        node_data* a = ends[pick(0, ends.size() - 1)];
        node_data* b = board.node(a->point.x() + pick(-3, 3) * shape.grid, a->point.y() + pick(-3, 3) * shape.grid);
        b->net_id = pick(0, shape.nets);
        ends.append(b);
        if (chance(50)) {
            board.wire(a, b, chance(50) ? quint8(LAYER_SILK_TOP) : quint8(LAYER_BOARD), pick(0, 4) * 500)->net_id = -1;
        } else {
            object_data* t = board.pad(nullptr, b, 1, 2000, 2000, 0, LAYER_SILK_BOTTOM, LAYER_SILK_BOTTOM, 0);
            t->net_id = pick(-1, 3);
        }
    }
    // Silk, never copper.
    board.object(OBJ_RECTANGLE, LAYER_SILK_TOP)->width = shape.grid;
    // Bounds come last, because widths, points and pen widths are set after the objects are made.
    for (object_data* o : board.scene->objects()) o->update_bounds(active_view, file_type);
}

} // namespace ostrel_test
