/*
 * Defines the lookup tables, input patterns and paper-size search declared in the header. Two
 * private row arrays hold the fixed text and flags of the colour and layer rows; label_rows copies
 * them into the public tables, first with plain labels during static initialisation, then with
 * translated ones when label_colour_and_layer_tables runs. Both passes write by row position, so
 * the private arrays and the public tables must keep the same order.
 */
#include "model/tables.h"

#include <QCoreApplication>
#include <QPageSize>

// Row order matters: the last column of paper_size_table indexes this table, 0 for mm and 1 for
// inch. A4's 1169289 units divided by 3937 show as 297 mm, Letter's 850000 divided by 100000 as
// 8.5 inch. The last decimal shown is worth 1 unit for inch and thou and 3.937 units for the
// metric rows.
unit_entry unit_table[unit_count] = {
    {QStringLiteral("mm"), 3937.0f, 3},          {QStringLiteral("inch"), 100000.0f, 5},
    {QStringLiteral("thou"), 100.0f, 2},         {QStringLiteral("metre"), 3937000.0f, 6},
    {QStringLiteral("cm"), 39370.0f, 4},         {QStringLiteral("micron"), 3.937f, 0},
};

// Millimetre sizes are whole millimetres times 3937; the B rows carry the JIS B sizes.
paper_format paper_size_table[paper_format_count] = {
    {3311017, 2338578, QPageSize::A1, QStringLiteral("A1"), 0},
    {2338578, 1653540, QPageSize::A2, QStringLiteral("A2"), 0},
    {1653540, 1169289, QPageSize::A3, QStringLiteral("A3"), 0},
    {1169289, 826770, QPageSize::A4, QStringLiteral("A4"), 0},
    {826770, 582676, QPageSize::A5, QStringLiteral("A5"), 0},
    {582676, 413385, QPageSize::A6, QStringLiteral("A6"), 0},
    {413385, 291338, QPageSize::A7, QStringLiteral("A7"), 0},
    {2027555, 1433068, QPageSize::B3, QStringLiteral("B3"), 0},
    {1433068, 1011809, QPageSize::B4, QStringLiteral("B4"), 0},
    {1011809, 716534, QPageSize::B5, QStringLiteral("B5"), 0},
    {716534, 503936, QPageSize::B6, QStringLiteral("B6"), 0},
    {503936, 358267, QPageSize::B7, QStringLiteral("B7"), 0},
    {358267, 251968, QPageSize::B8, QStringLiteral("B8"), 0},
    {901573, 641731, QPageSize::C5E, QStringLiteral("C5E"), 0},
    {948817, 413385, QPageSize::Comm10E, QStringLiteral("Comm10E"), 0},
    {866140, 433070, QPageSize::DLE, QStringLiteral("DLE"), 0},
    {1000000, 750000, QPageSize::Executive, QStringLiteral("Executive"), 1},
    {1299210, 826770, QPageSize::Folio, QStringLiteral("Folio"), 0},
    {1700784, 1098423, QPageSize::Ledger, QStringLiteral("Ledger"), 0},
    {1400000, 850000, QPageSize::Legal, QStringLiteral("Legal"), 1},
    {1100000, 850000, QPageSize::Letter, QStringLiteral("Letter"), 1},
    {1700784, 1098423, QPageSize::Tabloid, QStringLiteral("Tabloid"), 0},
    {1169289, 826770, QPageSize::Custom, QStringLiteral("Custom (mm)"), 0},
    {1100000, 850000, QPageSize::Custom, QStringLiteral("Custom (inch)"), 1},
};

// Colours start invalid; settings_to_globals fills them. The translated labels come
// from label_colour_and_layer_tables; keys and flags are there from the start, so that
// the file encodings work before (and without) a main window.
layer_entry colour_table[colour_count];
layer_entry layer_table[layer_count];

// Micrometres per unit, so the ratio of two rows converts between them: a yard is 914400 / 304800
// = 3 feet. These factors are not in the 1e-5 inch units of unit_table.
converter_unit converter_unit_table[converter_unit_count] = {
    {QStringLiteral("cm"), 10000.0f},    {QStringLiteral("dm"), 100000.0f},
    {QStringLiteral("feet"), 304800.0f}, {QStringLiteral("inch"), 25400.0f},
    {QStringLiteral("metre"), 1000000.0f}, {QStringLiteral("micron"), 1.0f},
    {QStringLiteral("mm"), 1000.0f},     {QStringLiteral("thou"), 25.4f},
    {QStringLiteral("yards"), 914400.0f},
};

// The separator, point or comma, is required while the digits on either side may be absent:
// "-12,5" and ".5" match as a whole, "12" does not.
const QRegularExpression re_signed_decimal(QStringLiteral("(-?\\d{0,6})[.,](\\d{0,6})"));
const QRegularExpression re_unsigned_decimal(QStringLiteral("(\\d{0,6})[.,](\\d{0,6})"));
const QRegularExpression re_integer(QStringLiteral("(\\d{1,7})"));
const QRegularExpression re_long_decimal(QStringLiteral("(\\d{0,10})[.,](\\d{0,10})"));
// 1 to 9999 without a leading zero, whereas re_integer also takes "0" and "007".
const QRegularExpression re_count(QStringLiteral("[1-9]\\d{0,3}"));
// Matched repeatedly, it yields the non-empty pieces between semicolons: "a;;b" gives "a" and "b".
const QRegularExpression re_list_item(QStringLiteral("[^;]+"));

