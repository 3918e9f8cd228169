// Commands of the main window whose work is not written yet. Each group moves to the
// file of its own concept as it is built; until then the actions that reach them do
// nothing.
#include "app/win_main.h"

// --- Settings dialogs ---
void win_main::documents_grid() {}
void win_main::documents_artistic_grid() {}
void win_main::documents_style() {}
void win_main::documents_colours() {}
void win_main::documents_workspace() {}
void win_main::tools_general_default_settings() {}
void win_main::sb_grid_pressed() {}
void win_main::sb_style_pressed() {}
