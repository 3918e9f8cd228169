// The reader on files that the writer would never produce: each bad file gives its one
// message with the line it was found on and leaves nothing open; a bad part loaded for
// the preview leaves the open project alone. And the reading rules of library files,
// imports, nodes and ground planes, on small hand-written files.
#include "support/cpu_clock.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/settings_table.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "app/win_main_read_target.h"
#include "editor/view.h"
#include "files/container.h"
#include "files/xml_reader.h"
#include "files/xml_writer.h"
#include "model/component.h"
#include "model/scene.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cmath>

using namespace ostrel_test;

namespace {

const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

QByteArray project(const QByteArray& body, const QByteArray& root_attributes = QByteArray())
{
    return declaration + QByteArray("<!DOCTYPE ostrelproject>\n<ostrelproject version=\"1.4.6\"") +
           root_attributes + ">\n" + body + "</ostrelproject>\n";
}

QByteArray symbol_file(const QByteArray& body)
{
    return declaration + QByteArray("<!DOCTYPE ostrelschsymbol>\n<ostrelschsymbol version=\"1.4.6\">\n") +
           body + "</ostrelschsymbol>\n";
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
const QByteArray two_nodes =
    "    <node index=\"0\" point=\"0,0\" />\n    <node index=\"1\" point=\"100,0\" />\n";

QByteArray on_sheet(const QByteArray& lines)
{
    return project(sheet_open + lines + document_close);
}

QByteArray on_board(const QByteArray& lines)
{
    return project(board_open + lines + document_close);
}

QString write_packed(const QTemporaryDir& dir, const QString& name, const QByteArray& xml)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(container_pack(xml));
    return path;
}

QByteArray entity_bomb()
{
    QByteArray dtd = "<!DOCTYPE ostrelproject [\n<!ENTITY a "
                     "\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n";
    char previous = 'a';
    for (char e = 'b'; e <= 'k'; ++e, ++previous) {
        dtd += "<!ENTITY ";
        dtd += e;
        dtd += " \"";
        for (int i = 0; i < 10; ++i) dtd += QByteArray("&") + previous + ";";
        dtd += "\">\n";
    }
    dtd += "]>\n";
    return declaration + dtd + "<ostrelproject version=\"&k;\">\n</ostrelproject>\n";
}

// While alive, library parts load into the part preview as board parts; when it goes,
// the preview is emptied again and the document active before is active again.
class loading_into_part_preview
{
public:
    loading_into_part_preview() : view_(active_view), scene_(active_scene)
    {
        active_view = part_preview_view;
        active_scene = part_preview_scene;
        part_preview_view->is_schematic = 0;
    }
    ~loading_into_part_preview()
    {
        part_preview_scene->clear_objects();
        qDeleteAll(part_preview_view->nodes);
        part_preview_view->view_clear_components();
        part_preview_view->is_schematic = 1;
        active_view = view_;
        active_scene = scene_;
    }
    loading_into_part_preview(const loading_into_part_preview&) = delete;
    loading_into_part_preview& operator=(const loading_into_part_preview&) = delete;

private:
    myGraphicsView* view_;
    myGraphicsScene* scene_;
};

// The grid footprint of the linear-time test as read into the part preview: one part of
// all the pads and its ident, bounded by their union.
void check_grid_part(bool read, int messages, int pads)
{
    QVERIFY(read);
    QCOMPARE(messages, 0);
    QCOMPARE(part_preview_view->components.size(), 1);
    const myComponent* part = part_preview_view->components.first();
    QCOMPARE(part->objects.size(), pads + 1);
    QRect united;
    for (const object_data* o : part->objects) {
        QCOMPARE(o->owner, part);
        united |= o->bounds;
    }
    QCOMPARE(part->bounds, united);
    // The pads span a grid of 100 columns from the origin, 3000 x 4000 each.
    QCOMPARE(part->bounds.right(), 99 * 5000 + 1499);
    QCOMPARE(part->bounds.bottom(), (pads / 100 - 1) * 5000 + 1999);
}

} // namespace

