// What the two reports about connections find: the board's counts at the end of the
// update report, and the pins of a sheet that no wire joins to another component
// ("Report NC"). Showing them is the caller's job (dialogs/win_report.h and
// win_main::documents_report).
#pragma once

#include "model/netlist.h"

#include <QList>
#include <QStringList>
#include <QVector>

class myComponent;
class myGraphicsScene;
struct node_data;

struct board_report_counts
{
    qint32 pads = 0;
    qint32 vias = 0;
    qint32 nets = 0;        // nets of two pads or more
    qint32 connections = 0; // pad-to-pad connections those nets need
};

// The board's pads and vias (from the scene) and its nets and the connections they
// need (from the pad nodes of the node list); a null scene counts nothing.
board_report_counts count_board_connections(const myGraphicsScene* scene, const QList<node_data*>& nodes);

// One line "ident (n,m,...)\n" per component of the sheet with a pin that no other
// component's pin shares a net with, sorted; the netlist must be current.
QStringList unconnected_pin_lines(const QList<myComponent*>& components,
                                  const QVector<netlist_entry>& entries);
