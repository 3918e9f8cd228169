// Chain walks and marks of the selection (editor/selection.cpp), for the editor's
// selection commands, the hit candidates and the detach operations. They work on the
// view they are handed and its scene.
#pragma once

#include "editor/editor_host.h"
#include "editor/view.h"

#include <QRect>

struct object_data;

// Clears the marked flag of every object of the view's scene and every node of the view.
void clear_marks(myGraphicsView* view);

// Marks the chain of wires reachable from the wire through nodes that have exactly two
// wires and no terminal, and unites the rectangle spanned by each marked wire's ends
// into rect. A walk stops at a wire already marked, so a closed ring of track ends with
// every wire of it marked. With stop_at_selected, a selected wire ends the walk before
// it: a track that the user selected is never taken for a loose end.
void wire_chain_bounds(object_data* wire, QRect& rect, bool stop_at_selected = false);

// Selects the wire and, through every end node that has no terminal or a via, the
// wires beyond it: through junctions too when pass_junctions is set, else only through
// nodes of fewer than three wires. A wire already selected ends that branch, so rings
// end. The order of selection is that of a depth-first walk in the order of each
// node's wires.
void select_wire_chain(myGraphicsView* view, object_data* wire, bool pass_junctions);

// Joins each node of (a copy of) the view's selected nodes with a node lying exactly on
// it (myGraphicsView::view_join_node).
void join_selected_nodes(myGraphicsView* view);

// Schematics: wires not selected along with a selected pin (or selected, on a pin that
// is not) move to a node of their own. Boards: the unselected tracks hanging on
// selected pads are taken out. Both push into the open macro of the view and tell the
// host the selection was cut loose (editor/detaching.cpp).
void disconnect_selected_pins(myGraphicsView* view);
// A caller that has just collected the selected nodes says so: when no track is taken
// out they are not collected again.
void delete_attached_tracks(myGraphicsView* view, bool nodes_current = false);

// The view made the host's current document for one operation, the previous one back
// after: what the operation asks of the host (net rebuilds, the window's commands) is
// about that view.
class view_made_active
{
public:
    explicit view_made_active(myGraphicsView* view) : host_(view->host), previous_(host_->make_current(view)) {}
    ~view_made_active() { host_->restore_current(previous_); }
    view_made_active(const view_made_active&) = delete;
    view_made_active& operator=(const view_made_active&) = delete;

private:
    editor_host* host_;
    editor_host::current_document previous_;
};
