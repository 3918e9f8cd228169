#include "model/scene.h"

#include "model/pointer_index.h"
#include "model/prefetch.h"

#include <array>
#include <memory>
#include <vector>

int myGraphicsScene::take_object(object_data* object)
{
    std::vector<object_data*>& run = runs_[object->layerfrom];
    for (size_t i = run.size(); i-- > 0;) {
        if (run[i] != object) continue;
        run.erase(run.begin() + std::ptrdiff_t(i));
        index_.remove(object);
        --count_;
        flat_valid_ = false; // the others keep their order, and their ranks
        return int(i);
    }
    // Not in the run of its layer: its layer changed since it was inserted, or it is
    // not in the list at all. It goes wherever it is, without a place to come back to.
    remove_object(object);
    return -1;
}

void myGraphicsScene::put_object(object_data* object, int place)
{
    std::vector<object_data*>& run = runs_[object->layerfrom];
    const size_t at = place < 0 || size_t(place) > run.size() ? run.size() : size_t(place);
    run.insert(run.begin() + std::ptrdiff_t(at), object);
    index_.insert(object);
    ++count_;
    flat_valid_ = false;
    rank_put(object->layerfrom, at);
}

namespace {

// Few objects go the way of one at a time: a walk of their layers would cost more.
constexpr int batch_from = 9;

// Counts over positions 0..n-1 (a Fenwick tree): how many marked positions lie before
// a given one, and which position holds the k-th mark, each in log n steps.
class position_counts
{
public:
    // All positions marked when full is set, else none.
    position_counts(int n, bool full) : tree_(size_t(n) + 1, 0)
    {
        if (full)
            for (int i = 1; i <= n; ++i) tree_[size_t(i)] = i & -i;
    }
    void add(int position, int delta)
    {
        for (size_t i = size_t(position) + 1; i < tree_.size(); i += i & (0 - i)) tree_[i] += delta;
    }
    // Marks at positions below the given one.
    int before(int position) const
    {
        int sum = 0;
        for (size_t i = size_t(position); i > 0; i -= i & (0 - i)) sum += tree_[i];
        return sum;
    }
    // The position of the mark with k marks before it.
    int kth(int k) const
    {
        size_t at = 0;
        size_t step = 1;
        while (step * 2 < tree_.size()) step *= 2;
        for (; step > 0; step /= 2)
            if (at + step < tree_.size() && tree_[at + step] <= k) {
                at += step;
                k -= tree_[at];
            }
        return int(at);
    }

private:
    std::vector<int> tree_;
};

} // namespace

QVector<int> myGraphicsScene::take_objects(const QVector<object_data*>& objects)
{
    const int k = objects.size();
    QVector<int> places(k, -1);
    const auto one_by_one = [&] {
        for (int i = 0; i < k; ++i) places[i] = take_object(objects.at(i));
        return places;
    };
    if (k < batch_from) return one_by_one();

    // Where each stands in the run of its layer, from one walk of every run touched:
    // at its last entry there, which is the one take_object's search from the end finds.
    // A batch that take_object would not treat so (an object given twice, or one not in
    // its own run: out of the scene, or its layer changed behind the scene's back) goes
    // one at a time, exactly as it would alone. The records themselves are read once:
    // a board's objects do not stay in the cache between two walks.
    pointer_index<object_data> batch_index(k);
    std::vector<quint8> own_layer(objects.size());
    std::array<int, 256> per_layer{};
    for (int i = 0; i < k; ++i) {
        object_data* o = objects.at(i);
        if (!batch_index.insert(o, i)) return one_by_one();
        own_layer[size_t(i)] = o->layerfrom;
        ++per_layer[o->layerfrom];
    }
    std::vector<int> rank(objects.size(), -1);
    for (size_t layer = 0; layer < runs_.size(); ++layer) {
        if (!per_layer[layer]) continue;
        const std::vector<object_data*>& run = runs_[layer];
        for (size_t j = 0; j < run.size(); ++j) {
            const int i = batch_index.value(run[j]);
            if (i >= 0 && own_layer[size_t(i)] == layer) rank[size_t(i)] = int(j);
        }
    }
    for (int r : rank)
        if (r < 0) return one_by_one();

    // Taken in turn, an object's place is its rank less the objects before it that
    // went earlier. Taken front to back that is its rank less the objects taken before
    // it from its layer, back to front its rank; any other order counts.
    std::array<int, 256> last_rank;
    std::array<int, 256> taken_so_far{};
    std::array<quint8, 256> order{}; // 1 rising, 2 falling, 3 neither
    last_rank.fill(-1);
    for (int i = 0; i < k; ++i) {
        const quint8 layer = own_layer[size_t(i)];
        const int r = rank[size_t(i)];
        if (last_rank[layer] >= 0) order[layer] |= r > last_rank[layer] ? 1 : 2;
        last_rank[layer] = r;
    }
    std::array<std::unique_ptr<position_counts>, 256> gone;
    for (int i = 0; i < k; ++i) {
        const quint8 layer = own_layer[size_t(i)];
        const int r = rank[size_t(i)];
        if (order[layer] <= 1) {
            places[i] = r - taken_so_far[layer]++;
        } else if (order[layer] == 2) {
            places[i] = r;
        } else {
            if (!gone[layer]) gone[layer].reset(new position_counts(int(runs_[layer].size()), false));
            places[i] = r - gone[layer]->before(r);
            gone[layer]->add(r, 1);
        }
    }

    std::array<std::vector<char>, 256> taken;
    for (size_t layer = 0; layer < runs_.size(); ++layer)
        if (per_layer[layer]) taken[layer].assign(runs_[layer].size(), 0);
    for (int i = 0; i < k; ++i) taken[own_layer[size_t(i)]][size_t(rank[size_t(i)])] = 1;
    for (size_t layer = 0; layer < runs_.size(); ++layer) {
        if (!per_layer[layer]) continue;
        std::vector<object_data*>& run = runs_[layer];
        const std::vector<char>& out = taken[layer];
        size_t kept = 0;
        for (size_t j = 0; j < run.size(); ++j)
            if (!out[j]) run[kept++] = run[j];
        run.resize(kept);
    }
    // Every object out at once: the index is emptied whole. A log that would have run
    // full of their removals tells its readers that everything changed, as it says now.
    if (k == count_ && index_.size() == k && !index_.holds_foreign() &&
        size_t(k) > scene_change_log::capacity)
        index_.clear();
    else
        for (int i = 0; i < k; ++i) {
            // The index reads the record's link; what it filed, it keeps itself.
            if (i + record_prefetch_distance < k)
                prefetch_field(objects.at(i + record_prefetch_distance), &object_data::index_link);
            index_.remove(objects.at(i));
        }
    count_ -= k;
    flat_valid_ = false; // what stays keeps its order, and its ranks
    return places;
}

