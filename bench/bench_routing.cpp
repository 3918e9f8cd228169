// Times routing on the synthetic board: the first click of a connection (board nets,
// copper index, highlight, dynamic ratsnest), then each committed segment of a long
// track with its live clearance questions (net crossing, then low insulation) against
// a board on which every copper object has a net of its own, so that every object near
// the segment is tested. The questions that fail are answered "&Accept" and the answer
// forgotten again, so that every segment is tested in full. A segment stays below 2 ms.
// Usage: bench_routing [footprints=5000] [segments=2000]
#include "synthetic_board.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/message_box.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/clearance.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QApplication>
#include <QMouseEvent>

#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int footprints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int segments = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2000;

    synthetic_project project;
    if (!build_synthetic_project(0, footprints, shipped_font_folder(), &project)) return 1;
    myGraphicsView* view = project.board;
    const QRect board = project.bounds;
    view->resize(800, 600);
    view->view_fit_rect(board.left(), board.top(), board.right(), board.bottom());
    std::printf("routing: %d footprints, %d objects, %d nodes\n", footprints, active_scene->object_count(),
                int(view->nodes.size()));

    int questions = 0;
    const message_handler previous = set_message_handler([&](const message_request&) {
        ++questions;
        return 0;
    });

    // A first click at the point; the nets made again so that every copper object has
    // one of its own and the route a new one. Gives the time of the click.
    view->view_set_mode(TOOL_CONNECTION);
    view->active_layer = 7;
    const auto first_click = [&](const QPoint& at) {
        const QPoint pixel = view->mapFromScene(QPointF(at));
        QMouseEvent press(QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QElapsedTimer timer;
        timer.start();
        QApplication::sendEvent(view->viewport(), &press);
        const double ms = elapsed_ms(timer);
        QMouseEvent release(QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &release);
        int copper = 0;
        for (object_data* o : active_scene->objects())
            if (o->on_layers(7, 8)) o->net_id = ++copper;
        view->routed_net = copper + 1;
        return ms;
    };
    const double first_ms = first_click(view->grid_nearest(board.center().x(), board.center().y()));

    // A walk of horizontal, vertical and diagonal steps on the grid, kept on the board.
    std::mt19937 rng(150);
    std::uniform_int_distribution<int> length(1, 4), direction(0, 7);
    const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    const int step = 5000;
    std::vector<double> samples, ending;
    samples.reserve(size_t(segments));
    int committed = 0, routes = 1;
    for (int k = 0; k < segments; ++k) {
        // A segment that ended inside a straight track finished the route: the next one
        // starts where it ended.
        if (!main_window->operation_in_progress) {
            first_click(QPoint(anchor_point.x, anchor_point.y));
            ++routes;
        }
        const int d = direction(rng), n = length(rng);
        QPoint next(anchor_point.x + dx[d] * n * step, anchor_point.y + dy[d] * n * step);
        if (!board.contains(next))
            next = QPoint(anchor_point.x - dx[d] * n * step, anchor_point.y - dy[d] * n * step);
        ++click_count;
        previous_anchor = anchor_point;
        anchor_point = {nullptr, next.x(), next.y()};
        drc_error_accepted = 0;
        QElapsedTimer timer;
        timer.start();
        const bool ok = main_window->connection_add_segment();
        const double ms = elapsed_ms(timer);
        samples.push_back(ms);
        // A segment that ends the connection also frees the connection's copper index.
        if (!main_window->operation_in_progress) ending.push_back(ms);
        committed += ok;
        if (!ok) anchor_point = previous_anchor;
    }
    std::printf(
        "routing: first click %.1f ms; committing a segment with its clearance questions: median %.4f ms "
        "(limit 2 ms) over %d segments, %d committed in %d routes, %d questions answered; the %d segments "
        "that ended a route: median %.3f ms; %d objects now\n",
        first_ms, median_ms(samples), int(samples.size()), committed, routes, questions, int(ending.size()),
        median_ms(ending), active_scene->object_count());
    view->view_cancel();
    set_message_handler(previous);
    close_synthetic_project();
    return 0;
}
