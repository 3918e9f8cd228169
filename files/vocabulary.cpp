/*
 * Keeps the vocabulary of the project and library files in constant tables and answers questions
 * about it: which attributes an element has, when an attribute applies, what a missing one means,
 * and which element may stand where. A name from a file is first turned into a kind or type
 * number, and that number then indexes the tables, so the order of their rows is part of their
 * meaning. The functions at the end convert rows of settings_table to and from attribute text.
 * Reading a setting does not apply the integer limits itself: setting_text_allowed tells
 * beforehand whether a text passes them, and setting_from_text then makes the value.
 */
#include "files/vocabulary.h"

#include "model/settings_table.h"
#include "files/attribute_reading.h"
#include "files/encodings.h"

#include <QColor>
#include <QLocale>

#include <cmath>
#include <cstring>

// The position is the document type number: "sch" is 0, "pcb" 1 and "txt" 2. attribute_applies
// compares with these same numbers, so a changed order here would give documents the wrong
// attributes.
const char* const document_type_names[document_type_count] = {"sch", "pcb", "txt"};

namespace {

// Fills the last two members of an element_entry, the table and its length. It needs a real array:
// on a pointer the sizeof division would give a wrong count.
#define ATTRIBUTES(table) table, int(sizeof(table) / sizeof(table[0]))

// An entry gives the attribute's name, how its text is read, the condition under which it applies
// and the field it belongs to.
const attribute_entry version_attributes[] = {{"version", VALUE_TEXT, WHEN_ALWAYS, FIELD_VERSION}};
// The position plus one is the file kind: 1 project, 2 symbol file, 3 footprint file. That leaves
// 0 free as root_file_type's answer for a name that is no root.
const element_entry root_elements[] = {
    {root_project, ATTRIBUTES(version_attributes)},
    {root_symbol_file, ATTRIBUTES(version_attributes)},
    {root_footprint_file, ATTRIBUTES(version_attributes)},
};

// Apart from name and type, whether an attribute applies depends on the document's type, so
// context.document_type must be set before attribute_applies is asked about the others.
const attribute_entry document_attributes[] = {
    {"name", VALUE_TEXT, WHEN_ALWAYS, FIELD_DOCUMENT_NAME},
    {"type", VALUE_TEXT, WHEN_ALWAYS, FIELD_DOCUMENT_TYPE},
    {"pagewidth", VALUE_INT, WHEN_SHEET_DOCUMENT, FIELD_PAGE_WIDTH},
    {"pageheight", VALUE_INT, WHEN_SHEET_DOCUMENT, FIELD_PAGE_HEIGHT},
    {"organization", VALUE_TEXT, WHEN_SHEET_DOCUMENT, FIELD_TITLE_ORGANIZATION},
    {"title", VALUE_TEXT, WHEN_SHEET_DOCUMENT, FIELD_TITLE_TITLE},
    {"docnum", VALUE_TEXT, WHEN_SHEET_DOCUMENT, FIELD_TITLE_DOCNUM},
    {"rev", VALUE_TEXT, WHEN_SHEET_DOCUMENT, FIELD_TITLE_REV},
    {"date", VALUE_TEXT, WHEN_SHEET_DOCUMENT, FIELD_TITLE_DATE},
    {"origin", VALUE_POINT, WHEN_BOARD_DOCUMENT, FIELD_ORIGIN},
    {"html", VALUE_TEXT, WHEN_INFO_DOCUMENT, FIELD_HTML},
};
const element_entry document_entry = {element_document, ATTRIBUTES(document_attributes)};

const attribute_entry node_attributes[] = {
    {"index", VALUE_INT, WHEN_ALWAYS, FIELD_NODE_INDEX},
    {"point", VALUE_POINT, WHEN_ALWAYS, FIELD_NODE_POINT},
};
const element_entry node_entry = {element_node, ATTRIBUTES(node_attributes)};

// Project form: a placed gate or footprint; library form: the part of a library file.
const attribute_entry symbol_attributes[] = {
    {"idstamp", VALUE_INT, WHEN_ALWAYS, FIELD_IDSTAMP},
    {"partcount", VALUE_INT, WHEN_ALWAYS, FIELD_PARTCOUNT},
    {"part", VALUE_INT, WHEN_PROJECT, FIELD_PART},
    {"alias", VALUE_TEXT, WHEN_ALWAYS, FIELD_ALIAS},
    {"name", VALUE_TEXT, WHEN_ALWAYS, FIELD_NAME},
    {"value", VALUE_TEXT, WHEN_ALWAYS, FIELD_VALUE},
    {"pinnumbervisible", VALUE_YN, WHEN_ALWAYS, FIELD_PINNUMBERVISIBLE},
    {"pinnamevisible", VALUE_YN, WHEN_ALWAYS, FIELD_PINNAMEVISIBLE},
    {"ungatedpins", VALUE_TEXT, WHEN_ALWAYS, FIELD_UNGATEDPINS},
    {"footprintlink", VALUE_TEXT, WHEN_PROJECT, FIELD_FOOTPRINTLINK},
    {"devices", VALUE_TEXT, WHEN_LIBRARY, FIELD_DEVICES},
    {"anchorpoint", VALUE_POINT, WHEN_PROJECT, FIELD_ANCHORPOINT},
};
// Unlike a symbol, a footprint has no part or part count, and it keeps its footprintlink in
// library files too, where a symbol has devices instead.
const attribute_entry footprint_attributes[] = {
    {"idstamp", VALUE_INT, WHEN_ALWAYS, FIELD_IDSTAMP},
    {"alias", VALUE_TEXT, WHEN_ALWAYS, FIELD_ALIAS},
    {"name", VALUE_TEXT, WHEN_ALWAYS, FIELD_NAME},
    {"value", VALUE_TEXT, WHEN_ALWAYS, FIELD_VALUE},
    {"footprintlink", VALUE_TEXT, WHEN_ALWAYS, FIELD_FOOTPRINTLINK},
    {"anchorpoint", VALUE_POINT, WHEN_PROJECT, FIELD_ANCHORPOINT},
};
const element_entry symbol_entry = {element_symbol, ATTRIBUTES(symbol_attributes)};
const element_entry footprint_entry = {element_footprint, ATTRIBUTES(footprint_attributes)};

// --- Objects ---
constexpr attribute_entry layer_attribute = {"layer", VALUE_LAYER, WHEN_ALWAYS, FIELD_LAYERFROM};
// Entries used by several object types are defined once, so that an attribute keeps the same
// reading and field in each table that names it. A type that needs another condition or field
// spells out its own entry.
constexpr attribute_entry point1_attribute = {"point1", VALUE_POINT, WHEN_ALWAYS, FIELD_POINT1};
constexpr attribute_entry points_attribute = {"points", VALUE_POINTS, WHEN_ALWAYS, FIELD_POINTS};
constexpr attribute_entry node1_attribute = {"node1", VALUE_INT, WHEN_ALWAYS, FIELD_NODE1};
// A weight is a kind of its own rather than an integer because its absence means something else:
// missing_value_of gives MISSING_WEIGHT for it, but MISSING_ZERO for an integer.
constexpr attribute_entry weight_attribute = {"penwidth", VALUE_WEIGHT, WHEN_ALWAYS, FIELD_PENWIDTH};
constexpr attribute_entry fill_attribute = {"fillpolygon", VALUE_YN, WHEN_ALWAYS, FIELD_FILL};
constexpr attribute_entry width_attribute = {"width", VALUE_INT, WHEN_ALWAYS, FIELD_WIDTH};
constexpr attribute_entry height_attribute = {"height", VALUE_INT, WHEN_ALWAYS, FIELD_HEIGHT};
constexpr attribute_entry number_attribute = {"number", VALUE_INT, WHEN_ALWAYS, FIELD_NUMBER};
// An object's name goes to the field that also takes the content of a text object, not to
// FIELD_NAME, which the component tables use.
constexpr attribute_entry name_attribute = {"name", VALUE_TEXT, WHEN_ALWAYS, FIELD_TEXT};
constexpr attribute_entry position_attribute = {"textposition", VALUE_POSITION, WHEN_ALWAYS,
                                                FIELD_TEXTPOSITION};
// The same field as the plain "layer" attribute: an object on one layer and the first layer of a
// pad or via share it, so one table must not hold both entries.
constexpr attribute_entry layerfrom_attribute = {"layerfrom", VALUE_LAYER, WHEN_ALWAYS, FIELD_LAYERFROM};
constexpr attribute_entry layerto_attribute = {"layerto", VALUE_LAYER, WHEN_ALWAYS, FIELD_LAYERTO};
// A net number is part of the project form alone; pads and vias in library files go without it. A
// ground plane has its own "net" entry, which is a text.
constexpr attribute_entry net_attribute = {"net", VALUE_INT, WHEN_PROJECT, FIELD_NODE1_NET};
constexpr attribute_entry drill_attribute = {"drill", VALUE_INT, WHEN_ALWAYS, FIELD_DRILL};

// The pen width applies to boards only, so the shared weight_attribute, which applies everywhere,
// cannot be used here.
const attribute_entry wire_attributes[] = {
    layer_attribute,
    node1_attribute,
    {"node2", VALUE_INT, WHEN_ALWAYS, FIELD_NODE2},
    {"penwidth", VALUE_WEIGHT, WHEN_BOARD, FIELD_PENWIDTH},
};
const attribute_entry polyline_attributes[] = {layer_attribute, points_attribute, weight_attribute};
// Serves both ellipse and rectangle; the element name alone tells them apart.
const attribute_entry shape_attributes[] = {layer_attribute,  point1_attribute, width_attribute,
                                            height_attribute, fill_attribute,   weight_attribute};
const attribute_entry polygon_attributes[] = {layer_attribute, points_attribute, weight_attribute,
                                              fill_attribute};
// "height" is the font height here and has a field of its own, so the shared height_attribute,
// which fills FIELD_HEIGHT, would be wrong.
const attribute_entry text_attributes[] = {
    layer_attribute,
    point1_attribute,
    {"text", VALUE_TEXT, WHEN_ALWAYS, FIELD_TEXT},
    {"height", VALUE_INT, WHEN_ALWAYS, FIELD_FONT_HEIGHT},
    {"bold", VALUE_YN, WHEN_ALWAYS, FIELD_BOLD},
    {"italic", VALUE_YN, WHEN_ALWAYS, FIELD_ITALIC},
    position_attribute,
    {"textmirror", VALUE_YN, WHEN_BOARD, FIELD_TEXTMIRROR},
};
// Schematic idents, and all values, take their font from the settings.
const attribute_entry ident_attributes[] = {
    layer_attribute,
    point1_attribute,
    {"height", VALUE_INT, WHEN_BOARD, FIELD_FONT_HEIGHT},
    {"bold", VALUE_YN, WHEN_BOARD, FIELD_BOLD},
    {"italic", VALUE_YN, WHEN_BOARD, FIELD_ITALIC},
    position_attribute,
};
const attribute_entry value_attributes[] = {layer_attribute, point1_attribute, position_attribute};
const attribute_entry pin_attributes[] = {
    layer_attribute, node1_attribute,    number_attribute,
    name_attribute,  position_attribute, {"shape", VALUE_PIN_SHAPE, WHEN_ALWAYS, FIELD_SHAPE},
};
const attribute_entry pad_attributes[] = {
    layerfrom_attribute, layerto_attribute, node1_attribute,
    number_attribute,    net_attribute,     {"shape", VALUE_PAD_SHAPE, WHEN_ALWAYS, FIELD_SHAPE},
    width_attribute,     height_attribute,  drill_attribute,
};
// A via's height is its width and its shape round; neither is stored.
const attribute_entry via_attributes[] = {layerfrom_attribute, layerto_attribute, node1_attribute,
                                          net_attribute,       width_attribute,   drill_attribute};
const attribute_entry port_attributes[] = {
    layer_attribute,
    node1_attribute,
    name_attribute,
    position_attribute,
    {"shape", VALUE_PORT_SHAPE, WHEN_ALWAYS, FIELD_SHAPE},
};
// showname shares FIELD_FILL with the fillpolygon attribute of the drawn shapes; for a power
// object that field is the name's visibility.
const attribute_entry power_attributes[] = {
    layer_attribute,
    node1_attribute,
    name_attribute,
    position_attribute,
    {"shape", VALUE_POWER_SHAPE, WHEN_ALWAYS, FIELD_SHAPE},
    {"showname", VALUE_YN, WHEN_ALWAYS, FIELD_FILL},
};
// The hatch is left out in sketch mode; present but empty, it means filled with
// nothing left.
const attribute_entry groundplane_attributes[] = {
    layer_attribute,
    points_attribute,
    {"net", VALUE_TEXT, WHEN_ALWAYS, FIELD_TEXT},
    {"spacing", VALUE_INT, WHEN_ALWAYS, FIELD_PENWIDTH},
    {"grid", VALUE_INT, WHEN_ALWAYS, FIELD_WIDTH},
    {"style", VALUE_INT, WHEN_ALWAYS, FIELD_SHAPE},
    {"lines", VALUE_POINTS, WHEN_NOT_SKETCH, FIELD_LINES},
};
// Placed by a point of its own instead of a node index as a pin is. The part number is held in
// FIELD_DRILL, which pads and vias use for the drill.
const attribute_entry partpin_attributes[] = {
    layer_attribute,
    {"part", VALUE_INT, WHEN_ALWAYS, FIELD_DRILL},
    point1_attribute,
    number_attribute,
    name_attribute,
    position_attribute,
    {"shape", VALUE_PIN_SHAPE, WHEN_ALWAYS, FIELD_SHAPE},
};

// By object type; the element names are the type names of the encodings.
const element_entry object_elements[] = {
    {"wire", ATTRIBUTES(wire_attributes)},
    {"polyline", ATTRIBUTES(polyline_attributes)},
    {"ellipse", ATTRIBUTES(shape_attributes)},
    {"rectangle", ATTRIBUTES(shape_attributes)},
    {"polygon", ATTRIBUTES(polygon_attributes)},
    {"text", ATTRIBUTES(text_attributes)},
    {"ident", ATTRIBUTES(ident_attributes)},
    {"value", ATTRIBUTES(value_attributes)},
    {"pin", ATTRIBUTES(pin_attributes)},
    {"pad", ATTRIBUTES(pad_attributes)},
    {"via", ATTRIBUTES(via_attributes)},
    {"port", ATTRIBUTES(port_attributes)},
    {"power", ATTRIBUTES(power_attributes)},
    {"groundplane", ATTRIBUTES(groundplane_attributes)},
    {nullptr, nullptr, 0}, // the node-edited edge is never written
    {"partpin", ATTRIBUTES(partpin_attributes)},
};
// Counts the unnamed row as well: it holds place 14, so that partpin stays at type 15. Code that
// walks the table must therefore expect a null name.
constexpr int object_element_count = int(sizeof(object_elements) / sizeof(object_elements[0]));

#undef ATTRIBUTES

// What may stand inside what, one row per place, one column per element kind
// (unknown, root, document, node, component, object).
const bool allowed_children[][6] = {
    /* top               */ {false, true, false, false, false, false},
    /* project           */ {false, false, true, false, false, false},
    /* library file      */ {false, false, false, false, true, false},
    /* graphic document  */ {false, false, false, true, true, true},
    /* Info document     */ {false, false, false, false, false, false},
    /* project component */ {false, false, false, false, false, true},
    /* library component */ {false, false, false, true, false, true},
    /* node or object    */ {false, false, false, false, false, false},
};

// Settings rows that the table holds as integers but files spell as layer keys.
const char* const layer_setting_keys[] = {"PCB_pad_layer_from", "PCB_pad_layer_to", "PCB_via_layer_from",
                                          "PCB_via_layer_to"};
// Grid steps: everything that snaps divides by them.
const char* const grid_setting_keys[] = {"SCH_artistic_grid", "PCB_grid_size"};

// What the integer rows allow, as the same values allow on objects: widths, sizes and
// drills span the scene, font heights fit a stroke-font height, the pad shape and the
// grid snap are codes of their tables.
struct integer_setting_limits
{
    // Compared exactly, case included, with the key of the settings row.
    const char* key;
    // Both bounds are themselves allowed; they are not looked at when codes is set.
    qint32 low;
    qint32 high;
    const char* codes; // when set, the only values allowed: these character codes
};
// An integer row that is not listed here accepts any value, so a new setting with a limit needs a
// row in this table.
const integer_setting_limits integer_settings[] = {
    {"SCH_pen_width_normal", 0, file_size_limit, nullptr},
    {"SCH_pen_width_frame", 0, file_size_limit, nullptr},
    {"SCH_pen_width_wire", 0, file_size_limit, nullptr},
    {"SCH_font_height", 1, 127, nullptr},
    {"PCB_pen_width_copper", 0, file_size_limit, nullptr},
    {"PCB_pen_width_silk", 0, file_size_limit, nullptr},
    {"PCB_pen_width_paste", 0, file_size_limit, nullptr},
    {"PCB_pen_width_mask", 0, file_size_limit, nullptr},
    {"PCB_pen_width_board", 0, file_size_limit, nullptr},
    {"PCB_pen_width_help", 0, file_size_limit, nullptr},
    {"PCB_font_height", 1, 127, nullptr},
    {"PCB_pad_shape", 0, 2, nullptr}, // E, R, RR
    {"PCB_pad_width", 0, file_size_limit, nullptr},
    {"PCB_pad_height", 0, file_size_limit, nullptr},
    {"PCB_pad_drill", 0, file_size_limit, nullptr},
    {"PCB_via_width", 0, file_size_limit, nullptr},
    {"PCB_via_drill", 0, file_size_limit, nullptr},
    {"PCB_grid_snap", 0, 0, "GNI"},
    {"PCB_ident_height", 1, 127, nullptr},
};

// The first row with the key decides, either by its codes or by its range.
bool integer_setting_allowed(const QString& key, qint32 v)
{
    for (const integer_setting_limits& row : integer_settings) {
        if (key != QLatin1String(row.key)) continue;
        // Zero must be ruled out first, since strchr would find it as the end of the string. The
        // upper bound keeps the cast to char from changing the value: 327 would otherwise turn
        // into 71, which is 'G', and pass for PCB_grid_snap.
        if (row.codes) return v > 0 && v < 128 && std::strchr(row.codes, char(v));
        return v >= row.low && v <= row.high;
    }
    return true;
}

// Taking the array by reference lets the compiler deduce its length, so a key list can grow
// without a count to maintain.
template <int N> bool key_in(const char* const (&keys)[N], const QString& key)
{
    for (const char* k : keys)
        if (key == QLatin1String(k)) return true;
    return false;
}

// Guards the access to settings_table in the functions below, each of which has its own answer for
// a row outside it.
bool valid_row(int row)
{
    return row >= 0 && row < settings_count;
}

} // namespace

