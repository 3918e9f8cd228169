// What the user waits for after an edit of a big board: wall clock from the action (a
// slot of the main window, a mouse event on the viewport) until the event loop is idle
// again with the view repainted, on the synthetic board in the project's main window,
// its view 1914 x 951 pixels at the whole board. Single-record edits: a click on a pad
// (select), rotate, change side and delete of one footprint, a via placed with a click,
// a route segment's second click, a track's properties changed through its dialog,
// Select Net of a track's net where the board has nets. Whole-board commands: Select All, Delete of
// everything and its undo, Rotate Right of everything, the release of a drag of
// everything. A wheel notch in and Zoom All. Each edit is undone after, outside the
// time.
//
// Usage: bench_edit_repaint [rounds=3] [sizes...=5000 20000 40000]
// BENCH_THREADS sets the painting threads (the program's own by default), BENCH_OPS=a,b
// runs only the operations named, BENCH_TRACE=1 tells each action's time and the
// repaint's. BENCH_NETS=1 links the board's footprints to the symbols of sheets of 500
// and gives every five neighbouring footprints a net of their own, which the tracks
// take: the board then has nets and a ratsnest, and Select Net a small net to take. The
// lines "result <operation> <footprints> <ms>" (medians) are read by
// bench/compare_big_board_edits.sh, which runs two builds of this program alternately.
#include "synthetic_board.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/message_box.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr int view_width = 1914;
constexpr int view_height = 951;

// Counts the viewport's paint events.
class paint_counter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

paint_counter* counter = nullptr;

// Until the view has repainted and nothing more is waiting (at most 3 s).
void settle(int limit_ms = 3000)
{
    QElapsedTimer limit;
    limit.start();
    const int before = counter->paints;
    int loops = 0;
    for (;; ++loops) {
        QApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents);
        if (counter->paints > before || limit.elapsed() > limit_ms) break;
    }
    const double painted = elapsed_ms(limit);
    QApplication::sendPostedEvents();
    QApplication::processEvents(QEventLoop::AllEvents);
    if (qEnvironmentVariableIsSet("BENCH_TRACE"))
        std::printf("  settle: painted after %.1f ms, %d loops, %d paints, idle after %.1f ms\n", painted, loops,
                    counter->paints - before, elapsed_ms(limit));
}

template <typename F> double wall_of(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    const double action = elapsed_ms(t);
    settle(3000);
    if (qEnvironmentVariableIsSet("BENCH_TRACE")) std::printf("  action %.1f ms, in all %.1f ms\n", action, elapsed_ms(t));
    return elapsed_ms(t);
}

