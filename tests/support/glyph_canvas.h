// Drawing on the character editor's glyph canvas as the user does: with the mouse.
#pragma once

class char_editor;

namespace ostrel_test {

// Two clicks with the mouse moved between them, at the pixels of two cells: a stroke
// from the first cell to the second (a dot where they are the same cell).
void draw_on_glyph(char_editor* canvas, int x1, int y1, int x2, int y2);

} // namespace ostrel_test
