// Times the fill of one GND plane over the whole synthetic board, on the bottom layer,
// grid 2500, spacing 1000, style Full (what the ground-plane tool gives a new plane).
// Every footprint's copper is one net of its own, and beside every footprint stands a
// round GND pad in the free lane below it, so that the hatch has copper of its net to
// reach all over the board. The time includes the copper index the fill builds.
// Usage: bench_ground_plane_fill [footprints=1000,2000,3000,4000,5000] [runs=5] [font folder]
#include "editor/board_passes.h"
#include "synthetic_board.h"

#include "app/globals.h"
#include "model/tables.h"
#include "editor/view.h"
#include "model/clearance.h"
#include "model/component.h"
#include "model/ground_plane_fill.h"
#include "model/netlist.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/stroke_text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QStringList>

#include <cstdio>

namespace {

constexpr qint32 gnd_net = 1;

// The copper joined through nodes (a footprint's pads, its tracks and vias) takes one
// net, from 2 on: what the board nets give the routed synthetic board.
void net_per_footprint(myGraphicsView* view, myGraphicsScene* scene)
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
        if (!net_of_root.contains(root)) net_of_root.insert(root, net_of_root.size() + 2);
        o->net_id = net_of_root[root];
    }
}

// A through-hole GND pad 0.04 inch across below and right of every footprint, in the
// lane between its vias and the next row's pads.
void add_gnd_pads(myGraphicsView* view, myGraphicsScene* scene)
{
    const QList<myComponent*> footprints = view->components;
    for (const myComponent* c : footprints) {
        node_data* n = node_new();
        n->point = c->anchorpoint + QPoint(10000, 14000);
        view->nodes.append(n);
        object_data* pad = new object_data(OBJ_PAD);
        pad->layerfrom = LAYER_COPPER_TOP;
        pad->layerto = LAYER_COPPER_BOTTOM;
        pad->shape = PAD_ROUND;
        pad->width = pad->height = 4000;
        pad->drill = 2000;
        pad->node1 = n;
        pad->point1 = n->point;
        pad->net_id = gnd_net;
        n->terminal = pad;
        n->net_id = gnd_net;
        scene->insert_object(pad);
        pad->update_bounds(active_view, file_type);
    }
}

struct figures
{
    double median = 0;
    int kept = 0;
};

figures time_fill(int n, int runs)
{
    myGraphicsScene* scene = nullptr;
    myGraphicsView* view = nullptr;
    const QRect board = open_synthetic_board(n, &scene, &view, nullptr);
    reset_clearance_settings();
    net_per_footprint(view, scene);
    add_gnd_pads(view, scene);

    object_data* plane = new object_data(OBJ_GROUNDPLANE);
    plane->layerfrom = plane->layerto = LAYER_COPPER_BOTTOM;
    const QRect r = board.adjusted(-10000, -10000, 10000, 10000);
    plane->points = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    plane->text = QStringLiteral("GND");
    plane->width = 2500;
    plane->penwidth = 1000;
    plane->shape = PLANE_FULL;
    scene->insert_object(plane);
    plane->update_bounds(active_view, file_type);

    std::vector<double> samples;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        plane->fill_groundplane(current_fill_board(active_view));
        samples.push_back(elapsed_ms(timer));
    }
    figures f;
    f.median = median_ms(samples);
    f.kept = plane->lines.size() / 2;

    active_view = nullptr;
    active_scene = nullptr;
    delete scene;
    delete view;
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes = {1000, 2000, 3000, 4000, 5000};
    if (argc > 1) {
        sizes.clear();
        for (const QString& s : QString::fromLocal8Bit(argv[1]).split(QLatin1Char(',')))
            sizes.append(std::max(1, s.toInt()));
    }
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    glyph_font font;
    if (!load_bench_font(argc, argv, 3, &font)) return 1;

    netlist.clear();
    netlist_entry gnd;
    gnd.name = gnd.given_name = QStringLiteral("GND");
    gnd.net_id = gnd_net;
    netlist.append(gnd);

    std::printf("GND plane on the bottom layer, grid 2500, spacing 1000, Full; median of %d runs\n", runs);
    for (int n : sizes) {
        const figures f = time_fill(n, runs);
        std::printf("%5d footprints: %9.1f ms  (%d segments kept)\n", n, f.median, f.kept);
        std::fflush(stdout);
    }
    netlist.clear();
    set_stroke_font(nullptr);
    qDeleteAll(font);
    return 0;
}
