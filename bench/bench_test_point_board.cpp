// Board nets, ratsnest and ground-plane fill on the board of n resistors each with a
// ground test point (2n footprints, build_test_point_project), the nets from its linked
// schematic: the GND net has 2n pads on n islands, so its spanning tree is as large as
// the board. Then the fill of a GND plane on the bottom layer over the whole board
// (grid 2500, spacing 1000, Full), and of pours whose outline is an ellipse of many
// points over the board of 1000 resistors. Times are the main thread's CPU time,
// medians of the runs (fewer when the runs of one figure pass 10 s). Each row ends
// with what was computed, in counts and a checksum, so that two builds can be compared.
// Usage: bench_test_point_board [resistors=1000,2000,5000,10000,20000] [runs=5]
//                               [pour points=12500,25000,50000,100000] [font folder]
//                               [steps=nets,ratsnest,fill]
// A list of 0 skips its table; the steps left out of the last list are run once (for a
// profile of the others).
#include "editor/board_passes.h"
#include "synthetic_board.h"

#include "app/globals.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/ground_plane_fill.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/ratsnest.h"
#include "model/scene.h"

#include <QApplication>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

double thread_cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The median CPU time of the step over at most `runs` runs, fewer once 10 s are spent.
double median_cpu_ms(int runs, const std::function<void()>& step)
{
    std::vector<double> samples;
    double spent = 0;
    for (int run = 0; run < runs && (run == 0 || spent < 10000); ++run) {
        const double start = thread_cpu_ms();
        step();
        samples.push_back(thread_cpu_ms() - start);
        spent += samples.back();
    }
    return median_ms(samples);
}

