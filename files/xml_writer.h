// Writes a project, a schematic symbol or a footprint as the XML of the design files,
// stored in the compressed container. A writer lives on the caller's stack for one
// save. The XML text is made line by line and passes in blocks of some 64 KiB through
// the container's compression onto the temporary file beside the target; nothing
// reaches the target until the complete container has been written there and renamed
// over it.
// The writer shows nothing: a failed write gives the message text, which the caller
// shows.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QSaveFile>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

class QTextDocument;
class container_output;
class myComponent;
class myGraphicsScene;
struct document_data;
struct node_data;
struct object_data;

// One document of a project as it is written, in the order of the project's tabs.
struct written_document
{
    // 0 a schematic sheet, 1 the board, 2 an Info document; any other writes nothing.
    int kind = -1;
    const document_data* data = nullptr; // a sheet's or the board's design data
    // A sheet whose history can undo: its title-block date becomes today's.
    bool can_undo = false;
    QString info_name; // an Info document's name
    QString info_html; // an Info document's rich text
};

// What a save writes: the kind of the file (1 project, 2 symbol file, 3 footprint file;
// any other kind gives the declaration alone) and its documents.
struct written_file
{
    quint8 kind = 0;
    QList<written_document> documents;        // a project's
    const document_data* library_document = nullptr; // a symbol or footprint file's one document
};

// Indexes by address, for the nodes of a document: open addressing on a table twice the
// size of what it holds, since a board has hundreds of thousands of nodes and a lookup for
// every end of every object.
class address_index
{
public:
    // Empties the table and makes room for about expected entries.
    void clear(int expected);
    // Adds key with value unless it is there; false when it was.
    bool insert(const void* key, int value);
    // The value of key, or fallback when it is not there.
    int value(const void* key, int fallback) const
    {
        for (size_t slot = slot_of(key);; slot = (slot + 1) & mask_) {
            if (keys_[slot] == key) return values_[slot];
            if (!keys_[slot]) return fallback;
        }
    }

private:
    size_t slot_of(const void* key) const
    {
        return size_t((quintptr(key) >> 3) * quint64(0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }
    void grow();
    std::vector<const void*> keys_{nullptr, nullptr};
    std::vector<int> values_{0, 0};
    size_t mask_ = 1;
    int shift_ = 63;
    size_t count_ = 0;
};

class xml_writer
{
public:
    xml_writer();
    ~xml_writer();
    xml_writer(const xml_writer&) = delete;
    xml_writer& operator=(const xml_writer&) = delete;

    // --- Saving (files/xml_writer.cpp) ---
    // Writes the file. False, with the text of "Cannot write file" in message, when the
    // target could not be written; it is then exactly as it was. A save that succeeded
    // lists in date_refreshes the sheets of a project that can undo, with today's date
    // for their title blocks, which the caller puts in.
    bool save_file(const QString& path, const written_file& contents, const QString& version_text,
                   QString* message);

    // A sheet's new title-block date: documents[document] of the file written.
    struct date_refresh
    {
        int document;
        QString date;
    };
    QList<date_refresh> date_refreshes;

    // --- Container (files/container.cpp) ---
    // Opens the save file beside the target; on failure gives false with the text of
    // "Cannot write file" in message, the target untouched.
    bool open(const QString& path, QString* message);
    // Compresses what is left of the XML text, ends the container and replaces the
    // target with it; on any failure leaves the target as it was and gives false with
    // the text of "Cannot write file" in message. Empties xml.
    bool write_container(QString* message);
    // The XML editor's save: the document's plain text, unchanged, as the XML text.
    bool save_text(const QString& path, const QTextDocument& text, QString* message);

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
    void write_document(int index);
    void write_nodes();
    void write_component(const myComponent* component);
    void write_object(const object_data* object);

    QString version; // written into the root element
    qint8 depth = 0; // nesting depth of the next line
    QString line;    // the line being built
    QSaveFile file;  // the target, written through a temporary file beside it
    // The XML text, UTF-8, since it last went on into the container (all of it when the
    // writer was not opened onto a file).
    QByteArray xml;
    std::unique_ptr<container_output> container; // onto file, while a save is open

private:
    // The root of a symbol (2) or footprint (3) file, holding its one document.
    void write_library_file(quint8 type);

    // The file being saved, and the document being written with its scene.
    const written_file* contents = nullptr;
    const document_data* document = nullptr;
    const myGraphicsScene* scene = nullptr;

    // Node indexes of the document being written: each node of its list by position, then
    // every node that an object written in the document points at without it being in
    // the list, so that no object is written with an index the reader would refuse.
    // An object missing a node gets a node of its own at its point; such a slot is
    // keyed by the address of the object's node field, which no node can share.
    void index_nodes();
    void note_node(const node_data* node, const void* slot, const QPoint& at);
    int node_index(const object_data* object, bool second) const;
    address_index node_indexes;
    QVector<QPoint> node_points; // by index

    // The XML text collected goes on into the container once it holds drain_bytes.
    static constexpr int drain_bytes = 1 << 16;
    void drain();
    void drain_when_full()
    {
        if (xml.size() >= drain_bytes) drain();
    }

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
};
