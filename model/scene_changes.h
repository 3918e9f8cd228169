// What changed in a scene's drawing, as the scene learns of it: an object listed or
// taken out, filed again under its bounds (object_data::update_bounds, after any change
// of its geometry, text, shape or layers), selected or deselected, or drawn otherwise in
// place (a terminal that becomes or stops being its node's, a node listed or unlisted),
// each with the box it was drawn in and the box it is drawn in now. Whoever keeps
// something made from the drawing (a view's kept picture, the ratsnest's islands) keeps
// a position in the log and reads what came after it; the log says when it no longer
// holds all of that (it was cleared, or overflowed), and the reader then takes
// everything as changed.
//
// The log never reads an object it names: a change names the record it was made to, and
// the record may be gone by the time the change is read.
#pragma once

#include <QRect>
#include <QtGlobal>

#include <algorithm>
#include <vector>

struct object_data;

class scene_change_log
{
public:
    struct change
    {
        const object_data* object = nullptr;
        QRect was; // the box it was drawn in; null when it was not drawn
        QRect now; // the box it is drawn in; null when it is not drawn now
        // Drawn wherever it is on screen, whatever its boxes say: a ground plane, whose
        // hatch may reach past its outline, or an object too wide or too ill-boxed for
        // the index's grid.
        bool everywhere = false;
        // Only its selection changed: what it is, its shape and its place are as they
        // were (those who keep its geometry pass it by).
        bool selection_only = false;
    };

    scene_change_log();
    // A number no other log of this run has: a reader that keeps a position keeps the
    // log's serial with it, and a log made where another stood is not taken for it.
    quint64 serial() const { return serial_; }

    // The position after the last change.
    quint64 position() const { return base_ + quint64(entries_.size()); }
    // Whether every change from `from` on is kept: false when the log was cleared or
    // overflowed since, or `from` lies ahead of the log.
    bool holds_since(quint64 from) const { return from >= whole_at_ && from <= position(); }
    // The changes from `from` to the end, in the order they were made; only where
    // holds_since(from).
    const change* begin_at(quint64 from) const { return entries_.data() + (from - base_); }
    const change* end() const { return entries_.data() + entries_.size(); }
    // The same for a reader that passes selection changes by (they read no
    // selection): a log that ran full of selection changes alone still holds every
    // other change since `from`, which come from begin_shapes_at(from) on.
    bool holds_shapes_since(quint64 from) const { return from >= shapes_whole_at_ && from <= position(); }
    const change* begin_shapes_at(quint64 from) const
    {
        return entries_.data() + (std::max(from, base_) - base_);
    }

    void note(const object_data* object, const QRect& was, const QRect& now, bool everywhere,
              bool selection_only = false);
    // Every reader takes everything as changed.
    void note_everything();

    // Past this many changes kept the log starts again, empty: a reader that reads
    // seldom (or never) costs no memory beyond it, and one that missed that many
    // changes repaints or rebuilds whole anyway.
    static constexpr size_t capacity = 1 << 16;

private:
    // The log runs full: it starts again empty, and a reader of shapes loses its place
    // only where a change other than of a selection that it had not read is dropped.
    void overflow(bool dropping_selection_only);

    std::vector<change> entries_;
    quint64 base_ = 1;     // the position of entries_[0]
    quint64 whole_at_ = 1; // a reader before this position takes everything as changed
    quint64 shapes_whole_at_ = 1; // the same for a reader that passes selections by
    quint64 serial_;
};

// The change of an object drawn in place (its box before and after the same) into the
// log of the scene that lists it; nothing for an object that no scene lists.
void note_drawn_in_place(const object_data* object);
// The same for a change of its selection alone.
void note_selection_changed(const object_data* object);