QList<int> numbers(const char* text, const QList<int>& fallback)
{
    if (!text) return fallback;
    QList<int> list;
    for (const QString& s : QString::fromLocal8Bit(text).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (s.toInt() > 0) list.append(s.toInt());
    return list;
}

// FNV-1a over 32-bit words.
struct checksum
{
    quint64 value = 1469598103934665603ULL;
    void add(qint64 word)
    {
        for (int k = 0; k < 8; ++k) {
            value ^= quint64(word >> (8 * k)) & 0xff;
            value *= 1099511628211ULL;
        }
    }
};

// The ratsnest as node positions in the board's node list, in order.
quint64 ratsnest_checksum(const myGraphicsView* board)
{
    QHash<const node_data*, int> place;
    for (int i = 0; i < board->nodes.size(); ++i) place.insert(board->nodes.at(i), i);
    checksum c;
    for (const ratsnest_line& l : ratsnest) {
        c.add(l.net_id);
        c.add(place.value(l.from, -1));
        c.add(place.value(l.to, -1));
    }
    return c.value;
}

// Nets and islands of the board's objects, in list order.
quint64 copper_checksum(const myGraphicsScene* scene)
{
    checksum c;
    for (const object_data* o : scene->objects()) {
        c.add(o->net_id);
        c.add(o->island);
    }
    return c.value;
}

quint64 lines_checksum(const object_data* plane)
{
    checksum c;
    for (const QPoint& p : plane->lines) {
        c.add(p.x());
        c.add(p.y());
    }
    return c.value;
}

object_data* add_gnd_plane(myGraphicsScene* scene, const QVector<QPoint>& outline)
{
    object_data* plane = new object_data(OBJ_GROUNDPLANE);
    plane->layerfrom = plane->layerto = LAYER_COPPER_BOTTOM;
    plane->points = outline;
    plane->text = QStringLiteral("GND");
    plane->width = 2500;
    plane->penwidth = 1000;
    plane->shape = PLANE_FULL;
    scene->insert_object(plane);
    plane->update_bounds(active_view, file_type);
    return plane;
}

QVector<QPoint> rectangle(const QRect& r)
{
    return {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
}

// An ellipse of `points` vertices inscribed in the rectangle.
QVector<QPoint> ellipse(const QRect& r, int points)
{
    QVector<QPoint> outline;
    outline.reserve(points);
    const double cx = r.center().x(), cy = r.center().y(), rx = r.width() / 2.0, ry = r.height() / 2.0;
    for (int k = 0; k < points; ++k) {
        const double a = 2 * M_PI * k / points;
        outline.append(
            QPoint(int(std::lround(cx + rx * std::cos(a))), int(std::lround(cy + ry * std::sin(a)))));
    }
    return outline;
}

struct row
{
    int n = 0;
    double nets = 0, lines = 0, fill = 0;
};

// Growth per doubling of n from the row before.
double per_doubling(double t0, double t1, int n0, int n1)
{
    if (t0 <= 0 || n1 <= n0) return 0;
    return std::pow(t1 / t0, 1.0 / std::log2(double(n1) / n0));
}

// How often each step runs: the runs asked for, or once when left out.
struct step_runs
{
    int nets, ratsnest, fill;
};

void board_table(const QList<int>& sizes, const step_runs& runs, const QString& font)
{
    std::printf(
        "resistors  footprints  objects  | board nets   ratsnest    sum     | fill       | islands  lines   "
        "conflicts  nets/islands sum  ratsnest sum      | fill segments  fill sum\n");
    std::vector<row> rows;
    for (int n : sizes) {
        synthetic_project project;
        if (!build_test_point_project(n, font, &project)) return;
        myGraphicsView* const board = project.board;
        row r;
        r.n = n;
        r.nets = median_cpu_ms(runs.nets, [] { main_window->rebuild_board_nets(); });
        r.lines = median_cpu_ms(runs.ratsnest, [] { main_window->rebuild_ratsnest(); });
        int conflicts = 0;
        QSet<qint32> islands;
        for (const object_data* o : active_scene->objects()) {
            conflicts += o->net_id < 0;
            if (o->island > 0) islands.insert(o->island);
        }
        const quint64 copper = copper_checksum(active_scene), lines = ratsnest_checksum(board);
        const int line_count = ratsnest.size(), objects = active_scene->object_count();

        object_data* plane =
            add_gnd_plane(active_scene, rectangle(project.bounds.adjusted(-10000, -10000, 10000, 10000)));
        r.fill = median_cpu_ms(runs.fill, [plane] { plane->fill_groundplane(current_fill_board(active_view)); });
        std::printf("%9d  %10d  %7d  | %8.1f ms %8.1f ms %8.1f ms | %8.1f ms | %7d  %6d  %9d  %016llx  "
                    "%016llx  | %13d  %016llx\n",
                    n, 2 * n, objects, r.nets, r.lines, r.nets + r.lines, r.fill, islands.size(), line_count,
                    conflicts, (unsigned long long)copper, (unsigned long long)lines, plane->lines.size() / 2,
                    (unsigned long long)lines_checksum(plane));
        std::fflush(stdout);
        rows.push_back(r);
        close_synthetic_project();
    }
    std::printf("growth per doubling of n: board nets, ratsnest, sum, fill\n");
    for (size_t i = 1; i < rows.size(); ++i) {
        const row &a = rows[i - 1], &b = rows[i];
        std::printf("%6d -> %6d: x%.2f  x%.2f  x%.2f  x%.2f\n", a.n, b.n,
                    per_doubling(a.nets, b.nets, a.n, b.n), per_doubling(a.lines, b.lines, a.n, b.n),
                    per_doubling(a.nets + a.lines, b.nets + b.lines, a.n, b.n),
                    per_doubling(a.fill, b.fill, a.n, b.n));
    }
}

void pour_table(const QList<int>& points, int runs, const QString& font)
{
    constexpr int resistors = 1000;
    std::printf("\nGND pour of many points (an ellipse over the board of %d resistors)\n", resistors);
    std::printf("   points  | fill        | fill segments  fill sum\n");
    synthetic_project project;
    if (!build_test_point_project(resistors, font, &project)) return;
    main_window->rebuild_board_nets();
    const QRect area = project.bounds.adjusted(-10000, -10000, 10000, 10000);
    double before = 0;
    int before_points = 0;
    for (int p : points) {
        object_data* plane = add_gnd_plane(active_scene, ellipse(area, p));
        const double ms = median_cpu_ms(runs, [plane] { plane->fill_groundplane(current_fill_board(active_view)); });
        std::printf("%9d  | %8.1f ms | %13d  %016llx", p, ms, plane->lines.size() / 2,
                    (unsigned long long)lines_checksum(plane));
        if (before > 0) std::printf("   x%.2f per doubling", per_doubling(before, ms, before_points, p));
        std::printf("\n");
        std::fflush(stdout);
        before = ms;
        before_points = p;
        active_scene->remove_object(plane);
        delete plane;
    }
    close_synthetic_project();
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QList<int> sizes = numbers(argc > 1 ? argv[1] : nullptr, {1000, 2000, 5000, 10000, 20000});
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const QList<int> points = numbers(argc > 3 ? argv[3] : nullptr, {12500, 25000, 50000, 100000});
    const QString font = bench_font_folder(argc, argv, 4);
    const QStringList steps = QString::fromLocal8Bit(argc > 5 ? argv[5] : "nets,ratsnest,fill").split(',');
    const auto runs_of = [&](const char* step) { return steps.contains(QLatin1String(step)) ? runs : 1; };
    if (!sizes.isEmpty()) board_table(sizes, {runs_of("nets"), runs_of("ratsnest"), runs_of("fill")}, font);
    if (!points.isEmpty()) pour_table(points, runs, font);
    return 0;
}
