// Moving the selection: joining the nodes that a move, turn or mirror has put exactly on
// other nodes of a schematic.
#include "app/globals.h"
#include "editor/commands/commands.h"
#include "editor/selection.h"
#include "editor/view.h"
#include "model/node_data.h"

void myGraphicsView::view_join_node(node_data* node)
{
    // A node that an earlier join of the same walk merged away is out of the list and
    // joins nothing any more.
    if (!node || !commands::is_listed(node)) return;
    const quint8 from = node_layer_from(node);
    const quint8 to = node_layer_to(node);
    node_data* partner = nullptr;
    for (node_data* other : qAsConst(nodes)) {
        if (other == node || other->point != node->point) continue;
        // Two terminals on one node would leave one of them without its own.
        if (other->terminal && node->terminal) continue;
        if (!node_on_layers(other, qint8(from), qint8(to))) continue;
        partner = other;
        break;
    }
    if (partner) undo_stack.push(new join_node(node, partner));
}

void join_selected_nodes()
{
    if (!active_view) return;
    const QList<node_data*> selected = active_view->selected_nodes;
    for (node_data* n : selected) active_view->view_join_node(n);
}
