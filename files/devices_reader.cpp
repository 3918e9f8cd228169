// The second, minimal reader of the design files: the browser's scan of the symbol
// library runs it on every symbol file, so it shows nothing but a file that does not
// open and stops quietly on anything it does not understand.
#include "files/devices_reader.h"

#include "app/globals.h"
#include "app/message_box.h"
#include "app/win_main.h"
#include "files/container.h"
#include "files/encodings.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTreeWidgetItem>

#include <cstring>

QString device_footprint_name(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return name.size() < 4 ? name : name.left(name.size() - 4);
}

bool xml_sax_handler_read_devices::read_file()
{
    QString error;
    raw.clear();
    switch (read_container_file(file, &xml, &error)) {
    case CONTAINER_READ_OK:
        return true;
    case CONTAINER_CANNOT_READ:
        message_warning(main_window, QStringLiteral("Error"),
                        QCoreApplication::translate("xml_container", "Cannot read file %1:\n%2.")
                            .arg(file.fileName(), error));
        return false;
    case CONTAINER_NOT_OSTREL:
        return false;
    }
    return false;
}

bool xml_sax_handler_read_devices::load(const QString& path, QTreeWidgetItem* parent,
                                        QList<QTreeWidgetItem*>* rows)
{
    file.setFileName(path);
    if (!read_file()) return false;
    parent_row = parent;
    new_rows = rows;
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
    parent_row = nullptr;
    new_rows = nullptr;
    return error_text.isEmpty();
}

bool xml_sax_handler_read_devices::startElement(const QString&, const QString&, const QString& name,
                                                const QXmlAttributes& attributes)
{
    if (name != QLatin1String("symbol") || !parent_row) return true;
    const QString devices = attributes.value(QStringLiteral("devices"));
    if (devices.isEmpty()) return true;
    const QStringList items = devices.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (items.size() > 2) {
        // Device and footprint in pairs; an unpaired last item names nothing.
        for (int i = 0; i + 1 < items.size(); i += 2) {
            QTreeWidgetItem* row = new QTreeWidgetItem(parent_row);
            row->setText(0, items.at(i));
            row->setText(1, device_footprint_name(items.at(i + 1)));
            row->setText(2, parent_row->text(2));
            row->setText(3, items.at(i + 1));
            if (new_rows) new_rows->append(row);
        }
    } else if (items.size() == 2) {
        parent_row->setText(1, device_footprint_name(items.at(1)));
        parent_row->setText(3, items.at(1));
    }
    return true;
}

bool xml_sax_handler_read_devices::endElement(const QString&, const QString&, const QString&)
{
    return true;
}

bool xml_sax_handler_read_devices::characters(const QString&)
{
    return true;
}

QString xml_sax_handler_read_devices::errorString() const
{
    return error_text;
}

bool xml_sax_handler_read_devices::fatalError(const QXmlParseException&)
{
    stopped = true;
    return false;
}
