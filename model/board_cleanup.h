// The board clean-up: free tracks and vias that serve no connection, offered one group of
// touching pieces at a time for deletion, each deleted group one undo step.
#pragma once

// Works on the current document, the board. Island numbers are used as scratch space
// and left overwritten (they are caches).
void board_clean_up();
