// Values in design files that would slip past the reader's checks: an Info document
// whose HTML names other files (a pipe that would block, a device that never ends, a
// file elsewhere), numbers too large for 32 bits that would read as 0, project settings
// outside what their kind allows, and grid steps too fine for the text of a real. Each
// refused value gives the reader's message and leaves nothing open; an Info document
// opens without touching any file but its own project.
#include "support/cpu_clock.h"
#include "support/deadline.h"
#include "support/dialog_answers.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"

#include "app/file_saving.h"
#include "app/globals.h"
#include "model/settings_table.h"
#include "app/win_main.h"
#include "dialogs/win_report.h"
#include "editor/view.h"
#include "files/container.h"
#include "files/html_nesting.h"
#include "files/xml_reader.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QBuffer>
#include <QDir>
#include <QPdfWriter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ostrel_test;

namespace {

const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

QByteArray project(const QByteArray& body, const QByteArray& root_attributes = QByteArray())
{
    return declaration + QByteArray("<!DOCTYPE ostrelproject>\n<ostrelproject version=\"1.4.6\"") +
           root_attributes + ">\n" + body + "</ostrelproject>\n";
}

QByteArray footprint_file(const QByteArray& body)
{
    return declaration + QByteArray("<!DOCTYPE ostrelpcbsymbol>\n<ostrelpcbsymbol version=\"1.4.6\">\n") +
           body + "</ostrelpcbsymbol>\n";
}

const QByteArray sheet_open =
    "  <document name=\"S\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\">\n";
const QByteArray board_open = "  <document name=\"B\" type=\"pcb\" origin=\"0,0\">\n";
const QByteArray document_close = "  </document>\n";
const QByteArray one_node = "    <node index=\"0\" point=\"0,0\" />\n";

QByteArray on_sheet(const QByteArray& lines)
{
    return project(sheet_open + lines + document_close);
}

QByteArray on_board(const QByteArray& lines)
{
    return project(board_open + lines + document_close);
}

QByteArray pad(const QByteArray& attributes)
{
    return one_node + "    <pad layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"0\" " + attributes + " />\n";
}

QByteArray with_setting(const QByteArray& key, const QByteArray& value)
{
    return project(sheet_open + document_close, " " + key + "=\"" + value + "\"");
}

// The HTML as the writer quotes it into the attribute.
QByteArray info_document(const QString& html)
{
    QString quoted = html;
    quoted.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return project("  <document name=\"Notes\" type=\"txt\" html=\"" + quoted.toUtf8() + "\">\n  </document>\n");
}

QString write_packed(const QString& path, const QByteArray& xml)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(container_pack(xml));
    return path;
}

int open_descriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
}

// Names of the files opened or read in the watched folders while alive, by any process.
class open_watch
{
public:
    explicit open_watch(const QStringList& folders) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const QString& f : folders) inotify_add_watch(fd_, QFile::encodeName(f).constData(), IN_OPEN | IN_ACCESS);
    }
    ~open_watch() { ::close(fd_); }
    open_watch(const open_watch&) = delete;
    open_watch& operator=(const open_watch&) = delete;
    bool active() const { return fd_ >= 0; }

    QStringList opened()
    {
        QStringList names;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                const QString name = e->len ? QFile::decodeName(e->name) : QStringLiteral("(the folder)");
                if (!names.contains(name)) names << name;
                at += ssize_t(sizeof(inotify_event)) + e->len;
            }
        }
        return names;
    }

private:
    int fd_;
};

using deadline = test_deadline;

// The XML of the example project, as the reader gets it.
QByteArray example_xml()
{
    QFile f(source_path(QStringLiteral("Projects/Reference_Indicator.osp")));
    QByteArray xml;
    if (f.open(QIODevice::ReadOnly)) container_unpack(f.readAll(), &xml);
    return xml;
}

// The line on which the first occurrence of the text stands, from 1.
int line_of(const QByteArray& xml, const QByteArray& text)
{
    return xml.left(xml.indexOf(text)).count('\n') + 1;
}

} // namespace

class test_hostile_values : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    void expect_nothing_open(win_main* w)
    {
        QCOMPARE(file_type, quint8(FILE_NONE));
        QVERIFY(!w->document_tabs);
        QVERIFY(!active_view && !active_scene);
        QVERIFY(graphic_views.isEmpty() && info_editors.isEmpty() && !board_view);
        QVERIFY(!reader_view && !reader_scene && !reader_component && !reader_object);
    }

