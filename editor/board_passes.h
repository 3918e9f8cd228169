// The connectivity passes of model/ on a document, as the editor, the window and the
// dialogs run them: each takes the view and its scene (and the project's netlist and
// ratsnest) and hands them to the model. The callers hand the board; with no view or
// scene they do nothing, as the model's forms do for a null scene.
#pragma once

#include "model/ground_plane_fill.h"

#include <QtGlobal>

class myGraphicsView;
struct node_data;
struct object_data;

// Deselects everything of the view, switches the highlight of marked objects on
// and marks the pairs of copper objects of different nets that fail the test (every
// earlier mark of the document cleared).
void drc_mark_violations(myGraphicsView* view);

// The clearance questions against the copper of the view's scene (model/clearance.h).
bool object_clear_of_other_nets(myGraphicsView* view, const object_data* object);
bool object_apart_from_other_nets(myGraphicsView* view, const object_data* object);
bool object_touches_same_net(myGraphicsView* view, const object_data* object);

// The nets and islands of the view's copper (model/board_nets.h).
void assign_copper_nets(myGraphicsView* view);
void number_copper_islands(myGraphicsView* view);

// The project's ratsnest from the pads of the view's scene (model/ratsnest.h).
void compute_net_ratsnest(myGraphicsView* view, qint32 net);
void remove_net_ratsnest(qint32 net);

// --- The dynamic ratsnest of routing: a line from the routing point to the nearest pad
// of the routed net on another island ---
// From the start node of a connection on the view: the pads of the view's
// routed_net on other islands than the start pad's become the targets, and the line is
// shown when there are any. A start that is not a pad hides the line and keeps the old
// targets; a start without a net (routed_net 0 or below) has no targets.
void collect_ratsnest_targets(myGraphicsView* view, node_data* start);
// The nearest target (the first of equal ones) becomes the line's end point; with no
// targets the point stays where it was.
void nearest_ratsnest_target(myGraphicsView* view, const node_data* node);

// The insulation check of the view, the board (model/insulation_check.h),
// with the board nets brought up to date first and what it marks highlighted.
void run_insulation_check(myGraphicsView* view, qint32 line_line, qint32 line_via, qint32 via_via);

// The board a fill works on: the view's scene, its probe, the project's netlist; an
// empty board (nothing filled) without a view.
fill_context current_fill_board(myGraphicsView* view);
