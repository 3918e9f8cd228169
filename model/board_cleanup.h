// The board clean-up: free tracks and vias that serve no connection, offered one group of
// touching pieces at a time for deletion (the questions and the deletion are
// win_main::documents_clean_up's). Island numbers are used as scratch space and left
// overwritten (they are caches).
#pragma once

#include <QList>
#include <QVector>

class myGraphicsScene;
struct object_data;

// The free tracks and vias of the board's scene, in list order, that serve no
// connection: on no island, on an island of fewer than two pads, or on one whose pads
// stay joined without them (each weighed against its island without the pieces found
// before it).
QList<object_data*> clean_up_candidates(myGraphicsScene* scene);

// The first candidate and every candidate touching it, directly or through others, in
// the candidates' order.
QList<object_data*> clean_up_group(const QList<object_data*>& candidates);

// The group clean_up_group would find for each candidate (0, 1, ... in the order of
// the groups' first candidates) when the groups before it have left the list: one walk
// for all. Every candidate's island is -1 after, as clean_up_group leaves the ones
// outside its group.
QVector<int> clean_up_group_numbers(const QList<object_data*>& candidates);

// The island mark clean_up_group leaves on the group it finds.
void mark_clean_up_group(const QList<object_data*>& group);
