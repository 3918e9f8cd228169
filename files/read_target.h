// What the file reader asks of the program while it reads a design file: the documents
// it opens, the one a part is imported into, the kind of the file open, the store of the
// user's default settings and its messages. The reader builds nothing but the records
// of the documents it is handed and their scenes; everything that shows or arranges
// them is the program's answer to the calls below. The main window answers them for
// the program (app/win_main_read_target.h).
#pragma once

#include <QString>

class QSettings;
class myComponent;
struct document_data;

class read_target
{
public:
    virtual ~read_target() = default;

    // --- Every load ---
    // The current graphic document: the one a library part is imported into. Null
    // when there is none.
    virtual document_data* current_document() = 0;
    // The kind of the file open (file_type_code): decides whether the objects of a
    // part read belong to its component.
    virtual quint8 file_kind() const = 0;
    // A warning box with the title and the text; the read goes on once it is closed.
    virtual void warning(const QString& title, const QString& text) = 0;
    // A component's element has ended with the file kind a project: for a part
    // imported while the add-component dialog is open, the program places its gate.
    // The component may be null.
    virtual void project_component_read(myComponent* component) = 0;
    // The part of a library file, or one imported, has been read into the current
    // document.
    virtual void part_read() = 0;

    // --- Open mode: the file becomes the open project, symbol or footprint ---
    // Whether the program holds documents at all (false while it has no window).
    virtual bool holds_documents() const = 0;
    // Whether the open project has its board document already.
    virtual bool has_board() const = 0;
    // The file kind, set at the root element.
    virtual void set_file_kind(quint8 kind) = 0;
    // The store of the user's default settings, which a symbol or footprint file
    // (carrying none of its own) reads the document settings from.
    virtual QSettings& user_settings() = 0;
    // A new graphic document (0 schematic or symbol, 1 board or footprint) with the
    // name, made the current one; gives its design data (null if none could be made).
    virtual document_data* add_document(quint8 kind, const QString& name) = 0;
    // A new Info document with the name, holding the HTML.
    virtual void add_info_document(const QString& name, const QString& html) = 0;
    // The number of gates of the symbol being read as a library file.
    virtual void set_part_count(int count) = 0;
    // A graphic document's element has ended; it is still the current document.
    virtual void graphic_document_read() = 0;
    // The root element has ended: the whole file has been read, of the kind given.
    virtual void file_read(quint8 kind) = 0;
    // The load failed: everything read so far goes again.
    virtual void close_documents() = 0;
};
