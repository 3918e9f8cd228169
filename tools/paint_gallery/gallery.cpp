/*
 * Paints a set of small documents, built in memory, as captioned tiles of one image, and hands the
 * same documents to a visitor. gallery_tiles() only describes the tiles; a tile's build function
 * fills a gallery_document later, which puts itself into the globals that painting reads, so only
 * one may be alive at a time. Both entry points then take the same steps: build, update the
 * bounds, take the content box. Painting goes on to draw the content at two zooms, centred in its
 * panels. The pad mode, also a global, is set before a build and put back after the tile.
 */
#include "gallery.h"

#include "app/globals.h"
#include "model/settings_table.h"
#include "model/tables.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "editor/view_paint_state.h"
#include "app/editor_host_of_program.h"

#include <QPainter>

#include <functional>
#include <memory>

namespace {

// The two zooms, in pixels per length unit, and the square panels they are shown in.
// At the smaller one the symbol and text pens are thin enough to be cosmetic.
constexpr double zoom_small = 0.0025;
// A shape 24000 units wide is 60 pixels wide at the smaller zoom and 120 at this one.
constexpr double zoom_large = 0.005;
using namespace gallery_layout;
constexpr int tiles_per_row = 5;

// Selects the file_type, a flag passed to the view's constructor and the layer order of painting.
// A symbol file is painted in the layer order of a sheet.
enum class doc_kind { sheet, board, symbol_file };

// One document made current while a tile is built and painted.
class gallery_document
{
public:
    // The view takes the scene as an argument, so the scene is made first. Both then become
    // current, because the bounds and paint calls further down go through active_view and not
    // through this object.
    explicit gallery_document(doc_kind kind) : kind_(kind)
    {
        file_type = kind == doc_kind::symbol_file ? FILE_SYMBOL : FILE_PROJECT;
        scene = new myGraphicsScene;
        view = new myGraphicsView(scene, nullptr, kind != doc_kind::board, QStringLiteral("Gallery"), program_editor_host());
        active_view = view;
        active_scene = scene;
        // The sketch tile sets this to 1 while it is built; starting from 0 here gives the other
        // plane tiles their normal look.
        view->ground_plane_sketch_mode = 0;
    }
    // Clears the globals before the deletes so that they never point at freed objects. They stay
    // null afterwards, so a caller that had a document of its own current has to put it back, as
    // paint_gallery() does.
    ~gallery_document()
    {
        active_view = nullptr;
        active_scene = nullptr;
        delete scene;
        delete view;
    }
    // A copy would delete the same scene and view a second time.
    gallery_document(const gallery_document&) = delete;
    gallery_document& operator=(const gallery_document&) = delete;

    bool is_board() const { return kind_ == doc_kind::board; }

    // Makes a separate node even where one already stands at (x, y). Objects that should be
    // connected must therefore be given the same pointer, not equal coordinates.
    node_data* node(int x, int y)
    {
        node_data* n = node_new();
        n->point = QPoint(x, y);
        view->nodes.append(n);
        return n;
    }

    // Inserts the object with defaults that suit many tiles, on a single layer; vias and through
    // pads raise layerto afterwards. Callers go on setting fields after the insertion, so the
    // bounds count only once update_bounds() has run on the finished document.
    object_data* object(quint8 kind, quint8 layer)
    {
        auto* o = new object_data(kind);
        o->layerfrom = o->layerto = layer;
        o->penwidth = layer <= LAYER_WIRE ? 500 : 800;
        o->font_height = 10;
        o->textposition = POS_RIGHT;
        scene->insert_object(o);
        return o;
    }

    // Links both ways: the wire knows its two nodes, and both nodes list the wire. The pen width
    // given here replaces the default from object().
    object_data* wire(node_data* a, node_data* b, quint8 layer, double penwidth)
    {
        object_data* w = object(OBJ_WIRE, layer);
        w->penwidth = penwidth;
        w->node1 = a;
        w->node2 = b;
        a->wires.append(w);
        b->wires.append(w);
        return w;
    }

