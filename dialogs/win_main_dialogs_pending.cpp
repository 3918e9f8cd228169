// The main window's commands that open the tool dialogs, not written yet: each moves
// beside its dialog as the dialog is built.
#include "app/win_main.h"

void win_main::tools_library_info() {}
