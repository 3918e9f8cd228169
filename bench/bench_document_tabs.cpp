// The document tabs of a project with the window shown, at 500, 1,000, 2,000 and 4,000
// sheets:
//   - close: File > Close of a project of S empty sheets just opened
//     (win_main::close_all_documents), until the window has settled;
//   - add: S sheets added one by one to a new project (win_main::add_document, each
//     made current as the add-document dialog makes it), until the window has settled.
// Prints the median of the runs (wall clock and this thread's CPU time) and the growth
// per doubling of the sheets (linear: x2).
// Usage: bench_document_tabs [runs=3] [close|add] [largest sheet count=4000]
#include "synthetic_board.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/message_box.h"
#include "files/container.h"
#include "model/document_kind.h"

#include <QApplication>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace {

QByteArray empty_sheets(int sheets)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<!DOCTYPE ostrelproject>\n<ostrelproject version=\"1.4.6\">\n";
    for (int i = 1; i <= sheets; ++i)
        xml += "  <document name=\"Sheet " + QByteArray::number(i) +
               "\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" organization=\"\" title=\"\" "
               "docnum=\"\" rev=\"\" date=\"\">\n  </document>\n";
    xml += "</ostrelproject>\n";
    return xml;
}

QString write_packed(const QTemporaryDir& dir, const QString& name, const QByteArray& xml)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(container_pack(xml)) < 0) std::exit(1);
    return path;
}

// CPU time of this thread: what a run costs even while other programs share the cores.
double thread_cpu_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct timing
{
    double wall_ms = 0;
    double cpu_ms = 0;
};

// Medians of runs; prepare() sets the window up before each run, untimed, and the
// events the run leaves behind are part of it.
timing median_of(int runs, const std::function<void()>& prepare, const std::function<void()>& run)
{
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        const double cpu_start = thread_cpu_ms();
        run();
        QApplication::processEvents();
        wall.push_back(elapsed_ms(t));
        cpu.push_back(thread_cpu_ms() - cpu_start);
    }
    return {median_ms(wall), median_ms(cpu)};
}

void print_figures(const std::vector<int>& sizes, const std::vector<timing>& t)
{
    for (size_t i = 0; i < sizes.size(); ++i) {
        std::printf("  %5d sheets: %9.1f ms (CPU %9.1f ms)", sizes[i], t[i].wall_ms, t[i].cpu_ms);
        if (i > 0)
            std::printf("   growth x%.2f (CPU x%.2f)", t[i].wall_ms / t[i - 1].wall_ms,
                        t[i].cpu_ms / t[i - 1].cpu_ms);
        std::printf("\n");
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    const int largest = argc > 3 ? std::atoi(argv[3]) : 4000;
    int messages = 0;
    set_message_handler([&messages](const message_request& r) {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        ++messages;
        return 0;
    });
    main_window = new win_main;
    main_window->resize(1200, 800);
    main_window->show();
    // Active, as in a desktop session: the keyboard focus is in the current document.
    main_window->activateWindow();
    for (int i = 0; i < 100 && !main_window->isActiveWindow(); ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    QTemporaryDir dir;
    std::vector<int> sizes;
    for (int s = 500; s <= largest; s *= 2) sizes.push_back(s);

    // As opened (the first sheet current), and after the user went to the last sheet.
    for (const bool last_current : {false, true}) {
        if (!only.isEmpty() && only != "close") break;
        std::printf("close a project of empty sheets (window shown, %s sheet current), median of %d:\n",
                    last_current ? "last" : "first", runs);
        std::vector<timing> t;
        for (int sheets : sizes) {
            const QString path =
                write_packed(dir, QStringLiteral("sheets_%1.osp").arg(sheets), empty_sheets(sheets));
            t.push_back(median_of(
                runs,
                [&] {
                    if (!main_window->open_file(path)) std::exit(1);
                    if (last_current) main_window->document_tabs->setCurrentIndex(sheets - 1);
                },
                [] { main_window->close_all_documents(); }));
        }
        print_figures(sizes, t);
    }

    if (only.isEmpty() || only == "add") {
        std::printf("add sheets one by one to a new project (window shown), median of %d:\n", runs);
        std::vector<timing> t;
        for (int sheets : sizes) {
            t.push_back(median_of(
                runs,
                [] {
                    main_window->close_all_documents();
                    main_window->file_new_prj();
                },
                [&] {
                    for (int i = 1; i <= sheets; ++i)
                        main_window->add_document(DOCUMENT_SCHEMATIC, QStringLiteral("Sheet %1").arg(i));
                }));
            if (main_window->document_tabs->count() != sheets + 3) std::exit(1);
        }
        main_window->close_all_documents();
        print_figures(sizes, t);
    }

    main_window->close_all_documents();
    delete main_window;
    main_window = nullptr;
    return messages == 0 ? 0 : 1;
}
