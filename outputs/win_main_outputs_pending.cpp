// The main window's output commands, not written yet: each moves to the file of its
// output as it is built.
#include "app/win_main.h"

void win_main::output_gerber() {}
void win_main::output_board_and_drills() {}
