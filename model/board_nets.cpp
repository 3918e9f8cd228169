// Nets spread from the pads through wires and touching copper, and the copper islands.
// The floods run on explicit stacks: a chain of touching tracks can be tens of thousands
// of objects long, far deeper than the call stack allows. Each frame keeps the copper
// near its object (in list order, as the index hands it out) and how far its scan has
// gone, so the objects are visited exactly as a recursion over the list would visit
// them; nets are read at the moment each object's turn comes. An island is the same set
// in any order of visits, and its flood keeps a plain stack; a whole numbering of a big
// board tests its touching pairs on several threads instead. Where the ratsnest keeps
// islands that stand for the copper, the nets are spread over them without a flood of
// the islands that hold one net.
#include "model/board_nets.h"

#include "model/clearance.h"
#include "model/component.h"
#include "model/copper_index.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/prefetch.h"
#include "model/ratsnest.h"
#include "model/scene.h"
#include "model/scratch_room.h"

#include <QHash>

#include <atomic>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

bool touch(const object_data* a, const object_data* b)
{
    return !objects_keep_clearance(a, b);
}

// The index the floods of a scene ask: the scope's, while it knows the list's order (the
// order decides results), or one of its own.
class scene_copper
{
public:
    explicit scene_copper(const myGraphicsScene* scene)
    {
        index_ = scoped_copper_index(scene);
        if (!index_ || !index_->ordered()) {
            own_.build(scene);
            index_ = &own_;
        }
    }
    // Without a scope's index, the caller's walk of the scene's list in order hands
    // every object to take(), and finish() packs the index; a scope's index is used as
    // it is.
    scene_copper(const myGraphicsScene* scene, bool by_walk)
    {
        index_ = scoped_copper_index(scene);
        if (!index_ || !index_->ordered()) {
            own_.build_begin(scene);
            index_ = &own_;
            walking_ = by_walk;
        }
    }
    void take(object_data* object)
    {
        if (walking_) own_.build_take(object);
    }
    void finish()
    {
        if (walking_) own_.build_end();
        walking_ = false;
    }
    const copper_index& index() const { return *index_; }

private:
    copper_index own_;
    copper_index* index_ = nullptr;
    bool walking_ = false;
};

// The frames of a flood. One stack serves every flood of a pass: its candidate lists
// are kept per depth and reused, so that a pass allocates only while a flood goes
// deeper than any before it.
class flood_stack
{
public:
    explicit flood_stack(const copper_index& index) : index_(index) {}

    void push(object_data* object)
    {
        const size_t depth = frames_.size();
        if (near_.size() == depth) near_.emplace_back();
        std::vector<object_data*>& near = near_[depth];
        near.clear();
        index_.visit_near(object->bounds, widest_clearance(), [&near](object_data* p, int) {
            // Each is tested soon: its net, then its bounds.
            prefetch_head(p);
            prefetch_field(p, &object_data::bounds);
            near.push_back(p);
            return true;
        });
        frames_.push_back({object, 0});
    }
    // The object of the innermost scan and the next object of its turn, or false when
    // the scan is over (its frame is then gone).
    bool next(object_data*& start, object_data*& candidate)
    {
        frame& f = frames_.back();
        const std::vector<object_data*>& near = near_[frames_.size() - 1];
        if (f.next >= near.size()) {
            frames_.pop_back();
            return false;
        }
        start = f.object;
        candidate = near[f.next++];
        return true;
    }
    // Ends the innermost scan before its last object.
    void stop() { frames_.pop_back(); }
    bool empty() const { return frames_.empty(); }

private:
    struct frame
    {
        object_data* object;
        size_t next;
    };
    const copper_index& index_;
    std::vector<frame> frames_;
    std::vector<std::vector<object_data*>> near_;
};

