// Mouse moves over the 5000-footprint board, sent to the viewport as the window system
// sends them: in the select tool with one footprint selected (the cursor shape follows
// whether the mouse is over the selection), and for comparison in node editing, whose
// hover scan walks the whole object list whenever nothing stays under the cursor. A
// select-tool move stays below 1 ms.
#include "synthetic_board.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QApplication>
#include <QMouseEvent>

#include <cstdio>
#include <cstdlib>

namespace {

std::vector<double> time_moves(myGraphicsView* view, int moves)
{
    std::vector<double> samples;
    QWidget* viewport = view->viewport();
    for (int i = 0; i < moves; ++i) {
        const QPointF pos(20 + (i * 7) % 760, 20 + (i * 13) % 560);
        QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos.toPoint()), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QElapsedTimer t;
        t.start();
        QApplication::sendEvent(viewport, &move);
        samples.push_back(elapsed_ms(t));
    }
    return samples;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int footprints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int moves = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2001;

    synthetic_project project;
    if (!build_synthetic_project(0, footprints, shipped_font_folder(), &project)) return 1;
    myGraphicsView* view = project.board;
    const QRect all = project.bounds;
    view->resize(800, 600);
    view->view_fit_rect(all.left(), all.top(), all.right(), all.bottom());
    std::printf("board: %d footprints, %d objects, %d nodes\n", footprints, active_scene->object_count(),
                int(view->nodes.size()));

    view->view_set_mode(TOOL_SELECT);
    if (!view->components.isEmpty()) view->components.first()->set_selected(1, active_view);
    std::printf("select tool: median %.4f ms per move over %d moves (limit 1 ms)\n",
                median_ms(time_moves(view, moves)), moves);

    view->view_set_mode(TOOL_EDIT_NODE);
    std::printf("node editing hover: median %.4f ms per move over %d moves\n",
                median_ms(time_moves(view, moves)), moves);

    close_synthetic_project();
    return 0;
}
