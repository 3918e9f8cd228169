// The stroke font of the shipped folder (Internal_Vector_Font), installed for the text
// layout while alive; removed and freed again when it goes.
#pragma once

#include "model/glyph_data.h"

namespace ostrel_test {

struct shipped_font
{
    shipped_font();
    ~shipped_font();
    shipped_font(const shipped_font&) = delete;
    shipped_font& operator=(const shipped_font&) = delete;

    glyph_font font;
};

} // namespace ostrel_test
