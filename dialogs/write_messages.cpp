/*
 * Gives saves that report their own failure: the file writers hand back a reason or a finished
 * message, and the save functions here show it over the host's window before they return false.
 */
#include "dialogs/write_messages.h"

#include "dialogs/dialog_host.h"
#include "dialogs/message_box.h"
#include "files/xml_writer.h"

#include <QTextEdit>

void show_write_failure(const QString& message)
{
    message_warning(dialogs_host().window(), QStringLiteral("Ostrel"), message);
}

void report_cannot_write(const QString& path, const QString& reason, write_message_form form)
{
    show_write_failure(cannot_write_text(path, reason, form));
}

bool save_file_atomically(const QString& path, const QByteArray& content, write_message_form form)
{
    QString reason;
    if (write_file_atomically(path, content, &reason)) return true;
    report_cannot_write(path, reason, form);
    return false;
}

bool save_xml_text(const QString& path, const QTextEdit* editor)
{
    QString message;
    // The writer hands back the whole message, so it goes to the box as it is, without
    // cannot_write_text.
    if (xml_writer().save_text(path, *editor->document(), &message)) return true;
    show_write_failure(message);
    return false;
}
