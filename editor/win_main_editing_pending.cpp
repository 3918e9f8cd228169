// The main window's editing commands, not written yet: each moves to the editor file
// of its concept as it is built.
#include "app/win_main.h"

void win_main::actions_add() {}
