// Loads that must stay linear in the size of the file, through the path File > Open
// takes (win_main::open_file) with the window shown:
//   - projects of 1,000, 2,000 and 3,000 empty sheets;
//   - one part with 10,000 to 80,000 pads: a footprint file, a board footprint in a
//     project, and the footprint imported into the part preview.
// Prints the median of the runs for each and the growth from the smallest to the
// largest size (linear: the ratio of the sizes).
// Usage: bench_file_loads [runs=5] [sheets|pads|footprint] [sheet count, for profiling one size]
// ("footprint": the footprint file of 80,000 pads alone, for profiling)
#include "synthetic_board.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "app/win_main_read_target.h"
#include "dialogs/message_box.h"
#include "editor/view.h"
#include "files/container.h"
#include "files/xml_reader.h"
#include "model/component.h"
#include "model/scene.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace {

const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

QByteArray empty_sheets(int sheets)
{
    QByteArray xml = declaration;
    xml += "<!DOCTYPE ostrelproject>\n<ostrelproject version=\"1.4.6\">\n";
    for (int i = 1; i <= sheets; ++i)
        xml += "  <document name=\"Sheet " + QByteArray::number(i) +
               "\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" organization=\"\" title=\"\" "
               "docnum=\"\" rev=\"\" date=\"\">\n  </document>\n";
    xml += "</ostrelproject>\n";
    return xml;
}

// Nodes and pads of one part on a square grid, indented for depth.
QByteArray nodes_and_pads(int pads, const QByteArray& indent)
{
    QByteArray nodes, objects;
    const int columns = 300;
    for (int i = 0; i < pads; ++i) {
        const int x = (i % columns) * 5000 - 750000, y = (i / columns) * 5000 - 750000;
        nodes += indent + "<node index=\"" + QByteArray::number(i) + "\" point=\"" + QByteArray::number(x) + "," +
                 QByteArray::number(y) + "\" />\n";
        objects += indent + "<pad layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"" + QByteArray::number(i) +
                   "\" net=\"0\" number=\"" + QByteArray::number(i % 9999 + 1) +
                   "\" shape=\"R\" width=\"3000\" height=\"3000\" drill=\"1500\" />\n";
    }
    return nodes + objects;
}

QByteArray footprint_file(int pads)
{
    return declaration + QByteArray("<!DOCTYPE ostrelpcbsymbol>\n<ostrelpcbsymbol version=\"1.4.6\">\n"
                                    "  <footprint  idstamp=\"0\" alias=\"J\" name=\"GRID\" value=\"\" "
                                    "footprintlink=\"\">\n") +
           nodes_and_pads(pads, "    ") + "  </footprint>\n</ostrelpcbsymbol>\n";
}

QByteArray board_with_one_footprint(int pads)
{
    // In a project the nodes belong to the document, the pads to the footprint.
    QByteArray all = nodes_and_pads(pads, "    ");
    const int split = all.indexOf("    <pad ");
    return declaration + QByteArray("<!DOCTYPE ostrelproject>\n<ostrelproject version=\"1.4.6\">\n"
                                    "  <document name=\"Board\" type=\"pcb\" origin=\"0,0\">\n") +
           all.left(split) +
           "    <footprint  idstamp=\"1\" alias=\"J\" name=\"J1\" value=\"GRID\" anchorpoint=\"0,0\" "
           "partcount=\"1\" part=\"1\" footprintlink=\"grid.pff\">\n" +
           all.mid(split).replace("    <pad ", "      <pad ") + "    </footprint>\n  </document>\n</ostrelproject>\n";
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
    double wall_ms;
    double cpu_ms;
};

// Medians of runs of the load; before each run prepare() puts the window back to where
// the load starts from.
timing median_of(int runs, const std::function<void()>& prepare, const std::function<bool()>& load)
{
    std::vector<double> wall, cpu;
    for (int run = 0; run < runs; ++run) {
        prepare();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        const double cpu_start = thread_cpu_ms();
        if (!load()) {
            std::fprintf(stderr, "load failed\n");
            std::exit(1);
        }
        wall.push_back(elapsed_ms(t));
        cpu.push_back(thread_cpu_ms() - cpu_start);
        QApplication::processEvents();
    }
    return {median_ms(wall), median_ms(cpu)};
}

void close_all()
{
    main_window->close_all_documents();
}

