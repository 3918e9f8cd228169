/*
 * Lends its glyph table to the text layout by address while a test_font lives, and frees the
 * glyphs afterwards.
 */
#include "support/test_font.h"

#include "model/stroke_text.h"

namespace ostrel_test {

test_font::test_font()
{
    set_stroke_font(&glyphs);
}

test_font::~test_font()
{
    // The layout must lose the table's address before the glyphs are freed.
    set_stroke_font(nullptr);
    qDeleteAll(glyphs);
}

glyph_data* test_font::add(int code, qint8 advance, std::initializer_list<glyph_stroke> strokes,
                           std::initializer_list<glyph_dot> dots)
{
    auto* g = new glyph_data;
    g->code = code;
    g->advance = advance;
    g->strokes = strokes;
    g->dots = dots;
    // Pointers from an earlier add of this code end here.
    delete glyphs.value(code, nullptr);
    glyphs.insert(code, g);
    return g;
}

void test_font::add_digits_and_question_mark()
{
    for (int c = '0'; c <= '9'; ++c) add(c, 8, {{1, 0, 6, -12}});
    add('?', 9, {{1, -10, 7, -10}}, {{4, 0}});
}

} // namespace ostrel_test