void myGraphicsScene::put_objects(const QVector<object_data*>& objects, const QVector<int>& places)
{
    const int k = objects.size();
    if (k < batch_from) {
        for (int i = 0; i < k; ++i) put_object(objects.at(i), places.value(i, -1));
        return;
    }
    std::array<std::vector<int>, 256> coming; // per layer, the objects in the order given
    for (int i = 0; i < k; ++i) coming[objects.at(i)->layerfrom].push_back(i);
    for (size_t layer = 0; layer < runs_.size(); ++layer) {
        const std::vector<int>& order = coming[layer];
        if (order.empty()) continue;
        std::vector<object_data*>& run = runs_[layer];
        const int m = int(run.size());
        const int q = int(order.size());
        // Where each goes when it is put (put_object appends for a place past the end).
        std::vector<int> at(order.size());
        bool rising = true;  // each lands behind the ones before: nothing moves them
        bool falling = true; // each lands in front of the ones before: every later one moves it
        for (int j = 0; j < q; ++j) {
            int place = places.value(order[size_t(j)], -1);
            if (place < 0 || place > m + j) place = m + j;
            at[size_t(j)] = place;
            if (j > 0) {
                rising = rising && place > at[size_t(j - 1)];
                falling = falling && place <= at[size_t(j - 1)];
            }
        }
        std::vector<object_data*> merged(size_t(m + q), nullptr);
        if (rising || falling) {
            for (int j = 0; j < q; ++j)
                merged[size_t(at[size_t(j)] + (falling ? q - 1 - j : 0))] = objects.at(order[size_t(j)]);
        } else {
            // The last object put lands at its place in the final run; each earlier one
            // at its place among the positions the later ones leave free.
            position_counts free_positions(m + q, true);
            for (int j = q; j-- > 0;) {
                const int final_at = free_positions.kth(at[size_t(j)]);
                merged[size_t(final_at)] = objects.at(order[size_t(j)]);
                free_positions.add(final_at, -1);
            }
        }
        size_t next = 0;
        for (object_data*& slot : merged)
            if (!slot) slot = run[next++];
        run.swap(merged);
    }
    // The index reads each record's link, bounds and kind: records scattered over the
    // heap are asked for a few turns ahead. Most of what it will hold coming at once (the
    // undo of a delete of everything), it files them all at the end.
    const bool refiling = index_.begin_refiling_for(k, qint64(index_.size()) + k);
    for (int i = 0; i < k; ++i) {
        if (i + record_prefetch_distance < k) {
            const object_data* ahead = objects.at(i + record_prefetch_distance);
            prefetch_field(ahead, &object_data::index_link);
            prefetch_field(ahead, &object_data::bounds);
            prefetch_field(ahead, &object_data::type);
        }
        index_.insert(objects.at(i));
    }
    if (refiling) index_.end_refiling();
    count_ += k;
    flat_valid_ = false;
    if (ranks_valid_)
        for (size_t layer = 0; layer < runs_.size(); ++layer)
            if (!coming[layer].empty()) rank_run(quint8(layer));
}
