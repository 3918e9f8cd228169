// Writes the example project (Projects/) and the small part library (Library/SDT,
// Library/PCB) that ship with Ostrel, made with the program's own model and writer, so
// that they always load in the program that reads them.
//
//   make_examples [ROOT]
//
// ROOT is the checkout (default: the current directory); its Internal_Vector_Font gives
// the text sizes. The settings store used while writing is a private temporary one.
#include "example_project.h"
#include "parts.h"

#include "app/file_saving.h"
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool write_symbol(win_main& window, const symbol_kind& kind, const QString& path)
{
    window.close_all_documents();
    file_type = FILE_SYMBOL;
    window.add_document(0, QString::fromLatin1(kind.alias) + QStringLiteral("***"));
    myComponent* part = active_view->library_component;
    part->alias = QLatin1String(kind.alias);
    part->name = part->alias + QStringLiteral("***");
    part->value = QStringLiteral("Value");
    part->devices = QLatin1String(kind.devices);
    part->ungatedpins = QLatin1String(kind.ungated);
    part->partcount = kind.gates;
    part->part = 1;
    part->pinnumbervisible = kind.numbers_visible ? 1 : 0;
    part->pinnamevisible = 0;
    placement p{active_view, active_scene, nullptr, QPoint(0, 0), false, 0};
    draw_symbol(kind, p);
    bound_everything();
    const bool written = save_design_file(path, FILE_SYMBOL, version_string);
    window.close_all_documents();
    return written;
}

bool write_footprint(win_main& window, const footprint_kind& kind, const QString& path)
{
    window.close_all_documents();
    file_type = FILE_FOOTPRINT;
    window.add_document(1, QStringLiteral("U***"));
    placement p{active_view, active_scene, nullptr, QPoint(0, 0), false, 0};
    draw_footprint(kind, p);
    bound_everything();
    const bool written = save_design_file(path, FILE_FOOTPRINT, version_string);
    window.close_all_documents();
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window reads and writes the settings store; the user's own must stay as it is.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);

    const QString root =
        QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath()).absolutePath();
    version_string = QStringLiteral("1.4.6");
    vector_font_dir = root + QStringLiteral("/Internal_Vector_Font");
    sch_library_dir = root + QStringLiteral("/Library/SDT");
    pcb_library_dir = root + QStringLiteral("/Library/PCB");
    if (!QDir(vector_font_dir).exists()) {
        std::fprintf(stderr, "make_examples: no font folder %s\n", qPrintable(vector_font_dir));
        return 1;
    }
    const QString projects = root + QStringLiteral("/Projects");
    for (const QString& dir : {sch_library_dir, pcb_library_dir, projects}) QDir().mkpath(dir);

    bool ok = true;
    {
        win_main window;
        main_window = &window;
        for (const symbol_kind* kind : symbol_kinds)
            ok =
                write_symbol(window, *kind, sch_library_dir + QLatin1Char('/') + QLatin1String(kind->file)) &&
                ok;
        for (const footprint_kind* kind : footprint_kinds)
            ok = write_footprint(window, *kind,
                                 pcb_library_dir + QLatin1Char('/') + QLatin1String(kind->file)) &&
                 ok;
        ok = write_example_project(&window, projects + QStringLiteral("/Reference_Indicator.osp")) && ok;
        main_window = nullptr;
    }
    std::printf("%s: %s\n", ok ? "written" : "FAILED", qPrintable(root));
    return ok ? 0 : 1;
}
