/*
 * Turns a part's local coordinates into objects of a document. The shape methods take a fresh
 * object from add, which hands it to the owner, if there is one, and to the scene, and then fill
 * in geometry that map has shifted and, when asked, turned. Pins and pads also go through node_at,
 * so that whatever meets at one point hangs on one node. Bounds are not computed along the way;
 * bound_everything does that once the drawing is complete.
 */
#include "placement.h"

#include "app/globals.h"
#include "model/tables.h"
#include "editor/view.h"
#include "model/scene.h"

#include <algorithm>

node_data* node_at(myGraphicsView* view, const QPoint& p)
{
    // Points must match exactly; a point one unit away gets its own node.
    for (node_data* n : view->nodes)
        if (n->point == p) return n;
    node_data* n = node_new();
    n->point = p;
    view->nodes.append(n);
    return n;
}

// With at = (100, 200), local (10, 0) lands on (110, 200) upright and on (100, 210) turned.
QPoint placement::map(qint32 x, qint32 y) const
{
    // Clockwise on screen, where y grows downwards: right becomes down.
    return turned ? at + QPoint(-y, x) : at + QPoint(x, y);
}

// The letter follows the same turn as map; the default case takes the top to the right.
char placement::map_letter(char letter) const
{
    if (!turned) return letter;
    switch (letter) {
    case POS_RIGHT:
        return POS_BOTTOM;
    case POS_BOTTOM:
        return POS_LEFT;
    case POS_LEFT:
        return POS_TOP;
    default:
        return POS_RIGHT;
    }
}

// The object enters the scene before its caller has set any geometry, so the fields cleared here
// are what a shape keeps unless it sets them.
object_data* placement::add(quint8 kind, quint8 layer_from, quint8 layer_to)
{
    object_data* o = new object_data(kind);
    o->layerfrom = layer_from;
    o->layerto = layer_to;
    o->net_id = 0;
    o->island = -1;
    o->number = 0;
    o->font_height = 0;
    o->bold = 0;
    o->italic = 0;
    o->width = o->height = o->drill = 0;
    o->marked = 0;
    o->textposition = POS_RIGHT;
    if (owner) owner->append_object(o);
    scene->insert_object(o);
    return o;
}

object_data* placement::polyline(const QVector<QPoint>& points, quint8 layer, double pen)
{
    object_data* o = add(OBJ_POLYLINE, layer, layer);
    for (const QPoint& p : points) o->points.append(map(p.x(), p.y()));
    o->penwidth = pen;
    return o;
}

object_data* placement::polygon(const QVector<QPoint>& points, quint8 layer, double pen, bool fill)
{
    object_data* o = polyline(points, layer, pen);
    // The type is changed after insertion, since a polygon stores its points just as a polyline
    // does.
    o->type = OBJ_POLYGON;
    o->fillpolygon = fill ? 1 : 0;
    return o;
}

object_data* placement::rectangle(qint32 x, qint32 y, qint32 w, qint32 h, quint8 layer, double pen, bool fill)
{
    object_data* o = add(OBJ_RECTANGLE, layer, layer);
    // A turn can swap which corner is top left, so the corners are sorted again: a 30 x 10
    // rectangle at (0, 0) turns into point1 (-10, 0), width 10, height 30.
    const QPoint a = map(x, y);
    const QPoint b = map(x + w, y + h);
    o->point1 = QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y()));
    o->width = std::abs(b.x() - a.x());
    o->height = std::abs(b.y() - a.y());
    o->penwidth = pen;
    o->fillpolygon = fill ? 1 : 0;
    return o;
}

object_data* placement::ellipse(qint32 x, qint32 y, qint32 w, qint32 h, quint8 layer, double pen, bool fill)
{
    object_data* o = rectangle(x, y, w, h, layer, pen, fill);
    o->type = OBJ_ELLIPSE;
    return o;
}

object_data* placement::text(qint32 x, qint32 y, const QString& t, quint8 layer, qint8 height, char position)
{
    object_data* o = add(OBJ_TEXT, layer, layer);
    o->point1 = map(x, y);
    o->text = t;
    o->font_height = height;
    o->textposition = position;
    return o;
}

object_data* placement::label(quint8 kind, qint32 x, qint32 y, quint8 layer, qint8 height, char position)
{
    object_data* o = add(kind, layer, layer);
    o->point1 = map(x, y);
    o->font_height = height;
    o->textposition = position;
    return o;
}

object_data* placement::pin(qint32 x, qint32 y, int number, const QString& name, char letter, qint8 shape)
{
    object_data* o = add(OBJ_PIN, LAYER_WIRE, LAYER_WIRE);
    node_data* n = node_at(view, map(x, y));
    o->node1 = n;
    o->point1 = n->point;
    // The link runs both ways: the object knows its node and the node its terminal.
    n->terminal = o;
    o->number = number;
    o->text = name;
    o->textposition = map_letter(letter);
    o->shape = shape;
    o->font_height = 8;
    return o;
}

object_data* placement::partpin(qint32 x, qint32 y, int number, const QString& name, char letter, qint8 shape,
                                int pin_gate)
{
    object_data* o = add(OBJ_PARTPIN, LAYER_WIRE, LAYER_WIRE);
    o->point1 = map(x, y);
    o->number = number;
    o->text = name;
    o->textposition = map_letter(letter);
    o->shape = shape;
    o->font_height = 8;
    // For a partpin, drill carries the gate number.
    o->drill = pin_gate;
    if (gate == pin_gate) pin(x, y, number, name, letter, shape);
    return o;
}

object_data* placement::pad(qint32 x, qint32 y, int number, qint8 shape, qint32 w, qint32 h, qint32 drill,
                            quint8 layer_from, quint8 layer_to)
{
    object_data* o = add(OBJ_PAD, layer_from, layer_to);
    node_data* n = node_at(view, map(x, y));
    o->node1 = n;
    o->point1 = n->point;
    n->terminal = o;
    o->number = number;
    o->shape = shape;
    // A quarter turn exchanges the pad's sides.
    o->width = turned ? h : w;
    o->height = turned ? w : h;
    o->drill = drill;
    return o;
}

// Works on the active scene and view, not on a placement's, so the document drawn into must be the
// active one.
void bound_everything()
{
    for (object_data* o : active_scene->objects()) o->update_bounds(active_view, file_type);
    for (myComponent* c : active_view->components) c->update_bounds();
}