void flood_net(flood_stack& stack, object_data* first)
{
    if (first->net_id <= 0) return;
    stack.push(first);
    object_data *s = nullptr, *p = nullptr;
    while (!stack.empty()) {
        if (!stack.next(s, p)) continue;
        const qint32 net = s->net_id;
        // Copper of the spreading net, and conflicts, are passed by.
        if (p->net_id == net || p->net_id < 0 || !touch(s, p)) continue;
        if (p->net_id == 0) {
            p->net_id = net;
            stack.push(p);
        } else if (!p->owner) {
            // Free copper (tracks, vias, shapes) that joins two nets is the conflict.
            p->net_id = -1;
        } else {
            // A footprint's copper keeps its net against free copper; two footprints'
            // copper of different nets touching are both wrong.
            s->net_id = -1;
            if (s->owner) p->net_id = -1;
            stack.stop();
        }
    }
}

// An island is what its first object reaches through copper that touches, whatever the
// order the flood takes: unlike a net's, it needs no recursion's order, and keeps one
// entry per object found and not yet scanned instead of a frame of candidates per depth.
class island_stack
{
public:
    explicit island_stack(const copper_index& index) : index_(index) {}

    void flood(object_data* first)
    {
        pending_.clear();
        pending_.push_back(first);
        while (!pending_.empty()) {
            object_data* s = pending_.back();
            pending_.pop_back();
            near_.clear();
            index_.visit_near(s->bounds, widest_clearance(), [this](object_data* p, int) {
                // Each is tested soon: its island, then its bounds.
                prefetch_head(p);
                prefetch_field(p, &object_data::bounds);
                near_.push_back(p);
                return true;
            });
            for (object_data* p : near_) {
                if (p->island > 0 || !touch(s, p)) continue;
                p->island = s->island;
                pending_.push_back(p);
            }
        }
    }

private:
    const copper_index& index_;
    std::vector<object_data*> pending_;
    std::vector<object_data*> near_;
};

bool on_board_only_pad(const node_data* node)
{
    return node && node->terminal && is_board_only_pad(node->terminal);
}

// A wire's own net: that of its ends when they agree, -1 when they differ. The pad of
// a footprint that has no schematic part carries no net, so a wire ending there takes
// the net of its other end: tracks to mounting holes and test points are no conflict.
qint32 wire_net(const object_data* w)
{
    const qint32 net1 = w->node1 ? w->node1->net_id : 0;
    const qint32 net2 = w->node2 ? w->node2->net_id : 0;
    // Ends that agree give their net whichever end is such a pad.
    if (net1 == net2) return net1;
    if (on_board_only_pad(w->node2)) return net1;
    if (on_board_only_pad(w->node1)) return net2;
    return net1 == net2 ? net1 : -1;
}

} // namespace

bool is_board_only_pad(const object_data* object)
{
    return object->type == OBJ_PAD && (!object->owner || object->owner->idstamp <= 0);
}

void propagate_net(node_data* node, qint32 net)
{
    if (!node) return;
    // Depth first through each node's wires in order, as a recursion would go.
    struct frame
    {
        node_data* node;
        int wire;
    };
    // Kept for the run: the rebuild spreads from every pad in turn.
    static std::vector<frame> stack;
    stack.clear();
    node->net_id = net;
    stack.push_back({node, 0});
    while (!stack.empty()) {
        frame& f = stack.back();
        if (f.wire >= f.node->wires.size()) {
            stack.pop_back();
            continue;
        }
        const object_data* w = f.node->wires.at(f.wire++);
        if (!w) continue;
        node_data* other = w->node1 == f.node ? w->node2 : w->node1;
        if (!other || other->net_id == net) continue;
        if (other->terminal && other->terminal->type != OBJ_VIA) continue;
        other->net_id = net;
        stack.push_back({other, 0}); // f is not used past this point
    }
}

