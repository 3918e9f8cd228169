// The editing commands of a big board, at doubling sizes of the synthetic board (each
// footprint with two pads, an ident, a value, five tracks and two vias): Select All
// with Delete, its undo and its redo, through the main window's slots; the drop click
// of a paste of 1000 footprints, a real press and release on the viewport; and the
// press and release of a drag in Drag Mode, of 500 footprints and of everything. A
// command costs what it touches, plus at most one walk of the document: each figure
// grows by at most x2.3 per doubling of the board, and the paste drop and the drag of
// 500 grow with it only by that walk.
//
// Main-thread CPU time, the median of a few rounds; for each operation the table gives
// the growth per doubling of the board from the size before (for 16k to 40k the factor
// per doubling, (t40 / t16) ^ (1 / log2 2.5)).
// Usage: bench_big_board_edits [rounds=3] [sizes...=1000 2000 4000 8000 16000 40000]
// BENCH_BOARD=footprints takes the tracks and vias away first: footprints alone, four
// objects each. BENCH_OPS=delete,paste,drag,side,rotate,cleanup,linked runs only those
// (linked: mirror,netlist,selnet,save).
//
// The same board also times Change Side of every footprint (its undo and redo), Rotate
// Right of everything and its undo, and Clean Up (its search for candidates, and the
// whole command with every question skipped). "linked" builds a project of as many
// footprints, half resistors and half their test points, all linked to the symbols of
// one sheet, each resistor with a GND symbol: there every symbol of the sheet is
// mirrored (undo, redo), Update Netlist runs with the schematic unchanged, Select Net
// takes the GND tracks, and the project is saved to a temporary file.
// Each round of either board ends with the record walk: one byte written in every record
// of the board and of its nodes, in list order, the floor of what a walk of the
// document costs on this machine (its growth is the memory's, not an algorithm's).
// Lines "result <operation> <footprints> <ms>" are for bench/compare_big_board_edits.sh,
// which runs the program of two builds alternately and prints them side by side.
#include "synthetic_board.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/message_box.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/board_cleanup.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

#include <unistd.h>

namespace {

constexpr int pasted = 1000;
constexpr int dragged = 500;

double thread_cpu_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// One mouse event on the viewport with what it posted; its CPU time.
double send_mouse(myGraphicsView* view, QEvent::Type type, QPoint pixel, Qt::MouseButton button,
                  Qt::MouseButtons held)
{
    QWidget* viewport = view->viewport();
    QMouseEvent e(type, QPointF(pixel), QPointF(viewport->mapToGlobal(pixel)), button, held, Qt::NoModifier);
    const double start = thread_cpu_ms();
    QApplication::sendEvent(viewport, &e);
    QApplication::processEvents();
    return thread_cpu_ms() - start;
}

template <typename F> double cpu_of(F f)
{
    const double start = thread_cpu_ms();
    f();
    return thread_cpu_ms() - start;
}

qint64 squared_distance(QPoint a, QPoint b)
{
    const qint64 dx = qint64(a.x()) - b.x();
    const qint64 dy = qint64(a.y()) - b.y();
    return dx * dx + dy * dy;
}

bool fail(const char* what)
{
    std::printf("failed: %s\n", what);
    return false;
}

// Select All, Delete, undo, redo; the board is back (undone) at the end.
bool delete_round(myGraphicsView* view, bench_figures& f)
{
    view->view_deselect_all();
    const int objects = active_scene->object_count();
    f.add("select all", cpu_of([] { main_window->edit_select_all(); }));
    f.add("delete", cpu_of([] { main_window->edit_delete(); }));
    if (active_scene->object_count() != 0 || view->undo_stack.count() != 1) return fail("delete");
    f.add("delete undo", cpu_of([] { main_window->edit_undo(); }));
    if (active_scene->object_count() != objects) return fail("delete undo");
    f.add("delete redo", cpu_of([] { main_window->edit_redo(); }));
    if (active_scene->object_count() != 0) return fail("delete redo");
    main_window->edit_undo();
    view->undo_stack.clear();
    return true;
}

// Copy of 1000 footprints, Paste, and the click that drops them; undone after.
bool paste_round(myGraphicsView* view, bench_figures& f)
{
    view->view_deselect_all();
    for (int i = 0; i < pasted && i < view->components.size(); ++i)
        view->components.at(i)->set_selected(1, active_view);
    const int before = view->components.size();
    main_window->edit_copy();
    main_window->edit_paste();
    const QPoint pixel(400, 300);
    double ms = send_mouse(view, QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton);
    ms += send_mouse(view, QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton);
    f.add("paste drop", ms);
    if (view->undo_stack.count() != 1 || view->components.size() != before + pasted ||
        main_window->operation_in_progress)
        return fail("paste drop");
    main_window->edit_undo();
    view->undo_stack.clear();
    return true;
}

// The 500 footprints nearest the view's centre, or everything, dragged by a few grid
// steps in Drag Mode.
bool drag_round(myGraphicsView* view, const QList<myComponent*>& parts, bool all, bench_figures& f)
{
    view->view_deselect_all();
    if (all)
        main_window->edit_select_all();
    else
        for (myComponent* c : parts) c->set_selected(1, active_view);
    view->view_selection_rect(true);
    drag_mode = 1;
    view->view_set_mode(TOOL_SELECT);
    const QPoint from = view->mapFromScene(QPointF(parts.first()->anchorpoint));
    send_mouse(view, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    const std::string what = all ? "drag all " : "drag 500 ";
    f.add(what + "press", send_mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton));
    if (!main_window->operation_in_progress) return fail("drag press");
    QPoint to = from;
    for (int i = 1; i <= 4; ++i) {
        to = from + QPoint(10 * i, 5 * i);
        send_mouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    }
    if (move_offset.isNull()) return fail("drag moves");
    f.add(what + "release", send_mouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton));
    if (view->undo_stack.count() != 1) return fail("drag release");
    main_window->edit_undo();
    view->undo_stack.clear();
    return true;
}

