/*
 * Keeps one list of settings in step across three places: the QSettings store, the variants in
 * settings_table, and the live globals with the colour and layer tables. row_specs fixes the key,
 * type, factory value and live place of a setting, and settings_table holds its current value at
 * the same index. Values come in through load_settings and then settings_to_globals, and go out
 * through globals_to_settings and then save_settings. Loading, resetting and saving touch the
 * table alone, so without the second call of each pair the live values and the table can differ.
 */
#include "model/settings_table.h"

#include "model/paint_digest.h"
#include "model/tables.h"

#include <QColor>
#include <QSettings>

#include <cmath>

// These globals start at zero, not at their factory values: those stand in row_specs and arrive
// here when settings_to_globals copies the table out.
qint32 sch_pen_width_normal;
qint32 sch_pen_width_frame;
qint32 sch_pen_width_wire;
quint8 sch_fill_polygon;
qint8 sch_font_height;
quint8 sch_font_bold;
quint8 sch_font_italic;
qint32 pcb_pen_width_copper;
qint32 pcb_pen_width_silk;
qint32 pcb_pen_width_paste;
qint32 pcb_pen_width_mask;
qint32 pcb_pen_width_board;
qint32 pcb_pen_width_help;
quint8 pcb_fill_polygon;
qint8 pcb_font_height;
quint8 pcb_font_bold;
quint8 pcb_font_italic;
qint8 pcb_pad_shape;
qint32 pcb_pad_width;
qint32 pcb_pad_height;
quint8 pcb_pad_layer_from;
quint8 pcb_pad_layer_to;
qint32 pcb_pad_drill;
qint32 pcb_via_width;
quint8 pcb_via_layer_from;
quint8 pcb_via_layer_to;
qint32 pcb_via_drill;
double sch_artistic_grid;
quint8 pcb_grid_visible;
double pcb_grid_size;
quint8 pcb_grid_thou;
qint8 pcb_grid_snap;
quint8 pcb_pad_via_filled;
qint32 pcb_ident_height;