// The inverse of document_type_names: "pcb" gives 1, and an unknown name, or one in other letter
// case, gives -1.
int document_type_from_name(const QString& name)
{
    for (int i = 0; i < document_type_count; ++i)
        if (name == QLatin1String(document_type_names[i])) return i;
    return -1;
}

// Null for a kind outside 1 to 3, unlike root_element, which falls back to the project's row.
const char* root_name(quint8 file_kind)
{
    if (file_kind < 1 || file_kind > 3) return nullptr;
    return root_elements[file_kind - 1].name;
}

// The inverse of root_name; 0 means that the name is no root element, which element_kind_of relies
// on.
quint8 root_file_type(const QString& name)
{
    for (int i = 0; i < 3; ++i)
        if (name == QLatin1String(root_elements[i].name)) return quint8(i + 1);
    return 0;
}

// Tells how an absent attribute is to be taken, by its kind alone. Numbers, points and texts have
// a natural empty value, reals and colours fall back on the factory value, and for yes/no, layers,
// positions and shapes the absence is a read error.
missing_value missing_value_of(value_kind kind)
{
    switch (kind) {
    case VALUE_INT:
    case VALUE_POINT:
        return MISSING_ZERO;
    case VALUE_TEXT:
    case VALUE_POINTS:
        return MISSING_EMPTY;
    case VALUE_WEIGHT:
        return MISSING_WEIGHT;
    case VALUE_REAL:
    case VALUE_COLOUR:
        return MISSING_FACTORY;
    case VALUE_YN:
    case VALUE_LAYER:
    case VALUE_POSITION:
    case VALUE_PIN_SHAPE:
    case VALUE_PORT_SHAPE:
    case VALUE_POWER_SHAPE:
    case VALUE_PAD_SHAPE:
        return MISSING_READ_ERROR;
    }
    // Reached only by a number that is no listed kind. With no default in the switch, a compiler
    // can warn when a new kind is not handled above.
    return MISSING_READ_ERROR;
}

