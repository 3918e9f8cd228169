// The main window's connectivity commands, not written yet: each moves to the file of
// its concept (clean-up) as it is built.
#include "app/win_main.h"

void win_main::documents_clean_up() {}
