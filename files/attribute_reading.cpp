#include "files/attribute_reading.h"

#include "files/encodings.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// A message box shows the value; an outline of thousands of points is cut short.
constexpr int shown_value_length = 60;

bool within(const QPoint& p)
{
    return p.x() >= -file_coordinate_limit && p.x() <= file_coordinate_limit &&
           p.y() >= -file_coordinate_limit && p.y() <= file_coordinate_limit;
}

} // namespace

QString attribute_text(const QXmlAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name));
}

bool attribute_present(const QXmlAttributes& attributes, const char* name)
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

qint32 attribute_int(const QXmlAttributes& attributes, const char* name)
{
    return attribute_text(attributes, name).toInt(nullptr, 10);
}

qint32 attribute_int_in(const QXmlAttributes& attributes, const char* name, qint32 low, qint32 high)
{
    const QString text = attribute_text(attributes, name);
    const qint32 v = text.toInt(nullptr, 10);
    if (v < low || v > high) {
        report_wrong_value(name, text);
        return v < low ? low : high;
    }
    return v;
}

qint32 attribute_size(const QXmlAttributes& attributes, const char* name)
{
    return attribute_int_in(attributes, name, 0, file_size_limit);
}

QPoint attribute_point(const QXmlAttributes& attributes, const char* name)
{
    const QString text = attribute_text(attributes, name);
    const QPoint p = text_to_point(text);
    if (within(p)) return p;
    report_wrong_value(name, text);
    return QPoint();
}

void attribute_points(const QXmlAttributes& attributes, const char* name, QVector<QPoint>& points)
{
    const QString text = attribute_text(attributes, name);
    const int first = points.size();
    text_to_points(text, points);
    for (int i = first; i < points.size(); ++i) {
        if (!within(points.at(i))) {
            report_wrong_value(name, text);
            points.resize(first);
            return;
        }
    }
}

int attribute_index(const QXmlAttributes& attributes, const char* name, int count)
{
    const QString text = attribute_text(attributes, name);
    bool ok = false;
    const int i = text.toInt(&ok, 10);
    if (ok && i >= 0 && i < count) return i;
    report_wrong_value(name, text);
    return -1;
}
