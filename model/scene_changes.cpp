#include "model/scene_changes.h"

#include "model/object_data.h"
#include "model/scene_index.h"

#include <atomic>

scene_change_log::scene_change_log()
{
    static std::atomic<quint64> logs{0};
    serial_ = ++logs;
}

void scene_change_log::note(const object_data* object, const QRect& was, const QRect& now, bool everywhere,
                            bool selection_only)
{
    if (entries_.size() >= capacity) {
        note_everything();
        return;
    }
    entries_.push_back({object, was, now, everywhere, selection_only});
}

void scene_change_log::note_everything()
{
    base_ = position();
    whole_at_ = base_;
    entries_.clear();
    // What a log that ran full had grown to is given back: it may have held a change
    // of every record of a large board.
    if (entries_.capacity() > capacity / 16) std::vector<change>().swap(entries_);
}

void note_drawn_in_place(const object_data* object)
{
    if (object && object->index_link.index) object->index_link.index->note_in_place(object);
}

void note_selection_changed(const object_data* object)
{
    if (object && object->index_link.index) object->index_link.index->note_in_place(object, true);
}
