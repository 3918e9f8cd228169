// The writer's text: line layout and quoting, the byte-exact file of a small project,
// and what it writes for model states that a plain walk would get wrong (nodes the
// list lacks, characters XML forbids, the date of changed sheets, failed saves).
#include "support/file_contents.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"

#include "app/file_saving.h"
#include "app/globals.h"
#include "model/settings_table.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "files/xml_reader.h"
#include "files/xml_writer.h"
#include "model/scene.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUndoCommand>

#include <algorithm>
#include <iterator>

using namespace ostrel_test;

namespace {

// A node gives the object its point and takes it as terminal, an owner lists it, and the scene
// gets it last. Without a node, point1 is left for the caller to set.
object_data* add_object(document_fixture& d, quint8 kind, quint8 layer, node_data* at = nullptr,
                        myComponent* owner = nullptr)
{
    object_data* o = new object_data(kind);
    o->layerfrom = o->layerto = layer;
    if (at) {
        o->node1 = at;
        o->point1 = at->point;
        at->terminal = o;
    }
    if (owner) owner->append_object(o);
    d.scene->insert_object(o);
    return o;
}

// The golden project: a sheet with two nodes, a wire, a ground symbol and a one-pin
// resistor; a board with one footprint holding a pad, a track and a via; an Info
// document.
void build_small_project(win_main* w)
{
    // Two tests compare this project with small_project.xml byte for byte, so a change to a value,
    // or to the order in which objects are added, may need the same change in that file.
    file_type = FILE_PROJECT;
    w->add_document(0, QStringLiteral("Sheet 1"));
    {
        document_fixture d(active_view, active_scene);
        d.view->page_width = 1169289;
        d.view->page_height = 826770;
        // The second title needs escaping. The fifth is the date, which stays as it is because
        // nothing is pushed on the sheet's undo stack.
        const char* titles[5] = {"Ostrel", "Small & <golden>", "G-1", "A", "5 March 2024"};
        for (int i = 0; i < 5; ++i) d.view->title_texts[i]->text = QString::fromUtf8(titles[i]);
        node_data* a = d.node(10000, 10000);
        node_data* b = d.node(30000, 10000);
        d.wire(a, b, LAYER_WIRE, 1000);
        // The ground symbol sits on the wire's second node and the resistor's pin on the first, so
        // the wire and these objects refer to the same node indexes.
        object_data* gnd = add_object(d, OBJ_POWER, LAYER_WIRE, b);
        gnd->text = QStringLiteral("GND");
        gnd->textposition = POS_LEFT;
        gnd->shape = POWER_GROUND;
        gnd->fillpolygon = 1;
        myComponent* r = d.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("10k"));
        r->idstamp = 1;
        r->footprintlink = QStringLiteral("R0805.pff");
        r->anchorpoint = QPoint(10000, 10000);
        object_data* pin = d.pin(r, a, 1, QStringLiteral("A"), POS_LEFT);
        pin->layerfrom = pin->layerto = LAYER_WIRE;
        pin->shape = PIN_LINE;
        object_data* ident = add_object(d, OBJ_IDENT, LAYER_NORMAL, nullptr, r);
        ident->point1 = QPoint(5000, 5000);
        ident->textposition = POS_RIGHT;
        object_data* value = add_object(d, OBJ_VALUE, LAYER_NORMAL, nullptr, r);
        value->point1 = QPoint(5000, 15000);
        value->textposition = POS_BOTTOM;
    }
    w->add_document(1, QStringLiteral("Board 1"));
    {
        document_fixture d(active_view, active_scene);
        d.view->origin[0] = -50000;
        d.view->origin[1] = 25000;
        d.view->ground_plane_sketch_mode = 0;
        node_data* p = d.node(0, 0);
        node_data* v = d.node(20000, 0);
        // Nets are set on the nodes; the pad and the via get theirs through the node they stand
        // on.
        p->net_id = 1;
        v->net_id = 1;
        myComponent* fp = d.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("10k"));
        fp->idstamp = 1;
        fp->footprintlink = QStringLiteral("R0805.pff");
        d.pad(fp, p, 1, 6000, 4000, 3149, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, PAD_RECTANGLE);
        object_data* ident = add_object(d, OBJ_IDENT, LAYER_SILK_TOP, nullptr, fp);
        ident->point1 = QPoint(-3000, -5000);
        ident->font_height = 8;
        ident->textposition = POS_RIGHT;
        d.wire(p, v, LAYER_COPPER_TOP, 1500);
        d.via(v, 5511, 3149);
    }
    w->add_document(2, QStringLiteral("Info 1"));
    // The file holds the HTML that Qt makes of this text, not the bare word, so the expected file
    // also depends on the form of QTextEdit::toHtml.
    active_editor->setPlainText(QStringLiteral("Notes"));
}

