// The schematic netlist of the project that bench_files saves and opens: four sheets of
// 500 two-pin symbols wired in a chain, and the synthetic board of n footprints whose
// first 2000 are the symbols' footprints, so that every pin looks its pad up. Then the
// same sheets with a GND power symbol on every second pin, where the merge by name has
// work to do. Prints the median of each.
// Usage: bench_netlist [footprints=5000] [runs=21]
#include "synthetic_board.h"

#include "app/globals.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/netlist.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QApplication>
#include <QSet>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct figures
{
    double median_ms = 0;
    int entries = 0;
    int nets = 0;
    int with_pad = 0;
};

figures time_netlist(int runs)
{
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        main_window->compute_netlist();
        ms.push_back(elapsed_ms(t));
    }
    figures f;
    f.median_ms = median_ms(ms);
    f.entries = netlist.size();
    QSet<qint32> nets;
    for (const netlist_entry& e : netlist) {
        nets.insert(e.net_id);
        if (e.pad) ++f.with_pad;
    }
    f.nets = nets.size();
    return f;
}

// A GND power symbol on a node of its own, wired to every second pin 2 of the sheet.
int add_ground_symbols(myGraphicsView* view, myGraphicsScene* scene)
{
    int pins = 0, added = 0;
    const QList<node_data*> nodes = view->nodes;
    for (node_data* n : nodes) {
        if (!n->terminal || n->terminal->type != OBJ_PIN || n->terminal->number != 2) continue;
        if (pins++ % 2) continue;
        node_data* g = node_new();
        g->point = n->point + QPoint(0, 20000);
        view->nodes.append(g);
        object_data* power = new object_data(OBJ_POWER);
        power->layerfrom = power->layerto = LAYER_WIRE;
        power->text = QStringLiteral("GND");
        power->node1 = g;
        power->point1 = g->point;
        g->terminal = power;
        scene->insert_object(power);
        object_data* w = new object_data(OBJ_WIRE);
        w->layerfrom = w->layerto = LAYER_WIRE;
        w->node1 = n;
        w->node2 = g;
        n->wires.append(w);
        g->wires.append(w);
        scene->insert_object(w);
        ++added;
    }
    return added;
}

void print(const char* what, const figures& f, int runs)
{
    std::printf("%s: median %.2f ms of %d; %d entries (%d with a pad) in %d nets\n", what, f.median_ms, runs,
                f.entries, f.with_pad, f.nets);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int footprints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;

    synthetic_project project;
    build_synthetic_project(4, footprints, QString(), &project);

    std::printf("project: 4 sheets of 500 symbols; board of %d footprints\n", footprints);
    print("netlist", time_netlist(runs), runs);
    int grounds = 0;
    for (myGraphicsView* sheet : schematic_views) grounds += add_ground_symbols(sheet, sheet->scene);
    std::printf("with %d GND power symbols:\n", grounds);
    print("netlist", time_netlist(runs), runs);

    close_synthetic_project();
    return 0;
}
