/*
 * Builds synthetic boards and schematic sheets of any size for the benchmarks, and holds the
 * helpers that time, hash and print their results. The small add functions make nodes, parts and
 * objects and tie them together by pointers; the fill and build functions lay them out on a grid
 * and put them into a scene. On top of these, a caller opens either a bare scene and view or a
 * whole project in the main window, which a matching close call ends. Active view, active scene,
 * file type and main window are program globals, so one synthetic design is open at a time. Bounds
 * are computed in a pass of their own once a document is filled, because objects are still
 * incomplete while they are being added.
 */
#include "synthetic_board.h"

#include "app/globals.h"
#include "model/settings_table.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "files/glyph_files.h"
#include "model/component.h"
#include "model/netlist.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/stroke_text.h"
#include "app/editor_host_of_program.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/message_box.h"

#include <QApplication>
#include <QDialog>
#include <QCryptographicHash>
#include <QFile>
#include <QTabWidget>

#include <ctime>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The view's list takes the node at once; callers use the returned pointer to tie pads, pins, vias
// and wires to it.
node_data* add_node(myGraphicsView* view, int x, int y)
{
    node_data* n = node_new();
    n->point = QPoint(x, y);
    view->nodes.append(n);
    return n;
}

// Inserts the object into the scene before its geometry is known: the caller sets points, sizes
// and nodes afterwards, and a later update_bounds pass brings the bounds up to date. A null owner
// gives a free object such as a wire or a power symbol.
object_data* add_to(myGraphicsScene* scene, quint8 kind, quint8 layer, myComponent* owner)
{
    object_data* o = new object_data(kind);
    o->layerfrom = o->layerto = layer;
    if (owner) owner->append_object(o);
    scene->insert_object(o);
    return o;
}

// Joins pad and node both ways (node1 and terminal) and copies the node's position, so the node
// must already be in place. The pad joins its component but not the scene; the caller collects it
// and inserts it later.
object_data* add_pad(myComponent* c, node_data* at, int number)
{
    object_data* p = new object_data(OBJ_PAD);
    p->layerfrom = LAYER_COPPER_TOP;
    p->layerto = LAYER_COPPER_BOTTOM;
    p->number = number;
    p->shape = PAD_RECTANGLE;
    p->width = 6000;
    p->height = 4000;
    p->drill = 3149;
    p->node1 = at;
    p->point1 = at->point;
    at->terminal = p;
    c->append_object(p);
    return p;
}

// Like add_pad, leaves the insertion into the scene to the caller. Here the text is stored in the
// object, while the labels of the schematic sheets are made without one.
object_data* add_label(myComponent* c, quint8 kind, int x, int y, const QString& text)
{
    object_data* t = new object_data(kind);
    t->layerfrom = t->layerto = LAYER_SILK_TOP;
    t->point1 = QPoint(x, y);
    t->text = text;
    t->font_height = 8;
    t->textposition = POS_RIGHT;
    c->append_object(t);
    return t;
}

// Enters the track in the wires list of both end nodes as well as setting its own node pointers;
// the two directions have to agree for the connection to be followed from either side. The end
// points are copies, so moving a node later would not move the track.
object_data* add_track(node_data* a, node_data* b, quint8 layer)
{
    object_data* w = new object_data(OBJ_WIRE);
    w->layerfrom = w->layerto = layer;
    w->penwidth = 1500;
    w->node1 = a;
    w->node2 = b;
    w->point1 = a->point;
    w->point2 = b->point;
    a->wires.append(w);
    b->wires.append(w);
    return w;
}

// Takes the node's terminal, the same field a pad uses, so a via needs a node of its own and
// cannot share one with a pad.
object_data* add_via(node_data* at)
{
    object_data* v = new object_data(OBJ_VIA);
    v->layerfrom = LAYER_COPPER_TOP;
    v->layerto = LAYER_COPPER_BOTTOM;
    v->width = v->height = 5511;
    v->drill = 3149;
    v->node1 = at;
    v->point1 = at->point;
    at->terminal = v;
    return v;
}

}  // namespace

