// The spanning trees of the ratsnest and the targets of the dynamic ratsnest.
//
// The tree of one net picks, at each step, the pair (remaining pad, tree pad) of least
// squared distance, the first such pair in remaining-list order and then tree order,
// and moves the remaining pad's whole island into the tree. Comparing every remaining
// pad with every tree pad costs the square of the net's pads: a ground net of 40,000
// pads took seconds. Here each tree pad keeps its nearest remaining pad (the first of
// equal ones in list order), found in a grid of the remaining pads, and a heap orders
// the tree pads by (distance, remaining pad, tree order): the least of those triples is
// the pair the step picks. Pads leave the remaining grid as their island joins, so a
// tree pad's nearest may go; its heap entry then still holds a value no larger than
// its new one and is looked up again only when it comes to the top. A look-up that
// finds nothing within its radius leaves a lower bound and twice the radius for next
// time, so pads deep inside the tree, far from everything remaining, are not searched
// again until the tree has nothing nearer to offer.
#include "model/ratsnest.h"

#include "model/board_nets.h"
#include "model/clearance.h"
#include "model/copper_index.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/paint_digest.h"
#include "model/scene.h"
#include "model/scene_changes.h"


#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

QVector<ratsnest_line> ratsnest;

namespace {

// Summed once per tree, so the count costs nothing in the loops.
std::atomic<quint64> work_done{0};

// Larger than any squared distance on the scene (+-2000000 on both axes gives at most
// 3.2e13).
constexpr qint64 no_distance = 9000000000000000000LL;
// What squared_distance gives pads beyond the scene whose distance would overflow.
constexpr qint64 far_distance = no_distance - 1;

qint64 squared_distance(QPoint a, QPoint b)
{
    const qint64 dx = qint64(a.x()) - b.x();
    const qint64 dy = qint64(a.y()) - b.y();
    // Points beyond the scene cannot overflow the sum: no distance reaches the start
    // value, so every step still finds its pair.
    const double guard = double(dx) * double(dx) + double(dy) * double(dy);
    if (guard >= double(no_distance)) return far_distance;
    return dx * dx + dy * dy;
}

// The square of a radius, or far_distance for radii whose square would reach it.
qint64 squared_radius(qint64 r)
{
    return r >= 3000000000LL ? far_distance : std::min(r * r, far_distance);
}

// What the tree needs of a pad, read once from the pad and its node.
struct net_pad
{
    qint32 net;
    qint32 island;
    QPoint at;
    node_data* node;
};

// The spanning tree of one net's pads, given in list order.
class net_tree
{
public:
    // The pads from first to last, all of one net.
    void build(const net_pad* first, const net_pad* last);
    // Where build appends the lines; set before it runs.
    QVector<ratsnest_line>* lines = nullptr;

private:
    // The smallest (distance, remaining pad) found for a tree pad, or a lower bound for
    // it (pad -1: nothing remaining lies nearer than the distance); reach is the radius
    // of its next look-up.
    struct entry
    {
        qint64 distance;
        int pad;  // remaining pad, by its place in the net's list
        int tree; // tree pad, by its place in the tree
        qint64 reach;
        bool operator>(const entry& o) const
        {
            if (distance != o.distance) return distance > o.distance;
            if (pad != o.pad) return pad > o.pad;
            return tree > o.tree;
        }
    };

    // Nets of a few pads compare every remaining pad with every tree pad, as the rule
    // reads: cheaper than a grid and a heap, and most nets are that small.
    static constexpr int small_net = 16;
    void build_small(const net_pad* first, int n);

    void group_islands();
    void index_pads();
    int cell_x(qint64 x) const { return int(std::clamp<qint64>((x - x0_) >> shift_, 0, nx_ - 1)); }
    int cell_y(qint64 y) const { return int(std::clamp<qint64>((y - y0_) >> shift_, 0, ny_ - 1)); }
    void join_island(int pad);
    void look_up(int tree, qint64 reach);

