#include "model/object_data.h"

#include "app/globals.h"
#include "model/tables.h"
#include "editor/editor_state.h"
#include "editor/view.h"

object_data::object_data(quint8 kind) : type(kind) {}

QRect object_data::display_rect() const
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

quint8 object_data::is_visible() const
{
    if (!active_view) return 0;
    for (int layer = layerfrom; layer <= layerto && layer < layer_count; ++layer)
        if (active_view->layer_flags[layer].visible) return active_view->layer_flags[layer].visible;
    return 0;
}

void object_data::set_selected(quint8 flag)
{
    if (selected == flag) return;
    selected = flag;
    if (active_view) active_view->selection_rect_dirty = 1;
    // Objects of a component are selected with it as a whole.
    if (owner || !active_view) return;
    selection_list<object_data>& list = active_view->selected_objects;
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
