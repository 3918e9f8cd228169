// The layout of a text that is only partly in sight (model/stroke_text.cpp).
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>

struct object_data;

// What keep says of a character, from the box of its glyph.
enum glyph_verdict : int {
    GLYPH_LEFT_OUT, // none of its points
    GLYPH_WHOLE,    // every point of it
    // Its whole box lands on one device pixel, which the verdict gives: one stroke end
    // pair and one dot at a corner of its box stand for all its strokes and dots (each
    // only where it has any), and none at all where the last such character before it
    // already stood for the same kind on the same pixel.
    GLYPH_ONE_PIXEL,
};

// What o.text_to_strokes(s, x, y, dots, stroke_ends, schematic) gives, character by
// character as keep judges it from its glyph box (the box of the glyph's points as laid
// out, in scene units): all its points as the whole layout has them, in its order, none,
// or one of each kind for a glyph that lands on one pixel. A text far longer than the
// part of it in sight, or seen from so far that thousands of its characters share a
// pixel, is laid out in time of its characters, not of the points of all of them.
void text_to_kept_strokes(const object_data& o, const QString& s, qint32 x, qint32 y, QVector<QPoint>& dots,
                          QVector<QPoint>& stroke_ends, bool schematic,
                          const std::function<glyph_verdict(const QRect& box, QPoint* pixel)>& keep);
