#include "files/xml_writer.h"

namespace {
// XML 1.0 allows tab, line feed and carriage return among the C0 controls; a value
// holding any other would make the whole file unreadable.
bool allowed_in_xml(QChar c)
{
    return c.unicode() >= 0x20 || c == '\t' || c == '\n' || c == '\r';
}
} // namespace

void xml_writer::write_line()
{
    QString text;
    const int indent = depth > 0 ? 2 * depth : 0;
    text.reserve(indent + line.size() + 3);
    text.fill(QLatin1Char(' '), indent);
    text += QLatin1Char('<');
    text += line;
    text += QLatin1Char('>');
    text += QLatin1Char('\n');
    line = text;
    xml += line.toUtf8();
}

QString xml_writer::quote(const QString& text)
{
    QString q;
    q.reserve(text.size() + 2);
    q += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            q += QLatin1String("&amp;");
            break;
        case '<':
            q += QLatin1String("&lt;");
            break;
        case '>':
            q += QLatin1String("&gt;");
            break;
        case '"':
            q += QLatin1String("&quot;");
            break;
        default:
            if (allowed_in_xml(c)) q += c;
            break;
        }
    }
    q += QLatin1Char('"');
    return q;
}

QString xml_writer::quote_int(qint32 value)
{
    return QLatin1Char('"') + QString::number(value) + QLatin1Char('"');
}
