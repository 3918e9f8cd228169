// The board's two design-rule commands: "Realtime DRC" (the dialog in its realtime
// mode 0) and "Insulation Check" (its check mode 1). The design-rule dialog is not part
// of Ostrel yet; until it is, both commands do nothing at all, so that no half-built
// dialog or message stands in for it.
#include "app/win_main.h"

void win_main::documents_realtime_drc() {}

void win_main::documents_insulation_check() {}
