#include "model/ratsnest.h"

#include "app/win_main.h"

QVector<ratsnest_line> ratsnest;

// The spanning trees over the copper islands come with the board nets; until then the
// ratsnest keeps what it holds.
void win_main::rebuild_ratsnest() {}
