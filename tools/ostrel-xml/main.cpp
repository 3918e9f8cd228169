// ostrel-xml: the XML inside Ostrel's compressed files, so that fixtures and saved
// projects can be read and diffed as text.
//   ostrel-xml unpack FILE     prints the XML of a project, symbol or footprint file
//   ostrel-xml pack IN OUT     writes the XML text IN as the compressed file OUT
// Exit status: 0 done, 1 a file could not be read or written, 2 wrong arguments.
#include "app/process_start.h"
#include "files/atomic_save.h"
#include "files/container.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

int fail(const QString& text)
{
    std::fprintf(stderr, "ostrel-xml: %s\n", text.toLocal8Bit().constData());
    return 1;
}

int unpack(const QString& path)
{
    QFile file(path);
    QByteArray xml;
    QString error;
    switch (read_container_file(file, &xml, &error)) {
    case CONTAINER_CANNOT_READ:
        return fail(QStringLiteral("Cannot read file %1:\n%2.").arg(path, error));
    case CONTAINER_NOT_OSTREL:
        return fail(QStringLiteral("The file %1 is not an Ostrel file.").arg(path));
    case CONTAINER_READ_OK:
        break;
    }
    if (std::fwrite(xml.constData(), 1, size_t(xml.size()), stdout) != size_t(xml.size()) ||
        std::fflush(stdout))
        return fail(QStringLiteral("Cannot write the XML text."));
    return 0;
}

int pack(const QString& in_path, const QString& out_path)
{
    QFile in(in_path);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read file %1:\n%2.").arg(in_path, in.errorString()));
    const QByteArray xml = in.readAll();
    // An empty text packs to a container too short to be read back.
    if (xml.isEmpty()) return fail(QStringLiteral("The file %1 is empty.").arg(in_path));
    if (quint64(xml.size()) > container_max_xml_size)
        return fail(QStringLiteral("The file %1 is larger than an Ostrel file may be.").arg(in_path));
    QString error;
    if (!write_file_atomically(out_path, container_pack(xml), &error))
        return fail(QStringLiteral("Cannot write file %1:\n%2.").arg(out_path, error));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    prepare_program_process();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("unpack")) return unpack(args.at(2));
    if (args.size() == 4 && args.at(1) == QLatin1String("pack")) return pack(args.at(2), args.at(3));
    std::fprintf(stderr, "usage: ostrel-xml unpack FILE\n       ostrel-xml pack IN OUT\n");
    return 2;
}
