// The reader of the written form hands the handler what Qt's reader hands it. Every
// text is loaded twice, once as the program loads it and once through Qt's reader
// alone, and the two loads must end alike: the same result, the same messages (with
// their line numbers) and the same model (every document, the settings, the part
// preview). The texts are the files the program ships and writes, small texts at the
// edges of the form, and many randomly mutated copies of both, so that the reader
// leaves the form at every kind of place and Qt's reader has to go on from there.
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/random_seed.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/settings_table.h"
#include "app/win_main.h"
#include "app/win_main_read_target.h"
#include "editor/view.h"
#include "files/container.h"
#include "files/xml_reader.h"
#include "files/xml_writer.h"
#include "files/xml_written_form.h"
#include "model/component.h"
#include "model/scene.h"

#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstring>
#include <random>

using namespace ostrel_test;

namespace {

const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

QByteArray project(const QByteArray& body)
{
    return declaration + QByteArray("<!DOCTYPE ostrelproject>\n<ostrelproject version=\"1.4.6\">\n") + body +
           "</ostrelproject>\n";
}

const QByteArray board_open = "  <document name=\"B\" type=\"pcb\" origin=\"0,0\">\n";
const QByteArray sheet_open =
    "  <document name=\"S\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" "
    "organization=\"\" title=\"\" docnum=\"\" rev=\"\" date=\"\">\n";
const QByteArray document_close = "  </document>\n";

// An Info document whose HTML nests the element n deep, escaped as the writer escapes it.
QByteArray info_nested(const char* open, const char* close, int n)
{
    return "  <document name=\"I\" type=\"txt\" html=\"" + QByteArray(open).repeated(n) + "x" +
           QByteArray(close).repeated(n) + "\">\n" + document_close;
}

// A ground plane whose hatch grid is the given text.
QByteArray plane(const QByteArray& grid)
{
    return "    <groundplane layer=\"CopperTop\" points=\"0,0,9000,0,9000,9000\" net=\"GND\" "
           "spacing=\"1000\" grid=\"" +
           grid + "\" style=\"1\" lines=\"\" />\n";
}

QByteArray on_board(const QByteArray& lines)
{
    return project(board_open + lines + document_close);
}

QByteArray on_sheet(const QByteArray& lines)
{
    return project(sheet_open + lines + document_close);
}

QByteArray unpacked_file(const QString& path)
{
    QFile f(path);
    QByteArray xml;
    if (f.open(QIODevice::ReadOnly)) container_unpack(f.readAll(), &xml);
    return xml;
}

// How a load is made: the way File > Open reads a file, or a library part into the
// part preview as the part loader reads it (for a board or a schematic).
enum load_mode { OPEN, IMPORT_FOR_BOARD, IMPORT_FOR_SHEET };

struct load_result
{
    QString state;
    xml_sax_handler::parser_used parsed_by = xml_sax_handler::PARSED_BY_QT;
};

// Everything a load leaves behind, as text.
QString program_state(bool loaded, const message_recorder& messages)
{
    QStringList out;
    out << QStringLiteral("loaded=%1 file_type=%2").arg(int(loaded)).arg(int(file_type));
    for (const message_request& m : messages.messages)
        out << QStringLiteral("message ") + m.title + ": " + m.text;
    out << QStringLiteral("reader globals %1")
               .arg(int(reader_view || reader_scene || reader_object || reader_component));
    for (int row = 0; row < settings_count; ++row)
        out << settings_table[row].key + QLatin1Char('=') + settings_table[row].current.toString();
    if (main_window->document_tabs) {
        for (int i = 0; i < main_window->document_tabs->count(); ++i) {
            QWidget* w = main_window->document_tabs->widget(i);
            out << QStringLiteral("tab %1 kind %2 \"").arg(i).arg(main_window->document_kind_of(w)) +
                       main_window->document_tabs->tabText(i) + QLatin1Char('"');
            if (const auto* editor = qobject_cast<const QTextEdit*>(w)) out << editor->toHtml();
        }
    }
    for (const myGraphicsView* v : graphic_views) {
        out << QStringLiteral("sketch mode %1").arg(int(v->ground_plane_sketch_mode));
        out << document_dump(v);
    }
    out << QStringLiteral("preview sketch mode %1").arg(int(part_preview_view->ground_plane_sketch_mode));
    out << document_dump(part_preview_view);
    for (const QString& problem : document_problems(part_preview_view))
        out << QStringLiteral("problem ") + problem;
    for (const myGraphicsView* v : graphic_views)
        for (const QString& problem : document_problems(v)) out << QStringLiteral("problem ") + problem;
    return out.join(QLatin1Char('\n'));
}

void empty_the_preview()
{
    part_preview_scene->clear_objects();
    qDeleteAll(part_preview_view->nodes);
    part_preview_view->nodes.clear();
    part_preview_view->view_clear_components();
    part_preview_view->ground_plane_sketch_mode = 0;
}

load_result load(const QByteArray& xml, load_mode mode, bool qt_reader_only)
{
    reset_program_state();
    empty_the_preview();
    message_recorder messages;
    xml_sax_handler handler(window_target());
    handler.qt_reader_only = qt_reader_only;
    bool loaded = false;
    if (mode == OPEN) {
        loaded = handler.load_xml(QStringLiteral("text.osp"), xml, false);
    } else {
        file_type = FILE_PROJECT;
        part_preview_view->is_schematic = mode == IMPORT_FOR_SHEET ? 1 : 0;
        active_view = part_preview_view;
        active_scene = part_preview_scene;
        loaded = handler.load_xml(QStringLiteral("part.pff"), xml, true);
    }
    load_result r;
    r.state = program_state(loaded, messages);
    r.parsed_by = handler.parsed_by;
    main_window->close_all_documents();
    empty_the_preview();
    active_view = nullptr;
    active_scene = nullptr;
    return r;
}

// The texts that everything else starts from: the shipped files, the test fixtures and
// a project that the writer has just written with every kind of object.
QList<QPair<QString, QByteArray>> written_texts()
{
    QList<QPair<QString, QByteArray>> texts;
    const char* const folders[] = {"Projects", "Library/SDT", "Library/PCB"};
    for (const char* folder : folders) {
        const QDir dir(source_path(QLatin1String(folder)));
        for (const QString& name :
             dir.entryList({QStringLiteral("*.osp"), QStringLiteral("*.ssf"), QStringLiteral("*.pff")},
                           QDir::Files, QDir::Name))
            texts.append({name, unpacked_file(dir.filePath(name))});
    }
    for (const char* fixture : {"project.xml", "small_project.xml"}) {
        QFile f(source_path(QStringLiteral("tests/files/fixtures/") + QLatin1String(fixture)));
        if (f.open(QIODevice::ReadOnly)) texts.append({QLatin1String(fixture), f.readAll()});
    }
    return texts;
}

load_mode mode_for(const QByteArray& xml)
{
    if (xml.contains("<ostrelschsymbol")) return IMPORT_FOR_SHEET;
    if (xml.contains("<ostrelpcbsymbol")) return IMPORT_FOR_BOARD;
    return OPEN;
}

// Pieces that mutations put in: markup, references, quotes, blanks, line feeds, bytes
// of UTF-8 (whole and cut), the characters Qt's reader takes for its input's end, and
// names and values of the vocabulary.
const char* const pieces[] = {"<",
                              ">",
                              "/",
                              "=",
                              "\"",
                              "'",
                              "&",
                              ";",
                              "!",
                              "?",
                              "[",
                              "]",
                              "-",
                              " ",
                              "  ",
                              "\t",
                              "\r",
                              "\n",
                              "\n\n",
                              "&amp;",
                              "&lt;",
                              "&gt;",
                              "&quot;",
                              "&apos;",
                              "&#65;",
                              "&#x42;",
                              "&#0;",
                              "&foo;",
                              "&amp",
                              "&\n;",
                              "<!-- c -->",
                              "<?pi x?>",
                              "<![CDATA[x]]>",
                              "]]>",
                              "<!DOCTYPE x>",
                              "<?xml version=\"1.0\"?>",
                              "\xC3\xA9",
                              "\xE2\x82\xAC",
                              "\xF0\x9F\x98\x80",
                              "\xC3",
                              "\xA9",
                              "\xE2\x82",
                              "\xFF",
                              "\xC0\xAF",
                              "\xED\xA0\x80",
                              "\xEF\xBF\xBE",
                              "\xEF\xBF\xBF",
                              "\xEF\xBB\xBF",
                              "\x01",
                              "\x7F",
                              "node",
                              "pad",
                              "wire",
                              "via",
                              "text",
                              "document",
                              "footprint",
                              "symbol",
                              "ostrelproject",
                              "x:y",
                              " layer=\"Bogus\"",
                              " a=\"1\"",
                              " a=\"1\" a=\"2\"",
                              "a=\"1\"",
                              " point=\"1,2\"",
                              " node1=\"0\"",
                              "<node index=\"9\" point=\"5,5\" />",
                              "</document>",
                              "<pad/>",
                              "<via",
                              "\"/>",
                              " />",
                              "/>",
                              "-2000001",
                              "99999999999",
                              "12",
                              ",",
                              ",,",
                              "Y",
                              "N",
                              "CopperTop",
                              "999",
                              "1000",
                              "&lt;div&gt;",
                              "&lt;table&gt;&lt;tr&gt;&lt;td&gt;"};
constexpr int piece_count = int(sizeof(pieces) / sizeof(pieces[0]));

QByteArray mutated(const QByteArray& text, std::mt19937& random)
{
    QByteArray t = text;
    const auto pick = [&random](int n) { return n <= 0 ? 0 : int(random() % unsigned(n)); };
    const int steps = 1 + pick(3);
    for (int step = 0; step < steps; ++step) {
        const int at = pick(t.size() + 1);
        switch (pick(9)) {
        case 0:
        case 1:
            t.insert(at, pieces[pick(piece_count)]);
            break;
        case 2:
            t.remove(at, 1 + pick(12));
            break;
        case 3:
            if (at < t.size()) t[at] = char(pick(256));
            break;
        case 4: { // a line repeated
            const int start = t.lastIndexOf('\n', at - 1) + 1;
            const int stop = t.indexOf('\n', at);
            if (stop > start) t.insert(start, t.mid(start, stop - start + 1));
            break;
        }
        case 5: // cut short
            t.truncate(at);
            break;
        case 6: // a line feed anywhere, also inside a name or a value
            t.insert(at, '\n');
            break;
        case 7: { // another value in place of one
            const int quote = t.indexOf('"', at);
            const int close = quote < 0 ? -1 : t.indexOf('"', quote + 1);
            if (close > quote) t.replace(quote + 1, close - quote - 1, pieces[pick(piece_count)]);
            break;
        }
        default: // a line taken out
        {
            const int start = t.lastIndexOf('\n', at - 1) + 1;
            const int stop = t.indexOf('\n', at);
            if (stop > start) t.remove(start, stop - start + 1);
        } break;
        }
    }
    return t;
}

// Every call a reader makes, with the line it gives and the attributes in order, as
// text; the call numbered refuse_at is refused.
class recording_handler final : public written_form_handler
{
public:
    QStringList calls;
    int line = 0;
    int refuse_at = -1;

