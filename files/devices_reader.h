// The devices of a symbol file, read quietly for the library browser: nothing but the
// "devices" attribute of the file's symbol element, handed over as written. The
// browser makes its tree rows of them (dialogs/devices_rows.h).
#pragma once

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <QXmlDefaultHandler>
#include <QXmlInputSource>
#include <QXmlSimpleReader>
#pragma GCC diagnostic pop

#include "files/container.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTextStream>

// The footprint name shown for a footprint path: after the last "/", less the last four
// characters (the extension); a name shorter than four characters stays whole.
QString device_footprint_name(const QString& path);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

class symbol_devices_reader : public QXmlDefaultHandler
{
public:
    symbol_devices_reader() = default;
    symbol_devices_reader(const symbol_devices_reader&) = delete;
    symbol_devices_reader& operator=(const symbol_devices_reader&) = delete;

    // Reads and unpacks the file, then hands the "devices" value of every symbol element
    // that has one to devices_found, in file order. An XML error ends the reading
    // silently, after what was handed over before it. Gives how the container read
    // went; nothing is parsed unless it went well, and for a file that does not open
    // the reason is in read_error.
    container_read_result read_devices(const QString& path, QString* read_error);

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

protected:
    // A symbol element's devices value, never empty: device and footprint path in
    // pairs, separated by ";".
    virtual void devices_found(const QString& devices) = 0;

private:
    bool stopped = false;
};

#pragma GCC diagnostic pop
