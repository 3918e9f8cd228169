// The reader's container step: a design file's bytes unpacked into the XML text, and
// the whole text of a file for the XML editor.
#include "files/container.h"
#include "files/read_target.h"
#include "files/xml_reader.h"

bool xml_sax_handler::read_file()
{
    QString error;
    const container_read_result result = read_container_file(file, &xml, &error);
    if (result == CONTAINER_READ_OK) return true;
    target().warning(QStringLiteral("Error"), container_read_failure_text(result, file.fileName(), error));
    return false;
}

bool xml_sax_handler::read_file(container_input* input)
{
    QString error;
    const container_read_result result = read_container_file(file, input, &error);
    if (result == CONTAINER_READ_OK) return true;
    target().warning(QStringLiteral("Error"), container_read_failure_text(result, file.fileName(), error));
    return false;
}

bool xml_sax_handler::read_text(const QString& path, QString& text)
{
    file.setFileName(path);
    if (!read_file()) return false;
    // Every expanded byte, also past a zero byte.
    text = QString::fromUtf8(xml.constData(), xml.size());
    xml.clear();
    file.close();
    return true;
}
