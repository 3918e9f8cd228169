// The reader's container step: a design file's bytes unpacked into the XML text, and
// the XML editor's load of a file's text.
#include "files/container.h"
#include "files/xml_reader.h"

#include "app/globals.h"
#include "app/message_box.h"
#include "app/win_main.h"

#include <QTextEdit>

bool xml_sax_handler::read_file()
{
    QString error;
    const container_read_result result = read_container_file(file, &xml, &error);
    if (result == CONTAINER_READ_OK) return true;
    message_warning(main_window, QStringLiteral("Error"),
                    container_read_failure_text(result, file.fileName(), error));
    return false;
}

bool xml_sax_handler::load_text(const QString& path, QTextEdit* editor)
{
    file.setFileName(path);
    if (!read_file()) return false;
    editor->clear();
    // Every expanded byte, also past a zero byte.
    editor->setPlainText(QString::fromUtf8(xml.constData(), xml.size()));
    xml.clear();
    file.close();
    return true;
}
