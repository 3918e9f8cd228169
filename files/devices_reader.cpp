// The second, minimal reader of the design files: the browser's scan of the symbol
// library runs it on every symbol file, so it stops quietly on anything it does not
// understand and leaves saying that a file does not open to its caller.
#include "files/devices_reader.h"

#include "files/encodings.h"

#include <cstring>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

QString device_footprint_name(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return name.size() < 4 ? name : name.left(name.size() - 4);
}

container_read_result symbol_devices_reader::read_devices(const QString& path, QString* read_error)
{
    file.setFileName(path);
    raw.clear();
    const container_read_result read = read_container_file(file, &xml, read_error);
    if (read != CONTAINER_READ_OK) return read;
    stopped = false;
    reader.setContentHandler(this);
    reader.setErrorHandler(this);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    source.setData(QString());
    reader.parse(&source, true);
    read_error_flag = 0;

    // Line by line, as the full reader feeds it; each line ends at its first zero byte.
    const char* const text = xml.constData();
    const int size = xml.size();
    int start = 0;
    while (start < size && !stopped) {
        const void* feed = std::memchr(text + start, '\n', size_t(size - start));
        const int stop = feed ? int(static_cast<const char*>(feed) - text) : size;
        const void* zero = std::memchr(text + start, '\0', size_t(stop - start));
        const int length = (zero ? int(static_cast<const char*>(zero) - text) : stop) - start;
        line = QString::fromUtf8(text + start, length);
        source.setData(line);
        reader.parseContinue();
        start = stop + 1;
    }
    xml.clear();
    line.clear();
    file.close();
    return CONTAINER_READ_OK;
}

bool symbol_devices_reader::startElement(const QString&, const QString&, const QString& name,
                                         const QXmlAttributes& attributes)
{
    if (name != QLatin1String("symbol")) return true;
    const QString devices = attributes.value(QStringLiteral("devices"));
    if (!devices.isEmpty()) devices_found(devices);
    return true;
}

bool symbol_devices_reader::endElement(const QString&, const QString&, const QString&)
{
    return true;
}

bool symbol_devices_reader::characters(const QString&)
{
    return true;
}

QString symbol_devices_reader::errorString() const
{
    return error_text;
}

bool symbol_devices_reader::fatalError(const QXmlParseException&)
{
    stopped = true;
    return false;
}
