// Saves and opens a large project: the synthetic board of n footprints (two pads, an
// ident and a value each, 5 tracks and 2 vias per footprint) under a ground plane with
// its fill lines, and four sheets of 500 two-pin symbols wired in a chain. Prints the
// median time of each, the sizes, and the peak memory of the process.
// Usage: bench_files [footprints=5000] [runs=5]
#include "synthetic_board.h"

#include "app/file_saving.h"
#include "app/globals.h"
#include "app/win_main.h"
#include "app/win_main_read_target.h"
#include "dialogs/message_box.h"
#include "editor/view.h"
#include "files/container.h"
#include "files/xml_reader.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/tables.h"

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
    build_hatched_project(footprints, QString(), false, &project);
    const synthetic_board_counts& counts = project.counts;
    const int columns = std::max(1, int(std::ceil(std::sqrt(double(footprints)))));
    const int hatch_segments = columns * (columns * 20000 / 2000);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.osp"));
    std::vector<double> save_ms, load_ms, save_cpu, load_cpu;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        const double cpu = bench_thread_cpu_ms();
        if (!save_design_file(path, FILE_PROJECT, version_string)) return 1;
        save_ms.push_back(elapsed_ms(t));
        save_cpu.push_back(bench_thread_cpu_ms() - cpu);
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
        const double cpu = bench_thread_cpu_ms();
        if (!xml_sax_handler(window_target()).load(path, false)) return 1;
        load_ms.push_back(elapsed_ms(t));
        load_cpu.push_back(bench_thread_cpu_ms() - cpu);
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
    std::printf("peak memory: %.0f MB\n", bench_peak_memory_kib() / 1024.0);
    close_synthetic_project();
    return messages == 0 ? 0 : 1;
}
