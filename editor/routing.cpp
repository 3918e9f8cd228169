// The parts of routing that belong to the view: the net under a point, the highlight of
// the routed net, and the copper index a board connection keeps.
#include "editor/routing.h"

#include "editor/view.h"
#include "model/copper_index.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "editor/view_paint_state.h"

#include <memory>

namespace {

struct route_index_state
{
    std::unique_ptr<copper_index_scope> scope;
    const myGraphicsView* view = nullptr;
};

route_index_state& route_index()
{
    static route_index_state state;
    return state;
}

// The index of the connection, when it was built for the view's scene.
copper_index* active_route_index(const myGraphicsView* view)
{
    route_index_state& s = route_index();
    if (!s.scope || !view || !view->scene || s.scope->index().scene() != view->scene) return nullptr;
    return &s.scope->index();
}

} // namespace

void route_index_open(myGraphicsView* view)
{
    route_index_close();
    if (!view || !view->scene) return;
    route_index_state& s = route_index();
    s.scope = std::make_unique<copper_index_scope>(view->scene);
    // Telling the index of a new segment needs its table of objects, which it builds on
    // first use: at the first click rather than in the first segment.
    s.scope->index().order_of(nullptr);
    s.view = view;
}

void route_index_close()
{
    route_index_state& s = route_index();
    s.scope.reset();
    s.view = nullptr;
}

void route_index_close_for(const myGraphicsView* view)
{
    if (route_index().view == view) route_index_close();
}

void route_index_inserted(const myGraphicsView* view, object_data* object)
{
    if (copper_index* index = active_route_index(view)) index->insert(object);
}

void route_index_removed(const myGraphicsView* view, object_data* object)
{
    if (copper_index* index = active_route_index(view)) index->remove(object);
}

qint32 route_start_net(const node_data* start)
{
    qint32 net = start ? start->net_id : 0;
    if (net == 0 && start && start->terminal && start->terminal->net_id > 0) net = start->terminal->net_id;
    return net == 0 ? -1 : net;
}

int myGraphicsView::view_net_at_point(QPoint p)
{
    if (!scene) return 0;
    const qint8 layer = qint8(active_layer);
    // By extent rather than display rectangle: the bounds of a thin track may miss its
    // own line, and nothing is being dragged while a connection starts.
    for (object_data* o : scene->objects()) {
        if (!o->on_layers(layer, layer) || !o->extent().contains(p)) continue;
        if (o->hit_test(p.x(), p.y(), pick_view_of(this))) return o->net_id;
    }
    return 0;
}

void myGraphicsView::net_highlight_mark()
{
    if (!scene) return;
    for (object_data* o : scene->objects())
        if (o->net_id == routed_net) o->marked = 1;
}
