// The one-off insulation check of the whole board with distances of its own.
#pragma once

#include <QList>
#include <QtGlobal>

class myGraphicsScene;
struct node_data;

// On the board's scene and nodes, whose copper nets are up to date: marks both objects
// of every pair of different nets closer than the distances (every earlier mark
// cleared), and marks every ground plane whose spacing is below the line-to-line or
// line-to-via distance, since its fill keeps no more than that. The active clearances
// are those of routing again afterwards; the distances become the check distances.
void run_insulation_check(myGraphicsScene* scene, const QList<node_data*>& nodes, qint32 line_line,
                          qint32 line_via, qint32 via_via);
