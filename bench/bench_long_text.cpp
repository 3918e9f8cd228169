// Opening a project whose sheet holds one long text, through the path File > Open takes
// (win_main::open_file) with the window shown and the shipped font, until the sheet is
// painted once: what the user waits for. Texts of 375,000 to 3,000,000 characters, each
// size twice the one before; prints the median of the runs, the growth from one size to
// the next (wall clock and this thread's CPU time), and the peak memory of the process.
// Usage: bench_long_text [runs=3] [characters, for profiling one size]
#include "synthetic_board.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/message_box.h"
#include "editor/view.h"
#include "files/container.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace {

// CPU time of this thread: what a run costs even while other programs share the cores.
double thread_cpu_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

QByteArray project_with_text(int characters)
{
    // Letters and blanks as a pasted text would have them.
    static const char pattern[] = "The quick brown fox jumps over the lazy dog 0123456789 ";
    QByteArray text(characters, Qt::Uninitialized);
    for (int i = 0; i < characters; ++i) text[i] = pattern[i % (sizeof pattern - 1)];
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ostrelproject>\n"
                      "<ostrelproject version=\"1.4.6\">\n"
                      "  <document name=\"Sheet\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" "
                      "organization=\"\" title=\"\" docnum=\"\" rev=\"\" date=\"\">\n"
                      "    <text layer=\"Normal\" point1=\"100000,100000\" text=\"") +
           text +
           "\" height=\"8\" bold=\"N\" italic=\"N\" textposition=\"R\" />\n"
           "  </document>\n</ostrelproject>\n";
}

QString write_packed(const QTemporaryDir& dir, const QString& name, const QByteArray& xml)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(container_pack(xml)) < 0) std::exit(1);
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int one_size = argc > 2 ? std::atoi(argv[2]) : 0;
    set_message_handler([](const message_request& r) {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        std::exit(1);
        return 0;
    });
    vector_font_dir = shipped_font_folder();
    main_window = new win_main;
    main_window->resize(1200, 800);
    main_window->show();
    QApplication::processEvents();
    QTemporaryDir dir;

    // A first open of a short text, so that the first size measured does not pay for
    // what any first open pays for.
    {
        const QString warm = write_packed(dir, QStringLiteral("warm.osp"), project_with_text(1000));
        if (!main_window->open_file(warm)) return 1;
        active_view->viewport()->repaint();
        QApplication::processEvents();
    }
    std::printf("open a sheet with one text, until it is painted (window shown), median of %d:\n", runs);
    double previous = 0, previous_cpu = 0;
    for (int characters = 375000; characters <= 3000000; characters *= 2) {
        if (one_size > 0 && characters != one_size) continue;
        const QString path =
            write_packed(dir, QStringLiteral("text_%1.osp").arg(characters), project_with_text(characters));
        std::vector<double> samples, cpu_samples;
        for (int run = 0; run < runs; ++run) {
            main_window->close_all_documents();
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            const double cpu_start = thread_cpu_ms();
            if (!main_window->open_file(path)) return 1;
            active_view->viewport()->repaint();
            QApplication::processEvents();
            samples.push_back(elapsed_ms(t));
            cpu_samples.push_back(thread_cpu_ms() - cpu_start);
        }
        const double ms = median_ms(samples), cpu = median_ms(cpu_samples);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("  %8d characters: %9.1f ms", characters, ms);
        if (previous > 0) std::printf(" (x%.2f)", ms / previous);
        std::printf(", CPU %9.1f ms", cpu);
        if (previous_cpu > 0) std::printf(" (x%.2f)", cpu / previous_cpu);
        std::printf("  peak memory so far %ld MB\n", usage.ru_maxrss / 1024);
        std::fflush(stdout);
        previous = ms;
        previous_cpu = cpu;
    }
    main_window->close_all_documents();
    delete main_window;
    main_window = nullptr;
    return 0;
}
