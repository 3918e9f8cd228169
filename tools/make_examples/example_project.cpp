// The example project: a supply connector, a divider that makes a reference voltage, an
// op-amp follower that buffers it and an LED that shows it. Two sheets (the second gate
// of the op-amp, unused, is tied off on the first), a board with footprints, tracks,
// vias and a ground plane on the bottom, and a page of notes.
#include "example_project.h"

#include "parts.h"

#include "app/file_saving.h"
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QTextEdit>

namespace {

// Wires on one layer through the points, one per leg; legs meet on shared nodes. The
// wires and their nodes take the net; on a sheet that is 0, none.
void wire_path(myGraphicsView* view, myGraphicsScene* scene, quint8 layer, double pen, qint32 net_id,
               const QVector<QPoint>& path)
{
    // A path of n points gives n - 1 wires, so one with fewer than two points draws nothing. To
    // branch from a path, another path must use one of its points; crossing the middle of a leg
    // makes no node there.
    for (int i = 1; i < path.size(); ++i) {
        node_data* a = node_at(view, path[i - 1]);
        node_data* b = node_at(view, path[i]);
        // A node shared with an earlier path or pad gets its net overwritten, so whatever meets at
        // a point must be given the same net.
        a->net_id = b->net_id = net_id;
        object_data* w = new object_data(OBJ_WIRE);
        w->layerfrom = w->layerto = layer;
        w->penwidth = pen;
        w->net_id = net_id;
        w->node1 = a;
        w->node2 = b;
        w->point1 = a->point;
        w->point2 = b->point;
        a->wires.append(w);
        b->wires.append(w);
        scene->insert_object(w);
    }
}

// --- Schematic sheets ---

constexpr double wire_pen = 1000;
constexpr qint8 sheet_text = 8;

// Draws on the document that is active when the sheet is constructed, since the initialisers below
// copy the globals once. Create it after add_document and use it before another document is added.
struct sheet
{
    myGraphicsView* view = active_view;
    myGraphicsScene* scene = active_scene;

    myComponent* part(const symbol_kind& kind, QPoint at, bool turned, const char* ident, const char* value,
                      const char* footprint, qint32 idstamp, int gate = 1)
    {
        myComponent* c = new myComponent;
        c->alias = QLatin1String(kind.alias);
        c->name = QLatin1String(ident);
        c->value = QLatin1String(value);
        c->footprintlink = QLatin1String(footprint);
        // The stamp is the number build_board gives the matching footprint: R1 is 3 in both
        // places. The two gates of U1 share 5 because they are one package.
        c->idstamp = idstamp;
        c->partcount = kind.gates;
        c->part = gate;
        c->ungatedpins = QLatin1String(kind.ungated);
        c->pinnumbervisible = kind.numbers_visible ? 1 : 0;
        c->pinnamevisible = 0;
        c->anchorpoint = at;
        view->components.append(c);
        // The last field is the gate for a kind with several gates and 0 for the others: gate B of
        // U1 passes 2, while R1 passes 0 although its part is 1.
        placement p{view, scene, c, at, turned, kind.gates > 1 ? gate : 0};
        draw_symbol(kind, p);
        return c;
    }

    // Wires through the points, one per leg; legs meet on shared nodes.
    void wire(const QVector<QPoint>& path) { wire_path(view, scene, LAYER_WIRE, wire_pen, 0, path); }

    // Adds a power symbol or port that belongs to no component and makes it the terminal of the
    // node at the point, which is how wires ending there meet it. The letter is stored as the text
    // position, a POS_ value, and the shape must come from the POWER_ or PORT_ set that fits the
    // kind.
    object_data* terminal(quint8 kind, QPoint at, const char* name, char letter, qint8 shape)
    {
        placement p{view, scene, nullptr, QPoint(0, 0), false, 0};
        object_data* o = p.add(kind, LAYER_WIRE, LAYER_WIRE);
        node_data* n = node_at(view, at);
        o->node1 = n;
        o->point1 = at;
        n->terminal = o;
        o->text = QLatin1String(name);
        o->textposition = letter;
        o->shape = shape;
        o->font_height = sheet_text;
        return o;
    }
    void power(QPoint at, const char* name, char letter, qint8 shape)
    {
        terminal(OBJ_POWER, at, name, letter, shape)->fillpolygon = 1; // the name is shown
    }
    void port(QPoint at, const char* name, char letter, qint8 shape)
    {
        terminal(OBJ_PORT, at, name, letter, shape);
    }

