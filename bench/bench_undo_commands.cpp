// Pushing and undoing add_object commands on the 5000-footprint board: 10,000 tracks
// pushed one command at a time, then undone one step at a time; and the same 10,000 in
// one macro, undone and redone as one step. A command touches its own records and the
// ends of its layer's list, never the whole document, so each way stays far below 50 ms.
#include "synthetic_board.h"

#include "app/globals.h"
#include "model/tables.h"
#include "editor/commands/commands.h"
#include "editor/view.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/stroke_text.h"

#include <QApplication>

#include <cstdio>

namespace {

constexpr int footprints = 5000;
constexpr int command_count = 10000;
constexpr int rounds = 9;

// New tracks between nodes of the board, on both copper layers.
QVector<object_data*> new_tracks(const myGraphicsView* view, int round)
{
    QVector<object_data*> tracks;
    tracks.reserve(command_count);
    const int n = view->nodes.size();
    for (int i = 0; i < command_count; ++i) {
        object_data* w = new object_data(OBJ_WIRE);
        w->layerfrom = w->layerto = i % 2 ? LAYER_COPPER_BOTTOM : LAYER_COPPER_TOP;
        w->penwidth = 1500;
        w->node1 = view->nodes.at((i * 7 + round) % n);
        w->node2 = view->nodes.at((i * 13 + 5 + round) % n);
        tracks.append(w);
    }
    return tracks;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    glyph_font font;
    if (!load_bench_font(argc, argv, 1, &font)) return 1;

    myGraphicsScene* scene = nullptr;
    myGraphicsView* view = nullptr;
    synthetic_board_counts counts;
    open_synthetic_board(footprints, &scene, &view, &counts);
    std::printf("board: %d footprints, %d objects, %d nodes\n", footprints, scene->object_count(),
                int(view->nodes.size()));

    std::vector<double> push_ms, undo_ms, macro_push_ms, macro_undo_ms, macro_redo_ms;
    for (int round = 0; round < rounds; ++round) {
        // One command per track, undone step by step.
        QVector<object_data*> tracks = new_tracks(view, round);
        QElapsedTimer t;
        t.start();
        for (object_data* w : tracks) view->undo_stack.push(new add_object(w));
        push_ms.push_back(elapsed_ms(t));
        t.restart();
        for (int i = 0; i < command_count; ++i) view->undo_stack.undo();
        undo_ms.push_back(elapsed_ms(t));
        view->undo_stack.clear(); // the undone commands free their tracks
        view->selected_objects.clear();

        // All in one macro.
        tracks = new_tracks(view, round);
        t.restart();
        view->undo_stack.beginMacro(QStringLiteral("Paste"));
        for (object_data* w : tracks) view->undo_stack.push(new add_object(w));
        view->undo_stack.endMacro();
        macro_push_ms.push_back(elapsed_ms(t));
        t.restart();
        view->undo_stack.undo();
        macro_undo_ms.push_back(elapsed_ms(t));
        view->view_deselect_all();
        t.restart();
        view->undo_stack.redo();
        macro_redo_ms.push_back(elapsed_ms(t));
        view->view_deselect_all();
        view->undo_stack.undo();
        view->undo_stack.clear();
    }
    if (scene->object_count() != counts.pads + counts.tracks + counts.vias + counts.labels) {
        std::fprintf(stderr, "the board did not come back as it was\n");
        return 1;
    }
    std::printf("%d add_object commands, median of %d rounds:\n", command_count, rounds);
    std::printf("  push, one command each      %8.2f ms\n", median_ms(push_ms));
    std::printf("  undo, one step each         %8.2f ms\n", median_ms(undo_ms));
    std::printf("  push, all in one macro      %8.2f ms\n", median_ms(macro_push_ms));
    std::printf("  undo of the macro           %8.2f ms\n", median_ms(macro_undo_ms));
    std::printf("  redo of the macro           %8.2f ms\n", median_ms(macro_redo_ms));

    active_view = nullptr;
    active_scene = nullptr;
    delete scene;
    delete view;
    set_stroke_font(nullptr);
    qDeleteAll(font);
    return 0;
}
