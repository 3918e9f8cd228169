// The XML editor's load of a design file's text into its text widget.
#include "files/xml_reader.h"

#include <QTextEdit>

bool xml_sax_handler::load_text(const QString& path, QTextEdit* editor)
{
    QString text;
    if (!read_text(path, text)) return false;
    editor->clear();
    editor->setPlainText(text);
    return true;
}
