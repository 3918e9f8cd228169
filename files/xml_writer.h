// Writes a project, a schematic symbol or a footprint as the XML of the design files,
// stored in the compressed container. A writer lives on the caller's stack for one
// save. The whole XML text is built in memory, line by line; nothing reaches the
// target until the complete container has been written beside it and renamed over it.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

class QTextEdit;

class xml_writer
{
public:
    xml_writer() = default;
    xml_writer(const xml_writer&) = delete;
    xml_writer& operator=(const xml_writer&) = delete;

    // --- Container (files/container.cpp) ---
    // Opens the save file beside the target; on failure shows "Cannot write file" and
    // gives false, the target untouched.
    bool open(const QString& path);
    // Compresses the collected XML text, writes the container and replaces the target
    // with it; on any failure shows "Cannot write file", leaves the target as it was
    // and gives false. Empties xml and compressed.
    bool write_container();
    // The XML editor's save: the editor's plain text, unchanged, as the XML text.
    bool save_text(const QString& path, const QTextEdit* editor);

    // --- Lines and quoting (files/xml_writer.cpp) ---
    // Emits line as one line of the XML text: 2 x depth blanks, "<", the content, ">"
    // and a line feed. Afterwards line holds the complete emitted text.
    void write_line();
    // The attribute form of a text: "&", "<", ">" and the double quote escaped (in
    // that order), control characters that XML 1.0 does not allow dropped, enclosed
    // in double quotes.
    static QString quote(const QString& text);
    static QString quote_int(qint32 value);

    QString version; // written into the root element
    qint8 depth = 0; // nesting depth of the next line
    QString line;    // the line being built
    QSaveFile file;  // the target, written through a temporary file beside it
    QByteArray xml;  // the XML text so far, UTF-8
    QByteArray compressed;
};