namespace {

// Where a row's current value lives while the program runs.
enum live_kind { LIVE_COLOUR, LIVE_LAYER_COLOUR, LIVE_I32, LIVE_I8, LIVE_U8, LIVE_FLAG, LIVE_REAL };

// The pointer has lost its type, so kind alone decides how many bytes are read or written through
// it. A kind that does not match the declared variable would overwrite its neighbours or read part
// of it. LIVE_U8 and LIVE_FLAG both stand for a quint8, but a flag is reduced to 0 or 1 on the way
// out and comes back as a bool.
struct live_binding
{
    live_kind kind;
    void* variable;  // the global, or null for the colour rows
    int index;       // colour_table or layer_table row
};

// QColor built from a QRgb ignores the alpha byte, so six-digit values such as 0x646464 give
// opaque colours.
#define COLOUR_ROW(key, rgb, row) {key, SETTING_COLOUR, QVariant(QColor(QRgb(rgb))), {LIVE_COLOUR, nullptr, row}}
// The last argument counts from the start of layer_table, not of the settings: the layer rows
// begin at setting 14, so PCB_colour_copper1 is setting 21 and layer row 7.
#define LAYER_ROW(key, rgb, row) {key, SETTING_COLOUR, QVariant(QColor(QRgb(rgb))), {LIVE_LAYER_COLOUR, nullptr, row}}
#define INT_ROW(key, value, kind, var) {key, SETTING_INT, QVariant(int(value)), {kind, &var, 0}}
// The factory value is stored as an int, so after a reset a boolean row holds 0 or 1, while
// load_settings and globals_to_settings leave a bool there. Read it with toBool, which treats both
// alike.
#define BOOL_ROW(key, value, var) {key, SETTING_BOOL, QVariant(int(value)), {LIVE_FLAG, &var, 0}}
#define REAL_ROW(key, value, var) {key, SETTING_REAL, QVariant(double(value)), {LIVE_REAL, &var, 0}}

struct settings_row_spec
{
    const char* key;
    qint32 type;
    QVariant factory;
    live_binding live;
};

// The order is part of the project file: the writer emits the rows as root attributes
// in this order, and rows 0 to 26 map by position onto the colour and layer tables.
const settings_row_spec row_specs[settings_count] = {
    COLOUR_ROW("SCH_colour_background", 0x646464, 0),
    COLOUR_ROW("SCH_colour_page", 0xffffff, 1),
    COLOUR_ROW("SCH_colour_grid", 0x000000, 2),
    COLOUR_ROW("SCH_colour_selection", 0xff0000, 3),
    COLOUR_ROW("PCB_colour_background", 0x000000, 4),
    COLOUR_ROW("PCB_colour_grid", 0xffffff, 5),
    COLOUR_ROW("PCB_colour_pad_through", 0x00ff00, 6),
    COLOUR_ROW("PCB_colour_pad_top", 0x00ff00, 7),
    COLOUR_ROW("PCB_colour_pad_bottom", 0xff0000, 8),
    COLOUR_ROW("PCB_colour_via", 0x0000ff, 9),
    COLOUR_ROW("PCB_colour_buried_via", 0x0000ff, 10),
    COLOUR_ROW("PCB_colour_ratsnest", 0xffffff, 11),
    COLOUR_ROW("PCB_colour_dynamic_ratsnest", 0xff0000, 12),
    COLOUR_ROW("PCB_colour_selection", 0xffffff, 13),
    LAYER_ROW("SCH_colour_normal", 0x000000, 0),
    LAYER_ROW("SCH_colour_frame", 0x000000, 1),
    LAYER_ROW("SCH_colour_wire", 0x0000ff, 2),
    LAYER_ROW("PCB_colour_board", 0x0000ff, 3),
    LAYER_ROW("PCB_colour_pastetop", 0xff0000, 4),
    LAYER_ROW("PCB_colour_silktop", 0xffff00, 5),
    LAYER_ROW("PCB_colour_masktop", 0xff0000, 6),
    LAYER_ROW("PCB_colour_copper1", 0x00ff00, 7),
    LAYER_ROW("PCB_colour_copper16", 0xff0000, 8),
    LAYER_ROW("PCB_colour_maskbottom", 0xff0000, 9),
    LAYER_ROW("PCB_colour_silkbottom", 0xff0000, 10),
    LAYER_ROW("PCB_colour_pastebottom", 0xff0000, 11),
    LAYER_ROW("PCB_colour_help", 0x000000, 12),
    INT_ROW("SCH_pen_width_normal", 1000, LIVE_I32, sch_pen_width_normal),
    INT_ROW("SCH_pen_width_frame", 1000, LIVE_I32, sch_pen_width_frame),
    INT_ROW("SCH_pen_width_wire", 1000, LIVE_I32, sch_pen_width_wire),
    BOOL_ROW("SCH_fill_polygon", 0, sch_fill_polygon),
    INT_ROW("SCH_font_height", 10, LIVE_I8, sch_font_height),
    BOOL_ROW("SCH_font_bold", 0, sch_font_bold),
    BOOL_ROW("SCH_font_italic", 0, sch_font_italic),
    INT_ROW("PCB_pen_width_copper", 1500, LIVE_I32, pcb_pen_width_copper),
    INT_ROW("PCB_pen_width_silk", 500, LIVE_I32, pcb_pen_width_silk),
    INT_ROW("PCB_pen_width_paste", 500, LIVE_I32, pcb_pen_width_paste),
    INT_ROW("PCB_pen_width_mask", 500, LIVE_I32, pcb_pen_width_mask),
    INT_ROW("PCB_pen_width_board", 500, LIVE_I32, pcb_pen_width_board),
    INT_ROW("PCB_pen_width_help", 500, LIVE_I32, pcb_pen_width_help),
    BOOL_ROW("PCB_fill_polygon", 0, pcb_fill_polygon),
    INT_ROW("PCB_font_height", 10, LIVE_I8, pcb_font_height),
    BOOL_ROW("PCB_font_bold", 0, pcb_font_bold),
    BOOL_ROW("PCB_font_italic", 0, pcb_font_italic),
    INT_ROW("PCB_pad_shape", 0, LIVE_I8, pcb_pad_shape),
    INT_ROW("PCB_pad_width", 5511, LIVE_I32, pcb_pad_width),
    INT_ROW("PCB_pad_height", 5511, LIVE_I32, pcb_pad_height),
    INT_ROW("PCB_pad_layer_from", 7, LIVE_U8, pcb_pad_layer_from),
    INT_ROW("PCB_pad_layer_to", 8, LIVE_U8, pcb_pad_layer_to),
    INT_ROW("PCB_pad_drill", 3149, LIVE_I32, pcb_pad_drill),
    INT_ROW("PCB_via_width", 5511, LIVE_I32, pcb_via_width),
    INT_ROW("PCB_via_layer_from", 7, LIVE_U8, pcb_via_layer_from),
    INT_ROW("PCB_via_layer_to", 8, LIVE_U8, pcb_via_layer_to),
    INT_ROW("PCB_via_drill", 3149, LIVE_I32, pcb_via_drill),
    REAL_ROW("SCH_artistic_grid", 2500.0, sch_artistic_grid),
    BOOL_ROW("PCB_grid_visible", 1, pcb_grid_visible),
    REAL_ROW("PCB_grid_size", 50.0, pcb_grid_size),
    BOOL_ROW("PCB_grid_thou", 1, pcb_grid_thou),
    INT_ROW("PCB_grid_snap", 'I', LIVE_I8, pcb_grid_snap),
    BOOL_ROW("PCB_pad_via_filled", 0, pcb_pad_via_filled),
    INT_ROW("PCB_ident_height", 8, LIVE_I32, pcb_ident_height),
};

#undef COLOUR_ROW
#undef LAYER_ROW
#undef INT_ROW
#undef BOOL_ROW
#undef REAL_ROW

QColor to_colour(const QVariant& v)
{
    if (v.userType() == QMetaType::QColor) return v.value<QColor>();
    // A colour name or #rrggbb text converts; anything else is an invalid colour.
    if (v.canConvert<QColor>()) {
        // canConvert answers for the type, not the content: a string that names no colour passes
        // it too, and only the validity check tells the two apart.
        const QColor c = v.value<QColor>();
        if (c.isValid()) return c;
    }
    return QColor();
}

// Text that is no number becomes 0. For a boolean, the texts "0" and "false" and an empty one are
// false, and other text is true, so "no" counts as true.
QVariant convert_by_type(const QVariant& v, qint32 type)
{
    switch (type) {
    case SETTING_BOOL: return QVariant(v.toBool());
    case SETTING_INT: return QVariant(v.toInt());
    case SETTING_REAL: return QVariant(v.toDouble());
    case SETTING_COLOUR: return QVariant(to_colour(v));
    default: return v;
    }
}

// Picks the rows by key, not by type: a further grid step gets the check in load_settings only
// once its key is added here.
bool is_grid_row(const settings_entry& row)
{
    return row.key == QLatin1String("SCH_artistic_grid") || row.key == QLatin1String("PCB_grid_size");
}

}  // namespace

