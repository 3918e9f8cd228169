// The schematic netlist: for every connection point of the project's sheets (pins of
// placed gates, ports, power symbols and the ungated pins a part declares), the net it
// belongs to. Computed on demand by win_main::compute_netlist, never saved.
#pragma once

#include <QList>
#include <QString>
#include <QVector>

class myComponent;
struct node_data;
struct object_data;

struct netlist_entry
{
    QString name;                     // port or power name, net of an ungated pin; empty for a gate pin
    myComponent* component = nullptr; // the gate of the pin; null for ports and power symbols; not owned
    qint32 number = 0;                // pin number; 0 for ports and power symbols
    qint32 net_id = 0;                // 1 or more
    object_data* pad = nullptr;       // the pad of the linked footprint for this pin, or null; not owned
    // The name as the point gave it, before the merge renamed its net: a ground plane
    // named after any of the names of a net finds that net.
    QString given_name;
};

// One schematic sheet as the connectivity passes read it: the node and component lists
// its view holds. Neither list is owned.
struct sheet_lists
{
    const QList<node_data*>* nodes = nullptr;
    const QList<myComponent*>* components = nullptr;
};

// Cleared and refilled only by win_main::compute_netlist; kept when documents close.
// The component and pad pointers are valid only until the documents change.
extern QVector<netlist_entry> netlist;

// Joins the nets of entries that carry the same name, literally in the order of the
// entries: for each named entry i, every entry j of the same name on another net moves
// its whole net onto i's, and every other name on i's net becomes i's name. Net numbers
// are stored on board pads, so this order is part of the file format.
void merge_netlist_names(QVector<netlist_entry>& entries);

// The net of the last entry whose name, before or after the merge, is the given one;
// 0 when the entries have no such name, and for the empty name.
qint32 netlist_net_of_name(const QVector<netlist_entry>& entries, const QString& name);
// The same in the project's netlist.
inline qint32 netlist_net_of_name(const QString& name)
{
    return netlist_net_of_name(netlist, name);
}

// Appends the start node and every node joined to it through wires, depth first in the
// order of each node's wires (node1, then node2), skipping nodes already listed.
void collect_wired_nodes(QList<node_data*>& list, node_data* start);

// Numbers the net of every node of the sheets (each connected set in sheet, node-list
// order takes the next number from 1) and refills entries with the terminals of each
// set and the ungated pins of each component, merged by name. The pads of the entries
// are found through the components' links, which must be current.
void compute_schematic_netlist(const QVector<sheet_lists>& sheets, QVector<netlist_entry>& entries);
