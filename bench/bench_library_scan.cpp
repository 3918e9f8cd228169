// Opening the library browser on large libraries: the scan of every file (every symbol
// read for its devices), the tree sorted, the empty pictures. The libraries are made of
// the starter parts under new names, 100 to a folder:
//   - 2,000 symbols, the browser placing on a sheet;
//   - 2,000 footprints, the browser choosing a footprint;
//   - 2,000 of each in one folder tree, the browser placing on a sheet (the footprints
//     are listed as files with no devices, as any other file is).
// Prints the median of the runs for each; the aim is under 500 ms.
// Usage: bench_library_scan [runs=5]
#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/message_box.h"
#include "dialogs/win_add_component.h"
#include "editor/view.h"
#include "model/document_kind.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Copies of the files of the starter folder, count in all, in folders of 100.
void fill_library(const QString& from, const QString& to, int count, const QString& prefix)
{
    const QDir source(from);
    const QStringList names = source.entryList(QDir::Files, QDir::Name);
    std::vector<QByteArray> contents;
    std::vector<QString> suffixes;
    for (const QString& name : names) {
        QFile f(source.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        contents.push_back(f.readAll());
        suffixes.push_back(name.mid(name.lastIndexOf(QLatin1Char('.'))));
    }
    if (contents.empty()) {
        std::fprintf(stderr, "no parts in %s\n", qPrintable(from));
        std::exit(1);
    }
    for (int i = 0; i < count; ++i) {
        const QString folder =
            QStringLiteral("%1/%2_group_%3").arg(to, prefix).arg(i / 100, 2, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        const size_t kind = size_t(i) % contents.size();
        QFile f(QStringLiteral("%1/%2_%3%4")
                    .arg(folder, prefix)
                    .arg(i, 4, 10, QLatin1Char('0'))
                    .arg(suffixes[kind]));
        if (!f.open(QIODevice::WriteOnly) || f.write(contents[kind]) != contents[kind].size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            std::exit(1);
        }
    }
}

struct result
{
    double ms = 0;
    int rows = 0;
};

result median_opening(int runs, bool footprint_mode)
{
    std::vector<double> times;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        win_add_component browser(main_window, modal_dialog_flags, footprint_mode);
        const auto stop = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
        rows = browser.file_rows.size();
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], rows};
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    int messages = 0;
    set_message_handler([&messages](const message_request& r) {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        ++messages;
        return 0;
    });
    main_window = new win_main;
    main_window->file_new_prj();

    QTemporaryDir dir;
    const QString symbols = dir.filePath(QStringLiteral("symbols"));
    const QString footprints = dir.filePath(QStringLiteral("footprints"));
    const QString both = dir.filePath(QStringLiteral("both"));
    fill_library(QStringLiteral(OSTREL_SOURCE_DIR "/Library/SDT"), symbols, 2000, QStringLiteral("sym"));
    fill_library(QStringLiteral(OSTREL_SOURCE_DIR "/Library/PCB"), footprints, 2000, QStringLiteral("fp"));
    fill_library(QStringLiteral(OSTREL_SOURCE_DIR "/Library/SDT"), both, 2000, QStringLiteral("sym"));
    fill_library(QStringLiteral(OSTREL_SOURCE_DIR "/Library/PCB"), both, 2000, QStringLiteral("fp"));

    if (!active_view || !active_view->is_schematic) {
        std::fprintf(stderr, "no sheet to place on\n");
        return 1;
    }
    std::printf("opening the library browser, median of %d:\n", runs);
    sch_library_dir = symbols;
    pcb_library_dir = footprints;
    result r = median_opening(runs, false);
    std::printf("  2,000 symbols, placing on a sheet:  %7.1f ms (%d file and device rows)\n", r.ms, r.rows);
    r = median_opening(runs, true);
    std::printf("  2,000 footprints, footprint mode:   %7.1f ms (%d rows)\n", r.ms, r.rows);
    sch_library_dir = both;
    r = median_opening(runs, false);
    std::printf("  2,000 of each, placing on a sheet:  %7.1f ms (%d file and device rows)\n", r.ms, r.rows);
    std::printf("messages: %d\n", messages);

    delete main_window;
    main_window = nullptr;
    return messages == 0 ? 0 : 1;
}
