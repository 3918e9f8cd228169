// Saving and opening big projects: the project of bench_files (four sheets of 500
// symbols and the synthetic board of n footprints under a hatched ground plane), with
// the shipped font, for n = 1,000, 2,000, 5,000, 10,000 and 20,000. A save is
// save_design_file as File > Save calls it; an open is win_main::open_file (File >
// Open) with the window shown, after the documents of the run before were closed.
//
// Usage:
//   bench_file_open_save [runs=3]
//       this build's medians, and the growth of each doubling of the board
//   bench_file_open_save --against OTHER [rounds=3] [runs=3]
//       this build and OTHER (this bench built from other code, for example main's)
//       side by side in one run: for each size the two are started alternately as
//       one-shot processes, rounds times each, and each process saves and opens runs
//       times; the table gives the medians over the processes of each build, their
//       ratio and the growth factors. The other build is this file in a release build
//       of other code, for example:
//           git worktree add --detach ../ostrel-main main
//           cp bench/bench_file_open_save.cpp ../ostrel-main/bench/
//           cmake -S ../ostrel-main -B ../ostrel-main/build/bench -DCMAKE_BUILD_TYPE=Release
//               -DOSTREL_TESTS=OFF -DOSTREL_LIVE_COUNTERS=OFF   (one command)
//           cmake --build ../ostrel-main/build/bench --target bench_file_open_save
//           build/bench/bench/bench_file_open_save --against
//               ../ostrel-main/build/bench/bench/bench_file_open_save   (one command)
//   bench_file_open_save --one N [runs=3]
//       one process as --against starts it: prints "result N save_ms save_cpu_ms
//       open_ms open_cpu_ms bytes sha1" (medians of runs; the file's size and digest),
//       so that the table also shows whether both builds write the same bytes
#include "synthetic_board.h"

#include "app/file_saving.h"
#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/message_box.h"
#include "editor/view.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

const int sizes[] = {1000, 2000, 5000, 10000, 20000};
constexpr int size_count = int(sizeof(sizes) / sizeof(sizes[0]));

struct figures
{
    double save_ms = 0, save_cpu = 0, open_ms = 0, open_cpu = 0;
    qint64 bytes = 0;
    QByteArray digest; // SHA-1 of the file, in hexadecimal
};

// Builds the project of n footprints, saves it runs times and opens it runs times.
bool measure(int n, int runs, figures* f)
{
    synthetic_project project;
    if (!build_hatched_project(n, shipped_font_folder(), true, &project)) return false;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.osp"));
    std::vector<double> save_ms, save_cpu, open_ms, open_cpu;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        const double cpu = bench_thread_cpu_ms();
        if (!save_design_file(path, FILE_PROJECT, version_string)) return false;
        save_ms.push_back(elapsed_ms(t));
        save_cpu.push_back(bench_thread_cpu_ms() - cpu);
    }
    f->bytes = QFileInfo(path).size();
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly)) return false;
    f->digest = QCryptographicHash::hash(written.readAll(), QCryptographicHash::Sha1).toHex();
    for (int run = 0; run < runs; ++run) {
        main_window->close_all_documents();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        const double cpu = bench_thread_cpu_ms();
        if (!main_window->open_file(path)) return false;
        open_ms.push_back(elapsed_ms(t));
        open_cpu.push_back(bench_thread_cpu_ms() - cpu);
        QApplication::processEvents();
    }
    f->save_ms = median_ms(save_ms);
    f->save_cpu = median_ms(save_cpu);
    f->open_ms = median_ms(open_ms);
    f->open_cpu = median_ms(open_cpu);
    close_synthetic_project();
    return true;
}

int run_one(int n, int runs)
{
    figures f;
    if (!measure(n, runs, &f)) return 1;
    std::printf("result %d %.1f %.1f %.1f %.1f %lld %s\n", n, f.save_ms, f.save_cpu, f.open_ms, f.open_cpu,
                static_cast<long long>(f.bytes), f.digest.constData());
    return 0;
}

// The samples of one build at one size, over every process started.
struct samples
{
    std::vector<double> save_ms, save_cpu, open_ms, open_cpu;
    qint64 bytes = 0;
    QByteArray digest;
    figures medians() const
    {
        figures f;
        f.save_ms = median_ms(save_ms);
        f.save_cpu = median_ms(save_cpu);
        f.open_ms = median_ms(open_ms);
        f.open_cpu = median_ms(open_cpu);
        f.bytes = bytes;
        f.digest = digest;
        return f;
    }
};

bool run_child(const QString& program, int n, int runs, samples* s)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {QStringLiteral("--one"), QString::number(n), QString::number(runs)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s --one %d failed\n", qPrintable(program), n);
        return false;
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w.size() != 8 || w[0] != "result") continue;
        // A process measures medians of its own runs; those are the samples here.
        s->save_ms.push_back(w[2].toDouble());
        s->save_cpu.push_back(w[3].toDouble());
        s->open_ms.push_back(w[4].toDouble());
        s->open_cpu.push_back(w[5].toDouble());
        s->bytes = w[6].toLongLong();
        s->digest = w[7].trimmed();
        return true;
    }
    std::fprintf(stderr, "%s --one %d printed no result\n", qPrintable(program), n);
    return false;
}

