// Times the insulation check of the whole board as the "Insulation Check" dialog runs
// it on its accept: the board nets brought up to date, every pair of copper objects of
// different nets tested against the check's distances through the copper index, the
// ground planes weighed. The synthetic board of n footprints is linked to ten schematic
// sheets and each footprint's pads carry a net of their own; the check runs once at the
// factory distances and once at twice them.
// Usage: bench_insulation_check [footprints=5000] [runs=11] [font folder]
#include "editor/board_passes.h"
#include "synthetic_board.h"

#include "app/globals.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/clearance.h"
#include "model/component.h"
#include "model/insulation_check.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

int time_check(qint32 distance, int runs, double& median)
{
    std::vector<double> samples;
    int marked = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        run_insulation_check(active_view, distance, distance, distance);
        samples.push_back(elapsed_ms(timer));
        marked = 0;
        for (const object_data* o : active_scene->objects()) marked += o->marked;
    }
    median = median_ms(samples);
    return marked;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int footprints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;
    synthetic_project project;
    if (!build_synthetic_project((footprints + 499) / 500, footprints, bench_font_folder(argc, argv, 3), &project))
        return 1;
    const synthetic_board_counts& counts = project.counts;
    for (int i = 0; i < project.board->components.size(); ++i)
        for (object_data* o : project.board->components[i]->objects)
            if (o->type == OBJ_PAD && o->node1) o->node1->net_id = i + 1;
    reset_clearance_settings();

    std::printf("insulation check: %d footprints (%d pads, %d tracks, %d vias), %d objects\n", footprints,
                counts.pads, counts.tracks, counts.vias, active_scene->object_count());
    double factory_ms = 0, wide_ms = 0;
    const int factory_marked = time_check(5000, runs, factory_ms);
    const int wide_marked = time_check(10000, runs, wide_ms);
    std::printf("insulation check at 5000: median %.1f ms of %d runs (target < 1000 ms), %d objects marked\n",
                factory_ms, runs, factory_marked);
    std::printf("insulation check at 10000: median %.1f ms, %d objects marked\n", wide_ms, wide_marked);
    std::printf("routing clearances afterwards: %d/%d/%d\n", line_to_line, line_to_via, via_to_via);

    close_synthetic_project();
    return 0;
}
