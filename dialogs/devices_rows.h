// The devices of a symbol file as rows of the library browser's tree. A symbol with two
// devices or more gives one child row per device (name, footprint name, the file's path,
// footprint path); a symbol with one device shows its footprint on the file's own row.
#pragma once

#include "files/devices_reader.h"

#include <QList>
#include <QString>

class QTreeWidgetItem;

class xml_sax_handler_read_devices : public symbol_devices_reader
{
public:
    // False when the file could not be read and unpacked (only a file that does not
    // open says so, in a message box). The device rows become children of the parent
    // row and are appended to the list, in the order of the attribute. An XML error ends
    // the reading silently, keeping the rows made before it.
    bool load(const QString& path, QTreeWidgetItem* parent, QList<QTreeWidgetItem*>* rows);

private:
    void devices_found(const QString& devices) override;

    QTreeWidgetItem* parent_row = nullptr;
    QList<QTreeWidgetItem*>* new_rows = nullptr;
};