// Adds n resistor footprints with their routing. Components and nodes go into the view in any
// case; with insert false the objects are only returned, for the caller to insert. counts may be
// null, and otherwise is overwritten, not added to.
QVector<object_data*> build_synthetic_board(myGraphicsView* view, myGraphicsScene* scene, int n, bool insert,
                                            synthetic_board_counts* counts)
{
    QVector<object_data*> objects;
    // Per footprint: 2 pads, 2 labels, 2 vias and 5 tracks make 11 objects, of which the 7 vias
    // and tracks are routing.
    objects.reserve(n * 11);
    QVector<object_data*> routing;
    routing.reserve(n * 7);
    synthetic_board_counts c;

    // Footprints 0.2 inch apart on a square grid centred on the origin.
    const int columns = std::max(1, int(std::ceil(std::sqrt(double(n)))));
    const int pitch = 20000;
    // Centres the columns on 0: n = 5000 gives 71 columns, so start is -70 * 20000 / 2 = -700000
    // and the last column lies at +700000. A last row that is not full, or missing rows, leave the
    // board shorter towards the bottom.
    const int start = -(columns - 1) * pitch / 2;
    for (int i = 0; i < n; ++i) {
        const int x = start + (i % columns) * pitch;
        const int y = start + (i / columns) * pitch;
        myComponent* comp = new myComponent;
        comp->alias = QStringLiteral("R");
        comp->name = QStringLiteral("R%1").arg(i + 1);
        comp->value = QStringLiteral("10k");
        comp->footprintlink = QStringLiteral("0805.pff");
        // Stamps count from 1 and run in step with the names, as on the schematic sheets, so
        // footprint R1 and symbol R1 carry the same stamp.
        comp->idstamp = i + 1;
        comp->partcount = 1;
        comp->part = 1;
        comp->anchorpoint = QPoint(x, y);
        view->components.append(comp);

        node_data* left = add_node(view, x - 5000, y);
        node_data* right = add_node(view, x + 5000, y);
        objects.append(add_pad(comp, left, 1));
        objects.append(add_pad(comp, right, 2));
        objects.append(add_label(comp, OBJ_IDENT, x - 5000, y - 5000, comp->name));
        objects.append(add_label(comp, OBJ_VALUE, x - 5000, y + 5000, comp->value));
        c.pads += 2;
        c.labels += 2;

        // Two vias below the footprint, joined to the pads and to each other on both
        // sides of the board.
        node_data* v1 = add_node(view, x - 5000, y + 8000);
        node_data* v2 = add_node(view, x + 5000, y + 8000);
        node_data* bend = add_node(view, x, y + 8000);
        routing.append(add_via(v1));
        routing.append(add_via(v2));
        routing.append(add_track(left, v1, LAYER_COPPER_TOP));
        routing.append(add_track(right, v2, LAYER_COPPER_TOP));
        routing.append(add_track(v1, bend, LAYER_COPPER_BOTTOM));
        routing.append(add_track(bend, v2, LAYER_COPPER_BOTTOM));
        // Closes the ring left, v1, bend, v2, right, so all five nodes of a footprint are one net,
        // and no track leads to another footprint.
        routing.append(add_track(left, right, LAYER_COPPER_BOTTOM));
        c.vias += 2;
        c.tracks += 5;
    }
    // The routing comes after all pads and labels, so the returned list, and the order of
    // insertion, has the parts first.
    objects += routing;
    if (insert)
        for (object_data* o : objects) scene->insert_object(o);
    if (counts) *counts = c;
    return objects;
}

QString shipped_font_folder()
{
    return QStringLiteral(OSTREL_SOURCE_DIR "/Internal_Vector_Font");
}

// An argument that is absent or an empty string selects the shipped folder, so a later argument
// can be given without naming a font.
QString bench_font_folder(int argc, char** argv, int index)
{
    return argc > index && argv[index][0] ? QString::fromLocal8Bit(argv[index]) : shipped_font_folder();
}

// Fills the caller's font and makes it the stroke font. The caller keeps ownership of the glyphs
// and has to call set_stroke_font(nullptr) before deleting them. On false no stroke font has been
// set.
bool load_bench_font(int argc, char** argv, int index, glyph_font* font)
{
    const QString folder = bench_font_folder(argc, argv, index);
    load_glyph_folder(folder, *font);
    if (font->isEmpty()) {
        std::fprintf(stderr, "no glyphs in %s\n", qPrintable(folder));
        return false;
    }
    set_stroke_font(font);
    return true;
}

