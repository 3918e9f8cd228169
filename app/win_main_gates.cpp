// Keeping the gates of a part together (the decisions in model/gates.cpp): the window
// hands over the project's sheets and board, and measures sister gates in their sheets.
#include "app/globals.h"
#include "app/project_lists.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/gates.h"
#include "model/object_data.h"

void win_main::link_components()
{
    link_gates_and_footprints(schematic_sheet_lists(), board_view ? &board_view->components : nullptr);
}

void win_main::part_update_all(myComponent* gate)
{
    if (!gate) return;
    // Label bounds depend on the document they are measured in (a board ident takes the
    // board's ident height): each sister gate is measured in its own sheet.
    myGraphicsView* const view_before = active_view;
    myGraphicsScene* const scene_before = active_scene;
    for (myGraphicsView* view : schematic_views) {
        for (myComponent* c : view->components) {
            if (c == gate || c->idstamp != gate->idstamp) continue;
            copy_part_properties(*c, *gate);
            active_view = view;
            active_scene = view->scene;
            for (object_data* o : c->objects) o->update_bounds(active_view, file_type);
            c->update_bounds();
        }
    }
    active_view = view_before;
    active_scene = scene_before;
}

void win_main::part_available()
{
    unplaced_gates = find_unplaced_gates(schematic_sheet_lists());
}
