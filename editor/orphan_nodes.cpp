#include "editor/view.h"

#include "model/node_data.h"

QList<node_data*> myGraphicsView::view_remove_orphan_nodes()
{
    QList<node_data*> orphans;
    QList<node_data*> kept;
    kept.reserve(nodes.size());
    for (node_data* n : nodes) {
        if (node_is_orphan(n))
            orphans.append(n);
        else
            kept.append(n);
    }
    if (orphans.isEmpty()) return orphans;
    nodes = kept;
    for (node_data* n : orphans) selected_nodes.removeAll(n);
    return orphans;
}
