// Chain walks and marks of the selection (editor/selection.cpp), for the editor's
// selection commands, the hit candidates and the detach operations. They work on
// active_view and active_scene.
#pragma once

#include "app/globals.h"
#include "editor/view.h"

#include <QRect>

struct object_data;

// Clears the marked flag of every object of the active scene and every node of the
// active view.
void clear_marks();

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
void select_wire_chain(object_data* wire, bool pass_junctions);

// Joins each node of (a copy of) the active view's selected nodes with a node lying
// exactly on it (myGraphicsView::view_join_node).
void join_selected_nodes();

// The view and its scene made current for one operation, the previous ones back after.
class view_made_active
{
public:
    explicit view_made_active(myGraphicsView* view) : view_(active_view), scene_(active_scene)
    {
        active_view = view;
        active_scene = view->scene;
    }
    ~view_made_active()
    {
        active_view = view_;
        active_scene = scene_;
    }
    view_made_active(const view_made_active&) = delete;
    view_made_active& operator=(const view_made_active&) = delete;

private:
    myGraphicsView* view_;
    myGraphicsScene* scene_;
};
