// The writes a user waits for on a big board: File > Save of the project of
// bench_file_open_save (four sheets of 500 symbols and the synthetic board of n
// footprints under a hatched plane) and the Gerber dialog's four files CopperTop,
// CopperBottom, SilkTop and Board, each into a file that is there already, for n = 2,000,
// 10,000, 20,000 and 40,000; and the peak memory of a process that opens the file of
// the 2,000, 10,000 and 40,000 board, saves it and writes its Gerber set.
//
// Each figure is taken twice: as a program starts, and with glibc told to keep the memory
// it frees (MALLOC_MMAP_MAX_=0 MALLOC_TRIM_THRESHOLD_=4000000000), where fresh pages for
// large buffers cost nothing: a writer whose time depends on building its whole text in
// memory shows a gap between the two.
//
// Usage:
//   bench_save_and_gerber
//       this build's figures at each size, one process per size, with their growth
//   bench_save_and_gerber --against OTHER [rounds=3] [runs=3]
//       this build and OTHER (this file built from other code, for example main's, as
//       bench_file_open_save says) side by side in one run, alternately as one-shot
//       processes, rounds times each; the medians over the processes, their ratio, the
//       growth of each doubling, and whether both wrote the same bytes. Then the peak
//       memory of both under /usr/bin/time -v.
//   bench_save_and_gerber --one N [runs=3]
//       one process: prints "result N save_ms save_cpu_ms gerber_ms gerber_cpu_ms save_bytes
//       save_sha1 gerber_bytes gerber_sha1" (medians of runs; CPU is the process's)
//   bench_save_and_gerber --profile N save|gerber [runs=10]
//                                            only that write, runs times, for a profiler
//   bench_save_and_gerber --make N PATH      writes the project of N footprints to PATH
//   bench_save_and_gerber --peak PATH [open] opens PATH, saves it beside, writes the set
//                                            (with "open": only opens it)
#include "synthetic_board.h"

#include "app/file_saving.h"
#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/message_box.h"
#include "dialogs/output_options.h"
#include "dialogs/win_gerber.h"
#include "editor/view.h"
#include "files/encodings.h"
#include "model/document_kind.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

const int sizes[] = {2000, 10000, 20000, 40000};
constexpr int size_count = int(sizeof(sizes) / sizeof(sizes[0]));
const int gerber_layers[] = {LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM, LAYER_SILK_TOP, LAYER_BOARD};

bool build_project(int n)
{
    synthetic_project project;
    return build_hatched_project(n, shipped_font_folder(), true, &project);
}

// The Gerber dialog's OK with the four layers flagged, into folder as "bench_<layer>.gbr".
void write_gerber_set(const QString& folder)
{
    for (int layer = 0; layer < layer_count; ++layer)
        active_view->layer_flags[layer].gerber = std::find(std::begin(gerber_layers), std::end(gerber_layers),
                                                           layer) != std::end(gerber_layers);
    win_gerber dialog(main_window, Qt::Dialog, 0);
    dialog.options->name_edit->setText(QStringLiteral("bench"));
    dialog.options->directory_edit->setText(folder);
    dialog.accept();
}

QStringList gerber_paths(const QString& folder)
{
    QStringList paths;
    for (int layer : gerber_layers)
        paths << QDir(folder).filePath(QStringLiteral("bench_") + layer_key_name(layer) + QStringLiteral(".gbr"));
    return paths;
}

