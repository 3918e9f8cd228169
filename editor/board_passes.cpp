/*
 * Connects a view to the model's copper checks, net numbering, ratsnest and fills by passing on
 * its scene together with the editor's shared state. For routing, collect_ratsnest_targets has to
 * run first, since it fills the list that nearest_ratsnest_target then searches for the line's end
 * point. The two marking checks drop the selection and turn net_highlight on before they mark
 * anything.
 */
#include "editor/board_passes.h"

#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/board_nets.h"
#include "model/clearance.h"
#include "model/insulation_check.h"
#include "model/netlist.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/ratsnest.h"

void drc_mark_violations(myGraphicsView* view)
{
    if (!view || !view->scene) return;
    if (view) view->view_deselect_all();
    net_highlight = 1;
    mark_clearance_violations(view->scene, view ? view->nodes : QList<node_data*>());
}

bool object_clear_of_other_nets(myGraphicsView* view, const object_data* object)
{
    // The scene as first argument picks the model's overload of the same name; passing the view
    // here would make the function call itself without end.
    return object_clear_of_other_nets(view->scene, object);
}

bool object_apart_from_other_nets(myGraphicsView* view, const object_data* object)
{
    return object_apart_from_other_nets(view->scene, object);
}

bool object_touches_same_net(myGraphicsView* view, const object_data* object)
{
    return object_touches_same_net(view->scene, object);
}

void assign_copper_nets(myGraphicsView* view)
{
    assign_copper_nets(view->scene);
}

void number_copper_islands(myGraphicsView* view)
{
    number_copper_islands(view->scene);
}

void compute_net_ratsnest(myGraphicsView* view, qint32 net)
{
    compute_net_ratsnest(view->scene, net, ratsnest);
}

void remove_net_ratsnest(qint32 net)
{
    remove_net_ratsnest(ratsnest, net);
}

void collect_ratsnest_targets(myGraphicsView* view, node_data* start)
{
    const object_data* start_pad = start ? start->terminal : nullptr;
    if (!start_pad || start_pad->type != OBJ_PAD) {
        dynamic_ratsnest.on = 0;
        return;
    }
    // Cleared before the net is tested, so a start pad with routed_net at 0 or -1 ends with an
    // empty list and the line off, not with the targets of an earlier connection.
    dynamic_ratsnest_targets.clear();
    // A pad without a net (routed as -1) or a conflict has no pads to be joined with.
    if (view && view->scene && view->routed_net > 0)
        dynamic_ratsnest_targets = ratsnest_targets(view->scene, view->routed_net, start_pad);
    dynamic_ratsnest.on = dynamic_ratsnest_targets.isEmpty() ? 0 : 1;
}

void nearest_ratsnest_target(myGraphicsView* view, const node_data* node)
{
    if (!node) return;
    const node_data* nearest = nearest_ratsnest_node(dynamic_ratsnest_targets, node->point);
    if (!nearest) return;
    dynamic_ratsnest.x = nearest->point.x();
    dynamic_ratsnest.y = nearest->point.y();
}

void run_insulation_check(myGraphicsView* view, qint32 line_line, qint32 line_via, qint32 via_via)
{
    if (!view || !view->scene) return;
    // The nets are found with the clearances at 0, so they are the same whichever
    // distances the check then measures with.
    view->host->rebuild_board_nets();
    if (view) view->view_deselect_all();
    net_highlight = 1;
    run_insulation_check(view->scene, view ? view->nodes : QList<node_data*>(), line_line,
                         line_via, via_via);
}

fill_context current_fill_board(myGraphicsView* view)
{
    fill_context board;
    if (!view || !view->scene) return board;
    board.scene = view->scene;
    board.probe = view->probe_wire;
    // The two probe nodes are members of the view and only their addresses are handed over, so the
    // context can be used only while that view exists.
    board.probe_node1 = &view->probe_node1;
    board.probe_node2 = &view->probe_node2;
    board.netlist = &netlist;
    return board;
}