// The floor under every command above: one byte written in each record of the board
// and in each of its nodes, in list order, with nothing else done. Where this walk grows
// by more than x2 per doubling, the memory does, whatever a command computes.
void walk_round(myGraphicsView* view, const std::string& name, bench_figures& f)
{
    const QVector<object_data*>& objects = active_scene->objects();
    const QList<node_data*>& nodes = view->nodes;
    f.add(name, cpu_of([&] {
        for (object_data* o : objects) o->moving = 0;
        for (node_data* n : nodes) n->moving = 0;
    }));
}

// The share of the board's records that lie within a page of the one before them in
// the list: near 100% when the list is walked in the order of the memory.
double records_near_the_one_before()
{
    const QVector<object_data*>& objects = active_scene->objects();
    int near = 0;
    for (int i = 1; i < objects.size(); ++i) {
        const qint64 d = reinterpret_cast<qint64>(objects.at(i)) - reinterpret_cast<qint64>(objects.at(i - 1));
        if (d > -4096 && d < 4096) ++near;
    }
    return objects.size() > 1 ? 100.0 * near / (objects.size() - 1) : 100.0;
}

// Select All of the footprints alone, Change Side, its undo and its redo; undone after.
bool side_round(myGraphicsView* view, bench_figures& f)
{
    view->view_deselect_all();
    for (myComponent* c : view->components) c->set_selected(1, active_view);
    f.add("change side", cpu_of([] { main_window->edit_change_side(); }));
    if (view->undo_stack.count() != 1) return fail("change side");
    f.add("change side undo", cpu_of([] { main_window->edit_undo(); }));
    f.add("change side redo", cpu_of([] { main_window->edit_redo(); }));
    main_window->edit_undo();
    view->undo_stack.clear();
    return true;
}

// Select All, Rotate Right and its undo.
bool rotate_round(myGraphicsView* view, bench_figures& f)
{
    view->view_deselect_all();
    main_window->edit_select_all();
    f.add("rotate all", cpu_of([] { main_window->actions_rotate_r(); }));
    if (view->undo_stack.count() != 1) return fail("rotate all");
    f.add("rotate all undo", cpu_of([] { main_window->edit_undo(); }));
    view->undo_stack.clear();
    return true;
}

