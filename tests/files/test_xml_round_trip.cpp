// Write, read, write: a project holding every kind of object and letter code, a symbol
// file and a footprint file come back as the same XML and the same container bytes.
// What the format does not store comes back as the reader's rules make it, checked
// once each after reading.
#include "support/file_contents.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"

#include "app/file_saving.h"
#include "app/globals.h"
#include "model/settings_table.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "app/win_main_read_target.h"
#include "editor/view.h"
#include "files/xml_reader.h"
#include "model/scene.h"

#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace ostrel_test;

namespace {

// Builds into the active document, with the links the editor's commands make.
struct builder
{
    // The fixture takes the view and scene that are active when the builder is created, so a
    // builder must come after the add_document call whose document it is to fill.
    document_fixture d{active_view, active_scene};

    // The object gets one layer for both ends and joins its owner's list before it enters the
    // scene. Geometry and bounds are still unset when it returns; the callers fill them in.
    object_data* add(quint8 kind, quint8 layer, myComponent* owner = nullptr)
    {
        object_data* o = new object_data(kind);
        o->layerfrom = o->layerto = layer;
        if (owner) owner->append_object(o);
        d.scene->insert_object(o);
        return o;
    }
    // Sets the link in both directions and copies the node's point into the object. A node has one
    // terminal field, so a second call with the same node would replace the first object there.
    object_data* on_node(quint8 kind, quint8 layer, node_data* at, myComponent* owner = nullptr)
    {
        object_data* o = add(kind, layer, owner);
        o->node1 = at;
        o->point1 = at->point;
        at->terminal = o;
        return o;
    }
    // Bounds are not computed here, so bound_everything has to follow once the document is filled.
    object_data* box(quint8 kind, quint8 layer, int x, int y, int w, int h, double pen, bool fill)
    {
        object_data* o = add(kind, layer);
        o->point1 = QPoint(x, y);
        o->width = w;
        o->height = h;
        o->penwidth = pen;
        o->fillpolygon = fill;
        return o;
    }
    // The points are taken by value and moved, so the brace lists at the calls go into the object
    // without another copy. Polylines, polygons and ground planes share this path.
    object_data* line(quint8 kind, quint8 layer, QVector<QPoint> points, double pen, bool fill = false)
    {
        object_data* o = add(kind, layer);
        o->points = std::move(points);
        o->penwidth = pen;
        o->fillpolygon = fill;
        return o;
    }
    object_data* text(quint8 layer, int x, int y, const QString& t, qint8 height, bool bold, bool italic,
                      char position)
    {
        object_data* o = add(OBJ_TEXT, layer);
        o->point1 = QPoint(x, y);
        o->text = t;
        o->font_height = height;
        o->bold = bold;
        o->italic = italic;
        o->textposition = position;
        return o;
    }
    // The height of 8 is also what the reader gives schematic labels, so a label changed after
    // this call is what shows that the height is not stored.
    object_data* label(quint8 kind, quint8 layer, myComponent* owner, int x, int y, char position)
    {
        object_data* o = add(kind, layer, owner);
        o->point1 = QPoint(x, y);
        o->textposition = position;
        o->font_height = 8;
        return o;
    }
    // Bounds as the editor keeps them, with the document active.
    void bound_everything()
    {
        // The loop reaches only objects already in the scene, which is why the fill functions call
        // it last and a later addition needs its own update_bounds.
        for (object_data* o : d.scene->objects()) o->update_bounds(active_view, file_type);
    }
};

// Five characters with a meaning in markup and two outside ASCII. In UTF-8 the last two take two
// bytes each, so the string must go through QString::fromUtf8.
const char* const awkward = "&<>\"'Ωµ";

void set_non_default_settings()
{
    colour_table[COLOUR_PAGE].colour = QColor(QStringLiteral("#fffff0"));
    layer_table[LAYER_SILK_TOP].colour = QColor(QStringLiteral("#123456"));
    // The sheets draw their wires with 777 and 1000, so finding 1600 on both after reading shows
    // that this setting supplied the width.
    sch_pen_width_wire = 1600;
    sch_fill_polygon = 1;
    sch_font_height = 12;
    pcb_font_bold = 1;
    pcb_pad_layer_from = LAYER_SILK_TOP;
    pcb_pad_width = 7000;
    // 12.5 has an exact binary form and 0.635, set below, has not, so both sorts of double pass
    // through the text of the file.
    sch_artistic_grid = 12.5;
    pcb_grid_size = 0.635;
    pcb_grid_thou = 0;
    pcb_grid_snap = 'G';
    // Board idents are made with height 8 by label(); they come back with this 10, which tells the
    // setting apart from the object's own value.
    pcb_ident_height = 10;
    pcb_pad_via_filled = 1;
}

// One sheet's objects of every schematic kind, each letter code once at least.
void fill_first_sheet(builder& b, myComponent*& dual)
{
    myGraphicsView* v = b.d.view;
    v->page_width = 1653543;
    v->page_height = 1169289;
    // The index in front makes the five texts differ, so a reader that mixed up two of them would
    // change the second file.
    for (int i = 0; i < 5; ++i) v->title_texts[i]->text = QString::number(i) + QString::fromUtf8(awkward);

    node_data* w1 = b.d.node(0, 0);
    node_data* w2 = b.d.node(50000, 0);
    node_data* w3 = b.d.node(50000, 50000);
    // Neither this 777 nor the 1000 of the next wire comes back: both wires read with
    // sch_pen_width_wire, which is 1600.
    b.d.wire(w1, w2, LAYER_WIRE, 777);
    b.d.wire(w2, w3, LAYER_WIRE, 1000);
    b.line(OBJ_POLYLINE, LAYER_NORMAL, {{0, 100000}, {20000, 100000}, {20000, 120000}}, 1000);
    b.line(OBJ_POLYLINE, LAYER_NORMAL, {{0, 130000}, {20000, 130000}}, 1600);
    // 1234 matches none of the named weights and comes back as the Bold width, 2200. The 1000 and
    // 1600 of the two lines above come back unchanged.
    b.line(OBJ_POLYLINE, LAYER_FRAME, {{0, 140000}, {20000, 140000}}, 1234);
    b.box(OBJ_RECTANGLE, LAYER_NORMAL, -60000, -60000, 30000, 20000, 1000, false);
    b.box(OBJ_RECTANGLE, LAYER_NORMAL, -60000, -30000, 30000, 20000, 1600, true);
    b.box(OBJ_ELLIPSE, LAYER_NORMAL, -20000, -60000, 10000, 10000, 2200, false);
    b.box(OBJ_ELLIPSE, LAYER_NORMAL, -20000, -40000, 10000, 8000, 1000, true);
    b.line(OBJ_POLYGON, LAYER_NORMAL, {{100000, 0}, {120000, 0}, {110000, 20000}}, 1000, true);
    const char positions[4] = {POS_TOP, POS_LEFT, POS_RIGHT, POS_BOTTOM};
    // The two low bits of i give the four mixes of bold and italic: none, bold, italic, both.
    // Heights run 8, 10, 12 and then 127, the largest value a qint8 holds.
    for (int i = 0; i < 4; ++i)
        b.text(LAYER_NORMAL, 200000, 20000 * i, QString::fromUtf8(awkward) + QString::number(i),
               qint8(i == 3 ? 127 : 8 + 2 * i), i & 1, i & 2, positions[i]);

    // The shape is also the index into positions, so the port shapes have to lie between 0 and 3.
    for (qint8 shape = PORT_GENERIC; shape <= PORT_BIDIRECTIONAL; ++shape) {
        object_data* port = b.on_node(OBJ_PORT, LAYER_WIRE, b.d.node(300000, 20000 * shape));
        port->text = QStringLiteral("BUS") + QString::number(shape);
        port->shape = shape;
        port->textposition = positions[shape];
    }
    // Odd shapes become filled VCC symbols and even ones open GND symbols. The remainder by 4
    // keeps the index inside positions whatever the highest power shape is.
    for (qint8 shape = POWER_GROUND; shape <= POWER_BAR; ++shape) {
        object_data* power = b.on_node(OBJ_POWER, LAYER_WIRE, b.d.node(400000, 20000 * shape));
        power->text = shape % 2 ? QStringLiteral("VCC") : QStringLiteral("GND");
        power->shape = shape;
        power->fillpolygon = shape % 2;
        power->textposition = positions[shape % 4];
    }

    myComponent* r = b.d.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("4k7"));
    r->idstamp = 3;
    r->footprintlink = QStringLiteral("R0805.pff");
    r->anchorpoint = QPoint(0, 0);
    // The pin shares node w1 with the first wire, so one node index is used by two elements of the
    // file.
    b.d.pin(r, w1, 1, QStringLiteral("1"), POS_LEFT)->layerfrom = LAYER_WIRE;
    b.label(OBJ_IDENT, LAYER_NORMAL, r, 0, -5000, POS_RIGHT);
    b.label(OBJ_VALUE, LAYER_NORMAL, r, 0, 5000, POS_RIGHT);

