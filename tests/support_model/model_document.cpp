/*
 * Fills a bare document by hand: the builders allocate model objects, set their fields and hand
 * them to the lists or the scene that hold them. Nodes come first, because wires, pads and vias
 * copy a node's position and register themselves on it. No existing node is searched for, so two
 * calls with the same point give two unconnected nodes.
 */
#include "support_model/model_document.h"

namespace ostrel_model_test {

model_document::model_document(bool schematic)
{
    data.is_schematic = schematic;
    // Both members exist once the body runs, so the data can keep the scene's address; with
    // copying deleted it stays valid.
    data.scene = &scene;
}

model_document::~model_document()
{
    // The scene deletes its objects when it goes, after the nodes and components here.
    qDeleteAll(data.nodes);
    qDeleteAll(data.components);
}

node_data* model_document::node(int x, int y)
{
    node_data* n = node_new();
    n->point = QPoint(x, y);
    data.nodes.append(n);
    return n;
}

object_data* model_document::object(quint8 kind, quint8 layer)
{
    object_data* o = new object_data(kind);
    o->layerfrom = o->layerto = layer;
    scene.insert_object(o);
    return o;
}

object_data* model_document::wire(node_data* a, node_data* b, quint8 layer, double penwidth)
{
    object_data* w = new object_data(OBJ_WIRE);
    w->layerfrom = w->layerto = layer;
    w->penwidth = penwidth;
    w->node1 = a;
    w->node2 = b;
    w->point1 = a->point;
    w->point2 = b->point;
    // The wire is listed at both ends, so passing one node as a and b lists it twice there.
    a->wires.append(w);
    b->wires.append(w);
    scene.insert_object(w);
    return w;
}

myComponent* model_document::component(const QString& alias, const QString& ident, const QString& value)
{
    myComponent* c = new myComponent;
    c->alias = alias;
    c->name = ident;
    c->value = value;
    c->partcount = 1;
    c->part = 1;
    data.components.append(c);
    return c;
}

object_data* model_document::pad(myComponent* owner, node_data* at, int number, int width, int height,
                                 int drill, quint8 from, quint8 to)
{
    object_data* p = new object_data(OBJ_PAD);
    p->layerfrom = from;
    p->layerto = to;
    p->number = number;
    p->width = width;
    p->height = height;
    p->drill = drill;
    p->node1 = at;
    p->point1 = at->point;
    // A node has room for one terminal: a second pad or via on it replaces this pointer, while the
    // first object stays in the scene.
    at->terminal = p;
    if (owner) owner->append_object(p);
    scene.insert_object(p);
    return p;
}

object_data* model_document::via(node_data* at, int diameter, int drill, quint8 from, quint8 to)
{
    object_data* v = new object_data(OBJ_VIA);
    v->layerfrom = from;
    v->layerto = to;
    v->width = v->height = diameter;
    v->drill = drill;
    v->node1 = at;
    v->point1 = at->point;
    at->terminal = v;
    scene.insert_object(v);
    return v;
}

} // namespace ostrel_model_test
