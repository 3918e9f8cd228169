// The window's side of saving the open design file: the writer of files/ shows nothing
// and gives back what went wrong, which is shown as every failed write of the program is
// (dialogs/write_messages.h).
#pragma once

#include "dialogs/write_messages.h"

#include <QString>

// Writes the open file as a file of the kind given (1 project, 2 symbol file, 3
// footprint file; any other kind gives the declaration alone). False, after "Cannot
// write file", when the target could not be written; it is then exactly as it was.
// Only a save that succeeded puts today's date into the title blocks of sheets that
// can undo.
bool save_design_file(const QString& path, quint8 type, const QString& version_text);
