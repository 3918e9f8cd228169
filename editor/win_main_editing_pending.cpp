// The main window's editing commands, not written yet: each moves to the editor file
// of its concept as it is built.
#include "app/win_main.h"

void win_main::edit_copy() {}
void win_main::edit_paste() {}
void win_main::edit_duplicate() {}
void win_main::connection_finish_here() {}
void win_main::connection_finish_on_via() {}
// Refuses every segment until routing exists.
bool win_main::connection_add_segment()
{
    return false;
}
bool win_main::connection_check_junction(node_data*)
{
    return false;
}
void win_main::line_exit() {}