settings_entry settings_table[settings_count] = {};

namespace {
// Runs during static initialisation and must stay below row_specs and settings_table, since
// objects in one file are initialised in the order they are defined. Initialisers in other files
// cannot count on the table being filled.
[[maybe_unused]] const bool table_built = [] {
    for (int i = 0; i < settings_count; ++i) {
        settings_table[i].key = QString::fromLatin1(row_specs[i].key);
        settings_table[i].factory = row_specs[i].factory;
        // Starting from the factory value makes the table usable before any store has been loaded.
        settings_table[i].current = row_specs[i].factory;
        settings_table[i].type = row_specs[i].type;
    }
    return true;
}();
}  // namespace

// Compares whole keys, case included, and returns the index shared by settings_table and
// row_specs: "SCH_colour_page" gives 1. An unknown key gives -1, to be checked before indexing.
int settings_row(const QString& key)
{
    for (int i = 0; i < settings_count; ++i)
        if (settings_table[i].key == key) return i;
    return -1;
}

void reset_settings_to_factory()
{
    for (settings_entry& row : settings_table) row.current = row.factory;
}

void load_settings(QSettings& store)
{
    for (settings_entry& row : settings_table) {
        // The factory value stands in only for a key the store lacks; a value that is present but
        // unreadable goes on to the conversion.
        const QVariant stored = store.value(row.key, row.factory);
        switch (row.type) {
        case SETTING_BOOL:
        case SETTING_INT:
        case SETTING_REAL:
        // A store kept as text hands back strings, so "1500" must become the int 1500 here for the
        // row to hold its declared type.
        case SETTING_COLOUR: row.current = convert_by_type(stored, row.type); break;
        default: break;
        }
        // A grid step is a divisor everywhere it is used: one that is not a positive,
        // finite number never leaves the store.
        if (is_grid_row(row)) {
            const double step = row.current.toDouble();
            // Written as a negated comparison so that NaN fails it as well; infinity passes it and
            // is caught by isfinite. A PCB_grid_size of "abc" converts to 0 and so returns to 50.
            if (!(step > 0.0) || !std::isfinite(step)) row.current = row.factory;
        }
    }
}