void send_mouse(myGraphicsView* view, QEvent::Type type, QPoint pixel, Qt::MouseButton button,
                Qt::MouseButtons held)
{
    QWidget* viewport = view->viewport();
    QMouseEvent e(type, QPointF(pixel), QPointF(viewport->mapToGlobal(pixel)), button, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
}

void click(myGraphicsView* view, QPoint pixel)
{
    send_mouse(view, QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton);
    send_mouse(view, QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton);
    send_mouse(view, QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton);
}

// BENCH_OPS=name,name: only those operations (for a profile of one).
bool wanted(const char* op)
{
    const QByteArray only = qgetenv("BENCH_OPS");
    return only.isEmpty() || only.split(',').contains(QByteArray(op));
}

bool fail(const char* what)
{
    std::printf("failed: %s\n", what);
    return false;
}

// Back to the board as it was opened, untimed.
void undo_all(myGraphicsView* view)
{
    main_window->actions_escape();
    while (view->undo_stack.canUndo()) main_window->edit_undo();
    view->undo_stack.clear();
    view->view_deselect_all();
    settle(300);
}

void select_only(myGraphicsView* view, myComponent* c)
{
    view->view_deselect_all();
    c->set_selected(1, active_view);
    view->view_selection_rect(true);
    settle(300);
}

bool round_of(myGraphicsView* view, myComponent* middle, bench_figures& f)
{
    const QPoint centre(view->viewport()->width() / 2, view->viewport()->height() / 2);
    object_data* pad = nullptr;
    for (object_data* o : middle->objects)
        if (o->type == OBJ_PAD && o->node1) pad = o;
    if (!pad) return fail("no pad");
    const QPoint pad_pixel = view->mapFromScene(QPointF(pad->node1->point));

    // Single records.
    main_window->actions_select();
    view->view_deselect_all();
    settle(300);
    if (wanted("click select")) {
        f.add("click select", wall_of([&] { click(view, pad_pixel); }));
        if (view->selected_objects.isEmpty() && view->selected_components.isEmpty()) return fail("click select");
        undo_all(view);
    }
    const struct
    {
        const char* name;
        void (win_main::*slot)();
    } one_footprint[] = {{"rotate one", &win_main::actions_rotate_r},
                         {"change side one", &win_main::edit_change_side},
                         {"delete one", &win_main::edit_delete}};
    for (const auto& op : one_footprint) {
        if (!wanted(op.name)) continue;
        select_only(view, middle);
        f.add(op.name, wall_of([&] { (main_window->*op.slot)(); }));
        if (view->undo_stack.count() != 1) return fail(op.name);
        undo_all(view);
    }

    if (wanted("place via")) {
        main_window->actions_padvia();
        settle(300);
        const QPoint via_pixel = pad_pixel + QPoint(3, 3);
        send_mouse(view, QEvent::MouseMove, via_pixel, Qt::NoButton, Qt::NoButton);
        settle(300);
        f.add("place via", wall_of([&] {
            send_mouse(view, QEvent::MouseButtonPress, via_pixel, Qt::LeftButton, Qt::LeftButton);
            send_mouse(view, QEvent::MouseButtonRelease, via_pixel, Qt::LeftButton, Qt::NoButton);
        }));
        if (view->undo_stack.count() < 1) return fail("place via");
        undo_all(view);
        main_window->actions_select();
    }

    if (wanted("route segment")) {
        main_window->actions_connection();
        settle(300);
        click(view, pad_pixel);
        settle(300);
        const QPoint bend = pad_pixel + QPoint(0, -12);
        send_mouse(view, QEvent::MouseMove, bend, Qt::NoButton, Qt::NoButton);
        settle(300);
        const int steps = view->undo_stack.count();
        f.add("route segment", wall_of([&] {
            send_mouse(view, QEvent::MouseButtonPress, bend, Qt::LeftButton, Qt::LeftButton);
            send_mouse(view, QEvent::MouseButtonRelease, bend, Qt::LeftButton, Qt::NoButton);
        }));
        if (view->undo_stack.count() == steps && !view->route_macro_open) return fail("route segment");
        undo_all(view);
        main_window->actions_select();
    }

    // A track of the middle footprint's net: its width through the track's dialog, and
    // Select Net.
    object_data* track = nullptr;
    for (object_data* o : active_scene->objects())
        if (o->type == OBJ_WIRE && o->node1 && o->node1->net_id > 0 &&
            (o->node1 == pad->node1 || o->node2 == pad->node1))
            track = o;
    if (!track)
        for (object_data* o : active_scene->objects())
            if (o->type == OBJ_WIRE && o->node1 && o->node1->net_id > 0) {
                track = o;
                break;
            }
    object_data* near_track = track;
    if (!near_track)
        for (object_data* o : active_scene->objects())
            if (o->type == OBJ_WIRE && (o->node1 == pad->node1 || o->node2 == pad->node1)) near_track = o;
    if (near_track && wanted("property change")) {
        view->view_deselect_all();
        near_track->set_selected(1, active_view);
        view->view_selection_rect(true);
        settle(300);
        const dialog_handler before = set_dialog_handler([](QDialog& d) {
            for (QDoubleSpinBox* box : d.findChildren<QDoubleSpinBox*>()) box->setValue(box->value() * 1.5 + 1);
            for (QSpinBox* box : d.findChildren<QSpinBox*>()) box->setValue(box->value() + 1);
            d.accept();
            return int(QDialog::Accepted);
        });
        f.add("property change", wall_of([] { main_window->edit_properties(); }));
        set_dialog_handler(before);
        undo_all(view);
    }
    if (track && wanted("select net")) {
        track->set_selected(1, active_view);
        view->view_selection_rect(true);
        settle(300);
        f.add("select net", wall_of([] { main_window->edit_select_n(); }));
        undo_all(view);
    }

    // Whole board.
    if (wanted("select all")) {
        f.add("select all", wall_of([] { main_window->edit_select_all(); }));
        undo_all(view);
    }
    if (wanted("delete all")) {
        main_window->edit_select_all();
        settle(300);
        f.add("delete all", wall_of([] { main_window->edit_delete(); }));
        if (active_scene->object_count() != 0) return fail("delete all");
        f.add("delete all undo", wall_of([] { main_window->edit_undo(); }));
        undo_all(view);
    }
    if (wanted("rotate all")) {
        main_window->edit_select_all();
        settle(300);
        f.add("rotate all", wall_of([] { main_window->actions_rotate_r(); }));
        undo_all(view);
    }
    if (wanted("drag all release")) {
        main_window->edit_select_all();
        view->view_selection_rect(true);
        drag_mode = 1;
        main_window->actions_select();
        settle(300);
        send_mouse(view, QEvent::MouseMove, pad_pixel, Qt::NoButton, Qt::NoButton);
        send_mouse(view, QEvent::MouseButtonPress, pad_pixel, Qt::LeftButton, Qt::LeftButton);
        settle(300);
        QPoint to = pad_pixel;
        for (int i = 1; i <= 4; ++i) {
            to = pad_pixel + QPoint(10 * i, 5 * i);
            send_mouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
            settle(300);
        }
        f.add("drag all release",
              wall_of([&] { send_mouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton); }));
        if (view->undo_stack.count() != 1) return fail("drag all release");
        undo_all(view);
    }

    if (wanted("wheel notch")) {
        f.add("wheel notch", wall_of([&] {
            QWheelEvent e(QPointF(centre), QPointF(view->viewport()->mapToGlobal(centre)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view->viewport(), &e);
        }));
    }
    if (wanted("zoom all")) f.add("zoom all", wall_of([] { main_window->actions_zoom_to_all(); }));
    return true;
}

bool measure(int footprints, int rounds, bench_table& table)
{
    synthetic_project project;
    const bool nets = qEnvironmentVariableIntValue("BENCH_NETS") != 0;
    if (!build_synthetic_project(nets ? (footprints + 499) / 500 : 0, footprints, shipped_font_folder(), &project))
        return false;
    myGraphicsView* view = project.board;
    for (myComponent* c : view->components) c->update_bounds();
    // As opening a project leaves them, once its documents are built, with the board's
    // nets spread from its pads (the synthetic board's pads carry none: Select Net is
    // timed only where a track is on a net).
    main_window->document_tabs->setUpdatesEnabled(true);
    board_view = view; // as the reader of a project sets it
    if (nets)
        for (int i = 0; i < view->components.size(); ++i)
            for (object_data* o : view->components[i]->objects)
                if (o->type == OBJ_PAD && o->node1) o->node1->net_id = i / 5 + 1;
    main_window->rebuild_board_nets();
    main_window->resize(view_width + 200, view_height + 200);
    main_window->show();
    QApplication::processEvents();
    const QSize port = view->viewport()->size();
    main_window->resize(main_window->width() + view_width - port.width(),
                        main_window->height() + view_height - port.height());
    QApplication::processEvents();
    counter = new paint_counter;
    view->viewport()->installEventFilter(counter);
    main_window->actions_zoom_to_all();
    settle(300);
    if (!view->isVisible() || counter->paints == 0) return fail("the view is not shown");
    std::printf("board: %d footprints, %d objects, %d nodes, viewport %d x %d, %d painting threads\n", footprints,
                active_scene->object_count(), int(view->nodes.size()), view->viewport()->width(),
                view->viewport()->height(), myGraphicsScene::painting_threads);
    std::fflush(stdout);

    // The footprint nearest the board's centre.
    const QPoint middle_point = project.bounds.center();
    myComponent* middle = nullptr;
    qint64 best = 0;
    for (myComponent* c : view->components) {
        const qint64 dx = qint64(c->anchorpoint.x()) - middle_point.x();
        const qint64 dy = qint64(c->anchorpoint.y()) - middle_point.y();
        if (!middle || dx * dx + dy * dy < best) {
            middle = c;
            best = dx * dx + dy * dy;
        }
    }
    if (!middle) return fail("no footprint");

    bench_figures f;
    bool ok = true;
    for (int round = 0; round < rounds && ok; ++round) {
        main_window->actions_zoom_to_all();
        settle(300);
        ok = round_of(view, middle, f);
    }
    report_bench_results(f, footprints, table);
    view->viewport()->removeEventFilter(counter);
    delete counter;
    counter = nullptr;
    close_synthetic_project();
    board_view = nullptr;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rounds = 3;
    std::vector<int> sizes;
    bench_rounds_and_sizes(argc, argv, rounds, sizes, {5000, 20000, 40000});
    if (qEnvironmentVariableIsSet("BENCH_THREADS"))
        myGraphicsScene::painting_threads = std::max(1, qEnvironmentVariableIntValue("BENCH_THREADS"));

    answer_every_question();
    bench_table table;
    bool ok = true;
    for (int n : sizes) ok = measure(n, rounds, table) && ok;
    print_bench_table(table, sizes, 18);
    return ok ? 0 : 1;
}
