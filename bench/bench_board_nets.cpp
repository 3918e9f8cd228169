// Board nets plus ratsnest on the synthetic board of n footprints, each linked to a
// symbol of ten schematic sheets. Every group of five neighbouring footprints shares a
// net (both pads of a footprint are joined by its own tracks), so each net has five
// islands and four ratsnest lines. Then the same board with one net on every footprint
// of a row, where the spanning trees are large. Prints the medians.
// Usage: bench_board_nets [footprints=5000] [runs=21] [font folder]
#include "synthetic_board.h"

#include "app/globals.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/ratsnest.h"
#include "model/scene.h"

#include <QApplication>
#include <QSet>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct figures
{
    double nets_ms = 0;
    double ratsnest_ms = 0;
    double both_ms = 0;
    int lines = 0;
    int conflicts = 0;
    int islands = 0;
};

figures time_rebuild(int runs)
{
    std::vector<double> nets, lines, both;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        main_window->rebuild_board_nets();
        const double a = elapsed_ms(t);
        main_window->rebuild_ratsnest();
        const double b = elapsed_ms(t);
        nets.push_back(a);
        lines.push_back(b - a);
        both.push_back(b);
    }
    figures f;
    f.nets_ms = median_ms(nets);
    f.ratsnest_ms = median_ms(lines);
    f.both_ms = median_ms(both);
    f.lines = ratsnest.size();
    QSet<qint32> islands;
    for (const object_data* o : active_scene->objects()) {
        f.conflicts += o->net_id < 0;
        if (o->island > 0) islands.insert(o->island);
    }
    f.islands = islands.size();
    return f;
}

// The pads of each footprint take the net the function gives for its place.
template <typename Net> int give_nets(myGraphicsView* board, Net net_of)
{
    QSet<qint32> nets;
    for (int i = 0; i < board->components.size(); ++i)
        for (object_data* o : board->components[i]->objects)
            if (o->type == OBJ_PAD && o->node1) {
                o->node1->net_id = net_of(i);
                nets.insert(o->node1->net_id);
            }
    return nets.size();
}

void print(const char* what, int nets, const figures& f, int runs)
{
    std::printf("%s, %d nets: board nets + ratsnest median %.1f ms of %d (target < 50 ms): nets %.1f ms, "
                "ratsnest %.1f ms; %d islands, %d lines, %d conflicts\n",
                what, nets, f.both_ms, runs, f.nets_ms, f.ratsnest_ms, f.islands, f.lines, f.conflicts);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int footprints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    const int sheets = (footprints + 499) / 500;
    synthetic_project project;
    if (!build_synthetic_project(sheets, footprints, bench_font_folder(argc, argv, 3), &project)) return 1;
    const synthetic_board_counts& counts = project.counts;
    myGraphicsView* const board = project.board;

    std::printf("board nets: %d footprints (%d pads, %d tracks, %d vias), %d objects, linked to %d sheets\n",
                footprints, counts.pads, counts.tracks, counts.vias, active_scene->object_count(), sheets);
    int nets = give_nets(board, [](int i) { return i / 5 + 1; });
    print("five footprints a net", nets, time_rebuild(runs), runs);
    const int columns = std::max(1, int(std::ceil(std::sqrt(double(footprints)))));
    nets = give_nets(board, [columns](int i) { return i / columns + 1; });
    print("a row of footprints a net", nets, time_rebuild(runs), runs);

    close_synthetic_project();
    return 0;
}
