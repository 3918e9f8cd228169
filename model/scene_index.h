// Where a scene's objects lie: a uniform grid over scene units whose cells list the
// objects whose bounds touch them, so that a view of a small part of a large board finds
// what it shows without visiting every record. The scene keeps it in step with its list
// (every insertion and removal) and each object tells it when its bounds change
// (object_data::update_bounds). The index knows nothing of order or layers: a caller
// that needs the list order takes the answer through the scene.
#pragma once

#include <QRect>
#include <QtGlobal>

#include <memory>
#include <unordered_map>
#include <vector>

struct object_data;
class scene_change_log;

class scene_index
{
public:
    scene_index() = default;
    ~scene_index();
    scene_index(const scene_index&) = delete;
    scene_index& operator=(const scene_index&) = delete;

    // One more place of the object in the scene's list (an object listed twice is
    // counted twice and leaves the index with its last place).
    void insert(object_data* object);
    // That many places fewer; nothing for an object the index does not hold.
    void remove(object_data* object, int places = 1);
    // The object's bounds may have changed: it is filed again under them. Whatever else
    // of it changed with them (a text, a shape) counts as a change of its drawing.
    void bounds_changed(object_data* object);
    // The object's drawing changed where it stands (its selection, its node's terminal).
    void note_in_place(const object_data* object, bool selection_only = false);
    // Between these two, bounds_changed notes every change as it comes and keeps the new
    // bounds, and insert() takes objects in, but neither files anything: the grid is
    // built again at the end, from every held object. For a change of most of the held
    // objects (a turn of everything, the undo of a delete of everything), where taking
    // each out of its cells costs as much again as filing it. A removal or a look-up in
    // between ends it first.
    void begin_refiling();
    void end_refiling();
    bool refiling() const { return refiling_; }
    // Begins a refiling where `changing` objects change of the `held` the index will
    // hold, at least half of them, and none is open yet; whether it began (the caller
    // then ends it).
    bool begin_refiling_for(qint64 changing, qint64 held);
    // Everything out, every object unlinked.
    void clear();
    // The entry of an object being destroyed while still indexed.
    void forget(int slot);

    // Appends every held object whose bounds meet r, once each and in no particular
    // order, together with the objects the grid cannot file (bounds null, inverted or
    // spanning many cells, objects of another scene's index), which meet every
    // rectangle. False, with out as it was, when that would be more than `limit`.
    bool query(const QRect& r, int limit, std::vector<object_data*>& out) const;

    int size() const { return held_; }
    // Objects of another scene's index that this one offers to every look-up: their
    // changes go to that scene's log.
    bool holds_foreign() const { return !foreign_.empty(); }

    // Where the changes of what the index holds are told (the scene's log); none by
    // default.
    void set_change_log(scene_change_log* log) { log_ = log; }
    scene_change_log* change_log() const { return log_; }

    // The object's place in its scene's list, which the scene keeps here: the run (its
    // layer value) and its rank among the run's objects.
    void set_place(const object_data* object, quint8 run, int rank) const;
    // That place as one number that sorts as the list does (higher runs first); false
    // when the object is not held here exactly once or has no place.
    bool place_key(const object_data* object, quint64* key) const;
    // Asks for the entry of the object (its link read, the entry not): a pass over many
    // objects that sets their places asks a few turns ahead.
    void prefetch_entry(const object_data* object) const;

private:
    // A table of slots in blocks that never move: it grows a block at a time, where a
    // vector grown by doubling holds up to twice what it needs, and the old room and the
    // new at once while it moves.
    template <typename T> class blocks
    {
    public:
        T& operator[](size_t i) { return blocks_[i >> block_shift][i & block_mask]; }
        const T& operator[](size_t i) const { return blocks_[i >> block_shift][i & block_mask]; }
        size_t size() const { return size_; }
        // One more slot at the end, as a T is made.
        void grow()
        {
            if ((size_ >> block_shift) == blocks_.size()) blocks_.emplace_back(new T[block_size]);
            ++size_;
        }
        void clear()
        {
            blocks_.clear();
            size_ = 0;
        }

    private:
        static constexpr int block_shift = 10;
        static constexpr size_t block_size = size_t(1) << block_shift;
        static constexpr size_t block_mask = block_size - 1;
        std::vector<std::unique_ptr<T[]>> blocks_;
        size_t size_ = 0;
    };

    struct entry
    {
        object_data* object = nullptr;
        int places = 0; // 0: a free slot
        // Filed in the grid's cells: its position in each cell's list, in the order
        // file() visits the cells, the first cell's here, the others' from
        // more_at_[more] on (-1: filed in one cell). Taking an object out of a cell is
        // then constant time however many objects share the cell (a pile of new
        // footprints at one place). Kept aside (wide): its position in wide_.
        int first_at = -1;
        int more = -1;
        mutable quint32 stamp = 0;
        mutable qint32 rank = -1; // set_place
        mutable quint8 run = 0;
        bool wide = false;
    };

    // The cell an object was last filed in: the objects of a footprint follow one
    // another in the slots and mostly share it (the map keeps its entries in place).
    struct last_cell
    {
        quint64 key = 0;
        std::vector<int>* items = nullptr;
    };
    void file(int slot, last_cell* last = nullptr);
    void unfile(int slot);
    int& position(entry& e, int k) { return k == 0 ? e.first_at : more_at_[size_t(e.more + k - 1)]; }
    entry* entry_of(const object_data* object);
    const entry* entry_of(const object_data* object) const;

    blocks<entry> entries_;
    // The bounds each slot's object is filed under, apart from the entries: a look-up
    // reads them for every object of the cells it visits.
    blocks<QRect> rects_;
    std::vector<int> free_slots_;
    // The positions beyond the first cell of the objects filed in several, in blocks of
    // 1, 2, 4, ... 64 (an object spans fewer than 8 by 8 cells), and by size the blocks no
    // object uses.
    std::vector<int> more_at_;
    std::vector<int> free_more_[7];
    // The slots of the objects filed in each cell.
    std::unordered_map<quint64, std::vector<int>> cells_;
    std::vector<int> wide_; // slots of the objects that meet every query
    // Objects linked to another index (listed in two scenes): always candidates.
    std::vector<object_data*> foreign_;
    void file_all_again();

    mutable quint32 query_stamp_ = 0;
    int held_ = 0;
    bool refiling_ = false;
    scene_change_log* log_ = nullptr;
};