    quint64 work_ = 0;              // of the tree being built; see ratsnest_work_done
    const net_pad* pads_ = nullptr; // by their place in the list
    std::vector<QPoint> at_;        // the pads' node points
    std::vector<int> island_start_; // the pads of each island, in list order:
    std::vector<int> island_pads_;  //   island_pads_[island_start_[k] .. island_start_[k + 1])
    std::vector<int> island_of_;    // the island of each pad
    std::vector<int> tree_;         // the tree pads in tree order
    int left_ = 0;                  // pads not in the tree

    // The pads in a grid of square cells of 2^shift_ over the net's extent. The slots
    // of cell c are slot_start_[c] .. slot_start_[c + 1], in list order; each slot holds
    // its pad, the pad's point and whether it still remains, and a cell counts the
    // pads it still holds.
    qint64 x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
    int shift_ = 0;
    int nx_ = 1, ny_ = 1;
    std::vector<int> slot_start_, cell_left_;
    std::vector<int> slot_pad_;
    std::vector<QPoint> slot_at_;
    std::vector<char> slot_remains_;
    std::vector<int> slot_of_; // by pad
    std::vector<int> cell_of_; // by pad

    // A heap (least on top) with one entry for every tree pad.
    std::vector<entry> heap_;
    void push(const entry& e)
    {
        heap_.push_back(e);
        std::push_heap(heap_.begin(), heap_.end(), std::greater<entry>());
    }
    entry pop()
    {
        std::pop_heap(heap_.begin(), heap_.end(), std::greater<entry>());
        const entry e = heap_.back();
        heap_.pop_back();
        return e;
    }
};

void net_tree::group_islands()
{
    const int n = int(at_.size());
    std::vector<std::pair<qint32, int>> by_island(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) by_island[size_t(i)] = {pads_[i].island, i};
    std::sort(by_island.begin(), by_island.end());
    island_start_.clear();
    island_pads_.assign(size_t(n), 0);
    island_of_.assign(size_t(n), 0);
    for (int k = 0; k < n; ++k) {
        if (k == 0 || by_island[size_t(k)].first != by_island[size_t(k) - 1].first)
            island_start_.push_back(k);
        island_pads_[size_t(k)] = by_island[size_t(k)].second;
        island_of_[size_t(by_island[size_t(k)].second)] = int(island_start_.size()) - 1;
    }
    island_start_.push_back(n);
}

void net_tree::index_pads()
{
    const int n = int(at_.size());
    x0_ = x1_ = at_[0].x();
    y0_ = y1_ = at_[0].y();
    for (const QPoint& p : at_) {
        x0_ = std::min<qint64>(x0_, p.x());
        x1_ = std::max<qint64>(x1_, p.x());
        y0_ = std::min<qint64>(y0_, p.y());
        y1_ = std::max<qint64>(y1_, p.y());
    }
    // Cells of about one pad each, at most about two per pad.
    const double area = double(x1_ - x0_ + 1) * double(y1_ - y0_ + 1);
    shift_ = 0;
    while (std::ldexp(double(n), 2 * shift_) < area) ++shift_;
    for (;; ++shift_) {
        nx_ = int(std::min<qint64>(((x1_ - x0_) >> shift_) + 1, 1 << 20));
        ny_ = int(std::min<qint64>(((y1_ - y0_) >> shift_) + 1, 1 << 20));
        if (qint64(nx_) * ny_ <= 2 * qint64(n) + 16) break;
    }
    const size_t cells = size_t(nx_) * size_t(ny_);
    slot_start_.assign(cells + 1, 0);
    cell_of_.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        const int c = cell_y(at_[size_t(i)].y()) * nx_ + cell_x(at_[size_t(i)].x());
        cell_of_[size_t(i)] = c;
        ++slot_start_[size_t(c) + 1];
    }
    for (size_t c = 0; c < cells; ++c) slot_start_[c + 1] += slot_start_[c];
    cell_left_.resize(cells);
    for (size_t c = 0; c < cells; ++c) cell_left_[c] = slot_start_[c + 1] - slot_start_[c];
    slot_pad_.resize(size_t(n));
    slot_at_.resize(size_t(n));
    slot_remains_.assign(size_t(n), 1);
    slot_of_.resize(size_t(n));
    std::vector<int> fill(slot_start_.begin(), slot_start_.end() - 1);
    for (int i = 0; i < n; ++i) {
        const int slot = fill[size_t(cell_of_[size_t(i)])]++;
        slot_pad_[size_t(slot)] = i;
        slot_at_[size_t(slot)] = at_[size_t(i)];
        slot_of_[size_t(i)] = slot;
    }
}

