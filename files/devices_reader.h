// The devices of a symbol file, read quietly for the library browser's tree: nothing
// but the "devices" attribute of the file's symbol element. A symbol with two devices
// or more gives one child row per device (name, footprint name, the file's path,
// footprint path); a symbol with one device shows its footprint on the file's own row.
#pragma once

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <QXmlDefaultHandler>
#include <QXmlInputSource>
#include <QXmlSimpleReader>
#pragma GCC diagnostic pop

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTextStream>

class QTreeWidgetItem;

// The footprint name shown for a footprint path: after the last "/", less the last four
// characters (the extension); a name shorter than four characters stays whole.
QString device_footprint_name(const QString& path);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

class xml_sax_handler_read_devices : public QXmlDefaultHandler
{
public:
    xml_sax_handler_read_devices() = default;
    xml_sax_handler_read_devices(const xml_sax_handler_read_devices&) = delete;
    xml_sax_handler_read_devices& operator=(const xml_sax_handler_read_devices&) = delete;

    // False when the file could not be read and unpacked (only a file that does not
    // open says so, in a message box). The device rows become children of the parent
    // row and are appended to the list, in the order of the attribute. An XML error ends
    // the reading silently, keeping the rows made before it.
    bool load(const QString& path, QTreeWidgetItem* parent, QList<QTreeWidgetItem*>* rows);
    bool read_file();

    bool startElement(const QString& namespace_uri, const QString& local_name, const QString& name,
                      const QXmlAttributes& attributes) override;
    bool endElement(const QString& namespace_uri, const QString& local_name, const QString& name) override;
    bool characters(const QString& text) override;
    QString errorString() const override;
    bool fatalError(const QXmlParseException& exception) override;

    QFile file;
    QTextStream stream;
    QXmlSimpleReader reader;
    QXmlInputSource source;
    QString line;
    QString spare;
    QString error_text; // never set: the browser's scan stays quiet
    QByteArray xml;
    QByteArray raw;

private:
    QTreeWidgetItem* parent_row = nullptr;
    QList<QTreeWidgetItem*>* new_rows = nullptr;
    bool stopped = false;
};

#pragma GCC diagnostic pop
