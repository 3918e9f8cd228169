// Commands of the main window whose work is not written yet. Each group moves to the
// file of its own concept as it is built; until then the actions that reach them do
// nothing.
#include "app/win_main.h"

// --- File commands and recent files ---
void win_main::file_new_prj() {}
void win_main::file_new_ssf() {}
void win_main::file_new_pff() {}
void win_main::file_open_prj() {}
void win_main::file_open_ssf() {}
void win_main::file_open_pff() {}
void win_main::file_open_examples() {}
void win_main::file_close() {}
void win_main::file_save() {}
void win_main::file_save_as() {}
void win_main::file_recent_1() {}
void win_main::file_recent_2() {}
void win_main::file_recent_3() {}
void win_main::file_recent_4() {}
void win_main::menu_file_open() {}
void win_main::update_recent_file_actions() {}

// --- Settings, options and layers dialogs ---
void win_main::documents_layers() {}
void win_main::documents_grid() {}
void win_main::documents_artistic_grid() {}
void win_main::documents_style() {}
void win_main::documents_colours() {}
void win_main::documents_workspace() {}
void win_main::tools_general_default_settings() {}
void win_main::tools_options() {}
void win_main::sb_grid_pressed() {}
void win_main::sb_style_pressed() {}
