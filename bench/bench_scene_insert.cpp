// Times inserting the objects of a synthetic board into a scene.
// Usage: bench_scene_insert [footprints=5000] [runs=7]
#include "synthetic_board.h"

#include "app/globals.h"
#include "editor/view.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "app/editor_host_of_program.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

// Each run builds a fresh scene, view and object list, then times the insertions together with one
// call to objects(). The samples end as a median, and a run whose scene holds a different number
// of objects than were built ends the program with 1.
int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin on construction; a value
    // already set is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is no number reads as 0 and so becomes 1, not 5000.
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;

    std::vector<double> samples;
    synthetic_board_counts counts;
    int objects = 0;
    for (int run = 0; run < runs; ++run) {
        file_type = FILE_PROJECT;
        auto* scene = new myGraphicsScene;
        auto* view = new myGraphicsView(scene, nullptr, false, QStringLiteral("Board 1"), program_editor_host());
        const QVector<object_data*> list = build_synthetic_board(view, scene, n, false, &counts);
        objects = list.size();

        QElapsedTimer timer;
        timer.start();
        for (object_data* o : list) scene->insert_object(o);
        // Read before the clock is, so the cost of objects() counts too.
        const int size = scene->objects().size();  // the walkable list, as the painter sees it
        samples.push_back(elapsed_ms(timer));
        if (size != objects) return 1;
        delete scene;
        delete view;
    }
    std::printf("scene insert: %d footprints, %d objects (%d pads, %d tracks, %d vias, %d labels)\n", n, objects,
                counts.pads, counts.tracks, counts.vias, counts.labels);
    // The target is only printed: a slower median still returns 0.
    std::printf("scene insert: median %.3f ms over %d runs (target < 50 ms for 5000 footprints)\n",
                median_ms(samples), runs);
    return 0;
}
