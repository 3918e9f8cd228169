// Writes a project, a schematic symbol or a footprint as the XML of the design files,
// stored in the compressed container. A writer lives on the caller's stack for one
// save. The whole XML text is built in memory, line by line; nothing reaches the
// target until the complete container has been written beside it and renamed over it.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QSaveFile>
#include <QString>
#include <QVector>

class QTextEdit;
class myComponent;
class myGraphicsScene;
class myGraphicsView;
struct node_data;
struct object_data;

// The document being written; they keep naming the last one after a save, and nothing
// reads them outside a save.
extern myGraphicsView* writer_view;
extern myGraphicsScene* writer_scene;

class xml_writer
{
public:
    xml_writer() = default;
    xml_writer(const xml_writer&) = delete;
    xml_writer& operator=(const xml_writer&) = delete;

    // --- Saving (files/xml_writer.cpp) ---
    // Writes the open file of the type (1 project, 2 symbol file, 3 footprint file; any
    // other type gives the declaration alone). False, after "Cannot write file", when
    // the target could not be written; it is then exactly as it was. Only a save that
    // succeeded puts today's date into the title blocks of sheets that can undo.
    bool save_file(const QString& path, quint8 type, const QString& version_text);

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
    // that order), characters that XML 1.0 does not allow dropped, enclosed in double
    // quotes.
    static QString quote(const QString& text);
    static QString quote_int(qint32 value);

    // --- Elements (files/xml_writer.cpp) ---
    void write_project();
    void write_symbol_file();
    void write_footprint_file();
    void write_document(int tab_index);
    void write_nodes();
    void write_component(const myComponent* component);
    void write_object(const object_data* object);

    QString version; // written into the root element
    qint8 depth = 0; // nesting depth of the next line
    QString line;    // the line being built
    QSaveFile file;  // the target, written through a temporary file beside it
    QByteArray xml;  // the XML text so far, UTF-8
    QByteArray compressed;

private:
    // The root of a symbol (2) or footprint (3) file, holding the active document.
    void write_library_file(quint8 type);

    // Node indexes of writer_view's document: each node of its list by position, then
    // every node that an object written in the document points at without it being in
    // the list, so that no object is written with an index the reader would refuse.
    // An object missing a node gets a node of its own at its point; such a slot is
    // keyed by the address of the object's node field, which no node can share.
    void index_nodes();
    void note_node(const node_data* node, const void* slot, const QPoint& at);
    int node_index(const object_data* object, bool second) const;
    QHash<const void*, int> node_indexes;
    QVector<QPoint> node_points; // by index

    // The lines of nodes, components and objects, by far the most, are written into
    // xml directly as UTF-8, byte for byte as write_line would write them (line is left
    // as it was): the element's opening "<" and name at the depth, its attributes in
    // order (quoted like quote), and " />" or ">" with the line feed.
    void begin_element_line(const char* name);
    void end_element_line(bool empty);
    void put_number(const char* name, qint32 value);
    void put_point(const char* name, const QPoint& point);
    void put_points(const char* name, const QVector<QPoint>& points);
    void put_yn(const char* name, bool flag);
    void put_text(const char* name, const QString& value);
    // Appends " name=\"" with room for value_room bytes after it, and gives where the
    // value goes; end_attribute closes the quotes after the value and drops the room
    // that is left.
    char* begin_attribute(const char* name, int value_room);
    void end_attribute(char* value_end);
    // The most bytes of a 32-bit decimal: a sign and ten digits.
    static constexpr int decimal_room = 11;
    static char* put_decimal(char* out, qint32 value);

    // Sheets whose title-block date this save refreshes, applied after the commit.
    struct date_refresh
    {
        myGraphicsView* view;
        QString date;
    };
    QList<date_refresh> date_refreshes;
    void apply_date_refreshes();
};