// Loads a footprint file into the part preview as the library browser does for a board.
bool import_into_preview(const QString& path)
{
    part_preview_scene->clear_objects();
    qDeleteAll(part_preview_view->nodes);
    part_preview_view->nodes.clear();
    part_preview_view->view_clear_components();
    myGraphicsView* const view = active_view;
    myGraphicsScene* const scene = active_scene;
    const quint8 type = file_type;
    active_view = part_preview_view;
    active_scene = part_preview_scene;
    part_preview_view->is_schematic = 0;
    file_type = FILE_PROJECT;
    const bool loaded = xml_sax_handler(window_target()).load(path, true);
    active_view = view;
    active_scene = scene;
    file_type = type;
    return loaded;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    int messages = 0;
    set_message_handler([&messages](const message_request& r) {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        ++messages;
        return 0;
    });
    main_window = new win_main;
    main_window->resize(1200, 800);
    main_window->show();
    QTemporaryDir dir;

    const int sheet_counts[] = {1000, 2000, 3000};
    timing sheet_ms[3] = {};
    if (only.isEmpty() || only == "sheets") std::printf("empty sheets, open (window shown), median of %d:\n", runs);
    const int one_size = argc > 3 ? std::atoi(argv[3]) : 0;
    for (int i = 0; i < 3 && (only.isEmpty() || only == "sheets"); ++i) {
        if (one_size > 0 && sheet_counts[i] != one_size) continue;
        const QString path =
            write_packed(dir, QStringLiteral("sheets_%1.osp").arg(sheet_counts[i]), empty_sheets(sheet_counts[i]));
        sheet_ms[i] = median_of(runs, close_all, [&] { return main_window->open_file(path); });
        std::printf("  %5d sheets: %8.1f ms (CPU %.1f ms)\n", sheet_counts[i], sheet_ms[i].wall_ms,
                    sheet_ms[i].cpu_ms);
    }
    if (only.isEmpty() || only == "sheets")
        std::printf("  growth 1,000 -> 3,000 sheets: x%.2f, CPU x%.2f (linear: x3)\n",
                    sheet_ms[2].wall_ms / sheet_ms[0].wall_ms, sheet_ms[2].cpu_ms / sheet_ms[0].cpu_ms);

    if (only == "footprint") {
        const QString path = write_packed(dir, QStringLiteral("grid.pff"), footprint_file(80000));
        const timing t = median_of(runs, close_all, [&] { return main_window->open_file(path); });
        std::printf("footprint file of 80000 pads: %.1f ms (CPU %.1f ms)\n", t.wall_ms, t.cpu_ms);
        close_all();
        delete main_window;
        return 0;
    }
    const int pad_counts[] = {10000, 20000, 40000, 80000};
    const char* const kinds[] = {"footprint file", "board footprint", "import into the preview"};
    for (int kind = 0; kind < 3 && only != "sheets"; ++kind) {
        std::printf("one part with many pads, %s, median of %d:\n", kinds[kind], runs);
        timing pad_ms[4] = {};
        for (int i = 0; i < 4; ++i) {
            const int pads = pad_counts[i];
            const QString path = kind == 1 ? write_packed(dir, QStringLiteral("board_%1.osp").arg(pads),
                                                          board_with_one_footprint(pads))
                                           : write_packed(dir, QStringLiteral("grid_%1.pff").arg(pads),
                                                          footprint_file(pads));
            if (kind == 2) {
                pad_ms[i] = median_of(runs, [] {}, [&] { return import_into_preview(path); });
            } else {
                pad_ms[i] = median_of(runs, close_all, [&] { return main_window->open_file(path); });
            }
            std::printf("  %6d pads: %8.1f ms (CPU %.1f ms)\n", pads, pad_ms[i].wall_ms, pad_ms[i].cpu_ms);
        }
        std::printf("  growth 10,000 -> 80,000 pads: x%.2f, CPU x%.2f (linear: x8)\n",
                    pad_ms[3].wall_ms / pad_ms[0].wall_ms, pad_ms[3].cpu_ms / pad_ms[0].cpu_ms);
    }
    import_into_preview(write_packed(dir, QStringLiteral("empty.pff"), footprint_file(0)));
    close_all();
    delete main_window;
    main_window = nullptr;
    return messages == 0 ? 0 : 1;
}
