// The paste buffer's operations that the mouse handlers call, not written yet: the
// declarations move beside their definitions when the clipboard and the numbering land.
#pragma once

// Translates the paste buffer to the offset (x, y); reset starts from the buffer as it
// was copied.
void paste_move_to(int x, int y, bool reset);
// New idents, or new pin and pad numbers, for the paste buffer's copies.
void paste_renumber();
