// Update Netlist from four sheets of 500 two-pin symbols (all linked to the shipped
// 0805 footprint) onto an empty board: 2,000 footprints loaded, placed and netted; then
// a second update with nothing changed. Both macros are undone between runs, so each
// run starts from the empty board. Prints the median of each.
// Usage: bench_netlist_update [runs=5]
#include "synthetic_board.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "editor/view.h"

#include <QApplication>
#include <QDialog>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // The report is answered at once: only the update is timed.
    set_dialog_handler([](QDialog& d) {
        d.accept();
        return int(QDialog::Accepted);
    });

    synthetic_project project;
    build_synthetic_project(4, 0, QString(), &project);
    pcb_library_dir = QStringLiteral(OSTREL_SOURCE_DIR "/Library/PCB");
    myGraphicsView* const board = project.board;

    std::vector<double> first, second;
    int placed = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        main_window->documents_update_netlist();
        first.push_back(elapsed_ms(t));
        placed = board->components.size();
        t.start();
        main_window->documents_update_netlist();
        second.push_back(elapsed_ms(t));
        board->undo_stack.undo();
        board->undo_stack.undo();
    }
    std::printf(
        "update of an empty board from 4 sheets x 500 symbols (%d footprints placed): median %.1f ms of %d\n",
        placed, median_ms(first), runs);
    std::printf("second update, nothing changed: median %.1f ms of %d\n", median_ms(second), runs);

    close_synthetic_project();
    return 0;
}
