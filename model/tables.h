// The fixed vocabularies: display units, paper formats, workspace colours, layers,
// the units of the length converter and the input patterns. They exist before the
// main window is built; only the colours (live copies of settings) and, once, the
// labels of the colour and layer rows change afterwards.
#pragma once

#include "model/layers.h"

#include <QColor>
#include <QRegularExpression>
#include <QString>

struct unit_entry
{
    QString name;
    float factor;  // internal units (1e-5 inch) per display unit
    qint32 decimals;
};
constexpr int unit_count = 6;
extern unit_entry unit_table[unit_count];

struct paper_format
{
    qint32 width;      // 1e-5 inch; every row is landscape
    qint32 height;
    qint32 page_size;  // QPageSize::PageSizeId
    QString name;
    qint32 unit;       // unit_table index the size is shown in
};
constexpr int paper_format_count = 24;
extern paper_format paper_size_table[paper_format_count];

struct layer_entry
{
    QColor colour;
    QString label;  // translated display text
    QString key;    // untranslated identifier, written into files
    quint8 schematic;
    quint8 wiring;
};

constexpr int colour_count = 14;

// Rows of colour_table.
enum colour_index : quint8 {
    COLOUR_SCH_BACKGROUND = 0,
    COLOUR_PAGE = 1,
    COLOUR_SCH_GRID = 2,
    COLOUR_SCH_SELECTION = 3,
    COLOUR_PCB_BACKGROUND = 4,
    COLOUR_PCB_GRID = 5,
    COLOUR_PAD_THROUGH = 6,
    COLOUR_PAD_TOP = 7,
    COLOUR_PAD_BOTTOM = 8,
    COLOUR_VIA = 9,
    COLOUR_VIA_BURIED = 10,
    COLOUR_RATSNEST = 11,
    COLOUR_DYNAMIC_RATSNEST = 12,
    COLOUR_PCB_SELECTION = 13,
};

extern layer_entry colour_table[colour_count];
extern layer_entry layer_table[layer_count];

struct converter_unit
{
    QString name;
    float micrometres;
};
constexpr int converter_unit_count = 9;
extern converter_unit converter_unit_table[converter_unit_count];

// Input patterns; validators built on them accept a text when the whole text matches.
extern const QRegularExpression re_signed_decimal;
extern const QRegularExpression re_unsigned_decimal;
extern const QRegularExpression re_integer;
extern const QRegularExpression re_long_decimal;
extern const QRegularExpression re_count;
extern const QRegularExpression re_list_item;

// Fills the keys, translated labels and flags of the colour and layer rows. The main
// window's constructor calls it (the labels pass through translation); it never
// touches the colours.
void label_colour_and_layer_tables();

// Paper row whose size matches width x height in either orientation, or -1.
int paper_format_index(qint32 width, qint32 height);
