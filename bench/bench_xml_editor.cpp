// Opens the project of the synthetic board (n footprints with two pads, an ident and a
// value each, 5 tracks and 2 vias per footprint) in the XML editor through its Open
// command: the file read and expanded, the text set, and the first screen painted with
// its colours. Prints the median of the runs, of the same without colouring, and of the
// jump to the end of the text, whose lines are coloured as they come into view.
// Usage: bench_xml_editor [footprints=5000] [runs=5]
#include "synthetic_board.h"

#include "app/file_saving.h"
#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/message_box.h"
#include "dialogs/win_xml_editor.h"
#include "files/container.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Lines on screen that the highlighter left without any format: none, once the first
// screen has been painted.
int uncoloured_shown_lines(const QTextEdit& edit)
{
    int lines = 0;
    const QTextBlock last = edit.cursorForPosition(QPoint(0, edit.viewport()->height())).block();
    for (QTextBlock b = edit.cursorForPosition(QPoint(0, 0)).block(); b.isValid(); b = b.next()) {
        if (b.length() > 1 && b.layout()->formats().isEmpty()) ++lines;
        if (b == last) break;
    }
    return lines;
}

} // namespace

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
    build_synthetic_project(0, footprints, QString(), &project);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("board.osp"));
    if (!save_design_file(path, FILE_PROJECT, version_string)) return 1;
    main_window->close_all_documents();
    QFile written(path);
    written.open(QIODevice::ReadOnly);
    QByteArray xml;
    container_unpack(written.readAll(), &xml);
    written.close();

    set_file_dialog_handler([&path](const file_dialog_request&) { return path; });
    // Each run opens the file in a new editor; every second one without colouring, to
    // show what the colouring costs.
    std::vector<double> open_ms, plain_ms, end_ms, plain_end_ms;
    int left_uncoloured = 0;
    for (int run = 0; run < 2 * runs; ++run) {
        const bool coloured = run % 2 == 0;
        win_xml_editor editor(main_window, Qt::Dialog);
        if (!coloured) editor.highlighter->setDocument(nullptr);
        editor.resize(1280, 800);
        editor.show();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        editor.file_open_prj();
        // The first screen, as the user sees it.
        editor.text_edit.viewport()->repaint();
        (coloured ? open_ms : plain_ms).push_back(elapsed_ms(t));
        if (editor.file_name != path) return 1;
        if (coloured) left_uncoloured += uncoloured_shown_lines(editor.text_edit);
        // The last screen, as Ctrl+End shows it.
        QElapsedTimer e;
        e.start();
        editor.text_edit.moveCursor(QTextCursor::End);
        editor.text_edit.viewport()->repaint();
        (coloured ? end_ms : plain_end_ms).push_back(elapsed_ms(e));
        if (coloured) left_uncoloured += uncoloured_shown_lines(editor.text_edit);
        std::fprintf(stderr, "run %d%s: %.0f ms, to the end %.0f ms\n", run / 2 + 1,
                     coloured ? "" : " (no colouring)", (coloured ? open_ms : plain_ms).back(),
                     (coloured ? end_ms : plain_end_ms).back());
    }

    std::printf("board of %d footprints: XML %.1f MB, %d lines; file %.1f MB\n", footprints, xml.size() / 1e6,
                int(xml.count('\n')), QFileInfo(path).size() / 1e6);
    std::printf("open in the XML editor, coloured and painted: median %.0f ms of %d (first %.0f ms)\n",
                median_ms(open_ms), runs, open_ms.front());
    std::printf("the same without colouring: median %.0f ms of %d\n", median_ms(plain_ms), runs);
    std::printf("then to the end of the text, coloured and painted: median %.0f ms of %d (without colouring "
                "%.0f ms)\n",
                median_ms(end_ms), runs, median_ms(plain_end_ms));
    std::printf("lines on screen left uncoloured: %d\n", left_uncoloured);
    close_synthetic_project();
    return messages == 0 ? 0 : 1;
}
