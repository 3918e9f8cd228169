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
        overflow(selection_only);
        return;
    }
    entries_.push_back({object, was, now, everywhere, selection_only});
}

void scene_change_log::overflow(bool dropping_selection_only)
{
    // A reader of shapes keeps its place where it had read every change dropped that is
    // not of a selection: from just after the last of them on.
    quint64 shapes_from = shapes_whole_at_;
    if (!dropping_selection_only) {
        shapes_from = position() + 1;
    } else {
        for (size_t i = entries_.size(); i-- > 0;)
            if (!entries_[i].selection_only) {
                shapes_from = std::max(shapes_from, base_ + quint64(i) + 1);
                break;
            }
    }
    // The room stays: a log that ran full once in a command usually runs full again
    // before the command ends, and it never holds more than its capacity.
    base_ = position() + 1;
    whole_at_ = base_;
    entries_.clear();
    shapes_whole_at_ = shapes_from;
}

void scene_change_log::note_everything()
{
    // One past the last position: a reader that had read everything up to now takes
    // everything as changed too (the change that ran the log full is not kept).
    base_ = position() + 1;
    whole_at_ = base_;
    shapes_whole_at_ = base_;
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
