// Glyph files: one character of the stroke font per small text file in the font folder,
// named by its character code in hexadecimal with ".chr". Line 1 holds the advance, of
// which only the first two characters count (so -9..99); every further line holds
// x1;y1;x2;y2 with y growing upward, the negation of the in-memory y. A line whose two
// points are equal is a dot. As written: the advance, the dots (each point twice), then
// the strokes, every line ended by a line feed.
#pragma once

#include "model/glyph_data.h"

#include <QByteArray>
#include <QString>

// Fills the advance, strokes and dots of the glyph from the text of a glyph file; the
// code is left alone. Nothing in the text is an error: what is not a number reads 0.
void glyph_from_text(const QByteArray& text, glyph_data& glyph);
// The text of the glyph's file.
QByteArray glyph_to_text(const glyph_data& glyph);

// Reads one file into the glyph. False when it cannot be opened: the glyph is then left
// as it was and error (when given) holds the system's description.
bool read_glyph(const QString& path, glyph_data& glyph, QString* error = nullptr);
// Writes one file through the shared atomic save: false with the system's reason on
// any failure (also a full disk, or an error at the sync or the close), and then an
// earlier file of that name is byte for byte untouched.
bool write_glyph(const QString& path, const glyph_data& glyph, QString* error = nullptr);

// Reads every regular, visible file of the folder into the font, in name order without
// regard to case, whatever its extension, under its base name (up to the last dot) read
// as hexadecimal, 0 when it is not. A later file replaces the glyph of an earlier one
// with the same code (41.chr after 041.chr); files that cannot be opened are skipped.
void load_glyph_folder(const QString& folder, glyph_font& font);
