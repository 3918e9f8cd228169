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

// --- Undo, redo, print, help viewer, keyboard navigation, sketch mode, design rules ---
void win_main::edit_undo() {}
void win_main::edit_redo() {}
void win_main::edit_ground_planes_sketch_mode_on() {}
void win_main::connection_exit() {}
void win_main::file_print() {}
void win_main::file_print_to_pdf() {}
void win_main::help_user_manual() {}
void win_main::mainwindow_panUp() {}
void win_main::mainwindow_panDown() {}
void win_main::mainwindow_panLeft() {}
void win_main::mainwindow_panRight() {}
void win_main::mainwindow_zoom_in() {}
void win_main::mainwindow_zoom_out() {}
void win_main::documents_realtime_drc() {}
void win_main::documents_insulation_check() {}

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