void print_growth(const char* what, const figures* f, double figures::*field)
{
    std::printf("  %-22s", what);
    for (int i = 1; i < size_count; ++i)
        std::printf("  %2dk->%2dk x%.2f", sizes[i - 1] / 1000, sizes[i] / 1000,
                    f[i].*field / f[i - 1].*field);
    std::printf("   5k->20k x%.2f\n", f[4].*field / f[2].*field);
}

int run_against(const QString& self, const QString& other, int rounds, int runs)
{
    samples before[size_count], after[size_count];
    std::printf("save and open, median of %d processes x %d runs each; 'before' is %s\n", rounds, runs,
                qPrintable(other));
    std::printf("%9s | %24s | %24s | %24s | %24s\n", "", "save (wall ms)", "save (CPU ms)", "open (wall ms)",
                "open (CPU ms)");
    std::printf("%9s | %8s %8s %6s | %8s %8s %6s | %8s %8s %6s | %8s %8s %6s\n", "footprint", "before",
                "after", "ratio", "before", "after", "ratio", "before", "after", "ratio", "before", "after",
                "ratio");
    figures b[size_count], a[size_count];
    for (int i = 0; i < size_count; ++i) {
        for (int round = 0; round < rounds; ++round) {
            // Alternated, so that a change in the machine's load meets both alike.
            if (!run_child(other, sizes[i], runs, &before[i])) return 1;
            if (!run_child(self, sizes[i], runs, &after[i])) return 1;
        }
        b[i] = before[i].medians();
        a[i] = after[i].medians();
        std::printf("%9d | %8.0f %8.0f %6.2f | %8.0f %8.0f %6.2f | %8.0f %8.0f %6.2f | %8.0f %8.0f %6.2f\n",
                    sizes[i], b[i].save_ms, a[i].save_ms, a[i].save_ms / b[i].save_ms, b[i].save_cpu,
                    a[i].save_cpu, a[i].save_cpu / b[i].save_cpu, b[i].open_ms, a[i].open_ms,
                    a[i].open_ms / b[i].open_ms, b[i].open_cpu, a[i].open_cpu, a[i].open_cpu / b[i].open_cpu);
        std::fflush(stdout);
        std::printf("          | file %lld bytes, SHA-1 %s: %s\n", static_cast<long long>(a[i].bytes),
                    a[i].digest.constData(),
                    b[i].digest == a[i].digest ? "the same bytes as before" : "NOT the bytes of before");
    }
    std::printf("growth (linear: x2 per doubling, x2.5 for 2k->5k, x4 for 5k->20k):\n");
    print_growth("save before (wall)", b, &figures::save_ms);
    print_growth("save after (wall)", a, &figures::save_ms);
    print_growth("save before (CPU)", b, &figures::save_cpu);
    print_growth("save after (CPU)", a, &figures::save_cpu);
    print_growth("open before (wall)", b, &figures::open_ms);
    print_growth("open after (wall)", a, &figures::open_ms);
    print_growth("open before (CPU)", b, &figures::open_cpu);
    print_growth("open after (CPU)", a, &figures::open_cpu);
    return 0;
}

int run_here(int runs)
{
    std::printf("save and open in this process, median of %d runs each:\n", runs);
    figures f[size_count];
    for (int i = 0; i < size_count; ++i) {
        if (!measure(sizes[i], runs, &f[i])) return 1;
        std::printf("  %6d footprints: save %7.0f ms (CPU %7.0f), open %7.0f ms (CPU %7.0f), file %.1f MB\n",
                    sizes[i], f[i].save_ms, f[i].save_cpu, f[i].open_ms, f[i].open_cpu, f[i].bytes / 1e6);
        std::fflush(stdout);
    }
    std::printf("growth (linear: x2 per doubling, x2.5 for 2k->5k, x4 for 5k->20k):\n");
    print_growth("save (wall)", f, &figures::save_ms);
    print_growth("save (CPU)", f, &figures::save_cpu);
    print_growth("open (wall)", f, &figures::open_ms);
    print_growth("open (CPU)", f, &figures::open_cpu);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int messages = 0;
    set_message_handler([&messages](const message_request& r) {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        ++messages;
        return 0;
    });
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const auto number = [&](int index, int fallback) {
        return argc > index ? std::max(1, std::atoi(argv[index])) : fallback;
    };
    int result = 0;
    if (mode == "--one")
        result = run_one(number(2, 1000), number(3, 3));
    else if (mode == "--against" && argc > 2)
        result = run_against(QCoreApplication::applicationFilePath(), QString::fromLocal8Bit(argv[2]),
                             number(3, 3), number(4, 3));
    else
        result = run_here(number(1, 3));
    return result != 0 || messages != 0 ? 1 : 0;
}