class test_xml_reader : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    void expect_nothing_open(win_main* w)
    {
        QCOMPARE(file_type, quint8(FILE_NONE));
        QVERIFY(!w->document_tabs);
        QVERIFY(!active_view);
        QVERIFY(!active_scene);
        QVERIFY(graphic_views.isEmpty());
        QVERIFY(schematic_views.isEmpty());
        QVERIFY(!board_view);
        QVERIFY(info_editors.isEmpty());
        QVERIFY(!reader_view && !reader_scene && !reader_component && !reader_object);
    }

private slots:
    void init() { reset_program_state(); }

    void hostile_files_are_refused_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");

        const QString osp = QStringLiteral(".osp");
        const QString ssf = QStringLiteral(".ssf");
        QTest::newRow("unknown root")
            << QByteArray(declaration + QByteArray("<!DOCTYPE foo>\n<foo version=\"1\" />\n")) << osp
            << "Unexpected foo" << 3;
        QTest::newRow("unknown child") << project("  <bar />\n") << osp << "Unexpected bar" << 4;
        QTest::newRow("bad layer key")
            << on_sheet(two_nodes + "    <wire layer=\"coppertop\" node1=\"0\" node2=\"1\" />\n") << osp
            << "Wrong attribute value (layer=coppertop)." << 7;
        QTest::newRow("missing position") << on_sheet("    <text layer=\"Normal\" point1=\"0,0\" text=\"x\" "
                                                      "height=\"8\" bold=\"N\" italic=\"N\" />\n")
                                          << osp << "Wrong attribute value (textposition=)." << 5;
        QTest::newRow("bad yes/no") << on_sheet("    <text layer=\"Normal\" point1=\"0,0\" text=\"x\" "
                                                "height=\"8\" bold=\"y\" italic=\"N\" "
                                                "textposition=\"R\" />\n")
                                    << osp << "Wrong attribute value (bold=y)." << 5;
        // A missing yes/no is named like a wrong one.
        QTest::newRow("missing bold") << on_sheet("    <text layer=\"Normal\" point1=\"0,0\" text=\"x\" "
                                                  "height=\"8\" italic=\"N\" textposition=\"R\" />\n")
                                      << osp << "Wrong attribute value (bold=)." << 5;
        QTest::newRow("missing italic") << on_sheet("    <text layer=\"Normal\" point1=\"0,0\" text=\"x\" "
                                                    "height=\"8\" bold=\"N\" textposition=\"R\" />\n")
                                        << osp << "Wrong attribute value (italic=)." << 5;
        QTest::newRow("bad port position")
            << on_sheet(two_nodes + "    <port layer=\"Wire\" node1=\"0\" textposition=\"Q\" name=\"p\" "
                                    "shape=\"G\" />\n")
            << osp << "Wrong attribute value (textposition=Q)." << 7;
        QTest::newRow("bad document type") << project("  <document name=\"x\" type=\"xyz\">\n  </document>\n")
                                           << osp << "Wrong attribute value (type=xyz)." << 4;
        QTest::newRow("missing document type")
            << project("  <document name=\"x\" />\n") << osp << "Wrong attribute value (type=)." << 4;
        QTest::newRow("bad root setting") << project(sheet_open + document_close, " SCH_font_bold=\"X\"")
                                          << osp << "Wrong attribute value (SCH_font_bold=X)." << 3;
        QTest::newRow("root font height 300") << project(QByteArray(), " SCH_font_height=\"300\"") << osp
                                              << "Wrong attribute value (SCH_font_height=300)." << 3;
        QTest::newRow("XML syntax error") << project("  <document name=\"x type=\"sch\">\n  </document>\n")
                                          << osp << "unexpected character" << 4;
        QTest::newRow("node before any document")
            << project("  <node index=\"0\" point=\"0,0\" />\n") << osp << "Unexpected node" << 4;
        QTest::newRow("object before any document")
            << project("  <wire layer=\"Wire\" node1=\"0\" node2=\"0\" />\n") << osp << "Unexpected wire"
            << 4;
        QTest::newRow("node index 5 of 2")
            << on_sheet(two_nodes + "    <wire layer=\"Wire\" node1=\"0\" node2=\"5\" />\n") << osp
            << "Wrong attribute value (node2=5)." << 7;
        QTest::newRow("node index -1")
            << on_board(two_nodes + "    <via layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"-1\" "
                                    "net=\"0\" width=\"5511\" drill=\"3149\" />\n")
            << osp << "Wrong attribute value (node1=-1)." << 7;
        QTest::newRow("node index x on an empty list")
            << on_sheet("    <pin layer=\"Wire\" node1=\"x\" number=\"1\" name=\"\" textposition=\"R\" "
                        "shape=\"N\" />\n")
            << osp << "Wrong attribute value (node1=x)." << 5;
        QTest::newRow("missing node index")
            << on_sheet(two_nodes + "    <wire layer=\"Wire\" node2=\"1\" />\n") << osp
            << "Wrong attribute value (node1=)." << 7;
        QTest::newRow("a document in a library file")
            << symbol_file("  <document name=\"x\" type=\"sch\">\n  </document>\n") << ssf
            << "Unexpected document" << 4;
        QTest::newRow("two symbols in one symbol file")
            << symbol_file(
                   "  <symbol  idstamp=\"0\" partcount=\"1\" alias=\"U\" name=\"A\" value=\"\" "
                   "pinnumbervisible=\"Y\" pinnamevisible=\"Y\" ungatedpins=\"\" devices=\"\">\n  </symbol>\n"
                   "  <symbol  idstamp=\"0\" partcount=\"1\" alias=\"U\" name=\"B\" value=\"\" "
                   "pinnumbervisible=\"Y\" pinnamevisible=\"Y\" ungatedpins=\"\" devices=\"\">\n  "
                   "</symbol>\n")
            << ssf << "Unexpected symbol" << 6;
        QTest::newRow("a footprint in a symbol file")
            << symbol_file(
                   "  <footprint  idstamp=\"0\" alias=\"U\" name=\"A\" value=\"\" footprintlink=\"\">\n"
                   "  </footprint>\n")
            << ssf << "Unexpected footprint" << 4;
        QTest::newRow("a footprint on a sheet")
            << on_sheet("    <footprint  idstamp=\"1\" alias=\"R\" name=\"R1\" value=\"\" footprintlink=\"\" "
                        "anchorpoint=\"0,0\">\n    </footprint>\n")
            << osp << "Unexpected footprint" << 5;
        QTest::newRow("children in an Info document")
            << project(
                   "  <document name=\"i\" type=\"txt\" html=\"\">\n    <node index=\"0\" point=\"0,0\" />\n"
                   "  </document>\n")
            << osp << "Unexpected node" << 5;
        QTest::newRow("an object inside an object")
            << on_sheet("    <polyline layer=\"Normal\" points=\"0,0,1,1\" penwidth=\"Normal\">\n"
                        "      <polyline layer=\"Normal\" points=\"0,0,1,1\" penwidth=\"Normal\" />\n"
                        "    </polyline>\n")
            << osp << "Unexpected polyline" << 6;
        QTest::newRow("a document in a document")
            << project(sheet_open + "  <document name=\"T\" type=\"sch\">\n  </document>\n" + document_close)
            << osp << "Unexpected document" << 5;
        QTest::newRow("a second board") << project(board_open + document_close + board_open + document_close)
                                        << osp << "Unexpected document" << 6;
        QByteArray truncated = on_sheet(two_nodes);
        truncated.chop(int(strlen("</ostrelproject>\n")));
        QTest::newRow("truncated file") << truncated << osp << "unexpected end of file" << 7;
        QByteArray cut = on_sheet(two_nodes);
        cut.truncate(cut.indexOf("point=\"100"));
        QTest::newRow("cut inside a tag") << cut << osp << "unexpected end of file" << 6;
        QTest::newRow("no element at all") << QByteArray(declaration) << osp << "unexpected end of file" << 1;
        QTest::newRow("style 9")
            << on_board(
                   "    <groundplane layer=\"CopperTop\" points=\"0,0,1,0,1,1\" net=\"GND\" spacing=\"1000\" "
                   "grid=\"1000\" style=\"9\" lines=\"\" />\n")
            << osp << "Wrong attribute value (style=9)." << 5;
        QTest::newRow("text height 300") << on_sheet("    <text layer=\"Normal\" point1=\"0,0\" text=\"x\" "
                                                     "height=\"300\" bold=\"N\" italic=\"N\" "
                                                     "textposition=\"R\" />\n")
                                         << osp << "Wrong attribute value (height=300)." << 5;
        QTest::newRow("partcount 2000000000")
            << symbol_file(
                   "  <symbol  idstamp=\"0\" partcount=\"2000000000\" alias=\"U\" name=\"A\" value=\"\" "
                   "pinnumbervisible=\"Y\" pinnamevisible=\"Y\" ungatedpins=\"\" devices=\"\">\n  "
                   "</symbol>\n")
            << ssf << "Wrong attribute value (partcount=2000000000)." << 4;
        QTest::newRow("coordinates 2000000000")
            << on_sheet("    <node index=\"0\" point=\"2000000000,2000000000\" />\n") << osp
            << "Wrong attribute value (point=2000000000,2000000000)." << 5;
        QTest::newRow("an outline beyond the scene")
            << on_board("    <polyline layer=\"Board\" points=\"0,0,0,-2000001\" penwidth=\"500\" />\n")
            << osp << "Wrong attribute value (points=0,0,0,-2000001)." << 5;
        QTest::newRow("negative pad width") << on_board("    <node index=\"0\" point=\"0,0\" />\n    <pad "
                                                        "layerfrom=\"CopperTop\" layerto=\"CopperTop\" "
                                                        "node1=\"0\" number=\"1\" net=\"0\" shape=\"R\" "
                                                        "width=\"-10\" height=\"10\" drill=\"0\" />\n")
                                            << osp << "Wrong attribute value (width=-10)." << 6;
        QTest::newRow("board pen width beyond the scene")
            << on_board(two_nodes +
                        "    <wire layer=\"CopperTop\" node1=\"0\" node2=\"1\" penwidth=\"9000000\" />\n")
            << osp << "Wrong attribute value (penwidth=9000000)." << 7;
        QTest::newRow("entity bomb in the doctype") << entity_bomb() << osp << "Unexpected ENTITY" << 3;
    }

    void hostile_files_are_refused()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, suffix);
        QFETCH(QString, message);
        QFETCH(int, line);
        test_window w;
        const live_counts before = live_now();
        const QString path = write_packed(dir, QStringLiteral("hostile") + suffix, xml);
        message_recorder messages;
        const thread_cpu_clock clock;
        QVERIFY(!xml_sax_handler(window_target()).load(path, false));
        // Refused at once, without expanding what it asks for.
        QVERIFY2(clock.elapsed_ms() < 5000, qPrintable(QString::number(clock.elapsed_ms())));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Error"));
        QCOMPARE(messages.last().parent, static_cast<QWidget*>(w.window));
        QCOMPARE(messages.last().text, QStringLiteral("File %1\nParse error at line %2 in XML data:\n%3")
                                           .arg(path, QString::number(line), message));
        expect_nothing_open(w.window);
        QCOMPARE(live_now(), before);
    }

    // A grid step that snapping would divide by is replaced, not refused.
    void grid_sizes_that_are_not_positive_read_as_the_factory_value_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("0") << QByteArray("0");
        QTest::newRow("-5") << QByteArray("-5");
        QTest::newRow("nan") << QByteArray("nan");
        QTest::newRow("inf") << QByteArray("inf");
    }

    void grid_sizes_that_are_not_positive_read_as_the_factory_value()
    {
        QFETCH(QByteArray, value);
        test_window w;
        const QString path =
            write_packed(dir, QStringLiteral("grid.osp"),
                         project(board_open + document_close,
                                 " PCB_grid_size=\"" + value + "\" SCH_artistic_grid=\"" + value + "\""));
        message_recorder messages;
        QVERIFY(xml_sax_handler(window_target()).load(path, false));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(pcb_grid_size, 50.0);
        QCOMPARE(sch_artistic_grid, 2500.0);
    }

    void a_project_without_documents_opens()
    {
        test_window w;
        const QString path =
            write_packed(dir, QStringLiteral("empty.osp"), project(QByteArray(), " PCB_via_width=\"7000\""));
        message_recorder messages;
        QVERIFY(xml_sax_handler(window_target()).load(path, false));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(file_type, quint8(FILE_PROJECT));
        QCOMPARE(pcb_via_width, 7000);
        QCOMPARE(pcb_via_drill, 3149); // missing: the factory value
    }

    void a_value_spread_over_lines_is_read_without_its_line_feeds()
    {
        test_window w;
        const QString path = write_packed(
            dir, QStringLiteral("lines.osp"),
            on_sheet("    <text layer=\"Normal\" point1=\"0,0\" text=\"one\ntwo\" height=\"8\" bold=\"N\" "
                     "italic=\"N\" textposition=\"R\" />\n    <bad />\n"));
        message_recorder messages;
        QVERIFY(!xml_sax_handler(window_target()).load(path, false));
        // The text's two lines count as two: the bad element stands on line 7.
        QVERIFY(messages.last().text.contains(QStringLiteral("at line 7 ")));

        const QString good = write_packed(
            dir, QStringLiteral("lines2.osp"),
            on_sheet("    <text layer=\"Normal\" point1=\"0,0\" text=\"one\ntwo\" height=\"8\" bold=\"N\" "
                     "italic=\"N\" textposition=\"R\" />\n"));
        QVERIFY(xml_sax_handler(window_target()).load(good, false));
        QCOMPARE(active_view->scene->objects().first()->text, QStringLiteral("onetwo"));
    }

    // Opening a symbol file names the document after the part, and the part after its
    // alias; the gates fill the Part menu.
    void a_symbol_file_becomes_the_one_document()
    {
        test_window w;
        const QString path = write_packed(
            dir, QStringLiteral("gates.ssf"),
            symbol_file(
                "  <symbol  idstamp=\"4\" partcount=\"3\" alias=\"Q\" name=\"DUAL\" value=\"ignored\" "
                "pinnumbervisible=\"N\" pinnamevisible=\"Y\" ungatedpins=\"7;GND\" devices=\"A;a.pff\">\n"
                "    <partpin layer=\"Wire\" part=\"3\" point1=\"0,0\" number=\"1\" name=\"X\" "
                "textposition=\"R\" shape=\"N\" />\n"
                "  </symbol>\n"));
        QVERIFY(xml_sax_handler(window_target()).load(path, false));
        QCOMPARE(file_type, quint8(FILE_SYMBOL));
        QVERIFY(!w->document_tabs);
        QCOMPARE(schematic_views.size(), 1);
        QCOMPARE(active_view->name, QStringLiteral("DUAL"));
        const myComponent* part = active_view->library_component;
        QCOMPARE(part->name, QStringLiteral("Q***"));
        QCOMPARE(part->alias, QStringLiteral("Q"));
        QCOMPARE(part->value, QStringLiteral("Value"));
        QCOMPARE(part->idstamp, 4);
        QCOMPARE(part->partcount, 3);
        QCOMPARE(part->part, 1);
        QCOMPARE(part->devices, QStringLiteral("A;a.pff"));
        QCOMPARE(part->ungatedpins, QStringLiteral("7;GND"));
        QCOMPARE(int(part->pinnumbervisible), 0);
        QCOMPARE(w->part_count, 3);
        QStringList gates;
        for (QAction* a : w->part_menu->actions()) gates << a->text();
        QCOMPARE(gates, QStringList({"A", "B", "C"}));
        QVERIFY(w->part_menu->isEnabled());
        QVERIFY(w->part_menu->actions().first()->isChecked());
        // Objects of a library file stay free objects of its document.
        QCOMPARE(active_scene->objects().size(), 1);
        QVERIFY(!active_scene->objects().first()->owner);
        QCOMPARE(active_scene->objects().first()->drill, 3);
    }

    void a_footprint_file_reads_no_pad_nets()
    {
        test_window w;
        const QString path = write_packed(
            dir, QStringLiteral("pad.pff"),
            footprint_file(
                "  <footprint  idstamp=\"0\" alias=\"J\" name=\"J1\" value=\"\" footprintlink=\"j.pff\">\n"
                "    <node index=\"0\" point=\"0,0\" />\n"
                "    <pad layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"0\" number=\"1\" "
                "net=\"7\" shape=\"E\" width=\"5000\" height=\"5000\" drill=\"2000\" />\n"
                "  </footprint>\n"));
        QVERIFY(xml_sax_handler(window_target()).load(path, false));
        QCOMPARE(file_type, quint8(FILE_FOOTPRINT));
        QCOMPARE(board_view, active_view);
        QCOMPARE(active_view->nodes.size(), 1);
        QCOMPARE(active_view->nodes.first()->net_id, 0);
        QCOMPARE(active_view->nodes.first()->terminal, active_scene->objects().first());
        QCOMPARE(w->part_count, 0);
    }

    void terminals_and_wire_lists_follow_the_file()
    {
        test_window w;
        const QString path = write_packed(
            dir, QStringLiteral("terminals.osp"),
            on_sheet(two_nodes +
                     "    <wire layer=\"Wire\" node1=\"0\" node2=\"0\" />\n"
                     "    <wire layer=\"Wire\" node1=\"0\" node2=\"1\" />\n"
                     "    <port layer=\"Wire\" node1=\"1\" name=\"A\" textposition=\"R\" shape=\"I\" />\n"
                     "    <power layer=\"Wire\" node1=\"1\" name=\"GND\" textposition=\"L\" shape=\"E\" "
                     "showname=\"Y\" />\n"));
        QVERIFY(xml_sax_handler(window_target()).load(path, false));
        const QList<node_data*>& nodes = active_view->nodes;
        QCOMPARE(nodes.at(0)->wires.size(), 3); // a wire on one node both ends is listed twice
        QCOMPARE(nodes.at(1)->wires.size(), 1);
        QCOMPARE(nodes.at(1)->terminal->type, quint8(OBJ_POWER)); // the later of two
        QCOMPARE(nodes.at(1)->terminal->fillpolygon, quint8(1));
        for (const object_data* o : active_scene->objects()) {
            if (o->type == OBJ_WIRE) QCOMPARE(o->penwidth, double(sch_pen_width_wire));
            if (o->type == OBJ_PORT) QCOMPARE(o->font_height, qint8(8));
        }
    }

    void the_last_ground_plane_decides_sketch_mode_data()
    {
        QTest::addColumn<QByteArray>("planes");
        QTest::addColumn<int>("sketch");
        const QByteArray with =
            "    <groundplane layer=\"CopperTop\" points=\"0,0,9,0,9,9\" net=\"A\" spacing=\"1\" "
            "grid=\"1000\" style=\"0\" lines=\"0,0,9,0\" />\n";
        const QByteArray empty =
            "    <groundplane layer=\"CopperTop\" points=\"0,0,9,0,9,9\" net=\"A\" spacing=\"1\" "
            "grid=\"1000\" style=\"1\" lines=\"\" />\n";
        const QByteArray without = "    <groundplane layer=\"CopperTop\" points=\"0,0,9,0,9,9\" net=\"A\" "
                                   "spacing=\"1\" grid=\"1000\" style=\"2\" />\n";
        QTest::newRow("hatch") << with << 0;
        QTest::newRow("empty hatch: filled, nothing left") << empty << 0;
        QTest::newRow("no hatch attribute") << without << 1;
        QTest::newRow("hatch, then none") << with + without << 1;
        QTest::newRow("none, then empty") << without + empty << 0;
    }

    void the_last_ground_plane_decides_sketch_mode()
    {
        QFETCH(QByteArray, planes);
        QFETCH(int, sketch);
        test_window w;
        const QString path = write_packed(dir, QStringLiteral("planes.osp"), on_board(planes));
        QVERIFY(xml_sax_handler(window_target()).load(path, false));
        QCOMPARE(int(board_view->ground_plane_sketch_mode), sketch);
    }

    // The part preview takes a library part as a new component; the open file, the
    // file type and the settings stay as they were.
    void an_imported_part_becomes_a_component_of_the_preview()
    {
        test_window w;
        file_type = FILE_PROJECT;
        w->add_document(1, QStringLiteral("Board"));
        sch_pen_width_wire = 1234;
        const QString path = write_packed(
            dir, QStringLiteral("TO92.pff"),
            footprint_file(
                "  <footprint  idstamp=\"0\" alias=\"Q\" name=\"T\" value=\"V\" footprintlink=\"x.pff\">\n"
                "    <node index=\"0\" point=\"0,0\" />\n"
                "    <pad layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"0\" number=\"1\" "
                "shape=\"E\" width=\"5000\" height=\"5000\" drill=\"2000\" />\n"
                "    <ident layer=\"SilkTop\" point1=\"0,-3000\" height=\"8\" bold=\"N\" italic=\"N\" "
                "textposition=\"R\" />\n"
                "  </footprint>\n"));
        loading_into_part_preview preview;
        QVERIFY(xml_sax_handler(window_target()).load(path, true));
        QCOMPARE(part_preview_view->components.size(), 1);
        const myComponent* part = part_preview_view->components.first();
        QCOMPARE(part->part, 1);
        QCOMPARE(part->value, QStringLiteral("TO92"));
        QCOMPARE(part->name, QStringLiteral("Q***"));
        QCOMPARE(part->objects.size(), 2); // a project is open: the objects join the part
        QCOMPARE(part_preview_view->nodes.size(), 1);
        QCOMPARE(file_type, quint8(FILE_PROJECT));
        QCOMPARE(sch_pen_width_wire, 1234);
        QCOMPARE(w->document_tabs->count(), 1);
    }

    void a_bad_part_leaves_the_open_project_alone_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("message");
        QTest::newRow("a project") << on_board(QByteArray()) << "Unexpected ostrelproject";
        QTest::newRow("a symbol for a board") << symbol_file(QByteArray()) << "Unexpected ostrelschsymbol";
        QTest::newRow("a document in the part")
            << footprint_file("  <document name=\"x\" type=\"pcb\">\n  </document>\n")
            << "Unexpected document";
        QTest::newRow("a bad value in the part")
            << footprint_file(
                   "  <footprint  idstamp=\"0\" alias=\"Q\" name=\"T\" value=\"V\" footprintlink=\"\">\n"
                   "    <node index=\"0\" point=\"0,0\" />\n"
                   "    <pad layerfrom=\"CopperTop\" layerto=\"Nowhere\" node1=\"0\" number=\"1\" "
                   "shape=\"E\" width=\"5000\" height=\"5000\" drill=\"2000\" />\n"
                   "  </footprint>\n")
            << "Wrong attribute value (layer=Nowhere).";
    }

    void a_bad_part_leaves_the_open_project_alone()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, message);
        test_window w;
        file_type = FILE_PROJECT;
        w->add_document(0, QStringLiteral("Sheet"));
        w->add_document(1, QStringLiteral("Board"));
        myGraphicsView* board = active_view;
        const QString path = write_packed(dir, QStringLiteral("bad.pff"), xml);
        loading_into_part_preview preview;
        message_recorder messages;
        QVERIFY(!xml_sax_handler(window_target()).load(path, true));
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.last().text.endsWith(QStringLiteral("\n") + message));
        QCOMPARE(file_type, quint8(FILE_PROJECT));
        QCOMPARE(w->document_tabs->count(), 2);
        QCOMPARE(graphic_views.size(), 2);
        QCOMPARE(board_view, board);
        QCOMPARE(active_view, part_preview_view);
        // What was read of the part stays whole: each object listed by its owner.
        for (const object_data* o : part_preview_scene->objects())
            if (o->owner) QVERIFY(o->owner->objects.contains(const_cast<object_data*>(o)));
    }

    // A part's bounds are the union of its objects' bounds, found once at its end; a
    // part of many pads reads in time that grows with their number (each object used
    // to recompute its owner's bounds over all the objects before it).
    void a_part_of_many_pads_reads_in_linear_time()
    {
        const auto footprint_of = [](int pads) {
            QByteArray nodes, objects;
            for (int i = 0; i < pads; ++i) {
                nodes += "    <node index=\"" + QByteArray::number(i) + "\" point=\"" +
                         QByteArray::number((i % 100) * 5000) + "," + QByteArray::number((i / 100) * 5000) + "\" />\n";
                objects += "    <pad layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"" +
                           QByteArray::number(i) + "\" number=\"" + QByteArray::number(i + 1) +
                           "\" shape=\"R\" width=\"3000\" height=\"4000\" drill=\"1000\" />\n";
            }
            return footprint_file("  <footprint  idstamp=\"0\" alias=\"J\" name=\"GRID\" value=\"\" "
                                  "footprintlink=\"\">\n" +
                                  nodes + objects +
                                  "    <ident layer=\"SilkTop\" point1=\"-9000,-9000\" height=\"8\" bold=\"N\" "
                                  "italic=\"N\" textposition=\"R\" />\n  </footprint>\n");
        };
        test_window w;
        file_type = FILE_PROJECT;
        w->add_document(1, QStringLiteral("Board"));
        QVector<std::function<double()>> reads;
        for (int pads : {2000, 16000}) {
            const QString path = write_packed(dir, QStringLiteral("grid_%1.pff").arg(pads), footprint_of(pads));
            reads << [path, pads]() -> double {
                loading_into_part_preview preview;
                message_recorder messages;
                const thread_cpu_clock clock;
                const bool read = xml_sax_handler(window_target()).load(path, true);
                const double ms = clock.elapsed_ms();
                check_grid_part(read, messages.count(), pads);
                return ms;
            };
        }
        // The reader's thread CPU time, the least of three rounds: what other work on the
        // machine does to it is much less than the change of order it guards against.
        const QVector<double> times = least_cpu_ms(3, reads);
        QVERIFY(!QTest::currentTestFailed());
        // Generous: eight times the pads; quadratic growth would give 64 times.
        QVERIFY2(times[1] < 16 * times[0] + 100,
                 qPrintable(QStringLiteral("%1 ms, %2 ms").arg(times[0]).arg(times[1])));
    }

    void files_that_are_no_container_leave_the_model_alone()
    {
        test_window w;
        const QString path = dir.filePath(QStringLiteral("plain.osp"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(project(QByteArray()));
        f.close();
        message_recorder messages;
        QVERIFY(!xml_sax_handler(window_target()).load(path, false));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, QStringLiteral("The file %1 is not an Ostrel file.").arg(path));
        QCOMPARE(file_type, quint8(FILE_NONE));
    }
};

OSTREL_TEST_MAIN(test_xml_reader)
#include "test_xml_reader.moc"
