// A spatial index of a document's copper objects, so that a clearance question about one
// object looks only at the copper near it instead of walking the whole object list.
//
// It is a uniform grid over the objects' extents (their bounds, and a track's line). It
// holds every object of its list that overlaps the copper layers 7..8 and hands back,
// for a rectangle and a reach, every one whose bounds come within the reach of the
// rectangle: exactly the objects that the bounds rejection of objects_keep_clearance
// does not clear with a clearance equal to the reach. With the reach at the widest
// clearance, callers run the pair test on each of them, and their answers are those of
// walking the list. For a point it also hands back what stands there by extent.
//
// The index copies each object's bounds and extent (and whether it is copper) when it
// takes the object in. Whoever changes the geometry or layers of a copper object while
// an index is in use tells it (update), and whoever adds or removes objects tells it too
// (insert, remove). A scene's index that finds the scene's object count different from
// what it was told rebuilds itself before it answers. Nets are never copied: they are
// read from the objects as they are at the time of each question.
//
// GUI thread only, like everything that tests clearance.
#pragma once

#include "model/pointer_index.h"
#include "model/prefetch.h"

#include <QRect>
#include <QVector>

#include <deque>
#include <vector>

class myGraphicsScene;
struct object_data;

class copper_index
{
public:
    copper_index() = default;
    // Indexes the copper of the scene's object list.
    explicit copper_index(const myGraphicsScene* scene);

    copper_index(const copper_index&) = delete;
    copper_index& operator=(const copper_index&) = delete;

    // Indexes the copper objects of the list, or of the scene's list; the objects keep
    // the list's order as their order.
    void build(const QVector<object_data*>& objects);
    void build(const myGraphicsScene* scene);
    // The same build for a caller that walks the scene's list itself: begin, every
    // object of the list in order (any kind), end; the index answers after the end.
    void build_begin(const myGraphicsScene* scene);
    void build_take(object_data* object);
    void build_end();

    // The object has just joined the scene (any kind: objects without copper are only
    // counted). It comes after every object already indexed, so the index no longer
    // knows the scene's order (ordered() turns false).
    void insert(object_data* object);
    // The object has just left the scene.
    void remove(object_data* object);
    // The object's bounds or layers have changed. It keeps its order.
    void update(object_data* object);

    // The scene the index was built for, or null for a list.
    const myGraphicsScene* scene() const { return scene_; }
    // The scene's object count is what the index was told it is.
    bool in_step() const;
    // Rebuilds from the scene when not in step.
    void bring_in_step();
    // Every object was indexed by one build, in the list's order, and none has been
    // inserted since: the visiting order is the list's order.
    bool ordered() const { return ordered_; }
    // Number of copper objects indexed.
    int size() const { return live_; }

    // Calls visit(object, order) for every indexed copper object whose bounds come
    // within reach of the rectangle (both taken as objects_keep_clearance takes bounds,
    // corners as stored, so inverted and null rectangles are handled as that test
    // handles them), each once, in ascending order, which is the list's order while
    // ordered(). Stops and returns false as soon as visit returns false. visit may ask
    // the index again (floods do); it must not change it.
    template <typename Visit> bool visit_near(const QRect& area, qint64 reach, Visit&& visit) const
    {
        return visit_found(gather(area, reach, false), visit);
    }

    // The same for every indexed copper object whose extent (object_data::extent: its
    // bounds, and a track's line) holds the point: what stands there, whatever a thin
    // track's bounds say. Not for clearance questions, which go by the bounds.
    template <typename Visit> bool visit_at(const QPoint& point, Visit&& visit) const
    {
        return visit_found(gather(QRect(point, point), 0, true), visit);
    }

    // Calls visit(object, order) for every indexed copper object, in ascending order.
    template <typename Visit> void for_each(Visit&& visit) const
    {
        const size_t n = entries_.size();
        for (size_t id = 0; id < n; ++id) {
            // The visit reads the object, which lies anywhere in the heap.
            if (id + record_prefetch_distance < n) prefetch_head(entries_[id + record_prefetch_distance].object);
            if (entries_[id].live) visit(entries_[id].object, int(id));
        }
    }