int run_one(int n, int runs)
{
    if (!build_project(n)) return 1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.osp"));
    // A first save and set, so that every timed one replaces files that are there.
    if (!save_design_file(path, FILE_PROJECT, version_string)) return 1;
    write_gerber_set(dir.path());
    std::vector<double> save_ms, gerber_ms, save_cpu, gerber_cpu;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        double cpu = bench_process_cpu_ms();
        if (!save_design_file(path, FILE_PROJECT, version_string)) return 1;
        save_ms.push_back(elapsed_ms(t));
        save_cpu.push_back(bench_process_cpu_ms() - cpu);
        t.restart();
        cpu = bench_process_cpu_ms();
        write_gerber_set(dir.path());
        gerber_ms.push_back(elapsed_ms(t));
        gerber_cpu.push_back(bench_process_cpu_ms() - cpu);
    }
    qint64 save_bytes = 0, gerber_bytes = 0;
    const QByteArray save_digest = bench_files_sha1({path}, &save_bytes);
    const QByteArray gerber_digest = bench_files_sha1(gerber_paths(dir.path()), &gerber_bytes);
    std::printf("result %d %.1f %.1f %.1f %.1f %lld %s %lld %s\n", n, median_ms(save_ms), median_ms(save_cpu),
                median_ms(gerber_ms), median_ms(gerber_cpu),
                static_cast<long long>(save_bytes), save_digest.constData(), static_cast<long long>(gerber_bytes),
                gerber_digest.constData());
    close_synthetic_project();
    return 0;
}

// For a profiler: builds the project and then only saves, or only writes the Gerber set,
// runs times.
int run_profile(int n, const QByteArray& what, int runs)
{
    if (!build_project(n)) return 1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.osp"));
    for (int run = 0; run < runs; ++run) {
        if (what == "save") {
            if (!save_design_file(path, FILE_PROJECT, version_string)) return 1;
        } else {
            write_gerber_set(dir.path());
        }
    }
    close_synthetic_project();
    return 0;
}

int run_make(int n, const QString& path)
{
    if (!build_project(n)) return 1;
    const bool saved = save_design_file(path, FILE_PROJECT, version_string);
    close_synthetic_project();
    return saved ? 0 : 1;
}

int run_peak(const QString& path, bool open_only)
{
    vector_font_dir = shipped_font_folder();
    main_window = new win_main;
    main_window->resize(1200, 800);
    main_window->show();
    QApplication::processEvents();
    if (!main_window->open_file(path)) return 1;
    QApplication::processEvents();
    // The Gerber set is the board's: its tab made current, as a user picks it.
    for (int i = 0; main_window->document_tabs && i < main_window->document_tabs->count(); ++i)
        if (main_window->document_kind_of(main_window->document_tabs->widget(i)) == DOCUMENT_BOARD)
            main_window->document_tabs->setCurrentIndex(i);
    QApplication::processEvents();
    if (open_only) {
        // What stays after the open against its peak: the model, or the reading.
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM") || line.startsWith("VmRSS")) std::printf("%s\n", line.constData());
        return 0;
    }
    QTemporaryDir dir;
    if (!save_design_file(dir.filePath(QStringLiteral("saved.osp")), FILE_PROJECT, version_string)) return 1;
    write_gerber_set(dir.path());
    qint64 bytes = 0;
    const bool written = bench_files_sha1(gerber_paths(dir.path()), &bytes) != "missing";
    std::printf("peak run: Gerber set %lld bytes\n", static_cast<long long>(bytes));
    return written ? 0 : 1;
}

struct sample_set
{
    std::vector<double> save_ms, gerber_ms, save_cpu, gerber_cpu;
    QByteArray save_digest, gerber_digest;
    qint64 save_bytes = 0, gerber_bytes = 0;
};

bool run_child(const QString& program, int n, int runs, bool keep_memory, sample_set* s)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (keep_memory) {
        env.insert(QStringLiteral("MALLOC_MMAP_MAX_"), QStringLiteral("0"));
        env.insert(QStringLiteral("MALLOC_TRIM_THRESHOLD_"), QStringLiteral("4000000000"));
    }
    child.setProcessEnvironment(env);
    child.start(program, {QStringLiteral("--one"), QString::number(n), QString::number(runs)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s --one %d failed\n", qPrintable(program), n);
        return false;
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> w = line.trimmed().split(' ');
        if (w.size() != 10 || w[0] != "result") continue;
        s->save_ms.push_back(w[2].toDouble());
        s->save_cpu.push_back(w[3].toDouble());
        s->gerber_ms.push_back(w[4].toDouble());
        s->gerber_cpu.push_back(w[5].toDouble());
        s->save_bytes = w[6].toLongLong();
        s->save_digest = w[7];
        s->gerber_bytes = w[8].toLongLong();
        s->gerber_digest = w[9];
        return true;
    }
    std::fprintf(stderr, "%s --one %d printed no result\n", qPrintable(program), n);
    return false;
}

