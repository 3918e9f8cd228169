#include "app/globals.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/object_data.h"
#include "model/scene.h"

void myGraphicsView::view_deselect_all()
{
    // set_selected keeps the lists of the active view: make this view active for the call.
    myGraphicsView* const previous_view = active_view;
    myGraphicsScene* const previous_scene = active_scene;
    active_view = this;
    active_scene = scene;
    const QList<object_data*> objects = selected_objects;
    for (object_data* o : objects) o->set_selected(0);
    const QList<myComponent*> parts = selected_components;
    for (myComponent* c : parts) c->set_selected(0);
    selected_objects.clear();
    selected_components.clear();
    selected_nodes.clear();
    selection_rect_dirty = 1;
    active_view = previous_view;
    active_scene = previous_scene;
}

// The selection rectangle and the nodes that move with the selection come with picking
// and rubber-band selection; until then there are no handles to draw and no nodes to
// collect.
QRect myGraphicsView::view_selection_rect(bool)
{
    return QRect();
}

void myGraphicsView::view_collect_selected_nodes() {}