// The candidates of Clean Up, then the whole command with every question skipped.
bool clean_up_round(myGraphicsView* view, bench_figures& f)
{
    view->view_deselect_all();
    f.add("clean up search", cpu_of([] { clean_up_candidates(active_scene); }));
    int questions = 0;
    const message_handler before = set_message_handler([&questions](const message_request&) {
        ++questions;
        return 1; // Skip
    });
    f.add("clean up", cpu_of([] { main_window->documents_clean_up(); }));
    set_message_handler(before);
    if (questions == 0) return fail("clean up asked nothing");
    view->view_deselect_all();
    return true;
}

// On the linked project: every symbol of the sheet mirrored left to right, its undo and
// its redo (undone after); Update Netlist with nothing changed in the schematic; Select
// Net of a GND track; Save.
bool linked_round(myGraphicsView* board, myGraphicsView* sheet, const QString& path, bench_figures& f)
{
    const QByteArray only = qgetenv("BENCH_OPS");
    const auto wanted = [&only](const char* op) {
        return only.isEmpty() || only.contains("linked") || only.contains(op);
    };
    const int sheet_tab = main_window->document_tabs->indexOf(sheet);
    const int board_tab = main_window->document_tabs->indexOf(board);
    if (wanted("mirror")) {
        main_window->change_document(sheet_tab);
        sheet->view_deselect_all();
        for (myComponent* c : sheet->components) c->set_selected(1, active_view);
        f.add("mirror sheet", cpu_of([] { main_window->actions_mirror_h(); }));
        if (sheet->undo_stack.count() != 1) return fail("mirror sheet");
        f.add("mirror sheet undo", cpu_of([] { main_window->edit_undo(); }));
        f.add("mirror sheet redo", cpu_of([] { main_window->edit_redo(); }));
        main_window->edit_undo();
        sheet->undo_stack.clear();
        sheet->view_deselect_all();
    }

    main_window->change_document(board_tab);
    if (wanted("netlist")) {
        const int steps = board->undo_stack.count();
        f.add("update netlist unchanged", cpu_of([] { main_window->documents_update_netlist(); }));
        if (board->undo_stack.count() > steps) main_window->edit_undo();
        board->undo_stack.clear();
    }

    if (wanted("selnet")) {
        board->view_deselect_all();
        object_data* track = nullptr;
        for (object_data* o : active_scene->objects())
            if (o->type == OBJ_WIRE) {
                track = o;
                break;
            }
        if (!track) return fail("no track");
        track->set_selected(1, active_view);
        f.add("select net", cpu_of([] { main_window->edit_select_n(); }));
        if (board->selected_objects.size() < 2) return fail("select net");
        board->view_deselect_all();
    }

    if (!wanted("save")) return true;
    bool saved = false;
    f.add("save", cpu_of([&] { saved = main_window->save_file(path); }));
    if (!saved) return fail("save");
    return true;
}

// A project of footprints / 2 resistors with their test points, all symbols on one
// sheet and each resistor with a GND symbol of its own; the board is as Update Netlist
// leaves it.
bool measure_linked(int footprints, int rounds, bench_table& table)
{
    synthetic_project project;
    const int resistors = std::max(1, footprints / 2);
    if (!build_test_point_project(resistors, shipped_font_folder(), &project, resistors, true)) return false;
    myGraphicsView* board = project.board;
    myGraphicsView* sheet = nullptr;
    for (myGraphicsView* v : graphic_views)
        if (v != board) sheet = v;
    if (!sheet) return fail("no sheet");
    board->resize(800, 600);
    sheet->resize(800, 600);
    // The first update brings the board in line with the schematic; the timed one finds
    // nothing changed.
    main_window->documents_update_netlist();
    board->undo_stack.clear();
    std::printf("linked: %d footprints, %d board objects, %d sheet nodes, %.1f%% of the objects within a page "
                "of the one before\n",
                footprints, active_scene->object_count(), int(sheet->nodes.size()), records_near_the_one_before());
    std::fflush(stdout);
    const QString path = QDir::temp().filePath(QStringLiteral("bench_big_board_edits_%1.prj").arg(getpid()));
    bench_figures f;
    bool ok = true;
    for (int round = 0; round < rounds && ok; ++round) {
        ok = linked_round(board, sheet, path, f);
        if (ok) walk_round(board, "linked record walk", f);
    }
    QFile::remove(path);
    report_bench_results(f, footprints, table);
    close_synthetic_project();
    return ok;
}