    // Gate A of a two-gate part; gate B stands on the second sheet.
    dual = b.d.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("74HC00"));
    // The same stamp stands on gate B and on the board's U1, so equal stamps in different
    // documents have to come through unchanged.
    dual->idstamp = 5;
    dual->partcount = 2;
    dual->part = 1;
    dual->pinnumbervisible = 0;
    dual->ungatedpins = QStringLiteral("7;GND;14;VCC");
    dual->footprintlink = QStringLiteral("DIP14.pff");
    dual->anchorpoint = QPoint(500000, 0);
    // These three shapes and the two on the second sheet cover the five pin shapes that the symbol
    // test lists together.
    const qint8 shapes[3] = {PIN_NONE, PIN_LINE, PIN_CLOCK};
    for (int i = 0; i < 3; ++i) {
        object_data* pin =
            b.d.pin(dual, b.d.node(500000, 10000 * i), i + 1, QStringLiteral("IN%1").arg(i), positions[i]);
        pin->layerfrom = pin->layerto = LAYER_WIRE;
        pin->shape = shapes[i];
    }
    // With the three pins above, the two labels bring this gate to five owned objects, the number
    // checked after reading.
    b.label(OBJ_IDENT, LAYER_NORMAL, dual, 500000, -5000, POS_TOP);
    b.label(OBJ_VALUE, LAYER_NORMAL, dual, 500000, 40000, POS_BOTTOM);
    b.bound_everything();
}