// Lays out rows of 25 resistors, each one's right pin wired to the left pin of the next, so the
// sheet is one long chain. The wire from the end of a row runs back across the sheet to the start
// of the next.
void fill_synthetic_sheet(myGraphicsView* view, myGraphicsScene* scene, int sheet, int symbols)
{
    node_data* previous = nullptr;
    for (int i = 0; i < symbols; ++i) {
        const int x = -600000 + (i % 25) * 50000;
        const int y = -450000 + (i / 25) * 45000;
        myComponent* c = new myComponent;
        c->alias = QStringLiteral("R");
        // Numbering goes on from sheet to sheet: with 500 symbols a sheet, sheet 1 starts at R501.
        // Names and stamps stay unique only if every sheet is filled with the same count.
        c->name = QStringLiteral("R%1").arg(sheet * symbols + i + 1);
        c->value = QStringLiteral("10k");
        c->footprintlink = QStringLiteral("0805.pff");
        c->idstamp = sheet * symbols + i + 1;
        c->partcount = 1;
        c->part = 1;
        c->anchorpoint = QPoint(x, y);
        view->components.append(c);
        node_data* a = add_node(view, x, y);
        node_data* b = add_node(view, x + 30000, y);
        for (node_data* n : {a, b}) {
            object_data* pin = add_to(scene, OBJ_PIN, LAYER_WIRE, c);
            pin->node1 = n;
            pin->point1 = n->point;
            pin->number = n == a ? 1 : 2;
            pin->textposition = n == a ? POS_LEFT : POS_RIGHT;
            pin->shape = PIN_LINE;
            n->terminal = pin;
        }
        object_data* body = add_to(scene, OBJ_RECTANGLE, LAYER_NORMAL, c);
        body->point1 = QPoint(x + 10000, y - 3000);
        body->width = 10000;
        body->height = 6000;
        body->penwidth = 1000;
        object_data* ident = add_to(scene, OBJ_IDENT, LAYER_NORMAL, c);
        ident->point1 = QPoint(x + 10000, y - 5000);
        ident->textposition = POS_RIGHT;
        object_data* value = add_to(scene, OBJ_VALUE, LAYER_NORMAL, c);
        value->point1 = QPoint(x + 10000, y + 8000);
        value->textposition = POS_RIGHT;
        // The first symbol has nothing before it, so a sheet of n symbols gets n - 1 wires.
        if (previous) {
            object_data* wire = add_to(scene, OBJ_WIRE, LAYER_WIRE, nullptr);
            wire->node1 = previous;
            wire->node2 = a;
            previous->wires.append(wire);
            a->wires.append(wire);
        }
        previous = b;
    }
}