    bool start_element(const QString& name, const element_attributes& attributes) override
    {
        QString call = QStringLiteral("%1 <%2").arg(line).arg(name);
        for (int i = 0; i < attributes.size(); ++i)
            call += QLatin1Char(' ') + attributes.name(i) + QStringLiteral("=\"") + attributes.value(i) +
                    QLatin1Char('"');
        calls << call;
        return calls.size() - 1 != refuse_at;
    }
    bool end_element(const QString& name) override
    {
        calls << QStringLiteral("%1 </%2").arg(line).arg(name);
        return calls.size() - 1 != refuse_at;
    }
    void element_refused() override { calls << QStringLiteral("refused"); }
};

// A text handed out in pieces of random lengths, as a stream gives it.
class pieces_source final : public written_form_source
{
public:
    pieces_source(const QByteArray& text, quint32 seed) : text_(text), random_(seed) {}
    qint64 read(char* out, qint64 room) override
    {
        const qint64 left = text_.size() - at_;
        if (left <= 0 || room <= 0) return 0;
        const qint64 n = qMin(qMin(left, room), qint64(1 + random_() % 5000));
        std::memcpy(out, text_.constData() + at_, size_t(n));
        at_ += n;
        return n;
    }

private:
    QByteArray text_;
    qint64 at_ = 0;
    std::mt19937 random_;
};

// The calls and the outcome of a read of the whole text, or of the text in pieces
// through a window of block bytes.
QString read_calls(const QByteArray& xml, int refuse_at, int block, quint32 seed)
{
    recording_handler handler;
    handler.refuse_at = refuse_at;
    pieces_source source(xml, seed);
    const written_form_outcome outcome = block > 0 ? xml_read_written_form(&source, &handler, &handler.line, block)
                                                   : xml_read_written_form(xml, &handler, &handler.line);
    return QStringLiteral("result %1 calls %2\n").arg(int(outcome.result)).arg(outcome.calls) +
           handler.calls.join(QLatin1Char('\n'));
}

// A plane whose outline and hatch are values of many kilobytes, one item odd.
QByteArray long_hatch(const QByteArray& odd_item)
{
    QByteArray outline = "0,0", lines;
    for (int i = 1; i < 800; ++i) outline += "," + QByteArray::number(i * 10) + "," + QByteArray::number(i % 7);
    for (int i = 0; i < 6000; ++i) {
        if (!lines.isEmpty()) lines += ',';
        lines += i == 4321 ? odd_item : QByteArray::number(i * 3 - 9000);
    }
    return "    <groundplane layer=\"CopperTop\" points=\"" + outline +
           "\" net=\"GND\" spacing=\"1000\" grid=\"2000\" style=\"1\" lines=\"" + lines + "\" />\n";
}

} // namespace

