// Saves and opens a large project: the synthetic board of n footprints (two pads, an
// ident and a value each, 5 tracks and 2 vias per footprint) under a ground plane with
// its fill lines, and four sheets of 500 two-pin symbols wired in a chain. Prints the
// median time of each, the sizes, and the peak memory of the process.
// Usage: bench_files [footprints=5000] [runs=5]
#include "synthetic_board.h"

#include "app/file_saving.h"
#include "app/globals.h"
#include "app/message_box.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "app/win_main_read_target.h"
#include "editor/view.h"
#include "files/container.h"
#include "files/xml_reader.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

object_data* add(myGraphicsScene* scene, quint8 kind, quint8 layer, myComponent* owner)
{
    object_data* o = new object_data(kind);
    o->layerfrom = o->layerto = layer;
    if (owner) owner->append_object(o);
    scene->insert_object(o);
    return o;
}

// A plane over the whole board, hatched in rows of the grid pitch that stop short of
// each column of footprints, as a fill around them leaves them.
object_data* fill_plane(myGraphicsScene* scene, int footprints)
{
    const int columns = std::max(1, int(std::ceil(std::sqrt(double(footprints)))));
    const int pitch = 20000;
    const int half = columns * pitch / 2;
    object_data* plane = add(scene, OBJ_GROUNDPLANE, LAYER_COPPER_BOTTOM, nullptr);
    plane->points = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    plane->text = QStringLiteral("GND");
    plane->penwidth = 1000;
    plane->width = 2000;
    plane->shape = PLANE_FULL;
    for (int y = -half + 1000; y < half; y += plane->width)
        for (int c = 0; c < columns; ++c) {
            const int left = -half + c * pitch + 7000;
            plane->lines.append(QPoint(left, y));
            plane->lines.append(QPoint(left + pitch - 14000, y));
        }
    return plane;
}

// CPU time of this thread: what a run costs even while other programs share the cores.
double thread_cpu_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

long peak_memory_kib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int footprints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    int messages = 0;
    set_message_handler([&messages](const message_request& r) {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        ++messages;
        return 0;
    });

    synthetic_project project;
    build_synthetic_project(4, footprints, QString(), &project);
    const synthetic_board_counts& counts = project.counts;
    project.board->ground_plane_sketch_mode = 0;
    object_data* plane = fill_plane(active_scene, footprints);
    plane->update_bounds(active_view, file_type);
    const int hatch_segments = plane->lines.size() / 2;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.osp"));
    std::vector<double> save_ms, load_ms, save_cpu, load_cpu;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        const double cpu = thread_cpu_ms();
        if (!save_design_file(path, FILE_PROJECT, version_string)) return 1;
        save_ms.push_back(elapsed_ms(t));
        save_cpu.push_back(thread_cpu_ms() - cpu);
    }
    QFile written(path);
    written.open(QIODevice::ReadOnly);
    QByteArray xml;
    container_unpack(written.readAll(), &xml);
    const qint64 file_size = QFileInfo(path).size();

    for (int run = 0; run < runs; ++run) {
        main_window->close_all_documents();
        QElapsedTimer t;
        t.start();
        const double cpu = thread_cpu_ms();
        if (!xml_sax_handler(window_target()).load(path, false)) return 1;
        load_ms.push_back(elapsed_ms(t));
        load_cpu.push_back(thread_cpu_ms() - cpu);
    }
    int objects = 0, nodes = 0;
    for (const myGraphicsView* v : graphic_views) {
        objects += v->scene->object_count();
        nodes += v->nodes.size();
    }

    std::printf("project: 4 sheets of 500 symbols; board of %d footprints: %d pads, %d tracks, %d vias, "
                "ground plane with %d fill segments\n",
                footprints, counts.pads, counts.tracks, counts.vias, hatch_segments);
    std::printf("read back: %d objects, %d nodes in %d documents\n", objects, nodes,
                int(graphic_views.size()));
    std::printf("XML %.1f MB, %d lines; file %.1f MB\n", xml.size() / 1e6, int(xml.count('\n')),
                file_size / 1e6);
    std::printf("save: median %.0f ms of %d (CPU %.0f ms)\n", median_ms(save_ms), runs, median_ms(save_cpu));
    std::printf("load: median %.0f ms of %d (CPU %.0f ms)\n", median_ms(load_ms), runs, median_ms(load_cpu));
    std::printf("peak memory: %.0f MB\n", peak_memory_kib() / 1024.0);
    close_synthetic_project();
    return messages == 0 ? 0 : 1;
}
