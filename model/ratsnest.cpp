// The spanning trees of the ratsnest and the targets of the dynamic ratsnest.
//
// The tree of one net picks, at each step, the pair (remaining pad, tree pad) of least
// squared distance, the first such pair in remaining-list order and then tree order,
// and moves the remaining pad's whole island into the tree. Rather than comparing every
// remaining pad with every tree pad at each step, each remaining pad keeps its nearest
// tree pad, updated as pads join the tree at its end: the pair chosen is the same, and
// a net of p pads costs p * p distances instead of p * p times its islands.
#include "model/ratsnest.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/board_nets.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <algorithm>
#include <utility>
#include <vector>

QVector<ratsnest_line> ratsnest;

namespace {

// Larger than any squared distance on the scene (+-2000000 on both axes gives at most
// 3.2e13).
constexpr qint64 no_distance = 9000000000000000000LL;

qint64 squared_distance(QPoint a, QPoint b)
{
    const qint64 dx = qint64(a.x()) - b.x();
    const qint64 dy = qint64(a.y()) - b.y();
    // Points beyond the scene cannot overflow the sum: no distance reaches the start
    // value, so every step still finds its pair.
    const double guard = double(dx) * double(dx) + double(dy) * double(dy);
    if (guard >= double(no_distance)) return no_distance - 1;
    return dx * dx + dy * dy;
}

// A pad waiting to join the tree, with its nearest tree pad so far.
struct waiting_pad
{
    object_data* pad;
    qint64 best;
    int best_tree; // index into the tree list
};

// The working lists, kept for the run so that a rebuild allocates only when a net is
// larger than every net before it.
std::vector<waiting_pad> remaining;
std::vector<object_data*> tree;

void join_tree(size_t first_new)
{
    for (size_t t = first_new; t < tree.size(); ++t) {
        const QPoint at = tree[t]->node1->point;
        for (waiting_pad& r : remaining) {
            const qint64 d = squared_distance(r.pad->node1->point, at);
            if (d < r.best) {
                r.best = d;
                r.best_tree = int(t);
            }
        }
    }
}

// Moves every remaining pad of the island into the tree, in remaining-list order.
void move_island(qint32 island)
{
    size_t kept = 0;
    for (const waiting_pad& r : remaining) {
        if (r.pad->island == island)
            tree.push_back(r.pad);
        else
            remaining[kept++] = r;
    }
    remaining.resize(kept);
}

// The lines of one net, from its pads in list order (each with a node).
void append_net_lines(qint32 net, const std::vector<object_data*>& pads)
{
    if (pads.empty()) return;
    remaining.clear();
    tree.clear();
    for (object_data* p : pads) remaining.push_back({p, no_distance, -1});
    move_island(pads.front()->island);
    join_tree(0);
    while (!remaining.empty()) {
        // The first remaining pad of least distance; its best tree pad is the first of
        // that distance in tree order.
        size_t chosen = 0;
        for (size_t r = 1; r < remaining.size(); ++r)
            if (remaining[r].best < remaining[chosen].best) chosen = r;
        const waiting_pad& r = remaining[chosen];
        ratsnest.append({net, r.pad->node1, tree[size_t(r.best_tree)]->node1});
        const size_t first_new = tree.size();
        move_island(r.pad->island);
        join_tree(first_new);
    }
}

bool is_pad_with_node(const object_data* o)
{
    return o->type == OBJ_PAD && o->node1;
}

} // namespace

void compute_net_ratsnest(qint32 net)
{
    if (!active_scene) return;
    std::vector<object_data*> pads;
    for (object_data* o : active_scene->objects())
        if (is_pad_with_node(o) && o->node1->net_id == net) pads.push_back(o);
    append_net_lines(net, pads);
}

void remove_net_ratsnest(qint32 net)
{
    for (int i = ratsnest.size() - 1; i >= 0; --i)
        if (ratsnest.at(i).net_id == net) ratsnest.remove(i);
}

void win_main::rebuild_ratsnest()
{
    ratsnest.clear();
    if (!active_scene) return;
    number_copper_islands();
    // The nets the pads carry, in ascending order, each with its pads in list order:
    // the same lines as trying every number up to the highest, without a pass over the
    // board for each number (a stored net can be any number).
    std::vector<std::pair<qint32, object_data*>> pads;
    for (object_data* o : active_scene->objects())
        if (is_pad_with_node(o) && o->node1->net_id > 0) pads.push_back({o->node1->net_id, o});
    std::stable_sort(pads.begin(), pads.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<object_data*> net_pads;
    for (size_t i = 0; i < pads.size();) {
        const qint32 net = pads[i].first;
        net_pads.clear();
        for (; i < pads.size() && pads[i].first == net; ++i) net_pads.push_back(pads[i].second);
        append_net_lines(net, net_pads);
    }
}

void collect_ratsnest_targets(node_data* start)
{
    const object_data* start_pad = start ? start->terminal : nullptr;
    if (!start_pad || start_pad->type != OBJ_PAD) {
        dynamic_ratsnest.on = 0;
        return;
    }
    dynamic_ratsnest_targets.clear();
    // A pad without a net (routed as -1) or a conflict has no pads to be joined with.
    if (active_view && active_scene && active_view->routed_net > 0) {
        number_copper_islands();
        const qint32 net = active_view->routed_net;
        for (object_data* o : active_scene->objects())
            if (is_pad_with_node(o) && o->net_id == net && o->island != start_pad->island)
                dynamic_ratsnest_targets.append(o->node1);
    }
    dynamic_ratsnest.on = dynamic_ratsnest_targets.isEmpty() ? 0 : 1;
}

void nearest_ratsnest_target(const node_data* node)
{
    if (!node) return;
    qint64 best = no_distance;
    const node_data* nearest = nullptr;
    for (const node_data* target : dynamic_ratsnest_targets) {
        const qint64 d = squared_distance(node->point, target->point);
        if (d < best) {
            best = d;
            nearest = target;
        }
    }
    if (!nearest) return;
    dynamic_ratsnest.x = nearest->point.x();
    dynamic_ratsnest.y = nearest->point.y();
}
