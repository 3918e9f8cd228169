/*
 * Boots one offscreen program for the whole run and turns a failed check into an abort. The state
 * that outlives a single input is the window, the scratch folder and the log of message boxes,
 * each set up on first use. The start has to come before any other use of the scratch folder,
 * whose name is fixed on the first request. Checks read the program's global view lists, filter
 * the checker's findings, and send what remains to the one stop.
 */
#include "fuzz_support.h"

#include "support/document_check.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/message_box.h"
#include "editor/view.h"
#include "files/container.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace fuzz {

namespace {

// Grows with each box shown until it is taken, so a target that runs many inputs must take it
// regularly.
QStringList shown_messages;

QString program_name = QStringLiteral("fuzz");

// Two shapes that the reader keeps as a file gives them, which the checker (made for what
// the editor builds) reports: two terminals on one node, of which the later read is the
// node's terminal, and a wire with both ends on one node, which that node lists twice.
// Both are only let through when the record named is exactly of that shape.
bool kept_from_the_file(const myGraphicsView* view, const QString& problem)
{
    // The captured number is the object's index in the scene's list: "object (kind 5) #7 stands on
    // node #3 at 1,2, whose terminal is another" gives 7. A rewording of the checker's text would
    // end the match, and the problem would then be reported.
    static const QRegularExpression second_terminal(QStringLiteral(
        "^object \\(kind \\d+\\) #(\\d+) stands on node #\\d+ at \\S+, whose terminal is another$"));
    static const QRegularExpression loop_twice(
        QStringLiteral("^node #\\d+ at \\S+ lists object \\(kind 0\\) #(\\d+) twice$"));
    const QVector<object_data*>& objects = view->scene->objects();
    QRegularExpressionMatch m = second_terminal.match(problem);
    if (m.hasMatch()) {
        const int at = m.captured(1).toInt();
        // The index comes from text, so it is bounded before use; out of range keeps the problem.
        if (at < 0 || at >= objects.size()) return false;
        const object_data* o = objects.at(at);
        const object_data* t = o->node1 ? o->node1->terminal : nullptr;
        // The node's terminal must itself stand on that node and be of a type from OBJ_PIN to
        // OBJ_POWER, a test that leans on the order of those constants.
        return t && t != o && t->node1 == o->node1 && t->type >= OBJ_PIN && t->type <= OBJ_POWER;
    }
    m = loop_twice.match(problem);
    if (m.hasMatch()) {
        const int at = m.captured(1).toInt();
        if (at < 0 || at >= objects.size()) return false;
        const object_data* w = objects.at(at);
        // Exactly two entries are excused, one for each end; a third would still be reported.
        return w->type == OBJ_WIRE && w->node1 && w->node1 == w->node2 &&
               w->node1->wires.count(const_cast<object_data*>(w)) == 2;
    }
    return false;
}

QStringList unsound(const myGraphicsView* view)
{
    QStringList problems = ostrel_test::document_problems(view);
    // The filter looks objects up in the scene, so without one the problems stay unfiltered.
    if (view && view->scene)
        problems.erase(std::remove_if(problems.begin(), problems.end(),
                                      [view](const QString& p) { return kept_from_the_file(view, p); }),
                       problems.end());
    return problems;
}

} // namespace

QString scratch_dir()
{
    static const QString dir = [] {
        // In memory where the system has it: the saves sync every file they write.
        const QString base =
            QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QStringLiteral("/tmp");
        // For example /dev/shm/ostrel-fuzz_paste-4242; the process id keeps parallel runs apart.
        const QString path = QStringLiteral("%1/ostrel-%2-%3").arg(base, program_name).arg(::getpid());
        QDir().mkpath(path);
        // Gone when the run ends normally; a run stopped by a finding leaves it to look at.
        static const QByteArray kept = QFile::encodeName(path);
        // The handler reads the static byte array because that was constructed before the
        // registration and so is destroyed after the handler runs; the folder string of the
        // enclosing function is already gone by then.
        std::atexit([] { QDir(QFile::decodeName(kept)).removeRecursively(); });
        return path;
    }();
    return dir;
}

