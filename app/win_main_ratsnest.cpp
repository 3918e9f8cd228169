// The ratsnest of the project's board, computed by model/ratsnest.cpp on the current
// document.
#include "app/globals.h"
#include "app/win_main.h"
#include "model/ratsnest.h"

void win_main::rebuild_ratsnest()
{
    compute_board_ratsnest(active_scene, ratsnest);
}
