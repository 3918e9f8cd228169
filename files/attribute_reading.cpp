#include "files/attribute_reading.h"

#include "files/encodings.h"

#include <cstdint>

namespace {

// A message box shows the value; an outline of thousands of points is cut short.
constexpr int shown_value_length = 60;

} // namespace

QString attribute_text(const element_attributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name));
}

bool attribute_present(const element_attributes& attributes, const char* name)
{
    return attributes.index(QLatin1String(name)) >= 0;
}

void report_wrong_value(const char* name, const QString& value)
{
    QString shown = value;
    if (shown.size() > shown_value_length) shown = shown.left(shown_value_length) + QStringLiteral("...");
    read_error_flag = 1;
    read_error_text = QLatin1String(name) + QLatin1Char('=') + shown;
}

bool attribute_yn(const element_attributes& attributes, const char* name)
{
    const QString text = attribute_text(attributes, name);
    if (text == QLatin1String("Y")) return true;
    if (text == QLatin1String("N")) return false;
    report_wrong_value(name, text);
    return true;
}

char attribute_position(const element_attributes& attributes, const char* name)
{
    const QString text = attribute_text(attributes, name);
    // Every position is a letter: 0 is the decoder's refusal, which names no attribute.
    const char position = position_from_text(text);
    if (position == 0) report_wrong_value(name, text);
    return position;
}

decimal_state read_decimal(QStringRef item, qint32* value)
{
    // The form every writer uses, digits with an optional sign, read in place; any
    // other text takes the general conversion, which also allows blanks around it.
    const QChar* const c = item.unicode();
    const int n = item.size();
    const int first = n > 0 && (c[0] == QLatin1Char('-') || c[0] == QLatin1Char('+')) ? 1 : 0;
    if (n > first && n - first <= 10) {
        qint64 v = 0;
        int i = first;
        for (; i < n; ++i) {
            const ushort digit = ushort(c[i].unicode() - '0');
            if (digit > 9) break;
            v = v * 10 + digit;
        }
        if (i == n) {
            if (first && c[0] == QLatin1Char('-')) v = -v;
            if (v < INT32_MIN || v > INT32_MAX) {
                *value = 0;
                return DECIMAL_TOO_LARGE;
            }
            *value = qint32(v);
            return DECIMAL_INT;
        }
    }
    bool ok = false;
    *value = item.toInt(&ok, 10);
    if (ok) return DECIMAL_INT;
    *value = 0;
    item = item.trimmed();
    if (item.isEmpty()) return DECIMAL_EMPTY;
    int i = item.at(0) == QLatin1Char('-') || item.at(0) == QLatin1Char('+') ? 1 : 0;
    if (i == item.size()) return DECIMAL_NOT_A_NUMBER;
    for (; i < item.size(); ++i)
        if (item.at(i) < QLatin1Char('0') || item.at(i) > QLatin1Char('9')) return DECIMAL_NOT_A_NUMBER;
    return DECIMAL_TOO_LARGE;
}

qint32 attribute_int(const element_attributes& attributes, const char* name)
{
    const QString& text = attributes.text(QLatin1String(name));
    qint32 v = 0;
    if (read_decimal(QStringRef(&text), &v) == DECIMAL_TOO_LARGE) report_wrong_value(name, text);
    return v;
}

qint32 attribute_int_in(const element_attributes& attributes, const char* name, qint32 low, qint32 high)
{
    const QString& text = attributes.text(QLatin1String(name));
    qint32 v = 0;
    const decimal_state state = read_decimal(QStringRef(&text), &v);
    if ((state != DECIMAL_INT && state != DECIMAL_EMPTY) || v < low || v > high) {
        report_wrong_value(name, text);
        return v < low ? low : v > high ? high : v;
    }
    return v;
}

qint32 attribute_size(const element_attributes& attributes, const char* name)
{
    return attribute_int_in(attributes, name, 0, file_size_limit);
}

