/*
 * Supplies the font option whose parsed value a tool hands to the loader, which installs the
 * glyphs as stroke font before drawing starts.
 */
#include "tool_support.h"

#include "files/glyph_files.h"
#include "model/stroke_text.h"

#include <QDir>
#include <QStringList>

#include <cstdio>

QCommandLineOption font_folder_option()
{
    return QCommandLineOption(QStringList{QStringLiteral("f"), QStringLiteral("font")},
                              QStringLiteral("Glyph folder (default ./Internal_Vector_Font)."),
                              QStringLiteral("dir"), QStringLiteral("Internal_Vector_Font"));
}

bool load_tool_font(const QString& folder, glyph_font* font)
{
    load_glyph_folder(folder, *font);
    if (font->isEmpty()) {
        // The default folder is relative, so the absolute path shows which working directory it
        // was resolved against.
        std::fprintf(stderr, "no glyphs in %s\n", qPrintable(QDir(folder).absolutePath()));
        return false;
    }
    // Reached only with glyphs present; paint_gallery's main resets this to nullptr before
    // deleting them.
    set_stroke_font(font);
    return true;
}
