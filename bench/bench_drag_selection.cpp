// Dragging 500 footprints of the 5000-footprint board in Drag Mode: the press flags
// the selection as moving, each mouse move sets the offset and repaints a 1920 x 1080
// view that shows 1 % of the board (limit 16 ms median per move), the release commits
// the move in one macro. The press and the commit are timed too.
// Usage: bench_drag_selection [footprints=5000] [selected=500] [moves=41] [font folder]
#include "synthetic_board.h"

#include "app/globals.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/stroke_text.h"

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int view_width = 1920;
constexpr int view_height = 1080;

qint64 squared_distance(QPoint a, QPoint b)
{
    const qint64 dx = qint64(a.x()) - b.x();
    const qint64 dy = qint64(a.y()) - b.y();
    return dx * dx + dy * dy;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int chosen = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500;
    const int moves = argc > 3 ? std::max(1, std::atoi(argv[3])) : 41;

    glyph_font font;
    if (!load_bench_font(argc, argv, 4, &font)) return 1;
    myGraphicsScene* scene = nullptr;
    myGraphicsView* view = nullptr;
    synthetic_board_counts counts;
    const QRect board = open_synthetic_board(n, &scene, &view, &counts);
    for (myComponent* c : view->components) c->update_bounds();

    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->resize(view_width, view_height);
    view->show();
    app.processEvents();
    // The viewport's scene area is 1 % of the board's, centred on the board.
    const double close =
        std::sqrt(double(view_width) * view_height / (0.01 * double(board.width()) * double(board.height())));
    const QPoint centre = board.center();
    view->setTransform(QTransform::fromScale(close, close));
    view->centerOn(centre);

    // The footprints nearest the centre: those in sight and many beyond it.
    QList<myComponent*> parts = view->components;
    std::sort(parts.begin(), parts.end(), [&](const myComponent* a, const myComponent* b) {
        return squared_distance(a->anchorpoint, centre) < squared_distance(b->anchorpoint, centre);
    });
    parts = parts.mid(0, std::min(chosen, int(parts.size())));
    for (myComponent* c : parts) c->set_selected(1);
    view->view_collect_selected_nodes();
    std::printf("drag selection: %d footprints (%d objects), %d selected, %d x %d view of 1 %% of the board\n", n,
                scene->object_count(), int(parts.size()), view_width, view_height);
    view->viewport()->repaint();

    drag_mode = 1;
    QElapsedTimer t;
    t.start();
    view->view_set_moving('D');
    move_offset = QPoint(0, 0);
    const double press_ms = elapsed_ms(t);

    // The mouse goes right and down by a grid step per move, as a slow drag does.
    const int step = std::max(1, int(view->view_grid_step()));
    std::vector<double> move_ms;
    for (int i = 1; i <= moves; ++i) {
        t.restart();
        move_offset = view->grid_round(i * step, (i / 2) * step);
        view->viewport()->repaint();
        move_ms.push_back(elapsed_ms(t));
    }

    t.restart();
    view->view_commit_move('D');
    view->view_set_moving('R');
    const double commit_ms = elapsed_ms(t);
    if (view->undo_stack.count() != 1) {
        std::printf("the drag was not one undo step\n");
        return 1;
    }
    std::printf("press (moving flags): %.2f ms\n", press_ms);
    std::printf("mouse move (offset and repaint): median %.2f ms over %d moves (limit 16 ms)\n", median_ms(move_ms),
                moves);
    std::printf("release (commit of the drag): %.2f ms\n", commit_ms);

    view->undo_stack.clear();
    active_view = nullptr;
    active_scene = nullptr;
    delete scene;
    delete view;
    set_stroke_font(nullptr);
    qDeleteAll(font);
    return 0;
}
