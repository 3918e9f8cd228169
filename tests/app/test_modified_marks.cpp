// Undo and redo through the window, and what the window shows as modified: the undo
// and redo texts, each tab's "*" from its own document, the window's mark (also while a
// route or a Move drag holds its macro open), and changes made without undo.
#include "support/dialog_answers.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/mouse_events.h"
#include "support/test_main.h"
#include "support/window_documents.h"
#include "support/window_texts.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "app/wire_pen_width.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/clearance.h"
#include "model/component.h"
#include "model/document_kind.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QAction>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>

using namespace ostrel_test;

namespace {

QTextEdit* info_editor(win_main* w, int tab)
{
    return static_cast<QTextEdit*>(w->document_tabs->widget(tab));
}

void type_text(QTextEdit* editor, const QString& text)
{
    QTextCursor cursor(editor->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

// Whether the board's tab and the window show the board modified (both, or neither).
bool board_marked(win_main* w)
{
    const int tab = w->document_tabs->indexOf(board_view);
    const bool tab_marked = w->document_tabs->tabText(tab).endsWith(QLatin1Char('*'));
    if (tab_marked != w->isWindowModified()) qWarning("the tab and the window disagree");
    return tab_marked && w->isWindowModified();
}

int wire_count(const myGraphicsView* v)
{
    int n = 0;
    for (const object_data* o : v->scene->objects()) n += o->type == OBJ_WIRE;
    return n;
}

// The first pad of the component with that ident.
object_data* pad_of(myGraphicsView* v, const QString& ident)
{
    for (object_data* o : v->scene->objects())
        if (o->type == OBJ_PAD && o->node1 && o->owner && o->owner->name == ident) return o;
    return nullptr;
}

} // namespace

class test_modified_marks : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    // An edit marks its own sheet and the window; undoing it makes both plain again,
    // while another modified sheet keeps the window marked.
    void marks_across_two_sheets()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        w->setWindowTitle(QStringLiteral("New Project.osp[*] - Ostrel"));
        myGraphicsView* sheet1 = tab_view(w.window, 0);
        myGraphicsView* sheet2 = tab_view(w.window, 1);
        const qint32 page_width = sheet1->page_width;
        QVERIFY(!w->isWindowModified());

        edit(sheet1);
        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 1*", "Schematic 2", "Board 1"}));
        QVERIFY(w->isWindowModified());

        // The other sheet has nothing to undo; its undo does nothing to sheet 1.
        w->document_tabs->setCurrentIndex(1);
        QCOMPARE(active_view, sheet2);
        QVERIFY(!w->action_undo->isEnabled());
        w->edit_undo();
        QCOMPARE(sheet1->undo_stack.index(), 1);

        w->document_tabs->setCurrentIndex(0);
        QVERIFY(w->action_undo->isEnabled());
        w->edit_undo();
        QCOMPARE(sheet1->page_width, page_width);
        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 1", "Schematic 2", "Board 1"}));
        QVERIFY(!w->isWindowModified());

        // Redo marks again; with both sheets edited, undoing one keeps the window marked.
        w->edit_redo();
        QCOMPARE(sheet1->page_width, 12345);
        edit(sheet2);
        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 1*", "Schematic 2*", "Board 1"}));
        w->edit_undo();
        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 1", "Schematic 2*", "Board 1"}));
        QVERIFY(w->isWindowModified());
    }