void net_tree::join_island(int pad)
{
    const int k = island_of_[size_t(pad)];
    const size_t first = tree_.size();
    for (int m = island_start_[size_t(k)]; m < island_start_[size_t(k) + 1]; ++m) {
        const int p = island_pads_[size_t(m)];
        slot_remains_[size_t(slot_of_[size_t(p)])] = 0;
        --cell_left_[size_t(cell_of_[size_t(p)])];
        tree_.push_back(p);
        --left_;
    }
    if (left_ == 0) return;
    // Two cells: the nearest pad of another island mostly lies beyond the pads of the
    // island's own cell.
    for (size_t t = first; t < tree_.size(); ++t) look_up(int(t), qint64(2) << shift_);
}

// Looks for the tree pad's nearest remaining pad within the reach and pushes what was
// learnt.
void net_tree::look_up(int tree, qint64 reach)
{
    const QPoint at = at_[size_t(tree_[size_t(tree)])];
    const qint64 r = reach;
    qint64 best = no_distance;
    int best_pad = -1;
    const int cx0 = cell_x(at.x() - r), cx1 = cell_x(at.x() + r);
    const int cy0 = cell_y(at.y() - r), cy1 = cell_y(at.y() + r);
    for (int cy = cy0; cy <= cy1; ++cy) {
        const size_t row = size_t(cy) * size_t(nx_);
        work_ += size_t(cx1 - cx0) + 1;
        for (size_t c = row + size_t(cx0); c <= row + size_t(cx1); ++c) {
            if (cell_left_[c] == 0) continue;
            work_ += size_t(slot_start_[c + 1] - slot_start_[c]);
            for (int slot = slot_start_[c]; slot < slot_start_[c + 1]; ++slot) {
                if (!slot_remains_[size_t(slot)]) continue;
                const qint64 d = squared_distance(slot_at_[size_t(slot)], at);
                const int p = slot_pad_[size_t(slot)];
                if (d < best || (d == best && p < best_pad)) {
                    best = d;
                    best_pad = p;
                }
            }
        }
    }
    // Every pad outside the cells looked at lies further than r on one axis: a pad
    // found within r (and not at the distance that pads beyond the scene share) is the
    // nearest, and the first of the nearest in list order.
    const bool everything = at.x() - r <= x0_ && at.x() + r >= x1_ && at.y() - r <= y0_ && at.y() + r >= y1_;
    const qint64 r2 = squared_radius(r);
    if (best_pad >= 0 && (everything || (best <= r2 && best < far_distance))) {
        const qint64 next = std::max<qint64>(qint64(1) << shift_, qint64(std::sqrt(double(best))) + 1);
        push({best, best_pad, tree, next});
        return;
    }
    push({std::min(r2 + 1, far_distance), -1, tree, 2 * r});
}

