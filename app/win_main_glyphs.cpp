// The main window's glyph-file operations: the start-up load of the font folder and the
// single-file read and write of the character editor, with their messages.
#include "app/file_saving.h"
#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/message_box.h"
#include "files/glyph_files.h"

bool win_main::read_glyph_file(const QString& path, glyph_data& glyph, bool show_errors)
{
    QString error;
    if (read_glyph(path, glyph, &error)) return true;
    if (show_errors)
        message_warning(this, QStringLiteral("Ostrel"), tr("Cannot open file %1:\n%2.").arg(path, error));
    return false;
}

void win_main::load_vector_font()
{
    // Without a font folder (a window built by a tool or a test) there is nothing to
    // load; an empty path would otherwise name the working directory.
    if (vector_font_dir.isEmpty()) return;
    load_glyph_folder(vector_font_dir, vector_font);
}

bool win_main::write_glyph_file(const QString& path, const glyph_data& glyph)
{
    QString error;
    if (write_glyph(path, glyph, &error)) return true;
    report_cannot_write(path, error, WRITE_MESSAGE_PERIOD);
    return false;
}