// What the writer reads of a document, into a plain record that no view holds. The
// record points at the document's components, nodes, scene and texts; it owns none.
void design_data_of(const document_data& from, document_data* to)
{
    // The undo state is not part of this record. The caller hands it over separately, as can_undo
    // of the written_document.
    to->name = from.name;
    to->is_schematic = from.is_schematic;
    to->origin[0] = from.origin[0];
    to->origin[1] = from.origin[1];
    to->page_width = from.page_width;
    to->page_height = from.page_height;
    to->library_component = from.library_component;
    // The lists are copied but the components and nodes they point at are shared, so the source
    // document must stay open as long as the record is used.
    to->components = from.components;
    to->nodes = from.nodes;
    to->scene = from.scene;
    // An array member cannot be assigned as a whole, so its five pointers are copied one by one.
    // The texts stay shared: a change through one side shows on the other.
    std::copy(std::begin(from.title_texts), std::end(from.title_texts), std::begin(to->title_texts));
    to->ground_plane_sketch_mode = from.ground_plane_sketch_mode;
}

} // namespace

class test_xml_writer : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Qt Test runs this before each test function and each data row, so no row sees the documents
    // or settings of the one before.
    void init() { reset_program_state(); }

    // Qt Test finds a test's rows by its name with _data added. Two tests share the rows, so both
    // data functions call quote_rows.
    void quote_data() { quote_rows(); }
    static void quote_rows()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("markup characters")
            << QStringLiteral("a<b&c\"d>e") << QStringLiteral("\"a&lt;b&amp;c&quot;d&gt;e\"");
        // Values stand in double quotes, so an apostrophe cannot end one and needs no escape.
        QTest::newRow("apostrophe unchanged") << QStringLiteral("it's") << QStringLiteral("\"it's\"");
        // The text is taken literally: an ampersand is escaped even where it already begins an
        // entity, so reading gives back the four characters &lt; and not a single <.
        QTest::newRow("an entity is escaped again")
            << QStringLiteral("&lt;") << QStringLiteral("\"&amp;lt;\"");
        QTest::newRow("tab, line feed, return kept")
            << QStringLiteral("a\tb\nc\rd") << QStringLiteral("\"a\tb\nc\rd\"");
        // The literal is split because a hex escape takes in as many hex digits as follow: "\x01b"
        // would be the one character 0x1b. The characters 0x01 and 0x1f are dropped, while 0x7f
        // stays.
        QTest::newRow("other controls dropped") << QStringLiteral("a\x01"
                                                                  "b\x1f"
                                                                  "c\x7f")
                                                << QStringLiteral("\"ab"
                                                                  "c\x7f\"");
        // Built from QChar values, as a string literal may not name a lone surrogate. 0xD800 is
        // followed by b instead of a low half, and 0xDC00 has no high half before it.
        QTest::newRow("non-characters and lone surrogates dropped")
            << (QStringLiteral("a") + QChar(0xFFFE) + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00))
            << QStringLiteral("\"ab\"");
        // The last character lies above U+FFFF and takes a surrogate pair in a QString. Both
        // halves must stay, unlike the lone ones in the row above.
        QTest::newRow("non-ASCII unchanged")
            << QStringLiteral("Ω µ \U0001D11E") << QStringLiteral("\"Ω µ \U0001D11E\"");
        // A null string still gives the pair of quotes, so the attribute is never left without a
        // value.
        QTest::newRow("empty") << QString() << QStringLiteral("\"\"");
    }

    void quote()
    {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QCOMPARE(xml_writer::quote(text), quoted);
    }

    // Texts of objects and components are written straight into the file's bytes: they
    // come out as quote gives them, in UTF-8, whatever they hold.
    void texts_in_elements_are_quoted_like_quote_data() { quote_rows(); }
    void texts_in_elements_are_quoted_like_quote()
    {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        test_window w;
        file_type = FILE_PROJECT;
        w->add_document(0, QStringLiteral("Sheet"));
        document_fixture d(active_view, active_scene);
        // One text is put in four places: a text object, the alias and the value of a component,
        // and the name of a pin.
        object_data* t = d.text(0, 0, text, LAYER_NORMAL);
        t->textposition = POS_LEFT;
        myComponent* r = d.component(text, QStringLiteral("R1"), text);
        d.pin(r, d.node(0, 0), 1, text, POS_LEFT);
        const QString path = dir.filePath(QStringLiteral("texts.osp"));
        QVERIFY(save_design_file(path, FILE_PROJECT, version_string));
        const QByteArray xml = unpacked(path);
        // The quoted form brings its own quote marks, so the searches below add none around it.
        const QByteArray q = quoted.toUtf8();
        // The height 10 and the plain style are what d.text gives the object; the position is set
        // above.
        QVERIFY2(xml.contains("<text layer=\"Normal\" point1=\"0,0\" text=" + q +
                              " height=\"10\" bold=\"N\" italic=\"N\" textposition=\"L\" />\n"),
                 xml.constData());
        QVERIFY2(xml.contains(" alias=" + q + " name=\"R1\" value=" + q + " pinnumbervisible="),
                 xml.constData());
        QVERIFY2(xml.contains(" number=\"1\" name=" + q + " textposition=\"L\""), xml.constData());
    }

    // Numbers are written straight into the file's bytes too, as QString::number
    // writes them, down to the 32-bit extremes.
    void numbers_in_elements_are_written_as_decimals()
    {
        test_window w;
        file_type = FILE_PROJECT;
        w->add_document(1, QStringLiteral("Board"));
        document_fixture d(active_view, active_scene);
        // The lowest 32-bit number has no positive counterpart of the same size, so code that
        // drops the sign first and then writes the digits would fail on it.
        node_data* far = d.node(INT32_MIN, INT32_MAX);
        d.via(far, -7, 0);
        far->net_id = -1;
        // The fraction is cut towards zero: -2.9 is written as -2, where rounding down would give
        // -3.
        d.wire(far, d.node(0, 0), LAYER_COPPER_TOP, -2.9);
        object_data* line = add_object(d, OBJ_POLYLINE, LAYER_BOARD);
        line->points = {{-1, 0}, {10, -100000}, {INT32_MAX, INT32_MIN}};
        // Far beyond an int, where a plain conversion is undefined in C++. The file gets the
        // largest int, 2147483647.
        line->penwidth = 1e12;
        object_data* label = add_object(d, OBJ_TEXT, LAYER_SILK_TOP);
        // The lowest value of a qint8, with the same trouble on negation as the lowest int.
        label->font_height = -128;
        label->point1 = QPoint(-2000000, 2000000);
        const QString path = dir.filePath(QStringLiteral("numbers.osp"));
        QVERIFY(save_design_file(path, FILE_PROJECT, version_string));
        const QByteArray xml = unpacked(path);
        QVERIFY2(xml.contains("    <node index=\"0\" point=\"-2147483648,2147483647\" />\n"),
                 xml.constData());
        QVERIFY2(xml.contains("<via layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"0\" net=\"-1\" "
                              "width=\"-7\" drill=\"0\" />\n"),
                 xml.constData());
        QVERIFY2(xml.contains("<wire layer=\"CopperTop\" node1=\"0\" node2=\"1\" penwidth=\"-2\" />\n"),
                 xml.constData());
        // The points are written as one flat list, x and y in turn, without brackets or a
        // separator between pairs.
        QVERIFY2(xml.contains("<polyline layer=\"Board\" points=\"-1,0,10,-100000,2147483647,-2147483648\" "
                              "penwidth=\"2147483647\" />\n"),
                 xml.constData());
        QVERIFY2(
            xml.contains("<text layer=\"SilkTop\" point1=\"-2000000,2000000\" text=\"\" height=\"-128\" "),
            xml.constData());
    }

    // The writer's table of node indexes answers as QHash does: addresses as nodes and
    // node fields lie (close together, eight bytes apart, and scattered), inserted twice
    // and looked up present and absent, across the table's growth.
    void the_node_index_table_answers_as_a_hash_does()
    {
        // The fixed seed makes each run use the same keys, so a failure can be repeated.
        QRandomGenerator random(7);
        // Even the largest of these sizes is far below the number of keys inserted, so the table
        // has to grow in each round.
        for (int expected : {0, 1, 100, 5000}) {
            address_index table;
            table.clear(expected);
            QHash<const void*, int> reference;
            std::vector<const void*> keys;
            // Made-up addresses, used as numbers only and never followed. The base is a multiple
            // of 8, as the addresses of real nodes would be.
            const quintptr base = 0x7f0000001000;
            for (int i = 0; i < 40000; ++i) {
                // About a third of the keys run on in steps of eight bytes; the others fall on
                // random steps within 8 MiB, since 8 * 2^20 bytes is that span. The two ranges
                // overlap, so some keys come up twice.
                const quintptr at = random.bounded(3) == 0 ? base + 8 * quintptr(i)
                                                           : base + 8 * quintptr(random.bounded(1 << 20));
                keys.push_back(reinterpret_cast<const void*>(at));
            }
            for (size_t i = 0; i < keys.size(); ++i) {
                // The reference keeps the first value of a repeated key. The table must do the
                // same and return false for the repeat, or the lookups below differ.
                const bool fresh = !reference.contains(keys[i]);
                if (fresh) reference.insert(keys[i], int(i));
                QCOMPARE(table.insert(keys[i], int(i)), fresh);
            }
            for (int probe = 0; probe < 80000; ++probe) {
                // The first 40000 probes look up keys that were inserted. The others lie four
                // bytes off the eight-byte steps, so they can match no key and must give -1.
                const void* key = probe < 40000 ? keys[size_t(probe)]
                                                : reinterpret_cast<const void*>(base + 8 * quintptr(probe) + 4);
                QCOMPARE(table.value(key, -1), reference.value(key, -1));
            }
        }
    }

    void lines_are_indented_and_collected_as_utf8()
    {
        xml_writer writer;
        // The line is given without its angle brackets and line feed; write_line adds both.
        writer.line = QStringLiteral("?xml version=\"1.0\" encoding=\"UTF-8\"?");
        writer.write_line();
        // Two blanks go in front for each level, so depth 2 gives four.
        writer.depth = 2;
        writer.line = QStringLiteral("node index=") + xml_writer::quote_int(2) + QStringLiteral(" point=") +
                      xml_writer::quote(QStringLiteral("100,200")) + QStringLiteral(" /");
        writer.write_line();
        // After the call line holds the finished text with its indentation, so it must be assigned
        // anew before the next write_line.
        QCOMPARE(writer.line, QStringLiteral("    <node index=\"2\" point=\"100,200\" />\n"));
        // A negative depth gives no indentation at all.
        writer.depth = -1;
        writer.line = QStringLiteral("/Ω");
        writer.write_line();
        // The text is collected as bytes: the Ω of the last line has become the two UTF-8 bytes CE
        // A9.
        QCOMPARE(writer.xml, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "    <node index=\"2\" point=\"100,200\" />\n"
                                        "</\xce\xa9>\n"));
        QCOMPARE(xml_writer::quote_int(-7), QStringLiteral("\"-7\""));
    }

    // The whole file of a small project, byte for byte.
    void small_project_is_written_exactly()
    {
        test_window w;
        build_small_project(w.window);
        const QString path = dir.filePath(QStringLiteral("small.osp"));
        QVERIFY(save_design_file(path, FILE_PROJECT, version_string));
        const QByteArray expected =
            file_bytes(source_path(QStringLiteral("tests/files/fixtures/small_project.xml")));
        // An expected file that cannot be read should fail here and not as a long difference
        // further down.
        QVERIFY(!expected.isEmpty());
        const QByteArray written = unpacked(path);
        // The written bytes are kept for comparison by hand before QCOMPARE ends the test on a
        // mismatch.
        if (written != expected) {
            QFile out(artifact_path(QStringLiteral("small_project.written.xml")));
            if (out.open(QIODevice::WriteOnly)) out.write(written);
        }
        QCOMPARE(written, expected);
    }

    // The writer takes the documents it is handed, as plain design data in the order
    // given, and touches no window: the same small project, handed over as copies of
    // its documents' data with the Info document's name and text, gives the same bytes.
    void design_data_handed_to_the_writer_is_written_exactly()
    {
        test_window w;
        build_small_project(w.window);
        // The list built below must match the tabs in number and order, since the result is
        // compared with the file that the window's own save gives.
        QCOMPARE(w->document_tabs->count(), 3);
        // Both records are locals that the written documents point at, so they have to outlive the
        // last save_file call.
        document_data sheet;
        document_data board;
        design_data_of(*schematic_views.at(0), &sheet);
        design_data_of(*board_view, &board);
        written_file contents;
        contents.kind = FILE_PROJECT;
        written_document d;
        // The kinds are the numbers add_document takes: 0 for a sheet, 1 for a board, 2 for an
        // Info document.
        d.kind = 0;
        d.data = &sheet;
        contents.documents.append(d);
        // append stored a copy, so d can be filled again for the board without touching the
        // sheet's entry.
        d.kind = 1;
        d.data = &board;
        contents.documents.append(d);
        written_document info;
        info.kind = 2;
        // An Info document has no data record. Its name, kept as the editor's object name, and its
        // HTML are handed over as strings.
        info.info_name = info_editors.at(0)->objectName();
        info.info_html = info_editors.at(0)->toHtml();
        contents.documents.append(info);
        // A tab of no known document writes nothing.
        contents.documents.append(written_document());

        const QString path = dir.filePath(QStringLiteral("handed.osp"));
        message_recorder messages;
        xml_writer writer;
        QString message;
        QVERIFY(writer.save_file(path, contents, version_string, &message));
        QVERIFY(message.isEmpty());
        // can_undo has not been set so far, so the stored date is written and there is nothing to
        // refresh.
        QVERIFY(writer.date_refreshes.isEmpty());
        QCOMPARE(unpacked(path), file_bytes(source_path(QStringLiteral("tests/files/fixtures/small_project.xml"))));

        // A sheet that can undo gets today's date in the file, and the refresh names it;
        // the writer leaves the document itself as it was.
        contents.documents[0].can_undo = true;
        QVERIFY(writer.save_file(path, contents, version_string, &message));
        const QString today = QLocale::system().toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
        QCOMPARE(writer.date_refreshes.size(), 1);
        // The number is the document's place in contents.documents, which tells the caller whose
        // date to replace.
        QCOMPARE(writer.date_refreshes.at(0).document, 0);
        QCOMPARE(writer.date_refreshes.at(0).date, today);
        QVERIFY(unpacked(path).contains(("date=" + xml_writer::quote(today)).toUtf8()));
        // This text object is shared with the open sheet, so the old date here shows that the
        // writer changed neither. Taking over the new date is left to the caller, as
        // save_design_file does after a successful save.
        QCOMPARE(sheet.title_texts[4]->text, QStringLiteral("5 March 2024"));

        // A failed write gives the message and shows nothing.
        const QString blocked = dir.filePath(QStringLiteral("no/such/folder/x.osp"));
        QVERIFY(!writer.save_file(blocked, contents, version_string, &message));
        QVERIFY(message.startsWith(QStringLiteral("Cannot write file %1:\n").arg(blocked)));
        QVERIFY(message.endsWith(QLatin1Char('.')));
        // can_undo is still set and the save before left one refresh, so the list must have been
        // emptied: a failed save gives the caller no date to take over.
        QVERIFY(writer.date_refreshes.isEmpty());
        // Covers the three saves above, the failed one included. The writer hands its message
        // back, and showing it is up to the caller.
        QCOMPARE(messages.count(), 0);
    }

    void a_project_without_documents_holds_its_settings_only()
    {
        test_window w;
        file_type = FILE_PROJECT;
        const QString path = dir.filePath(QStringLiteral("empty.osp"));
        QVERIFY(save_design_file(path, FILE_PROJECT, version_string));
        // The last line ends with a line feed, so split gives an empty fifth part.
        const QList<QByteArray> lines = unpacked(path).split('\n');
        QCOMPARE(lines.size(), 5); // four lines and the text after the last line feed
        QCOMPARE(lines.at(1), QByteArray("<!DOCTYPE ostrelproject>"));
        QVERIFY(lines.at(2).startsWith("<ostrelproject version=\"1.4.6\" SCH_colour_background=\"#646464\""));
        QVERIFY(lines.at(2).endsWith(" PCB_ident_height=\"8\">"));
        // One of these is the version, the others are settings. Writing one more setting changes
        // the number.
        QCOMPARE(lines.at(2).count('='), 62);
        QCOMPARE(lines.at(3), QByteArray("</ostrelproject>"));
        QCOMPARE(lines.at(4), QByteArray());
    }

    void another_file_type_writes_the_declaration_alone()
    {
        const QString path = dir.filePath(QStringLiteral("none.osp"));
        // A type the writer has no root element for still counts as a successful save.
        QVERIFY(save_design_file(path, 7, version_string));
        QCOMPARE(unpacked(path), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    }

    // An object may point at a node that its document's list lacks, or at none: the file
    // gets a node for it, never an index the reader refuses.
    void nodes_missing_from_the_list_are_written_too()
    {
        test_window w;
        file_type = FILE_PROJECT;
        w->add_document(1, QStringLiteral("Board"));
        document_fixture d(active_view, active_scene);
        node_data* listed = d.node(1000, 2000);
        // Made without d.node, so the document's node list does not hold it and the test must
        // delete it itself.
        node_data* stray = node_new();
        stray->point = QPoint(7000, 8000);
        object_data* track = d.wire(listed, stray, LAYER_COPPER_TOP, 1500);
        // Added without a node, so the writer has only point1 to make one from.
        object_data* via = add_object(d, OBJ_VIA, LAYER_COPPER_TOP);
        // add_object puts one layer in both fields, and a via spans two.
        via->layerto = LAYER_COPPER_BOTTOM;
        via->point1 = QPoint(-3000, 4000);
        via->width = via->height = 5511;
        const QString path = dir.filePath(QStringLiteral("stray.osp"));
        QVERIFY(save_design_file(path, FILE_PROJECT, version_string));
        const QByteArray xml = unpacked(path);
        // Listed nodes keep the first indexes. The track's stray node follows as 1, then the node
        // made from the via's point as 2.
        QVERIFY(xml.contains("    <node index=\"0\" point=\"1000,2000\" />\n"
                             "    <node index=\"1\" point=\"7000,8000\" />\n"
                             "    <node index=\"2\" point=\"-3000,4000\" />\n"));
        QVERIFY(xml.contains("<wire layer=\"CopperTop\" node1=\"0\" node2=\"1\" penwidth=\"1500\" />"));
        QVERIFY(xml.contains("<via layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"2\" net=\"0\""));
        // -1 would stand for a node that was not found.
        QVERIFY(!xml.contains("\"-1\""));
        // The stray node belongs to no list, so nothing else deletes it.
        track->node2 = nullptr;
        delete stray;
    }

    void a_save_that_fails_changes_neither_the_file_nor_the_date()
    {
        test_window w;
        file_type = FILE_PROJECT;
        w->add_document(0, QStringLiteral("Sheet"));
        myGraphicsView* sheet = active_view;
        sheet->title_texts[4]->text = QStringLiteral("1 April 2001");
        // The command does nothing when undone; it is there so that canUndo is true and the sheet
        // counts as changed.
        sheet->undo_stack.push(new QUndoCommand(QStringLiteral("change")));
        QVERIFY(sheet->undo_stack.canUndo());

        const QString path = dir.filePath(QStringLiteral("kept.osp"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Contents that are not a project, so the successful save below has to replace an existing
        // file completely.
        old.write("old bytes");
        old.close();
        // A folder in place of the temporary file's folder: the write cannot succeed.
        const QString blocked = dir.filePath(QStringLiteral("no/such/folder/x.osp"));
        message_recorder messages;
        QVERIFY(!save_design_file(blocked, FILE_PROJECT, version_string));
        // Unlike the writer alone, save_design_file shows the failure itself, in one message.
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
        QVERIFY(messages.last().text.startsWith(QStringLiteral("Cannot write file %1:\n").arg(blocked)));
        // The sheet could be undone, so a new date was due. It must reach the title only once the
        // file has been written.
        QCOMPARE(sheet->title_texts[4]->text, QStringLiteral("1 April 2001"));

        QVERIFY(save_design_file(path, FILE_PROJECT, version_string));
        const QString today = QLocale::system().toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
        QCOMPARE(sheet->title_texts[4]->text, today);
        QVERIFY(unpacked(path).contains(("date=" + xml_writer::quote(today)).toUtf8()));
    }

    void a_sheet_without_changes_keeps_its_stored_date()
    {
        test_window w;
        file_type = FILE_PROJECT;
        w->add_document(0, QStringLiteral("Sheet"));
        // Setting the text directly leaves the undo stack empty, so the save treats the sheet as
        // unchanged.
        active_view->title_texts[4]->text = QStringLiteral("1 April 2001");
        const QString path = dir.filePath(QStringLiteral("same.osp"));
        QVERIFY(save_design_file(path, FILE_PROJECT, version_string));
        QVERIFY(unpacked(path).contains("date=\"1 April 2001\""));
        QCOMPARE(active_view->title_texts[4]->text, QStringLiteral("1 April 2001"));
    }

    // In a symbol file every object of the document stands inside the symbol, with the
    // document's nodes first; in sketch mode no plane carries its hatch.
    void library_files_hold_the_whole_document_in_the_part()
    {
        test_window w;
        file_type = FILE_FOOTPRINT;
        w->add_document(1, QStringLiteral("SOT23"));
        document_fixture d(active_view, active_scene);
        d.view->library_component->alias = QStringLiteral("Q");
        d.view->library_component->footprintlink = QStringLiteral("SOT23.pff");
        node_data* n = d.node(0, 0);
        // The pad has no owner, yet it is expected inside the footprint element: in a library file
        // the whole document is the part.
        d.pad(nullptr, n, 1, 3000, 3000, 0, LAYER_COPPER_TOP, LAYER_COPPER_TOP, PAD_ROUNDED_RECTANGLE);
        object_data* plane = add_object(d, OBJ_GROUNDPLANE, LAYER_COPPER_TOP);
        plane->points = {QPoint(0, 0), QPoint(100, 0), QPoint(100, 100)};
        // The plane does have a hatch, so the missing lines attribute in the expected text comes
        // from sketch mode and not from an empty list.
        plane->lines = {QPoint(1, 1), QPoint(2, 2)};
        d.view->ground_plane_sketch_mode = 1;
        const QString path = dir.filePath(QStringLiteral("SOT23.pff"));
        QVERIFY(save_design_file(path, FILE_FOOTPRINT, version_string));
        // The id stamp, the name U*** and the value are what a new library part starts with. The
        // pad has no net attribute here, while the plane keeps its own net even when empty.
        QCOMPARE(unpacked(path),
                 QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE ostrelpcbsymbol>\n"
                            "<ostrelpcbsymbol version=\"1.4.6\">\n"
                            "  <footprint  idstamp=\"0\" alias=\"Q\" name=\"U***\" value=\"Value\" "
                            "footprintlink=\"SOT23.pff\">\n"
                            "    <node index=\"0\" point=\"0,0\" />\n"
                            "    <pad layerfrom=\"CopperTop\" layerto=\"CopperTop\" node1=\"0\" "
                            "number=\"1\" shape=\"RR\" width=\"3000\" height=\"3000\" drill=\"0\" />\n"
                            "    <groundplane layer=\"CopperTop\" points=\"0,0,100,0,100,100\" "
                            "net=\"\" spacing=\"0\" grid=\"0\" style=\"0\" />\n"
                            "  </footprint>\n"
                            "</ostrelpcbsymbol>\n"));
    }
};

// As the class is declared in this .cpp, its moc include has to follow for the slots to be found.
OSTREL_TEST_MAIN(test_xml_writer)
#include "test_xml_writer.moc"