private slots:
    void init() { reset_program_state(); }

    // %1 in the HTML is the folder of the project file, which holds a pipe ("pipe") with
    // no writer, a plain file ("secret.txt"), a link to /dev/zero ("zero") and a folder
    // ("folder"); the working directory holds a pipe of the same name.
    void an_info_document_opens_nothing_but_its_project_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("image: a pipe by file URL") << "<p>x<img src=\"file:%1/pipe\"></p>";
        QTest::newRow("image: a pipe by file URL with host") << "<img src=\"file://%1/pipe\">";
        QTest::newRow("image: a pipe by plain path") << "<img src=\"%1/pipe\">";
        QTest::newRow("image: a pipe by relative path") << "<img src=\"pipe\">";
        QTest::newRow("image: a link to /dev/zero") << "<img src=\"file:%1/zero\" width=\"20\" height=\"20\">";
        QTest::newRow("image: a plain file") << "<img src=\"%1/secret.txt\">";
        QTest::newRow("image: a folder") << "<img src=\"file:%1/folder\">";
        QTest::newRow("image: on the web") << "<img src=\"http://127.0.0.1:9/x.png\">";
        QTest::newRow("image: the program's own resource") << "<img src=\"qrc:/Resources/board.png\">";
        QTest::newRow("style sheet: a pipe") << "<html><head><link rel=\"stylesheet\" type=\"text/css\" "
                                                "href=\"file:%1/pipe\"></head><body>x</body></html>";
        QTest::newRow("style sheet: a plain file")
            << "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1/secret.txt\"></head><body>x</body></html>";
        QTest::newRow("table background: a pipe") << "<table background=\"file:%1/pipe\"><tr><td>x</td></tr></table>";
        QTest::newRow("body background: a plain file") << "<body background=\"%1/secret.txt\">x</body>";
        QTest::newRow("style background: a pipe") << "<p style=\"background-image: url(file:%1/pipe)\">x</p>";
        QTest::newRow("many images of one file")
            << QString(QStringLiteral("<img src=\"%1/secret.txt\">")).repeated(100);
    }

    void an_info_document_opens_nothing_but_its_project()
    {
        QFETCH(QString, html);
        QTemporaryDir folder;
        const QString place = folder.path();
        QVERIFY(mkfifo(QFile::encodeName(place + QStringLiteral("/pipe")).constData(), 0600) == 0);
        const QString local_pipe = QDir::current().filePath(QStringLiteral("pipe"));
        if (!QFileInfo::exists(local_pipe)) QVERIFY(mkfifo(QFile::encodeName(local_pipe).constData(), 0600) == 0);
        QFile secret(place + QStringLiteral("/secret.txt"));
        QVERIFY(secret.open(QIODevice::WriteOnly) && secret.write("root:x:0:0") > 0);
        secret.close();
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), place + QStringLiteral("/zero")));
        QVERIFY(QDir(place).mkdir(QStringLiteral("folder")));
        const QString path = write_packed(place + QStringLiteral("/notes.osp"), info_document(QString(html).replace(QLatin1String("%1"), place)));

        test_window w;
        message_recorder messages;
        open_watch watch({place, QDir::currentPath()});
        QVERIFY(watch.active());
        {
            const deadline limit(60);
            QVERIFY(w->open_file(path));
            QCOMPARE(info_editors.size(), 1);
            QTextEdit* editor = info_editors.first();
            // Everything that lays out, paints or prints the text asks for its resources.
            editor->resize(400, 300);
            QVERIFY(editor->document()->size().isValid());
            QVERIFY(!editor->grab().isNull());
            QBuffer pdf;
            pdf.open(QIODevice::WriteOnly);
            QPdfWriter writer(&pdf);
            editor->document()->print(&writer);
            // Pasting the same HTML loads it the same way.
            editor->insertHtml(QString(html).replace(QLatin1String("%1"), place));
            const QPixmap shown = editor->grab();
            QVERIFY(!shown.isNull());
            if (QByteArray(QTest::currentDataTag()) == "image: a link to /dev/zero")
                shown.save(artifact_path(QStringLiteral("info_document_missing_image.png")));
        }
        QCOMPARE(messages.count(), 0);
        QCOMPARE(file_type, quint8(FILE_PROJECT));
        QStringList opened = watch.opened();
        opened.removeAll(QStringLiteral("notes.osp"));
        QCOMPARE(opened, QStringList());
        w->close_all_documents();
    }

    // Qt's rich-text import takes time exponential in the depth of nested tables and
    // quadratic in the depth of other elements: an Info document nested too deep is
    // refused as it is read, and one within the limits opens and lays out at once. The
    // depths are those Qt's parser builds, whatever the text looks like.
    void info_documents_nested_too_deep_are_refused_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("refused");
        const auto nested = [](const char* open, const char* close, int n, const char* inside = "x") {
            return QString::fromLatin1(open).repeated(n) + QLatin1String(inside) +
                   QString::fromLatin1(close).repeated(n);
        };
        const char* table = "<table><tr><td>";
        const char* table_end = "</td></tr></table>";
        QTest::newRow("8 nested tables") << nested(table, table_end, 8) << false;
        QTest::newRow("9 nested tables") << nested(table, table_end, 9) << true;
        QTest::newRow("100 nested divs") << nested("<div>", "</div>", 100) << false;
        QTest::newRow("101 nested divs") << nested("<div>", "</div>", 101) << true;
        QTest::newRow("100 nested lists") << nested("<ul>", "</ul>", 100) << false;
        QTest::newRow("101 nested lists") << nested("<ul>", "</ul>", 101) << true;
        QTest::newRow("3000 nested lists of an item each") << nested("<ul><li>", "</li></ul>", 1500) << true;
        QTest::newRow("a line break 100 deep") << nested("<div>", "</div>", 99, "<br>") << false;
        QTest::newRow("a line break 101 deep") << nested("<div>", "</div>", 100, "<br>") << true;

        // The parser's own reading of a tag.
        QTest::newRow("9 tables in capitals, never closed")
            << QStringLiteral("<TABLE><TR><TD>").repeated(9) << true;
        QTest::newRow("9 tables spelled with character references")
            << nested("<t&#97;ble><tr><td>", "</td></tr></t&#x61;ble>", 9) << true;
        QTest::newRow("9 tables with quoted names")
            << nested("<\"table\"><tr><td>", "</td></tr></table>", 9) << true;
        QTest::newRow("9 tables with blanks before their names") << nested("< table><tr><td>", "", 9) << true;
        QTest::newRow("101 unknown elements never closed") << QStringLiteral("<x>").repeated(101) << true;
        QTest::newRow("100 unknown elements never closed") << QStringLiteral("<x>").repeated(100) << false;
        QTest::newRow("closing tags that name nothing open close nothing")
            << QStringLiteral("<div></span>").repeated(101) << true;

        // What the parser does not nest.
        QTest::newRow("8 tables and 9 more in a comment")
            << nested(table, table_end, 8,
                      "<!-- <table><table><table><table><table><table><table><table><table> -->")
            << false;
        QTest::newRow("20 tables after a comment that never ends")
            << QStringLiteral("<p>x</p><!-- ") + nested(table, table_end, 20) << false;
        QTest::newRow("8 tables and 9 more in attribute values")
            << nested(table, table_end, 8,
                      "<span title=\"<table><table><table>\" alt='<table><table><table>'>"
                      "<a name=\"<table><table><table>\">x</a></span>")
            << false;
        QTest::newRow("20 tables in an attribute value that never ends")
            << QStringLiteral("<p title=\"") + nested(table, table_end, 20) << false;
        QTest::newRow("300 line breaks, images, rules and meta elements")
            << QStringLiteral("<br><img src=\"x.png\"><hr><meta name=\"a\">").repeated(75) << false;
        QTest::newRow("300 paragraphs without end tags") << QStringLiteral("<p>x").repeated(300) << false;
        QTest::newRow("300 list items without end tags")
            << QStringLiteral("<ul>") + QStringLiteral("<li>x").repeated(300) + QStringLiteral("</ul>")
            << false;
        QTest::newRow("300 paragraphs that end the bold text before them")
            << QStringLiteral("<p><b>x").repeated(300) << false;
        QTest::newRow("300 cells of one row without end tags")
            << QStringLiteral("<table><tr>") + QStringLiteral("<td>x").repeated(300) +
                   QStringLiteral("</table>")
            << false;
        QTest::newRow("300 self-closed divs") << QStringLiteral("<div/>").repeated(300) << false;

        // The import nests deeper than the HTML: a cell outside any row gets a table of
        // its own, and a table left without cells keeps the next one inside the last.
        QTest::newRow("13 tables that the import nests, 2 in the HTML")
            << QStringLiteral("<table>") + QStringLiteral("<td></table>").repeated(12) +
                   QStringLiteral("<td>x")
            << true;
        QTest::newRow("8 tables that the import nests, 2 in the HTML")
            << QStringLiteral("<table>") + QStringLiteral("<td></table>").repeated(7) +
                   QStringLiteral("<td>x")
            << false;
    }

    void info_documents_nested_too_deep_are_refused()
    {
        QFETCH(QString, html);
        QFETCH(bool, refused);
        const QString path = write_packed(dir.filePath(QStringLiteral("nested.osp")), info_document(html));
        test_window w;
        w->resize(800, 600);
        message_recorder messages;
        const deadline limit(120);
        const thread_cpu_clock clock;
        const bool opened = w->open_file(path);
        if (refused) {
            QVERIFY(!opened);
            QVERIFY2(clock.elapsed_ms() < 1000, qPrintable(QString::number(clock.elapsed_ms())));
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().text,
                     QStringLiteral(
                         "File %1\nParse error at line 4 in XML data:\nWrong attribute value (html=%2%3).")
                         .arg(path, html.left(40), QChar(0x2026)));
            expect_nothing_open(w.window);
            return;
        }
        QVERIFY(opened);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(info_editors.size(), 1);
        // Laid out in full, as showing and printing it would.
        QTextEdit* editor = info_editors.first();
        editor->resize(600, 400);
        QVERIFY(editor->document()->size().isValid());
        QVERIFY(!editor->grab().isNull());
        QVERIFY2(clock.elapsed_ms() < 1000, qPrintable(QString::number(clock.elapsed_ms())));
        w->close_all_documents();
    }

    // What the Info editor itself writes always opens: here 8 nested tables, a list of
    // three levels and formatted text, saved and read back through the real files.
    void an_info_document_the_program_wrote_opens()
    {
        test_window w;
        file_type = FILE_PROJECT;
        w->add_document(2, QStringLiteral("Notes"));
        QTextCursor cursor(active_editor->document());
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.insertText(QStringLiteral("Heading"), bold);
        cursor.insertBlock();
        for (int level = 1; level <= 3; ++level) {
            QTextListFormat list;
            list.setIndent(level);
            cursor.insertList(list);
            cursor.insertText(QStringLiteral("item %1").arg(level));
        }
        cursor.insertBlock();
        for (int depth = 0; depth < 8; ++depth) {
            cursor.insertTable(2, 2);
            cursor.insertText(QStringLiteral("cell %1").arg(depth));
        }
        const QString text = active_editor->toPlainText();
        const QString path = dir.filePath(QStringLiteral("written.osp"));
        QVERIFY(save_design_file(path, FILE_PROJECT, version_string));

        message_recorder messages;
        const thread_cpu_clock clock;
        QVERIFY(w->open_file(path));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(info_editors.size(), 1);
        QCOMPARE(info_editors.first()->toPlainText(), text);
        QCOMPARE(imported_table_depth(info_editors.first()->toHtml(), 100), 8);
        QVERIFY(info_editors.first()->document()->size().isValid());
        QVERIFY2(clock.elapsed_ms() < 1000, qPrintable(QString::number(clock.elapsed_ms())));
        w->close_all_documents();
    }

    // A number beyond 32 bits used to read as 0, and so passed every range check; a
    // project setting outside what its kind allows used to be kept.
    void values_that_do_not_fit_are_refused_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("line");

        const QByteArray big = "99999999999";
        QTest::newRow("node coordinate 2^31")
            << on_sheet("    <node index=\"0\" point=\"2147483648,0\" />\n") << "point=2147483648,0" << 5;
        QTest::newRow("node coordinate -2^31-1")
            << on_sheet("    <node index=\"0\" point=\"0,-2147483649\" />\n") << "point=0,-2147483649" << 5;
        QTest::newRow("node coordinate not a number")
            << on_sheet("    <node index=\"0\" point=\"1e3,0\" />\n") << "point=1e3,0" << 5;
        QTest::newRow("rectangle height")
            << on_sheet("    <rectangle layer=\"Normal\" point1=\"0,0\" penwidth=\"Normal\" width=\"10\" height=\"" +
                        big + "\" fillpolygon=\"N\" />\n")
            << QString::fromLatin1("height=" + big) << 5;
        QTest::newRow("polyline point 2^32")
            << on_board("    <polyline layer=\"Board\" points=\"0,0,4294967296,0\" penwidth=\"500\" />\n")
            << "points=0,0,4294967296,0" << 5;
        QTest::newRow("component anchor point")
            << on_sheet("    <symbol  idstamp=\"1\" alias=\"R\" name=\"R1\" value=\"\" anchorpoint=\"0,4294967296\" "
                        "partcount=\"1\" part=\"1\" pinnumbervisible=\"Y\" pinnamevisible=\"Y\" footprintlink=\"\" "
                        "ungatedpins=\"\">\n    </symbol>\n")
            << "anchorpoint=0,4294967296" << 5;
        QTest::newRow("component idstamp")
            << on_board("    <footprint  idstamp=\"" + big + "\" alias=\"R\" name=\"R1\" value=\"\" "
                        "anchorpoint=\"0,0\" partcount=\"1\" part=\"1\" footprintlink=\"\">\n    </footprint>\n")
            << QString::fromLatin1("idstamp=" + big) << 5;
        QTest::newRow("pad net") << on_board(pad("net=\"" + big + "\" number=\"1\" shape=\"R\" width=\"10\" "
                                                 "height=\"10\" drill=\"0\""))
                                 << QString::fromLatin1("net=" + big) << 6;
        QTest::newRow("pad number") << on_board(pad("net=\"1\" number=\"4294967297\" shape=\"R\" width=\"10\" "
                                                    "height=\"10\" drill=\"0\""))
                                    << "number=4294967297" << 6;
        QTest::newRow("pad width") << on_board(pad("net=\"1\" number=\"1\" shape=\"R\" width=\"" + big +
                                                   "\" height=\"10\" drill=\"0\""))
                                   << QString::fromLatin1("width=" + big) << 6;
        QTest::newRow("pad drill in a footprint file")
            << footprint_file("  <footprint  idstamp=\"0\" alias=\"R\" name=\"R\" value=\"\" footprintlink=\"\">\n" +
                              pad("number=\"1\" shape=\"R\" width=\"10\" height=\"10\" drill=\"-4294967296\"") +
                              "  </footprint>\n")
            << "drill=-4294967296" << 6;
        QTest::newRow("text height low bits 8")
            << on_sheet("    <text layer=\"Normal\" point1=\"0,0\" text=\"x\" height=\"4294967304\" bold=\"N\" "
                        "italic=\"N\" textposition=\"R\" />\n")
            << "height=4294967304" << 5;
        QTest::newRow("board wire width")
            << on_board("    <node index=\"0\" point=\"0,0\" />\n    <node index=\"1\" point=\"9,0\" />\n"
                        "    <wire layer=\"CopperTop\" node1=\"0\" node2=\"1\" penwidth=\"" +
                        big + "\" />\n")
            << QString::fromLatin1("penwidth=" + big) << 7;
        QTest::newRow("ground plane style 2^32")
            << on_board("    <groundplane layer=\"CopperTop\" points=\"0,0,9,0,9,9\" net=\"GND\" spacing=\"1000\" "
                        "grid=\"1000\" style=\"4294967296\" lines=\"\" />\n")
            << "style=4294967296" << 5;
        QTest::newRow("page width") << project("  <document name=\"S\" type=\"sch\" pagewidth=\"" + big +
                                               "\" pageheight=\"826770\">\n" + document_close)
                                    << QString::fromLatin1("pagewidth=" + big) << 4;

        QTest::newRow("setting: pad width beyond 32 bits") << with_setting("PCB_pad_width", big)
                                                           << QString::fromLatin1("PCB_pad_width=" + big) << 3;
        QTest::newRow("setting: pad width -1") << with_setting("PCB_pad_width", "-1") << "PCB_pad_width=-1" << 3;
        QTest::newRow("setting: via width -5") << with_setting("PCB_via_width", "-5") << "PCB_via_width=-5" << 3;
        QTest::newRow("setting: pad drill 4000001")
            << with_setting("PCB_pad_drill", "4000001") << "PCB_pad_drill=4000001" << 3;
        QTest::newRow("setting: copper pen 4000001")
            << with_setting("PCB_pen_width_copper", "4000001") << "PCB_pen_width_copper=4000001" << 3;
        QTest::newRow("setting: wire pen not a number")
            << with_setting("SCH_pen_width_wire", "thin") << "SCH_pen_width_wire=thin" << 3;
        QTest::newRow("setting: grid snap 999") << with_setting("PCB_grid_snap", "999") << "PCB_grid_snap=999" << 3;
        QTest::newRow("setting: grid snap H") << with_setting("PCB_grid_snap", "72") << "PCB_grid_snap=72" << 3;
        QTest::newRow("setting: pad shape 7") << with_setting("PCB_pad_shape", "7") << "PCB_pad_shape=7" << 3;
        QTest::newRow("setting: font height wrapping to 10")
            << with_setting("PCB_font_height", "4294967306") << "PCB_font_height=4294967306" << 3;
        QTest::newRow("setting: ident height 0") << with_setting("PCB_ident_height", "0") << "PCB_ident_height=0" << 3;
        QTest::newRow("setting: colour") << with_setting("PCB_colour_via", "#12345") << "PCB_colour_via=#12345" << 3;
    }

    void values_that_do_not_fit_are_refused()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, value);
        QFETCH(int, line);
        test_window w;
        const live_counts before = live_now();
        const int descriptors = open_descriptors();
        const bool footprint = xml.contains("<ostrelpcbsymbol");
        const QString path =
            write_packed(dir.filePath(footprint ? QStringLiteral("hostile.pff") : QStringLiteral("hostile.osp")), xml);
        message_recorder messages;
        QVERIFY(!w->open_file(path));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Error"));
        QCOMPARE(messages.last().text, QStringLiteral("File %1\nParse error at line %2 in XML data:\n%3")
                                           .arg(path, QString::number(line),
                                                QStringLiteral("Wrong attribute value (%1).").arg(value)));
        expect_nothing_open(w.window);
        QCOMPARE(live_now(), before);
        QCOMPARE(open_descriptors(), descriptors);
    }

    // The edges of the same ranges still load, and a missing value still reads 0.
    void values_at_the_edges_still_load()
    {
        test_window w;
        const QByteArray xml =
            project(board_open +
                        "    <node index=\"0\" point=\"-2000000,2000000\" />\n"
                        "    <pad layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"0\" net=\"2147483647\" "
                        "number=\"-2147483648\" shape=\"RR\" width=\"4000000\" height=\" +7 \" />\n" +
                        document_close,
                    " PCB_pad_width=\"4000000\" PCB_grid_snap=\"78\" PCB_pad_shape=\"2\" PCB_ident_height=\"127\" "
                    "PCB_colour_via=\"red\"");
        const QString path = write_packed(dir.filePath(QStringLiteral("edges.osp")), xml);
        message_recorder messages;
        QVERIFY(w->open_file(path));
        QCOMPARE(messages.count(), 0);
        const object_data* p = board_view->scene->objects().first();
        QCOMPARE(p->node1->point, QPoint(-2000000, 2000000));
        // The net read at the edge is taken without a message; the board's nets are then
        // numbered afresh from its connections, so the pad's own value is not kept.
        QCOMPARE(p->number, -2147483648);
        QCOMPARE(p->width, 4000000);
        QCOMPARE(p->height, 7);
        QCOMPARE(p->drill, 0); // missing
        QCOMPARE(pcb_pad_width, 4000000);
        QCOMPARE(pcb_grid_snap, qint8('N'));
        QCOMPARE(pcb_pad_shape, qint8(2));
        QCOMPARE(pcb_ident_height, 127);
        w->close_all_documents();
    }

    // A ground plane's grid finer than the object dialog's finest (10 thou) is refused:
    // the fill's work grows with the square of 1/grid, and Update Netlist on the example
    // board froze at grid 1. From 1000 up the plane reads and fills at once.
    void a_plane_grid_below_the_finest_offered_is_refused_data()
    {
        QTest::addColumn<QByteArray>("grid");
        QTest::addColumn<bool>("refused");
        QTest::newRow("999") << QByteArray("999") << true;
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("0") << QByteArray("0") << true;
        QTest::newRow("-2500") << QByteArray("-2500") << true;
        QTest::newRow("missing") << QByteArray() << true;
        QTest::newRow("1000") << QByteArray("1000") << false;
        QTest::newRow("1969, as stored") << QByteArray("1969") << false;
    }
    void a_plane_grid_below_the_finest_offered_is_refused()
    {
        QFETCH(QByteArray, grid);
        QFETCH(bool, refused);
        QByteArray xml = example_xml();
        const QByteArray stored = " grid=\"1969\"";
        QCOMPARE(xml.count(stored), 1);
        const int line = line_of(xml, stored);
        xml.replace(stored, grid.isNull() ? QByteArray() : " grid=\"" + grid + "\"");
        const QString path = write_packed(dir.filePath(QStringLiteral("plane_grid.osp")), xml);

        test_window w;
        pcb_library_dir = source_path(QStringLiteral("Library/PCB"));
        message_recorder messages;
        const deadline limit(120);
        const thread_cpu_clock clock;
        QCOMPARE(w->open_file(path), !refused);
        if (refused) {
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().text,
                     QStringLiteral(
                         "File %1\nParse error at line %2 in XML data:\nWrong attribute value (grid=%3).")
                         .arg(path, QString::number(line), QString::fromLatin1(grid)));
            expect_nothing_open(w.window);
            return;
        }
        QCOMPARE(messages.count(), 0);
        // Update Netlist on the board fills the plane.
        for (int tab = 0; tab < w->document_tabs->count(); ++tab)
            if (w->document_tabs->widget(tab) == board_view) w->document_tabs->setCurrentIndex(tab);
        QCOMPARE(active_view, board_view);
        object_data* plane = nullptr;
        for (object_data* o : board_view->scene->objects())
            if (o->type == OBJ_GROUNDPLANE) plane = o;
        QVERIFY(plane);
        QCOMPARE(plane->width, grid.toInt());
        plane->lines.clear();
        dialog_answers answers;
        answers.then([](QDialog& d) {
            QVERIFY(qobject_cast<win_report*>(&d));
            d.accept();
        });
        w->documents_update_netlist();
        QCOMPARE(answers.titles.size(), 1);
        QVERIFY(plane->lines.size() > 100);
        QVERIFY2(clock.elapsed_ms() < 1000, qPrintable(QString::number(clock.elapsed_ms())));
    }

    // A grid step is written so that it reads back as the same number; the usual steps
    // keep their six-decimal form.
    void grid_steps_read_back_equal_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.0000004") << 0.0000004 << "0.0000004";
        QTest::newRow("0.0000014") << 0.0000014 << "0.0000014";
        QTest::newRow("1e-12") << 1e-12 << "0.000000000001";
        QTest::newRow("seven decimals") << 0.1234567 << "0.1234567";
        QTest::newRow("a third") << 1.0 / 3.0 << "0.3333333333333333";
        QTest::newRow("12.5") << 12.5 << "12.5";
        QTest::newRow("2500") << 2500.0 << "2500";
        QTest::newRow("0.1") << 0.1 << "0.1";
    }

    void grid_steps_read_back_equal()
    {
        QFETCH(double, step);
        QFETCH(QString, text);
        test_window w;
        file_type = FILE_PROJECT;
        const QString path = dir.filePath(QStringLiteral("grid.osp"));
        pcb_grid_size = step;
        sch_artistic_grid = step;
        message_recorder messages;
        QVERIFY(save_design_file(path, FILE_PROJECT, version_string));
        QByteArray xml;
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(container_unpack(f.readAll(), &xml));
        QVERIFY2(xml.contains("PCB_grid_size=\"" + text.toLatin1() + "\""), xml.left(3000).constData());
        QVERIFY(xml.contains("SCH_artistic_grid=\"" + text.toLatin1() + "\""));
        pcb_grid_size = sch_artistic_grid = 1.0;
        QVERIFY(w->open_file(path));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(pcb_grid_size, step);
        QCOMPARE(sch_artistic_grid, step);
        w->close_all_documents();
    }
};

OSTREL_TEST_MAIN(test_hostile_values)
#include "test_hostile_values.moc"
