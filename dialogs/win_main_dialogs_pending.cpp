// The main window's commands that open the tool dialogs, not written yet: each moves
// beside its dialog as the dialog is built.
#include "app/win_main.h"

void win_main::edit_find() {}
void win_main::edit_position() {}
void win_main::documents_component_properties() {}