// Tests one condition against the context. "pagewidth", for example, applies with document type 0
// and not with 1 or 2, while a library attribute applies exactly when context.project is false.
bool attribute_applies(const attribute_entry& attribute, const attribute_context& context)
{
    switch (attribute.when) {
    case WHEN_ALWAYS:
        return true;
    case WHEN_BOARD:
        return context.board;
    case WHEN_PROJECT:
        return context.project;
    case WHEN_LIBRARY:
        return !context.project;
    case WHEN_NOT_SKETCH:
        return !context.sketch_mode;
    case WHEN_SHEET_DOCUMENT:
        return context.document_type == 0;
    case WHEN_BOARD_DOCUMENT:
        return context.document_type == 1;
    case WHEN_INFO_DOCUMENT:
        return context.document_type == 2;
    }
    return false;
}

// A reference cannot be null, so a kind outside 1 to 3 gets the project's row instead of an access
// outside the table.
const element_entry& root_element(quint8 file_kind)
{
    return root_elements[file_kind >= 1 && file_kind <= 3 ? file_kind - 1 : 0];
}

const element_entry& document_element()
{
    return document_entry;
}
const element_entry& node_element()
{
    return node_entry;
}
const element_entry& component_element(bool schematic)
{
    return schematic ? symbol_entry : footprint_entry;
}

