// The board nets of the project: pad nets as the last netlist update left them, spread
// through the tracks and vias wired to them and through touching copper (computed in
// model/board_nets.cpp).
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/commands/properties.h"
#include "editor/view.h"
#include "model/board_nets.h"
#include "model/netlist.h"
#include "model/node_data.h"
#include "model/object_data.h"

void win_main::rebuild_board_nets(QVector<object_data*>* wires)
{
    if (wires) wires->clear();
    if (!board_view || !board_view->scene) return;
    // The copper passes work on the current document: the board is current for the
    // call, whatever the user looks at.
    myGraphicsView* const previous_view = active_view;
    myGraphicsScene* const previous_scene = active_scene;
    active_view = board_view;
    active_scene = board_view->scene;

    compute_board_nets(board_view->nodes, board_view->scene, wires);

    active_view = previous_view;
    active_scene = previous_scene;
}

void win_main::apply_pad_nets()
{
    if (!board_view || active_view != board_view) return;
    view_undo_stack& stack = board_view->undo_stack;
    // Pad nets are saved with the project, so their change is undone with the update;
    // the nets of other nodes are derived again by the next rebuild.
    for (node_data* n : board_view->nodes) {
        if (n->net_id == 0) continue;
        if (n->terminal && n->terminal->type == OBJ_PAD) stack.push(new change_pad_net_id(0, n));
        n->net_id = 0;
    }
    // A pad named by several entries (an ungated pin of every gate) takes the last.
    for (const netlist_entry& entry : netlist)
        if (entry.pad && entry.pad->node1) stack.push(new change_pad_net_id(entry.net_id, entry.pad->node1));
}