void net_tree::build_small(const net_pad* first, int n)
{
    std::vector<int>& remaining = island_pads_;
    remaining.clear();
    tree_.clear();
    for (int i = 0; i < n; ++i) (first[i].island == first[0].island ? tree_ : remaining).push_back(i);
    while (!remaining.empty()) {
        work_ += quint64(remaining.size()) * tree_.size() + remaining.size();
        qint64 best = no_distance;
        int r_best = 0, t_best = 0;
        for (int r : remaining)
            for (int t : tree_) {
                const qint64 d = squared_distance(first[r].at, first[t].at);
                if (d < best) {
                    best = d;
                    r_best = r;
                    t_best = t;
                }
            }
        lines->append({first->net, first[r_best].node, first[t_best].node});
        const qint32 island = first[r_best].island;
        size_t kept = 0;
        for (int r : remaining) {
            if (first[r].island == island)
                tree_.push_back(r);
            else
                remaining[kept++] = r;
        }
        remaining.resize(kept);
    }
}

void net_tree::build(const net_pad* first, const net_pad* last)
{
    if (first == last) return;
    const int n = int(last - first);
    work_ = 0;
    if (n <= small_net) {
        build_small(first, n);
        work_done.fetch_add(work_, std::memory_order_relaxed);
        return;
    }
    pads_ = first;
    at_.resize(size_t(n));
    for (int i = 0; i < n; ++i) at_[size_t(i)] = first[i].at;
    group_islands();
    index_pads();
    tree_.clear();
    heap_.clear();
    left_ = n;

    // The sort of the islands, the grid and the heap's steps.
    work_ += quint64(n) * quint64(std::log2(double(n)) + 1) + slot_start_.size();
    join_island(0);
    while (left_ > 0) {
        ++work_;
        const entry e = pop();
        if (e.pad < 0 || !slot_remains_[size_t(slot_of_[size_t(e.pad)])]) {
            look_up(e.tree, e.reach);
            continue;
        }
        lines->append({first->net, first[e.pad].node, first[tree_[size_t(e.tree)]].node});
        // The tree pad's nearest joins the tree: no remaining pad is nearer than it was.
        push({e.distance, -1, e.tree, e.reach});
        join_island(e.pad);
    }
    work_done.fetch_add(work_, std::memory_order_relaxed);
}

// Kept for the run, so that a rebuild allocates only when a net is larger than every
// net before it.
net_tree tree_builder;
std::vector<net_pad> board_pads;

bool is_pad_with_node(const object_data* o)
{
    return o->type == OBJ_PAD && o->node1;
}

net_pad pad_of(const object_data* o)
{
    return {o->node1->net_id, o->island, o->node1->point, o->node1};
}

} // namespace

void compute_net_ratsnest(const myGraphicsScene* scene, qint32 net, QVector<ratsnest_line>& lines)
{
    if (!scene) return;
    board_pads.clear();
    for (const object_data* o : scene->objects())
        if (is_pad_with_node(o) && o->node1->net_id == net) board_pads.push_back(pad_of(o));
    tree_builder.lines = &lines;
    tree_builder.build(board_pads.data(), board_pads.data() + board_pads.size());
}

void remove_net_ratsnest(QVector<ratsnest_line>& lines, qint32 net)
{
    for (int i = lines.size() - 1; i >= 0; --i)
        if (lines.at(i).net_id == net) lines.remove(i);
}

