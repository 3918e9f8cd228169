// The ratsnest of the project's board: for each net, the pad-to-pad lines that still
// have to be routed. A cache, rebuilt by the netlist update and by the first paint of
// the board after its ratsnest_dirty flag was set; never saved.
//
// Each net's lines form a spanning tree over its copper islands: starting from the
// island of the net's first pad, each step joins the island not yet in the tree whose
// pad lies nearest to a pad already in it. A net on k islands has k - 1 lines.
#pragma once

#include <QList>
#include <QPoint>
#include <QVector>

class myGraphicsScene;
struct node_data;
struct object_data;

struct ratsnest_line
{
    qint32 net_id = 0;
    node_data* from = nullptr; // the pad that joins the tree with this line; not owned
    node_data* to = nullptr;   // the pad already in the tree; not owned
};

// Emptied with the board (its nodes go with it), by a new project and by opening a
// symbol or footprint file.
extern QVector<ratsnest_line> ratsnest;

// Appends to lines the lines of one net, from the pads of the scene whose nodes carry
// it; the islands must be numbered.
void compute_net_ratsnest(const myGraphicsScene* scene, qint32 net, QVector<ratsnest_line>& lines);
// Removes the net's lines, keeping the order of the others.
void remove_net_ratsnest(QVector<ratsnest_line>& lines, qint32 net);
// Numbers the scene's copper islands and refills lines with the lines joining every
// net's islands, nets in ascending order.
void compute_board_ratsnest(myGraphicsScene* scene, QVector<ratsnest_line>& lines);
// The same lines, after an edit of a few records, for the price of what the edit
// changed: the islands of the last call for the same scene are kept, and only the copper
// within the boxes of the changes its log names since (model/scene_changes.h: what was
// added, removed, or refiled under its bounds after a change) is flooded again. The
// islands' numbers then differ from a whole numbering's; which pads share one does not.
// Anything else numbers them all.
void update_board_ratsnest(myGraphicsScene* scene, QVector<ratsnest_line>& lines);
// The islands kept by the last update for the scene, brought up to date with the
// changes its log names since, as the next update would bring them: true where they
// then stand for the copper as it is (pads share an island as a whole numbering has them
// share one), false where none are kept for the scene or the changes are too many (the
// next update then numbers every island). Sets the clearances to 0 itself.
bool bring_board_islands_up_to_date(myGraphicsScene* scene);
// The islands kept for the scene (or for any scene) are dropped: the next update
// numbers every island.
void forget_board_islands(const myGraphicsScene* scene = nullptr);
// The updates that numbered every island, and those that flooded only what changed, in
// this run: for the tests that show which way an update went.
quint64 board_islands_numbered_whole();
quint64 board_islands_numbered_in_part();

// The work of every tree built in this run: the pad pairs measured, the grid cells
// looked into and the steps taken. It is what a ratsnest costs, counted rather than
// timed, for the tests that bound how it grows with the size of a net.
quint64 ratsnest_work_done();

// --- The targets of the dynamic ratsnest of routing (the routing state that shows it is
// in editor/editor_state.h, the forms on the current document in editor/board_passes.h) ---
// Numbers the scene's copper islands and gives the nodes of the pads of the net that lie
// on another island than the start pad, in list order.
QList<node_data*> ratsnest_targets(myGraphicsScene* scene, qint32 net, const object_data* start_pad);
// The nearest of the nodes to the point (the first of equal ones), or null when there
// are none.
const node_data* nearest_ratsnest_node(const QList<node_data*>& targets, QPoint point);
