// The ratsnest of the project's board: for each net, the pad-to-pad lines that still
// have to be routed. A cache, rebuilt by the netlist update and by the first paint of
// the board after its ratsnest_dirty flag was set; never saved.
//
// Each net's lines form a spanning tree over its copper islands: starting from the
// island of the net's first pad, each step joins the island not yet in the tree whose
// pad lies nearest to a pad already in it. A net on k islands has k - 1 lines.
#pragma once

#include <QVector>

struct node_data;

struct ratsnest_line
{
    qint32 net_id = 0;
    node_data* from = nullptr; // the pad that joins the tree with this line; not owned
    node_data* to = nullptr;   // the pad already in the tree; not owned
};

// Emptied with the board (its nodes go with it), by a new project and by opening a
// symbol or footprint file.
extern QVector<ratsnest_line> ratsnest;

// Appends the lines of one net, from the pads of the active scene whose nodes carry it;
// the islands must be numbered.
void compute_net_ratsnest(qint32 net);
// Removes the net's lines, keeping the order of the others.
void remove_net_ratsnest(qint32 net);

// --- The dynamic ratsnest of routing: a line from the routing point to the nearest pad
// of the routed net on another island (the state is in editor/editor_state.h) ---
// From the start node of a connection on the active view: the pads of the view's
// routed_net on other islands than the start pad's become the targets, and the line is
// shown when there are any. A start that is not a pad hides the line and keeps the old
// targets; a start without a net (routed_net 0 or below) has no targets.
void collect_ratsnest_targets(node_data* start);
// The nearest target (the first of equal ones) becomes the line's end point; with no
// targets the point stays where it was.
void nearest_ratsnest_target(const node_data* node);
