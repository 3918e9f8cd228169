// What the tools that draw text share: their --font option and loading its folder.
#pragma once

#include "model/glyph_data.h"

#include <QCommandLineOption>
#include <QString>

// -f / --font DIR: the glyph folder, ./Internal_Vector_Font unless given.
QCommandLineOption font_folder_option();

// Loads the folder's glyphs and makes them the stroke font. False, after printing
// "no glyphs in <absolute folder>", when it holds none. The caller frees the glyphs.
bool load_tool_font(const QString& folder, glyph_font* font);
