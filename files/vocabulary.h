// The vocabulary of the XML inside projects, symbol files and footprint files, as data
// that the writer and the reader share: element names, the attributes of each element
// in the order they are written, the kind of value each holds (spelled through
// files/encodings.h), when an attribute is present, and what an absent one reads as.
// The 61 project settings come from settings_table: their keys are the attribute
// names, in table order, after the root's version.
//
// Layout of the text (the writer's lines): UTF-8, one markup item per line ending in a
// line feed, indented two blanks per level; line 1 the declaration, line 2 the
// document type line naming the root; a childless element ends in " />"; "symbol" and
// "footprint" are followed by two blanks before their first attribute.
#pragma once

#include <QString>
#include <QVariant>

// --- Names ---
constexpr char xml_declaration[] = "?xml version=\"1.0\" encoding=\"UTF-8\"?";
constexpr char root_project[] = "ostrelproject";
constexpr char root_symbol_file[] = "ostrelschsymbol";
constexpr char root_footprint_file[] = "ostrelpcbsymbol";
constexpr char element_document[] = "document";
constexpr char element_node[] = "node";
constexpr char element_symbol[] = "symbol";
constexpr char element_footprint[] = "footprint";

// Values of a document's type attribute, by document kind (0 sheet, 1 board, 2 Info).
constexpr int document_type_count = 3;
extern const char* const document_type_names[document_type_count];
int document_type_from_name(const QString& name); // -1 when unknown

// The root element of file type 1 (project), 2 (symbol file) or 3 (footprint file),
// or null; and the file type of a root name, or 0.
const char* root_name(quint8 file_kind);
quint8 root_file_type(const QString& name);

// --- Attributes ---
enum value_kind : quint8 {
    VALUE_INT,
    VALUE_TEXT,
    VALUE_POINT,
    VALUE_POINTS,
    VALUE_YN,
    VALUE_LAYER,
    VALUE_POSITION,
    VALUE_PIN_SHAPE,
    VALUE_PORT_SHAPE,
    VALUE_POWER_SHAPE,
    VALUE_PAD_SHAPE,
    VALUE_WEIGHT,
    VALUE_REAL,
    VALUE_COLOUR,
};

// What an absent or empty attribute reads as. Decoding an empty text with the kind's
// decoder gives exactly this, so a reader need not test for absence.
enum missing_value : quint8 {
    MISSING_ZERO,       // int 0, point (0, 0)
    MISSING_EMPTY,      // empty text, no points
    MISSING_READ_ERROR, // "Wrong attribute value (...)." at the end of the element
    MISSING_WEIGHT,     // schematic 2200 (the Bold weight), board 0
    MISSING_FACTORY,    // a project setting: the row's factory default
};
missing_value missing_value_of(value_kind kind);

// When an attribute is written, and read.
enum attribute_condition : quint8 {
    WHEN_ALWAYS,
    WHEN_BOARD,          // in board documents and footprint files only
    WHEN_PROJECT,        // in projects only
    WHEN_LIBRARY,        // in symbol and footprint files only
    WHEN_NOT_SKETCH,     // while the document is not in ground-plane sketch mode
    WHEN_SHEET_DOCUMENT, // on a "sch" document element
    WHEN_BOARD_DOCUMENT, // on a "pcb" document element
    WHEN_INFO_DOCUMENT,  // on a "txt" document element
};

// The record field an attribute stands for.
enum attribute_field : quint8 {
    FIELD_VERSION,
    // document (the view, or the Info editor)
    FIELD_DOCUMENT_NAME,
    FIELD_DOCUMENT_TYPE,
    FIELD_PAGE_WIDTH,
    FIELD_PAGE_HEIGHT,
    FIELD_TITLE_ORGANIZATION, // title_texts[0] .. [4], in this order
    FIELD_TITLE_TITLE,
    FIELD_TITLE_DOCNUM,
    FIELD_TITLE_REV,
    FIELD_TITLE_DATE,
    FIELD_ORIGIN,
    FIELD_HTML,
    // node
    FIELD_NODE_INDEX, // position in the node list; written, never read
    FIELD_NODE_POINT,
    // myComponent
    FIELD_IDSTAMP,
    FIELD_PARTCOUNT,
    FIELD_PART,
    FIELD_ALIAS,
    FIELD_NAME,
    FIELD_VALUE,
    FIELD_PINNUMBERVISIBLE,
    FIELD_PINNAMEVISIBLE,
    FIELD_UNGATEDPINS,
    FIELD_FOOTPRINTLINK,
    FIELD_DEVICES,
    FIELD_ANCHORPOINT,
    // object_data
    FIELD_LAYERFROM,
    FIELD_LAYERTO,
    FIELD_NODE1, // index of the node in the document's node list
    FIELD_NODE2,
    FIELD_NODE1_NET, // net_id of the node at node1 (pads and vias)
    FIELD_POINT1,
    FIELD_POINTS,
    FIELD_LINES,
    FIELD_WIDTH, // also a ground plane's grid
    FIELD_HEIGHT,
    FIELD_DRILL, // also a partpin's gate
    FIELD_NUMBER,
    FIELD_FILL, // fillpolygon; a power symbol's showname
    FIELD_TEXT, // also a pin's or port's name and a ground plane's net
    FIELD_FONT_HEIGHT,
    FIELD_BOLD,
    FIELD_ITALIC,
    FIELD_TEXTPOSITION,
    FIELD_TEXTMIRROR,
    FIELD_SHAPE,    // also a ground plane's style, written as its number
    FIELD_PENWIDTH, // truncated toward zero (weight, or a ground plane's spacing)
};