namespace {

bool takes_net_from_nodes(const object_data* o)
{
    return o->type == OBJ_WIRE || o->type == OBJ_PAD || o->type == OBJ_VIA;
}

// The net a wire, pad or via has from its nodes alone.
qint32 net_from_nodes(const object_data* o)
{
    if (o->type == OBJ_WIRE) return wire_net(o);
    return o->node1 ? o->node1->net_id : 0;
}

// The wires, pads and vias take their nets from their nodes (the list order does not
// matter: each reads only nodes).
void take_nets_from_nodes(const QVector<object_data*>& from_nodes)
{
    const int count = from_nodes.size();
    for (int i = 0; i < count; ++i) {
        if (i + 2 * record_prefetch_distance < count) prefetch_head(from_nodes.at(i + 2 * record_prefetch_distance));
        if (i + record_prefetch_distance < count) {
            const object_data* ahead = from_nodes.at(i + record_prefetch_distance);
            prefetch_head(ahead->node1);
            prefetch_head(ahead->node2);
        }
        object_data* o = from_nodes.at(i);
        o->net_id = net_from_nodes(o);
    }
}

// Each copper object of a positive net, in list order, spreads it through the copper
// that touches it.
void flood_nets(const copper_index& copper)
{
    flood_stack stack(copper);
    // The index holds the copper in list order.
    copper.for_each([&stack](object_data* o, int) {
        if (o->net_id > 0) flood_net(stack, o);
    });
}

void spread_copper_nets(const QVector<object_data*>& from_nodes, const copper_index& copper)
{
    take_nets_from_nodes(from_nodes);
    flood_nets(copper);
}

// The same spreading where every copper object's island stands for the copper as it is,
// given the copper in list order with its islands, and the objects off the copper that
// take their nets from their nodes. A flood never leaves the island it starts on: what
// it changes touches what it came from, and what does not touch is passed by whatever
// its net. So each island takes its nets alone, and where its copper has from its nodes
// one positive net and otherwise none (no conflict, no second net), every flood on it
// ends with all of it in that net, whatever the order: each object of the net floods at
// its turn through the copper without one, and every such object is reached through
// such objects from one of the net. An island without a positive net starts no flood
// and keeps its nets. Only the islands left, with two nets or a conflict, are flooded as
// the list has them, through an index of their copper alone (in list order, as the
// whole index would hand it out).
void spread_copper_nets_by_islands(const QVector<object_data*>& off_copper, const QVector<object_data*>& copper,
                                   const std::vector<qint32>& islands_of_copper, qint32 highest)
{
    take_nets_from_nodes(off_copper);
    const int count = copper.size();
    // The islands as dense numbers: a kept numbering hands out fresh ones after every
    // edit and may leave gaps.
    std::vector<int> island_of(static_cast<size_t>(count));
    int islands = 0;
    if (size_t(highest) <= 2 * size_t(count) + 1024) {
        std::vector<int> dense(size_t(highest) + 1, -1);
        for (int i = 0; i < count; ++i) {
            int& d = dense[size_t(islands_of_copper[size_t(i)])];
            if (d < 0) d = islands++;
            island_of[size_t(i)] = d;
        }
    } else {
        QHash<qint32, int> dense;
        for (int i = 0; i < count; ++i) {
            auto known = dense.find(islands_of_copper[size_t(i)]);
            if (known == dense.end()) known = dense.insert(islands_of_copper[size_t(i)], islands++);
            island_of[size_t(i)] = known.value();
        }
    }
    // The copper's nets from its nodes, and per island 0 (no positive net yet) or its
    // one net, and whether it needs the flood.
    std::vector<qint32> net_of_copper(static_cast<size_t>(count));
    std::vector<qint32> net_of(size_t(islands), 0);
    std::vector<bool> needs_flood(size_t(islands), false);
    for (int i = 0; i < count; ++i) {
        if (i + 2 * record_prefetch_distance < count) {
            const object_data* ahead = copper.at(i + 2 * record_prefetch_distance);
            prefetch_head(ahead);
            prefetch_field(ahead, &object_data::type);
            prefetch_field(ahead, &object_data::net_id);
        }
        if (i + record_prefetch_distance < count) {
            const object_data* ahead = copper.at(i + record_prefetch_distance);
            prefetch_head(ahead->node1);
            prefetch_head(ahead->node2);
        }
        object_data* o = copper.at(i);
        const qint32 net = takes_net_from_nodes(o) ? net_from_nodes(o) : 0;
        o->net_id = net;
        net_of_copper[size_t(i)] = net;
        if (net == 0) continue;
        const size_t d = size_t(island_of[size_t(i)]);
        if (net < 0 || (net_of[d] != 0 && net_of[d] != net))
            needs_flood[d] = true;
        else
            net_of[d] = net;
    }
    QVector<object_data*> flooded;
    for (int i = 0; i < count; ++i) {
        const size_t d = size_t(island_of[size_t(i)]);
        if (net_of[d] == 0) continue;
        if (needs_flood[d])
            flooded.append(copper.at(i));
        else if (net_of_copper[size_t(i)] != net_of[d])
            copper.at(i)->net_id = net_of[d];
    }
    if (flooded.isEmpty()) return;
    copper_index index;
    index.build(flooded);
    flood_nets(index);
}

// The islands as the floods of number_copper_islands number them, with the touch tests
// shared out to several threads. Two copper objects touch or not whichever is tested
// against the other (the pair test takes both the same way round), so an island is a
// group of copper joined by touching pairs, and a flood from the first of it in list
// order, which numbers it, reaches all of it. Each pair near enough to be asked about is
// looked at once, from its earlier object, on whichever thread takes that stretch of
// the index: a pair already in one group is passed by, one that touches joins their
// groups. The groups are then numbered in the order of their first objects.
class copper_groups
{
public:
    explicit copper_groups(int orders) : parent_(new std::atomic<int>[size_t(orders)])
    {
        for (int k = 0; k < orders; ++k) parent_[size_t(k)].store(k, std::memory_order_relaxed);
    }

