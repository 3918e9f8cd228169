// The window's side of the user's settings file (files/settings_file.h). The store
// (settings_store, app/globals.h) holds its values in memory; it is written to its file
// by write_settings_file, and after each change once events are processed, never by the
// platform's settings class.
#pragma once

#include <QString>

// The file of the store: the platform's place for organisation "Varno", application
// "Ostrel" (Varno/Ostrel.conf in the user's configuration folder).
QString settings_file_path();
// Writes the store to its file when it changed; on a failure shows "Cannot write file"
// and gives false, the file then exactly as it was.
bool write_settings_file();