namespace {

struct row_label
{
    const char* key;
    const char* label;
    quint8 schematic;
    quint8 wiring;
};

// Row i belongs to colour_index value i. Background, Grid and Selection each occur twice, so a key
// identifies a row only together with its schematic flag.
const row_label colour_rows[colour_count] = {
    {"Background", QT_TRANSLATE_NOOP("win_main", "Background"), 1, 0},
    {"Page", QT_TRANSLATE_NOOP("win_main", "Page"), 1, 0},
    {"Grid", QT_TRANSLATE_NOOP("win_main", "Grid"), 1, 0},
    {"Selection", QT_TRANSLATE_NOOP("win_main", "Selection"), 1, 0},
    {"Background", QT_TRANSLATE_NOOP("win_main", "Background"), 0, 0},
    {"Grid", QT_TRANSLATE_NOOP("win_main", "Grid"), 0, 0},
    {"PadThrough", QT_TRANSLATE_NOOP("win_main", "Pad Through"), 0, 0},
    {"PadTop", QT_TRANSLATE_NOOP("win_main", "Pad Top"), 0, 0},
    {"PadBottom", QT_TRANSLATE_NOOP("win_main", "Pad Bottom"), 0, 0},
    {"Via", QT_TRANSLATE_NOOP("win_main", "Via"), 0, 0},
    {"ViaBuried", QT_TRANSLATE_NOOP("win_main", "Buried Via"), 0, 0},
    {"Ratsnest", QT_TRANSLATE_NOOP("win_main", "Ratsnest"), 0, 0},
    {"Dynamic Ratsnest", QT_TRANSLATE_NOOP("win_main", "Dynamic Ratsnest"), 0, 0},
    {"Selection", QT_TRANSLATE_NOOP("win_main", "Selection"), 0, 0},
};

const row_label layer_rows[layer_count] = {
    {"Normal", QT_TRANSLATE_NOOP("win_main", "Normal"), 1, 0},
    {"Frame", QT_TRANSLATE_NOOP("win_main", "Frame"), 1, 0},
    {"Wire", QT_TRANSLATE_NOOP("win_main", "Wire"), 1, 1},
    {"Board", QT_TRANSLATE_NOOP("win_main", "Board"), 0, 0},
    {"PasteTop", QT_TRANSLATE_NOOP("win_main", "Top Paste"), 0, 0},
    {"SilkTop", QT_TRANSLATE_NOOP("win_main", "Top Silk"), 0, 0},
    {"MaskTop", QT_TRANSLATE_NOOP("win_main", "Top Mask"), 0, 0},
    {"CopperTop", QT_TRANSLATE_NOOP("win_main", "1 Copper (Top)"), 0, 1},
    {"CopperBottom", QT_TRANSLATE_NOOP("win_main", "16 Copper (Bottom)"), 0, 1},
    {"MaskBottom", QT_TRANSLATE_NOOP("win_main", "Bottom Mask"), 0, 0},
    {"SilkBottom", QT_TRANSLATE_NOOP("win_main", "Bottom Silk"), 0, 0},
    {"PasteBottom", QT_TRANSLATE_NOOP("win_main", "Bottom Paste"), 0, 0},
    {"Help", QT_TRANSLATE_NOOP("win_main", "Help"), 0, 0},
};

// Leaves the colour member alone, so relabelling keeps colours already loaded. The context
// "win_main" must equal the one in the QT_TRANSLATE_NOOP marks, or the lookup finds no translation
// and returns the source text.
void label_rows(layer_entry* table, const row_label* rows, int count, bool translate)
{
    for (int i = 0; i < count; ++i) {
        table[i].key = QString::fromLatin1(rows[i].key);
        table[i].label = translate ? QCoreApplication::translate("win_main", rows[i].label)
                                   : QString::fromLatin1(rows[i].label);
        table[i].schematic = rows[i].schematic;
        table[i].wiring = rows[i].wiring;
    }
}

// Initialised for its side effect. It must stay below both tables: within one source file,
// initialisation follows definition order, and rows written earlier would be overwritten by the
// tables' own constructors.
[[maybe_unused]] const bool rows_keyed = [] {
    label_rows(colour_table, colour_rows, colour_count, false);
    label_rows(layer_table, layer_rows, layer_count, false);
    return true;
}();

}  // namespace

void label_colour_and_layer_tables()
{
    label_rows(colour_table, colour_rows, colour_count, true);
    label_rows(layer_table, layer_rows, layer_count, true);
}

// Sizes must match exactly; one unit off gives -1. The first match wins, so portrait 826770 x
// 1169289 returns row 3 (A4), not the equally sized "Custom (mm)" in row 22.
int paper_format_index(qint32 width, qint32 height)
{
    for (int i = 0; i < paper_format_count; ++i) {
        const paper_format& p = paper_size_table[i];
        if ((p.width == width && p.height == height) || (p.width == height && p.height == width)) return i;
    }
    return -1;
}