namespace {

// Takes the links and layers from add_pad and then replaces shape and size; a diameter of 4000
// around a drill of 2000 leaves a ring 1000 wide.
object_data* add_round_pad(myComponent* c, node_data* at, int number)
{
    object_data* p = add_pad(c, at, number);
    p->shape = PAD_ROUND;
    p->width = p->height = 4000;
    p->drill = 2000;
    return p;
}

// The alias alone decides value and footprint: "TP" gives a test point, anything else is treated
// as a 10k resistor. The part has no objects yet; the caller adds pins or pads and labels.
myComponent* add_part(myGraphicsView* view, const QString& alias, const QString& name, qint32 idstamp,
                      QPoint anchor)
{
    myComponent* c = new myComponent;
    c->alias = alias;
    c->name = name;
    c->value = alias == QLatin1String("TP") ? QStringLiteral("TP") : QStringLiteral("10k");
    c->footprintlink =
        alias == QLatin1String("TP") ? QStringLiteral("testpoint.pff") : QStringLiteral("0805.pff");
    c->idstamp = idstamp;
    c->partcount = 1;
    c->part = 1;
    c->anchorpoint = anchor;
    view->components.append(c);
    return c;
}

// Pin 1 has its text on the left and any other pin on the right, which suits a resistor drawn from
// left to right; a test point has only pin 1.
object_data* add_pin(myGraphicsScene* scene, myComponent* c, node_data* at, int number)
{
    object_data* pin = add_to(scene, OBJ_PIN, LAYER_WIRE, c);
    pin->node1 = at;
    pin->point1 = at->point;
    pin->number = number;
    pin->textposition = number == 1 ? POS_LEFT : POS_RIGHT;
    pin->shape = PIN_LINE;
    at->terminal = pin;
    return pin;
}

// Puts the ident 5000 above the given point and the value 5000 below it, y growing downwards.
void add_labels(myGraphicsScene* scene, myComponent* c, QPoint at, quint8 layer)
{
    object_data* ident = add_to(scene, OBJ_IDENT, layer, c);
    ident->point1 = at + QPoint(0, -5000);
    ident->textposition = POS_RIGHT;
    object_data* value = add_to(scene, OBJ_VALUE, layer, c);
    value->point1 = at + QPoint(0, 5000);
    value->textposition = POS_RIGHT;
}

object_data* add_schematic_wire(myGraphicsScene* scene, node_data* a, node_data* b)
{
    object_data* wire = add_to(scene, OBJ_WIRE, LAYER_WIRE, nullptr);
    wire->node1 = a;
    wire->node2 = b;
    a->wires.append(wire);
    b->wires.append(wire);
    return wire;
}

// Resistors first .. first + count - 1 and their test points on one sheet.
void fill_test_point_sheet(myGraphicsView* view, myGraphicsScene* scene, int resistors, int first, int count,
                           bool grounds)
{
    // Each sheet starts its chain at a GND symbol of its own. The chain then runs through pin 1 of
    // a resistor, its test point, pin 1 of the next resistor and so on, which puts all of them on
    // the GND net.
    node_data* gnd = add_node(view, -650000, -450000);
    object_data* power = add_to(scene, OBJ_POWER, LAYER_NORMAL, nullptr);
    power->node1 = gnd;
    power->point1 = gnd->point;
    power->text = QStringLiteral("GND");
    power->textposition = POS_LEFT;
    gnd->terminal = power;

    node_data* chain = gnd;
    node_data* pair_pin = nullptr;
    for (int k = 0; k < count; ++k) {
        const int i = first + k;
        const int x = -600000 + (k % 25) * 50000;
        // Rows are 90000 apart, twice as far as on the plain sheets, because the test point sits
        // 40000 below its resistor.
        const int y = -450000 + (k / 25) * 90000;
        myComponent* r = add_part(view, QStringLiteral("R"), QStringLiteral("R%1").arg(i + 1), i + 1, {x, y});
        node_data* a = add_node(view, x, y);
        node_data* b = add_node(view, x + 30000, y);
        add_pin(scene, r, a, 1);
        add_pin(scene, r, b, 2);
        object_data* body = add_to(scene, OBJ_RECTANGLE, LAYER_NORMAL, r);
        body->point1 = QPoint(x + 10000, y - 3000);
        body->width = 10000;
        body->height = 6000;
        body->penwidth = 1000;
        add_labels(scene, r, {x + 10000, y}, LAYER_NORMAL);

        // Stamps of test points follow those of all resistors: with 100 resistors, R1 has 1 and
        // TP1 has 101. The board uses the same formula, so both sides agree.
        myComponent* tp = add_part(view, QStringLiteral("TP"), QStringLiteral("TP%1").arg(i + 1),
                                   resistors + i + 1, {x, y + 40000});
        node_data* t = add_node(view, x, y + 40000);
        add_pin(scene, tp, t, 1);
        add_labels(scene, tp, {x + 5000, y + 40000}, LAYER_NORMAL);

        add_schematic_wire(scene, chain, a);
        add_schematic_wire(scene, a, t);
        if (grounds) {
            // A GND symbol of its own beside the resistor, on the net the chain gives it.
            node_data* g = add_node(view, x - 15000, y + 20000);
            object_data* symbol = add_to(scene, OBJ_POWER, LAYER_NORMAL, nullptr);
            symbol->node1 = g;
            symbol->point1 = g->point;
            symbol->text = QStringLiteral("GND");
            symbol->textposition = POS_LEFT;
            g->terminal = symbol;
            add_schematic_wire(scene, g, a);
        }
        chain = t;
        // Second pins are joined in pairs, R1 with R2, R3 with R4. Pairing goes by the overall
        // index but does not cross sheets: with 3 resistors a sheet, R3 and R4 are on different
        // sheets and their second pins stay unwired.
        if (i % 2 == 0) {
            pair_pin = b;
        } else if (pair_pin) {
            add_schematic_wire(scene, pair_pin, b);
            pair_pin = nullptr;
        }
    }
}

// The board side of the test point sheets: same names and stamps, with each test point joined to
// pad 1 of its resistor. counts is added to and must not be null, so the caller passes it zeroed.
void fill_test_point_board(myGraphicsView* view, myGraphicsScene* scene, int resistors,
                           synthetic_board_counts* counts)
{
    QVector<object_data*> objects, routing;
    const int columns = std::max(1, int(std::ceil(std::sqrt(double(resistors)))));
    const int pitch = 20000;
    const int start = -(columns - 1) * pitch / 2;
    for (int i = 0; i < resistors; ++i) {
        const int x = start + (i % columns) * pitch;
        const int y = start + (i / columns) * pitch;
        myComponent* r = add_part(view, QStringLiteral("R"), QStringLiteral("R%1").arg(i + 1), i + 1, {x, y});
        node_data* left = add_node(view, x - 5000, y);
        node_data* right = add_node(view, x + 5000, y);
        objects.append(add_pad(r, left, 1));
        objects.append(add_pad(r, right, 2));
        objects.append(add_label(r, OBJ_IDENT, x - 5000, y - 5000, r->name));
        objects.append(add_label(r, OBJ_VALUE, x - 5000, y + 5000, r->value));

        myComponent* tp = add_part(view, QStringLiteral("TP"), QStringLiteral("TP%1").arg(i + 1),
                                   resistors + i + 1, {x - 5000, y + 10000});
        node_data* point = add_node(view, x - 5000, y + 10000);
        objects.append(add_round_pad(tp, point, 1));
        // The test point gets an ident but no value label, hence 3 labels and 3 pads for each
        // resistor.
        objects.append(add_label(tp, OBJ_IDENT, x - 1000, y + 10000, tp->name));
        routing.append(add_track(left, point, LAYER_COPPER_BOTTOM));
        counts->pads += 3;
        counts->labels += 3;
        counts->tracks += 1;
    }
    for (object_data* o : objects + routing) scene->insert_object(o);
}

} // namespace

