// Cutting the selection loose from what stays before it is moved, turned, mirrored or
// deleted: on schematics the wires that do not go along with a pin are left on a node
// of their own; on boards the tracks hanging on selected pads are taken out. Both push
// into the macro their caller has opened.
#include "editor/editor_host.h"
#include "editor/commands/commands.h"
#include "editor/selection.h"
#include "editor/view.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/prefetch.h"
#include "model/scene.h"

#include <vector>

void disconnect_selected_pins(myGraphicsView* view)
{
    if (!view) return;
    const QList<node_data*> nodes = view->selected_nodes;
    for (node_data* n : nodes) {
        object_data* terminal = n->terminal;
        if (!terminal) continue;
        // A selected pin leaves its unselected wires behind; an unselected pin keeps
        // the selected wires from pulling it along. One command takes every such wire.
        for (const object_data* w : n->wires)
            if (w->selected != terminal->selected) {
                view->undo_stack.push(new disconnect_pin(terminal));
                break;
            }
    }
    view->view_collect_selected_nodes();
    view->host->set_move_detached(true);
}

void delete_attached_tracks(myGraphicsView* view, bool nodes_current)
{
    if (!view || !view->scene) return;
    // The marks cleared (they tell the walks which tracks are taken), and the selected
    // pads found, in one walk of the scene. Pads of selected components are selected
    // with them.
    const QVector<object_data*>& objects = view->scene->objects();
    const int count = objects.size();
    std::vector<object_data*> pads;
    for (int i = 0; i < count; ++i) {
        if (i + record_prefetch_distance < count)
            prefetch_field(objects.at(i + record_prefetch_distance), &object_data::marked);
        object_data* o = objects.at(i);
        o->marked = 0;
        if (o->type == OBJ_PAD && o->selected && o->node1) pads.push_back(o);
    }
    for (node_data* n : qAsConst(view->nodes)) n->marked = 0;
    bool any_hanging = false;
    for (object_data* pad : pads) {
        const QList<object_data*> wires = pad->node1->wires;
        QRect chain;
        // The track from the pad to the first junction, terminal or open end; a track
        // the user selected goes along with the selection instead.
        for (object_data* w : wires)
            if (!w->selected) {
                wire_chain_bounds(w, chain, true);
                any_hanging = true;
            }
    }
    // The marked tracks in scene order, as the command takes them; none when no pad has
    // an unselected track.
    QList<object_data*> marked;
    if (any_hanging)
        for (object_data* o : objects)
            if (o->type == OBJ_WIRE && o->marked) marked.append(o);
    view->host->set_move_detached(true);
    view->undo_stack.push(new delete_clean_up(marked));
    // The command has taken its list from the marks; cleared again (the tracks are out
    // of the scene now), the tracks that an undo brings back come back as they were.
    for (object_data* w : marked) w->marked = 0;
    // Nothing taken out changes no selected node: nodes collected before stay right.
    if (!marked.isEmpty() || !nodes_current) view->view_collect_selected_nodes();
}
