// Every file the program writes goes through a QSaveFile: the bytes go into a
// temporary file beside the target, which replaces the target only when every write,
// the flush and the rename succeeded. On any failure the previous file stays exactly
// as it was, and the caller reports the error text.
#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

// Opens the save file for the path (write-only, binary); false with the reason.
bool open_save_file(QSaveFile& file, const QString& path, QString* error_text);
// Writes the bytes into an opened save file and commits it; false with the reason,
// the temporary file then removed and the target untouched.
bool commit_save_file(QSaveFile& file, const QByteArray& bytes, QString* error_text);
// Both steps at once.
bool save_file_atomically(const QString& path, const QByteArray& bytes, QString* error_text);
