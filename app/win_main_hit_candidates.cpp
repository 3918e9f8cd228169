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
