// Commands on many linked parts, at doubling sizes, through the window's own slots:
// - Update Netlist of n two-pin parts (sheets of 500 symbols, all on the shipped 0805
//   footprint) onto an empty board, its undo and its redo;
// - select all + Delete on a board of n footprints linked to the gates of the sheets
//   (each with its tracks and vias), its undo and its redo.
// Each figure is the main thread's CPU time in ms (the median of the runs) and its
// growth over the size before; an operation that has taken longer than the limit (the
// command, its undo or its redo) is not measured at the larger sizes.
// Usage: bench_linked_parts [sizes=1000,2000,4000,8000,16000] [runs=3] [limit_s=120] [steps=all]
// (steps: "update" or "delete" for one of the two, as for a profile)
#include "synthetic_board.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "editor/view.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

double thread_ms()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double timed(const std::function<void()>& f)
{
    const double start = thread_ms();
    f();
    return thread_ms() - start;
}

struct row
{
    int size = 0;
    double ms = -1.0; // -1: not measured
    int records = 0;  // footprints on the board after the step, for a check by eye
};

// The figures of one step, by size.
using table = std::map<std::string, std::vector<row>>;

void print_table(const table& t, const std::vector<std::string>& order)
{
    for (const std::string& name : order) {
        const auto found = t.find(name);
        if (found == t.end()) continue;
        std::printf("%s\n", name.c_str());
        double previous = -1.0;
        for (const row& r : found->second) {
            if (r.ms < 0) {
                std::printf("  %6d  not measured\n", r.size);
                previous = -1.0;
                continue;
            }
            if (previous > 0)
                std::printf("  %6d  %10.1f ms  x%.2f  (%d footprints)\n", r.size, r.ms, r.ms / previous,
                            r.records);
            else
                std::printf("  %6d  %10.1f ms         (%d footprints)\n", r.size, r.ms, r.records);
            previous = r.ms;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> sizes = {1000, 2000, 4000, 8000, 16000};
    if (argc > 1 && argv[1][0]) {
        sizes.clear();
        for (const QString& s : QString::fromLocal8Bit(argv[1]).split(QLatin1Char(','), Qt::SkipEmptyParts))
            sizes.push_back(std::max(500, s.toInt() / 500 * 500));
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const double limit_ms = (argc > 3 ? std::max(1, std::atoi(argv[3])) : 120) * 1000.0;
    const std::string steps = argc > 4 ? argv[4] : "all";
    // The update's report is answered at once: only the update is timed.
    set_dialog_handler([](QDialog& d) {
        d.accept();
        return int(QDialog::Accepted);
    });

    const std::string update = "Update Netlist onto an empty board";
    const std::string update_undo = "  its undo";
    const std::string update_redo = "  its redo";
    const std::string remove = "select all + Delete, footprints linked to gates";
    const std::string remove_undo = "  its undo";
    const std::string remove_redo = "  its redo";
    table updates, deletes;
    std::map<std::string, bool> over_limit;
    const auto measured = [&](table& t, const std::string& name, int size, std::vector<double>& samples,
                              int records) {
        row r;
        r.size = size;
        r.records = records;
        if (!samples.empty()) r.ms = median_ms(samples);
        if (r.ms > limit_ms) over_limit[&t == &updates ? "update" : "delete"] = true;
        t[name].push_back(r);
    };

    for (const int n : sizes) {
        std::vector<double> up, up_undo, up_redo;
        int placed = 0;
        const bool update_measured = steps != "delete" && !over_limit["update"];
        if (update_measured) {
            synthetic_project project;
            build_synthetic_project(n / 500, 0, QString(), &project);
            pcb_library_dir = QStringLiteral(OSTREL_SOURCE_DIR "/Library/PCB");
            for (int run = 0; run < runs; ++run) {
                up.push_back(timed([] { main_window->documents_update_netlist(); }));
                placed = project.board->components.size();
                up_undo.push_back(timed([] { main_window->edit_undo(); }));
                up_redo.push_back(timed([] { main_window->edit_redo(); }));
                main_window->edit_undo();
                // The next run starts from an empty board with no history.
                project.board->undo_stack.clear();
                if (up.back() > limit_ms || up_undo.back() > limit_ms) break;
            }
            close_synthetic_project();
        }
        measured(updates, update, n, up, placed);
        measured(updates, update_undo, n, up_undo, placed);
        measured(updates, update_redo, n, up_redo, placed);

        std::vector<double> del, del_undo, del_redo;
        int left = 0;
        if (n >= 2000 && steps != "update" && !over_limit["delete"]) {
            synthetic_project project;
            build_synthetic_project(n / 500, n, QString(), &project);
            for (int run = 0; run < runs; ++run) {
                main_window->edit_select_all();
                del.push_back(timed([] { main_window->edit_delete(); }));
                left = project.board->components.size();
                del_undo.push_back(timed([] { main_window->edit_undo(); }));
                del_redo.push_back(timed([] { main_window->edit_redo(); }));
                main_window->edit_undo();
                project.board->undo_stack.clear();
                if (del.back() > limit_ms || del_undo.back() > limit_ms || del_redo.back() > limit_ms) break;
            }
            close_synthetic_project();
        }
        if (n >= 2000) {
            measured(deletes, remove, n, del, left);
            measured(deletes, remove_undo, n, del_undo, left);
            measured(deletes, remove_redo, n, del_redo, left);
        }
        std::fprintf(stderr, "%d parts done\n", n);
    }
    std::printf("CPU ms of the main thread, median of %d run(s); xF: growth over the size before\n", runs);
    print_table(updates, {update, update_undo, update_redo});
    print_table(deletes, {remove, remove_undo, remove_redo});
    return 0;
}
