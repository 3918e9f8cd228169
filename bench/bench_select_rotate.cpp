// Select All and Rotate Right on the 5000-footprint board, through the main window's own
// slots: every track, via and footprint selected, then one macro that takes out the
// tracks hanging on unselected ends (none: everything is selected) and turns every node,
// object and footprint. Selecting and turning cost what the selection holds, never its
// square, so the two together stay below 100 ms. Undoing the turn is timed too.
#include "synthetic_board.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int footprints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;

    synthetic_project project;
    if (!build_synthetic_project(0, footprints, shipped_font_folder(), &project)) return 1;
    myGraphicsView* view = project.board;
    std::printf("board: %d footprints, %d objects, %d nodes\n", footprints, active_scene->object_count(),
                int(view->nodes.size()));

    std::vector<double> select_ms, rotate_ms, total_ms, undo_ms;
    for (int round = 0; round < rounds; ++round) {
        view->view_deselect_all();
        QElapsedTimer t;
        t.start();
        main_window->edit_select_all();
        const double selected = elapsed_ms(t);
        main_window->actions_rotate_r();
        const double total = elapsed_ms(t);
        select_ms.push_back(selected);
        rotate_ms.push_back(total - selected);
        total_ms.push_back(total);
        if (view->undo_stack.count() != 1) {
            std::printf("the turn was not one undo step\n");
            return 1;
        }
        t.restart();
        main_window->edit_undo();
        undo_ms.push_back(elapsed_ms(t));
        view->undo_stack.clear();
    }
    std::printf("select all: median %.2f ms\n", median_ms(select_ms));
    std::printf("rotate right: median %.2f ms\n", median_ms(rotate_ms));
    std::printf("select all and rotate: median %.2f ms over %d rounds (limit 100 ms)\n", median_ms(total_ms),
                rounds);
    std::printf("undo of the turn: median %.2f ms\n", median_ms(undo_ms));

    close_synthetic_project();
    return 0;
}