    // The order that visit_near hands out with the object, or -1 when it is not indexed.
    int order_of(const object_data* object) const;

    // For questions asked on several threads at once: the orders visit_near would hand
    // out for the rectangle and reach, into the caller's list, with no scratch of the
    // index's own. The orders run from 0 to orders() - 1; object_of gives the object of
    // one of them, and live() whether it is still indexed.
    void near_into(const QRect& area, qint64 reach, std::vector<int>& found) const;
    int orders() const { return int(entries_.size()); }
    object_data* object_of(int order) const { return entries_[size_t(order)].object; }
    bool live(int order) const { return entries_[size_t(order)].live; }

private:
    struct entry
    {
        object_data* object = nullptr;
        QRect box;         // bounds when indexed
        QRect extent;      // extent when indexed; the cells hold the object by it
        bool live = false; // false once removed or re-placed
    };

    template <typename Visit> bool visit_found(std::vector<int>& found, Visit& visit) const
    {
        bool completed = true;
        for (int id : found)
            if (!visit(entries_[size_t(id)].object, id)) {
                completed = false;
                break;
            }
        release(found);
        return completed;
    }

    void start(int objects);
    void place(object_data* object);
    void index_grid();
    int cell_x(qint64 x) const;
    int cell_y(qint64 y) const;
    // By the entries' boxes, or by their extents.
    std::vector<int>& gather(const QRect& area, qint64 reach, bool by_extent) const;
    template <typename Take> void offer_near(qint64 left, qint64 right, qint64 top, qint64 bottom, Take&& take) const;
    void release(std::vector<int>& found) const;

    const myGraphicsScene* scene_ = nullptr;
    int scene_count_ = 0;
    bool ordered_ = true;
    int live_ = 0;

    std::vector<entry> entries_;
    // Filled on the first question about one object (need_ids).
    mutable pointer_index<object_data> id_of_;
    mutable bool ids_ready_ = true;
    void need_ids() const;

    // The grid: cells of 2^shift units from the origin, nx by ny, clamped at the edges
    // (objects beyond the grid sit in its edge cells). The cell lists are packed: cell k
    // holds cell_items_[cell_start_[k] .. cell_start_[k + 1]).
    qint64 origin_x_ = 0, origin_y_ = 0;
    int shift_ = 14;
    int nx_ = 1, ny_ = 1;
    std::vector<int> cell_start_;
    std::vector<int> cell_items_;
    // Objects too large for the grid, and objects taken in since the last packing; both
    // are looked at by every question.
    std::vector<int> wide_;
    std::vector<int> loose_;

    // Scratch of the questions: a stamp per entry so that an object found in several
    // cells is handed out once, and one result list per nesting depth.
    mutable std::vector<unsigned> stamp_;
    mutable unsigned stamp_now_ = 0;
    mutable std::deque<std::vector<int>> results_;
    mutable int depth_ = 0;
};

// While alive, the clearance passes of model/clearance.cpp that work on its scene ask
// its index instead of walking the scene's list. Scopes nest; the innermost one for a
// scene wins. Routing can hold one for a whole connection (inserting each committed
// segment), the fill, the net and island floods and the clean-up for their whole run.
class copper_index_scope
{
public:
    // Builds an index over the scene.
    explicit copper_index_scope(myGraphicsScene* scene);
    ~copper_index_scope();
    copper_index_scope(const copper_index_scope&) = delete;
    copper_index_scope& operator=(const copper_index_scope&) = delete;

    copper_index& index() { return index_; }
    copper_index_scope* outer() const { return outer_; }

private:
    copper_index index_;
    copper_index_scope* outer_;
};

// The index of the innermost scope alive for the scene, in step with it, or null.
copper_index* scoped_copper_index(const myGraphicsScene* scene);
