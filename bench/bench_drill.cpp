// The drill output of a large board: the synthetic board of n footprints (two through
// pads and two vias each, so 4n holes). Prints the median time of the whole output as
// the dialog makes it (spans collected, each span's text built), and of the same with
// the file saved as well, with the file's size.
// Usage: bench_drill [footprints=5000] [runs=21]
#include "synthetic_board.h"

#include "app/globals.h"
#include "editor/view.h"
#include "files/atomic_save.h"
#include "model/scene.h"
#include "outputs/drill_writer.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// CPU time of this thread: what a run costs even while other programs share the cores.
double thread_cpu_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 21;

    myGraphicsScene* scene = nullptr;
    myGraphicsView* view = nullptr;
    synthetic_board_counts counts;
    open_synthetic_board(n, &scene, &view, &counts);
    QTemporaryDir folder;

    std::vector<double> text_ms, saved_ms, text_cpu_ms, saved_cpu_ms;
    qint64 bytes = 0;
    int holes = 0;
    for (int run = 0; run < runs; ++run) {
        for (const bool save : {false, true}) {
            QElapsedTimer t;
            t.start();
            const double cpu_start = thread_cpu_ms();
            drill_tool_list tools;
            const QList<drill_span> spans = drill_collect_spans(scene, false);
            for (drill_span span : spans) {
                QByteArray text;
                if (!drill_write_span(text, scene, false, span, tools)) {
                    std::fprintf(stderr, "the board does not fit the drill format\n");
                    return 1;
                }
                if (save) {
                    QString error;
                    if (!write_file_atomically(folder.filePath(QStringLiteral("board_%1.drl").arg(span)),
                                               text, &error)) {
                        std::fprintf(stderr, "cannot write: %s\n", qPrintable(error));
                        return 1;
                    }
                }
                bytes = text.size();
                holes = text.count("\nX");
            }
            (save ? saved_ms : text_ms).push_back(elapsed_ms(t));
            (save ? saved_cpu_ms : text_cpu_ms).push_back(thread_cpu_ms() - cpu_start);
        }
    }

    std::printf("drill output of %d footprints (%d pads, %d vias; %d holes, %lld bytes), %d runs\n", n,
                counts.pads, counts.vias, holes, static_cast<long long>(bytes), runs);
    std::printf("  text built:        median %.2f ms (CPU %.2f ms)\n", median_ms(text_ms),
                median_ms(text_cpu_ms));
    std::printf("  text built, saved: median %.2f ms (CPU %.2f ms)\n", median_ms(saved_ms),
                median_ms(saved_cpu_ms));

    active_view = nullptr;
    active_scene = nullptr;
    delete scene;
    delete view;
    return 0;
}
