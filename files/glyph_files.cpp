#include "files/glyph_files.h"

#include "files/atomic_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

// A line without its end (LF or CR LF).
QByteArray strip_line_end(QByteArray line)
{
    if (line.endsWith('\r')) line.chop(1);
    return line;
}

// Field i of a line split at ';', 0 when missing or not a number.
int field(const QList<QByteArray>& fields, int i)
{
    if (i >= fields.size()) return 0;
    bool ok = false;
    const int value = fields.at(i).toInt(&ok);
    return ok ? value : 0;
}

// Files hold -128..127. Keeping the low eight bits (rather than clamping) lets every
// signed byte survive a write and a read, -128 included, whose negation is 128 on disk.
qint8 low_byte(int value)
{
    return static_cast<qint8>(static_cast<quint8>(value & 0xff));
}

qint8 negated(int value)
{
    return low_byte(-int(low_byte(value)));
}

} // namespace

void glyph_from_text(const QByteArray& text, glyph_data& glyph)
{
    glyph.strokes.clear();
    glyph.dots.clear();
    QList<QByteArray> lines = text.split('\n');
    // The end of the file ends the last line: a final line feed starts no further line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.isEmpty()) {
        glyph.advance = 0;
        return;
    }
    bool ok = false;
    const int advance = strip_line_end(lines.first()).left(2).toInt(&ok);
    glyph.advance = ok ? low_byte(advance) : qint8(0);

    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = strip_line_end(lines.at(i)).split(';');
        const qint8 x1 = low_byte(field(fields, 0));
        const qint8 y1 = negated(field(fields, 1));
        const qint8 x2 = low_byte(field(fields, 2));
        const qint8 y2 = negated(field(fields, 3));
        if (x1 == x2 && y1 == y2)
            glyph.dots.append(glyph_dot{x1, y1});
        else
            glyph.strokes.append(glyph_stroke{x1, y1, x2, y2});
    }
}

QByteArray glyph_to_text(const glyph_data& glyph)
{
    QByteArray text = QByteArray::number(int(glyph.advance)) + '\n';
    const auto line = [&text](int x1, int y1, int x2, int y2) {
        text += QByteArray::number(x1) + ';' + QByteArray::number(-y1) + ';' + QByteArray::number(x2) + ';' +
                QByteArray::number(-y2) + '\n';
    };
    for (const glyph_dot& d : glyph.dots) line(d.x, d.y, d.x, d.y);
    for (const glyph_stroke& s : glyph.strokes) line(s.x1, s.y1, s.x2, s.y2);
    return text;
}

bool read_glyph(const QString& path, glyph_data& glyph, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    glyph_from_text(file.readAll(), glyph);
    return true;
}

bool write_glyph(const QString& path, const glyph_data& glyph, QString* error)
{
    return write_file_atomically(path, glyph_to_text(glyph), error);
}

void load_glyph_folder(const QString& folder, glyph_font& font)
{
    // The default filter leaves out hidden and system files (devices, pipes, broken links).
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : files) {
        auto glyph = std::make_unique<glyph_data>();
        bool ok = false;
        const int code = info.completeBaseName().toInt(&ok, 16);
        glyph->code = ok ? code : 0;
        if (!read_glyph(info.absoluteFilePath(), *glyph)) continue;
        glyph_data*& slot = font[glyph->code];
        delete slot; // nobody keeps glyph pointers across a reload
        slot = glyph.release();
    }
}