// Writes every row, those still at their factory value included, so a later change of a factory
// value does not reach a store saved before it.
void save_settings(QSettings& store)
{
    for (const settings_entry& row : settings_table) store.setValue(row.key, row.current);
}

void settings_to_globals()
{
    for (int i = 0; i < settings_count; ++i) {
        const live_binding& live = row_specs[i].live;
        const QVariant& v = settings_table[i].current;
        switch (live.kind) {
        case LIVE_COLOUR: colour_table[live.index].colour = to_colour(v); break;
        case LIVE_LAYER_COLOUR: layer_table[live.index].colour = to_colour(v); break;
        case LIVE_I32: *static_cast<qint32*>(live.variable) = v.toInt(); break;
        // Narrowing keeps the low eight bits: 200 arrives as -56 here, and 300 as 44 in a LIVE_U8
        // row. globals_to_settings would then carry the narrowed number back into the table.
        case LIVE_I8: *static_cast<qint8*>(live.variable) = static_cast<qint8>(v.toInt()); break;
        case LIVE_U8: *static_cast<quint8*>(live.variable) = static_cast<quint8>(v.toInt()); break;
        case LIVE_FLAG: *static_cast<quint8*>(live.variable) = v.toBool() ? 1 : 0; break;
        case LIVE_REAL: *static_cast<double*>(live.variable) = v.toDouble(); break;
        }
    }
}

// Reads the live values rather than settings_table, so a global changed directly counts even
// before globals_to_settings has run.
void add_live_settings(digest_sum& sum)
{
    for (int i = 0; i < settings_count; ++i) {
        const live_binding& live = row_specs[i].live;
        switch (live.kind) {
        // rgba64 carries sixteen bits for each channel and the alpha, so colours that differ only
        // in transparency add different values.
        case LIVE_COLOUR: sum.add(colour_table[live.index].colour.rgba64()); break;
        case LIVE_LAYER_COLOUR: sum.add(layer_table[live.index].colour.rgba64()); break;
        case LIVE_I32: sum.add(quint32(*static_cast<qint32*>(live.variable))); break;
        // The cast to unsigned keeps a negative value within one byte: -1 is added as 255.
        case LIVE_I8: sum.add(quint8(*static_cast<qint8*>(live.variable))); break;
        case LIVE_U8:
        case LIVE_FLAG: sum.add(*static_cast<quint8*>(live.variable)); break;
        // Adds the bytes of the double itself, so the smallest change of a grid step counts, with
        // no rounding.
        case LIVE_REAL: sum.add_bytes(live.variable, sizeof(double)); break;
        }
    }
}

// The reverse of settings_to_globals, to be called before save_settings when the live values are
// the ones to keep. Factory values are left alone, so a reset still works afterwards.
void globals_to_settings()
{
    for (int i = 0; i < settings_count; ++i) {
        const live_binding& live = row_specs[i].live;
        QVariant& v = settings_table[i].current;
        switch (live.kind) {
        case LIVE_COLOUR: v = QVariant(colour_table[live.index].colour); break;
        case LIVE_LAYER_COLOUR: v = QVariant(layer_table[live.index].colour); break;
        case LIVE_I32: v = QVariant(int(*static_cast<qint32*>(live.variable))); break;
        case LIVE_I8: v = QVariant(int(*static_cast<qint8*>(live.variable))); break;
        case LIVE_U8: v = QVariant(int(*static_cast<quint8*>(live.variable))); break;
        // Any nonzero byte becomes true, so a flag holding 2 returns as 1 from the next
        // settings_to_globals.
        case LIVE_FLAG: v = QVariant(*static_cast<quint8*>(live.variable) != 0); break;
        case LIVE_REAL: v = QVariant(*static_cast<double*>(live.variable)); break;
        }
    }
}
