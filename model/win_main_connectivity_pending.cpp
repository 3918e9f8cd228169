// The main window's connectivity commands, not written yet: each moves to the file of
// its concept (netlist update, reports, clean-up, gates) as it is built.
#include "app/win_main.h"

void win_main::documents_update_netlist() {}
void win_main::documents_report() {}
void win_main::documents_clean_up() {}
void win_main::part_update_all(myComponent*) {}
void win_main::part_available() {}
void win_main::link_components() {}
void win_main::rebuild_board_nets() {}