class test_xml_written_form : public QObject
{
    Q_OBJECT

    test_window* window = nullptr;

    // Loads the text both ways and compares; gives how the program parsed it.
    xml_sax_handler::parser_used compare_loads(const QByteArray& xml, load_mode mode, const QString& what)
    {
        const load_result fast = load(xml, mode, false);
        const load_result qt = load(xml, mode, true);
        if (fast.state != qt.state) {
            QTest::qFail(qPrintable(what + QStringLiteral(": the loads part\n") +
                                    dump_difference(qt.state, fast.state) + QStringLiteral("\ntext:\n") +
                                    QString::fromUtf8(xml.left(3000))),
                         __FILE__, __LINE__);
        }
        return fast.parsed_by;
    }

private slots:
    void initTestCase()
    {
        reset_program_state();
        window = new test_window;
    }
    void cleanupTestCase()
    {
        delete window;
        window = nullptr;
        QCOMPARE(live_now(), live_counts());
    }

    void written_files_are_read_in_the_written_form()
    {
        const QList<QPair<QString, QByteArray>> texts = written_texts();
        QVERIFY(texts.size() >= 10);
        for (const auto& text : texts) {
            QVERIFY2(!text.second.isEmpty(), qPrintable(text.first));
            QCOMPARE(compare_loads(text.second, mode_for(text.second), text.first),
                     xml_sax_handler::PARSED_IN_WRITTEN_FORM);
            QCOMPARE(compare_loads(text.second, OPEN, text.first + QStringLiteral(" (opened)")),
                     xml_sax_handler::PARSED_IN_WRITTEN_FORM);
            if (QTest::currentTestFailed()) return;
        }
    }

