// What lies under a picked point: the main window's two candidate lists (objects, one
// per wire chain, and the components of owned objects), filled by the view's pick and
// toggled or cycled by the select tool.
#include "app/globals.h"
#include "model/settings_table.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/selection.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "editor/view_paint_state.h"

namespace {

void toggle(object_data* o)
{
    o->set_selected(o->selected ? 0 : 1, active_view);
}

void toggle(myComponent* c)
{
    c->set_selected(c->selected ? 0 : 1, active_view);
}

} // namespace

void win_main::clear_hit_candidates()
{
    hit_candidates.objects.clear();
    hit_candidates.components.clear();
}

void win_main::add_hit_candidate(object_data* obj)
{
    if (obj->owner) {
        if (!hit_candidates.components.contains(obj->owner)) hit_candidates.components.append(obj->owner);
        return;
    }
    if (obj->type == OBJ_WIRE) {
        // A track of many wires is one candidate: its first wire stands for the chain.
        if (obj->marked) return;
        QRect chain;
        wire_chain_bounds(obj, chain);
    }
    hit_candidates.objects.append(obj);
}

int win_main::hit_candidate_count() const
{
    return hit_candidates.objects.size() + hit_candidates.components.size();
}

void win_main::toggle_hit_candidate()
{
    if (!hit_candidates.objects.isEmpty())
        toggle(hit_candidates.objects.first());
    else if (!hit_candidates.components.isEmpty())
        toggle(hit_candidates.components.first());
}

void win_main::cycle_hit_candidates()
{
    const int n = hit_candidate_count();
    if (n == 0) return;
    if (n == 1) {
        toggle_hit_candidate();
        return;
    }
    // The index outlives the candidates: a spot with fewer of them starts again at 0.
    if (hit_cycle_index >= n) hit_cycle_index = 0;
    const int objects = hit_candidates.objects.size();
    if (hit_cycle_index < objects)
        toggle(hit_candidates.objects.at(hit_cycle_index));
    else
        toggle(hit_candidates.components.at(hit_cycle_index - objects));
    ++hit_cycle_index;
}

bool win_main::any_hit_candidate_selected() const
{
    for (const object_data* o : hit_candidates.objects)
        if (o->selected) return true;
    for (const myComponent* c : hit_candidates.components)
        if (c->selected) return true;
    return false;
}

void myGraphicsView::view_pick(int x, int y)
{
    selection_rect_dirty = 1;
    if (!main_window) return;
    // The pick test and the marks read the active view: this one, for the call.
    myGraphicsView* const previous_view = active_view;
    myGraphicsScene* const previous_scene = active_scene;
    active_view = this;
    active_scene = scene;
    // Pads and vias are hit over their whole area, however the screen shows them.
    const quint8 pad_via_filled = pcb_pad_via_filled;
    pcb_pad_via_filled = 1;

    main_window->hit_candidates.objects.clear();
    clear_marks();
    // Four pixels around the point, in scene units.
    const double tolerance = 4.0 / view_scale();
    // The pick test renders objects; it changes neither the scene nor its order.
    for (object_data* o : scene->objects()) {
        if (o->type == OBJ_PARTPIN) {
            if (file_type != FILE_SYMBOL || !library_component || o->drill != library_component->part) continue;
        } else if (o->layerfrom >= layer_count || !layer_flags[o->layerfrom].visible) {
            continue;
        }
        const QRect r = o->display_rect(move_offset);
        if (x < r.left() - tolerance || x > r.right() + tolerance || y < r.top() - tolerance ||
            y > r.bottom() + tolerance)
            continue;
        if (o->hit_test(x, y, pick_view_of(active_view))) main_window->add_hit_candidate(o);
    }

    pcb_pad_via_filled = pad_via_filled;
    active_view = previous_view;
    active_scene = previous_scene;
}

void myGraphicsView::view_toggle_picked()
{
    if (!main_window) return;
    myGraphicsView* const previous_view = active_view;
    myGraphicsScene* const previous_scene = active_scene;
    active_view = this;
    active_scene = scene;
    const hit_candidate_lists candidates = main_window->hit_candidates;
    for (object_data* o : candidates.objects) toggle(o);
    for (myComponent* c : candidates.components) toggle(c);
    active_view = previous_view;
    active_scene = previous_scene;
    view_selection_rect(true);
}
