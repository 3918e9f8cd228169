#include "model/scene.h"

#include "model/pointer_index.h"
#include "model/prefetch.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

namespace {

// Up to this share of the list, sorting the candidates by their places costs less than
// a walk of all the runs' pointers.
constexpr int sort_share = 16;

} // namespace

myGraphicsScene::myGraphicsScene()
{
    index_.set_change_log(&changes_);
    std::fill(std::begin(first_index), std::end(first_index), -1);
    std::fill(std::begin(last_index), std::end(last_index), -2);
}

myGraphicsScene::~myGraphicsScene()
{
    clear_objects();
}

const QVector<object_data*>& myGraphicsScene::objects() const
{
    if (!flat_valid_) {
        flat_.clear();
        flat_.reserve(count_);
        for (int layer = int(runs_.size()) - 1; layer >= 0; --layer)
            for (object_data* o : runs_[size_t(layer)]) flat_.append(o);
        flat_valid_ = true;
    }
    return flat_;
}

void myGraphicsScene::insert_object(object_data* object)
{
    runs_[object->layerfrom].push_back(object);
    index_.insert(object);
    ++count_;
    // At the end of its run: no other object's rank changes.
    flat_valid_ = false;
    rank_put(object->layerfrom, runs_[object->layerfrom].size() - 1);
}

int myGraphicsScene::remove_object(object_data* object)
{
    auto remove_from = [object](std::vector<object_data*>& run) {
        const auto end = std::remove(run.begin(), run.end(), object);
        const int removed = int(run.end() - end);
        run.erase(end, run.end());
        return removed;
    };
    // The object sits in the run of its layer unless its layer was changed without
    // object_layers_changed; only then is every run searched.
    int removed = remove_from(runs_[object->layerfrom]);
    if (removed == 0)
        for (auto& run : runs_) removed += remove_from(run);
    if (removed) {
        index_.remove(object, removed);
        count_ -= removed;
        // What stays keeps its order, and with it its ranks.
        flat_valid_ = false;
    }
    return removed;
}

scene_place myGraphicsScene::object_layers_changed(object_data* object, quint8 old_layerfrom)
{
    scene_place place;
    place.layer = old_layerfrom;
    place.moved_to = object->layerfrom;
    if (old_layerfrom == object->layerfrom) return place;
    std::vector<object_data*>& from = runs_[old_layerfrom];
    const auto at = std::find(from.begin(), from.end(), object);
    if (at == from.end()) return place; // not in this scene's list: nothing to move
    place.rank = int(at - from.begin());
    from.erase(at);
    runs_[object->layerfrom].push_back(object);
    flat_valid_ = false;
    rank_put(object->layerfrom, runs_[object->layerfrom].size() - 1);
    note_drawn_in_place(object);
    return place;
}

void myGraphicsScene::object_layers_restored(object_data* object, const scene_place& place)
{
    if (place.rank < 0) return;
    std::vector<object_data*>& moved = runs_[place.moved_to];
    // Every later change has been undone first, so the object is normally the last of
    // its new layer; it is looked for from there.
    const auto at = std::find(moved.rbegin(), moved.rend(), object);
    if (at == moved.rend()) return;
    moved.erase(std::next(at).base());
    std::vector<object_data*>& back = runs_[place.layer];
    const ptrdiff_t to = std::min<ptrdiff_t>(place.rank, ptrdiff_t(back.size()));
    back.insert(back.begin() + to, object);
    flat_valid_ = false;
    rank_put(place.layer, size_t(to));
    note_drawn_in_place(object);
}

