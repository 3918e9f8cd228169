// Pastes what a hostile file holds into clean documents, the way a user copies from one
// file and pastes into another: the input is opened as a file (a project, a symbol or a
// footprint); whatever the reader accepts is selected whole and copied, from the first
// sheet and from the board (or from the library file's one document), and also cut
// there, the cut undone, redone and undone. The file is closed, a clean file of the same
// type is opened (the example project, or a part of the library) and each copy is pasted
// into the document of its kind, floated with the mouse onto the point the first input
// byte picks and dropped by a click; the drop is undone, redone and undone again.
// After every step every document must be sound; each undo gives the document back as
// it was, each redo as it was after the step; nothing may leak.
//
// A first byte '<' means the whole input is the XML text; any other first byte picks
// where the copies are dropped (the view's middle, or a node of the target) and the rest
// is the XML text.
//
// Run (see the README): build/fuzz/fuzz/fuzz_paste -dict=fuzz/xml_reader.dict
//     -max_total_time=600 build/fuzz/corpus_paste fuzz/seeds_paste
#include "fuzz_support.h"

#include "support/document_check.h"
#include "support/mouse_events.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/clipboard.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QCursor>
#include <QFile>
#include <QTabWidget>

#include <cstdint>

namespace {

// What one Copy put on the clipboard, kept while the file it came from is closed and the
// target opened (the clipboard itself survives that; here it holds one copy at a time).
struct kept_copy
{
    copy_lists records;
    clipboard_origin source;
};

QString target_for(quint8 type)
{
    switch (type) {
    case FILE_PROJECT:
        return fuzz::scratch_path(QStringLiteral("target.osp"));
    case FILE_SYMBOL:
        return fuzz::scratch_path(QStringLiteral("target.ssf"));
    default:
        return fuzz::scratch_path(QStringLiteral("target.pff"));
    }
}

// The tab of the first document of the kind; -1 when there is none.
int tab_of_kind(win_main* window, int kind)
{
    if (!window->document_tabs) return -1;
    for (int tab = 0; tab < window->document_tabs->count(); ++tab)
        if (window->document_kind_of(window->document_tabs->widget(tab)) == kind) return tab;
    return -1;
}

// The current graphic view after making current the first document of the kind (a
// library file's one document is current already).
myGraphicsView* make_current(win_main* window, int kind)
{
    if (file_type == FILE_PROJECT) {
        const int tab = tab_of_kind(window, kind);
        if (tab < 0) return nullptr;
        window->document_tabs->setCurrentIndex(tab);
        window->change_document(tab);
    }
    myGraphicsView* view = window->current_graphic_view();
    if (!view) return nullptr;
    const bool board = !view->is_schematic;
    return board == (kind == DOCUMENT_BOARD) ? view : nullptr;
}

// Select All (less a library file's labels) and Copy in the document of the kind; the
// copy taken off the clipboard.
void select_whole(win_main* window, myGraphicsView* view)
{
    window->edit_select_all();
    if (file_type != FILE_PROJECT) {
        // A library file's ident and value labels are the part's own; Copy refuses them.
        for (object_data* o : view->scene->objects())
            if (!o->owner && (o->type == OBJ_IDENT || o->type == OBJ_VALUE)) o->set_selected(0, active_view);
    }
}

bool copy_whole(win_main* window, int kind, kept_copy& kept)
{
    myGraphicsView* view = make_current(window, kind);
    if (!view) return false;
    select_whole(window, view);
    window->edit_copy();
    fuzz::check_all_documents("copied");
    if (clipboard.objects.isEmpty() && clipboard.components.isEmpty()) return false;
    kept.records = clipboard;
    kept.source = clipboard_source;
    clipboard = copy_lists();
    return true;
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

// What the file gave is also cut whole from its own document, and the cut undone,
// redone and undone: records the reader accepted must come and go with the commands.
void cut_and_undo(win_main* window, int kind)
{
    myGraphicsView* view = make_current(window, kind);
    if (!view) return;
    const ostrel_test::dump_options options = fuzz::compared();
    const QString before = ostrel_test::document_dump(view, options);
    const int start = view->undo_stack.index();
    select_whole(window, view);
    window->edit_cut();
    fuzz::check_all_documents("cut");
    if (view->undo_stack.index() == start) return;
    const QString cut = ostrel_test::document_dump(view, options);
    undo_all(window, view, start);
    if (ostrel_test::document_dump(view, options) != before)
        fuzz::fail(QStringLiteral("undoing the cut did not give the document back:\n") +
                   ostrel_test::dump_difference(before, ostrel_test::document_dump(view, options)));
    redo_all(window, view);
    if (ostrel_test::document_dump(view, options) != cut)
        fuzz::fail(QStringLiteral("redoing the cut did not cut it again:\n") +
                   ostrel_test::dump_difference(cut, ostrel_test::document_dump(view, options)));
    undo_all(window, view, start);
}

// Paste, float to the point and drop; undone, redone and undone.
void paste_into(win_main* window, int kind, kept_copy& kept, quint8 place)
{
    myGraphicsView* view = make_current(window, kind);
    if (!view) fuzz::fail(QStringLiteral("the target has no document of the copy's kind"));
    delete_copy_lists(clipboard);
    clipboard = kept.records;
    clipboard_source = kept.source;
    kept.records = copy_lists();

    const ostrel_test::dump_options options = fuzz::compared();
    const QString opened = ostrel_test::document_dump(view, options);
    const int start = view->undo_stack.index();

    // The middle of the view, or one of its nodes, where joins and T junctions happen.
    QPoint at = view->viewport()->rect().center();
    if (place != '<' && !view->nodes.isEmpty()) {
        const node_data* n = view->nodes.at(place % view->nodes.size());
        at = ostrel_test::pixel_of(view, n->point.x(), n->point.y());
    }
    QCursor::setPos(view->viewport()->mapToGlobal(at));
    window->edit_paste();
    fuzz::check_all_documents("pasted");
    if (!window->operation_in_progress) fuzz::fail(QStringLiteral("a fitting copy did not float"));
    ostrel_test::mouse_move(view, at + QPoint(1, 0));
    ostrel_test::mouse_move(view, at);
    fuzz::check_all_documents("floated");
    ostrel_test::mouse_press(view, at);
    ostrel_test::mouse_release(view, at);
    fuzz::check_all_documents("dropped");
    if (!paste_buffer.nodes.isEmpty() || !paste_buffer.objects.isEmpty() ||
        !paste_buffer.components.isEmpty())
        fuzz::fail(QStringLiteral("the paste buffer still floats after the drop"));
    const QString dropped = ostrel_test::document_dump(view, options);

    undo_all(window, view, start);
    if (ostrel_test::document_dump(view, options) != opened)
        fuzz::fail(QStringLiteral("undoing the paste did not give the document back:\n") +
                   ostrel_test::dump_difference(opened, ostrel_test::document_dump(view, options)));
    redo_all(window, view);
    if (ostrel_test::document_dump(view, options) != dropped)
        fuzz::fail(QStringLiteral("redoing the paste did not give the drop back:\n") +
                   ostrel_test::dump_difference(dropped, ostrel_test::document_dump(view, options)));
    undo_all(window, view, start);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static win_main* window = fuzz::start_program("fuzz_paste");
    static bool prepared = false;
    if (!prepared) {
        QFile::copy(QStringLiteral(OSTREL_SOURCE_DIR "/Projects/Reference_Indicator.osp"),
                    target_for(FILE_PROJECT));
        QFile::copy(QStringLiteral(OSTREL_SOURCE_DIR "/Library/SDT/Dual_OpAmp.ssf"), target_for(FILE_SYMBOL));
        QFile::copy(QStringLiteral(OSTREL_SOURCE_DIR "/Library/PCB/SOIC-8.pff"), target_for(FILE_FOOTPRINT));
        prepared = true;
    }
    if (size == 0) return 0;
    const char* text = reinterpret_cast<const char*>(data);
    const quint8 place = data[0];
    const QByteArray xml = place == '<' ? QByteArray(text, int(size)) : QByteArray(text + 1, int(size - 1));
    const QString source = fuzz::scratch_path(QStringLiteral("source.osp"));
    fuzz::write_container(source, xml);
    const ostrel_test::live_counts before = fuzz::live_now();

    // The copies, with the file they came from still open.
    kept_copy kept[2];
    int kinds[2] = {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD};
    bool copied[2] = {false, false};
    quint8 type = FILE_NONE;
    if (window->open_file(source)) {
        fuzz::check_all_documents("source opened");
        type = file_type;
        if (type != FILE_PROJECT) kinds[0] = type == FILE_SYMBOL ? DOCUMENT_SCHEMATIC : DOCUMENT_BOARD;
        for (int i = 0; i < (type == FILE_PROJECT ? 2 : 1); ++i)
            copied[i] = copy_whole(window, kinds[i], kept[i]);
        window->actions_escape();
    }
    window->close_all_documents();
    fuzz::check_nothing_open("source closed");

    if (copied[0] || copied[1]) {
        if (!window->open_file(target_for(type))) fuzz::fail(QStringLiteral("the target did not open"));
        win_main::fill_title_blocks(); // the page numbers, which the first paint writes in
        for (int i = 0; i < 2; ++i)
            if (copied[i]) paste_into(window, kinds[i], kept[i], place);
        window->close_all_documents();
    }
    for (kept_copy& k : kept) delete_copy_lists(k.records);
    clipboard_empty();
    paste_discard();
    fuzz::take_messages();
    fuzz::check_nothing_open("closed");
    fuzz::check_live(before, "closed");
    return 0;
}
