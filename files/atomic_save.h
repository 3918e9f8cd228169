// The one way the program writes a file of the user's: design files, glyph files, the
// XML editor's text and every manufacturing output. The bytes go into a temporary file
// beside the target, and only a temporary file that was written completely, synced to
// the disk and closed without an error is renamed over the target. A full disk, a file
// size limit, an I/O error at the sync or at the close: each is a failure, the previous
// file stays byte for byte as it was and no temporary file is left behind.
//
// Writers build their whole content in memory and call write_file_atomically, which
// gives the system's reason of a failure; the window shows the message (app/file_saving.h,
// save_file_atomically). The lower functions serve callers that open the target before
// building the content, so that a target that cannot be written fails before any work
// is done.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QSaveFile;

// The two wordings of the failure message: design files, glyph files and the XML
// editor end it with a period, the Gerber, drill and bill-of-materials writers don't.
enum write_message_form : quint8 {
    WRITE_MESSAGE_PERIOD,    // "Cannot write file %1:\n%2."
    WRITE_MESSAGE_NO_PERIOD, // "Cannot write file %1:\n%2"
};

// Writes the content as the file at path. On any failure false with the system's reason
// in error_text; the target is then exactly as it was.
bool write_file_atomically(const QString& path, const QByteArray& content, QString* error_text);

// Files that are used together, such as the layers of one Gerber output, written whole
// or not at all: every content goes to its own temporary file beside its target first,
// and only when all of them were written, synced and closed without an error do they
// replace their targets. A failure before that leaves every target as it was and no
// temporary file. The renames that follow fail only where the folder itself refuses one
// (a target turned into a folder meanwhile, no room left for a name), and then the files
// before it are new already. False
// with the path that failed in failed_path and the system's reason in error_text.
bool write_files_atomically(const QStringList& paths, const QList<QByteArray>& contents, QString* failed_path,
                            QString* error_text);

// The message of a failed write: "Cannot write file %1:\n%2" in the form given, %1 the
// path as given and %2 the system's reason.
QString cannot_write_text(const QString& path, const QString& reason, write_message_form form);

// The two steps of write_file_atomically. open_save_file creates the temporary file
// beside the target (the target itself is not touched); false with the reason.
bool open_save_file(QSaveFile& file, const QString& path, QString* error_text);
// Writes the content into the opened file, syncs and checks it, and renames it over
// the target; false with the reason, the temporary file then removed. A file that
// failed to open gives false with its open error.
bool commit_save_file(QSaveFile& file, const QByteArray& content, QString* error_text);
