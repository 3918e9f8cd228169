#include "support/test_main.h"

#include "files/xml_writer.h"

class test_xml_writer : public QObject
{
    Q_OBJECT

private slots:
    void quote_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("markup characters")
            << QStringLiteral("a<b&c\"d>e") << QStringLiteral("\"a&lt;b&amp;c&quot;d&gt;e\"");
        QTest::newRow("apostrophe unchanged") << QStringLiteral("it's") << QStringLiteral("\"it's\"");
        QTest::newRow("an entity is escaped again")
            << QStringLiteral("&lt;") << QStringLiteral("\"&amp;lt;\"");
        QTest::newRow("tab, line feed, return kept")
            << QStringLiteral("a\tb\nc\rd") << QStringLiteral("\"a\tb\nc\rd\"");
        QTest::newRow("other controls dropped") << QStringLiteral("a\x01"
                                                                  "b\x1f"
                                                                  "c\x7f")
                                                << QStringLiteral("\"ab"
                                                                  "c\x7f\"");
        QTest::newRow("non-ASCII unchanged")
            << QStringLiteral("Ω µ \U0001D11E") << QStringLiteral("\"Ω µ \U0001D11E\"");
        QTest::newRow("empty") << QString() << QStringLiteral("\"\"");
    }

    void quote()
    {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QCOMPARE(xml_writer::quote(text), quoted);
    }

    void lines_are_indented_and_collected_as_utf8()
    {
        xml_writer writer;
        writer.line = QStringLiteral("?xml version=\"1.0\" encoding=\"UTF-8\"?");
        writer.write_line();
        writer.depth = 2;
        writer.line = QStringLiteral("node index=") + xml_writer::quote_int(2) + QStringLiteral(" point=") +
                      xml_writer::quote(QStringLiteral("100,200")) + QStringLiteral(" /");
        writer.write_line();
        QCOMPARE(writer.line, QStringLiteral("    <node index=\"2\" point=\"100,200\" />\n"));
        writer.depth = -1;
        writer.line = QStringLiteral("/Ω");
        writer.write_line();
        QCOMPARE(writer.xml, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "    <node index=\"2\" point=\"100,200\" />\n"
                                        "</\xce\xa9>\n"));
        QCOMPARE(xml_writer::quote_int(-7), QStringLiteral("\"-7\""));
    }
};

OSTREL_TEST_MAIN(test_xml_writer)
#include "test_xml_writer.moc"