void fill_second_sheet(builder& b)
{
    myComponent* gate_b = b.d.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("74HC00"));
    gate_b->idstamp = 5;
    gate_b->partcount = 2;
    gate_b->part = 2;
    gate_b->ungatedpins = QStringLiteral("7;GND;14;VCC");
    gate_b->footprintlink = QStringLiteral("DIP14.pff");
    const qint8 shapes[2] = {PIN_DOT, PIN_DOT_CLOCK};
    // The numbers go on from gate A, whose pins are 1 to 3: here i of 0 and 1 gives pins 4 and 5,
    // named Y0 and Y1.
    for (int i = 0; i < 2; ++i) {
        object_data* pin =
            b.d.pin(gate_b, b.d.node(0, 10000 * i), 4 + i, QStringLiteral("Y%1").arg(i), POS_RIGHT);
        pin->layerfrom = pin->layerto = LAYER_WIRE;
        pin->shape = shapes[i];
    }
    b.label(OBJ_IDENT, LAYER_NORMAL, gate_b, 0, -5000, POS_LEFT);
    b.label(OBJ_VALUE, LAYER_NORMAL, gate_b, 0, 30000, POS_LEFT);
    b.bound_everything();
}

// Borrowed pointers to board objects whose values the reader replaces. The struct deletes nothing,
// so they are of use only while that board is open.
struct board_objects
{
    object_data* via = nullptr;
    object_data* odd_track = nullptr;
    object_data* top_value = nullptr;
    object_data* bottom_ident = nullptr;
    object_data* netted_pad = nullptr;
};