namespace {

// The lines of every net from the pads' nets and the islands as they are numbered.
void lines_of_numbered_board(const myGraphicsScene* scene, QVector<ratsnest_line>& lines)
{
    lines.clear();
    // The nets the pads carry, in ascending order, each with its pads in list order:
    // the same lines as trying every number up to the highest, without a pass over the
    // board for each number (a stored net can be any number).
    board_pads.clear();
    for (const object_data* o : scene->objects())
        if (is_pad_with_node(o) && o->node1->net_id > 0) board_pads.push_back(pad_of(o));
    std::stable_sort(board_pads.begin(), board_pads.end(),
                     [](const net_pad& a, const net_pad& b) { return a.net < b.net; });
    tree_builder.lines = &lines;
    for (size_t i = 0; i < board_pads.size();) {
        size_t end = i;
        while (end < board_pads.size() && board_pads[end].net == board_pads[i].net) ++end;
        tree_builder.build(board_pads.data() + i, board_pads.data() + end);
        i = end;
    }
}

// The islands of the last numbering of a scene: the position of the scene's log of
// changes (model/scene_changes.h) they were numbered at, and the next number to hand
// out. The islands themselves are the objects' own.
struct island_memory
{
    const myGraphicsScene* scene = nullptr;
    quint64 log_serial = 0;
    quint64 font = 0;
    quint64 log_at = 0;
    quint64 islands_written = 0; // the count of island passes after the numbering
    qint32 next_island = 1;
};

island_memory memory;
quint64 numbered_whole = 0, numbered_in_part = 0;

// Beyond this share of the objects changed, numbering every island again costs less.
constexpr int whole_share = 8;
// A box near more than this many objects is numbered with everything.
constexpr int near_limit = 4096;
// Island numbers are handed out afresh by each pass; past this the numbering starts over.
constexpr qint32 island_limit = 1 << 30;

bool copper(const object_data* o)
{
    return o->on_layers(7, 8);
}

bool proper(const QRect& r)
{
    return r.left() <= r.right() && r.top() <= r.bottom();
}

// The rectangle a box spans, whatever the order of its corners: the bounds of a track
// of pen width 0 end a unit before they begin.
QRect span_of(const QRect& r)
{
    return QRect(QPoint(std::min(r.left(), r.right()), std::min(r.top(), r.bottom())),
                 QPoint(std::max(r.left(), r.right()), std::max(r.top(), r.bottom())));
}

// Two copper objects touch where the clearance test fails with the clearances at 0 (the
// floods' own test, model/board_nets.h).
bool touch_of_islands(const object_data* a, const object_data* b)
{
    return !objects_keep_clearance(a, b);
}

// Numbers every island of the scene and remembers where its log stood.
void number_all_islands(myGraphicsScene* scene, quint64 font)
{
    number_copper_islands(scene);
    memory.scene = scene;
    memory.font = font;
    memory.log_serial = scene->changes().serial();
    memory.log_at = scene->changes().position();
    memory.islands_written = copper_islands_written();
    qint32 last = 0;
    for (const object_data* o : scene->objects()) last = std::max(last, o->island);
    memory.next_island = last + 1;
}

// The islands again after an edit of a few objects, from the scene's log: every copper
// object within the boxes a change names, before and after (what touched a changed
// object, what touches it now, the object itself), starts a flood of a fresh island
// through the copper that touches, whatever island it had. Every part of an island
// that a change split or joined holds such an object; every other island keeps its
// objects and its number, so the pads on it share an island as a whole numbering
// would have them share one; the numbers themselves differ. False where the change is
// too large, or of a kind that a whole numbering handles (a box the index cannot
// place, a log that lost changes); the islands are then numbered whole.
bool renumber_changed_islands(myGraphicsScene* scene)
{
    const scene_change_log& log = scene->changes();
    if (!log.holds_shapes_since(memory.log_at)) return false;
    const size_t limit = size_t(scene->object_count()) / whole_share + 64;
    static std::vector<object_data*> seeds;
    seeds.clear();
    static QVector<object_data*> near;
    size_t changes = 0;
    for (const scene_change_log::change* c = log.begin_shapes_at(memory.log_at); c != log.end(); ++c) {
        if (c->selection_only) continue;
        if (c->everywhere || ++changes > limit) return false;
        for (const QRect* box : {&c->was, &c->now}) {
            if (box->isNull()) continue;
            if (!proper(*box)) return false;
            const QRect area = box->adjusted(-1, -1, 1, 1);
            if (!scene->objects_meeting(area, near_limit, near)) return false;
            for (object_data* p : near) {
                if (!copper(p))
                    p->island = -1;
                else if (span_of(p->bounds).intersects(area))
                    seeds.push_back(p);
            }
        }
        if (seeds.size() > 2 * limit) {
            std::sort(seeds.begin(), seeds.end());
            seeds.erase(std::unique(seeds.begin(), seeds.end()), seeds.end());
            if (seeds.size() > limit) return false;
        }
    }
    std::sort(seeds.begin(), seeds.end());
    seeds.erase(std::unique(seeds.begin(), seeds.end()), seeds.end());
    // Above every number a whole numbering handed out since (the islands of a numbering
    // for the routing's targets stand for the copper as it was then, and the changes
    // since are all in the log).
    memory.next_island = std::max(memory.next_island, highest_island_numbered() + 1);
    const qint32 fresh_from = memory.next_island;
    for (object_data* o : seeds) o->island = 0;
    static std::vector<object_data*> stack;
    for (object_data* first : seeds) {
        if (first->island >= fresh_from) continue;
        if (memory.next_island >= island_limit) return false;
        first->island = memory.next_island++;
        stack.clear();
        stack.push_back(first);
        while (!stack.empty()) {
            object_data* s = stack.back();
            stack.pop_back();
            const QRect area = span_of(s->bounds).adjusted(-1, -1, 1, 1);
            if (!scene->objects_meeting(area, near_limit, near)) return false;
            for (object_data* p : near) {
                if (p->island >= fresh_from || !copper(p)) continue;
                if (!span_of(p->bounds).intersects(area) || !touch_of_islands(s, p)) continue;
                p->island = s->island;
                stack.push_back(p);
            }
        }
    }
    memory.log_at = log.position();
    return true;
}

// Islands another pass wrote over, or those of another scene (or of one since gone,
// whose place a new one took), or of another font, are not kept.
bool islands_kept_for(const myGraphicsScene* scene, quint64 font)
{
    return memory.scene == scene && memory.log_serial == scene->changes().serial() &&
           memory.islands_written == copper_islands_written() && memory.font == font;
}

} // namespace