// Null both for a type past the end of the table and for the unnamed row of type 14, so a caller
// has to test the result before using it.
const element_entry* object_element(quint8 type)
{
    if (type >= object_element_count || !object_elements[type].name) return nullptr;
    return &object_elements[type];
}

int object_type_of_element(const QString& name)
{
    // Every element of a file is looked up here, so the names are kept by their length:
    // a name is compared with the two or three names of its length alone.
    constexpr int longest = 16;
    // An index over object_elements, built once by its constructor and not changed afterwards.
    struct object_names
    {
        QLatin1String of[object_element_count];
        // For each length, the types whose names are that long, ended by -1. Length 3 holds 8, 9,
        // 10, -1 for pin, pad and via. The extra column leaves room for the end mark even if all
        // names had the same length.
        qint8 by_length[longest + 1][object_element_count + 1];
        object_names()
        {
            int filled[longest + 1] = {};
            for (int i = 0; i < object_element_count; ++i) {
                of[i] = object_elements[i].name ? QLatin1String(object_elements[i].name) : QLatin1String();
                const int length = of[i].size();
                // The unnamed row has length 0 and is left out here. So would be a name longer
                // than the limit, which could then never be found: raise longest before adding
                // one.
                if (length > 0 && length <= longest) by_length[length][filled[length]++] = qint8(i);
            }
            // Without the end mark the search below would run on through the zeros left in the row
            // and take them for type 0.
            for (int length = 0; length <= longest; ++length) by_length[length][filled[length]] = -1;
        }
    };
    // Built on the first call; the language makes that initialisation happen once even when
    // several threads arrive together.
    static const object_names names;
    const int length = name.size();
    // Has to come before the lookup, because the length is used as an index into by_length.
    if (length <= 0 || length > longest) return -1;
    for (const qint8* i = names.by_length[length]; *i >= 0; ++i)
        if (element_attributes::same_name(name, names.of[*i])) return *i;
    return -1;
}

