/*
 * Walks the scene of each schematic view and rewrites only wires whose width differs, then passes
 * the change upward: new bounds per wire, one repaint per view, one modified mark for the whole
 * run.
 */
#include "app/wire_pen_width.h"

#include "app/globals.h"
#include "model/settings_table.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/object_data.h"
#include "model/scene.h"

void apply_wire_pen_width()
{
    bool changed = false;
    for (myGraphicsView* view : schematic_views) {
        if (!view->scene) continue;
        bool view_changed = false;
        for (object_data* o : view->scene->objects()) {
            // Skipping wires already at this width keeps an unchanged setting from marking the
            // file modified.
            if (o->type != OBJ_WIRE || o->penwidth == double(sch_pen_width_wire)) continue;
            o->penwidth = sch_pen_width_wire;
            o->update_bounds(active_view, file_type);
            view_changed = true;
        }
        if (view_changed) {
            // Wire bounds have just been recomputed, so a selection rectangle worked out earlier
            // may no longer fit.
            view->selection_rect_dirty = 1;
            view->viewport()->update();
            changed = true;
        }
    }
    if (changed && main_window) main_window->mark_file_modified();
}