void compute_board_ratsnest(myGraphicsScene* scene, QVector<ratsnest_line>& lines)
{
    lines.clear();
    if (!scene) return;
    number_copper_islands(scene);
    lines_of_numbered_board(scene, lines);
}

void update_board_ratsnest(myGraphicsScene* scene, QVector<ratsnest_line>& lines)
{
    lines.clear();
    if (!scene) return;
    const touch_clearances zero; // the floods' touch test
    const quint64 font = stroke_font_digest();
    if (islands_kept_for(scene, font) && renumber_changed_islands(scene)) {
        ++numbered_in_part;
    } else {
        number_all_islands(scene, font);
        ++numbered_whole;
    }
    lines_of_numbered_board(scene, lines);
}

quint64 board_islands_numbered_whole()
{
    return numbered_whole;
}

quint64 board_islands_numbered_in_part()
{
    return numbered_in_part;
}

bool bring_board_islands_up_to_date(myGraphicsScene* scene)
{
    if (!scene) return false;
    const touch_clearances zero;
    if (!islands_kept_for(scene, stroke_font_digest())) return false;
    if (renumber_changed_islands(scene)) return true;
    // Given up part way: what it flooded is no numbering the next update may build on.
    memory.scene = nullptr;
    return false;
}

void forget_board_islands(const myGraphicsScene* scene)
{
    if (!scene || memory.scene == scene) {
        memory.scene = nullptr;
    }
}

quint64 ratsnest_work_done()
{
    return work_done.load(std::memory_order_relaxed);
}

QList<node_data*> ratsnest_targets(myGraphicsScene* scene, qint32 net, const object_data* start_pad)
{
    QList<node_data*> targets;
    if (!scene) return targets;
    number_copper_islands(scene);
    for (object_data* o : scene->objects())
        if (is_pad_with_node(o) && o->net_id == net && o->island != start_pad->island)
            targets.append(o->node1);
    return targets;
}

const node_data* nearest_ratsnest_node(const QList<node_data*>& targets, QPoint point)
{
    qint64 best = no_distance;
    const node_data* nearest = nullptr;
    for (const node_data* target : targets) {
        const qint64 d = squared_distance(point, target->point);
        if (d < best) {
            best = d;
            nearest = target;
        }
    }
    return nearest;
}
