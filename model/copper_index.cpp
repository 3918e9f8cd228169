#include "model/copper_index.h"

#include "model/object_data.h"
#include "model/scene.h"

#include <algorithm>
#include <cmath>

namespace {

// Grid limits: cells of 2^8 to 2^24 units, at most 2048 cells a side.
constexpr int min_shift = 8;
constexpr int max_shift = 24;
constexpr qint64 max_cells_per_side = 2048;
// An object covering more cells than this is looked at by every question instead.
constexpr qint64 wide_cells = 256;
// Objects taken in since the last packing are looked at by every question; past this
// many (or an eighth of the index) the grid is packed again.
constexpr size_t loose_limit = 256;

// Room for the objects a scope's user inserts (routing, each segment it commits) beyond
// those of the build: the first of them would otherwise move every entry, megabytes on a
// large board, on the click that lays a segment.
size_t insert_room(int objects)
{
    return size_t(64 + std::max(0, objects) / 64);
}

bool is_copper(const object_data* o)
{
    return o->on_layers(7, 8);
}

// A rectangle's corners as stored, which for inverted and null rectangles are not in
// order: the interval they span on each axis.
struct span
{
    qint64 x_lo, x_hi, y_lo, y_hi;
};

span span_of(const QRect& r)
{
    const qint64 x1 = r.left(), x2 = r.right(), y1 = r.top(), y2 = r.bottom();
    return {std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
}

// Whether a box, corners as stored, comes within the limits of a question.
bool box_near(const QRect& b, qint64 left, qint64 right, qint64 top, qint64 bottom)
{
    return b.right() >= left && b.left() <= right && b.bottom() >= top && b.top() <= bottom;
}

copper_index_scope* innermost_scope = nullptr;

} // namespace

copper_index::copper_index(const myGraphicsScene* scene)
{
    build(scene);
}

void copper_index::build(const myGraphicsScene* scene)
{
    build(scene->objects());
    scene_ = scene;
    scene_count_ = scene->object_count();
}

void copper_index::start(int objects)
{
    scene_ = nullptr;
    scene_count_ = objects;
    ordered_ = true;
    live_ = 0;
    entries_.clear();
    // Most indexes serve one pass and are never asked about a single object: the ids
    // of the objects are looked up only once someone needs them.
    id_of_.reserve(0);
    ids_ready_ = false;
}

void copper_index::build_begin(const myGraphicsScene* scene)
{
    start(scene->object_count());
    scene_ = scene;
    // The walk hands over no more than the scene's objects: room for them all at once
    // holds less at its peak than a list grown by doubling (the old room and the new
    // are both held while it moves) on a board of many footprints.
    entries_.reserve(size_t(scene->object_count()) + insert_room(scene->object_count()));
}

void copper_index::build_take(object_data* object)
{
    if (is_copper(object)) place(object);
}

void copper_index::build_end()
{
    index_grid();
}

void copper_index::build(const QVector<object_data*>& objects)
{
    start(objects.size());
    // Room for the copper alone: on a board of many footprints most records are silk.
    const int count = objects.size();
    int copper = 0;
    for (int i = 0; i < count; ++i) {
        if (i + record_prefetch_distance < count)
            prefetch_field(objects.at(i + record_prefetch_distance), &object_data::layerfrom);
        copper += is_copper(objects.at(i));
    }
    entries_.reserve(size_t(copper) + insert_room(copper));
    for (int i = 0; i < count; ++i) {
        // Its layers, bounds and points.
        if (i + record_prefetch_distance < count) {
            const object_data* ahead = objects.at(i + record_prefetch_distance);
            prefetch_head(ahead);
            prefetch_field(ahead, &object_data::bounds);
            prefetch_field(ahead, &object_data::layerfrom);
            prefetch_field(ahead, &object_data::point1);
        }
        object_data* o = objects.at(i);
        if (is_copper(o)) place(o);
    }
    index_grid();
}

void copper_index::place(object_data* object)
{
    entry e;
    e.object = object;
    e.box = object->bounds;
    e.extent = object->extent();
    e.live = true;
    if (ids_ready_) id_of_.insert(object, int(entries_.size()));
    entries_.push_back(e);
    ++live_;
}

void copper_index::insert(object_data* object)
{
    ++scene_count_;
    need_ids();
    if (!is_copper(object) || id_of_.contains(object)) return;
    place(object);
    ordered_ = false;
    loose_.push_back(int(entries_.size()) - 1);
    if (loose_.size() > std::max(loose_limit, size_t(live_) / 8)) index_grid();
}

void copper_index::remove(object_data* object)
{
    --scene_count_;
    need_ids();
    const int id = id_of_.value(object);
    if (id < 0) return;
    entries_[size_t(id)].live = false;
    id_of_.erase(object);
    --live_;
}

void copper_index::update(object_data* object)
{
    need_ids();
    const int id = id_of_.value(object);
    if (id < 0) {
        // It may have come onto the copper layers.
        --scene_count_;
        insert(object);
        return;
    }
    entry& e = entries_[size_t(id)];
    if (!is_copper(object)) {
        e.live = false;
        id_of_.erase(object);
        --live_;
        return;
    }
    // The object keeps its id, and so its order; its old cells may still name it, and
    // the new box alone decides whether a question takes it.
    e.box = object->bounds;
    e.extent = object->extent();
    loose_.push_back(id);
    if (loose_.size() > std::max(loose_limit, size_t(live_) / 8)) index_grid();
}

bool copper_index::in_step() const
{
    return !scene_ || scene_->object_count() == scene_count_;
}

void copper_index::bring_in_step()
{
    if (!in_step()) build(scene_);
}

int copper_index::order_of(const object_data* object) const
{
    need_ids();
    return id_of_.value(object);
}

void copper_index::need_ids() const
{
    if (ids_ready_) return;
    id_of_.reserve(live_);
    for (size_t id = 0; id < entries_.size(); ++id)
        if (entries_[id].live) id_of_.insert(entries_[id].object, int(id));
    ids_ready_ = true;
}

void copper_index::index_grid()
{
    // Drop removed entries, keeping the order of the others.
    if (live_ != int(entries_.size())) {
        std::vector<entry> kept;
        kept.reserve(size_t(live_));
        id_of_.clear();
        for (const entry& e : entries_)
            if (e.live) {
                if (ids_ready_) id_of_.insert(e.object, int(kept.size()));
                kept.push_back(e);
            }
        entries_.swap(kept);
    }
    loose_.clear();
    wide_.clear();
    stamp_.assign(entries_.size(), 0);
    stamp_now_ = 0;

    const size_t n = entries_.size();
    if (n == 0) {
        origin_x_ = origin_y_ = 0;
        nx_ = ny_ = 1;
        shift_ = max_shift;
        cell_start_.assign(2, 0);
        cell_items_.clear();
        return;
    }

    // The extent of the copper, and cells of about the area per object.
    qint64 x_lo = entries_[0].extent.left(), x_hi = x_lo, y_lo = entries_[0].extent.top(), y_hi = y_lo;
    for (const entry& e : entries_) {
        const span s = span_of(e.extent);
        x_lo = std::min(x_lo, s.x_lo);
        x_hi = std::max(x_hi, s.x_hi);
        y_lo = std::min(y_lo, s.y_lo);
        y_hi = std::max(y_hi, s.y_hi);
    }
    const double area = double(x_hi - x_lo + 1) * double(y_hi - y_lo + 1);
    const double side = std::sqrt(area / double(n));
    shift_ = min_shift;
    while (shift_ < max_shift && double(qint64(1) << shift_) < side) ++shift_;
    while (shift_ < max_shift && (((x_hi - x_lo) >> shift_) >= max_cells_per_side ||
                                  ((y_hi - y_lo) >> shift_) >= max_cells_per_side))
        ++shift_;
    origin_x_ = x_lo;
    origin_y_ = y_lo;
    nx_ = int(std::min(max_cells_per_side, ((x_hi - x_lo) >> shift_) + 1));
    ny_ = int(std::min(max_cells_per_side, ((y_hi - y_lo) >> shift_) + 1));

    // Packed cell lists: count, then fill.
    const size_t cells = size_t(nx_) * size_t(ny_);
    cell_start_.assign(cells + 1, 0);
    // An object's extent holds its bounds' span, so it is in every cell that either
    // look-up may ask for it. The cells of each are found again for the fill rather
    // than kept: on a large board the kept ranges cost more in fresh pages than the
    // arithmetic.
    struct cell_range
    {
        int cx0, cx1, cy0, cy1;
        bool wide;
    };
    const auto cells_of = [this](const entry& e) {
        const span s = span_of(e.extent);
        cell_range r{cell_x(s.x_lo), cell_x(s.x_hi), cell_y(s.y_lo), cell_y(s.y_hi), false};
        r.wide = qint64(r.cx1 - r.cx0 + 1) * (r.cy1 - r.cy0 + 1) > wide_cells;
        return r;
    };
    for (size_t id = 0; id < n; ++id) {
        const cell_range r = cells_of(entries_[id]);
        if (r.wide) {
            wide_.push_back(int(id));
            continue;
        }
        for (int cy = r.cy0; cy <= r.cy1; ++cy)
            for (int cx = r.cx0; cx <= r.cx1; ++cx) ++cell_start_[size_t(cy) * size_t(nx_) + size_t(cx)];
    }
    // Each cell's end, then each cell filled from its end down, the objects taken in
    // descending order: every cell lists its objects in ascending order, and its entry
    // is its start when the first object is in.
    for (size_t k = 1; k < cells; ++k) cell_start_[k] += cell_start_[k - 1];
    cell_start_[cells] = cell_start_[cells - 1];
    cell_items_.resize(size_t(cell_start_[cells]));
    for (size_t id = n; id-- > 0;) {
        const cell_range r = cells_of(entries_[id]);
        if (r.wide) continue;
        for (int cy = r.cy0; cy <= r.cy1; ++cy)
            for (int cx = r.cx0; cx <= r.cx1; ++cx)
                cell_items_[size_t(--cell_start_[size_t(cy) * size_t(nx_) + size_t(cx)])] = int(id);
    }
}

int copper_index::cell_x(qint64 x) const
{
    return int(std::clamp<qint64>((x - origin_x_) >> shift_, 0, nx_ - 1));
}

int copper_index::cell_y(qint64 y) const
{
    return int(std::clamp<qint64>((y - origin_y_) >> shift_, 0, ny_ - 1));
}

// Any object that the bounds test of a question takes lies in a cell of the span between
// its limits, whichever way round they are, or among the wide and loose ones: each of
// those is offered, an object listed in several cells as often.
template <typename Take>
void copper_index::offer_near(qint64 left, qint64 right, qint64 top, qint64 bottom, Take&& take) const
{
    const int cx0 = cell_x(std::min(left, right)), cx1 = cell_x(std::max(left, right));
    const int cy0 = cell_y(std::min(top, bottom)), cy1 = cell_y(std::max(top, bottom));
    for (int cy = cy0; cy <= cy1; ++cy) {
        const size_t row = size_t(cy) * size_t(nx_);
        const int* items = cell_items_.data();
        for (int k = cell_start_[row + size_t(cx0)], end = cell_start_[row + size_t(cx1) + 1]; k < end; ++k)
            take(items[k]);
    }
    for (int id : wide_) take(id);
    for (int id : loose_) take(id);
}

std::vector<int>& copper_index::gather(const QRect& area, qint64 reach, bool by_extent) const
{
    if (size_t(depth_) == results_.size()) results_.emplace_back();
    std::vector<int>& found = results_[size_t(depth_++)];
    found.clear();

    // The bounds rejection of the pair test clears b from a when a.x1 - b.x2 > c or
    // b.x1 - a.x2 > c (and the same in y): what it does not clear with c <= reach has
    // b.x2 >= a.x1 - reach and b.x1 <= a.x2 + reach.
    const qint64 left = qint64(area.left()) - reach, right = qint64(area.right()) + reach;
    const qint64 top = qint64(area.top()) - reach, bottom = qint64(area.bottom()) + reach;
    const auto near = [&](const QRect& b) { return box_near(b, left, right, top, bottom); };

    if (++stamp_now_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        stamp_now_ = 1;
    }
    if (stamp_.size() < entries_.size()) stamp_.resize(entries_.size(), 0);
    offer_near(left, right, top, bottom, [&](int id) {
        if (stamp_[size_t(id)] == stamp_now_) return;
        stamp_[size_t(id)] = stamp_now_;
        const entry& e = entries_[size_t(id)];
        if (e.live && near(by_extent ? e.extent : e.box)) found.push_back(id);
    });
    std::sort(found.begin(), found.end());
    return found;
}

void copper_index::near_into(const QRect& area, qint64 reach, std::vector<int>& found) const
{
    found.clear();
    // As gather takes them; an object offered twice is kept once.
    const qint64 left = qint64(area.left()) - reach, right = qint64(area.right()) + reach;
    const qint64 top = qint64(area.top()) - reach, bottom = qint64(area.bottom()) + reach;
    offer_near(left, right, top, bottom, [&](int id) {
        const entry& e = entries_[size_t(id)];
        if (e.live && box_near(e.box, left, right, top, bottom)) found.push_back(id);
    });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
}

void copper_index::release(std::vector<int>&) const
{
    --depth_;
}

copper_index_scope::copper_index_scope(myGraphicsScene* scene) : index_(scene), outer_(innermost_scope)
{
    innermost_scope = this;
}

copper_index_scope::~copper_index_scope()
{
    // Usually the innermost one; a scope held for a whole operation may end while a
    // later one still lives.
    for (copper_index_scope** s = &innermost_scope; *s; s = &(*s)->outer_)
        if (*s == this) {
            *s = outer_;
            break;
        }
}

copper_index* scoped_copper_index(const myGraphicsScene* scene)
{
    for (copper_index_scope* s = innermost_scope; s; s = s->outer()) {
        copper_index& index = s->index();
        if (index.scene() == scene) {
            index.bring_in_step();
            return &index;
        }
    }
    return nullptr;
}
