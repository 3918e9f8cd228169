// Where the text layout finds its glyphs.
#pragma once

#include "model/glyph_data.h"

// The font of the text layout: the main window's vector_font while a main window exists,
// else the font installed below (tools and tests that build no window), else none.
const glyph_font* stroke_font();
// Installs the font used while no main window exists; null removes it. The caller keeps
// ownership and keeps the font alive while it is installed.
void set_stroke_font(const glyph_font* font);