    // A terminal kind standing on a node at (x, y).
    object_data* terminal(quint8 kind, int x, int y, quint8 layer)
    {
        object_data* o = object(kind, layer);
        o->node1 = node(x, y);
        // A node has one place for a terminal. This method always makes a fresh node, so it cannot
        // set a terminal onto a node that wires already use.
        o->node1->terminal = o;
        return o;
    }

    // A short wire leading away from the node, so that the unconnected mark stays off.
    void lead(node_data* n, int dx, int dy)
    {
        // The offset counts from the node: a pin at (-16000, 0) with dx -1500 gets a wire to
        // (-17500, 0).
        wire(n, node(n->point.x() + dx, n->point.y() + dy), LAYER_WIRE, 500);
    }

    // Makes part 1 of a one-part component, with the first letter of the ident as its alias, so
    // "R12" gives "R". It goes into the view and not the scene; its drawn parts are scene objects
    // that the caller also adds with append_object().
    myComponent* component(const QString& ident, const QString& value)
    {
        auto* c = new myComponent;
        c->alias = ident.left(1);
        c->name = ident;
        c->value = value;
        c->partcount = 1;
        c->part = 1;
        view->components.append(c);
        return c;
    }

    myGraphicsScene* scene = nullptr;
    myGraphicsView* view = nullptr;

private:
    // Kept because file_type cannot tell a sheet from a board: both are FILE_PROJECT.
    doc_kind kind_;
};

// One picture to be made. The build function runs after gallery_tiles() has returned, so the
// lambdas stored here must capture loop variables and local helpers by value.
struct tile
{
    QString caption;
    doc_kind kind;
    int pad_mode; // -1 not a pad tile, else the pcb_pad_via_filled it is shown with
    std::function<void(gallery_document&)> build;
};

// The via test comes first because a via spans two layers too and would otherwise get the colour
// of a through pad. A pad on one layer counts as top unless that layer is the bottom copper.
QColor pad_colour(const object_data& o)
{
    if (o.type == OBJ_VIA) return colour_table[COLOUR_VIA].colour;
    if (o.layerfrom != o.layerto) return colour_table[COLOUR_PAD_THROUGH].colour;
    return colour_table[o.layerfrom == LAYER_COPPER_BOTTOM ? COLOUR_PAD_BOTTOM : COLOUR_PAD_TOP].colour;
}

// Paints in three passes, later ones covering earlier ones: plain objects by layer, then pads and
// vias, then marked objects. The document must be the current one, since the paint state comes
// from active_view. Colours travel through the shared paint_pen and paint_brush, so they are set
// before every paint call.
void paint_document(QPainter& painter, const QTransform& m, gallery_document& doc)
{
    // The layer order of the screen: boards from Help down to Board, sheets Wire, Frame,
    // Normal; pads in their pad colours after the layers, edges last.
    const int order_board[] = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3};
    const int order_sheet[] = {2, 1, 0};
    const int* order = doc.is_board() ? order_board : order_sheet;
    // The pointer no longer knows the array's length, so these counts must change together with
    // the two lists.
    const int count = doc.is_board() ? 10 : 3;
    for (int i = 0; i < count; ++i)
        for (object_data* o : doc.scene->objects()) {
            // An unmarked object on a layer missing from the list is not painted at all, unless it
            // is a pad or via. An object on a listed layer matches one entry and is painted once.
            if (o->layerfrom != order[i] || o->type == OBJ_PAD || o->type == OBJ_VIA) continue;
            if (o->marked) continue; // shown as an edge below
            paint_pen.setColor(layer_table[order[i]].colour);
            paint_brush.setColor(layer_table[order[i]].colour);
            o->paint(&painter, &m, view_paint_state(active_view));
        }
    for (object_data* o : doc.scene->objects()) {
        if (o->type != OBJ_PAD && o->type != OBJ_VIA) continue;
        paint_pen.setColor(pad_colour(*o));
        paint_brush.setColor(pad_colour(*o));
        o->paint(&painter, &m, view_paint_state(active_view));
    }
    // Objects marked here stand for the outline being node-edited: drawn in their layer
    // colour, then the edge at the edited vertex in the selection colour.
    const QColor selection =
        colour_table[doc.is_board() ? COLOUR_PCB_SELECTION : COLOUR_SCH_SELECTION].colour;
    for (object_data* o : doc.scene->objects()) {
        if (!o->marked) continue;
        paint_pen.setColor(layer_table[o->layerfrom].colour);
        paint_brush.setColor(layer_table[o->layerfrom].colour);
        o->paint(&painter, &m, view_paint_state(active_view));
        // Only the pen changes, as just the edge is redrawn. Which edge it is depends on the
        // edit_vertex that the tile's build function set in the view.
        paint_pen.setColor(selection);
        o->paint_segment(&painter, &m, view_paint_state(active_view));
    }
}

