// The board nets, copper islands and ratsnest worked out the plainest way, as their
// rules read: every flood walks the whole object list in order and recurses, every
// step of a spanning tree compares every remaining pad with every tree pad. Slow and
// plainly right; the tests compare the program's passes with them on random boards.
// Also the random boards: footprints linked or not, board-only ones, pads of every
// shape on a coarse grid (so that equal distances and touching copper are common),
// tracks, vias and copper shapes that join, cross and overlap across nets.
#pragma once

#include "model/ratsnest.h"

#include <QMetaType>
#include <QVector>

#include <random>

class myGraphicsScene;
class myGraphicsView;
class myComponent;
struct object_data;

namespace ostrel_test {

class document_fixture;

// win_main::rebuild_board_nets of the board, which must be the active document.
void reference_board_nets(myGraphicsView* board);
// number_copper_islands of the active scene.
void reference_copper_islands();
// The lines win_main::rebuild_ratsnest gives the active scene with the islands as they
// are numbered now.
QVector<ratsnest_line> reference_ratsnest();

// Nets and islands of every object and nets of every node, to compare two passes.
struct connectivity_state
{
    QVector<qint32> object_nets, islands, node_nets;
    bool operator==(const connectivity_state& o) const
    {
        return object_nets == o.object_nets && islands == o.islands && node_nets == o.node_nets;
    }
};
connectivity_state connectivity_of(const myGraphicsView* board);
// Puts stored nets back, as the file left them: what every pass starts from.
void restore_connectivity(myGraphicsView* board, const connectivity_state& state);

// The first difference between two line lists, or an empty text when they agree.
QString ratsnest_difference(const QVector<ratsnest_line>& got, const QVector<ratsnest_line>& expected);

struct random_board_shape
{
    int footprints = 30;
    int nets = 6;             // pad nets 1..nets, and some pads without one
    int grid = 2000;          // every coordinate is a multiple of it
    int extent = 40;          // coordinates within +-extent grid steps
    int huge_net_percent = 0; // the share of pads that go to net 1
    int tracks = 40;
    int vias = 8;
    int shapes = 6;
    // Wires, pads and vias on layers without copper (a hand-edited file's): they take
    // their nets from their nodes but no copper spreads them.
    int off_copper = 0;
};

// Shapes several connectivity tests share: 60 footprints on 25 nets; 60 footprints on a
// small board, pads a few grid steps apart, so that distances tie everywhere; and one net
// holding 70 % of the pads.
random_board_shape many_nets_shape(int tracks);
random_board_shape coarse_grid_shape();
random_board_shape one_huge_net_shape(int footprints, int nets, int tracks, int extent);

// Fills the board (a document_fixture of kind BOARD) at random: pads carry their stored
// nets on their nodes, free nodes and vias stray nets that a rebuild must clear; linked
// footprints link to the part, which the caller keeps. Every object is bounded.
void fill_random_board(document_fixture& board, const random_board_shape& shape, std::mt19937& random,
                       myComponent* part);

} // namespace ostrel_test

// Rows of test data.
Q_DECLARE_METATYPE(ostrel_test::random_board_shape)