    // The placement sits at the origin without a turn, so the point is a sheet coordinate and not
    // an offset from a part.
    void text(QPoint at, const QString& t, qint8 height = sheet_text)
    {
        placement p{view, scene, nullptr, QPoint(0, 0), false, 0};
        p.text(at.x(), at.y(), t, LAYER_NORMAL, height, POS_RIGHT);
    }

    // Fills the first five title texts, which must already exist in the view. The bounds are
    // computed with the global active_view, so the sheet must still be the active document, and
    // file_type must be set by then.
    void title_block(const QString& title)
    {
        const QString texts[5] = {QStringLiteral("Ostrel examples"), title, QStringLiteral("EX-001"),
                                  QStringLiteral("A"), QStringLiteral("1 January 2025")};
        for (int i = 0; i < 5; ++i) view->title_texts[i]->text = texts[i];
        for (int i = 0; i < 5; ++i) view->title_texts[i]->update_bounds(active_view, file_type);
    }
};

const char* const fp_0805 = "0805.pff";
const char* const fp_soic = "SOIC-8.pff";
const char* const fp_header = "HDR-1x2.pff";

// Y grows downward, so the VCC rail at -100000 is above the GND rail at 100000. Wire ends are part
// positions plus pin offsets from the symbol drawings, so moving a part or a pin means changing
// the wires with it.
void build_supply_sheet()
{
    sheet s;
    s.title_block(QStringLiteral("Reference indicator: supply and reference"));
    s.text({-380000, -180000}, QStringLiteral("Supply and 2.5 V reference"), 14);

    s.part(symbol_connector, {-360000, 0}, false, "J1", "Supply 5V", fp_header, 1);
    // The connector's pin 1 is at offset (20000, -10000), so J1 at x -360000 has it at (-340000,
    // -10000), where this wire starts.
    s.wire({{-340000, -10000}, {-300000, -10000}, {-300000, -100000}});
    s.wire({{-340000, 10000}, {-300000, 10000}, {-300000, 100000}});
    // The stop at x -200000 leaves a node for C1's branch. One leg straight to -100000 would pass
    // over that point without joining it.
    s.wire({{-300000, -100000}, {-200000, -100000}, {-100000, -100000}});
    s.wire({{-300000, 100000}, {-200000, 100000}, {-100000, 100000}});
    s.power({-300000, -100000}, "VCC", POS_RIGHT, POWER_BAR);
    s.power({-300000, 100000}, "GND", POS_LEFT, POWER_GROUND);

    // Turned, the pins drawn at x -30000 and 30000 stand at y -30000 and 30000, which is where the
    // two wires to the rails end.
    s.part(symbol_capacitor, {-200000, 0}, true, "C1", "100n", fp_0805, 2);
    s.wire({{-200000, -100000}, {-200000, -30000}});
    s.wire({{-200000, 30000}, {-200000, 100000}});

    s.part(symbol_resistor, {-100000, -50000}, true, "R1", "10k", fp_0805, 3);
    s.part(symbol_resistor, {-100000, 50000}, true, "R2", "10k", fp_0805, 4);
    s.wire({{-100000, -100000}, {-100000, -80000}});
    // R1 spans y -80000 to -20000 and R2 spans 20000 to 80000. The path stops at y 0 between them
    // so that the REF wire has a node to start from; two equal 10k resistors make that point half
    // the supply, 2.5 V.
    s.wire({{-100000, -20000}, {-100000, 0}, {-100000, 20000}});
    s.wire({{-100000, 80000}, {-100000, 100000}});
    s.wire({{-100000, 0}, {-20000, 0}});
    s.port({-20000, 0}, "REF", POS_RIGHT, PORT_OUTPUT);

    // Gate B is not needed: a follower with its input on ground, so that it neither
    // oscillates nor draws current.
    s.part(symbol_dual_opamp, {150000, 20000}, false, "U1", "LM358", fp_soic, 5, 2);
    // With the gate at (150000, 20000), IN+ is at (120000, 30000), IN- at (120000, 10000) and OUT
    // at (190000, 20000). This wire takes IN+ to ground.
    s.wire({{120000, 30000}, {100000, 30000}, {100000, 60000}});
    s.power({100000, 60000}, "GND", POS_LEFT, POWER_GROUND);
    // Feedback from OUT around the top of the gate to IN-, which makes the follower.
    s.wire({{190000, 20000},
            {210000, 20000},
            {210000, -20000},
            {100000, -20000},
            {100000, 10000},
            {120000, 10000}});
    s.text({90000, -50000}, QStringLiteral("Unused gate: follower, input grounded"));
    s.text({-380000, 160000}, QStringLiteral("U1 is supplied through its pins 8 (VCC) and 4 (GND)."));
}

void build_indicator_sheet()
{
    sheet s;
    s.title_block(QStringLiteral("Reference indicator: buffer and LED"));
    s.text({-380000, -180000}, QStringLiteral("Buffer and indicator"), 14);

    // Carries the same name as the output port on the supply sheet, so the two names must be
    // changed together.
    s.port({-200000, 10000}, "REF", POS_LEFT, PORT_INPUT);
    s.part(symbol_dual_opamp, {-100000, 0}, false, "U1", "LM358", fp_soic, 5, 1);
    s.wire({{-200000, 10000}, {-130000, 10000}});
    s.wire({{-60000, 0}, {-40000, 0}});
    // Starts at the node where the output wire ends and R3's wire begins, then goes over the gate
    // to IN-. The corner at (-140000, -10000) keeps it clear of the IN+ wire at y 10000.
    s.wire({{-40000, 0}, {-40000, -40000}, {-140000, -40000}, {-140000, -10000}, {-130000, -10000}});

    s.part(symbol_resistor, {10000, 0}, false, "R3", "1k", fp_0805, 6);
    s.wire({{-40000, 0}, {-20000, 0}});
    // Pin 1 is the anode, on the left towards R3, so current runs from the op-amp through R3 and
    // D1 to ground.
    s.part(symbol_led, {100000, 0}, false, "D1", "red", fp_0805, 7);
    s.wire({{40000, 0}, {70000, 0}});
    s.wire({{130000, 0}, {160000, 0}, {160000, 40000}});
    s.power({160000, 40000}, "GND", POS_LEFT, POWER_GROUND);
    s.text({-200000, 80000},
           QStringLiteral("The LED lights while the reference is present (it draws under 1 mA)."));
}

// --- Board ---

enum net : qint32 { NET_VCC = 1, NET_GND, NET_REF, NET_OUT, NET_LED, NET_OUTB };

constexpr qint32 signal_width = mm(0.3);
constexpr qint32 power_width = mm(0.6);
constexpr qint32 via_diameter = mm(0.9);
constexpr qint32 via_drill = mm(0.45);

// Board positions in millimetres from the centre of the board, with y growing downward as on the
// sheets.
QPoint at_mm(double x, double y)
{
    return QPoint(mm(x), mm(y));
}

struct board
{
    myGraphicsView* view = active_view;
    myGraphicsScene* scene = active_scene;

