// The schematic netlist of the project: nets of wired nodes on each sheet, joined
// across sheets by the names of ports, power symbols and ungated pins. The numbering is
// in model/netlist.cpp; here the window hands it the project's sheets.
#include "app/globals.h"
#include "app/project_lists.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/netlist.h"

QVector<sheet_lists> schematic_sheet_lists()
{
    QVector<sheet_lists> sheets;
    sheets.reserve(schematic_views.size());
    for (const myGraphicsView* view : schematic_views) sheets.append({&view->nodes, &view->components});
    return sheets;
}

void win_main::collect_connected_nodes(QList<node_data*>& list, node_data* start)
{
    collect_wired_nodes(list, start);
}

void win_main::compute_netlist()
{
    // The pads of the entries are found through the links; links left from before a
    // footprint went away would point at a record an undo command may already have freed.
    link_components();
    compute_schematic_netlist(schematic_sheet_lists(), netlist);
}
