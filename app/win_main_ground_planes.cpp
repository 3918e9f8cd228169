// The fill of all the board's ground planes (model/ground_plane_fill.cpp), the step of
// the netlist update that refreshes their hatch once the board nets and the netlist are
// up to date.
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/board_passes.h"
#include "editor/view.h"
#include "model/ground_plane_fill.h"

void win_main::fill_ground_planes()
{
    if (!active_view || !active_scene || active_view->is_schematic) return;
    fill_all_ground_planes(current_fill_board(active_view));
    // The hatch matches the copper again: show it, and offer sketch mode again.
    active_view->ground_plane_sketch_mode = 0;
    if (current_graphic_view() == active_view) change_selection();
}
