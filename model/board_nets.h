// Board nets and copper islands. Every copper object of the board carries a net (0 none,
// a positive schematic net, -1 copper that joins two nets) and an island (the group of
// copper objects that touch each other, whatever their nets; -1 for what is not copper).
// Both are caches: never saved, never undone, recomputed when they are needed. Only the
// nets of pad and via nodes are stored in project files.
//
// Copper is whatever overlaps layers 7..8; two copper objects touch when the clearance
// test fails with the three active clearances at 0. The floods work on the active scene
// (the scene they are given) and visit its objects in list order, depth first: which free copper keeps which
// net, and which object is marked -1, depends on that order. They ask the index of a copper_index_scope alive
// for the scene when it knows the list's order, and build their own otherwise; the answers are those of
// walking the list.
#pragma once

#include <QList>
#include <QVector>

class copper_index;
class myGraphicsScene;
struct node_data;
struct object_data;

// The node takes the net, and so does every free node or via node reached from it
// through wires whose net differs; pad nodes are never entered, they keep their own.
void propagate_net(node_data* node, qint32 net);

// The board nets again from the pad nets: the nets of free, via and unlinked pad nodes
// of the board's node list are cleared, the other pads' nets spread through the wires,
// and the copper objects of the board's scene take their nets. Given a list, it is
// filled with the scene's wires in list order, as the rebuild meets them. Where the
// ratsnest keeps islands for the scene, they are brought up to date first
// (bring_board_islands_up_to_date in model/ratsnest.h) and the nets spread over them,
// with the same results.
void compute_board_nets(const QList<node_data*>& nodes, myGraphicsScene* scene,
                        QVector<object_data*>* wires = nullptr);
// The rebuilds of this run that spread the nets over the ratsnest's kept islands instead
// of flooding all copper: for the tests that show which way a rebuild went.
quint64 board_nets_spread_by_islands();

// The nets of the scene's objects: wires, pads and vias from their nodes, then spread
// through touching copper. Runs with the clearances at 0.
void assign_copper_nets(myGraphicsScene* scene);

// Spreads the object's net through the copper of the scene that touches it. The caller
// has set the clearances to 0.
void flood_copper_net(myGraphicsScene* scene, object_data* start);

// Whoever keeps islands from one pass to the next (the ratsnest's update) learns here
// what other passes did to them: a pass that leaves the objects' islands other than a
// whole numbering (a flood from one object, the clean-up's marks) counts itself as
// written over them; a whole numbering leaves islands that stand for the copper as it
// was, and says the highest number any numbering of this run handed out.
void note_copper_islands_written();
quint64 copper_islands_written();
qint32 highest_island_numbered();

// Numbers the copper islands of the scene 1, 2, 3, ... in the order they are found;
// everything else gets -1. Runs with the clearances at 0. From this many copper objects
// on, the touch tests are shared out to as many threads as paint (the same islands and
// numbers); the tests lower it to take that way on small boards.
extern int copper_for_threaded_islands;
void number_copper_islands(myGraphicsScene* scene);

// Gives the object's island to every copper object of the scene that touches it and has
// no island yet, and on from each of them. The caller has set the clearances to 0.
void flood_copper_island(myGraphicsScene* scene, object_data* start);

// The same through the objects of the list only; sets the clearances to 0 itself. The
// form with an index (built from the list) serves callers that flood many times over
// one list.
void flood_copper_island_in(const QVector<object_data*>& objects, object_data* start);
void flood_copper_island_in(const copper_index& list_index, object_data* start);

// A pad whose footprint exists only on the board (mounting holes, test points: idstamp 0
// or below), or a pad that belongs to no footprint at all: it never has a schematic net.
bool is_board_only_pad(const object_data* object);
