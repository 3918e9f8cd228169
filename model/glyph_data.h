// One glyph of the stroke font: straight strokes and dots on an integer grid, with an
// advance width. In memory y grows downward, like the scene's y; glyph files store
// every y negated.
#pragma once

#include <QHash>
#include <QVector>

struct glyph_stroke
{
    qint8 x1, y1, x2, y2;
};

struct glyph_dot
{
    qint8 x, y;
};

struct glyph_data
{
    qint32 code = 0;   // character code the glyph is stored under
    qint8 advance = 0; // advance width in glyph units
    QVector<glyph_stroke> strokes;
    QVector<glyph_dot> dots;
};

// The stroke font: glyphs by character code, owned by whoever holds the table (the main
// window's vector_font for the program).
using glyph_font = QHash<int, glyph_data*>;
