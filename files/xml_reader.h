// Reads a project, a schematic symbol or a footprint from its compressed container.
// A handler lives on the caller's stack for one load. It takes the file's elements from
// the reader of the written form (files/xml_written_form.h), or as the SAX handler of
// Qt's incremental XML parser where a text leaves that form, and builds the model
// directly from them: the documents through the program it reads for (read_target),
// nodes, components and objects into the document being read.
//
// Open mode makes the file the open project, symbol or footprint (the caller has
// closed everything first; a failed load closes everything again). Import mode reads
// a library part as a new component of the target's current document (the hidden part
// preview), leaving the open file, the file type and the settings alone.
//
// Every element is checked against where the vocabulary allows it, every node index
// against the node list and every number against its range, before anything uses it:
// a bad file gives one message and leaves nothing half-loaded.
#pragma once

// The incremental SAX parser is deprecated in favour of the pull parser, but it is the
// one whose messages and line-by-line feeding the reader is built on.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <QXmlDefaultHandler>
#include <QXmlInputSource>
#include <QXmlSimpleReader>
#pragma GCC diagnostic pop

#include "files/element_attributes.h"
#include "files/read_target.h"
#include "files/vocabulary.h"
#include "files/xml_written_form.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>

class QTextEdit;
class container_input;
class myComponent;
class myGraphicsScene;
struct document_data;
struct object_data;

// Shared by the element handlers while a file is read; cleared at the root element and
// again when the load ends, so that none outlives the documents it points into.
extern document_data* reader_view;    // the document being filled
extern myGraphicsScene* reader_scene; // its scene
extern object_data* reader_object;    // the object read last
extern myComponent* reader_component; // the component whose element is open

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

class xml_sax_handler : public QXmlDefaultHandler, public written_form_handler
{
public:
    // Reads for the target, which outlives the handler.
    explicit xml_sax_handler(read_target& target) : target_(target) {}
    ~xml_sax_handler() override;
    xml_sax_handler(const xml_sax_handler&) = delete;
    xml_sax_handler& operator=(const xml_sax_handler&) = delete;

    // --- Loading (files/xml_reader.cpp) ---
    // True when the file was read without error. Every failure has been reported in a
    // warning of the target; in open mode everything read so far has been closed again. The
    // expanded text, when asked for, is what the container held (empty when it could
    // not be read): a caller that loads one file many times parses it with load_xml.
    bool load(const QString& path, bool import, QByteArray* expanded = nullptr);
    // Parses an XML text that is already expanded (the fuzz target's entry); the file
    // name only names the file in messages.
    bool load_xml(const QString& path, const QByteArray& xml_text, bool import);

    // Set the error text and give false, which stops the parse.
    bool wrong_attribute(const QString& text);    // "Wrong attribute value (%1)."
    bool unexpected_element(const QString& name); // "Unexpected %1"

    // The elements, from either parser (files/xml_written_form.h or Qt's reader).
    bool start_element(const QString& name, const element_attributes& attributes) override;
    bool end_element(const QString& name) override;
    void element_refused() override;

    // Qt's reader's calls, passed on to start_element and end_element.
    bool startElement(const QString& namespace_uri, const QString& local_name, const QString& name,
                      const QXmlAttributes& attributes) override;
    bool endElement(const QString& namespace_uri, const QString& local_name, const QString& name) override;
    bool characters(const QString& text) override;
    QString errorString() const override;
    bool fatalError(const QXmlParseException& exception) override;
    // Design files declare no entities; a file that does is refused before anything
    // expands.
    bool internalEntityDecl(const QString& name, const QString& value) override;
    bool externalEntityDecl(const QString& name, const QString& public_id, const QString& system_id) override;

    // --- Container (files/container.cpp) ---
    // Reads the file named by file and expands its container into xml. A file that
    // does not open gives "Cannot read file", one without a container "The file ... is
    // not an Ostrel file." (both titled "Error"), and false. On success the file stays
    // open for the caller, who closes it after parsing.
    bool read_file();
    // The same with the text to be expanded as it is parsed.
    bool read_file(container_input* input);
    // The whole expanded XML of the file, decoded as UTF-8 (every byte, also past a zero
    // byte); false, with the message of read_file, when it cannot be read.
    bool read_text(const QString& path, QString& text);
    // The XML editor's load: that text replaces the editor's text (no undo history, not
    // modified). The editor is untouched on failure. Window code: dialogs/xml_text_load.cpp.
    bool load_text(const QString& path, QTextEdit* editor);

    quint8 import_mode = 0; // 0 open, 1 import into the part preview
    QFile file;             // the file being read; closed by the destructor if still open
    int line_number = 0;    // the line being fed, from 1
    quint8 root_seen = 0;
    QXmlSimpleReader reader;
    QXmlInputSource source;
    QString line;       // the decoded line being fed
    QString error_text; // why the handler stopped the parse
    QByteArray xml;     // the expanded XML text
    // A text in the form the writer produces is read without Qt's reader
    // (files/xml_written_form.h); this makes Qt's reader parse every text, so that the
    // two can be compared.
    bool qt_reader_only = false;
    enum parser_used : quint8 {
        PARSED_BY_QT,
        PARSED_IN_WRITTEN_FORM,
        PARSED_IN_PART_BY_QT, // the text left the form: Qt's reader went on from there
    };
    parser_used parsed_by = PARSED_BY_QT; // how the last text was parsed

    read_target& target() const { return target_; }

private:
    // The text of xml, or the one the input expands (xml then stays empty unless Qt's
    // reader needs the text).
    bool parse_lines(container_input* input);
    bool finish(bool parsed);
    bool check_read_error();
    element_place current_place() const;

    // --- Root, documents and nodes (files/xml_reader.cpp) ---
    bool start_root(const QString& name, const element_attributes& attributes);
    bool start_document(const element_attributes& attributes);
    bool start_node(const element_attributes& attributes);

    // --- Components and objects (files/xml_reader_objects.cpp) ---
    bool start_component(const QString& name, const element_attributes& attributes);
    bool start_object(const QString& name, const element_attributes& attributes);
    bool end_component();
    // Hands the objects read into reader_component over to it and bounds it once.
    void complete_component();

    read_target& target_;
    QVector<element_place> places; // where each open element stands, outermost first
    quint8 root_type = 0;          // file type of the root element
    bool parse_failed = false;     // the parser reported an error (shown already)
    bool root_closed = false;
    bool library_component_read = false;
    // The objects read so far into reader_component, in file order: they join its list
    // when its element ends (or the load stops), so that the bounds of each object do
    // not make the component's bounds be recomputed over all the objects before it.
    QVector<object_data*> component_objects; // emptied, keeping its room, for each component

    // Qt's reader's attributes, as start_element takes them.
    element_attributes qt_attributes;
    // The calls of Qt's reader for elements that were handed over in the written form
    // already, before the text left it.
    qint64 qt_calls_to_pass_over = 0;
};

#pragma GCC diagnostic pop
