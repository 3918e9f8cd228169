// A synthetic board for the benchmarks: n footprints on a grid, each with two pads,
// an ident and a value, five tracks and two vias; for n = 5000 that is 10,000 pads,
// 25,000 tracks, 10,000 vias and 10,000 idents and values.
#pragma once

#include <QElapsedTimer>
#include <QVector>

#include <algorithm>
#include <vector>

class myGraphicsScene;
class myGraphicsView;
struct object_data;

struct synthetic_board_counts
{
    int pads = 0;
    int tracks = 0;
    int vias = 0;
    int labels = 0;
};

// Fills the view's components and nodes and returns the objects in the order a file
// would hold them (footprint by footprint, then the tracks and vias). When insert is
// set they are also inserted into the scene.
QVector<object_data*> build_synthetic_board(myGraphicsView* view, myGraphicsScene* scene, int n, bool insert,
                                            synthetic_board_counts* counts = nullptr);

// Median of the samples, in milliseconds.
inline double median_ms(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    if (n == 0) return 0.0;
    return n % 2 ? samples[n / 2] : 0.5 * (samples[n / 2 - 1] + samples[n / 2]);
}

inline double elapsed_ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}
