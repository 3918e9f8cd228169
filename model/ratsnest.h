// The ratsnest of the project's board: for each net, the pad-to-pad lines that still
// have to be routed. A cache, rebuilt by the netlist update and by the first paint of
// the board after its ratsnest_dirty flag was set; never saved.
#pragma once

#include <QVector>

struct node_data;

struct ratsnest_line
{
    qint32 net_id = 0;
    node_data* from = nullptr; // the pad that joins the tree with this line; not owned
    node_data* to = nullptr;   // the pad already in the tree; not owned
};

extern QVector<ratsnest_line> ratsnest;