struct attribute_entry
{
    const char* name;
    value_kind kind;
    attribute_condition when;
    attribute_field field;
};

struct element_entry
{
    const char* name;
    const attribute_entry* attributes; // in writing order
    int attribute_count;

    const attribute_entry* begin() const { return attributes; }
    const attribute_entry* end() const { return attributes + attribute_count; }
};

// The circumstances that decide which conditional attributes an element carries.
struct attribute_context
{
    bool board = false;       // board document or footprint file
    bool project = false;     // a project file (kind 1)
    bool sketch_mode = false; // the document's ground planes are only sketched
    int document_type = -1;   // of a document element: 0 "sch", 1 "pcb", 2 "txt"
};
bool attribute_applies(const attribute_entry& attribute, const attribute_context& context);

// The root of each file: version only (the project root then carries the settings).
const element_entry& root_element(quint8 file_kind);
const element_entry& document_element();
const element_entry& node_element();
// "symbol" (schematic) or "footprint" (board); project and library form by condition.
const element_entry& component_element(bool schematic);
// The element of an object type; null for the node-edited edge and unknown codes.
const element_entry* object_element(quint8 type);
// The object type of an element name, or -1; touches no read error.
int object_type_of_element(const QString& name);

// --- Where elements stand ---
enum element_kind : quint8 {
    ELEMENT_UNKNOWN,
    ELEMENT_ROOT,
    ELEMENT_DOCUMENT,
    ELEMENT_NODE,
    ELEMENT_COMPONENT,
    ELEMENT_OBJECT,
};
element_kind element_kind_of(const QString& name);

enum element_place : quint8 {
    PLACE_TOP,               // before the root
    PLACE_PROJECT,           // inside ostrelproject
    PLACE_LIBRARY_FILE,      // inside ostrelschsymbol or ostrelpcbsymbol
    PLACE_GRAPHIC_DOCUMENT,  // inside a "sch" or "pcb" document
    PLACE_INFO_DOCUMENT,     // inside a "txt" document
    PLACE_PROJECT_COMPONENT, // inside a symbol or footprint of a document
    PLACE_LIBRARY_COMPONENT, // inside the symbol or footprint of a library file
    PLACE_LEAF,              // inside a node or an object
};
// Whether an element of the kind may stand there: documents only in a project, nodes,
// objects and components in a graphic document, a library file's one component at
// its top, objects inside a component, nodes also inside a library component, and
// nothing inside an Info document, a node or an object.
bool element_allowed(element_place place, element_kind kind);

// --- Project settings (settings_table rows) ---
value_kind setting_value_kind(int row);
// The attribute value of the row's current value; a null text for a row of a type
// that is not written (no such row exists today).
QString setting_to_text(int row);
// The current value that an attribute text gives the row: the factory default when
// empty; integers stay text until the settings are applied; a grid step that is not
// a positive finite number also gives the factory default. Undecodable yes/no and
// layer values set the read error.
QVariant setting_from_text(int row, const QString& text);
// Whether a non-empty attribute text holds a value the row allows, as the same values
// are allowed on objects: a 32-bit integer within the row's range (widths, sizes and
// drills 0..4,000,000, font heights 1..127, a pad shape code, one of the grid snap's
// letter codes), a colour that parses. Yes/no and layer rows are checked by their
// decoders; grids are not refused (one that is not positive reads as the factory value).
bool setting_text_allowed(int row, const QString& text);
