// Times "Print to PDF" of the synthetic board: the print dialog's accept, from the
// page mapping to the file in place (painting at 1200 dpi, the PDF written beside the
// target and saved over it). The whole board at half size on A4, and at real size on
// A2; both colour modes that differ in work.
// Usage: bench_print_pdf [footprints=5000] [runs=9] [font folder] [copy of the last PDF]
#include "synthetic_board.h"

#include "app/globals.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/win_print.h"
#include "editor/view.h"
#include "model/scene.h"
#include "model/stroke_text.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

// The CPU time of this thread, in milliseconds: on a busy machine the wall time also
// counts the waits for a core.
double thread_cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct page_case
{
    const char* name;
    QPageSize::PageSizeId paper;
    bool half_size;
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 9;

    glyph_font font;
    if (!load_bench_font(argc, argv, 3, &font)) return 1;
    myGraphicsScene* scene = nullptr;
    myGraphicsView* view = nullptr;
    synthetic_board_counts counts;
    const QRect board = open_synthetic_board(n, &scene, &view, &counts);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("board.pdf"));
    set_file_dialog_handler([&](const file_dialog_request&) { return path; });

    std::printf(
        "print pdf: %d footprints, %d objects (%d pads, %d tracks, %d vias, %d labels), board %.1f x %.1f "
        "inch\n",
        n, scene->object_count(), counts.pads, counts.tracks, counts.vias, counts.labels,
        board.width() / 100000.0, board.height() / 100000.0);
    const page_case cases[] = {{"A4, 1:2", QPageSize::A4, true}, {"A2, 1:1", QPageSize::A2, false}};
    bool failed = false;
    for (const page_case& page : cases) {
        for (const char mode : {'B', 'C'}) {
            std::vector<double> samples, cpu_samples;
            qint64 bytes = 0;
            for (int run = 0; run < runs; ++run) {
                win_print dialog(nullptr, modal_dialog_flags, true);
                dialog.printer->setPageSize(QPageSize(page.paper));
                if (page.half_size) dialog.half_size_button->setChecked(true);
                (mode == 'C' ? dialog.colour_button : dialog.black_button)->setChecked(true);
                QElapsedTimer timer;
                timer.start();
                const double cpu_start = thread_cpu_ms();
                dialog.accept();
                samples.push_back(elapsed_ms(timer));
                cpu_samples.push_back(thread_cpu_ms() - cpu_start);
                if (dialog.result() != QDialog::Accepted) failed = true;
                bytes = QFileInfo(path).size();
            }
            std::printf(
                "print pdf: %s, colour mode %c: median %.1f ms (target < 1000 ms), CPU %.1f ms, %d runs, "
                "%.1f MB\n",
                page.name, mode, median_ms(samples), median_ms(cpu_samples), runs, bytes / 1e6);
        }
    }
    if (failed) std::printf("print pdf: an export failed\n");
    if (argc > 4 && argv[4][0]) {
        QFile::remove(QString::fromLocal8Bit(argv[4]));
        QFile::copy(path, QString::fromLocal8Bit(argv[4]));
    }

    set_file_dialog_handler(nullptr);
    active_view = nullptr;
    active_scene = nullptr;
    delete scene;
    delete view;
    set_stroke_font(nullptr);
    qDeleteAll(font);
    return failed ? 1 : 0;
}
