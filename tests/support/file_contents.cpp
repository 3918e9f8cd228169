/*
 * Both readers report failure only as an empty array, so a missing file and an empty one look the
 * same.
 */
#include "support/file_contents.h"

#include "files/container.h"

#include <QFile>

namespace ostrel_test {

QByteArray file_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray unpacked(const QString& path)
{
    QByteArray xml;
    return container_unpack(file_bytes(path), &xml) ? xml : QByteArray();
}

} // namespace ostrel_test