// Tries the known names in turn; since they are distinct, the order affects speed and not the
// result. A name that matches nothing is ELEMENT_UNKNOWN, whose column is false in every row of
// allowed_children.
element_kind element_kind_of(const QString& name)
{
    // In the order of how often they occur; the names are all distinct.
    const auto is = [&name](const char* known) {
        return element_attributes::same_name(name, QLatin1String(known));
    };
    if (is(element_node)) return ELEMENT_NODE;
    if (object_type_of_element(name) >= 0) return ELEMENT_OBJECT;
    if (is(element_symbol) || is(element_footprint)) return ELEMENT_COMPONENT;
    if (is(element_document)) return ELEMENT_DOCUMENT;
    if (root_file_type(name) != 0) return ELEMENT_ROOT;
    return ELEMENT_UNKNOWN;
}

// The rows and columns of allowed_children follow the numbers of the two enums, so a new place or
// kind needs its row or column at the same position. A node, for example, may stand in a library
// component but not in a project component.
bool element_allowed(element_place place, element_kind kind)
{
    // Numbers beyond the last row or column are refused before they can index outside the table.
    if (place > PLACE_LEAF || kind > ELEMENT_OBJECT) return false;
    return allowed_children[place][kind];
}

value_kind setting_value_kind(int row)
{
    if (!valid_row(row)) return VALUE_TEXT;
    const settings_entry& entry = settings_table[row];
    // Asked before the type, as in the functions below: these rows are SETTING_INT in the table
    // and would otherwise be treated as plain numbers.
    if (key_in(layer_setting_keys, entry.key)) return VALUE_LAYER;
    switch (entry.type) {
    case SETTING_BOOL:
        return VALUE_YN;
    case SETTING_REAL:
        return VALUE_REAL;
    case SETTING_COLOUR:
        return VALUE_COLOUR;
    case SETTING_INT:
        return VALUE_INT;
    default:
        return VALUE_TEXT;
    }
}

