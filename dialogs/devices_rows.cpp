/*
 * Reads a symbol file's device list and writes it into the library tree. load stores the parent
 * row and the list, then read_devices runs, and devices_found uses both while they are set;
 * without a parent row it does nothing.
 */
#include "dialogs/devices_rows.h"

#include "dialogs/dialog_host.h"
#include "dialogs/message_box.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTreeWidgetItem>

bool xml_sax_handler_read_devices::load(const QString& path, QTreeWidgetItem* parent,
                                        QList<QTreeWidgetItem*>* rows)
{
    parent_row = parent;
    new_rows = rows;
    QString error;
    const container_read_result read = read_devices(path, &error);
    // Cleared so that no pointer to a row outlives the call.
    parent_row = nullptr;
    new_rows = nullptr;
    if (read == CONTAINER_CANNOT_READ)
        message_warning(dialogs_host().window(), QStringLiteral("Error"),
                        QCoreApplication::translate("xml_container", "Cannot read file %1:\n%2.")
                            .arg(file.fileName(), error));
    return read == CONTAINER_READ_OK && error_text.isEmpty();
}

void xml_sax_handler_read_devices::devices_found(const QString& devices)
{
    if (!parent_row) return;
    const QStringList items = devices.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // "A;a;B;b;C" has five items and gives rows for A and B; three items give one child row, two
    // fill the parent's own row, fewer change nothing.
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
}