    // The group's smallest order. Every link points to a smaller order, and one that
    // skips a step (the other threads may be joining meanwhile) still points into the
    // same group.
    int root(int k) const
    {
        for (;;) {
            int p = parent_[size_t(k)].load(std::memory_order_relaxed);
            if (p == k) return k;
            const int g = parent_[size_t(p)].load(std::memory_order_relaxed);
            if (g != p) parent_[size_t(k)].compare_exchange_weak(p, g, std::memory_order_relaxed);
            k = g;
        }
    }

    void join(int a, int b)
    {
        for (;;) {
            a = root(a);
            b = root(b);
            if (a == b) return;
            if (a > b) std::swap(a, b);
            // The larger root goes under the smaller, unless another thread moved it.
            int expected = b;
            if (parent_[size_t(b)].compare_exchange_strong(expected, a, std::memory_order_acq_rel)) return;
        }
    }

private:
    std::unique_ptr<std::atomic<int>[]> parent_;
};

void number_islands_on_threads(const copper_index& index, int threads, qint32& counter)
{
    const int orders = index.orders();
    const qint64 reach = widest_clearance();
    constexpr int stretch = 512;
    std::atomic<int> next{0};
    copper_groups groups(orders);
    const auto test_pairs = [&] {
        std::vector<int> near;
        for (int from; (from = next.fetch_add(stretch)) < orders;) {
            const int to = std::min(orders, from + stretch);
            for (int s = from; s < to; ++s) {
                if (s + record_prefetch_distance < to) {
                    const object_data* ahead = index.object_of(s + record_prefetch_distance);
                    prefetch_head(ahead);
                    prefetch_field(ahead, &object_data::bounds);
                }
                if (!index.live(s)) continue;
                const object_data* so = index.object_of(s);
                index.near_into(so->bounds, reach, near);
                for (int p : near) {
                    if (p <= s || groups.root(p) == groups.root(s)) continue;
                    if (touch(so, index.object_of(p))) groups.join(s, p);
                }
            }
        }
    };
    {
        std::vector<std::thread> helpers;
        helpers.reserve(size_t(threads - 1));
        // A thread that cannot be started leaves its share to those that run: the
        // stretches go to whoever asks next.
        try {
            for (int t = 1; t < threads; ++t) helpers.emplace_back(test_pairs);
        } catch (const std::system_error&) {
        }
        test_pairs();
        for (std::thread& t : helpers) t.join();
    }
    std::vector<qint32> number(static_cast<size_t>(orders), 0);
    for (int k = 0; k < orders; ++k) {
        if (!index.live(k)) continue;
        qint32& n = number[size_t(groups.root(k))];
        if (n == 0) n = counter++;
        index.object_of(k)->island = n;
    }
}

// Kept for the run: every rebuild needs one as long as the board's list.
QVector<object_data*>& scratch_from_nodes()
{
    static QVector<object_data*> list;
    list.clear();
    return list;
}

QVector<object_data*>& scratch_copper()
{
    static QVector<object_data*> list;
    list.clear();
    return list;
}

quint64 spread_by_islands = 0;

} // namespace

