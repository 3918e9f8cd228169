// What a test finds on disk after a save: a file's bytes, and the XML inside an Ostrel
// container file.
#pragma once

#include <QByteArray>
#include <QString>

namespace ostrel_test {

// The whole file; empty when it does not open.
QByteArray file_bytes(const QString& path);
// The XML the container holds; empty when the file does not open or is no container.
QByteArray unpacked(const QString& path);

} // namespace ostrel_test
