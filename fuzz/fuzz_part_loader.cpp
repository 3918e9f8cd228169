// Feeds hostile library parts through the part loader and on into a document, both ways a
// part gets there. Placing: Insert Component on a sheet (a symbol) or on the board (a
// footprint) of the example project, the part's row made current in the library browser
// (the preview loads it), Add when the preview took it, then clicks that drop it, gate
// by gate for a part of several gates, and Escape. Update Netlist: the part is every
// footprint that the example's sheets name, the board holding none of their footprints,
// and the update adds what fits. Each run ends with everything undone, redone and undone
// again through the window.
// After every step every document and the preview must be sound; each undo gives the
// document back as it was opened, each redo as it was after the drop; nothing may leak.
//
// The first input byte picks the way: bit 0 a footprint on the board (else a symbol on a
// sheet), bit 1 with bit 0 Update Netlist (else placing), bits 2 and 3 one to four
// clicks; the rest is the XML text.
//
// Run (see the README): build/fuzz/fuzz/fuzz_part_loader -dict=fuzz/xml_reader.dict
//     -max_total_time=600 build/fuzz/corpus_part_loader fuzz/seeds_part_loader
#include "fuzz_support.h"

#include "support/document_check.h"
#include "support/mouse_events.h"

#include "app/globals.h"
#include "app/part_preview.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/win_add_component.h"
#include "editor/clipboard.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/document_kind.h"
#include "model/scene.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <cstdint>

