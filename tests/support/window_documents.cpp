#include "support/window_documents.h"

#include "app/document_kind.h"
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/scene.h"

#include <QTabWidget>

namespace ostrel_test {

void open_project(win_main* window, const QList<int>& kinds)
{
    file_type = FILE_PROJECT;
    for (int kind : kinds) window->add_document(kind, window->default_document_name(kind));
    window->change_file_type(FILE_PROJECT);
    window->change_document(0);
    if (window->document_tabs) window->document_tabs->setUpdatesEnabled(true);
}

void open_symbol_file(win_main* window, int gates)
{
    file_type = FILE_SYMBOL;
    window->add_document(DOCUMENT_SCHEMATIC, QStringLiteral("Symbol"));
    window->part_count = gates;
    window->menu_part_update();
    window->change_file_type(FILE_SYMBOL);
    window->change_document(0);
    active_view->setUpdatesEnabled(true);
}

void open_footprint_file(win_main* window)
{
    file_type = FILE_FOOTPRINT;
    window->add_document(DOCUMENT_BOARD, QStringLiteral("Footprint"));
    window->change_file_type(FILE_FOOTPRINT);
    window->change_document(0);
    active_view->setUpdatesEnabled(true);
}

myGraphicsView* tab_view(win_main* window, int tab)
{
    return static_cast<myGraphicsView*>(window->document_tabs->widget(tab));
}

node_data* add_node(myGraphicsView* view, int x, int y)
{
    node_data* n = node_new();
    n->point = QPoint(x, y);
    view->nodes.append(n);
    return n;
}

object_data* add_wire(myGraphicsView* view, quint8 layer)
{
    node_data* a = add_node(view, 0, 0);
    node_data* b = add_node(view, 10000, 0);
    object_data* w = new object_data(OBJ_WIRE);
    w->layerfrom = w->layerto = layer;
    w->penwidth = 1000;
    w->node1 = a;
    w->node2 = b;
    w->point1 = a->point;
    w->point2 = b->point;
    a->wires.append(w);
    b->wires.append(w);
    view->scene->insert_object(w);
    return w;
}

object_data* add_object(myGraphicsView* view, quint8 kind, quint8 layer)
{
    object_data* o = new object_data(kind);
    o->layerfrom = o->layerto = layer;
    view->scene->insert_object(o);
    return o;
}

myComponent* add_component(myGraphicsView* view, quint8 object_kind, quint8 layer)
{
    myComponent* c = new myComponent;
    c->alias = QStringLiteral("U");
    c->name = QStringLiteral("U1");
    c->partcount = 1;
    c->part = 1;
    c->append_object(add_object(view, object_kind, layer));
    view->components.append(c);
    return c;
}

void select(myGraphicsView* view, object_data* object)
{
    object->selected = 1;
    view->selected_objects.append(object);
}

void select(myGraphicsView* view, myComponent* component)
{
    component->selected = 1;
    view->selected_components.append(component);
}

} // namespace ostrel_test