// Puts values that the format drops next to values that it keeps. The project test needs just two
// equal files from it, while the rule test checks what each dropped value turns into.
board_objects fill_board(builder& b)
{
    board_objects kept;
    myGraphicsView* v = b.d.view;
    v->origin[0] = 1000;
    v->origin[1] = -2000;
    // With 0 the planes are written with a lines attribute, even an empty one. In sketch mode the
    // attribute is left out and the search for lines="" in the project test would fail.
    v->ground_plane_sketch_mode = 0;

    myComponent* u = b.d.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("74HC00"));
    u->idstamp = 5;
    u->footprintlink = QStringLiteral("DIP14.pff");
    u->anchorpoint = QPoint(10000, 10000);
    node_data* p1 = b.d.node(10000, 10000);
    node_data* p2 = b.d.node(20000, 10000);
    node_data* p3 = b.d.node(30000, 10000);
    // The net belongs to the node. Pad 1 gets a different number of its own below, so the test can
    // tell which of the two was stored.
    p1->net_id = 5;
    p2->net_id = 6;
    kept.netted_pad = b.d.pad(u, p1, 1, 6000, 6000, 3149, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, PAD_ROUND);
    kept.netted_pad->net_id = 99; // the object's own net is not stored
    b.d.pad(u, p2, 2, 6000, 4000, 0, LAYER_COPPER_TOP, LAYER_COPPER_TOP, PAD_RECTANGLE);
    b.d.pad(u, p3, 3, 5000, 3000, 0, LAYER_COPPER_BOTTOM, LAYER_COPPER_BOTTOM, PAD_ROUNDED_RECTANGLE);
    kept.bottom_ident = b.label(OBJ_IDENT, LAYER_SILK_BOTTOM, u, 10000, 0, POS_RIGHT);
    kept.top_value = b.label(OBJ_VALUE, LAYER_SILK_TOP, u, 10000, 20000, POS_RIGHT);
    // None of these three values comes back. The reader gives height 8 and no bold, and takes the
    // mirroring from the layer: 0 on SilkTop, 1 on SilkBottom.
    kept.top_value->font_height = 12;
    kept.top_value->bold = 1;
    kept.top_value->textmirror = 1;

    node_data* t1 = b.d.node(60000, 10000);
    node_data* t2 = b.d.node(60000, 40000);
    b.d.wire(p1, t1, LAYER_COPPER_TOP, 1500);
    // The fraction is cut off, not rounded: 1500.75 comes back as 1500, where rounding would give
    // 1501.
    kept.odd_track = b.d.wire(t1, t2, LAYER_COPPER_BOTTOM, 1500.75);
    // The via stands on this node, so its net is expected to be 5 again after reading.
    t2->net_id = 5;
    kept.via = b.d.via(t2, 5511, 3149);
    // A via comes back round and as high as it is wide, so 9999 turns into 5511 and the rectangle
    // into PAD_ROUND.
    kept.via->height = 9999;
    kept.via->shape = PAD_RECTANGLE;

    object_data* copper =
        b.text(LAYER_COPPER_BOTTOM, 0, 80000, QStringLiteral("REV B"), 12, true, false, POS_RIGHT);
    copper->textmirror = 1;
    b.line(OBJ_POLYLINE, LAYER_BOARD, {{-100000, -100000}, {100000, -100000}, {100000, 100000}}, 500);
    b.line(OBJ_POLYGON, LAYER_SILK_TOP, {{0, 0}, {1000, 0}, {1000, 1000}}, 500, true);
    b.box(OBJ_RECTANGLE, LAYER_HELP, -5000, -5000, 10000, 10000, 500, false);
    b.box(OBJ_ELLIPSE, LAYER_SILK_TOP, -5000, -5000, 8000, 6000, 800, true);

    // Style s gets a grid of 1000 * (s + 1), so the planes differ in grid as well as in style. The
    // pen width 2000 is what the file calls spacing.
    for (qint8 style = PLANE_FULL; style <= PLANE_THIN; ++style) {
        object_data* plane = b.line(OBJ_GROUNDPLANE, LAYER_COPPER_TOP,
                                    {{-90000, -90000}, {90000, -90000}, {90000, 90000}}, 2000);
        plane->text = QStringLiteral("GND");
        plane->width = 1000 * (style + 1);
        plane->shape = style;
        // The first plane has nothing left of its hatch; the written attribute stays.
        if (style > PLANE_FULL)
            plane->lines = {{-80000, -80000}, {80000, -80000}, {-80000, -79000}, {80000, -79000}};
    }
    b.bound_everything();
    return kept;
}

} // namespace