// The window of a synthetic project, with the stroke font (which every text is laid out
// with while it exists) read from font_folder; false, with nothing left open, when that
// folder holds no glyphs.
static bool open_synthetic_window(const QString& font_folder)
{
    // Has to be set before the window is made, whose vector_font is checked right after its
    // construction. An empty folder skips that check.
    vector_font_dir = font_folder;
    main_window = new win_main;
    if (!font_folder.isEmpty() && main_window->vector_font.isEmpty()) {
        std::fprintf(stderr, "no glyphs in %s\n", qPrintable(font_folder));
        close_synthetic_project();
        return false;
    }
    file_type = FILE_PROJECT;
    return true;
}

// Makes the sheets first, then the board, and finally hands the computed nets to the pads. On
// false the window is already closed and project is untouched.
bool build_test_point_project(int resistors, const QString& font_folder, synthetic_project* project,
                              int per_sheet, bool grounds)
{
    if (!open_synthetic_window(font_folder)) return false;
    // A count of 0 would never advance the loop below. With 250 resistors and 100 a sheet, the
    // sheets get 100, 100 and 50.
    per_sheet = std::max(1, per_sheet);
    for (int first = 0, sheet = 1; first < resistors; first += per_sheet, ++sheet) {
        main_window->add_document(0, QStringLiteral("Sheet %1").arg(sheet));
        fill_test_point_sheet(active_view, active_scene, resistors, first,
                              std::min(per_sheet, resistors - first), grounds);
        for (object_data* o : active_scene->objects()) o->update_bounds(active_view, file_type);
    }
    main_window->add_document(1, QStringLiteral("Board"));
    main_window->change_file_type(FILE_PROJECT);
    main_window->change_document(main_window->document_tabs->indexOf(active_view));
    *project = synthetic_project();
    // The project was just reset, which gives fill_test_point_board counts that start at zero.
    project->board = active_view;
    fill_test_point_board(active_view, active_scene, resistors, &project->counts);
    for (object_data* o : active_scene->objects()) {
        o->update_bounds(active_view, file_type);
        project->bounds |= o->bounds;
    }
    // The pad nets an update gives (win_main::apply_pad_nets without its undo steps:
    // every other node starts at 0).
    main_window->compute_netlist();
    // Entries without a pad, or whose pad has no node, have nowhere to put a net and are passed
    // over.
    for (const netlist_entry& entry : netlist)
        if (entry.pad && entry.pad->node1) entry.pad->node1->net_id = entry.net_id;
    return true;
}

