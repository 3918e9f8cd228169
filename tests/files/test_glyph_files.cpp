#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "model/glyph_data.h"
#include "files/glyph_files.h"

#include <QTemporaryDir>

using namespace ostrel_test;

namespace {

// "advance | dot dot ... | stroke stroke ...", points as x,y in memory coordinates.
QString describe(const glyph_data& g)
{
    QStringList dots, strokes;
    for (const glyph_dot& d : g.dots) dots << QStringLiteral("%1,%2").arg(d.x).arg(d.y);
    for (const glyph_stroke& s : g.strokes)
        strokes << QStringLiteral("%1,%2>%3,%4").arg(s.x1).arg(s.y1).arg(s.x2).arg(s.y2);
    return QStringLiteral("%1|%2|%3").arg(g.advance).arg(dots.join(' '), strokes.join(' '));
}

void write_file(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(content), qint64(content.size()));
}

QByteArray file_content(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class test_glyph_files : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void init() { reset_program_state(); }

    void reads_every_line_form_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("glyph");
        QTest::newRow("only two characters of the width") << QByteArray("100\n") << "10||";
        QTest::newRow("width that is no number") << QByteArray("7;\n") << "0||";
        QTest::newRow("negative width") << QByteArray("-5\n") << "-5||";
        QTest::newRow("empty file") << QByteArray() << "0||";
        QTest::newRow("y upward on disk") << QByteArray("11\n5;-2;5;-2\n0;0;6;14\n") << "11|5,2|0,0>6,-14";
        QTest::newRow("missing fields read 0") << QByteArray("3\n3;4\n") << "3||3,-4>0,0";
        QTest::newRow("zero line and empty line are dots") << QByteArray("3\n0;0;0;0\n\n") << "3|0,0 0,0|";
        QTest::newRow("CRLF") << QByteArray("12\r\n1;2;3;4\r\n5;5;5;5\r\n") << "12|5,-5|1,-2>3,-4";
        QTest::newRow("no final line feed") << QByteArray("4\n1;2;3;4") << "4||1,-2>3,-4";
        QTest::newRow("extra fields ignored") << QByteArray("9\n1;2;3;4;99;x\n") << "9||1,-2>3,-4";
        QTest::newRow("fields that are no numbers") << QByteArray("9\na;b;;d\n") << "9|0,0|";
        QTest::newRow("signed byte extremes")
            << QByteArray("9\n127;-127;-128;127\n") << "9||127,127>-128,-127";
    }
    void reads_every_line_form()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, glyph);
        test_window window;
        const QString path = dir.filePath(QStringLiteral("glyph.chr"));
        write_file(path, content);
        glyph_data g;
        g.code = 0x1234;
        g.strokes.append({1, 1, 2, 2}); // emptied by the read
        QVERIFY(window->read_glyph_file(path, g, true));
        QCOMPARE(describe(g), glyph);
        QCOMPARE(g.code, 0x1234); // the code is never the file's business
    }

    void write_then_read_gives_the_same_glyph_data()
    {
        QTest::addColumn<int>("advance");
        QTest::newRow("-9") << -9;
        QTest::newRow("0") << 0;
        QTest::newRow("11") << 11;
        QTest::newRow("99") << 99;
    }
    void write_then_read_gives_the_same_glyph()
    {
        QFETCH(int, advance);
        test_window window;
        glyph_data g;
        g.advance = qint8(advance);
        g.dots = {{2, 3}, {127, -128}, {0, 0}};
        g.strokes = {{0, 0, 6, -14}, {-128, 127, 127, -128}, {5, 5, 5, 6}};
        const QString path = dir.filePath(QStringLiteral("round.chr"));
        QVERIFY(window->write_glyph_file(path, g));
        QVERIFY(
            file_content(path).startsWith(QByteArray::number(advance) + "\n2;-3;2;-3\n127;128;127;128\n"));
        glyph_data back;
        QVERIFY(window->read_glyph_file(path, back, true));
        QCOMPARE(describe(back), describe(g));
    }

    void an_empty_glyph_is_the_width_line_alone()
    {
        test_window window;
        glyph_data g;
        g.advance = 5;
        const QString path = dir.filePath(QStringLiteral("empty.chr"));
        write_file(path, "old content that must go\n1;2;3;4\n");
        QVERIFY(window->write_glyph_file(path, g));
        QCOMPARE(file_content(path), QByteArray("5\n"));
    }

    void write_failure_says_so_and_leaves_the_target()
    {
        test_window window;
        message_recorder messages;
        glyph_data g;
        g.advance = 7;
        const QString missing_dir = dir.filePath(QStringLiteral("no/such/folder/41.chr"));
        QVERIFY(!window->write_glyph_file(missing_dir, g));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
        QCOMPARE(messages.last().icon, QMessageBox::Warning);
        QVERIFY2(messages.last().text.startsWith(QStringLiteral("Cannot write file %1:\n").arg(missing_dir)),
                 qPrintable(messages.last().text));
        QVERIFY(messages.last().text.endsWith('.'));
        QVERIFY(messages.last().text.size() >
                QStringLiteral("Cannot write file %1:\n.").arg(missing_dir).size());

        // A folder standing where the file should go: the rename at the end fails, the
        // folder and what it holds stay.
        const QString taken = dir.filePath(QStringLiteral("taken.chr"));
        QVERIFY(QDir().mkpath(taken + QStringLiteral("/inside")));
        QVERIFY(!window->write_glyph_file(taken, g));
        QCOMPARE(messages.count(), 2);
        QVERIFY(messages.last().text.startsWith(QStringLiteral("Cannot write file %1:\n").arg(taken)));
        QVERIFY(QFileInfo(taken + QStringLiteral("/inside")).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QStringList{QStringLiteral("taken*")}, QDir::AllEntries),
                 QStringList{QStringLiteral("taken.chr")}); // no temporary file left beside it
    }

    void a_missing_file_is_reported_only_when_asked()
    {
        test_window window;
        message_recorder messages;
        glyph_data g;
        g.advance = 3;
        g.dots = {{1, 1}};
        const QString path = dir.filePath(QStringLiteral("nothing-here.chr"));
        QVERIFY(!window->read_glyph_file(path, g, false));
        QCOMPARE(messages.count(), 0);
        QVERIFY(!window->read_glyph_file(path, g, true));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
        QCOMPARE(messages.last().icon, QMessageBox::Warning);
        QCOMPARE(messages.last().text,
                 QStringLiteral("Cannot open file %1:\nNo such file or directory.").arg(path));
        QCOMPARE(describe(g), QStringLiteral("3|1,1|"));
    }

    void loading_a_folder_takes_every_visible_file_by_its_hex_name()
    {
        QTemporaryDir folder;
        write_file(folder.filePath(QStringLiteral("041.chr")), "7\n");
        write_file(folder.filePath(QStringLiteral("41.chr")), "5\n0;0;1;12\n");
        write_file(folder.filePath(QStringLiteral("4a.CHR")), "6\n");
        write_file(folder.filePath(QStringLiteral("3A9.chr")), "13\n");
        write_file(folder.filePath(QStringLiteral("readme.txt")), "3\n1;1;2;2\n");
        write_file(folder.filePath(QStringLiteral(".42.chr")), "9\n");
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("43.chr")));
        write_file(folder.filePath(QStringLiteral("43.chr/44.chr")), "9\n");

        test_window window;
        vector_font_dir = folder.path();
        window->load_vector_font();
        vector_font_dir.clear();

        QList<int> codes = window->vector_font.keys();
        std::sort(codes.begin(), codes.end());
        QCOMPARE(codes, (QList<int>{0, 0x41, 0x4a, 0x3a9}));
        QCOMPARE(window->vector_font.value(0x41)->advance, qint8(5)); // 41.chr comes after 041.chr
        QCOMPARE(window->vector_font.value(0x41)->code, 0x41);
        QCOMPARE(describe(*window->vector_font.value(0x41)), QStringLiteral("5||0,0>1,-12"));
        QCOMPARE(window->vector_font.value(0)->advance, qint8(3));
        QCOMPARE(window->vector_font.value(0x3a9)->advance, qint8(13));

        // Loading again replaces every glyph (the replaced ones are freed).
        vector_font_dir = folder.path();
        window->load_vector_font();
        vector_font_dir.clear();
        QCOMPARE(window->vector_font.size(), 4);
    }

    void a_window_without_a_font_folder_loads_nothing()
    {
        write_file(QDir::current().filePath(QStringLiteral("41.chr")), "5\n");
        vector_font_dir.clear();
        test_window window;
        QVERIFY(window->vector_font.isEmpty());
        QFile::remove(QDir::current().filePath(QStringLiteral("41.chr")));
    }
};

OSTREL_TEST_MAIN(test_glyph_files)
#include "test_glyph_files.moc"
