/*
 * Drops the nodes that node_is_orphan accepts from the view's node list and node selection, and
 * returns them undeleted to the caller.
 */
#include "editor/view.h"

#include "model/node_data.h"

#include <QSet>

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
    // Replaced only after the loop, which iterates over this list; the remaining nodes keep their
    // order.
    nodes = kept;
    // One pass over the selection, whatever the number of orphans.
    if (!selected_nodes.isEmpty()) {
        const QSet<node_data*> gone(orphans.cbegin(), orphans.cend());
        QList<node_data*> still;
        still.reserve(selected_nodes.size());
        for (node_data* n : qAsConst(selected_nodes))
            if (!gone.contains(n)) still.append(n);
        selected_nodes = still;
    }
    return orphans;
}