    void texts_at_the_edges_of_the_form_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("in_form");
        const QByteArray node = "    <node index=\"0\" point=\"0,0\" />\n";
        const QByteArray text_at =
            "    <text layer=\"Normal\" point1=\"0,0\" height=\"10\" bold=\"N\" italic=\"N\" "
            "textposition=\"L\" text=";
        // In the form: read without Qt's reader.
        QTest::newRow("a value spread over lines")
            << on_sheet(text_at + "\"one\ntwo\n\nthree\" />\n") << true;
        QTest::newRow("a line feed at a value's ends") << on_sheet(text_at + "\"\nx\n\" />\n") << true;
        QTest::newRow("the five entities")
            << on_sheet(text_at + "\"&amp;&lt;&gt;&quot;&apos;\" />\n") << true;
        QTest::newRow("UTF-8 of two, three and four bytes")
            << on_sheet(text_at + "\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\" />\n") << true;
        QTest::newRow("tab, carriage return and controls in a value")
            << on_sheet(text_at + "\"a\tb\rc\x01\x7F\" />\n") << true;
        QTest::newRow("apostrophes around a value") << on_sheet(text_at + "'say \"hi\"' />\n") << true;
        QTest::newRow("blanks of every kind in tags")
            << on_sheet("    <text\tlayer=\"Normal\"\r point1=\"0,0\" height=\"10\" bold=\"N\" italic=\"N\" "
                        "textposition=\"L\" text=\"t\"\t/>\n")
            << true;
        QTest::newRow("blanks before the end of an end tag")
            << project(board_open + node + "  </document \t>\n") << true;
        QTest::newRow("no declaration")
            << QByteArray("<!DOCTYPE ostrelproject>\n<ostrelproject version=\"1\">\n"
                          "</ostrelproject>\n")
            << true;
        QTest::newRow("no document type line")
            << QByteArray(declaration) + "<ostrelproject version=\"1\">\n</ostrelproject>\n"
            << true;
        QTest::newRow("a root without children") << QByteArray(declaration) + "<ostrelproject/>\n" << true;
        QTest::newRow("everything on one line")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE a><ostrelproject>"
                          "<document name=\"B\" type=\"pcb\"></document></ostrelproject>")
            << true;
        QTest::newRow("an attribute twice")
            << on_board(node + "    <via layerfrom=\"CopperTop\" layerto=\"CopperBottom\" "
                               "node1=\"0\" node1=\"7\" net=\"1\" width=\"1\" "
                               "drill=\"1\" />\n")
            << true;
        QTest::newRow("an element refused") << on_board("    <bogus a=\"1\" />\n") << true;
        QTest::newRow("a value refused on a later line")
            << on_board(node + node + "    <pad layerfrom=\"Nowhere\" />\n") << true;
        QTest::newRow("a hatch of many kilobytes") << on_board(long_hatch("77")) << true;
        QTest::newRow("a hatch of many kilobytes with an empty item") << on_board(long_hatch("")) << true;
        QTest::newRow("a hatch of many kilobytes with a plus sign") << on_board(long_hatch("+77")) << true;
        QTest::newRow("a hatch of many kilobytes with a word") << on_board(long_hatch("x")) << true;
        QTest::newRow("a hatch of many kilobytes beyond the scene") << on_board(long_hatch("-2000001")) << true;
        QTest::newRow("a blank line and blanks at the end")
            << project(board_open + "\n  \t \r\n" + document_close) + " \r\n\t\n"
            << true;
        // Outside the form: Qt's reader reads it from the start, or goes on where the
        // form ends.
        QTest::newRow("a comment") << project("<!-- note -->\n" + board_open + document_close) << false;
        QTest::newRow("a processing instruction")
            << project(board_open + "<?x y?>\n" + document_close) << false;
        QTest::newRow("text between elements") << project(board_open + "words\n" + document_close) << false;
        QTest::newRow("a character reference") << on_sheet(text_at + "\"&#65;\" />\n") << false;
        QTest::newRow("an unknown entity") << on_sheet(text_at + "\"&nbsp;\" />\n") << false;
        QTest::newRow("a byte-order mark in a value") << on_sheet(text_at + "\"a\n\xEF\xBB\xBF"
                                                                            "b\" />\n")
                                                      << false;
        QTest::newRow("U+FFFE in a value") << on_sheet(text_at + "\"a\xEF\xBF\xBE"
                                                                 "b\" />\n")
                                           << false;
        QTest::newRow("malformed UTF-8") << on_sheet(text_at + "\"a\xC3\nb\" />\n") << false;
        QTest::newRow("a zero byte") << on_sheet(text_at + QByteArray("\"a\0b\" />\n", 9)) << false;
        QTest::newRow("a less-than sign in a value") << on_sheet(text_at + "\"a<b\" />\n") << false;
        QTest::newRow("attributes without a blank") << on_board(node + "    <via layerfrom=\"CopperTop\""
                                                                       "layerto=\"CopperBottom\" />\n")
                                                    << false;
        QTest::newRow("blanks around the equals sign")
            << on_board("    <node index = \"0\" point=\"1,2\" />\n") << false;
        QTest::newRow("a line feed inside a tag")
            << on_board("    <node\nindex=\"0\" point=\"1,2\" />\n") << false;
        QTest::newRow("a line feed inside a name")
            << on_board("    <no\nde index=\"0\" point=\"1,2\" />\n") << false;
        QTest::newRow("a mismatched end tag") << project(board_open + "  </documents>\n") << false;
        QTest::newRow("cut short") << project(board_open + node).left(200) << false;
        QTest::newRow("a second root") << project(QByteArray()) + "<ostrelproject/>\n" << false;
        QTest::newRow("an internal subset")
            << QByteArray(declaration) + "<!DOCTYPE x [ <!ENTITY e \"v\"> ]>\n"
                                         "<ostrelproject/>\n"
            << false;
        QTest::newRow("a namespace prefix") << project("  <x:document name=\"B\" type=\"pcb\" />\n") << false;
        QTest::newRow("another declaration")
            << QByteArray("<?xml version=\"1.0\"?>\n<ostrelproject/>\n") << false;
        QTest::newRow("blanks before the declaration") << " " + project(QByteArray()) << false;
        QTest::newRow("nothing") << QByteArray() << false;
        QTest::newRow("blanks only") << QByteArray(" \n\t\n") << false;
    }
    void texts_at_the_edges_of_the_form()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, in_form);
        const xml_sax_handler::parser_used parsed_by =
            compare_loads(xml, OPEN, QString::fromUtf8(QTest::currentDataTag()));
        if (in_form)
            QCOMPARE(parsed_by, xml_sax_handler::PARSED_IN_WRITTEN_FORM);
        else
            QVERIFY(parsed_by != xml_sax_handler::PARSED_IN_WRITTEN_FORM);
        compare_loads(xml, IMPORT_FOR_BOARD,
                      QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(" (import)"));
    }

    // The reader's own checks of values refuse alike however the text is parsed: the
    // fastest way, from the start by Qt's reader, or by Qt's reader from where the form
    // is left.
    void checked_values_are_refused_alike_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("in_form");
        QTest::addColumn<QString>("message"); // a piece of the message, empty when it opens
        const char* const div = "&lt;div&gt;";
        const char* const div_end = "&lt;/div&gt;";
        const char* const cell = "&lt;table&gt;&lt;tr&gt;&lt;td&gt;";
        const char* const cell_end = "&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;";
        const QString grid = QStringLiteral("Wrong attribute value (grid=");
        const QString html = QStringLiteral("Wrong attribute value (html=");
        QTest::newRow("a plane grid of 1000") << on_board(plane("1000")) << true << QString();
        QTest::newRow("a plane grid of 999") << on_board(plane("999")) << true << grid;
        QTest::newRow("a plane grid of 0") << on_board(plane("0")) << true << grid;
        QTest::newRow("a plane grid of 999 after a comment")
            << project("<!-- c -->\n" + board_open + plane("999") + document_close) << false << grid;
        QTest::newRow("an Info document 100 elements deep")
            << project(info_nested(div, div_end, 100)) << true << QString();
        QTest::newRow("an Info document 101 elements deep")
            << project(info_nested(div, div_end, 101)) << true << html;
        QTest::newRow("an Info document 8 tables deep")
            << project(info_nested(cell, cell_end, 8)) << true << QString();
        QTest::newRow("an Info document 9 tables deep")
            << project(info_nested(cell, cell_end, 9)) << true << html;
        QTest::newRow("an Info document over lines, 101 deep")
            << project(info_nested("&lt;ul&gt;\n", "&lt;/ul&gt;\n", 101)) << true << html;
        QTest::newRow("an Info document 101 deep after a comment")
            << project("<!-- c -->\n" + info_nested(div, div_end, 101)) << false << html;
        QTest::newRow("an Info document 101 deep with a character reference")
            << project(info_nested("&#60;div&gt;", div_end, 101)) << false << html;
    }
    void checked_values_are_refused_alike()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, in_form);
        QFETCH(QString, message);
        const load_result fast = load(xml, OPEN, false);
        const load_result qt = load(xml, OPEN, true);
        QCOMPARE(fast.state, qt.state);
        if (in_form)
            QCOMPARE(fast.parsed_by, xml_sax_handler::PARSED_IN_WRITTEN_FORM);
        else
            QVERIFY(fast.parsed_by != xml_sax_handler::PARSED_IN_WRITTEN_FORM);
        if (message.isEmpty())
            QVERIFY2(fast.state.startsWith(QStringLiteral("loaded=1")), qPrintable(fast.state.left(2000)));
        else
            QVERIFY2(fast.state.startsWith(QStringLiteral("loaded=0")) && fast.state.contains(message),
                     qPrintable(fast.state.left(2000)));
    }

    // A text read in pieces through a small window gives the calls, lines, attributes
    // and outcome of the whole text read at once: tags, values, names, line feeds and
    // UTF-8 sequences cross the end of the window at every place, the form is left at
    // random places, and the handler refuses calls.
    void texts_read_in_pieces_as_read_whole()
    {
        const quint32 seed = seed_or_environment(6101);
        std::mt19937 random(seed);
        QList<QByteArray> bases;
        for (const auto& text : written_texts()) bases << text.second;
        bases << on_board(long_hatch("77")) << on_board(long_hatch("+1"))
              << on_sheet("    <text layer=\"Normal\" point1=\"0,0\" height=\"10\" bold=\"N\" italic=\"N\" "
                          "textposition=\"L\" text=\"one\ntwo &amp; \xC3\xA9 \xF0\x9F\x98\x80\" />\n");
        int read_whole = 0, left = 0;
        for (int b = 0; b < bases.size(); ++b) {
            for (int i = 0; i < 40; ++i) {
                const QByteArray xml = i == 0 ? bases.at(b) : mutated(bases.at(b), random);
                const int refuse_at = i % 5 == 4 ? int(random() % 200) : -1;
                const QString whole = read_calls(xml, refuse_at, 0, 0);
                (whole.startsWith(QLatin1String("result 0")) ? read_whole : left)++;
                for (const int block : {1, 7, 100, 4096}) {
                    const QString pieces = read_calls(xml, refuse_at, block, random());
                    QVERIFY2(pieces == whole, qPrintable(seed_text(seed) + QStringLiteral(", text %1, mutant %2, "
                                                                                          "block %3: %4 against %5")
                                                                               .arg(b)
                                                                               .arg(i)
                                                                               .arg(block)
                                                                               .arg(pieces.left(200), whole.left(200))));
                }
            }
        }
        QVERIFY(read_whole > 20);
        QVERIFY(left > 100);
    }

    void mutated_texts_read_as_qt_reads_them()
    {
        const quint32 seed = seed_or_environment(4901);
        std::mt19937 random(seed);
        QList<QByteArray> bases;
        for (const auto& text : written_texts()) bases << text.second;
        bases << on_sheet("    <text layer=\"Normal\" point1=\"0,0\" height=\"10\" bold=\"N\" italic=\"N\" "
                          "textposition=\"L\" text=\"one\ntwo &amp; \xC3\xA9\" />\n");
        // The checks of plane grids and of Info documents' depth, just within their limits.
        bases << project(
            board_open + plane("1000") + document_close + info_nested("&lt;div&gt;", "&lt;/div&gt;", 99) +
            info_nested("&lt;table&gt;&lt;tr&gt;&lt;td&gt;", "&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;", 8));
        int counts[3] = {};
        const int per_base = 260;
        for (int b = 0; b < bases.size(); ++b) {
            for (int i = 0; i < per_base; ++i) {
                const QByteArray xml = mutated(bases.at(b), random);
                const load_mode mode = random() % 4 == 0 ? IMPORT_FOR_BOARD : mode_for(bases.at(b));
                const xml_sax_handler::parser_used parsed_by = compare_loads(
                    xml, mode, seed_text(seed) + QStringLiteral(", text %1, mutant %2").arg(b).arg(i));
                if (QTest::currentTestFailed()) return;
                ++counts[parsed_by];
            }
        }
        // Each way is taken many times: the form kept to the end, left on the way, or left
        // before the first element.
        qInfo("by Qt's reader alone %d, in the written form %d, in part %d", counts[0], counts[1], counts[2]);
        QVERIFY(counts[xml_sax_handler::PARSED_BY_QT] > 20);
        QVERIFY(counts[xml_sax_handler::PARSED_IN_WRITTEN_FORM] > 100);
        QVERIFY(counts[xml_sax_handler::PARSED_IN_PART_BY_QT] > 100);
    }
};

OSTREL_TEST_MAIN(test_xml_written_form)
#include "test_xml_written_form.moc"
