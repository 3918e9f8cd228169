// Where the text layout finds its glyphs.
#pragma once

#include "model/glyph_data.h"

// The font of the text layout: the program's font while one is set (the main window's
// vector_font, set while that window exists), else the font installed below (tools and
// tests that build no window), else none.
const glyph_font* stroke_font();
// Installs the font used while no program font is set; null removes it. The caller keeps
// ownership and keeps the font alive while it is installed.
void set_stroke_font(const glyph_font* font);
// Sets the program's font, which the text layout prefers; null removes it. The main
// window sets its vector_font when it is made and removes it when it goes.
void set_program_stroke_font(const glyph_font* font);
