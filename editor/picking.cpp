// The pick of the select tool: what lies under a point goes into the host's hit
// candidates (one object per wire chain, the components of owned objects), which the
// tool then toggles or cycles.
#include "editor/editor_host.h"
#include "editor/selection.h"
#include "editor/view.h"
#include "editor/view_paint_state.h"
#include "model/component.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/settings_table.h"
#include "model/tables.h"

void myGraphicsView::view_pick(int x, int y)
{
    selection_rect_dirty = 1;
    hit_candidate_lists* const candidates = host->hit_candidates();
    if (!candidates) return;
    // The host's candidates of this view: it is the current document for the call.
    const view_made_active made(this);
    // Pads and vias are hit over their whole area, however the screen shows them.
    const quint8 pad_via_filled = pcb_pad_via_filled;
    pcb_pad_via_filled = 1;

    candidates->objects.clear();
    clear_marks(this);
    // Four pixels around the point, in scene units.
    const double tolerance = 4.0 / view_scale();
    // The pick test renders objects; it changes neither the scene nor its order.
    for (object_data* o : scene->objects()) {
        if (o->type == OBJ_PARTPIN) {
            if (file_kind() != FILE_SYMBOL || !library_component || o->drill != library_component->part) continue;
        } else if (o->layerfrom >= layer_count || !layer_flags[o->layerfrom].visible) {
            continue;
        }
        const QRect r = o->display_rect(move_offset);
        if (x < r.left() - tolerance || x > r.right() + tolerance || y < r.top() - tolerance ||
            y > r.bottom() + tolerance)
            continue;
        if (o->hit_test(x, y, pick_view_of(this))) host->add_hit_candidate(o);
    }

    pcb_pad_via_filled = pad_via_filled;
}

void myGraphicsView::view_toggle_picked()
{
    const hit_candidate_lists* const listed = host->hit_candidates();
    if (!listed) return;
    {
        const view_made_active made(this);
        const hit_candidate_lists candidates = *listed;
        for (object_data* o : candidates.objects) o->set_selected(o->selected ? 0 : 1, this);
        for (myComponent* c : candidates.components) c->set_selected(c->selected ? 0 : 1, this);
    }
    view_selection_rect(true);
}
