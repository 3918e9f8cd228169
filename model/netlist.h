// The schematic netlist: for every connection point of the project's sheets (pins of
// placed gates, ports, power symbols and the ungated pins a part declares), the net it
// belongs to. Computed on demand by win_main::compute_netlist, never saved.
#pragma once

#include <QString>
#include <QVector>

class myComponent;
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

// Cleared and refilled only by win_main::compute_netlist; kept when documents close.
// The component and pad pointers are valid only until the documents change.
extern QVector<netlist_entry> netlist;

// Joins the nets of entries that carry the same name, literally in the order of the
// entries: for each named entry i, every entry j of the same name on another net moves
// its whole net onto i's, and every other name on i's net becomes i's name. Net numbers
// are stored on board pads, so this order is part of the file format.
void merge_netlist_names(QVector<netlist_entry>& entries);

// The net of the last entry whose name, before or after the merge, is the given one;
// 0 when the netlist has no such name, and for the empty name.
qint32 netlist_net_of_name(const QString& name);
