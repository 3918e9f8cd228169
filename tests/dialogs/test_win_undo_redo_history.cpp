// The undo history: clicking an entry reaches that state through the document's own
// undo stack, three steps back and forward again, the start entry undoing everything;
// every jump leaves nothing selected, and what is pushed afterwards drops the entries
// above the current one.
#include "support/dialog_answers.h"
#include "support/dialog_checks.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_documents.h"
#include "support/window_texts.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/win_undo_redo_history.h"
#include "editor/commands/add_delete.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/object_data.h"
#include "model/tables.h"

#include <QPushButton>
#include <QTabWidget>

using namespace ostrel_test;

namespace {

void click_entry(myUndoView* list, int row)
{
    const QRect entry = list->visualRect(list->model()->index(row, 0));
    QVERIFY(!entry.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
}

win_undo_redo_history& as_history(QDialog& d)
{
    return static_cast<win_undo_redo_history&>(d);
}

// Pushes five edits of the page width, 1001 to 1005.
void five_edits(myGraphicsView* view)
{
    for (int step = 1; step <= 5; ++step) edit(view, 1000 + step);
}

} // namespace

class test_win_undo_redo_history : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void jumps_back_and_forward()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD, DOCUMENT_SCHEMATIC});
        myGraphicsView* view = tab_view(w.window, 0);
        const qint32 start_width = view->page_width;
        five_edits(view);
        object_data* line = ostrel_test::add_object(view, OBJ_POLYLINE, LAYER_SILK_TOP);
        select(view, line);
        w->operation_in_progress = true;

        dialog_answers dialogs;
        dialogs.then([&](QDialog& d) {
            QVERIFY(!w->operation_in_progress);
            myUndoView* list = as_history(d).list;
            QCOMPARE(list->model()->rowCount(), 6);
            QCOMPARE(list->stack(), &view->undo_stack);
            QCOMPARE(list->model()->index(3, 0).data().toString(), QStringLiteral("Page Width"));
            const QString problems = save_and_check_layout(d, QStringLiteral("dialog_undo_redo_history.png"));
            QVERIFY2(problems.isEmpty(), qPrintable(problems));

            // Three steps back.
            click_entry(list, 2);
            QCOMPARE(view->undo_stack.index(), 2);
            QCOMPARE(view->page_width, 1002);
            QVERIFY(view->selected_objects.isEmpty() && !line->selected);
            QCOMPARE(tab_texts(w.window).first(), QStringLiteral("Board 1*"));

            // And forward again.
            select(view, line);
            click_entry(list, 5);
            QCOMPARE(view->undo_stack.index(), 5);
            QCOMPARE(view->page_width, 1005);
            QVERIFY(view->selected_objects.isEmpty());

            // The start entry: nothing left to undo, nothing modified.
            click_entry(list, 0);
            QCOMPARE(view->undo_stack.index(), 0);
            QCOMPARE(view->page_width, start_width);
            QCOMPARE(tab_texts(w.window).first(), QStringLiteral("Board 1"));
            QVERIFY(!w->isWindowModified());
            click_entry(list, 1);
            QCOMPARE(view->page_width, 1001);
            as_history(d).ok_button->click();
        });
        w->edit_undo_redo_history();
        QCOMPARE(dialogs.titles, QStringList({"Undo/Redo History"}));
        QCOMPARE(dialogs.results, QList<int>({QDialog::Accepted}));

        // Later edits go on top of the state reached.
        edit(view, 2000);
        QCOMPARE(view->undo_stack.count(), 2);
        QCOMPARE(view->undo_stack.index(), 2);
    }

    // The editor's own commands: each state reached through the list is the document
    // as it was after that many pushes, whole and linked, with nothing selected.
    void real_commands_reach_every_state()
    {
        const live_counts before = live_now();
        {
            test_window w;
            open_project(w.window, {DOCUMENT_BOARD});
            myGraphicsView* view = active_view;
            dump_options options;
            options.selection = false;
            QStringList dumps = {document_dump(view, options)};
            for (int step = 0; step < 4; ++step) {
                auto* line = new object_data(OBJ_POLYLINE);
                line->layerfrom = line->layerto = LAYER_SILK_TOP;
                line->penwidth = 500;
                line->points = {QPoint(0, step * 10000), QPoint(20000, step * 10000)};
                view->undo_stack.push(new ::add_object(line));
                CHECK_DOCUMENT(view);
                dumps << document_dump(view, options);
            }
            QVERIFY(!view->selected_objects.isEmpty());

            dialog_answers dialogs;
            dialogs.then([&](QDialog& d) {
                myUndoView* list = as_history(d).list;
                for (int row : {1, 4, 0, 3}) {
                    click_entry(list, row);
                    QCOMPARE(view->undo_stack.index(), row);
                    CHECK_DOCUMENT(view);
                    QCOMPARE(dump_difference(dumps[row], document_dump(view, options)), QString());
                    QVERIFY(view->selected_objects.isEmpty());
                }
                d.accept();
            });
            w->edit_undo_redo_history();
            QCOMPARE(dialogs.results, QList<int>({QDialog::Accepted}));
        }
        QCOMPARE(live_now(), before);
    }

    // An empty history shows the start entry only; Ok deselects everything.
    void an_empty_history()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        object_data* line = ostrel_test::add_object(active_view, OBJ_POLYLINE, LAYER_NORMAL);
        select(active_view, line);
        dialog_answers dialogs;
        dialogs.then([](QDialog& d) {
            QCOMPARE(as_history(d).list->model()->rowCount(), 1);
            QVERIFY(as_history(d).ok_button->isDefault());
            QTest::keyClick(&d, Qt::Key_Return);
        });
        w->edit_undo_redo_history();
        QCOMPARE(dialogs.results, QList<int>({QDialog::Accepted}));
        QVERIFY(active_view->selected_objects.isEmpty() && !line->selected);
    }

    // No graphic document current, no history to show: nothing opens.
    void no_graphic_document()
    {
        test_window w;
        dialog_answers dialogs;
        w->edit_undo_redo_history();
        open_project(w.window, {DOCUMENT_INFO});
        w->edit_undo_redo_history();
        QCOMPARE(dialogs.titles.size(), 0);
    }
};

OSTREL_TEST_MAIN(test_win_undo_redo_history)
#include "test_win_undo_redo_history.moc"
