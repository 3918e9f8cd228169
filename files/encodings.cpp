/*
 * Turns single values into the texts that files and dialogs carry, and reads them back with
 * functions that mirror the writers. Codes and names go through small constant tables walked from
 * the front, and the letter pairs at the end only choose a table for encode_letters and
 * decode_letters. Decoders of flags, layers, object types and letters report an unknown text
 * through the shared flag and text, so a caller must test the flag after the call. Numbers,
 * points, units and pen weights fall back to a default without touching it.
 */
#include "files/encodings.h"

#include "model/tables.h"
#include "model/object_data.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

quint8 read_error_flag = 0;
QString read_error_text;

namespace {

// The flag is sticky: a later value that decodes well leaves it set, and a second failure replaces
// only the text.
void set_read_error(const QString& text)
{
    read_error_flag = 1;
    read_error_text = text;
}

// Decimal point and comma both serve as the separator of typed and stored numbers.
QString with_point(const QString& text)
{
    // Every comma is replaced, so "1,5" reads as 1.5, while "1,234.5" becomes "1.234.5", which is
    // no number and gives the caller's default.
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

// The limits are tested before the cast, because converting a double outside the range of the
// integer is undefined. NaN passes both tests, so callers must keep it out.
qint32 clamp_to_int32(double v)
{
    if (v <= double(std::numeric_limits<qint32>::min())) return std::numeric_limits<qint32>::min();
    if (v >= double(std::numeric_limits<qint32>::max())) return std::numeric_limits<qint32>::max();
    return qint32(v);
}

// --- Letter-code tables: one row per code, walked in order ---
struct letter_code
{
    qint8 code;
    const char* text;
};

// A letter has a meaning only within its own table: "B" is bottom here, but bidirectional for a
// port and a bar for a power symbol.
const letter_code position_codes[] = {{POS_TOP, "T"}, {POS_LEFT, "L"}, {POS_RIGHT, "R"}, {POS_BOTTOM, "B"}};
const letter_code pin_shape_codes[] = {
    {PIN_NONE, "N"}, {PIN_LINE, "L"}, {PIN_CLOCK, "C"}, {PIN_DOT, "D"}, {PIN_DOT_CLOCK, "DC"}};
const letter_code port_shape_codes[] = {
    {PORT_GENERIC, "G"}, {PORT_INPUT, "I"}, {PORT_OUTPUT, "O"}, {PORT_BIDIRECTIONAL, "B"}};
const letter_code power_shape_codes[] = {{POWER_GROUND, "P"},
                                         {POWER_SIGNAL_GROUND, "S"},
                                         {POWER_EARTH, "E"},
                                         {POWER_CIRCLE, "C"},
                                         {POWER_BAR, "B"}};
const letter_code pad_shape_codes[] = {{PAD_ROUND, "E"}, {PAD_RECTANGLE, "R"}, {PAD_ROUNDED_RECTANGLE, "RR"}};

// The array is taken by reference so that N follows from the table: a new row needs no count
// changed. The empty text given for an unlisted code is not accepted on the way back, where
// decode_letters reports it as an error.
template <int N> QString encode_letters(const letter_code (&table)[N], int code)
{
    for (const letter_code& row : table)
        if (row.code == code) return QString::fromLatin1(row.text);
    return QString();
}

// The whole text must match, case included, so "D" and "DC" stay apart whatever the order of the
// rows. A failure is recorded as prefix and text, such as "shape=X".
template <int N>
qint8 decode_letters(const letter_code (&table)[N], const QString& text, const char* error_prefix)
{
    for (const letter_code& row : table)
        if (text == QLatin1String(row.text)) return row.code;
    set_read_error(QLatin1String(error_prefix) + text);
    return 0;
}

// Element names by object type; the node-edited edge (14) has none.
const char* const object_type_names[] = {"wire",  "polyline",    "ellipse", "rectangle", "polygon", "text",
                                         "ident", "value",       "pin",     "pad",       "via",     "port",
                                         "power", "groundplane", nullptr,   "partpin"};
// A name's position is its type code, so the null entry at 14 must stay to keep "partpin" at 15.
constexpr int object_type_name_count = int(sizeof(object_type_names) / sizeof(object_type_names[0]));

// Added before cutting to the unit's decimals: half a unit of the last decimal, except
// that a unit without decimals also adds 0.05, so micron values round up only from .95.
const double rounding_offset[] = {0.05, 0.05, 0.005, 0.0005, 0.00005, 0.000005, 0.0000005};
const double decimal_scale[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0};
// The highest index of both arrays above, which must grow together with it.
constexpr int max_rounded_decimals = 6;

struct weight_word
{
    qint32 weight;
    const char* word;
};
// Files carry the untranslated words, so that a file reads the same whatever the
// language of the program that wrote or reads it. "Bold" stands for every other weight.
const weight_word weight_words[] = {
    {1000, QT_TRANSLATE_NOOP("QObject", "Normal")},
    {1600, QT_TRANSLATE_NOOP("QObject", "SemiBold")},
};
// Kept out of the table because it is the fallback both ways: a schematic weight of 1700 is
// written as "Bold" and comes back as 2200.
constexpr qint32 bold_weight = 2200;
const char* const bold_word = QT_TRANSLATE_NOOP("QObject", "Bold");

} // namespace

QString length_to_text(qint32 length, quint8 unit)
{
    if (unit >= unit_count) return QString();
    const unit_entry& u = unit_table[unit];
    double v = double(length) / double(u.factor);
    const int n = u.decimals;
    // Decimals outside 0 to 6 would index past the arrays; such a unit skips this step and is
    // shortened only by the six digits below.
    if (n >= 0 && n <= max_rounded_decimals) {
        const double h = rounding_offset[n];
        const double p = decimal_scale[n];
        // Both signs round by magnitude. With two decimals 1.237 becomes 1.242, then 124.2, cut to
        // 124 and so 1.24; -1.237 gives -1.24 the same way.
        v = v >= 0 ? std::trunc((v + h) * p) / p : -std::trunc((h - v) * p) / p;
    }
    // A value that rounds to zero from below is zero, not "-0".
    const float narrowed = v == 0.0 ? 0.0f : float(v);
    return QString::number(double(narrowed), 'g', 6);
}

qint32 text_to_length(const QString& text, quint8 unit)
{
    if (unit >= unit_count) return 0;
    bool ok = false;
    const float typed = with_point(text).toFloat(&ok);
    // The conversion accepts "inf" and "nan" as numbers, so ok alone is not enough before the
    // clamp.
    if (!ok || !std::isfinite(typed)) return 0;
    return clamp_to_int32(std::trunc(double(typed) * double(unit_table[unit].factor)));
}

quint8 unit_index(const QString& name)
{
    for (int i = 0; i < unit_count; ++i)
        if (unit_table[i].name == name) return quint8(i);
    return 0;
}

QString bool_to_yn(bool flag)
{
    return flag ? QStringLiteral("Y") : QStringLiteral("N");
}

bool yn_to_bool(const QString& text)
{
    if (text == QLatin1String("Y")) return true;
    if (text == QLatin1String("N")) return false;
    // Only the value itself is recorded here, without a prefix such as "layer=".
    set_read_error(text);
    return true;
}

QString real_to_text(double value)
{
    QString t = QString::number(value, 'f', 6);
    if (!t.contains(QLatin1Char('.'))) return t; // inf, nan
    // The point stops this loop, so zeros of the whole part survive: "10.000000" shrinks to "10."
    // and then to "10".
    int end = t.size();
    while (end > 0 && t.at(end - 1) == QLatin1Char('0')) --end;
    if (end > 0 && t.at(end - 1) == QLatin1Char('.')) --end;
    t.truncate(end);
    // A tiny negative value such as -0.0000001 prints as "-0.000000" and arrives here as "-0".
    if (t == QLatin1String("-0")) return QStringLiteral("0");
    return t;
}

double text_to_real(const QString& text)
{
    bool ok = false;
    const double v = with_point(text).toDouble(&ok);
    return ok ? v : 0.0;
}

// The reader must be given the same schematic value as the writer: "1000" read as a schematic
// weight gives 2200, and "Normal" read as a board weight gives 0.
QString pen_weight_to_text(qint32 weight, bool schematic)
{
    if (!schematic) return QString::number(weight);
    for (const weight_word& row : weight_words)
        if (row.weight == weight) return QString::fromLatin1(row.word);
    return QString::fromLatin1(bold_word);
}

qint32 pen_weight_from_text(const QString& text, bool schematic)
{
    if (!schematic) {
        bool ok = false;
        const int v = text.toInt(&ok, 10);
        return ok ? v : 0;
    }
    // Also the translated words, which a translated program may have written.
    for (const weight_word& row : weight_words)
        if (text == QLatin1String(row.word) || text == QCoreApplication::translate("QObject", row.word))
            return row.weight;
    return bold_weight;
}

QString layer_key_name(int layer)
{
    if (layer < 0 || layer >= layer_count) return QString();
    return layer_table[layer].key;
}

// The position in layer_table is the layer number, so reordering the table changes what a key
// reads as.
quint8 layer_from_key_name(const QString& text)
{
    // Read for every object of a file: most keys are passed over by their length.
    for (int i = 0; i < layer_count; ++i)
        if (layer_table[i].key.size() == text.size() && layer_table[i].key == text) return quint8(i);
    set_read_error(QStringLiteral("layer=") + text);
    return 0;
}

QString point_to_text(const QPoint& point)
{
    return QString::number(point.x()) + QLatin1Char(',') + QString::number(point.y());
}

QPoint text_to_point(const QString& text)
{
    // The items are references into text, not copies, and are used only while it lives. "12" reads
    // as (12, 0), and items after the second are ignored.
    const QVector<QStringRef> items = text.splitRef(QLatin1Char(','));
    const int x = items.size() > 0 ? items.at(0).toInt() : 0;
    const int y = items.size() > 1 ? items.at(1).toInt() : 0;
    return QPoint(x, y);
}

QString points_to_text(const QVector<QPoint>& points)
{
    QString t;
    // Sixteen characters per point is only an estimate; a longer text still grows as needed.
    t.reserve(points.size() * 16);
    for (int i = 0; i < points.size(); ++i) {
        if (i > 0) t += QLatin1Char(',');
        t += QString::number(points.at(i).x());
        t += QLatin1Char(',');
        t += QString::number(points.at(i).y());
    }
    return t;
}

void text_to_points(const QString& text, QVector<QPoint>& points)
{
    // Empty items must be kept to hold the pairs in step: "1,,3,4" gives (1, 0) and (3, 4), where
    // dropping the gap would pair 1 with 3. An empty text is one empty item, hence no pair.
    const QVector<QStringRef> items = text.splitRef(QLatin1Char(','), Qt::KeepEmptyParts);
    const int pairs = items.size() / 2;
    points.reserve(points.size() + pairs);
    for (int i = 0; i < pairs; ++i)
        points.append(QPoint(items.at(2 * i).toInt(), items.at(2 * i + 1).toInt()));
}

QString object_type_name(quint8 type)
{
    if (type >= object_type_name_count || !object_type_names[type]) return QString();
    return QString::fromLatin1(object_type_names[type]);
}

// The 0 returned for an unknown name is also the code of "wire", so only the flag tells the two
// apart. The null entry is skipped before the comparison.
quint8 object_type_from_name(const QString& name)
{
    for (int i = 0; i < object_type_name_count; ++i)
        if (object_type_names[i] && name == QLatin1String(object_type_names[i])) return quint8(i);
    set_read_error(QStringLiteral("type=") + name);
    return 0;
}

QString position_to_text(char position)
{
    return encode_letters(position_codes, position);
}
char position_from_text(const QString& text)
{
    return char(decode_letters(position_codes, text, "position="));
}
QString pin_shape_to_text(qint8 shape)
{
    return encode_letters(pin_shape_codes, shape);
}
// Pins, ports, power symbols and pads share the "shape=" prefix, so the error text does not tell
// which table refused the letter.
qint8 pin_shape_from_text(const QString& text)
{
    return decode_letters(pin_shape_codes, text, "shape=");
}
QString port_shape_to_text(qint8 shape)
{
    return encode_letters(port_shape_codes, shape);
}
qint8 port_shape_from_text(const QString& text)
{
    return decode_letters(port_shape_codes, text, "shape=");
}
QString power_shape_to_text(qint8 shape)
{
    return encode_letters(power_shape_codes, shape);
}
qint8 power_shape_from_text(const QString& text)
{
    return decode_letters(power_shape_codes, text, "shape=");
}
QString pad_shape_to_text(qint8 shape)
{
    return encode_letters(pad_shape_codes, shape);
}
qint8 pad_shape_from_text(const QString& text)
{
    return decode_letters(pad_shape_codes, text, "shape=");
}

QRect rect_from_corners(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    // In 64 bits, so that corners far apart do not overflow the inclusive far corner.
    const qint64 left = qMin(x1, x2);
    const qint64 top = qMin(y1, y2);
    const qint64 width = qAbs(qint64(x2) - qint64(x1));
    const qint64 height = qAbs(qint64(y2) - qint64(y1));
    // QRect's far corner is inclusive, hence the -1: x from 10 to 30 gives right 29 and width 20,
    // and equal corners give an empty rectangle. The clamp matters when both coordinates are the
    // lowest 32-bit value, where the far one would fall one below it.
    return QRect(QPoint(int(left), int(top)),
                 QPoint(clamp_to_int32(double(left + width - 1)), clamp_to_int32(double(top + height - 1))));
}

QString numbered_names_to_text(const QList<numbered_name>& names)
{
    QStringList items;
    for (const numbered_name& n : names) items << QString::number(n.number) << n.name;
    return items.join(QLatin1Char(','));
}

void text_to_numbered_names(const QString& text, QList<numbered_name>& names)
{
    names.clear();
    // An empty name keeps its place: "3,,4,x" gives 3 with an empty name and 4 with "x".
    const QStringList items = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (int i = 0; i + 1 < items.size(); i += 2) {
        numbered_name n;
        n.number = items.at(i).toInt();
        n.name = items.at(i + 1);
        names.append(n);
    }
}

// Code 0 gives a text of one null character, not an empty one; text_to_char_code reads both as 0.
QString char_code_to_text(quint8 code)
{
    return QString(QChar(ushort(code)));
}

quint8 text_to_char_code(const QString& text)
{
    // Emptiness is tested first, since at(0) needs a character; those after the first are ignored.
    if (text.isEmpty() || text.at(0).unicode() > 0xFF) return 0;
    return quint8(text.at(0).unicode());
}