// Writes the row's current value in the form that setting_from_text reads; a row outside the table
// gives an empty text.
QString setting_to_text(int row)
{
    if (!valid_row(row)) return QString();
    const settings_entry& entry = settings_table[row];
    const QVariant& v = entry.current;
    if (key_in(layer_setting_keys, entry.key)) return layer_key_name(v.toInt());
    switch (entry.type) {
    case SETTING_BOOL:
        return bool_to_yn(v.toBool());
    case SETTING_INT:
        return QString::number(v.toInt());
    case SETTING_REAL: {
        // The six decimals of the file's reals, as long as they read back as the same
        // value; a finer grid (0.0000004 would be written as 0, and then read as the
        // factory value) takes as many decimals as it needs.
        const double real = v.toDouble();
        const QString six = real_to_text(real);
        // The finite test comes first because a NaN never equals itself, so the comparison alone
        // would send it on to the longer form.
        if (!std::isfinite(real) || text_to_real(six) == real) return six;
        return QString::number(real, 'f', QLocale::FloatingPointShortest);
    }
    case SETTING_COLOUR:
        // QColor writes this as #rrggbb, so an alpha value is not kept.
        return v.value<QColor>().name();
    default:
        return QString();
    }
}

// Judges a text without converting or reporting anything. An empty text passes because
// setting_from_text takes it as the factory value.
bool setting_text_allowed(int row, const QString& text)
{
    if (!valid_row(row) || text.isEmpty()) return true;
    const settings_entry& entry = settings_table[row];
    if (key_in(layer_setting_keys, entry.key)) return true; // the layer decoder checks
    switch (entry.type) {
    case SETTING_INT: {
        qint32 v = 0;
        // The text must be a decimal integer and also lie within the row's limits: "128" is a
        // proper number but is refused for SCH_font_height, which ends at 127.
        return read_decimal(QStringRef(&text), &v) == DECIMAL_INT && integer_setting_allowed(entry.key, v);
    }
    case SETTING_COLOUR:
        return QColor(text).isValid();
    default:
        return true; // yes/no by its decoder; a grid that is not positive reads as the factory value
    }
}