void assign_copper_nets(myGraphicsScene* scene)
{
    if (!scene) return;
    const touch_clearances zero;
    scene_copper copper(scene, true);
    QVector<object_data*>& from_nodes = scratch_from_nodes();
    const large_room_given_back<QVector<object_data*>> from_nodes_back(from_nodes);
    const QVector<object_data*>& objects = scene->objects();
    const int count = objects.size();
    for (int i = 0; i < count; ++i) {
        if (i + record_prefetch_distance < count) {
            const object_data* ahead = objects.at(i + record_prefetch_distance);
            prefetch_head(ahead);
            prefetch_field(ahead, &object_data::bounds);
        }
        object_data* o = objects.at(i);
        copper.take(o);
        if (takes_net_from_nodes(o))
            from_nodes.append(o);
        else
            o->net_id = 0;
    }
    copper.finish();
    spread_copper_nets(from_nodes, copper.index());
}

void flood_copper_net(myGraphicsScene* scene, object_data* start)
{
    if (!scene || !start) return;
    const scene_copper copper(scene);
    flood_stack stack(copper.index());
    flood_net(stack, start);
}

int copper_for_threaded_islands = 16384;

namespace {
quint64 islands_written = 0;
qint32 highest_island = 0;
}

void note_copper_islands_written()
{
    ++islands_written;
}

quint64 copper_islands_written()
{
    return islands_written;
}

qint32 highest_island_numbered()
{
    return highest_island;
}

void number_copper_islands(myGraphicsScene* scene)
{
    if (!scene) return;
    const touch_clearances zero;
    // One walk of the list clears every island and indexes the copper (in list order).
    scene_copper copper(scene, true);
    const QVector<object_data*>& objects = scene->objects();
    const int count = objects.size();
    for (int i = 0; i < count; ++i) {
        if (i + record_prefetch_distance < count) {
            const object_data* ahead = objects.at(i + record_prefetch_distance);
            prefetch_field(ahead, &object_data::island);
            prefetch_field(ahead, &object_data::bounds);
            prefetch_field(ahead, &object_data::layerfrom);
        }
        object_data* o = objects.at(i);
        o->island = -1;
        copper.take(o);
    }
    copper.finish();
    const copper_index& index = copper.index();
    const int threads = std::max(1, myGraphicsScene::painting_threads);
    qint32 counter = 1;
    if (threads > 1 && index.size() >= copper_for_threaded_islands) {
        number_islands_on_threads(index, threads, counter);
    } else {
        island_stack stack(index);
        // The index holds the copper in list order.
        index.for_each([&](object_data* o, int) {
            if (o->island > 0) return;
            o->island = counter++;
            stack.flood(o);
        });
    }
    highest_island = std::max(highest_island, counter - 1);
}

void flood_copper_island(myGraphicsScene* scene, object_data* start)
{
    if (!scene || !start) return;
    note_copper_islands_written();
    const scene_copper copper(scene);
    island_stack(copper.index()).flood(start);
}

void flood_copper_island_in(const QVector<object_data*>& objects, object_data* start)
{
    if (!start) return;
    copper_index list_index;
    list_index.build(objects);
    flood_copper_island_in(list_index, start);
}

void flood_copper_island_in(const copper_index& list_index, object_data* start)
{
    if (!start) return;
    note_copper_islands_written();
    const touch_clearances zero;
    island_stack(list_index).flood(start);
}

