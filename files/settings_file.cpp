#include "files/settings_file.h"

#include "files/atomic_save.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <cerrno>

namespace {

// Below a device, which is no folder: the platform class cannot create, read, lock or
// write anything there, so a store named so lives in memory only. The platform class
// shares the unwritten values of every settings object of one file name, so each store
// has a name of its own.
QString memory_only_path()
{
    static std::atomic<int> stores{0};
    return QStringLiteral("/dev/null/ostrel-settings-%1.conf").arg(++stores);
}

// The store's own file and the text it was last read or written with, kept on the store
// object itself: they go when it goes.
const char* const path_property = "ostrel_settings_path";
const char* const text_property = "ostrel_settings_text";

const char hex_digits[] = "0123456789ABCDEF";

// A key or section name: letters, digits, '_', '-' and '.' as they are, '/' as '\', any
// other character as %XX, or %UXXXX beyond Latin-1.
void append_escaped_key(const QString& key, QByteArray& out)
{
    for (const QChar c : key) {
        uint ch = c.unicode();
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                   ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += hex_digits[ch / 16];
            out += hex_digits[ch % 16];
        } else {
            out += "%U";
            char code[4];
            for (int i = 3; i >= 0; --i) {
                code[i] = hex_digits[ch % 16];
                ch >>= 4;
            }
            out.append(code, 4);
        }
    }
}

// A value as text: the types the INI form spells out, anything else as its data stream.
QString value_text(const QVariant& v)
{
    switch (v.userType()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray a = v.toByteArray();
        return QStringLiteral("@ByteArray(") + QLatin1String(a.constData(), a.size()) + QLatin1Char(')');
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::QKeySequence: {
        QString text = v.toString();
        if (text.contains(QChar::Null))
            text = QStringLiteral("@String(") + text + QLatin1Char(')');
        else if (text.startsWith(QLatin1Char('@')))
            text.prepend(QLatin1Char('@'));
        return text;
    }
    case QMetaType::QRect: {
        const QRect r = v.toRect();
        return QString::asprintf("@Rect(%d %d %d %d)", r.x(), r.y(), r.width(), r.height());
    }
    case QMetaType::QSize: {
        const QSize s = v.toSize();
        return QString::asprintf("@Size(%d %d)", s.width(), s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = v.toPoint();
        return QString::asprintf("@Point(%d %d)", p.x(), p.y());
    }
    default: {
        const bool date_time = v.userType() == QMetaType::QDateTime;
        QByteArray a;
        {
            QDataStream s(&a, QIODevice::WriteOnly);
            s.setVersion(date_time ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            s << v;
        }
        return QLatin1String(date_time ? "@DateTime(" : "@Variant(") + QLatin1String(a.constData(), a.size()) +
               QLatin1Char(')');
    }
    }
}

// A value text escaped for one line: control characters and everything from 0x7F up as
// escapes (a hex escape followed by a hex digit escapes that digit too, so that it
// cannot be read as part of the escape), quoted when it holds ';', ',' or '=' or has a
// blank at either end.
void append_escaped_text(const QString& text, QByteArray& out)
{
    bool needs_quotes = false;
    bool escape_next_if_digit = false;
    const int start = out.size();
    for (const QChar c : text) {
        const uint ch = c.unicode();
        if (ch == ';' || ch == ',' || ch == '=') needs_quotes = true;
        if (escape_next_if_digit &&
            ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'))) {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escape_next_if_digit = false;
        switch (ch) {
        case '\0':
            out += "\\0";
            escape_next_if_digit = true;
            break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (ch <= 0x1F || ch >= 0x7F) {
                out += "\\x" + QByteArray::number(ch, 16);
                escape_next_if_digit = true;
            } else {
                out += char(ch);
            }
        }
    }
    if (needs_quotes || (start < out.size() && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

void append_value(const QVariant& value, QByteArray& out)
{
    // A list of one item is written as that item: a text is never read back as a list.
    const bool list = value.userType() == QMetaType::QStringList ||
                      (value.userType() == QMetaType::QVariantList && value.toList().size() != 1);
    if (!list) {
        append_escaped_text(value_text(value), out);
        return;
    }
    const QVariantList items = value.toList();
    if (items.isEmpty()) {
        // Told apart from a list of one empty text.
        out += "@Invalid()";
        return;
    }
    for (int i = 0; i < items.size(); ++i) {
        if (i != 0) out += ", ";
        append_escaped_text(value_text(items.at(i)), out);
    }
}

} // namespace

QByteArray settings_ini_text(const QSettings& store)
{
    // Section (the key's first part, empty for none) -> key within it -> value, both in
    // ascending order.
    QMap<QString, QMap<QString, QVariant>> sections;
    for (const QString& key : store.allKeys()) {
        const int slash = key.indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : key.left(slash);
        sections[section].insert(slash < 0 ? key : key.mid(slash + 1), store.value(key));
    }
    QByteArray text;
    bool first = true;
    for (auto s = sections.constBegin(); s != sections.constEnd(); ++s) {
        QByteArray head;
        append_escaped_key(s.key(), head);
        if (head.isEmpty())
            head = "[General]";
        else if (qstricmp(head.constData(), "general") == 0)
            head = "[%General]"; // the name of the keys without a section
        else
            head = '[' + head + ']';
        if (!first) text += '\n';
        first = false;
        text += head + '\n';
        for (auto k = s.value().constBegin(); k != s.value().constEnd(); ++k) {
            append_escaped_key(k.key(), text);
            text += '=';
            append_value(k.value(), text);
            text += '\n';
        }
    }
    return text;
}

QSettings* open_settings_store(const QString& path)
{
    auto* store = new QSettings(memory_only_path(), QSettings::IniFormat);
    {
        // Read only: a settings object that nothing was set on writes nothing.
        const QSettings file(path, QSettings::IniFormat);
        for (const QString& key : file.allKeys()) store->setValue(key, file.value(key));
    }
    store->setProperty(path_property, path);
    store->setProperty(text_property, settings_ini_text(*store));
    return store;
}

QString settings_store_path(const QSettings& store)
{
    return store.property(path_property).toString();
}

bool settings_store_changed(const QSettings& store)
{
    return settings_ini_text(store) != store.property(text_property).toByteArray();
}

bool write_settings_store(QSettings& store, QString* error_text)
{
    const QString path = settings_store_path(store);
    const QByteArray text = settings_ini_text(store);
    if (text == store.property(text_property).toByteArray()) return true;
    if (path.isEmpty()) {
        if (error_text) *error_text = qt_error_string(ENOENT);
        return false;
    }
    // On a first start the folder does not exist yet; a folder that cannot be made
    // fails the write below with the system's reason.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!write_file_atomically(path, text, error_text)) return false;
    store.setProperty(text_property, text);
    return true;
}