// The maximum resident set of the program's run, in MiB, from /usr/bin/time -v.
double peak_mib(const QString& program, const QStringList& arguments)
{
    QProcess child;
    child.start(QStringLiteral("/usr/bin/time"), QStringList{QStringLiteral("-v"), program} + arguments);
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s under /usr/bin/time failed:\n%s\n", qPrintable(program),
                     child.readAllStandardError().constData());
        return -1;
    }
    for (const QByteArray& line : child.readAllStandardError().split('\n')) {
        const int at = line.indexOf("Maximum resident set size (kbytes):");
        if (at >= 0) return line.mid(line.indexOf(':', at) + 1).trimmed().toDouble() / 1024.0;
    }
    return -1;
}

int run_against(const QString& self, const QString& other, int rounds, int runs)
{
    std::printf("save and Gerber set (CopperTop, CopperBottom, SilkTop, Board), medians of %d processes x %d "
                "runs; 'before' is %s\n",
                rounds, runs, qPrintable(other));
    // [kept memory][save wall, save CPU, Gerber wall, Gerber CPU][before, after][size]
    double medians[2][4][2][size_count];
    for (int kept = 0; kept < 2; ++kept) {
        std::printf("\n%s\n", kept ? "MALLOC_MMAP_MAX_=0 MALLOC_TRIM_THRESHOLD_=4000000000 (freed memory kept)"
                                   : "as a program starts (glibc's defaults)");
        std::printf("%9s | %22s | %22s | %22s | %22s | same bytes\n", "footprint", "save (wall ms)",
                    "save (CPU ms)", "Gerber set (wall ms)", "Gerber set (CPU ms)");
        std::printf("%9s |", "");
        for (int k = 0; k < 4; ++k) std::printf(" %7s %7s %6s |", "before", "after", "ratio");
        std::printf("\n");
        for (int i = 0; i < size_count; ++i) {
            sample_set before, after;
            for (int round = 0; round < rounds; ++round) {
                if (!run_child(other, sizes[i], runs, kept, &before)) return 1;
                if (!run_child(self, sizes[i], runs, kept, &after)) return 1;
            }
            const std::vector<double>* b[4] = {&before.save_ms, &before.save_cpu, &before.gerber_ms,
                                               &before.gerber_cpu};
            const std::vector<double>* a[4] = {&after.save_ms, &after.save_cpu, &after.gerber_ms, &after.gerber_cpu};
            std::printf("%9d |", sizes[i]);
            for (int k = 0; k < 4; ++k) {
                medians[kept][k][0][i] = median_ms(*b[k]);
                medians[kept][k][1][i] = median_ms(*a[k]);
                std::printf(" %7.0f %7.0f %6.2f |", medians[kept][k][0][i], medians[kept][k][1][i],
                            medians[kept][k][1][i] / medians[kept][k][0][i]);
            }
            std::printf(" save %s (%.1f MB), Gerber %s (%.1f MB)\n",
                        before.save_digest == after.save_digest ? "yes" : "NO", after.save_bytes / 1e6,
                        before.gerber_digest == after.gerber_digest ? "yes" : "NO", after.gerber_bytes / 1e6);
            std::fflush(stdout);
        }
        std::printf("growth (2k->10k is x5 in size: its growth per doubling, ratio^(1/log2 5), in brackets):\n");
        const char* what[4] = {"save wall", "save CPU", "Gerber wall", "Gerber CPU"};
        const char* build[2] = {"before", "after"};
        for (int w = 0; w < 4; ++w)
            for (int b = 0; b < 2; ++b) {
                std::printf("  %-11s %-6s", what[w], build[b]);
                for (int i = 1; i < size_count; ++i) {
                    const double ratio = medians[kept][w][b][i] / medians[kept][w][b][i - 1];
                    std::printf("  %2dk->%2dk x%.2f", sizes[i - 1] / 1000, sizes[i] / 1000, ratio);
                    const double doublings = std::log2(double(sizes[i]) / sizes[i - 1]);
                    if (doublings > 1.01) std::printf(" (x%.2f)", std::pow(ratio, 1.0 / doublings));
                }
                std::printf("\n");
            }
        std::fflush(stdout);
    }

    QTemporaryDir dir;
    std::printf("\npeak memory (max RSS, /usr/bin/time -v) of open + save + Gerber set of the file, medians of %d "
                "processes:\n",
                rounds);
    for (int n : {2000, 10000, 40000}) {
        const QString file = dir.filePath(QStringLiteral("peak_%1.osp").arg(n));
        QProcess make;
        make.setProcessChannelMode(QProcess::ForwardedChannels);
        make.start(self, {QStringLiteral("--make"), QString::number(n), file});
        if (!make.waitForFinished(-1) || make.exitCode() != 0) return 1;
        std::vector<double> before, after;
        for (int round = 0; round < rounds; ++round) {
            before.push_back(peak_mib(other, {QStringLiteral("--peak"), file}));
            after.push_back(peak_mib(self, {QStringLiteral("--peak"), file}));
        }
        std::printf("  %6d footprints: before %.1f MiB, after %.1f MiB, ratio %.2f\n", n, median_ms(before),
                    median_ms(after), median_ms(after) / median_ms(before));
        std::fflush(stdout);
    }
    return 0;
}

