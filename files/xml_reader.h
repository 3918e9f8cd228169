// Reads a project, a schematic symbol or a footprint from its compressed container.
// A handler lives on the caller's stack for one load. It is the SAX handler of the
// incremental XML parser that builds the model from the file's elements.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QXmlDefaultHandler>

class QTextEdit;

class xml_sax_handler : public QXmlDefaultHandler
{
public:
    xml_sax_handler() = default;
    xml_sax_handler(const xml_sax_handler&) = delete;
    xml_sax_handler& operator=(const xml_sax_handler&) = delete;

    // --- Container (files/container.cpp) ---
    // Reads the file named by file and expands its container into xml. A file that
    // does not open gives "Cannot read file", one without a container "The file ... is
    // not an Ostrel file." (both titled "Error"), and false. On success the file stays
    // open for the caller, who closes it after parsing.
    bool read_file();
    // The XML editor's load: the whole expanded XML, decoded as UTF-8, replaces the
    // editor's text (no undo history, not modified). The editor is untouched on failure.
    bool load_text(const QString& path, QTextEdit* editor);

    quint8 import_mode = 0; // 0 open, 1 import into the part preview
    QFile file;             // the file being read; closed by the destructor if still open
    QByteArray xml;         // the expanded XML text
};
