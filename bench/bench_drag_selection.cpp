// Dragging 500 footprints of the 5000-footprint board in Drag Mode with the mouse, the
// events sent to the viewport as the window system sends them: the press on the
// selection flags it as moving, each move with the button held sets the offset and
// repaints the 1920 x 1080 view that shows 1 % of the board (limit 16 ms median per
// move, the event and the paint it brings), the release commits the move in one macro.
// The press and the release are timed too.
// Usage: bench_drag_selection [footprints=5000] [selected=500] [moves=41] [font folder]
#include "synthetic_board.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/stroke_text.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int view_width = 1920;
constexpr int view_height = 1080;

// Counts the paints of the viewport, to show that every move was drawn.
struct paint_counter : QObject
{
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// CPU time of this thread: what a move costs even while other programs share the cores.
double thread_cpu_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// One mouse event on the viewport, and the paint it asked for: the time it took, and
// the CPU time when asked.
double send_mouse(myGraphicsView* view, QEvent::Type type, QPoint pixel, Qt::MouseButton button,
                  Qt::MouseButtons held, double* cpu_ms = nullptr)
{
    QWidget* viewport = view->viewport();
    QMouseEvent e(type, QPointF(pixel), QPointF(viewport->mapToGlobal(pixel)), button, held, Qt::NoModifier);
    QElapsedTimer t;
    t.start();
    const double cpu_start = thread_cpu_ms();
    QApplication::sendEvent(viewport, &e);
    QApplication::processEvents();
    if (cpu_ms) *cpu_ms = thread_cpu_ms() - cpu_start;
    return elapsed_ms(t);
}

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
    // The mouse handlers keep the operation and the hit candidates in the window, which
    // reads its stroke font from the font folder as the program does.
    vector_font_dir = bench_font_folder(argc, argv, 4);
    main_window = new win_main;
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
    for (myComponent* c : parts) c->set_selected(1, active_view);
    view->view_collect_selected_nodes();
    std::printf(
        "drag selection: %d footprints (%d objects), %d selected, %d x %d view of 1 %% of the board\n", n,
        scene->object_count(), int(parts.size()), view_width, view_height);
    view->viewport()->repaint();

    drag_mode = 1;
    view->view_set_mode(TOOL_SELECT);
    // The press on the middle of the view, on the selection.
    const QPoint press_pixel(view_width / 2, view_height / 2);
    send_mouse(view, QEvent::MouseMove, press_pixel, Qt::NoButton, Qt::NoButton);
    const double press_ms =
        send_mouse(view, QEvent::MouseButtonPress, press_pixel, Qt::LeftButton, Qt::LeftButton);
    if (!main_window->operation_in_progress) {
        std::printf("the press did not start a drag\n");
        return 1;
    }

    // The mouse goes right and down by a grid step per move, as a slow drag does.
    const double step = std::max(1.0, view->view_grid_step()) * close;
    std::vector<double> move_ms, move_cpu_ms;
    QPoint last = press_pixel;
    paint_counter counter;
    view->viewport()->installEventFilter(&counter);
    for (int i = 1; i <= moves; ++i) {
        last = press_pixel + QPoint(int(std::lround(i * step)), int(std::lround((i / 2) * step)));
        double cpu = 0;
        move_ms.push_back(send_mouse(view, QEvent::MouseMove, last, Qt::NoButton, Qt::LeftButton, &cpu));
        move_cpu_ms.push_back(cpu);
    }
    const QPoint dragged_by = move_offset;
    view->viewport()->removeEventFilter(&counter);

    const double commit_ms = send_mouse(view, QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton);
    if (dragged_by.isNull()) {
        std::printf("the moves did not drag the selection\n");
        return 1;
    }
    if (view->undo_stack.count() != 1) {
        std::printf("the drag was not one undo step\n");
        return 1;
    }
    std::printf("press (moving flags): %.2f ms\n", press_ms);
    std::printf("mouse move (offset and repaint): median %.2f ms (CPU %.2f ms) over %d moves, %d paints "
                "(limit 16 ms)\n",
                median_ms(move_ms), median_ms(move_cpu_ms), moves, counter.paints);
    std::printf("release (commit of the drag by %d, %d): %.2f ms\n", dragged_by.x(), dragged_by.y(),
                commit_ms);

    view->undo_stack.clear();
    active_view = nullptr;
    active_scene = nullptr;
    delete scene;
    delete view;
    delete main_window;
    main_window = nullptr;
    set_stroke_font(nullptr);
    qDeleteAll(font);
    return 0;
}