// This build alone: one process per size.
int run_here(const QString& self, int runs)
{
    std::printf("save and Gerber set (CopperTop, CopperBottom, SilkTop, Board), medians of %d runs:\n", runs);
    double previous_save = 0, previous_gerber = 0;
    for (int n : sizes) {
        sample_set s;
        if (!run_child(self, n, runs, false, &s)) return 1;
        const double save = median_ms(s.save_cpu), gerber = median_ms(s.gerber_cpu);
        std::printf("  %6d footprints: save %6.0f ms (CPU %6.0f), Gerber set %6.0f ms (CPU %6.0f)", n,
                    median_ms(s.save_ms), save, median_ms(s.gerber_ms), gerber);
        if (previous_save > 0) std::printf("; CPU growth save x%.2f, Gerber x%.2f", save / previous_save,
                                           gerber / previous_gerber);
        std::printf("\n");
        std::fflush(stdout);
        previous_save = save;
        previous_gerber = gerber;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int messages = 0;
    // The question before files that are there are replaced is answered "&Yes"; any
    // other message is a failure.
    set_message_handler([&messages](const message_request& r) {
        if (r.buttons.size() > 1) return 0;
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        ++messages;
        return 0;
    });
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const auto number = [&](int index, int fallback) {
        return argc > index ? std::max(1, std::atoi(argv[index])) : fallback;
    };
    int result = 1;
    if (mode == "--one")
        result = run_one(number(2, 2000), number(3, 3));
    else if (mode == "--profile" && argc > 3)
        result = run_profile(number(2, 2000), QByteArray(argv[3]), number(4, 10));
    else if (mode == "--make" && argc > 3)
        result = run_make(number(2, 2000), QString::fromLocal8Bit(argv[3]));
    else if (mode == "--peak" && argc > 2)
        result = run_peak(QString::fromLocal8Bit(argv[2]), argc > 3 && QByteArray(argv[3]) == "open");
    else if (mode == "--against" && argc > 2)
        result = run_against(QCoreApplication::applicationFilePath(), QString::fromLocal8Bit(argv[2]),
                             number(3, 3), number(4, 3));
    else
        result = run_here(QCoreApplication::applicationFilePath(), 3);
    return result != 0 || messages != 0 ? 1 : 0;
}