// Opens a board without a main window and returns the union of its objects' bounds. A stroke font
// should be set beforehand, as label bounds are computed here. The caller owns scene and view and
// clears active_scene and active_view before deleting them.
QRect open_synthetic_board(int n, myGraphicsScene** scene, myGraphicsView** view,
                           synthetic_board_counts* counts)
{
    // Tables and factory settings come before the scene and view are made, so a run does not
    // depend on settings left from earlier.
    label_colour_and_layer_tables();
    reset_settings_to_factory();
    settings_to_globals();

    file_type = FILE_PROJECT;
    *scene = new myGraphicsScene;
    *view = new myGraphicsView(*scene, nullptr, false, QStringLiteral("Board 1"), program_editor_host());
    active_view = *view;
    active_scene = *scene;
    build_synthetic_board(*view, *scene, n, true, counts);
    QRect board;
    for (object_data* o : (*scene)->objects()) {
        o->update_bounds(active_view, file_type);
        board |= o->bounds;
    }
    return board;
}

// Makes sheets of 500 symbols each and one board; sheets may be 0 for a board alone, and
// footprints 0 for an empty board. On false the window is already closed and project is untouched.
bool build_synthetic_project(int sheets, int footprints, const QString& font_folder, synthetic_project* project)
{
    if (!open_synthetic_window(font_folder)) return false;
    for (int sheet = 0; sheet < sheets; ++sheet) {
        main_window->add_document(0, QStringLiteral("Sheet %1").arg(sheet + 1));
        fill_synthetic_sheet(active_view, active_scene, sheet, 500);
        for (object_data* o : active_scene->objects()) o->update_bounds(active_view, file_type);
    }
    main_window->add_document(1, QStringLiteral("Board"));
    main_window->change_file_type(FILE_PROJECT);
    main_window->change_document(main_window->document_tabs->indexOf(active_view));
    *project = synthetic_project();
    project->board = active_view;
    if (footprints > 0) build_synthetic_board(active_view, active_scene, footprints, true, &project->counts);
    for (object_data* o : active_scene->objects()) {
        o->update_bounds(active_view, file_type);
        project->bounds |= o->bounds;
    }
    // Runs last, when the parts of both the sheets and the board exist.
    main_window->link_components();
    return true;
}

// Needs an open main window: after a build that returned false there is none, and this must not be
// called again. The documents are closed while the window still exists.
void close_synthetic_project()
{
    main_window->close_all_documents();
    delete main_window;
    main_window = nullptr;
}

// Adds a hatched ground plane to a synthetic project with four sheets. project->bounds and counts
// remain those of the board without the plane.
bool build_hatched_project(int footprints, const QString& font_folder, bool show_window,
                           synthetic_project* project)
{
    if (!build_synthetic_project(4, footprints, font_folder, project)) return false;
    project->board->ground_plane_sketch_mode = 0;
    const int columns = std::max(1, int(std::ceil(std::sqrt(double(footprints)))));
    const int pitch = 20000;
    // Half the side of the square plane: 100 footprints give 10 columns and half = 100000, which
    // covers every grid cell including the half pitch outside the outermost footprints.
    const int half = columns * pitch / 2;
    object_data* plane = new object_data(OBJ_GROUNDPLANE);
    plane->layerfrom = plane->layerto = LAYER_COPPER_BOTTOM;
    plane->points = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    plane->text = QStringLiteral("GND");
    plane->penwidth = 1000;
    plane->width = 2000;
    plane->shape = PLANE_FULL;
    for (int y = -half + 1000; y < half; y += plane->width)
        for (int c = 0; c < columns; ++c) {
            // Each segment is 6000 long and centred on its column of footprints: with half =
            // 100000 the first runs from -93000 to -87000, around the footprints at -90000. Two
            // successive points in lines make one segment.
            const int left = -half + c * pitch + 7000;
            plane->lines.append(QPoint(left, y));
            plane->lines.append(QPoint(left + pitch - 14000, y));
        }
    active_scene->insert_object(plane);
    plane->update_bounds(active_view, file_type);
    if (!show_window) return true;
    main_window->resize(1200, 800);
    main_window->show();
    QApplication::processEvents();
    return true;
}