QString scratch_path(const QString& relative)
{
    const QString path = scratch_dir() + QLatin1Char('/') + relative;
    // Only the parent is made: "Library/SDT/.keep" creates Library/SDT but no .keep, and "config"
    // creates nothing beyond the scratch folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

win_main* start_program(const char* name)
{
    static win_main* window = [name] {
        // Set before the first scratch path below, or the folder would be named with the default.
        program_name = QString::fromLatin1(name);
        // QApplication keeps references to these, so they must live as long as it does; the
        // environment must be set before it is constructed, as it picks the platform then.
        static int argc = 1;
        static char* argv[] = {const_cast<char*>(name), nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // A private settings store, so that no run touches the user's.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch_path(QStringLiteral("config"))));
        static QApplication app(argc, argv);
        // OSTREL_FUZZ_MESSAGES=1 prints every box, to see what a replayed input met.
        static const bool print_messages = qEnvironmentVariableIsSet("OSTREL_FUZZ_MESSAGES");
        set_message_handler([](const message_request& request) {
            shown_messages << request.title + QStringLiteral(": ") + request.text;
            if (print_messages) std::fprintf(stderr, "message: %s\n", qPrintable(shown_messages.last()));
            // Answers at once, as if Escape were pressed, or with button 0 where the box has no
            // escape button, so no box waits for a user.
            return request.escape_button >= 0 ? request.escape_button : 0;
        });
        sch_library_dir = scratch_path(QStringLiteral("Library/SDT/.keep"));
        sch_library_dir = QFileInfo(sch_library_dir).absolutePath();
        pcb_library_dir = QFileInfo(scratch_path(QStringLiteral("Library/PCB/.keep"))).absolutePath();
        vector_font_dir = QStringLiteral(OSTREL_SOURCE_DIR "/Internal_Vector_Font");
        auto* w = new win_main;
        main_window = w;
        w->load_vector_font();
        return w;
    }();
    return window;
}

void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write the scratch file ") + path);
}

void write_container(const QString& path, const QByteArray& xml)
{
    write_file(path, container_pack(xml));
}

QStringList take_messages()
{
    QStringList taken;
    taken.swap(shown_messages);
    return taken;
}

void fail(const QString& what)
{
    std::fprintf(stderr, "\n*** %s\n", qPrintable(what));
    std::fflush(stderr);
    std::abort();
}

void check_view(const myGraphicsView* view, const char* step)
{
    if (!view) return;
    const QStringList problems = unsound(view);
    // One arg call fills all three places in a single pass, so a "%1" inside a document name or a
    // problem is not taken for a placeholder.
    if (!problems.isEmpty())
        fail(QStringLiteral("%1: document \"%2\" unsound:\n%3")
                 .arg(QLatin1String(step), view->name, problems.join(QLatin1Char('\n'))));
}

void check_all_documents(const char* step)
{
    for (const myGraphicsView* view : qAsConst(graphic_views)) check_view(view, step);
    check_view(part_preview_view, step);
    // Every gate and footprint link leads to a component of a document.
    QSet<const myComponent*> listed;
    // All components are gathered before any link is tested, since a link may lead to a document
    // later in the list. Links are only compared as addresses, so a dangling one is reported
    // without being followed. The part preview takes no part in this.
    for (const myGraphicsView* view : qAsConst(graphic_views))
        for (const myComponent* c : view->components) listed.insert(c);
    for (const myGraphicsView* view : qAsConst(graphic_views))
        for (const myComponent* c : view->components)
            if (c->link && !listed.contains(c->link))
                fail(QStringLiteral("%1: %2 of %3 is linked to a component that is in no document")
                         .arg(QLatin1String(step), c->name, view->name));
}

ostrel_test::live_counts live_now()
{
    return ostrel_test::live_now();
}

void check_live(const ostrel_test::live_counts& before, const char* step)
{
    const ostrel_test::live_counts now = live_now();
    // Any difference stops the run, in either direction: more records than before means a leak,
    // fewer means something older was deleted.
    if (now == before) return;
    fail(QStringLiteral("%1: live records %2 objects, %3 nodes, %4 components; before %5, %6, %7")
             .arg(QLatin1String(step))
             .arg(now.objects)
             .arg(now.nodes)
             .arg(now.components)
             .arg(before.objects)
             .arg(before.nodes)
             .arg(before.components));
}

ostrel_test::dump_options compared()
{
    ostrel_test::dump_options options = ostrel_test::without_selection();
    options.computed = false;
    return options;
}

void check_nothing_open(const char* step)
{
    // The lists, the board pointer and the file type are separate globals, so each is tested;
    // closing must have reset them all.
    if (!graphic_views.isEmpty() || !schematic_views.isEmpty() || board_view || !info_editors.isEmpty() ||
        file_type != FILE_NONE)
        fail(QStringLiteral("%1: documents left open (file type %2, %3 graphic views)")
                 .arg(QLatin1String(step))
                 .arg(int(file_type))
                 .arg(graphic_views.size()));
}

} // namespace fuzz
