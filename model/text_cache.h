// Laid-out texts kept between repaints. A view of a board lays out every visible ident
// and value on every repaint, and most of them are the same few texts ("10k", "100n")
// at other places: the layout of a text at the origin is kept once, in scene units, by
// everything that shapes it (the text, font height, italic, position letter, mirror flag
// and whether the view is a schematic), and laid down at each place by a shift.
//
// The font's glyphs can change under a running program (a glyph file read again), and
// nothing tells the layout: the cache is used only while a drawing pass holds a
// text_layout_scope, which compares a digest of every glyph with the one of the last
// scope and empties the cache when they differ; a text edited is another key. Outside a
// scope every text is laid out afresh. The layouts are shared by the painting threads
// (each text is laid out once, whichever thread paints it first), and each thread looks
// them up in a table of its own first.
#pragma once

#include <QPoint>
#include <QString>
#include <QVector>

struct object_data;

// While one is alive (they nest), laid_out_text keeps and reuses layouts.
class text_layout_scope
{
public:
    text_layout_scope();
    ~text_layout_scope();
    text_layout_scope(const text_layout_scope&) = delete;
    text_layout_scope& operator=(const text_layout_scope&) = delete;
};

// Exactly what o.text_to_strokes(text, origin.x(), origin.y(), dots, stroke_ends)
// gives: inside a scope from the cache where a shift gives the same points (origins
// far from the ends of the coordinate range), else laid out.
void laid_out_text(const object_data& o, const QString& text, QPoint origin, QVector<QPoint>& dots,
                   QVector<QPoint>& stroke_ends, bool schematic);

// Whether the cache is switched on (tests compare with it off); on by default.
extern bool text_layouts_cached;
// The number of layouts held, for tests.
int cached_text_layouts();