namespace {

const QString part_file_name[2] = {QStringLiteral("part.ssf"), QStringLiteral("part.pff")};

// The example's footprints, each of which the netlist target's sheets name.
const QStringList footprint_names = {QStringLiteral("0805.pff"), QStringLiteral("SOIC-8.pff"),
                                     QStringLiteral("HDR-1x2.pff")};

QString library_dir(const char* name)
{
    return QFileInfo(fuzz::scratch_path(QString::fromLatin1(name) + QStringLiteral("/.keep"))).absolutePath();
}

void empty_the_preview()
{
    part_preview_scene->clear_objects();
    qDeleteAll(part_preview_view->nodes);
    part_preview_view->view_clear_components();
}

int tab_of_kind(win_main* window, int kind)
{
    if (!window->document_tabs) return -1;
    for (int tab = 0; tab < window->document_tabs->count(); ++tab)
        if (window->document_kind_of(window->document_tabs->widget(tab)) == kind) return tab;
    return -1;
}

myGraphicsView* make_current(win_main* window, int kind)
{
    const int tab = tab_of_kind(window, kind);
    if (tab < 0) fuzz::fail(QStringLiteral("the example lacks a document"));
    window->document_tabs->setCurrentIndex(tab);
    window->change_document(tab);
    myGraphicsView* view = window->current_graphic_view();
    if (!view) fuzz::fail(QStringLiteral("no current view"));
    return view;
}

void undo_all(win_main* window, myGraphicsView* view, int to_index)
{
    while (view->undo_stack.index() > to_index) {
        const int index = view->undo_stack.index();
        window->edit_undo();
        fuzz::check_all_documents("undone");
        if (view->undo_stack.index() >= index) fuzz::fail(QStringLiteral("an undo did nothing"));
    }
}

void redo_all(win_main* window, myGraphicsView* view)
{
    while (view->undo_stack.canRedo()) {
        const int index = view->undo_stack.index();
        window->edit_redo();
        fuzz::check_all_documents("redone");
        if (view->undo_stack.index() <= index) fuzz::fail(QStringLiteral("a redo did nothing"));
    }
}

// The documents of the project as text, for comparing them before and after: all of
// them, or the one the drops went into.
QString project_dump(const myGraphicsView* only = nullptr)
{
    QString dump;
    const ostrel_test::dump_options options = fuzz::compared();
    for (const myGraphicsView* view : qAsConst(graphic_views))
        if (!only || view == only)
            dump += view->name + QLatin1Char('\n') + ostrel_test::document_dump(view, options);
    return dump;
}

// The same, as the example was opened: every run gives the project back as it found it,
// so the dumps taken the first time serve every run.
QHash<const myGraphicsView*, QString> opened_dumps; // emptied whenever the example opens

const QString& opened_dump(const myGraphicsView* only = nullptr)
{
    auto it = opened_dumps.find(only);
    if (it == opened_dumps.end()) it = opened_dumps.insert(only, project_dump(only));
    return it.value();
}

bool browsed = false;
bool added = false;
QString wanted_row;

// The browser as the user works it: the part's row made current, Add when it loaded.
int choose_part(QDialog& dialog)
{
    auto* browser = qobject_cast<win_add_component*>(&dialog);
    if (!browser) return QDialog::Rejected; // the gate selector: a new component
    browsed = true;
    for (QTreeWidgetItem* row : qAsConst(browser->file_rows)) {
        if (row->text(win_add_component::COLUMN_PATH) != wanted_row || row->parent()) continue;
        browser->tree->setCurrentItem(row);
        break;
    }
    fuzz::check_view(part_preview_view, "previewed");
    if (!browser->accept_button->isEnabled()) {
        browser->reject();
        return QDialog::Rejected;
    }
    browser->accept();
    added = true;

    return browser->result();
}

// The report of Update Netlist is closed by its button.
int close_report(QDialog& dialog)
{

    dialog.accept();
    return QDialog::Accepted;
}

// Insert Component, then clicks where the view shows its middle and a little right of it.
void place(win_main* window, bool board, int clicks)
{
    myGraphicsView* view = make_current(window, board ? DOCUMENT_BOARD : DOCUMENT_SCHEMATIC);
    const QString& opened = opened_dump(view);
    const int start = view->undo_stack.index();
    const QPoint middle = view->viewport()->rect().center();
    QCursor::setPos(view->viewport()->mapToGlobal(middle));

    browsed = added = false;
    wanted_row = part_file_name[board];
    const dialog_handler previous = set_dialog_handler(choose_part);
    window->action_add_component->trigger();
    set_dialog_handler(previous);
    if (!browsed) fuzz::fail(QStringLiteral("Insert Component opened no browser"));
    fuzz::check_all_documents("added");
    if (!added) {
        if (window->operation_in_progress) fuzz::fail(QStringLiteral("a part not added floats"));
        if (project_dump(view) != opened) fuzz::fail(QStringLiteral("a part not added changed the project"));
        return;
    }
    if (!window->operation_in_progress) fuzz::fail(QStringLiteral("an added part does not float"));
    for (int i = 0; i < clicks; ++i) {
        const QPoint at = middle + QPoint(40 * i, 0);
        ostrel_test::mouse_move(view, at);
        fuzz::check_all_documents("floated");
        ostrel_test::mouse_press(view, at);
        ostrel_test::mouse_release(view, at);
        fuzz::check_all_documents("dropped");
    }
    window->actions_escape();
    fuzz::check_all_documents("escaped");
    if (!paste_buffer.nodes.isEmpty() || !paste_buffer.objects.isEmpty() ||
        !paste_buffer.components.isEmpty())
        fuzz::fail(QStringLiteral("the paste buffer floats after Escape"));
    const QString dropped = project_dump(view);

    undo_all(window, view, start);
    if (project_dump(view) != opened)
        fuzz::fail(QStringLiteral("undoing the drops did not give the project back:\n") +
                   ostrel_test::dump_difference(opened, project_dump(view)));
    redo_all(window, view);
    if (project_dump(view) != dropped)
        fuzz::fail(QStringLiteral("redoing the drops did not give them back:\n") +
                   ostrel_test::dump_difference(dropped, project_dump(view)));
    undo_all(window, view, start);
}

// The board's footprints deleted, so that Update Netlist brings footprints back from
// the library: the hostile part, under every footprint name the sheets give.
void update_netlist(win_main* window)
{
    myGraphicsView* view = make_current(window, DOCUMENT_BOARD);
    const QString& opened = opened_dump();
    const int start = view->undo_stack.index();
    view->view_deselect_all();
    const QList<myComponent*> footprints = view->components;
    for (myComponent* c : footprints) c->set_selected(1, active_view);
    window->edit_delete();
    fuzz::check_all_documents("footprints deleted");
    if (!view->components.isEmpty()) fuzz::fail(QStringLiteral("the board kept footprints"));

    const dialog_handler previous = set_dialog_handler(close_report);
    window->action_update_netlist->trigger();
    set_dialog_handler(previous);
    fuzz::check_all_documents("updated");
    const QString updated = project_dump();
    undo_all(window, view, start);
    if (project_dump() != opened)
        fuzz::fail(QStringLiteral("undoing the update did not give the project back:\n") +
                   ostrel_test::dump_difference(opened, project_dump()));
    redo_all(window, view);
    if (project_dump() != updated)
        fuzz::fail(QStringLiteral("redoing the update did not give it back:\n") +
                   ostrel_test::dump_difference(updated, project_dump()));
    undo_all(window, view, start);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static win_main* window = fuzz::start_program("fuzz_part_loader");
    static const QString example = fuzz::scratch_path(QStringLiteral("example.osp"));
    static const QString placing_footprints = pcb_library_dir;
    static const QString netlist_footprints = library_dir("Netlist");
    static bool prepared = false;
    if (!prepared) {
        QFile::copy(QStringLiteral(OSTREL_SOURCE_DIR "/Projects/Reference_Indicator.osp"), example);
        // The devices of a symbol name footprints of the real library.
        for (const QString& name :
             QDir(QStringLiteral(OSTREL_SOURCE_DIR "/Library/PCB")).entryList(QDir::Files))
            QFile::copy(QStringLiteral(OSTREL_SOURCE_DIR "/Library/PCB/") + name,
                        placing_footprints + QLatin1Char('/') + name);
        prepared = true;
    }
    if (size == 0) return 0;
    // The example stays open from run to run (opening it costs more than the rest of a
    // run): each run undoes all it did, which the dumps check, and then forgets its
    // history, so that the records counted alive are the project's again.
    if (graphic_views.isEmpty()) {
        if (!window->open_file(example)) fuzz::fail(QStringLiteral("the example project did not open"));
        win_main::fill_title_blocks(); // the page numbers, which the first paint writes in
        opened_dumps.clear();
    }
    const quint8 mode = data[0];
    const bool board = mode & 1;
    const bool netlist = board && (mode & 2);
    const int clicks = 1 + ((mode >> 2) & 3);
    const QByteArray xml(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    const ostrel_test::live_counts before = fuzz::live_now();

    if (netlist) {
        for (const QString& name : footprint_names)
            fuzz::write_container(netlist_footprints + QLatin1Char('/') + name, xml);
        pcb_library_dir = netlist_footprints;
        // A footprint that does not load is only reported by the update, as every other
        // file that does not load: the update runs for those that do.
        if (load_part_file(netlist_footprints + QLatin1Char('/') + footprint_names.first(), FILE_PROJECT,
                           false))
            update_netlist(window);
    } else {
        const QString dir = board ? placing_footprints : sch_library_dir;
        // A symbol's devices find only the real footprints, whatever ran before.
        QFile::remove(placing_footprints + QLatin1Char('/') + part_file_name[1]);
        fuzz::write_container(dir + QLatin1Char('/') + part_file_name[board], xml);
        pcb_library_dir = placing_footprints;
        place(window, board, clicks);
    }
    pcb_library_dir = placing_footprints;
    window->forget_changes();
    empty_the_preview();
    clipboard_empty();
    paste_discard();
    fuzz::take_messages();
    fuzz::check_live(before, "undone and forgotten");
    return 0;
}
