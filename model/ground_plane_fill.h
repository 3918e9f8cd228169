// The hatch of a board's ground planes.
//
// A plane's copper is a grid of horizontal and vertical lines at its pitch, clipped to
// its outline, kept the plane's spacing away from copper of other nets, and reduced to
// the pieces that reach copper of its own net. Every question about copper goes through
// the clearance engine with the view's probe wire laid where the hatch would go, so the
// fill keeps exactly the distances the design-rule checks measure.
//
// Hatch of ground planes that come earlier in the scene's list and lie on the same
// layer counts as copper of their net: a later plane of another net keeps clear of it,
// one of the same net connects through it. Filling every plane in list order (as
// fill_all_ground_planes does) therefore never lets two planes of different nets
// overlap.
//
// Everything works on the fill_context it is given; GUI thread only.
#pragma once

#include "model/netlist.h"

#include <QVector>
#include <QtGlobal>

class myGraphicsScene;
struct node_data;
struct object_data;

// What a fill works on: the board's scene, the probe wire that the board's view keeps
// for the fill with its two end nodes, and the netlist whose names give the planes their
// nets. A fill without a scene or a probe does nothing. None of it is owned.
struct fill_context
{
    myGraphicsScene* scene = nullptr;
    object_data* probe = nullptr;
    node_data* probe_node1 = nullptr;
    node_data* probe_node2 = nullptr;
    const QVector<netlist_entry>* netlist = nullptr;
};

// Fills every ground plane of the board in list order: each plane keeps clear of, or
// connects through, the hatch of the planes on its layer filled before it. The board
// nets and the netlist must be up to date.
void fill_all_ground_planes(const fill_context& board);

// The work of every fill in this run: the grid positions scanned, the outline crossings
// placed, passed and searched, and the obstacles gathered and asked about. It is what a
// fill costs, counted rather than timed, for the tests that bound how it grows with the
// grid and the outline.
quint64 groundplane_fill_work_done();

// The width of the plane's hatch lines: its pitch for Full, half of it for Medium, a
// quarter for Thin, 0 for any other style (as the painter strokes them).
qint32 groundplane_hatch_width(const object_data* plane);

// The net the plane fills: the netlist's net of its name, also of a name that the
// netlist's merge replaced; 0 when the netlist has no such name. The second form asks
// the project's netlist.
qint32 groundplane_net(const QVector<netlist_entry>& entries, const object_data* plane);
qint32 groundplane_net(const object_data* plane);

// Appends to the plane's lines the hatch segments of one row at y, over the positions
// from, from + step, ... up to to (or of one column at x, with x and y exchanged). They
// are laid out as the fill lays them out, obstacles and probe included; the plane's
// lines are not emptied first and no segment is dropped for want of a connection.
void groundplane_scan_row(const fill_context& board, object_data* plane, qint32 y, qint32 x_from, qint32 x_to,
                          qint32 step);
void groundplane_scan_column(const fill_context& board, object_data* plane, qint32 x, qint32 y_from,
                             qint32 y_to, qint32 step);