// An unknown row gives an invalid QVariant and an empty text the factory value, whatever the row's
// type; that is why the empty case is settled before the layer keys are decoded.
QVariant setting_from_text(int row, const QString& text)
{
    if (!valid_row(row)) return QVariant();
    const settings_entry& entry = settings_table[row];
    if (text.isEmpty()) return entry.factory;
    if (key_in(layer_setting_keys, entry.key)) return QVariant(int(layer_from_key_name(text)));
    switch (entry.type) {
    case SETTING_BOOL:
        // A wrong value is reported under the attribute it was read from.
        if (text != QLatin1String("Y") && text != QLatin1String("N"))
            report_wrong_value(entry.key.toLatin1().constData(), text);
        // Anything but "N" counts as yes, so a wrong value is reported above and still yields
        // true.
        return QVariant(text != QLatin1String("N"));
    case SETTING_INT:
        // The variant holds the text itself and is converted when toInt() is called on it, as
        // setting_to_text does. No limits are checked at this point.
        return QVariant(text);
    case SETTING_REAL: {
        const double v = text_to_real(text);
        // Written as a negated test so that NaN is caught along with infinity, zero and negative
        // steps: a grid of "0" becomes the factory value. Other real settings keep whatever was
        // read.
        if (key_in(grid_setting_keys, entry.key) && !(std::isfinite(v) && v > 0)) return entry.factory;
        return QVariant(v);
    }
    case SETTING_COLOUR:
        return QVariant(QColor(text));
    default:
        return QVariant(text);
    }
}