void myGraphicsScene::clear_objects()
{
    // An object inserted twice is deleted once.
    index_.clear();
    std::vector<object_data*> all;
    all.reserve(size_t(count_));
    for (auto& run : runs_) {
        all.insert(all.end(), run.begin(), run.end());
        run.clear();
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (object_data* o : all) delete o;
    count_ = 0;
    flat_.clear();
    flat_valid_ = true;
    ranks_valid_ = false;
}

namespace {

// Ranks lie in 0 .. rank_limit - 1. A run ranked again spreads its objects over the
// lower half, leaving the upper half for the objects that come to its end, each
// append_step above the last.
constexpr qint64 rank_limit = qint64(1) << 31;
constexpr qint64 append_step = 4096;

qint64 rank_in(const scene_index& index, const object_data* o)
{
    quint64 key = 0;
    return index.place_key(o, &key) ? qint64(quint32(key)) : -1;
}

} // namespace

void myGraphicsScene::rank_run(quint8 layer) const
{
    const std::vector<object_data*>& run = runs_[layer];
    const qint64 step = std::max<qint64>(1, rank_limit / (2 * (qint64(run.size()) + 1)));
    const size_t count = run.size();
    for (size_t i = 0; i < count; ++i) {
        // The records' links, then the entries they name, asked for ahead.
        if (i + record_prefetch_distance < count)
            prefetch_field(run[i + record_prefetch_distance], &object_data::index_link);
        if (i + record_prefetch_distance / 2 < count)
            index_.prefetch_entry(run[i + record_prefetch_distance / 2]);
        index_.set_place(run[i], layer, int((qint64(i) + 1) * step));
    }
}

void myGraphicsScene::rank_put(quint8 layer, size_t at) const
{
    if (!ranks_valid_) return;
    const std::vector<object_data*>& run = runs_[layer];
    // The ranks around it; an object without one (listed twice, or another scene's)
    // leaves the run to be ranked again.
    const qint64 low = at > 0 ? rank_in(index_, run[at - 1]) : -1;
    const qint64 high = at + 1 < run.size() ? rank_in(index_, run[at + 1]) : rank_limit;
    if ((at > 0 && low < 0) || high < 0) {
        rank_run(layer);
        return;
    }
    qint64 rank = -1;
    if (at + 1 == run.size()) {
        if (high - low > append_step) rank = low + append_step;
    } else if (high - low >= 2) {
        rank = low + (high - low) / 2;
    }
    if (rank < 0)
        rank_run(layer);
    else
        index_.set_place(run[at], layer, int(rank));
}

void myGraphicsScene::rank_objects() const
{
    for (size_t layer = 0; layer < runs_.size(); ++layer) rank_run(quint8(layer));
    ranks_valid_ = true;
}

bool myGraphicsScene::objects_meeting(const QRect& r, int limit, QVector<object_data*>& out) const
{
    static const QVector<object_data*> none;
    return objects_meeting(r, none, limit, out);
}

bool myGraphicsScene::objects_meeting(const QRect& r, const QVector<object_data*>& also, int limit,
                                      QVector<object_data*>& out) const
{
    out.clear();
    static std::vector<object_data*> candidates;
    candidates.clear();
    if (!index_.query(r, limit, candidates)) return false;
    candidates.insert(candidates.end(), also.cbegin(), also.cend());
    if (candidates.empty()) return true;
    // A few candidates are put in list order by their places, which the index keeps
    // (set again for every object after a change of the runs, other than an insertion,
    // has made them stale).
    if (candidates.size() <= size_t(count_ / sort_share)) {
        if (!ranks_valid_) rank_objects();
        static std::vector<std::pair<quint64, object_data*>> keyed;
        keyed.clear();
        for (object_data* o : candidates) {
            quint64 key = 0;
            if (!index_.place_key(o, &key)) break;
            keyed.emplace_back(key, o);
        }
        if (keyed.size() == candidates.size()) {
            std::sort(keyed.begin(), keyed.end());
            // An object both found and among the others is the same key twice.
            if (!also.isEmpty())
                keyed.erase(std::unique(keyed.begin(), keyed.end(),
                                        [](const auto& a, const auto& b) { return a.first == b.first; }),
                            keyed.end());
            out.reserve(int(keyed.size()));
            for (const auto& k : keyed) out.append(k.second);
            return true;
        }
    }
    // Else (many candidates, or one listed twice or held by another scene's index)
    // the list order from one walk of the pointers of the runs: the records themselves
    // are read only for the candidates, which the caller tests.
    pointer_index<object_data> wanted(int(candidates.size()));
    for (object_data* o : candidates) wanted.insert(o, 1);
    for (int layer = int(runs_.size()) - 1; layer >= 0; --layer)
        for (object_data* o : runs_[size_t(layer)])
            if (wanted.contains(o)) out.append(o);
    return true;
}