// Reads the stored bounds, so update_bounds() must have run on the objects first. Starting from a
// null rectangle is harmless, since uniting it with another yields the other; a document without
// objects gives a null result.
QRect content_box(const gallery_document& doc)
{
    QRect box;
    for (object_data* o : doc.scene->objects()) box |= o->bounds;
    return box;
}

// Draws the caption with the program's own text object, which lives on the stack and never enters
// a scene, so it cannot widen the content box. It still needs a current view for the paint state.
void paint_caption(QPainter& painter, const QString& caption, QPoint at, const QColor& colour)
{
    object_data text(OBJ_TEXT);
    text.font_height = 8;
    text.textposition = POS_RIGHT;
    text.text = caption;
    text.text_origin = QPoint(0, 0);
    // Independent of the panel zooms, so captions have one size. The 8 in the shift below is the
    // font height set above: 8 * 60 * 12 is 5760 units, or 20.16 pixels at this scale.
    const double scale = 0.0035;
    // The baseline sits 10 glyph units below the top of the caption line.
    const QTransform m(scale, 0, 0, scale, at.x(), at.y() + 8 * 60 * 12 * scale);
    paint_pen.setColor(colour);
    text.paint(&painter, &m, view_paint_state(active_view));
}

void paint_tile(QPainter& painter, const tile& t, QPoint origin)
{
    const bool board = t.kind == doc_kind::board;
    const QColor background = colour_table[board ? COLOUR_PCB_BACKGROUND : COLOUR_PAGE].colour;
    painter.fillRect(QRect(origin, QSize(tile_width, tile_height)), background);
    const quint8 pad_mode_before = pcb_pad_via_filled;
    // A value of -1 leaves the mode as the program has it. The mode is set before the document is
    // built, so that building, bounds and painting all see the same one.
    if (t.pad_mode >= 0) pcb_pad_via_filled = quint8(t.pad_mode);

    gallery_document doc(t.kind);
    t.build(doc);
    // Has to wait until the build is complete, because the build functions set positions, sizes
    // and texts after the insertion; the content box on the next line relies on the result.
    for (object_data* o : doc.scene->objects()) o->update_bounds(active_view, file_type);
    const QRect box = content_box(doc);
    // QRectF keeps a half unit that the integer QRect::center() would drop. Without content the
    // origin is centred.
    const QPointF centre = box.isNull() ? QPointF() : QRectF(box).center();

    const struct
    {
        double zoom;
        int size;
        int x;
    } panels[] = {{zoom_small, panel_small, gap}, {zoom_large, panel_large, gap + panel_small + gap}};
    for (const auto& p : panels) {
        // The small panel is centred vertically against the large one, for which the added term is
        // 0.
        const QRect area(origin + QPoint(p.x, gap + (panel_large - p.size) / 2), QSize(p.size, p.size));
        // Confines the clip to this panel, so that the frame, the next panel and the caption are
        // not cut off.
        painter.save();
        painter.setClipRect(area);
        // Chosen so that the content's centre lands on the panel's centre: with the centre at x
        // 1000 and a zoom of 0.005, the drawing shifts left by 5 pixels.
        const QPointF c = QPointF(area.center()) - centre * p.zoom;
        const QTransform m(p.zoom, 0, 0, p.zoom, c.x(), c.y());
        paint_document(painter, m, doc);
        painter.restore();
        painter.setPen(QPen(board ? QColor(60, 60, 60) : QColor(210, 210, 210), 0));
        painter.setBrush(Qt::NoBrush);
        // The frame runs just outside the panel and covers none of its content. A panel over
        // pixels 10 to 109 gets its lines at 9 and 110.
        painter.drawRect(area.adjusted(-1, -1, 0, 0));
    }
    // Must come while doc is alive, since its destructor sets active_view to null.
    paint_caption(painter, t.caption, origin + QPoint(gap, gap + panel_large + gap),
                  board ? QColor(255, 255, 255) : QColor(0, 0, 0));
    pcb_pad_via_filled = pad_mode_before;
}