namespace {

// Seconds and nanoseconds are joined into milliseconds: 2 s and 500000000 ns give 2500. ts starts
// zeroed, so a clock that cannot be read gives 0.
double cpu_ms(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

} // namespace

// Counts the calling thread only; work handed to other threads does not show. Only the difference
// of two readings on the same thread is meaningful.
double bench_thread_cpu_ms()
{
    return cpu_ms(CLOCK_THREAD_CPUTIME_ID);
}

// Sums all threads of the process, so with several at work it can grow faster than elapsed time.
double bench_process_cpu_ms()
{
    return cpu_ms(CLOCK_PROCESS_CPUTIME_ID);
}

// Gives the highest resident memory since the process began, so it never falls between calls and a
// small case run after a large one shows the large one's peak. Returns -1 where the figure cannot
// be read.
long bench_peak_memory_kib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    // Files under /proc report a size of 0, so the text is read whole and then split. A line
    // "VmHWM:   12345 kB" yields 12345.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// One hash runs over the contents of all files in the given order; names do not enter it, so the
// same files in another order give another result. If a file cannot be read the answer is
// "missing", and bytes holds the total of those before it.
QByteArray bench_files_sha1(const QStringList& paths, qint64* bytes)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    *bytes = 0;
    for (const QString& path : paths) {
        QFile f(path);
        // Read a block at a time: the peak memory of a run is the program's, not this check's.
        if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f)) return QByteArray("missing");
        *bytes += f.size();
    }
    return hash.result().toHex();
}

// Reduces each series to its median, stores it under name and size, where a second report replaces
// the first, and prints a line that is easy to pick out of the output.
void report_bench_results(const bench_figures& figures, int footprints, bench_table& table)
{
    for (const auto& s : figures.samples) {
        const double ms = median_ms(s.second);
        table[s.first][footprints] = ms;
        std::printf("result %s %d %.2f\n", s.first.c_str(), footprints, ms);
    }
    // Flushed after each size, so finished results are out even if a later, larger run is stopped.
    std::fflush(stdout);
}

// One row for each measured name, one column for each size. The factor in brackets is the growth
// per doubling of the size, so steps of different length can be compared: about 2 means linear,
// about 4 quadratic.
void print_bench_table(const bench_table& table, const std::vector<int>& sizes, int name_width)
{
    std::printf("\n%-*s", name_width, "footprints");
    for (int n : sizes) std::printf(" %16d", n);
    std::printf("\n");
    for (const auto& row : table) {
        std::printf("%-*s", name_width, row.first.c_str());
        double last = 0;
        int last_n = 0;
        for (int n : sizes) {
            const auto it = row.second.find(n);
            if (it == row.second.end()) {
                std::printf(" %16s", "-");
                // A size without a result leaves last as it was, so the next factor spans the gap.
                continue;
            }
            const double ms = it->second;
            // From 1000 to 4000 footprints is two doublings: 10 ms growing to 160 ms is 16 times,
            // and 16 to the power 1/2 prints x4.00. The conditions avoid dividing by zero and keep
            // the logarithm positive, so sizes that do not increase get no factor.
            if (last > 0 && last_n > 0 && n > last_n)
                std::printf(" %9.1f (x%.2f)", ms, std::pow(ms / last, 1.0 / std::log2(double(n) / last_n)));
            else
                std::printf(" %9.1f        ", ms);
            last = ms;
            last_n = n;
        }
        std::printf("\n");
    }
}

// The first argument is the number of rounds, all others are sizes. Text that is not a number
// reads as 0 and is raised to 1; the defaults apply only when no size is given.
void bench_rounds_and_sizes(int argc, char** argv, int& rounds, std::vector<int>& sizes,
                            const std::vector<int>& defaults)
{
    rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    sizes.clear();
    for (int i = 2; i < argc; ++i) sizes.push_back(std::max(1, std::atoi(argv[i])));
    if (sizes.empty()) sizes = defaults;
}

// Lets a benchmark run without a user: messages return their default button, and dialogs are
// accepted at once with whatever they hold, accept() being called so that the dialog's own
// handling of it runs.
void answer_every_question()
{
    set_message_handler([](const message_request& r) { return r.default_button; });
    set_dialog_handler([](QDialog& d) {
        d.accept();
        return int(QDialog::Accepted);
    });
}
