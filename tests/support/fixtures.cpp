/*
 * Builds the state that tests run against: program globals at known values, a main window, or one
 * document filled piece by piece. A document_fixture publishes its view and scene through
 * active_view and active_scene, and its builders link each new record by hand. Nodes go into the
 * view's list and objects into the scene, while wires, pins, pads and vias are also tied to their
 * nodes in both directions. Nodes have to exist first, because the builders copy their positions.
 */
#include "support/fixtures.h"

#include "app/globals.h"
#include "model/settings_table.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/clearance.h"
#include "model/scene.h"
#include "app/editor_host_of_program.h"

#include <QDir>
#include <QTest>

namespace ostrel_test {

namespace {

// A terminal's link to the node it stands on, both ways.
void stand_on(object_data* terminal, node_data* at)
{
    // The position is copied, so moving the node later leaves the terminal's point1 behind. A node
    // has room for one terminal: standing a second object on it replaces the link to the first.
    terminal->node1 = at;
    terminal->point1 = at->point;
    at->terminal = terminal;
}

}  // namespace

// The view pointers and lists are cleared without deleting the views, so whoever made them still
// has to delete them.
void reset_program_state()
{
    label_colour_and_layer_tables();
    reset_settings_to_factory();
    // Has to follow the reset to factory values, or the globals would take over the settings of
    // the test before.
    settings_to_globals();
    reset_clearance_settings();
    file_type = FILE_NONE;
    active_view = nullptr;
    active_scene = nullptr;
    board_view = nullptr;
    schematic_views.clear();
    graphic_views.clear();
    info_editors.clear();
    active_editor = nullptr;
    max_part_id = 0;
    measure_unit = 0;
    y_axis_is_up = 1;
    cursor_point = anchor_point = previous_anchor = release_point = click_point();
    click_count = 0;
    route_state = '?';
    move_offset = QPoint();
    drag_mode = 1;
    all_layers_edit = 1;
    net_highlight = 0;
    drc_error_accepted = 0;
    dynamic_ratsnest = dynamic_ratsnest_state();
    dynamic_ratsnest_targets.clear();
    hit_cycle_index = 0;
}

void forget_open_files()
{
    current_path.clear();
    current_file_name.clear();
    // Each entry is blanked and the list itself is not emptied, so the number of slots stays the
    // same.
    for (QString& r : recent_files) r.clear();
}

live_counts live_now()
{
    // Without OSTREL_LIVE_COUNTERS the counts stay 0, and two snapshots then compare equal
    // whatever happened between them.
    live_counts c;
#ifdef OSTREL_LIVE_COUNTERS
    c.objects = live_counter<object_data>::live;
    c.nodes = live_counter<node_data>::live;
    c.components = live_counter<myComponent>::live;
#endif
    return c;
}

char* toString(const live_counts& c)
{
    // QCOMPARE frees the text with delete[], which is why it is a qstrdup copy.
    return qstrdup(QStringLiteral("objects %1, nodes %2, components %3")
                       .arg(c.objects)
                       .arg(c.nodes)
                       .arg(c.components)
                       .toLatin1()
                       .constData());
}

QString artifact_path(const QString& file_name)
{
    const QString dir = QStringLiteral(OSTREL_ARTIFACT_DIR);
    // mkpath also creates missing parent folders and succeeds when the folder is already there.
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + file_name;
}

QString source_path(const QString& relative)
{
    return QStringLiteral(OSTREL_SOURCE_DIR) + QLatin1Char('/') + relative;
}

test_window::test_window()
{
    window = new win_main;
    main_window = window;
}

test_window::~test_window()
{
    // main_window still points to the window while its destructor runs and is cleared only
    // afterwards.
    delete window;
    main_window = nullptr;
}

document_fixture::document_fixture(kind k, const QString& name)
{
    // The destructor does not restore file_type, so it keeps this value until another fixture or
    // reset_program_state changes it.
    switch (k) {
    case SHEET:
    case BOARD: file_type = FILE_PROJECT; break;
    case SYMBOL_FILE: file_type = FILE_SYMBOL; break;
    case FOOTPRINT_FILE: file_type = FILE_FOOTPRINT; break;
    }
    // A symbol file counts as schematic and a footprint file as board, so an unnamed symbol
    // document is also called "Schematic 1".
    const bool schematic = k == SHEET || k == SYMBOL_FILE;
    scene = new myGraphicsScene;
    view = new myGraphicsView(scene, nullptr, schematic,
                              name.isEmpty() ? (schematic ? QStringLiteral("Schematic 1") : QStringLiteral("Board 1"))
                                             : name, program_editor_host());
    make_active();
}

// The active view and scene stay as they were; call make_active() when the code under test reads
// them.
document_fixture::document_fixture(myGraphicsView* existing_view, myGraphicsScene* existing_scene)
    : scene(existing_scene), view(existing_view), owned(false)
{
}

document_fixture::~document_fixture()
{
    if (!owned) return;
    // The globals are cleared only while they still name this document, so another one made active
    // in the meantime stays active.
    if (active_view == view) active_view = nullptr;
    if (active_scene == scene) active_scene = nullptr;
    // The undo commands may still hold records; they go with the view.
    delete scene;
    delete view;
}

void document_fixture::make_active()
{
    active_view = view;
    active_scene = scene;
}

node_data* document_fixture::node(int x, int y)
{
    node_data* n = node_new();
    n->point = QPoint(x, y);
    // A node is kept in the view's list only; unlike objects it is not inserted into the scene.
    view->nodes.append(n);
    return n;
}

object_data* document_fixture::object(quint8 kind, quint8 layer)
{
    object_data* o = new object_data(kind);
    o->layerfrom = o->layerto = layer;
    // The object enters the scene before it has any geometry; callers such as text() fill that in
    // afterwards.
    scene->insert_object(o);
    return o;
}

object_data* document_fixture::wire(node_data* a, node_data* b, quint8 layer, double penwidth)
{
    object_data* w = new object_data(OBJ_WIRE);
    w->layerfrom = w->layerto = layer;
    w->penwidth = penwidth;
    w->node1 = a;
    w->node2 = b;
    w->point1 = a->point;
    w->point2 = b->point;
    // Each end node lists the wire, so the link can be followed from both sides. With a equal to b
    // the node would list it twice.
    a->wires.append(w);
    b->wires.append(w);
    scene->insert_object(w);
    return w;
}

object_data* document_fixture::text(int x, int y, const QString& t, quint8 layer, qint8 font_height)
{
    object_data* o = object(OBJ_TEXT, layer);
    o->point1 = QPoint(x, y);
    o->text = t;
    o->font_height = font_height;
    o->textposition = POS_RIGHT;
    return o;
}

myComponent* document_fixture::component(const QString& alias, const QString& ident, const QString& value)
{
    myComponent* c = new myComponent;
    c->alias = alias;
    c->name = ident;
    c->value = value;
    // One part, counted from 1; a caller that builds a component of several parts overwrites both
    // fields.
    c->partcount = 1;
    c->part = 1;
    view->components.append(c);
    return c;
}

object_data* document_fixture::pin(myComponent* owner, node_data* at, int number, const QString& name,
                                   char direction)
{
    object_data* p = new object_data(OBJ_PIN);
    p->layerfrom = p->layerto = LAYER_NORMAL;
    p->number = number;
    p->text = name;
    // For a pin this field holds the direction letter.
    p->textposition = direction;
    p->font_height = 10;
    stand_on(p, at);
    // Without an owner the pin is still in the scene and on its node, but belongs to no component.
    if (owner) owner->append_object(p);
    scene->insert_object(p);
    return p;
}

object_data* document_fixture::pad(myComponent* owner, node_data* at, int number, int width, int height,
                                   int drill, quint8 from, quint8 to, qint8 shape)
{
    object_data* p = new object_data(OBJ_PAD);
    p->layerfrom = from;
    p->layerto = to;
    p->number = number;
    p->width = width;
    p->height = height;
    p->drill = drill;
    p->shape = shape;
    stand_on(p, at);
    if (owner) owner->append_object(p);
    scene->insert_object(p);
    return p;
}

object_data* document_fixture::via(node_data* at, int diameter, int drill, quint8 from, quint8 to)
{
    object_data* v = new object_data(OBJ_VIA);
    v->layerfrom = from;
    v->layerto = to;
    v->width = v->height = diameter;
    v->drill = drill;
    stand_on(v, at);
    scene->insert_object(v);
    return v;
}

object_data* document_fixture::terminal(quint8 kind, node_data* at, const QString& name)
{
    object_data* t = new object_data(kind);
    t->layerfrom = t->layerto = LAYER_WIRE;
    t->text = name;
    t->textposition = POS_RIGHT;
    t->font_height = 8;
    stand_on(t, at);
    scene->insert_object(t);
    return t;
}

void show_view(myGraphicsView* view)
{
    view->resize(800, 600);
    view->show();
    // QVERIFY returns from this function only: after a timeout the test is marked as failed, but
    // the caller carries on.
    QVERIFY(QTest::qWaitForWindowExposed(view));
}

symbol_with_wires add_symbol_with_wires(document_fixture& doc)
{
    symbol_with_wires s;
    s.u1 = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
    s.u1->anchorpoint = QPoint(10000, 10000);
    s.n1 = doc.node(0, 0);
    s.n2 = doc.node(0, 20000);
    doc.pin(s.u1, s.n1, 1, QStringLiteral("A"), POS_LEFT);
    doc.pin(s.u1, s.n2, 2, QStringLiteral("B"), POS_LEFT);
    object_data* body = doc.object(OBJ_RECTANGLE, LAYER_NORMAL);
    // The body reaches from y -5000 to 25000, which is 5000 beyond the pins at 0 and 20000 on
    // either side.
    body->point1 = QPoint(0, -5000);
    body->width = 20000;
    body->height = 30000;
    // object() gives the rectangle no owner, so it is made part of U1 here.
    s.u1->append_object(body);
    s.a = doc.node(-30000, 0);
    s.b = doc.node(-30000, 20000);
    s.to_a = doc.wire(s.n1, s.a, LAYER_WIRE, 0);
    s.to_b = doc.wire(s.n2, s.b, LAYER_WIRE, 0);
    return s;
}

}  // namespace ostrel_test
