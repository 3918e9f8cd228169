/*
 * Loads the glyphs before installing the font, and uninstalls it before deleting them, so the
 * installed font never holds freed glyphs.
 */
#include "support/shipped_font.h"

#include "files/glyph_files.h"
#include "model/stroke_text.h"
#include "support/fixtures.h"

namespace ostrel_test {

shipped_font::shipped_font()
{
    load_glyph_folder(source_path(QStringLiteral("Internal_Vector_Font")), font);
    set_stroke_font(&font);
}

shipped_font::~shipped_font()
{
    set_stroke_font(nullptr);
    qDeleteAll(font);
}

} // namespace ostrel_test