// The synthetic board's footprints alone on the empty board of the project: its tracks
// and vias never come in, nor the nodes they alone stood on.
void add_footprints_only(synthetic_project& project, int footprints)
{
    myGraphicsView* view = project.board;
    const QVector<object_data*> made = build_synthetic_board(view, active_scene, footprints, false);
    QList<node_data*> kept;
    for (node_data* n : view->nodes) {
        n->wires.clear();
        if (n->terminal && n->terminal->type == OBJ_PAD)
            kept.append(n);
        else
            delete n;
    }
    view->nodes = kept;
    for (object_data* o : made)
        if (o->type == OBJ_WIRE || o->type == OBJ_VIA)
            delete o;
        else
            active_scene->insert_object(o);
    for (object_data* o : active_scene->objects()) {
        o->update_bounds(active_view, file_type);
        project.bounds |= o->bounds;
    }
}

bool measure(int footprints, int rounds, bench_table& table)
{
    const bool footprints_only = qgetenv("BENCH_BOARD") == "footprints";
    synthetic_project project;
    if (!build_synthetic_project(0, footprints_only ? 0 : footprints, shipped_font_folder(), &project))
        return false;
    myGraphicsView* view = project.board;
    if (footprints_only) add_footprints_only(project, footprints);
    view->resize(800, 600);
    for (myComponent* c : view->components) c->update_bounds();
    std::printf("board: %d footprints, %d objects, %d nodes, %.1f%% of the objects within a page of the one "
                "before\n",
                footprints, active_scene->object_count(), int(view->nodes.size()), records_near_the_one_before());
    std::fflush(stdout);

    // The drag shows a small piece of the board around its centre at 50 pixels per
    // footprint pitch, and takes the footprints nearest that centre.
    const QPoint centre = project.bounds.center();
    view->setTransform(QTransform::fromScale(0.002, 0.002));
    view->centerOn(centre);
    QList<myComponent*> near = view->components;
    std::sort(near.begin(), near.end(), [&](const myComponent* a, const myComponent* b) {
        return squared_distance(a->anchorpoint, centre) < squared_distance(b->anchorpoint, centre);
    });
    near = near.mid(0, std::min(dragged, int(near.size())));
    QCursor::setPos(view->viewport()->mapToGlobal(QPoint(400, 300)));

    bench_figures f;
    bool ok = true;
    const QByteArray only = qgetenv("BENCH_OPS");
    const auto wanted = [&only](const char* op) { return only.isEmpty() || only.contains(op); };
    for (int round = 0; round < rounds && ok; ++round) {
        if (ok && wanted("delete")) ok = delete_round(view, f);
        if (ok && wanted("paste")) ok = paste_round(view, f);
        if (ok && wanted("drag")) ok = drag_round(view, near, false, f) && drag_round(view, near, true, f);
        if (ok && wanted("side")) ok = side_round(view, f);
        if (ok && wanted("rotate")) ok = rotate_round(view, f);
        if (ok && wanted("cleanup")) ok = clean_up_round(view, f);
        if (ok) walk_round(view, "record walk", f);
    }
    report_bench_results(f, footprints, table);
    close_synthetic_project();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rounds = 3;
    std::vector<int> sizes;
    bench_rounds_and_sizes(argc, argv, rounds, sizes, {1000, 2000, 4000, 8000, 16000, 40000});

    bench_table table;
    answer_every_question();
    const QByteArray only = qgetenv("BENCH_OPS");
    const bool plain = only.isEmpty() || only.contains("delete") || only.contains("paste") ||
                       only.contains("drag") || only.contains("side") || only.contains("rotate") ||
                       only.contains("cleanup");
    for (int n : sizes) {
        if (plain && !measure(n, rounds, table)) return 1;
        const bool linked = only.isEmpty() || only.contains("linked") || only.contains("mirror") ||
                            only.contains("netlist") || only.contains("selnet") || only.contains("save");
        if (linked && !measure_linked(n, rounds, table)) return 1;
    }

    print_bench_table(table, sizes, 14);
    return 0;
}