void compute_board_nets(const QList<node_data*>& nodes, myGraphicsScene* scene, QVector<object_data*>* wires)
{
    if (wires) wires->clear();
    // Only pads of footprints linked to a schematic part keep a net; every other node
    // takes its net from them again.
    const int node_count = nodes.size();
    for (int i = 0; i < node_count; ++i) {
        if (i + 3 * record_prefetch_distance < node_count) prefetch_head(nodes.at(i + 3 * record_prefetch_distance));
        if (i + 2 * record_prefetch_distance < node_count) {
            const object_data* ahead = nodes.at(i + 2 * record_prefetch_distance)->terminal;
            prefetch_head(ahead);
            prefetch_field(ahead, &object_data::type);
        }
        if (i + record_prefetch_distance < node_count) {
            const object_data* ahead = nodes.at(i + record_prefetch_distance)->terminal;
            if (ahead) prefetch_head(ahead->owner);
        }
        node_data* n = nodes.at(i);
        const object_data* t = n->terminal;
        if (!t || t->type == OBJ_VIA || (t->type == OBJ_PAD && (!t->owner || !t->owner->link))) n->net_id = 0;
    }
    // One walk of the list does what the rules do in three: the pads spread their nets
    // in list order (through nodes alone), every object that takes no net from its
    // nodes gets 0 (no spreading reads an object's net), and the copper is indexed, or
    // listed with its islands (in list order, whatever its nets).
    const touch_clearances zero;
    // Where the islands the ratsnest keeps stand for the copper (brought up to date
    // with the few changes since, if need be), the nets spread over them; otherwise the
    // copper is indexed and flooded.
    const bool by_islands = bring_board_islands_up_to_date(scene);
    std::optional<scene_copper> copper;
    if (!by_islands) copper.emplace(scene, true);
    // Over the islands: the copper with its islands, and apart from it what takes its
    // net from its nodes off the copper.
    QVector<object_data*>& listed_copper = scratch_copper();
    const large_room_given_back<QVector<object_data*>> listed_copper_back(listed_copper);
    std::vector<qint32> islands_of_copper;
    qint32 highest = 0;
    bool islanded = by_islands;
    QVector<object_data*>& from_nodes = scratch_from_nodes();
    const large_room_given_back<QVector<object_data*>> from_nodes_back(from_nodes);
    const QVector<object_data*>& objects = scene->objects();
    const int count = objects.size();
    for (int i = 0; i < count; ++i) {
        if (i + 2 * record_prefetch_distance < count) {
            const object_data* ahead = objects.at(i + 2 * record_prefetch_distance);
            prefetch_head(ahead);
            prefetch_field(ahead, &object_data::bounds);
            prefetch_field(ahead, &object_data::island);
            prefetch_field(ahead, &object_data::type);
        }
        // A pad's node, its wires and the nodes at their other ends, for the spreading.
        if (i + record_prefetch_distance < count) {
            const object_data* ahead = objects.at(i + record_prefetch_distance);
            if (ahead->type == OBJ_PAD) prefetch_head(ahead->node1);
        }
        if (i + record_prefetch_distance / 2 < count) {
            const object_data* ahead = objects.at(i + record_prefetch_distance / 2);
            if (ahead->type == OBJ_PAD && ahead->node1) prefetch_contents(ahead->node1->wires);
        }
        if (i + record_prefetch_distance / 4 < count) {
            const object_data* ahead = objects.at(i + record_prefetch_distance / 4);
            if (ahead->type == OBJ_PAD && ahead->node1)
                for (const object_data* w : ahead->node1->wires) prefetch_head(w);
        }
        object_data* o = objects.at(i);
        bool listed = false;
        if (copper) {
            copper->take(o);
        } else if (o->on_layers(7, 8)) {
            listed_copper.append(o);
            islands_of_copper.push_back(o->island);
            highest = std::max(highest, o->island);
            islanded = islanded && o->island > 0;
            listed = true;
        }
        if (!takes_net_from_nodes(o)) {
            o->net_id = 0;
            continue;
        }
        if (!listed) from_nodes.append(o);
        if (wires && o->type == OBJ_WIRE) wires->append(o);
        if (o->type == OBJ_PAD && o->node1 && o->node1->net_id != 0) propagate_net(o->node1, o->node1->net_id);
    }
    if (copper) {
        copper->finish();
        spread_copper_nets(from_nodes, copper->index());
    } else if (islanded) {
        ++spread_by_islands;
        spread_copper_nets_by_islands(from_nodes, listed_copper, islands_of_copper, highest);
    } else {
        // Copper without an island: the ratsnest's numbering never went that far.
        for (object_data* o : listed_copper)
            if (takes_net_from_nodes(o)) o->net_id = net_from_nodes(o);
        copper_index index;
        index.build(listed_copper);
        spread_copper_nets(from_nodes, index);
    }
}

quint64 board_nets_spread_by_islands()
{
    return spread_by_islands;
}