// Adds a pin to the scene and to its component, standing on a node of its own. With wired false
// the node has no wire, which is how the unconnected mark is brought out.
void add_pin(gallery_document& doc, myComponent* owner, int x, int y, char letter, qint8 shape, int number,
             const QString& name, bool wired)
{
    object_data* pin = doc.terminal(OBJ_PIN, x, y, LAYER_NORMAL);
    pin->textposition = letter;
    pin->shape = shape;
    pin->number = number;
    pin->text = name;
    owner->append_object(pin);
    if (!wired) return;
    // The lead runs opposite to the pin's direction: 'R' goes left and 'T' goes down, as y grows
    // downwards. A pin 'R' at x 4000 gets a lead ending at x 2500.
    const int dx = letter == 'R' ? -1500 : letter == 'L' ? 1500 : 0;
    const int dy = letter == 'B' ? -1500 : letter == 'T' ? 1500 : 0;
    doc.lead(pin->node1, dx, dy);
}

// Returns descriptions only, in the order in which they are shown; no document exists until a
// build function is called. Captions are not unique: "node-edit edge" names both a sheet and a
// board tile.
QVector<tile> gallery_tiles()
{
    QVector<tile> tiles;
    const auto sheet = [&](const QString& caption, std::function<void(gallery_document&)> build) {
        tiles.append({caption, doc_kind::sheet, -1, std::move(build)});
    };
    const auto board = [&](const QString& caption, int pad_mode,
                           std::function<void(gallery_document&)> build) {
        tiles.append({caption, doc_kind::board, pad_mode, std::move(build)});
    };

    sheet(QStringLiteral("wire"), [](gallery_document& d) {
        node_data* a = d.node(-12000, 8000);
        node_data* b = d.node(0, 8000);
        // The middle node is handed to both wires, which makes them meet in a real corner and not
        // merely touch.
        node_data* c = d.node(12000, -8000);
        d.wire(a, b, LAYER_WIRE, 500);
        d.wire(b, c, LAYER_WIRE, 500);
    });
    sheet(QStringLiteral("polyline"), [](gallery_document& d) {
        d.object(OBJ_POLYLINE, LAYER_NORMAL)->points = {
            {-12000, 8000}, {-4000, -8000}, {4000, 8000}, {12000, -8000}};
    });
    for (quint8 kind : {OBJ_ELLIPSE, OBJ_RECTANGLE})
        for (quint8 filled : {quint8(0), quint8(1)}) {
            const QString name =
                kind == OBJ_ELLIPSE ? QStringLiteral("ellipse") : QStringLiteral("rectangle");
            sheet(filled ? QStringLiteral("filled %1").arg(name) : name, [kind, filled](gallery_document& d) {
                object_data* o = d.object(kind, LAYER_NORMAL);
                // Half the width and height to the upper left, so the shape spans -12000 to 12000
                // and -8000 to 8000 around the origin.
                o->point1 = QPoint(-12000, -8000);
                o->width = 24000;
                o->height = 16000;
                o->fillpolygon = filled;
            });
        }
    for (quint8 filled : {quint8(0), quint8(1)})
        sheet(filled ? QStringLiteral("filled polygon") : QStringLiteral("polygon"),
              [filled](gallery_document& d) {
                  object_data* o = d.object(OBJ_POLYGON, LAYER_NORMAL);
                  // The last point lies inside the lower edge and makes the outline concave, so
                  // the filled variant also shows how a notch is treated.
                  o->points = {{-12000, 10000}, {0, -10000}, {12000, 10000}, {0, 4000}};
                  o->fillpolygon = filled;
              });
    sheet(QStringLiteral("text"), [](gallery_document& d) {
        object_data* t = d.object(OBJ_TEXT, LAYER_NORMAL);
        t->point1 = QPoint(-14000, -3000);
        t->text = QStringLiteral("Text 42");
        object_data* b = d.object(OBJ_TEXT, LAYER_NORMAL);
        b->point1 = QPoint(-14000, 7000);
        b->text = QStringLiteral("Bold");
        b->bold = 1;
        b->italic = 1;
    });
    sheet(QStringLiteral("ident and value"), [](gallery_document& d) {
        myComponent* c = d.component(QStringLiteral("R12"), QStringLiteral("4.7k"));
        object_data* box = d.object(OBJ_RECTANGLE, LAYER_NORMAL);
        box->point1 = QPoint(-10000, -3000);
        box->width = 20000;
        box->height = 6000;
        c->append_object(box);
        // The labels get no text of their own. They belong to the component, which holds "R12" and
        // "4.7k", and stand above and below the box.
        for (quint8 kind : {OBJ_IDENT, OBJ_VALUE}) {
            object_data* label = d.object(kind, LAYER_NORMAL);
            label->point1 = QPoint(-10000, kind == OBJ_IDENT ? -6000 : 11000);
            c->append_object(label);
        }
    });
    // Indexed directly by the shape value, so the names must follow the order of the pin shapes,
    // and a shape added to the loop's range needs a name here. The port, power, pad and plane name
    // lists work the same way.
    const char* pin_names[] = {"N", "L", "C", "D", "DC"};
    for (qint8 shape = PIN_NONE; shape <= PIN_DOT_CLOCK; ++shape)
        sheet(QStringLiteral("pin %1").arg(QLatin1String(pin_names[shape])), [shape](gallery_document& d) {
            myComponent* c = d.component(QStringLiteral("U1"), QString());
            add_pin(d, c, -16000, 0, 'R', shape, 3, QStringLiteral("EN"), true);
        });
    sheet(QStringLiteral("pins R L T B"), [](gallery_document& d) {
        // Four pins pointing away from the middle, numbers only.
        myComponent* c = d.component(QStringLiteral("U1"), QString());
        c->pinnamevisible = 0;
        add_pin(d, c, 4000, 0, 'R', PIN_LINE, 1, QString(), true);
        add_pin(d, c, -4000, 0, 'L', PIN_DOT, 2, QString(), true);
        add_pin(d, c, 0, -4000, 'T', PIN_LINE, 3, QString(), true);
        add_pin(d, c, 0, 4000, 'B', PIN_DOT, 4, QString(), true);
    });
    sheet(QStringLiteral("unconnected pin"), [](gallery_document& d) {
        myComponent* c = d.component(QStringLiteral("U1"), QString());
        add_pin(d, c, -10000, 0, 'R', PIN_LINE, 7, QString(), false);
    });
    const char* port_names[] = {"G", "I", "O", "B"};
    for (qint8 shape = PORT_GENERIC; shape <= PORT_BIDIRECTIONAL; ++shape)
        sheet(QStringLiteral("port %1").arg(QLatin1String(port_names[shape])), [shape](gallery_document& d) {
            object_data* p = d.terminal(OBJ_PORT, -14000, 0, LAYER_WIRE);
            p->shape = shape;
            p->text = QStringLiteral("DATA");
            d.lead(p->node1, -6000, 0);
        });
    sheet(QStringLiteral("port I filled, T"), [](gallery_document& d) {
        object_data* p = d.terminal(OBJ_PORT, 0, 14000, LAYER_WIRE);
        p->shape = PORT_INPUT;
        p->textposition = POS_TOP;
        p->fillpolygon = 1;
        p->text = QStringLiteral("IN");
        d.lead(p->node1, 0, 6000);
    });
    const char* power_names[] = {"P", "S", "E", "C", "B"};
    for (qint8 shape = POWER_GROUND; shape <= POWER_BAR; ++shape)
        sheet(QStringLiteral("power %1").arg(QLatin1String(power_names[shape])),
              [shape](gallery_document& d) {
                  // Relies on the order of the power shapes: those up to POWER_EARTH are treated
                  // as grounds. These stand at y -6000 with the lead going up to -12000; the
                  // others mirror that below the middle.
                  const bool ground = shape <= POWER_EARTH;
                  object_data* p = d.terminal(OBJ_POWER, 0, ground ? -6000 : 6000, LAYER_WIRE);
                  p->shape = shape;
                  p->textposition = ground ? POS_LEFT : POS_RIGHT; // pointing down, or up
                  p->fillpolygon = 1;
                  p->text = ground ? QStringLiteral("GND") : QStringLiteral("VCC");
                  d.lead(p->node1, 0, ground ? -6000 : 6000);
              });
    sheet(QStringLiteral("earth R L T B"), [](gallery_document& d) {
        const struct
        {
            char letter;
            int x, y;
        } placed[] = {{'R', 0, -9000}, {'L', 0, 9000}, {'T', -9000, 0}, {'B', 9000, 0}};
        for (const auto& p : placed) {
            object_data* o = d.terminal(OBJ_POWER, p.x, p.y, LAYER_WIRE);
            o->shape = POWER_EARTH;
            o->textposition = p.letter;
            // Unlike the pins, a power symbol with 'R' points up and 'L' down, so their leads run
            // vertically. All four leads end 3000 units from the middle: 'R' at y -9000 plus 6000
            // gives -3000.
            d.lead(o->node1,
                   p.letter == 'T'   ? 6000
                   : p.letter == 'B' ? -6000
                                     : 0,
                   p.letter == 'R'   ? 6000
                   : p.letter == 'L' ? -6000
                                     : 0);
        }
    });
    tiles.append({QStringLiteral("partpin of gate 2"), doc_kind::symbol_file, -1, [](gallery_document& d) {
                      // A symbol file works on the view's library component, so component() is not
                      // used here. Setting part to 2 makes gate 2 the one on show.
                      myComponent* library = d.view->library_component;
                      library->partcount = 2;
                      library->part = 2;
                      for (int gate = 1; gate <= 2; ++gate) {
                          object_data* p = d.object(OBJ_PARTPIN, LAYER_NORMAL);
                          p->point1 = QPoint(-14000, gate == 1 ? -6000 : 6000); // gate 1 stays hidden
                          p->shape = PIN_CLOCK;
                          p->number = gate;
                          p->text = QStringLiteral("G%1").arg(gate);
                          // For this kind of object drill carries the gate number.
                          p->drill = gate;
                      }
                  }});
    sheet(QStringLiteral("node-edit edge"), [](gallery_document& d) {
        object_data* o = d.object(OBJ_POLYGON, LAYER_NORMAL);
        o->points = {{-12000, -10000}, {12000, -10000}, {12000, 10000}, {-12000, 10000}};
        // Takes the polygon out of the layer pass and into the last one, where the edge at vertex
        // 2, the point (12000, 10000), is drawn over it.
        o->marked = 1;
        d.view->edit_vertex = 2;
    });

    board(QStringLiteral("tracks and via"), 1, [](gallery_document& d) {
        node_data* a = d.node(-14000, 6000);
        node_data* v = d.node(0, 6000);
        node_data* b = d.node(12000, -6000);
        d.wire(a, v, LAYER_COPPER_TOP, 1500);
        d.wire(v, b, LAYER_COPPER_BOTTOM, 1500);
        // Made with object() and tied to the node by hand: terminal() would create a second node
        // at the same place, and the via would not be joined to the two tracks.
        object_data* via = d.object(OBJ_VIA, LAYER_COPPER_TOP);
        via->node1 = v;
        v->terminal = via;
        via->layerto = LAYER_COPPER_BOTTOM;
        via->width = via->height = 5000;
        via->drill = 2500;
    });
    const char* pad_names[] = {"E", "R", "RR"};
    // The loop value serves as the pad mode as well as the caption, 1 for solid and 0 for outline.
    for (int solid = 1; solid >= 0; --solid) {
        for (qint8 shape = PAD_ROUND; shape <= PAD_ROUNDED_RECTANGLE; ++shape)
            board(
                QStringLiteral("pad %1 %2").arg(QLatin1String(pad_names[shape]), solid ? "solid" : "outline"),
                solid, [shape](gallery_document& d) {
                    const struct
                    {
                        int x, w, h;
                        quint8 from, to;
                    } pads[] = {
                        {-10000, 8000, 8000, 7, 8}, {2000, 12000, 6000, 7, 7}, {12000, 4000, 10000, 8, 8}};
                    for (const auto& p : pads) {
                        object_data* pad = d.terminal(OBJ_PAD, p.x, 0, p.from);
                        pad->layerto = p.to;
                        pad->shape = shape;
                        pad->width = p.w;
                        pad->height = p.h;
                        // Only the pad reaching from layer 7 to 8 has a hole; the single-layer
                        // pads get a drill of 0.
                        pad->drill = p.from != p.to ? 3000 : 0;
                    }
                });
        board(QStringLiteral("vias %1").arg(solid ? "solid" : "outline"), solid, [](gallery_document& d) {
            for (int i = 0; i < 3; ++i) {
                object_data* via = d.terminal(OBJ_VIA, -10000 + i * 10000, 0, LAYER_COPPER_TOP);
                via->layerto = LAYER_COPPER_BOTTOM;
                // Diameters are 4000, 6000 and 8000 with drills of 2000, 2500 and 3000, so the
                // ring grows from 1000 to 2500 units.
                via->width = via->height = 4000 + 2000 * i;
                via->drill = 2000 + 500 * i;
            }
        });
    }
    // Shared by the plane tiles, which capture it by value because it is gone when they are built.
    // Without the hatch, lines is left as it was created and only the outline has points.
    const auto plane = [](gallery_document& d, qint8 style, bool hatched) {
        object_data* o = d.object(OBJ_GROUNDPLANE, LAYER_COPPER_TOP);
        o->points = {{-14000, -12000}, {14000, -12000}, {14000, 12000}, {0, 4000}, {-14000, 12000}};
        o->shape = style;
        o->width = 2000; // grid pitch
        o->penwidth = 1000;
        if (!hatched) return;
        // A hand-made hatch of rows and columns inside the outline; the real one is the
        // ground-plane fill's business.
        for (int y = -11000; y <= 3000; y += 2000) o->lines << QPoint(-13000, y) << QPoint(13000, y);
        // Points go in as pairs, one pair a line: 8 rows and 14 columns make 44 points. Both
        // directions stop at y 3000 because the notch in the outline reaches up to y 4000. The
        // spacing equals the grid pitch set in width.
        for (int x = -13000; x <= 13000; x += 2000) o->lines << QPoint(x, -11000) << QPoint(x, 3000);
    };
    board(QStringLiteral("plane sketch"), -1, [plane](gallery_document& d) {
        d.view->ground_plane_sketch_mode = 1;
        plane(d, PLANE_FULL, true);
    });
    const char* style_names[] = {"Full", "Medium", "Thin"};
    for (qint8 style = PLANE_FULL; style <= PLANE_THIN; ++style)
        board(QStringLiteral("plane %1").arg(QLatin1String(style_names[style])), -1,
              [plane, style](gallery_document& d) { plane(d, style, true); });
    board(QStringLiteral("plane without hatch"), -1,
          [plane](gallery_document& d) { plane(d, PLANE_FULL, false); });
    board(QStringLiteral("silk text, mirrored"), -1, [](gallery_document& d) {
        object_data* t = d.object(OBJ_TEXT, LAYER_SILK_TOP);
        t->point1 = QPoint(-14000, -3000);
        t->text = QStringLiteral("TOP 1");
        object_data* m = d.object(OBJ_TEXT, LAYER_SILK_BOTTOM);
        m->point1 = QPoint(14000, 9000);
        m->text = QStringLiteral("BOT 2");
        // The mirrored text is anchored at the right, at x 14000, where the plain one starts at
        // -14000.
        m->textmirror = 1;
    });
    board(QStringLiteral("board shapes"), -1, [](gallery_document& d) {
        object_data* r = d.object(OBJ_RECTANGLE, LAYER_BOARD);
        r->point1 = QPoint(-14000, -10000);
        r->width = 28000;
        r->height = 20000;
        r->penwidth = 1000;
        object_data* e = d.object(OBJ_ELLIPSE, LAYER_SILK_TOP);
        e->point1 = QPoint(-8000, -6000);
        e->width = 16000;
        e->height = 12000;
        object_data* l = d.object(OBJ_POLYLINE, LAYER_SILK_BOTTOM);
        l->points = {{-12000, 8000}, {12000, -8000}};
        // Replaces the default of 800, so that a line of zero width is covered too.
        l->penwidth = 0;
    });
    board(QStringLiteral("node-edit edge"), -1, [plane](gallery_document& d) {
        plane(d, PLANE_MEDIUM, true);
        // The plane is the only object in this document, so first() is sure to be it. Further
        // objects in this tile would need the plane's pointer instead.
        d.scene->objects().first()->marked = 1;
        d.view->edit_vertex = 0;
    });
    return tiles;
}

} // namespace