    // The footprint with the nets of its pads, by pad number.
    void footprint(const footprint_kind& kind, QPoint at, bool turned, const char* ident, const char* alias,
                   const char* value, qint32 idstamp, QVector<qint32> nets)
    {
        myComponent* c = new myComponent;
        c->alias = QLatin1String(alias);
        c->name = QLatin1String(ident);
        c->value = QLatin1String(value);
        c->footprintlink = QLatin1String(kind.file);
        c->idstamp = idstamp;
        c->partcount = 0;
        c->part = 0;
        c->anchorpoint = at;
        view->components.append(c);
        placement p{view, scene, c, at, turned, 0};
        draw_footprint(kind, p);
        // The pads exist only after draw_footprint has run. Numbers start at 1 and the list at 0,
        // so pad 3 of U1 takes nets[2], NET_REF. The node gets the net as well as the pad; pads
        // numbered past the end of the list are left as they were.
        for (object_data* o : c->objects)
            if (o->type == OBJ_PAD && o->number >= 1 && o->number <= nets.size())
                o->node1->net_id = o->net_id = nets[o->number - 1];
    }

    void top(qint32 net_id, qint32 width, const QVector<QPoint>& path)
    {
        wire_path(view, scene, LAYER_COPPER_TOP, width, net_id, path);
    }
    void bottom(qint32 net_id, qint32 width, const QVector<QPoint>& path)
    {
        wire_path(view, scene, LAYER_COPPER_BOTTOM, width, net_id, path);
    }

