// Times the Gerber writer on the synthetic board with a board outline and a hatched
// ground plane over the whole board on CopperBottom: the four files CopperTop,
// CopperBottom, SilkTop and Board, built in memory and then also saved into a
// temporary folder, as the Gerber dialog writes them.
//
// The plane's hatch is made here: horizontal and vertical lines at its grid pitch over
// its outline, broken wherever a line comes within the plane's spacing of copper that
// reaches CopperBottom. That is the shape a filled plane has (runs between obstacles),
// which is what the writer's time depends on.
// Usage: bench_gerber [footprints=5000] [runs=11] [font folder]
#include "synthetic_board.h"

#include "app/globals.h"
#include "model/tables.h"
#include "editor/view.h"
#include "files/atomic_save.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "outputs/gerber_writer.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

using interval = std::pair<int, int>;

// The hatch runs of one line at position `at` across [from, to]: the grid positions
// whose line keeps `reach` away from every obstacle box.
void hatch_line(const QVector<QRect>& obstacles, bool horizontal, int at, int from, int to, int step,
                int reach, QVector<QPoint>& lines)
{
    std::vector<interval> blocked;
    for (const QRect& r : obstacles) {
        const int lo = horizontal ? r.top() : r.left(), hi = horizontal ? r.bottom() : r.right();
        if (at < lo - reach || at > hi + reach) continue;
        blocked.push_back(horizontal ? interval(r.left() - reach, r.right() + reach)
                                     : interval(r.top() - reach, r.bottom() + reach));
    }
    std::sort(blocked.begin(), blocked.end());
    auto point = [&](int along) { return horizontal ? QPoint(along, at) : QPoint(at, along); };
    size_t next = 0;
    int run_start = -1, run_end = -1;
    for (int p = from; p <= to; p += step) {
        while (next < blocked.size() && blocked[next].second < p) ++next;
        bool free = true;
        for (size_t k = next; k < blocked.size() && blocked[k].first <= p; ++k)
            if (blocked[k].second >= p) free = false;
        if (free) {
            if (run_start < 0) run_start = p;
            run_end = p;
        } else if (run_start >= 0) {
            if (run_end > run_start) lines << point(run_start) << point(run_end);
            run_start = -1;
        }
    }
    if (run_start >= 0 && run_end > run_start) lines << point(run_start) << point(run_end);
}

object_data* add_plane(myGraphicsScene* scene, const QRect& area)
{
    auto* plane = new object_data(OBJ_GROUNDPLANE);
    plane->layerfrom = plane->layerto = LAYER_COPPER_BOTTOM;
    plane->points = {area.topLeft(), area.topRight(), area.bottomRight(), area.bottomLeft()};
    // The finest grid a plane can have, with full-width hatch: a solid pour, the
    // heaviest plane for the writer.
    plane->width = 1000;    // grid pitch
    plane->penwidth = 1000; // spacing
    plane->shape = PLANE_FULL;
    plane->text = QStringLiteral("GND");

    QVector<QRect> obstacles;
    for (const object_data* o : scene->objects())
        if (o->on_layers(LAYER_COPPER_BOTTOM, LAYER_COPPER_BOTTOM)) obstacles.append(o->bounds);
    const int reach = int(plane->penwidth) + plane->width / 2;
    for (int y = area.top(); y <= area.bottom(); y += plane->width)
        hatch_line(obstacles, true, y, area.left(), area.right(), plane->width, reach, plane->lines);
    for (int x = area.left(); x <= area.right(); x += plane->width)
        hatch_line(obstacles, false, x, area.top(), area.bottom(), plane->width, reach, plane->lines);
    scene->insert_object(plane);
    plane->update_bounds(active_view, file_type);
    return plane;
}

void add_outline(myGraphicsScene* scene, const QRect& area)
{
    auto* outline = new object_data(OBJ_RECTANGLE);
    outline->layerfrom = outline->layerto = LAYER_BOARD;
    outline->point1 = area.topLeft();
    outline->width = area.width();
    outline->height = area.height();
    outline->penwidth = 1000;
    scene->insert_object(outline);
    outline->update_bounds(active_view, file_type);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int footprints = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 11;
    glyph_font font;
    if (!load_bench_font(argc, argv, 3, &font)) return 1;

    myGraphicsScene* scene = nullptr;
    myGraphicsView* view = nullptr;
    synthetic_board_counts counts;
    const QRect board =
        open_synthetic_board(footprints, &scene, &view, &counts).adjusted(-20000, -20000, 20000, 20000);
    add_outline(scene, board);
    const object_data* plane = add_plane(scene, board.adjusted(5000, 5000, -5000, -5000));
    std::printf("board: %d footprints, %d pads, %d tracks, %d vias, %d labels; plane: %d hatch segments\n",
                footprints, counts.pads, counts.tracks, counts.vias, counts.labels,
                int(plane->lines.size() / 2));

    const int layers[] = {LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, LAYER_SILK_TOP, LAYER_BOARD};
    QTemporaryDir folder;
    std::vector<double> in_memory, with_saving;
    qint64 bytes = 0;
    for (int run = 0; run < runs; ++run) {
        for (bool save : {false, true}) {
            QElapsedTimer timer;
            timer.start();
            gerber_writer writer(scene, 0, false, version_string);
            bytes = 0;
            for (int layer : layers) {
                QByteArray text;
                if (!writer.write_layer(text, layer)) {
                    std::fprintf(stderr, "layer %d refused\n", layer);
                    return 1;
                }
                bytes += text.size();
                QString error;
                if (save && !write_file_atomically(
                                QDir(folder.path()).filePath(QStringLiteral("board_%1.gbr").arg(layer)), text,
                                &error)) {
                    std::fprintf(stderr, "%s\n", qPrintable(error));
                    return 1;
                }
            }
            (save ? with_saving : in_memory).push_back(elapsed_ms(timer));
        }
    }
    std::printf("four layers (CopperTop, CopperBottom, SilkTop, Board), %.1f MB: median %.1f ms in memory, "
                "%.1f ms with saving (%d runs)\n",
                bytes / 1e6, median_ms(in_memory), median_ms(with_saving), runs);

    delete scene;
    delete view;
    return 0;
}