namespace {

// A coordinate item of a point or a point list: empty reads 0, anything that is not a
// 32-bit number or lies outside the scene is wrong.
bool coordinate(const QStringRef& item, qint32* value)
{
    const decimal_state state = read_decimal(item, value);
    return (state == DECIMAL_INT || state == DECIMAL_EMPTY) && *value >= -file_coordinate_limit &&
           *value <= file_coordinate_limit;
}

// The coordinate item of the characters c[0..n) that starts at at and ends before the
// next comma or at the end, where *stop is set. The form every writer uses, digits with
// an optional minus sign, is read in one pass; any other item is read as coordinate
// reads it. The characters are a text's or the Latin-1 bytes of a long value.
template <typename Char>
bool coordinate_item(const Char* c, int n, int at, int* stop, qint32* value)
{
    const auto code = [c](int i) { return uint(c[i]); };
    int i = at;
    const bool negative = i < n && code(i) == '-';
    if (negative) ++i;
    const int digits = i;
    // Eight digits at most: more are never within the scene, and they stay far from
    // overflowing here; such items take the general way.
    qint32 v = 0;
    for (; i < n && i - digits < 8; ++i) {
        const uint digit = code(i) - '0';
        if (digit > 9) break;
        v = v * 10 + qint32(digit);
    }
    if (i > digits && (i == n || code(i) == ',')) {
        *stop = i;
        *value = negative ? -v : v;
        return *value >= -file_coordinate_limit && *value <= file_coordinate_limit;
    }
    while (i < n && code(i) != ',') ++i;
    *stop = i;
    QString item(i - at, Qt::Uninitialized);
    for (int k = at; k < i; ++k) item[k - at] = QChar(ushort(code(k)));
    return coordinate(QStringRef(&item), value);
}

bool coordinate_item(const QString& text, int at, int* stop, qint32* value)
{
    return coordinate_item(reinterpret_cast<const ushort*>(text.unicode()), text.size(), at, stop, value);
}

// The points of the characters c[0..n), appended; false (points as they were) at the
// first item that is not a coordinate.
template <typename Char>
bool read_points(const Char* c, int n, QVector<QPoint>& points)
{
    // The items between the commas, empty ones too, taken in pairs; an odd last item is
    // not read. An outline or a hatch holds thousands of items: they are read in place.
    int commas = 0;
    for (int i = 0; i < n; ++i) commas += c[i] == Char(',');
    const int pairs = (commas + 1) / 2;
    const int first = points.size();
    points.reserve(first + pairs);
    int at = 0;
    for (int i = 0; i < pairs; ++i) {
        qint32 x = 0, y = 0;
        int stop = 0;
        bool read = coordinate_item(c, n, at, &stop, &x);
        if (read) read = coordinate_item(c, n, stop + 1, &stop, &y);
        if (!read) {
            points.resize(first);
            return false;
        }
        points.append(QPoint(x, y));
        at = stop + 1;
    }
    return true;
}

} // namespace

QPoint attribute_point(const element_attributes& attributes, const char* name)
{
    const QString& text = attributes.text(QLatin1String(name));
    // The items between the commas: x, then y; any further items are not read.
    qint32 x = 0, y = 0;
    int stop = 0;
    bool read = coordinate_item(text, 0, &stop, &x);
    if (read && stop < text.size()) read = coordinate_item(text, stop + 1, &stop, &y);
    if (!read) {
        report_wrong_value(name, text);
        return QPoint();
    }
    return QPoint(x, y);
}

void attribute_points(const element_attributes& attributes, const char* name, QVector<QPoint>& points)
{
    const char* bytes = nullptr;
    int length = 0;
    if (attributes.latin1_value(QLatin1String(name), &bytes, &length)) {
        if (!read_points(reinterpret_cast<const uchar*>(bytes), length, points))
            report_wrong_value(name, attributes.text(QLatin1String(name)));
        return;
    }
    const QString& text = attributes.text(QLatin1String(name));
    if (!read_points(reinterpret_cast<const ushort*>(text.unicode()), text.size(), points))
        report_wrong_value(name, text);
}

int attribute_index(const element_attributes& attributes, const char* name, int count)
{
    const QString& text = attributes.text(QLatin1String(name));
    qint32 i = 0;
    if (read_decimal(QStringRef(&text), &i) == DECIMAL_INT && i >= 0 && i < count) return i;
    report_wrong_value(name, text);
    return -1;
}