// Saves the globals that the documents overwrite, paints the tiles one after another and puts the
// globals back, so a document open in the program is current again afterwards. The pad mode is
// missing here because paint_tile() restores it itself.
QImage paint_gallery()
{
    myGraphicsView* const view_before = active_view;
    myGraphicsScene* const scene_before = active_scene;
    const quint8 file_type_before = file_type;
    const QPoint move_offset_before = move_offset;
    // An offset left over from moving objects must not shift the drawings.
    move_offset = QPoint();

    const QVector<tile> tiles = gallery_tiles();
    // Rounds up, so a last row that is only partly filled still gets its space: 11 tiles give (11
    // + 4) / 5 = 3 rows.
    const int rows = (tiles.size() + tiles_per_row - 1) / tiles_per_row;
    QImage image(tiles_per_row * tile_width, rows * tile_height, QImage::Format_RGB32);
    // Stays visible in the unused places of the last row, since every tile fills its own
    // background.
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The objects map their points with the matrix passed to paint(), and the other coordinates
    // are pixels already, so the painter must not transform them again.
    painter.setWorldMatrixEnabled(false);
    for (int i = 0; i < tiles.size(); ++i)
        paint_tile(painter, tiles.at(i),
                   QPoint(i % tiles_per_row * tile_width, i / tiles_per_row * tile_height));
    painter.end();

    // By now the last document's destructor has set both pointers to null.
    active_view = view_before;
    active_scene = scene_before;
    file_type = file_type_before;
    move_offset = move_offset_before;
    return image;
}

// Prepares the documents as paint_tile() does but leaves the use to the visitor. The scene is
// valid only during the call, as it is deleted right after; a visitor that needs anything later
// must copy it.
void visit_gallery_documents(
    const std::function<void(const QString& caption, myGraphicsScene* scene, const QRect& content)>& visit)
{
    for (const tile& t : gallery_tiles()) {
        const quint8 pad_mode_before = pcb_pad_via_filled;
        if (t.pad_mode >= 0) pcb_pad_via_filled = quint8(t.pad_mode);
        {
            // The inner block ends the document's life before the pad mode is put back, so the
            // visitor and the destructor both run under the tile's own mode.
            gallery_document doc(t.kind);
            t.build(doc);
            for (object_data* o : doc.scene->objects()) o->update_bounds(active_view, file_type);
            visit(t.caption, doc.scene, content_box(doc));
        }
        pcb_pad_via_filled = pad_mode_before;
    }
}
