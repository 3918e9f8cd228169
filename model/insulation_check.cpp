/*
 * Marks violations with the caller's distances lent to the global clearances, then flags ground
 * planes by their own spacing.
 */
#include "model/insulation_check.h"

#include "model/clearance.h"
#include "model/object_data.h"
#include "model/scene.h"

void run_insulation_check(myGraphicsScene* scene, const QList<node_data*>& nodes, qint32 line_line,
                          qint32 line_via, qint32 via_via)
{
    if (!scene) return;
    // The check distances hold the routing clearances while the check uses its own.
    check_line_to_line = line_to_line;
    check_line_to_via = line_to_via;
    check_via_to_via = via_to_via;
    line_to_line = line_line;
    line_to_via = line_via;
    via_to_via = via_via;

    mark_clearance_violations(scene, nodes);

    // Must precede the check_ assignments below, which overwrite the only copy of the routing
    // clearances.
    line_to_line = check_line_to_line;
    line_to_via = check_line_to_via;
    via_to_via = check_via_to_via;
    check_line_to_line = line_line;
    check_line_to_via = line_via;
    check_via_to_via = via_via;

    // Equal spacing passes: with line_line 6 and line_via 10, 8 is marked, 10 is not.
    for (object_data* o : scene->objects())
        if (o->type == OBJ_GROUNDPLANE && (o->penwidth < line_line || o->penwidth < line_via)) o->marked = 1;
}