class test_xml_round_trip : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Saves what is open under the name, closes it, opens it again and saves that.
    void save_reopen_save(win_main* w, const QString& name, quint8 type, QByteArray* first,
                          QByteArray* second)
    {
        const QString a = dir.filePath(name + QStringLiteral(".a"));
        const QString b = dir.filePath(name + QStringLiteral(".b"));
        // A failing check returns from this helper only. The caller goes on with whatever first
        // and second hold, which is nothing if the failure comes before they are filled.
        QVERIFY(save_design_file(a, type, version_string));
        w->close_all_documents();
        // Closing must clear the type, otherwise the comparison after loading could pass on a
        // value left over from before.
        QCOMPARE(file_type, quint8(FILE_NONE));
        // Created after the closing, so the count covers what the reader reports while loading.
        message_recorder messages;
        QVERIFY(xml_sax_handler(window_target()).load(a, false));
        QCOMPARE(messages.count(), 0);
        // Names such as kitchen.a say nothing about the type, so it has to come from the file's
        // contents.
        QCOMPARE(file_type, type);
        QVERIFY(save_design_file(b, type, version_string));
        *first = unpacked(a);
        *second = unpacked(b);
        // Two empty arrays would compare equal, so emptiness is ruled out first.
        QVERIFY(!first->isEmpty());
        // Saved before the comparison because QCOMPARE leaves the function on a mismatch and
        // nothing after it would run.
        if (*first != *second) {
            QFile out(artifact_path(name + QStringLiteral(".second.xml")));
            if (out.open(QIODevice::WriteOnly)) out.write(*second);
        }
        // The XML is compared before the packed bytes, so a difference in content is reported as
        // such. If only the next line fails, the packing itself varies between two saves.
        QCOMPARE(*second, *first);
        QCOMPARE(file_bytes(b), file_bytes(a));
    }