    // A history that changes while another document is current (the netlist update
    // changing the board while a sheet is shown) marks its own tab, not the current one,
    // and leaves the current document's undo action alone.
    void a_background_edit_marks_its_own_tab()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        QCOMPARE(active_view, tab_view(w.window, 0));
        edit(board_view);
        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 1", "Board 1*"}));
        QVERIFY(w->isWindowModified());
        QVERIFY(!w->action_undo->isEnabled());
        QCOMPARE(w->action_undo->text(), QStringLiteral("Undo "));
    }

    // A document named with a trailing "*" is not taken for a modified one.
    void a_star_in_a_name_is_no_mark()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC});
        myGraphicsView* odd = tab_view(w.window, 1);
        odd->name = QStringLiteral("Odd*");
        edit(tab_view(w.window, 0));
        w->edit_undo();
        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 1", "Odd*"}));
        QVERIFY(!w->isWindowModified());
    }

    // QUndoStack can undo nothing while a macro is open, but the document holds what
    // the macro took: the board's mark stays through a route from its first committed
    // segment to its end and through a Move-mode drag from its detach to the release,
    // and goes only when everything is undone back to the saved state. On the example
    // project: with Update Netlist first, as users do; straight from the file, where the
    // first segment is what marks the board; and saved after the route, where the drag's
    // cutting of the new track is what marks it.
    void the_mark_stays_through_a_route_and_a_move_drag_data()
    {
        QTest::addColumn<bool>("update_netlist");
        QTest::addColumn<bool>("save_after_route");
        QTest::newRow("after Update Netlist") << true << false;
        QTest::newRow("from the opened file") << false << false;
        QTest::newRow("saved after the route") << false << true;
    }
    void the_mark_stays_through_a_route_and_a_move_drag()
    {
        QFETCH(bool, update_netlist);
        QFETCH(bool, save_after_route);
        QTemporaryDir saved;
        const live_counts before_all = live_now();
        {
            test_window w;
            pcb_library_dir = source_path(QStringLiteral("Library/PCB"));
            {
                message_recorder opening;
                QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
                QCOMPARE(opening.count(), 0);
            }
            myGraphicsView* v = board_view;
            QVERIFY(v);
            w->document_tabs->setCurrentWidget(v);
            QCOMPARE(active_view, v);
            QVERIFY(!board_marked(w.window));
            if (update_netlist) {
                dialog_answers answers;
                answers.then_accept(); // the report
                w->documents_update_netlist();
                QVERIFY(v->undo_stack.index() > 0);
                QVERIFY(board_marked(w.window));
                CHECK_DOCUMENT(v);
            }
            object_data* r1 = pad_of(v, QStringLiteral("R1"));
            QVERIFY(r1);
            const QPoint start = r1->node1->point;
            v->resize(800, 600);
            v->setTransform(QTransform::fromScale(0.01, 0.01));
            v->centerOn(start);
            const int wires_before = wire_count(v);
            // Only the route's own marks are looked at here, not what the checks ask.
            realtime_drc = 0;
            message_recorder messages;

            // A route of two segments from R1's pad to free points, ended by Escape.
            v->view_set_mode(TOOL_CONNECTION);
            v->active_layer = LAYER_COPPER_TOP;
            mouse_move(v, pixel_of(v, start.x(), start.y()));
            mouse_click(v, start.x(), start.y());
            QVERIFY(w->operation_in_progress);
            QCOMPARE(board_marked(w.window), update_netlist);
            const QPoint corner(start.x() + 10000, start.y());
            const QPoint end(start.x() + 10000, start.y() + 10000);
            mouse_move(v, pixel_of(v, corner.x(), corner.y()));
            mouse_click(v, corner.x(), corner.y());
            QVERIFY(v->route_macro_open);
            QVERIFY(!v->undo_stack.canUndo());
            QVERIFY(board_marked(w.window));
            mouse_move(v, pixel_of(v, end.x(), end.y()));
            QVERIFY(board_marked(w.window));
            mouse_click(v, end.x(), end.y());
            QVERIFY(board_marked(w.window));
            w->action_escape->trigger();
            QVERIFY(!v->route_macro_open);
            QVERIFY(board_marked(w.window));
            CHECK_DOCUMENT(v);
            if (save_after_route) {
                QVERIFY(w->save_file(saved.filePath(QStringLiteral("routed.osp"))));
                QVERIFY(!board_marked(w.window));
            }

            // R1 dragged in Move Mode: the first step away cuts the new track loose from
            // its pad inside the open "Move" macro.
            drag_mode = 0;
            v->view_set_mode(TOOL_SELECT);
            v->view_deselect_all();
            r1->owner->set_selected(1, active_view);
            v->view_collect_selected_nodes();
            mouse_move(v, pixel_of(v, start.x(), start.y()));
            mouse_press(v, pixel_of(v, start.x(), start.y()));
            QVERIFY(w->operation_in_progress);
            // A press changes nothing yet.
            QCOMPARE(board_marked(w.window), !save_after_route);
            mouse_move(v, pixel_of(v, start.x(), start.y() - 5000), Qt::LeftButton);
            mouse_move(v, pixel_of(v, start.x(), start.y() - 10000), Qt::LeftButton);
            QVERIFY(v->move_macro_open);
            QVERIFY(!v->undo_stack.canUndo());
            QVERIFY(board_marked(w.window));
            mouse_release(v, pixel_of(v, start.x(), start.y() - 10000));
            QVERIFY(!v->move_macro_open);
            QVERIFY(!w->operation_in_progress);
            QCOMPARE(r1->node1->point, QPoint(start.x(), start.y() - 10000));
            QVERIFY(board_marked(w.window));
            CHECK_DOCUMENT(v);
            QCOMPARE(messages.count(), 0);

            // Undone step by step: marked until the saved state is back.
            QVERIFY(v->undo_stack.index() >= (save_after_route ? 1 : 2));
            while (v->undo_stack.index() > 0) {
                QVERIFY(board_marked(w.window));
                QVERIFY(w->action_undo->isEnabled());
                w->edit_undo();
                CHECK_DOCUMENT(v);
            }
            QVERIFY(!board_marked(w.window));
            QVERIFY(!w->isWindowModified());
            QCOMPARE(r1->node1->point, start);
            QCOMPARE(wire_count(v) > wires_before, save_after_route);
            w->edit_redo();
            QVERIFY(board_marked(w.window));
            w->edit_undo();
            QVERIFY(!board_marked(w.window));
        }
        QCOMPARE(live_now(), before_all);
    }

    void undo_and_redo_texts()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* sheet = active_view;
        QCOMPARE(w->action_undo->text(), QStringLiteral("Undo "));
        QVERIFY(!w->action_undo->isEnabled());
        QCOMPARE(w->action_redo->text(), QStringLiteral("Redo "));
        QVERIFY(!w->action_redo->isEnabled());

        edit(sheet);
        QCOMPARE(w->action_undo->text(), QStringLiteral("Undo Page Width"));
        QVERIFY(w->action_undo->isEnabled());
        w->edit_undo();
        QCOMPARE(w->action_undo->text(), QStringLiteral("Undo "));
        QVERIFY(!w->action_undo->isEnabled());
        QCOMPARE(w->action_redo->text(), QStringLiteral("Redo Page Width"));
        QVERIFY(w->action_redo->isEnabled());
    }

    // Undo takes away the selection before the step, and with no document or an empty
    // history it does nothing.
    void undo_deselects_first()
    {
        test_window w;
        w->edit_undo();
        w->edit_redo();
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* sheet = active_view;
        object_data* wire = add_wire(sheet, LAYER_WIRE);
        edit(sheet);
        select(sheet, wire);
        QCOMPARE(sheet->selected_objects.size(), 1);
        w->edit_undo();
        QVERIFY(sheet->selected_objects.isEmpty());
        QVERIFY(!wire->selected);
        QVERIFY(sheet->updatesEnabled());
    }

    void library_files_mark_the_window()
    {
        {
            test_window w;
            open_symbol_file(w.window, 1);
            edit(active_view);
            QVERIFY(w->isWindowModified());
            w->edit_undo();
            QVERIFY(!w->isWindowModified());
        }
        {
            test_window w;
            open_footprint_file(w.window);
            edit(active_view);
            QVERIFY(w->isWindowModified());
            QCOMPARE(w->action_undo->text(), QStringLiteral("Undo Page Width"));
            w->edit_undo();
            QVERIFY(!w->isWindowModified());
        }
    }

    // With an Info document current, undo takes back its typing and no graphic step.
    void info_documents_undo_their_own_text()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_INFO});
        myGraphicsView* sheet = tab_view(w.window, 0);
        edit(sheet);
        w->document_tabs->setCurrentIndex(1);
        QTextEdit* editor = info_editor(w.window, 1);
        QCOMPARE(active_editor, editor);
        QVERIFY(!w->action_undo->isEnabled());

        type_text(editor, QStringLiteral("notes"));
        QVERIFY(w->action_undo->isEnabled());
        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 1*", "Info 1*"}));

        w->edit_undo();
        QCOMPARE(editor->toPlainText(), QString());
        QCOMPARE(sheet->undo_stack.index(), 1);
        QCOMPARE(sheet->page_width, 12345);
        QVERIFY(!w->action_undo->isEnabled());
        QVERIFY(w->action_redo->isEnabled());
        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 1*", "Info 1"}));

        w->edit_redo();
        QCOMPARE(editor->toPlainText(), QStringLiteral("notes"));
    }

    // The wire width reaches every wire of every sheet without a command, and the file
    // is marked modified: the widths are saved with it. forget_changes (after a save)
    // clears every mark and history.
    void wire_width_for_all_sheets()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        object_data* a = add_wire(tab_view(w.window, 0), LAYER_WIRE);
        object_data* b = add_wire(tab_view(w.window, 1), LAYER_WIRE);
        object_data* track = add_wire(board_view, LAYER_COPPER_TOP);
        a->penwidth = b->penwidth = 1000;
        track->penwidth = 777;
        sch_pen_width_wire = 2200;
        a->update_bounds(active_view, file_type);
        const QRect narrow = a->bounds;

        apply_wire_pen_width();
        QCOMPARE(a->penwidth, 2200.0);
        QCOMPARE(b->penwidth, 2200.0);
        QCOMPARE(track->penwidth, 777.0);
        QVERIFY(a->bounds.height() > narrow.height());
        for (myGraphicsView* view : graphic_views) QCOMPARE(view->undo_stack.count(), 0);
        QVERIFY(w->isWindowModified());
        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 1", "Schematic 2", "Board 1"}));

        edit(tab_view(w.window, 1));
        w->forget_changes();
        QVERIFY(!w->isWindowModified());
        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 1", "Schematic 2", "Board 1"}));
        for (myGraphicsView* view : graphic_views) QCOMPARE(view->undo_stack.count(), 0);
        QVERIFY(!w->action_undo->isEnabled());

        // Nothing to change: nothing marked.
        apply_wire_pen_width();
        QVERIFY(!w->isWindowModified());
    }
};

OSTREL_TEST_MAIN(test_modified_marks)
#include "test_modified_marks.moc"
