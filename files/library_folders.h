// The folders the program's files are picked from: the symbol and footprint libraries
// and the glyph files of the stroke font, set by main from the process's current
// directory, and the project folder, which follows the setting "directory_prj". A
// footprint link is a path relative to pcb_library_dir.
#pragma once

#include <QString>

extern QString sch_library_dir;
extern QString pcb_library_dir;
extern QString vector_font_dir;
extern QString project_dir;
