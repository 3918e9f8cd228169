#include "model/scene_index.h"

#include "model/object_data.h"
#include "model/prefetch.h"
#include "model/scene_changes.h"

#include <algorithm>

namespace {

// A cell is 2^15 units (about a third of an inch) square: a board's footprints touch one
// or a few, and a close view of a large board a few dozen.
constexpr int cell_shift = 15;
// An object across more cells than this in either direction (a board outline, a ground
// plane, a long line) is kept aside and offered to every query.
constexpr qint64 wide_span = 8;

inline qint64 cell_of(int v)
{
    return qint64(v) >> cell_shift;
}

inline quint64 cell_key(qint64 cx, qint64 cy)
{
    return (quint64(quint32(qint32(cx))) << 32) | quint64(quint32(qint32(cy)));
}

// The block size class of that many positions: 0 for 1, 1 for 2, 2 for 3 and 4, ...
inline int block_class(qint64 count)
{
    int c = 0;
    while ((qint64(1) << c) < count) ++c;
    return c;
}

inline bool meets(const QRect& a, const QRect& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

// Bounds the grid can file: at least one unit each way, and not too wide.
bool fits_grid(const QRect& r)
{
    if (r.left() > r.right() || r.top() > r.bottom()) return false;
    return cell_of(r.right()) - cell_of(r.left()) < wide_span &&
           cell_of(r.bottom()) - cell_of(r.top()) < wide_span;
}

// Whether the grid cannot place what the object draws: it is offered to every query.
bool drawn_everywhere(const object_data* object, const QRect& r)
{
    return !fits_grid(r) || object->type == OBJ_GROUNDPLANE;
}

} // namespace

scene_index_link::~scene_index_link()
{
    if (index) index->forget(slot);
}

scene_index::~scene_index()
{
    clear();
}

scene_index::entry* scene_index::entry_of(const object_data* object)
{
    const scene_index_link& link = object->index_link;
    if (link.index != this || link.slot < 0 || size_t(link.slot) >= entries_.size()) return nullptr;
    entry& e = entries_[size_t(link.slot)];
    return e.object == object && e.places > 0 ? &e : nullptr;
}

const scene_index::entry* scene_index::entry_of(const object_data* object) const
{
    return const_cast<scene_index*>(this)->entry_of(object);
}

void scene_index::set_place(const object_data* object, quint8 run, int rank) const
{
    if (const entry* e = entry_of(object)) {
        e->run = run;
        e->rank = rank;
    }
}

void scene_index::prefetch_entry(const object_data* object) const
{
    const scene_index_link& link = object->index_link;
    if (link.index == this && link.slot >= 0 && size_t(link.slot) < entries_.size())
        __builtin_prefetch(&entries_[size_t(link.slot)]);
}

bool scene_index::place_key(const object_data* object, quint64* key) const
{
    const entry* e = entry_of(object);
    if (!e || e->places != 1 || e->rank < 0) return false;
    *key = (quint64(255 - e->run) << 32) | quint64(quint32(e->rank));
    return true;
}

void scene_index::insert(object_data* object)
{
    if (!object) return;
    if (log_) log_->note(object, QRect(), object->bounds, drawn_everywhere(object, object->bounds));
    if (entry* e = entry_of(object)) {
        ++e->places;
        return;
    }
    if (object->index_link.index) {
        foreign_.push_back(object);
        return;
    }
    int slot;
    if (!free_slots_.empty()) {
        slot = free_slots_.back();
        free_slots_.pop_back();
    } else {
        slot = int(entries_.size());
        entries_.grow();
        rects_.grow();
    }
    entry& e = entries_[size_t(slot)];
    e.object = object;
    rects_[size_t(slot)] = object->bounds;
    e.places = 1;
    e.wide = false;
    e.first_at = -1;
    e.more = -1;
    e.rank = -1;
    object->index_link.index = this;
    object->index_link.slot = slot;
    if (refiling_)
        e.wide = drawn_everywhere(object, object->bounds); // as filing will set it
    else
        file(slot);
    ++held_;
}

void scene_index::remove(object_data* object, int places)
{
    if (!object || places <= 0) return;
    end_refiling();
    entry* e = entry_of(object);
    if (!e) {
        if (log_) log_->note(object, object->bounds, QRect(), drawn_everywhere(object, object->bounds));
        for (int k = 0; k < places; ++k) {
            const auto at = std::find(foreign_.begin(), foreign_.end(), object);
            if (at == foreign_.end()) break;
            foreign_.erase(at);
        }
        return;
    }
    e->places -= places;
    if (e->places > 0) {
        // Still listed, at fewer places: drawn in another order.
        const QRect& rect = rects_[size_t(object->index_link.slot)];
        if (log_) log_->note(object, rect, rect, e->wide);
        return;
    }
    const int slot = object->index_link.slot;
    object->index_link.index = nullptr;
    object->index_link.slot = -1;
    forget(slot);
}

void scene_index::forget(int slot)
{
    if (slot < 0 || size_t(slot) >= entries_.size() || !entries_[size_t(slot)].object) return;
    end_refiling();
    entry& e = entries_[size_t(slot)];
    // The record may be on its way out (its link's destructor): only the entry is read.
    if (log_) log_->note(e.object, rects_[size_t(slot)], QRect(), e.wide);
    unfile(slot);
    e.object = nullptr;
    e.places = 0;
    free_slots_.push_back(slot);
    --held_;
}

void scene_index::bounds_changed(object_data* object)
{
    entry* e = entry_of(object);
    if (!e) return;
    const int slot = object->index_link.slot;
    QRect& rect = rects_[size_t(slot)];
    if (log_) log_->note(object, rect, object->bounds, e->wide || drawn_everywhere(object, object->bounds));
    if (rect == object->bounds) return;
    if (refiling_) {
        // Whether it is kept aside, as filing would set it: the note of its next change
        // says so as it would have.
        rect = object->bounds;
        e->wide = drawn_everywhere(object, rect);
        return;
    }
    unfile(slot);
    rect = object->bounds;
    file(slot);
}

void scene_index::begin_refiling()
{
    refiling_ = true;
}

bool scene_index::begin_refiling_for(qint64 changing, qint64 held)
{
    if (refiling_ || 2 * changing < held) return false;
    begin_refiling();
    return true;
}

void scene_index::end_refiling()
{
    if (!refiling_) return;
    refiling_ = false;
    file_all_again();
}

void scene_index::file_all_again()
{
    // The cells keep their room: most are filled again at once.
    for (auto& cell : cells_) cell.second.clear();
    wide_.clear();
    more_at_.clear();
    for (std::vector<int>& free : free_more_) free.clear();
    last_cell last;
    const size_t count = entries_.size();
    for (size_t slot = 0; slot < count; ++slot) {
        // Filing reads the kind of each record, which lie scattered over the heap.
        if (slot + record_prefetch_distance < count)
            prefetch_field(entries_[slot + record_prefetch_distance].object, &object_data::type);
        entry& e = entries_[slot];
        if (!e.object) continue;
        e.first_at = -1;
        e.more = -1;
        e.wide = false;
        file(int(slot), &last);
    }
    for (auto cell = cells_.begin(); cell != cells_.end();)
        cell = cell->second.empty() ? cells_.erase(cell) : std::next(cell);
}

void scene_index::note_in_place(const object_data* object, bool selection_only)
{
    const entry* e = entry_of(object);
    if (e && log_) {
        const QRect& rect = rects_[size_t(object->index_link.slot)];
        log_->note(object, rect, rect, e->wide, selection_only);
    }
}

void scene_index::clear()
{
    refiling_ = false;
    if (log_) log_->note_everything();
    for (size_t slot = 0; slot < entries_.size(); ++slot)
        if (object_data* o = entries_[slot].object) {
            o->index_link.index = nullptr;
            o->index_link.slot = -1;
        }
    entries_.clear();
    rects_.clear();
    free_slots_.clear();
    more_at_.clear();
    for (std::vector<int>& free : free_more_) free.clear();
    cells_.clear();
    wide_.clear();
    foreign_.clear();
    held_ = 0;
}

void scene_index::file(int slot, last_cell* last)
{
    entry& e = entries_[size_t(slot)];
    const QRect& rect = rects_[size_t(slot)];
    // A ground plane's hatch may reach past its outline by half a hatch pitch: whoever
    // culls it by a rectangle smaller than the view asks for it always.
    if (!fits_grid(rect) || e.object->type == OBJ_GROUNDPLANE) {
        e.wide = true;
        e.first_at = int(wide_.size());
        wide_.push_back(slot);
        return;
    }
    e.wide = false;
    const qint64 columns = cell_of(rect.right()) - cell_of(rect.left()) + 1;
    const qint64 rows = cell_of(rect.bottom()) - cell_of(rect.top()) + 1;
    if (columns * rows > 1) {
        std::vector<int>& free = free_more_[block_class(columns * rows - 1)];
        if (free.empty()) {
            e.more = int(more_at_.size());
            more_at_.resize(more_at_.size() + (size_t(1) << block_class(columns * rows - 1)), -1);
        } else {
            e.more = free.back();
            free.pop_back();
        }
    }
    int k = 0;
    for (qint64 cx = cell_of(rect.left()); cx <= cell_of(rect.right()); ++cx)
        for (qint64 cy = cell_of(rect.top()); cy <= cell_of(rect.bottom()); ++cy, ++k) {
            const quint64 key = cell_key(cx, cy);
            std::vector<int>* items;
            if (last && last->items && last->key == key) {
                items = last->items;
            } else {
                items = &cells_[key];
                if (last) *last = {key, items};
            }
            position(e, k) = int(items->size());
            items->push_back(slot);
        }
}

void scene_index::unfile(int slot)
{
    entry& e = entries_[size_t(slot)];
    if (e.wide) {
        const int moved = wide_.back();
        wide_[size_t(e.first_at)] = moved;
        entries_[size_t(moved)].first_at = e.first_at;
        wide_.pop_back();
        e.wide = false;
        e.first_at = -1;
        return;
    }
    const QRect& rect = rects_[size_t(slot)];
    int k = 0;
    for (qint64 cx = cell_of(rect.left()); cx <= cell_of(rect.right()); ++cx)
        for (qint64 cy = cell_of(rect.top()); cy <= cell_of(rect.bottom()); ++cy, ++k) {
            const auto found = cells_.find(cell_key(cx, cy));
            if (found == cells_.end()) continue;
            std::vector<int>& items = found->second;
            const size_t i = size_t(position(e, k));
            Q_ASSERT(i < items.size() && items[i] == slot);
            if (i < items.size() && items[i] == slot) {
                // The last item of the cell takes its place and learns its new position
                // there, found from the cell's place among the cells it was filed in.
                const int last = items.back();
                items.pop_back();
                if (i < items.size()) {
                    items[i] = last;
                    entry& moved = entries_[size_t(last)];
                    const QRect& moved_rect = rects_[size_t(last)];
                    const qint64 moved_rows = cell_of(moved_rect.bottom()) - cell_of(moved_rect.top()) + 1;
                    const qint64 moved_k =
                        (cx - cell_of(moved_rect.left())) * moved_rows + (cy - cell_of(moved_rect.top()));
                    position(moved, int(moved_k)) = int(i);
                }
            }
            if (items.empty()) cells_.erase(found);
        }
    e.first_at = -1;
    if (e.more >= 0) {
        // Filed and taken out under the same rectangle: the same size of block.
        const qint64 columns = cell_of(rect.right()) - cell_of(rect.left()) + 1;
        const qint64 rows = cell_of(rect.bottom()) - cell_of(rect.top()) + 1;
        free_more_[block_class(columns * rows - 1)].push_back(e.more);
        e.more = -1;
    }
}

bool scene_index::query(const QRect& r, int limit, std::vector<object_data*>& out) const
{
    // A look-up in the middle of a refiling sees the grid as it is filed now.
    const_cast<scene_index*>(this)->end_refiling();
    const size_t start = out.size();
    if (++query_stamp_ == 0) {
        for (size_t slot = 0; slot < entries_.size(); ++slot) entries_[slot].stamp = 0;
        query_stamp_ = 1;
    }
    const quint32 stamp = query_stamp_;
    auto take = [&](int slot) {
        const entry& e = entries_[size_t(slot)];
        if (e.stamp == stamp) return true;
        e.stamp = stamp;
        out.push_back(e.object);
        return out.size() - start <= size_t(limit);
    };
    auto fail = [&] {
        out.resize(start);
        return false;
    };
    for (int slot : wide_)
        if (!take(slot)) return fail();
    for (object_data* o : foreign_) {
        out.push_back(o);
        if (out.size() - start > size_t(limit)) return fail();
    }
    if (r.left() > r.right() || r.top() > r.bottom()) return true;
    const qint64 x0 = cell_of(r.left()), x1 = cell_of(r.right());
    const qint64 y0 = cell_of(r.top()), y1 = cell_of(r.bottom());
    auto scan = [&](const std::vector<int>& items) {
        for (int slot : items)
            if (meets(rects_[size_t(slot)], r) && !take(slot)) return false;
        return true;
    };
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > qint64(cells_.size())) {
        // More cells asked for than are filled: walk the filled ones.
        for (const auto& cell : cells_) {
            const qint64 cx = qint32(quint32(cell.first >> 32)), cy = qint32(quint32(cell.first));
            if (cx < x0 || cx > x1 || cy < y0 || cy > y1) continue;
            if (!scan(cell.second)) return fail();
        }
        return true;
    }
    for (qint64 cx = x0; cx <= x1; ++cx)
        for (qint64 cy = y0; cy <= y1; ++cy) {
            const auto found = cells_.find(cell_key(cx, cy));
            if (found != cells_.end() && !scan(found->second)) return fail();
        }
    return true;
}
