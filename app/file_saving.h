// The window's side of saving the user's files. The writers of files/ show nothing: they
// give back what went wrong, and these functions show it as every save of the program
// always has, in a warning box over the main window titled "Ostrel" with one Ok button,
// at once, before the save's caller goes on.
#pragma once

#include "files/atomic_save.h"

#include <QByteArray>
#include <QString>

class QTextEdit;

// Shows the message of a write that failed.
void show_write_failure(const QString& message);
// Shows "Cannot write file %1:\n%2" in the form given (cannot_write_text).
void report_cannot_write(const QString& path, const QString& reason, write_message_form form);

// Writes the content as the file at path (write_file_atomically); on any failure shows
// "Cannot write file" and gives false, the target then exactly as it was.
bool save_file_atomically(const QString& path, const QByteArray& content,
                          write_message_form form = WRITE_MESSAGE_PERIOD);

// Writes the open file as a file of the kind given (1 project, 2 symbol file, 3
// footprint file; any other kind gives the declaration alone). False, after "Cannot
// write file", when the target could not be written; it is then exactly as it was.
// Only a save that succeeded puts today's date into the title blocks of sheets that
// can undo.
bool save_design_file(const QString& path, quint8 type, const QString& version_text);

// The XML editor's save: the editor's plain text, unchanged, as the XML text; false,
// after "Cannot write file", when the target could not be written.
bool save_xml_text(const QString& path, const QTextEdit* editor);
