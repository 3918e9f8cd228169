// Attribute values as text and back: lengths in the display unit, Y/N flags, reals,
// pen weights, layer keys, points and point lists, object type names and the letter
// codes of positions and shapes. The design files spell every value through these,
// and the dialogs show and read lengths through them.
//
// Nothing here depends on the locale: "." is always written, and "," is accepted as
// well as "." on input. Decoders never stop: a value they do not recognise sets
// read_error_flag and read_error_text and yields a default; only the loads clear the
// flag. Encoders given a code outside their table give an empty text.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

// Set by a decoder on a value it does not recognise; cleared by the file loads before
// they parse, tested by the file reader after each element. The text names the latest
// offending value ("layer=coppertop") and is only ever overwritten.
extern quint8 read_error_flag;
extern QString read_error_text;

// --- Lengths in a display unit (unit: unit_table index) ---
// Rounded to the unit's decimals, narrowed to float, written with 6 significant digits.
QString length_to_text(qint32 length, quint8 unit);
// The typed value times the unit's factor, cut toward zero; a text that is not a
// finite number gives 0, and results are clamped to the 32-bit range.
qint32 text_to_length(const QString& text, quint8 unit);
// Index of the unit named exactly so, or 0 (mm).
quint8 unit_index(const QString& name);

// --- Scalars ---
QString bool_to_yn(bool flag);
// "Y" true, "N" false; anything else is an error and gives true.
bool yn_to_bool(const QString& text);
// Fixed notation, 6 decimals, trailing zeros and point removed.
QString real_to_text(double value);
// 0 for a text that is not a number.
double text_to_real(const QString& text);

// Schematic weights are words ("Normal" 1000, "SemiBold" 1600, "Bold" anything else);
// board weights are decimal integers.
QString pen_weight_to_text(qint32 weight, bool schematic);
// Schematic: an unknown word gives 2200 without an error. Board: 0 when not a number.
qint32 pen_weight_from_text(const QString& text, bool schematic);

// --- Layers: the keys of layer_table ---
QString layer_key_name(int layer);
quint8 layer_from_key_name(const QString& text); // error "layer=..." and 0 when unknown

// --- Points, comma-separated decimal integers ---
QString point_to_text(const QPoint& point);
QPoint text_to_point(const QString& text); // missing or non-numeric items read 0
QString points_to_text(const QVector<QPoint>& points);
// Appends to the list (never clears it); an odd last item is ignored.
void text_to_points(const QString& text, QVector<QPoint>& points);

// --- Object types: the element names of objects ---
QString object_type_name(quint8 type);             // empty for the node-edited edge and unknown codes
quint8 object_type_from_name(const QString& name); // error "type=..." and 0 when unknown

// --- Letter codes ---
QString position_to_text(char position);
char position_from_text(const QString& text); // error "position=..." and 0
QString pin_shape_to_text(qint8 shape);
qint8 pin_shape_from_text(const QString& text); // error "shape=..." and 0
QString port_shape_to_text(qint8 shape);
qint8 port_shape_from_text(const QString& text);
QString power_shape_to_text(qint8 shape);
qint8 power_shape_from_text(const QString& text);
QString pad_shape_to_text(qint8 shape);
qint8 pad_shape_from_text(const QString& text);

// --- Geometry helper: the rectangle spanned by two corners given in any order ---
QRect rect_from_corners(qint32 x1, qint32 y1, qint32 x2, qint32 y2);

// --- Spare codecs ---
struct numbered_name
{
    QString name;
    qint32 number = 0;
};
// "number,name,number,name..."
QString numbered_names_to_text(const QList<numbered_name>& names);
// Empties the list first; an odd last item is ignored.
void text_to_numbered_names(const QString& text, QList<numbered_name>& names);
QString char_code_to_text(quint8 code);        // the Latin-1 character
quint8 text_to_char_code(const QString& text); // 0 when empty or above 255