    // Joins the two copper sides at a point: tracks of both layers that end there share the node
    // whose terminal the via becomes. It takes that node's net over, so the net must be that of
    // the tracks.
    void via(qint32 net_id, QPoint at)
    {
        placement p{view, scene, nullptr, QPoint(0, 0), false, 0};
        object_data* o = p.add(OBJ_VIA, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
        node_data* n = node_at(view, at);
        n->terminal = o;
        n->net_id = o->net_id = net_id;
        o->node1 = n;
        o->point1 = at;
        o->width = o->height = via_diameter;
        o->drill = via_drill;
        o->shape = PAD_ROUND;
    }
};

void build_board()
{
    board b;
    placement free_objects{b.view, b.scene, nullptr, QPoint(0, 0), false, 0};
    // Coordinates are shown from the lower left corner of the board.
    b.view->origin[0] = -mm(25);
    // Positive, because the lower edge of the board is at y 15.
    b.view->origin[1] = mm(15);

    // The first corner is repeated to close the 50 x 30 mm outline. The plane below lists its
    // corners once and stays 1 mm inside this edge.
    free_objects.polyline({at_mm(-25, -15), at_mm(25, -15), at_mm(25, 15), at_mm(-25, 15), at_mm(-25, -15)},
                          LAYER_BOARD, mm(0.15));
    // Only the outline: Update Netlist fills the plane in the program.
    object_data* plane = free_objects.add(OBJ_GROUNDPLANE, LAYER_COPPER_BOTTOM, LAYER_COPPER_BOTTOM);
    plane->points = {at_mm(-24, -14), at_mm(24, -14), at_mm(24, 14), at_mm(-24, 14)};
    plane->text = QStringLiteral("GND");
    plane->penwidth = mm(0.4);
    plane->width = mm(0.5);
    plane->shape = PLANE_FULL;
    free_objects.text(mm(-23), mm(13), QStringLiteral("Ostrel example: reference indicator"), LAYER_SILK_TOP,
                      8, POS_RIGHT);

    // The passives beside the divider stand upright: pad 1 above pad 2.
    b.footprint(footprint_header2, at_mm(-20, 0), false, "J1", "J", "Supply 5V", 1, {NET_VCC, NET_GND});
    b.footprint(footprint_0805, at_mm(-14, -4), true, "C1", "C", "100n", 2, {NET_VCC, NET_GND});
    b.footprint(footprint_0805, at_mm(-7, -4), true, "R1", "R", "10k", 3, {NET_VCC, NET_REF});
    b.footprint(footprint_0805, at_mm(-7, 4), true, "R2", "R", "10k", 4, {NET_REF, NET_GND});
    b.footprint(footprint_soic8, at_mm(4, 0), false, "U1", "U", "LM358", 5,
                {NET_OUT, NET_OUT, NET_REF, NET_GND, NET_GND, NET_OUTB, NET_OUTB, NET_VCC});
    b.footprint(footprint_0805, at_mm(13, 6), false, "R3", "R", "1k", 6, {NET_OUT, NET_LED});
    b.footprint(footprint_0805, at_mm(19, 6), false, "D1", "D", "red", 7, {NET_LED, NET_GND});

    // Pad centres: 0805 pads 0.95 mm from the middle, SOIC rows 2.7 mm from it with
    // 1.27 mm pitch. The supply runs along the top, clear of the idents.
    b.top(NET_VCC, power_width,
          {at_mm(-20, -1.27), at_mm(-17.5, -1.27), at_mm(-17.5, -8), at_mm(-14, -8), at_mm(-7, -8),
           at_mm(2.095, -8), at_mm(2.095, -2.7)});
    // This branch and the next start at points of the supply path above, so they join it there. C1
    // at y -4, turned, has pad 1 at -4 - 0.95 = -4.95.
    b.top(NET_VCC, power_width, {at_mm(-14, -8), at_mm(-14, -4.95)});
    b.top(NET_VCC, power_width, {at_mm(-7, -8), at_mm(-7, -4.95)});

    // Links pad 2 of R1 to pad 1 of R2. The stop at y 0 is the node where the track to U1 branches
    // off.
    b.top(NET_REF, signal_width, {at_mm(-7, -3.05), at_mm(-7, 0), at_mm(-7, 3.05)});
    b.top(NET_REF, signal_width,
          {at_mm(-7, 0), at_mm(-1, 0), at_mm(-1, 5.5), at_mm(4.635, 5.5), at_mm(4.635, 2.7)});

    // The output leaves the op-amp below the reference track, on the bottom side.
    b.top(NET_OUT, signal_width, {at_mm(2.095, 2.7), at_mm(3.365, 2.7), at_mm(3.365, 4.2)});
    // The track above first joins pads 1 and 2, output and inverting input, which closes the
    // feedback of gate A, and then ends at this via.
    b.via(NET_OUT, at_mm(3.365, 4.2));
    // Crosses y 5.5 at x 3.365, where the reference track runs on the top; on the same side the
    // two nets would touch.
    b.bottom(NET_OUT, signal_width, {at_mm(3.365, 4.2), at_mm(3.365, 8), at_mm(12.05, 8)});
    b.via(NET_OUT, at_mm(12.05, 8));
    b.top(NET_OUT, signal_width, {at_mm(12.05, 8), at_mm(12.05, 6)});

    b.top(NET_LED, signal_width, {at_mm(13.95, 6), at_mm(18.05, 6)});
    // Joins pads 7 and 6, the output of gate B to its inverting input, as on the supply sheet.
    b.top(NET_OUTB, signal_width, {at_mm(3.365, -2.7), at_mm(4.635, -2.7)});

    // Ground pads reach the plane through vias; the header's pad goes through anyway.
    const QPoint ground_pads[5][2] = {{at_mm(-14, -3.05), at_mm(-14, -1.5)},
                                      {at_mm(-7, 4.95), at_mm(-7, 7)},
                                      {at_mm(5.905, 2.7), at_mm(5.905, 4.5)},
                                      {at_mm(5.905, -2.7), at_mm(5.905, -4.5)},
                                      {at_mm(19.95, 6), at_mm(19.95, 8.5)}};
    // In a pair the first point is the pad centre and the second the via. The pads are number 2 of
    // C1, R2 and D1, and 4 and 5 of U1. They lie on the top copper only, so without these stubs
    // they would not reach the plane.
    for (const auto& pad_and_via : ground_pads) {
        b.top(NET_GND, signal_width, {pad_and_via[0], pad_and_via[1]});
        b.via(NET_GND, pad_and_via[1]);
    }
}

// Repeats facts set in the code above, such as idents, the 5 V supply and the board size, so it
// has to be kept in step with them by hand.
const char* const notes_html =
    "<h2>Reference indicator</h2>"
    "<p>An example project of Ostrel. A resistor divider (R1, R2) halves the 5 V supply from J1; "
    "gate A of the dual op-amp U1 buffers that reference and drives the LED D1 through R3. "
    "Gate B is not used: it is wired as a follower with its input grounded.</p>"
    "<ul><li><b>Supply</b>: connector, decoupling capacitor, divider and the unused gate.</li>"
    "<li><b>Indicator</b>: the buffer and the LED.</li>"
    "<li><b>Board</b>: 50 x 30 mm, parts on the top, a ground plane on the bottom. Fill it with "
    "Document &gt; Update Netlist on the board before making the Gerber files.</li></ul>"
    "<p>The symbols and footprints come from the library beside the program (Library/SDT and "
    "Library/PCB).</p>";

} // namespace

// Builds the documents one after the other, because the builders draw on whichever document
// add_document has just made active. The file type is set first, as title_block reads it. The
// result is kept before the window is emptied again, so the caller gets the writer's answer.
bool write_example_project(win_main* window, const QString& path)
{
    window->close_all_documents();
    file_type = FILE_PROJECT;
    window->add_document(DOCUMENT_SCHEMATIC, QStringLiteral("Supply"));
    build_supply_sheet();
    bound_everything();
    window->add_document(DOCUMENT_SCHEMATIC, QStringLiteral("Indicator"));
    build_indicator_sheet();
    bound_everything();
    window->add_document(DOCUMENT_BOARD, QStringLiteral("Board"));
    build_board();
    bound_everything();
    window->add_document(DOCUMENT_INFO, QStringLiteral("Notes"));
    active_editor->setHtml(QLatin1String(notes_html));
    const bool written = save_design_file(path, FILE_PROJECT, version_string);
    window->close_all_documents();
    return written;
}
