// The devices of a symbol file as the library browser's tree shows them, read from real
// containers: the devices values of the cases the browser meets, files that yield no
// rows, and an XML error after the symbol.
#include "support/message_recorder.h"
#include "support/test_main.h"

#include "dialogs/devices_rows.h"
#include "files/container.h"

#include <QFile>
#include <QTreeWidgetItem>

namespace {

// Writes a packed symbol file into the current folder and returns its name for the load call. The
// attribute goes into the symbol tag as it is, so it must be a complete devices="..." or empty.
// The last argument lands between the end of the symbol and the end of the root element.
QString write_symbol(const QString& name, const QByteArray& devices_attribute,
                     const QByteArray& after = QByteArray())
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ostrelschsymbol>\n"
                           "<ostrelschsymbol version=\"1.4.6\">\n  <symbol idstamp=\"0\" alias=\"U\" " +
                           devices_attribute + ">\n  </symbol>\n" + after + "</ostrelschsymbol>\n";
    QFile f(name);
    if (f.open(QIODevice::WriteOnly)) f.write(container_pack(xml));
    return name;
}

// Each row as "name|footprint|path|footprint path".
QString row_text(const QTreeWidgetItem* row)
{
    return QStringList({row->text(0), row->text(1), row->text(2), row->text(3)}).join(QLatin1Char('|'));
}

} // namespace

class test_devices_reader : public QObject
{
    Q_OBJECT

private slots:
    void devices_become_rows_data()
    {
        QTest::addColumn<QByteArray>("attribute");
        QTest::addColumn<QString>("file_row");
        QTest::addColumn<QStringList>("children");
        // The file's own row when it shows no footprint: name and path stay, and columns 1 and 3
        // are empty.
        const QString bare = QStringLiteral("U||sdt/u.ssf|");
        // A single complete pair is shown in the file's row itself, and no child is made.
        QTest::newRow("one device") << QByteArray("devices=\"D1;lib/SO8.pff\"")
                                    << QStringLiteral("U|SO8|sdt/u.ssf|lib/SO8.pff") << QStringList();
        // With two pairs the file's row stays bare and each device gets a child that repeats the
        // file's path.
        QTest::newRow("two devices") << QByteArray("devices=\"D1;lib/SO8.pff;D2;lib/DIP8.pff\"") << bare
                                     << QStringList({QStringLiteral("D1|SO8|sdt/u.ssf|lib/SO8.pff"),
                                                     QStringLiteral("D2|DIP8|sdt/u.ssf|lib/DIP8.pff")});
        // D2 has no footprint and is dropped. The remaining pair still becomes a child and does
        // not move into the file's row, so the unpaired item does matter.
        QTest::newRow("unpaired last") << QByteArray("devices=\"D1;a.pff;D2\"") << bare
                                       << QStringList({QStringLiteral("D1|a|sdt/u.ssf|a.pff")});
        QTest::newRow("separators only") << QByteArray("devices=\";;;\"") << bare << QStringList();
        QTest::newRow("single item") << QByteArray("devices=\"D1\"") << bare << QStringList();
        // The file holds two backslashes here. They do not separate folders, so the footprint name
        // keeps everything in front of the extension.
        QTest::newRow("backslashes") << QByteArray("devices=\"D1;lib\\\\SO8.pff\"")
                                     << QStringLiteral("U|lib\\\\SO8|sdt/u.ssf|lib\\\\SO8.pff")
                                     << QStringList();
        // Without an extension nothing is cut off the end, and only the folder goes: lib/ab gives
        // ab.
        QTest::newRow("short name") << QByteArray("devices=\"D1;lib/ab\"")
                                    << QStringLiteral("U|ab|sdt/u.ssf|lib/ab") << QStringList();
        QTest::newRow("none") << QByteArray() << bare << QStringList();
    }
    void devices_become_rows()
    {
        QFETCH(QByteArray, attribute);
        QFETCH(QString, file_row);
        QFETCH(QStringList, children);
        const QString path = write_symbol(QStringLiteral("u.ssf"), attribute);
        QTreeWidgetItem parent;
        parent.setText(0, QStringLiteral("U"));
        // The file loaded is u.ssf, but the expected rows say sdt/u.ssf, so the path in the
        // children must come from this item and not from the argument of load.
        parent.setText(2, QStringLiteral("sdt/u.ssf"));
        QList<QTreeWidgetItem*> rows;
        message_recorder messages;
        QVERIFY(xml_sax_handler_read_devices().load(path, &parent, &rows));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(row_text(&parent), file_row);
        QStringList texts;
        for (const QTreeWidgetItem* r : rows) texts.append(row_text(r));
        QCOMPARE(texts, children);
        // The rows also have to hang under the parent, which owns and deletes them. The list only
        // points at them.
        QCOMPARE(parent.childCount(), children.size());
    }

    void files_without_devices_give_no_rows()
    {
        QTreeWidgetItem parent;
        QList<QTreeWidgetItem*> rows;
        message_recorder messages;
        // The shipped project and a footprint carry no symbol devices.
        const QString root = QStringLiteral(OSTREL_SOURCE_DIR);
        // A readable container without symbol devices counts as success: load returns true and
        // adds nothing.
        QVERIFY(xml_sax_handler_read_devices().load(
            root + QStringLiteral("/Projects/Reference_Indicator.osp"), &parent, &rows));
        QVERIFY(xml_sax_handler_read_devices().load(root + QStringLiteral("/Library/PCB/0805.pff"), &parent,
                                                    &rows));
        QCOMPARE(parent.childCount(), 0);
        QCOMPARE(parent.text(1), QString());
        // The shipped op-amp has two devices.
        QVERIFY(xml_sax_handler_read_devices().load(root + QStringLiteral("/Library/SDT/Dual_OpAmp.ssf"),
                                                    &parent, &rows));
        // Parent and list are reused from the two loads above. Both were still empty, so the two
        // rows come from this symbol alone.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1)->text(1), QStringLiteral("DIP-8"));
        QCOMPARE(messages.count(), 0);

        // No container: quietly false. No file: false, and said.
        QFile plain(QStringLiteral("plain.ssf"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("<ostrelschsymbol/>\n");
        // Closing brings the buffered text to disk before load opens the file by name.
        plain.close();
        QVERIFY(!xml_sax_handler_read_devices().load(QStringLiteral("plain.ssf"), &parent, &rows));
        QCOMPARE(messages.count(), 0);
        QVERIFY(!xml_sax_handler_read_devices().load(QStringLiteral("missing.ssf"), &parent, &rows));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Error"));
        QVERIFY(messages.last().text.startsWith(QStringLiteral("Cannot read file missing.ssf:\n")));
    }

    void an_xml_error_after_the_symbol_keeps_its_rows()
    {
        // The mismatched end tag comes after the symbol is closed, so both devices have been read
        // when the parser stops. The error must neither remove them nor be reported.
        const QString path =
            write_symbol(QStringLiteral("broken.ssf"), "devices=\"D1;a.pff;D2;b.pff\"", "  <oops></wrong>\n");
        QTreeWidgetItem parent;
        QList<QTreeWidgetItem*> rows;
        message_recorder messages;
        QVERIFY(xml_sax_handler_read_devices().load(path, &parent, &rows));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(messages.count(), 0);
    }
};

OSTREL_TEST_MAIN(test_devices_reader)
#include "test_devices_reader.moc"
