// What a board connection keeps while it runs (editor/routing.cpp). The copper index of
// the board lives from the connection's first click to its end (myGraphicsView::
// view_cancel), so that the clearance questions of every segment look only at the copper
// near it; whatever routing brings into the scene or takes out of it is told to that
// index, so that it stays in step without being built again.
#pragma once

#include <QtGlobal>

class myGraphicsView;
struct node_data;
struct object_data;

// The net a connection that starts on the node routes: the node's own, or when it has
// none the net that the board nets gave its pad or via (a via's node carries no net of
// its own: only the copper it touches gives the via one); -1 for a start without a net.
qint32 route_start_net(const node_data* start);

// Builds the index over the view's scene; one connection at a time, so an index kept
// for an earlier connection goes first.
void route_index_open(myGraphicsView* view);
// Ends the index, whichever view it was kept for.
void route_index_close();
// Ends the index when it was kept for the view (a view that goes away).
void route_index_close_for(const myGraphicsView* view);

// The object has just joined the view's scene, or just left it. Nothing when no index is
// kept for that scene.
void route_index_inserted(const myGraphicsView* view, object_data* object);
void route_index_removed(const myGraphicsView* view, object_data* object);
