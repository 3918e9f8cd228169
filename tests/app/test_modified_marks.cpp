// Undo and redo through the window, and what the window shows as modified: the undo
// and redo texts, each tab's "*" from its own document, the window's mark, and changes
// made without undo.
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_documents.h"
#include "support/window_texts.h"

#include "app/document_kind.h"
#include "app/globals.h"
#include "model/settings_table.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "app/wire_pen_width.h"
#include "editor/view.h"
#include "model/scene.h"

#include <QAction>
#include <QTabWidget>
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
