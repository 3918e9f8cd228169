// The program's side of a failed write. The writers of files/ and outputs/ show nothing:
// they give back what went wrong, and these functions show it as every save of the
// program always has, in a warning box over the window (dialogs_host) titled "Ostrel"
// with one Ok button, at once, before the save's caller goes on.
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

// The XML editor's save: the editor's plain text, unchanged, as the XML text; false,
// after "Cannot write file", when the target could not be written.
bool save_xml_text(const QString& path, const QTextEdit* editor);
