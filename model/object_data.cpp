#include "model/object_data.h"

#include "model/document_data.h"
#include "model/scene_changes.h"
#include "model/tables.h"

object_data::object_data(quint8 kind) : type(kind) {}

QRect object_data::display_rect(const QPoint& move_offset) const
{
    if (!moving) return bounds;
    return bounds.translated(move_offset);
}

namespace {
// Overlap of the range from..to with a..b, the rule objects and nodes share.
inline bool ranges_overlap(qint8 from, qint8 to, qint8 a, qint8 b)
{
    if (from > a) return from <= b;
    return a <= to;
}
}  // namespace

bool object_data::on_layers(qint8 a, qint8 b) const
{
    if (type == OBJ_PIN) return true;
    return ranges_overlap(static_cast<qint8>(layerfrom), static_cast<qint8>(layerto), a, b);
}

quint8 object_data::is_visible(const document_data* document) const
{
    if (!document) return 0;
    for (int layer = layerfrom; layer <= layerto && layer < layer_count; ++layer)
        if (document->layer_flags[layer].visible) return document->layer_flags[layer].visible;
    return 0;
}

void object_data::set_selected(quint8 flag, document_data* document)
{
    if (selected == flag) return;
    selected = flag;
    note_selection_changed(this);
    if (document) document->selection_rect_dirty = 1;
    // Objects of a component are selected with it as a whole.
    if (owner || !document) return;
    selection_list<object_data>& list = document->selected_objects;
    // The list holds exactly the free objects whose flag is set, so an object whose
    // flag was clear is not in it: no search, which would make selecting many objects
    // cost the square of their number; and it takes one out without a search either.
    if (flag)
        list.append(this);
    else
        list.removeAll(this);
}

qint32& selection_slot_of(object_data* record)
{
    return record->selection_slot;
}
