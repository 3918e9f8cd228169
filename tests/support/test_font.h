// A small stroke font built by a test and installed for the text layout while no main
// window exists; removed and freed again when it goes.
#pragma once

#include "model/glyph_data.h"

#include <initializer_list>

namespace ostrel_test {

class test_font
{
public:
    test_font();
    ~test_font();
    test_font(const test_font&) = delete;
    test_font& operator=(const test_font&) = delete;

    // Adds or replaces the glyph of a code; strokes and dots in memory coordinates.
    glyph_data* add(int code, qint8 advance, std::initializer_list<glyph_stroke> strokes,
                    std::initializer_list<glyph_dot> dots = {});
    // The digits '0'..'9' and '?': one stroke each, advance 8, so that pin numbers and
    // replacements have something to lay out.
    void add_digits_and_question_mark();

    glyph_font glyphs;
};

} // namespace ostrel_test
