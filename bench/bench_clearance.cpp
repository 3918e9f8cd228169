// Times the clearance checks on the synthetic board: one new track segment checked as
// routing checks it (net crossing, then low insulation) against the whole board, with
// the copper index of a scope and by walking the list; and the whole-board check
// (every pair of copper objects of different nets near enough to fail), which builds
// its own index. Every copper object gets a net of its own, so that every pair that can
// touch is tested; then, as on a routed board, one net per footprint.
// Usage: bench_clearance [footprints=5000] [segments=2000] [runs=5] [font folder]
#include "editor/board_passes.h"
#include "synthetic_board.h"

#include "app/globals.h"
#include "editor/view.h"
#include "model/clearance.h"
#include "model/copper_index.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/stroke_text.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <random>

namespace {

struct segment_answers
{
    int crossing = 0;
    int low_insulation = 0;
};

// What routing asks of one committed segment.
void check_segment(const object_data* wire, segment_answers& answers)
{
    if (!object_apart_from_other_nets(active_view, wire))
        ++answers.crossing;
    else if (insulation_check && !object_clear_of_other_nets(active_view, wire))
        ++answers.low_insulation;
}

double time_segments(object_data* wire, node_data* from, node_data* to, const QRect& board, int segments,
                     segment_answers& answers)
{
    std::mt19937 rng(150);
    std::uniform_int_distribution<int> x(board.left(), board.right()), y(board.top(), board.bottom());
    std::uniform_int_distribution<int> step(-20000, 20000);
    std::vector<double> samples;
    samples.reserve(size_t(segments));
    for (int k = 0; k < segments; ++k) {
        from->point = QPoint(x(rng), y(rng));
        to->point = from->point + (k % 2 ? QPoint(step(rng), 0) : QPoint(step(rng), step(rng)));
        wire->layerfrom = wire->layerto = k % 3 ? 7 : 8;
        wire->update_bounds(active_view, file_type);
        QElapsedTimer timer;
        timer.start();
        check_segment(wire, answers);
        samples.push_back(elapsed_ms(timer));
    }
    return median_ms(samples);
}

double time_whole_board(myGraphicsScene* scene, int runs, int& marked)
{
    std::vector<double> samples;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        drc_mark_violations(active_view);
        samples.push_back(elapsed_ms(timer));
        marked = 0;
        for (const object_data* o : scene->objects()) marked += o->marked;
    }
    return median_ms(samples);
}

// The copper joined through nodes (a footprint's pads, its tracks and vias) takes one
// net: what the board nets give a routed board. Returns the number of nets.
int net_per_footprint(myGraphicsView* view, myGraphicsScene* scene)
{
    QHash<const node_data*, int> group;
    std::vector<int> parent;
    const auto find = [&](int g) {
        while (parent[size_t(g)] != g) g = parent[size_t(g)] = parent[size_t(parent[size_t(g)])];
        return g;
    };
    for (const node_data* n : view->nodes) {
        group.insert(n, int(parent.size()));
        parent.push_back(int(parent.size()));
    }
    for (const object_data* o : scene->objects())
        if (o->node1 && o->node2) parent[size_t(find(group[o->node1]))] = find(group[o->node2]);
    QHash<int, int> net_of_root;
    for (object_data* o : scene->objects()) {
        if (!o->on_layers(7, 8) || !o->node1) continue;
        const int root = find(group[o->node1]);
        if (!net_of_root.contains(root)) net_of_root.insert(root, net_of_root.size() + 1);
        o->net_id = net_of_root[root];
    }
    return net_of_root.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    const int segments = argc > 2 ? std::max(1, atoi(argv[2])) : 2000;
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 5;

    glyph_font font;
    if (!load_bench_font(argc, argv, 4, &font)) return 1;
    myGraphicsScene* scene = nullptr;
    myGraphicsView* view = nullptr;
    synthetic_board_counts counts;
    const QRect board = open_synthetic_board(n, &scene, &view, &counts);
    reset_clearance_settings();
    int copper = 0;
    for (object_data* o : scene->objects())
        if (o->on_layers(7, 8)) o->net_id = ++copper;

    std::printf("clearance: %d footprints, %d objects, %d of them copper (%d pads, %d tracks, %d vias)\n", n,
                scene->object_count(), copper, counts.pads, counts.tracks, counts.vias);

    // The segment being routed, as routing holds it: outside the scene, net 0.
    node_data from, to;
    object_data wire(OBJ_WIRE);
    wire.node1 = &from;
    wire.node2 = &to;
    wire.penwidth = 1500;
    wire.net_id = 0;

    segment_answers walked, indexed;
    double build_ms = 0, indexed_ms = 0;
    const double walked_ms = time_segments(&wire, &from, &to, board, std::max(1, segments / 10), walked);
    {
        QElapsedTimer timer;
        timer.start();
        copper_index_scope scope(scene);
        build_ms = elapsed_ms(timer);
        indexed_ms = time_segments(&wire, &from, &to, board, segments, indexed);
    }
    std::printf(
        "clearance: one new segment against the board: median %.4f ms with the index (target < 1 ms), "
        "%.3f ms walking the list; index built in %.1f ms; %d segments: %d net crossings, %d low "
        "insulation\n",
        indexed_ms, walked_ms, build_ms, segments, indexed.crossing, indexed.low_insulation);

    int marked = 0;
    const double own_nets_ms = time_whole_board(scene, runs, marked);
    std::printf(
        "clearance: whole-board check, a net per copper object: median %.1f ms (target < 1000 ms), %d "
        "runs, %d objects marked\n",
        own_nets_ms, runs, marked);
    const int nets = net_per_footprint(view, scene);
    const double footprint_nets_ms = time_whole_board(scene, runs, marked);
    std::printf(
        "clearance: whole-board check, %d nets (one per footprint): median %.1f ms, %d objects marked\n",
        nets, footprint_nets_ms, marked);

    active_view = nullptr;
    active_scene = nullptr;
    delete scene;
    delete view;
    set_stroke_font(nullptr);
    qDeleteAll(font);
    return 0;
}
