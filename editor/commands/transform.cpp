#include "editor/commands/transform.h"

#include "editor/editor_host.h"
#include "editor/view.h"
#include "model/tables.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QSet>

namespace {

// Pairs of layers facing each other across the board.
struct layer_pair
{
    quint8 top;
    quint8 bottom;
};
constexpr layer_pair facing_layers[] = {
    {LAYER_PASTE_TOP, LAYER_PASTE_BOTTOM},
    {LAYER_SILK_TOP, LAYER_SILK_BOTTOM},
    {LAYER_MASK_TOP, LAYER_MASK_BOTTOM},
    {LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM},
};

// What follows a node that moved: the cached ends of its wires and its terminal.
void bound_node_links(myGraphicsView* view, node_data* node)
{
    const QList<object_data*> wires = node->wires;
    for (object_data* w : wires) w->update_bounds(view, view->file_kind());
    if (node->terminal) node->terminal->update_bounds(view, view->file_kind());
}

} // namespace

quint8 layer_flip(quint8 layer)
{
    for (const layer_pair& p : facing_layers) {
        if (layer == p.top) return p.bottom;
        if (layer == p.bottom) return p.top;
    }
    return layer;
}

// --- rotate_node ---

rotate_node::rotate_node(qint32 cx_, qint32 cy_, node_data* node_, quint8 direction_)
    : node(node_), cx(cx_), cy(cy_), direction(direction_)
{
}

void rotate_node::turn(bool clockwise)
{
    node->point = rotate_point_90(node->point.x(), node->point.y(), cx, cy, clockwise);
    bound_node_links(view, node);
}

void rotate_node::redo()
{
    turn(direction);
}

void rotate_node::undo()
{
    turn(!direction);
}

// --- rotate_obj ---

rotate_obj::rotate_obj(qint32 cx_, qint32 cy_, object_data* object_, quint8 direction_)
    : object(object_), cx(cx_), cy(cy_), direction(direction_)
{
}

void rotate_obj::turn(bool clockwise)
{
    object->rotate(cx, cy, clockwise, view);
    object->set_selected(1, view);
    object->update_bounds(view, view->file_kind());
    raise_view_flags(view, FLAGS_OBJECTS);
}

void rotate_obj::redo()
{
    turn(direction);
}

void rotate_obj::undo()
{
    turn(!direction);
}

// --- rotate_comp ---

rotate_comp::rotate_comp(qint32 cx_, qint32 cy_, myComponent* component_, quint8 direction_)
    : component(component_), cx(cx_), cy(cy_), direction(direction_)
{
}

void rotate_comp::turn(bool clockwise)
{
    const QPoint a = component->anchorpoint;
    component->anchorpoint = rotate_point_90(a.x(), a.y(), cx, cy, clockwise);
    const QList<object_data*> objects = component->objects;
    for (object_data* o : objects) {
        o->rotate(cx, cy, clockwise, view);
        o->set_selected(1, view);
        o->update_bounds(view, view->file_kind());
    }
    component->set_selected(1, view);
    raise_view_flags(view, FLAGS_OBJECTS);
}

void rotate_comp::redo()
{
    turn(direction);
}

void rotate_comp::undo()
{
    turn(!direction);
}

// --- mirror_node, mirror_obj, mirror_comp ---

mirror_node::mirror_node(qint32 cx_, qint32 cy_, node_data* node_, quint8 axis_)
    : node(node_), cx(cx_), cy(cy_), axis(axis_)
{
}

void mirror_node::redo()
{
    node->point = mirror_point(node->point.x(), node->point.y(), cx, cy, axis);
    bound_node_links(view, node);
}

mirror_obj::mirror_obj(qint32 cx_, qint32 cy_, object_data* object_, quint8 axis_)
    : object(object_), cx(cx_), cy(cy_), axis(axis_)
{
}

void mirror_obj::redo()
{
    object->mirror(cx, cy, axis, view);
    object->set_selected(1, view);
    object->update_bounds(view, view->file_kind());
    raise_view_flags(view, FLAGS_OBJECTS);
}

mirror_comp::mirror_comp(qint32 cx_, qint32 cy_, myComponent* component_, quint8 axis_)
    : component(component_), cx(cx_), cy(cy_), axis(axis_)
{
}

void mirror_comp::redo()
{
    const QPoint a = component->anchorpoint;
    component->anchorpoint = mirror_point(a.x(), a.y(), cx, cy, axis);
    const QList<object_data*> objects = component->objects;
    for (object_data* o : objects) {
        o->mirror(cx, cy, axis, view);
        o->set_selected(1, view);
        o->update_bounds(view, view->file_kind());
    }
    component->set_selected(1, view);
    raise_view_flags(view, FLAGS_OBJECTS);
}

// --- change_footprint_side ---

change_footprint_side::change_footprint_side(myComponent* component) : components{component} {}

change_footprint_side::change_footprint_side(const QList<myComponent*>& components_) : components(components_) {}

void change_footprint_side::flip(myGraphicsView* view, myComponent* component)
{
    const qint32 cx = component->anchorpoint.x();
    const qint32 cy = component->anchorpoint.y();
    const QList<object_data*> objects = component->objects;
    // A node two objects stand on is mirrored once.
    QSet<node_data*> mirrored;
    for (object_data* o : objects) {
        const bool pad_or_via = o->type == OBJ_PAD || o->type == OBJ_VIA;
        // A pad through the board is on both sides already.
        if (!pad_or_via || o->layerfrom == o->layerto) {
            o->layerfrom = layer_flip(o->layerfrom);
            o->layerto = layer_flip(o->layerto);
        }
        o->mirror(cx, cy, true, view);
        for (node_data* n : {o->node1, o->node2}) {
            if (!n || mirrored.contains(n)) continue;
            mirrored.insert(n);
            n->point = mirror_point(n->point.x(), n->point.y(), cx, cy, true);
        }
    }
    for (node_data* n : mirrored) bound_node_links(view, n);
    for (object_data* o : objects) o->update_bounds(view, view->file_kind());
    component->update_bounds();
}

void change_footprint_side::redo()
{
    // Each object leaves its place and joins the end of its new layer, where an
    // insertion puts it. (The objects of a listed component are all in the scene.)
    // Taken one footprint after the other, an object's place would be the same: the
    // objects an earlier footprint put back stand behind every object still to go.
    QVector<object_data*> objects;
    for (const myComponent* c : qAsConst(components))
        for (object_data* o : c->objects) objects.append(o);
    places = view->scene->take_objects(objects);
    for (myComponent* c : qAsConst(components)) flip(view, c);
    for (object_data* o : qAsConst(objects)) view->scene->insert_object(o);
}

void change_footprint_side::undo()
{
    // The footprints in the reverse order, each object back in the reverse order of
    // the takes, so that every object finds its place; the others' objects, still at
    // the ends of their layers then, stand behind every place.
    QVector<object_data*> objects;
    for (const myComponent* c : qAsConst(components))
        for (object_data* o : c->objects) objects.append(o);
    view->scene->take_objects(objects);
    for (int i = components.size(); i-- > 0;) flip(view, components.at(i));
    const int n = objects.size();
    QVector<object_data*> back(n);
    QVector<int> back_places(n);
    for (int i = 0; i < n; ++i) {
        back[i] = objects.at(n - 1 - i);
        back_places[i] = places.value(n - 1 - i, -1);
    }
    view->scene->put_objects(back, back_places);
}
