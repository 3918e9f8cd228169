// The fill of all the board's ground planes, the step of the netlist update that
// refreshes their hatch once the board nets and the netlist are up to date.
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/copper_index.h"
#include "model/object_data.h"
#include "model/scene.h"

void win_main::fill_ground_planes()
{
    if (!active_view || !active_scene || active_view->is_schematic) return;
    // One index of the board's copper for every plane: the fill changes no copper.
    const copper_index_scope scope(active_scene);
    // In list order: each plane keeps clear of, or connects through, the hatch of the
    // planes on its layer filled before it.
    for (object_data* o : active_scene->objects())
        if (o->type == OBJ_GROUNDPLANE) o->fill_groundplane();
    // The hatch matches the copper again: show it, and offer sketch mode again.
    active_view->ground_plane_sketch_mode = 0;
    if (current_graphic_view() == active_view) change_selection();
}