private slots:
    // Qt Test calls init before each test function, so what one test sets in the globals is reset
    // before the next begins.
    void init() { reset_program_state(); }

    void a_project_of_every_kind_comes_back_the_same()
    {
        test_window w;
        set_non_default_settings();
        // Set by hand before anything is built, because bound_everything hands file_type on to
        // update_bounds.
        file_type = FILE_PROJECT;
        myComponent* dual = nullptr;
        w->add_document(0, QStringLiteral("Sheet Ω 1"));
        {
            // The inner block ends this builder before the next add_document makes another
            // document active.
            builder b;
            fill_first_sheet(b, dual);
        }
        w->add_document(0, QStringLiteral("Sheet 2"));
        {
            builder b;
            fill_second_sheet(b);
        }
        w->add_document(1, QStringLiteral("Board"));
        {
            builder b;
            fill_board(b);
        }
        w->add_document(2, QStringLiteral("Notes & more"));
        active_editor->setHtml(QStringLiteral("<p>Ω &amp; &lt;notes&gt;</p><p><b>second</b> line</p>"));

        QByteArray first, second;
        save_reopen_save(w.window, QStringLiteral("kitchen"), FILE_PROJECT, &first, &second);
        // Two sheets, one board and one Info document.
        QCOMPARE(w->document_tabs->count(), 4);
        QCOMPARE(schematic_views.size(), 2);
        QVERIFY(board_view);
        QCOMPARE(info_editors.size(), 1);
        // As plain text the two paragraphs are joined by a line feed, and the entities of the HTML
        // are single characters again.
        QCOMPARE(info_editors.first()->toPlainText(), QStringLiteral("Ω & <notes>\nsecond line"));
        // The first plane of fill_board: style 0 gives grid 1000 * (0 + 1) = 1000, the pen width
        // gives spacing 2000, and the hatch is empty.
        QVERIFY(first.contains(
            "<groundplane layer=\"CopperTop\" points=\"-90000,-90000,90000,-90000,90000,90000\" "
            "net=\"GND\" spacing=\"2000\" grid=\"1000\" style=\"0\" lines=\"\" />"));
        // Settings of every kind came from the file.
        QCOMPARE(colour_table[COLOUR_PAGE].colour, QColor(QStringLiteral("#fffff0")));
        QCOMPARE(sch_artistic_grid, 12.5);
        QCOMPARE(pcb_grid_size, 0.635);
        QCOMPARE(int(pcb_pad_layer_from), int(LAYER_SILK_TOP));
        QCOMPARE(pcb_grid_snap, qint8('G'));
        QCOMPARE(int(pcb_grid_thou), 0);
    }

    // What is not stored takes the reader's values.
    void what_the_file_does_not_hold_comes_back_by_rule()
    {
        test_window w;
        set_non_default_settings();
        file_type = FILE_PROJECT;
        myComponent* dual = nullptr;
        w->add_document(0, QStringLiteral("Sheet"));
        {
            builder b;
            fill_first_sheet(b, dual);
            object_data* lines =
                b.text(LAYER_NORMAL, 0, -200000, QStringLiteral("two\nlines"), 8, false, false, POS_RIGHT);
            // The text was added after fill_first_sheet had run bound_everything, so its bounds
            // must be brought up to date here.
            lines->update_bounds(active_view, file_type);
            // Not stored: schematic labels and pins read back in font 8.
            for (object_data* o : b.d.scene->objects())
                if (o->type == OBJ_IDENT || o->type == OBJ_PIN) {
                    o->font_height = 12;
                    o->bold = 1;
                }
        }
        w->add_document(1, QStringLiteral("Board"));
        {
            builder b;
            fill_board(b);
        }
        const QString path = dir.filePath(QStringLiteral("lossy.osp"));
        QVERIFY(save_design_file(path, FILE_PROJECT, version_string));
        // The writer keeps the line feed as it is inside the attribute. The reader drops it and
        // puts no blank in its place, hence "twolines" below.
        QVERIFY(unpacked(path).contains("text=\"two\nlines\""));
        w->close_all_documents();
        sch_pen_width_wire = 1000; // the file's value must win
        QVERIFY(xml_sax_handler(window_target()).load(path, false));

        myGraphicsView* sheet = schematic_views.first();
        QList<double> wire_widths, polyline_widths;
        QStringList texts;
        for (const object_data* o : sheet->scene->objects()) {
            if (o->type == OBJ_WIRE) wire_widths << o->penwidth;
            if (o->type == OBJ_POLYLINE) polyline_widths << o->penwidth;
            if (o->type == OBJ_TEXT) texts << o->text;
        }
        // Schematic wires take the live width; words give their weights, others Bold.
        QCOMPARE(wire_widths, QList<double>({1600, 1600}));
        // In scene order after reading, the line on LAYER_FRAME comes first, its 1234 turned into
        // 2200, followed by 1000 and 1600.
        QCOMPARE(polyline_widths, QList<double>({2200, 1000, 1600}));
        QVERIFY(texts.contains(QStringLiteral("twolines")));
        for (const object_data* o : sheet->scene->objects()) {
            // Idents and pins were saved as bold 12. Values and power symbols were not changed by
            // the loop above, and the four kinds must agree after reading.
            if (o->type != OBJ_IDENT && o->type != OBJ_VALUE && o->type != OBJ_PIN && o->type != OBJ_POWER)
                continue;
            QCOMPARE(o->font_height, qint8(8));
            QCOMPARE(int(o->bold) + int(o->italic), 0);
        }

        myGraphicsView* board = board_view;
        const object_data *via = nullptr, *odd_track = nullptr, *value = nullptr, *ident = nullptr,
                          *pad = nullptr;
        // Later matches overwrite earlier ones, which is harmless as fill_board makes one via, one
        // bottom track, one value, one ident and one pad numbered 1.
        for (const object_data* o : board->scene->objects()) {
            if (o->type == OBJ_VIA) via = o;
            if (o->type == OBJ_WIRE && o->layerfrom == LAYER_COPPER_BOTTOM) odd_track = o;
            if (o->type == OBJ_VALUE) value = o;
            if (o->type == OBJ_IDENT) ident = o;
            if (o->type == OBJ_PAD && o->number == 1) pad = o;
        }
        // The pointers are used right below, so a missing object has to end the test here.
        QVERIFY(via && odd_track && value && ident && pad);
        QCOMPARE(via->height, via->width);
        QCOMPARE(via->shape, qint8(PAD_ROUND));
        QCOMPARE(odd_track->penwidth, 1500.0);
        QCOMPARE(value->font_height, qint8(8));
        QCOMPARE(value->bold, quint8(0));
        QCOMPARE(value->textmirror, quint8(0));  // SilkTop
        QCOMPARE(ident->textmirror, quint8(1));  // SilkBottom
        QCOMPARE(ident->font_height, qint8(10)); // the ident height setting
        // The pad's own 99 is lost and reads as 0, while its node still has net 5.
        QCOMPARE(pad->net_id, 0);
        QCOMPARE(pad->node1->net_id, 5);
        // The reader must restore the link from node to pad as well as the one from pad to node.
        QCOMPARE(pad->node1->terminal, pad);
        QCOMPARE(via->node1->net_id, 5);
        QCOMPARE(int(board->ground_plane_sketch_mode), 0);
        QCOMPARE(board->origin[0], 1000);
        QCOMPARE(board->origin[1], -2000);

        // Components own their objects; gates keep their gate numbers.
        QCOMPARE(sheet->components.size(), 2);
        // R1 was added first and stands at 0, so index 1 is gate A of U1.
        const myComponent* gate = sheet->components.at(1);
        QCOMPARE(gate->part, 1);
        QCOMPARE(gate->partcount, 2);
        QCOMPARE(gate->ungatedpins, QStringLiteral("7;GND;14;VCC"));
        QCOMPARE(gate->objects.size(), 5);
        for (const object_data* o : gate->objects) QCOMPARE(o->owner, gate);
    }

    void a_symbol_file_comes_back_the_same()
    {
        test_window w;
        file_type = FILE_SYMBOL;
        w->add_document(0, QStringLiteral("U***"));
        w->part_count = 2;
        w->menu_part_update();
        {
            builder b;
            // In a library document the part's fields live in library_component and its objects
            // have no owner, which is why nullptr is passed for the owner below.
            myComponent* symbol = b.d.view->library_component;
            symbol->idstamp = 0;
            symbol->pinnumbervisible = 0;
            symbol->devices = QStringLiteral("7400;DIP14.pff;74LS00;SO14.pff");
            symbol->ungatedpins = QStringLiteral("7;GND;14;VCC");
            const qint8 shapes[5] = {PIN_NONE, PIN_LINE, PIN_CLOCK, PIN_DOT, PIN_DOT_CLOCK};
            const char positions[4] = {POS_TOP, POS_LEFT, POS_RIGHT, POS_BOTTOM};
            // Five shapes meet four positions, so i % 4 wraps and the fifth pin takes POS_TOP
            // again. The drill field runs 1, 2, 1, 2, 1.
            for (int i = 0; i < 5; ++i) {
                object_data* p = b.add(OBJ_PARTPIN, LAYER_WIRE);
                p->drill = 1 + i % 2;
                // A part pin gets its place from point1 and has no node, unlike the EN pin added
                // after the loop.
                p->point1 = QPoint(0, 10000 * i);
                p->number = i + 1;
                p->text = QStringLiteral("P%1").arg(i);
                p->shape = shapes[i];
                p->textposition = positions[i % 4];
            }
            b.d.pin(nullptr, b.d.node(-20000, 0), 9, QStringLiteral("EN"), POS_LEFT)->layerfrom = LAYER_WIRE;
            b.box(OBJ_RECTANGLE, LAYER_NORMAL, -10000, -10000, 20000, 60000, 1600, false);
            b.line(OBJ_POLYLINE, LAYER_NORMAL, {{0, 0}, {5000, 5000}}, 1000);
            b.label(OBJ_IDENT, LAYER_NORMAL, nullptr, 0, -15000, POS_RIGHT);
            b.label(OBJ_VALUE, LAYER_NORMAL, nullptr, 0, 65000, POS_RIGHT);
            b.bound_everything();
        }
        QByteArray first, second;
        save_reopen_save(w.window, QStringLiteral("dual.ssf"), FILE_SYMBOL, &first, &second);
        // The two blanks after "symbol" belong to the written form, so the expected text must keep
        // them.
        QVERIFY(
            first.contains("<symbol  idstamp=\"0\" partcount=\"2\" alias=\"U\" name=\"U***\" value=\"Value\" "
                           "pinnumbervisible=\"N\" pinnamevisible=\"Y\" ungatedpins=\"7;GND;14;VCC\" "
                           "devices=\"7400;DIP14.pff;74LS00;SO14.pff\">"));
        // The EN pin is not among these five, since it is written as another element.
        QCOMPARE(first.count("<partpin "), 5);
        QCOMPARE(w->part_count, 2);
        QCOMPARE(active_view->library_component->partcount, 2);
        QCOMPARE(active_view->components.size(), 0); // the part is the document itself
    }

    void a_footprint_file_comes_back_the_same()
    {
        test_window w;
        file_type = FILE_FOOTPRINT;
        w->add_document(1, QStringLiteral("SO8"));
        {
            builder b;
            myComponent* part = b.d.view->library_component;
            part->alias = QStringLiteral("IC");
            part->name = QStringLiteral("IC***");
            part->footprintlink = QStringLiteral("SMD/SO8.pff");
            // Two columns of four: pads 1 to 4 at x -10000 and 5 to 8 at 10000, with y running 0,
            // 5000, 10000, 15000 in both. Each pad has its own node, hence eight nodes at the end.
            for (int i = 0; i < 8; ++i)
                b.d.pad(nullptr, b.d.node(i < 4 ? -10000 : 10000, 5000 * (i % 4)), i + 1, 6000, 2000, 0,
                        LAYER_COPPER_TOP, LAYER_COPPER_TOP, i == 0 ? PAD_RECTANGLE : PAD_ROUNDED_RECTANGLE);
            b.line(OBJ_POLYLINE, LAYER_SILK_TOP, {{-8000, -3000}, {8000, -3000}}, 800);
            b.label(OBJ_IDENT, LAYER_SILK_TOP, nullptr, 0, -8000, POS_RIGHT);
            b.label(OBJ_VALUE, LAYER_SILK_TOP, nullptr, 0, 25000, POS_RIGHT);
            b.bound_everything();
        }
        QByteArray first, second;
        save_reopen_save(w.window, QStringLiteral("so8.pff"), FILE_FOOTPRINT, &first, &second);
        QCOMPARE(first.count("<pad "), 8);
        // Footprint files carry no nets, so the attribute must be absent from the pads altogether.
        QVERIFY(!first.contains(" net="));
        // The document was opened as SO8; after reading it bears the name of the part.
        QCOMPARE(active_view->name, QStringLiteral("IC***"));
        QCOMPARE(active_view->nodes.size(), 8);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc include after this line is needed
// for it to link.
OSTREL_TEST_MAIN(test_xml_round_trip)
#include "test_xml_round_trip.moc"
