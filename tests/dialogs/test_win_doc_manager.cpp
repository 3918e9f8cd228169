// The documents manager on a real project: rows that mirror the tabs, documents moved,
// renamed, added and removed at once, what reaches the file at the next save, and the
// save question that a change without undo earns.
#include "support/dialog_answers.h"
#include "support/dialog_checks.h"
#include "support/file_dialog_answers.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"
#include "support/window_documents.h"
#include "support/window_texts.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/win_add_document.h"
#include "dialogs/win_doc_manager.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QAction>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

using namespace ostrel_test;

namespace {

win_doc_manager& as_manager(QDialog& d)
{
    // The cast is unchecked, so this may be used only in an answer queued for the documents
    // manager itself.
    return static_cast<win_doc_manager&>(d);
}

QStringList rows(const win_doc_manager& manager)
{
    QStringList texts;
    for (int row = 0; row < manager.list->count(); ++row) texts << manager.list->item(row)->text();
    return texts;
}

// The rename box answered with the text.
void answer_rename(dialog_answers& dialogs, const QString& name)
{
    // Queue this before the rename is triggered, since the box opens during that call. The name is
    // captured by value because the answer runs after this function has returned.
    dialogs.then([name](QDialog& d) {
        auto& input = static_cast<QInputDialog&>(d);
        QCOMPARE(input.windowTitle(), QStringLiteral("Ostrel"));
        QCOMPARE(input.labelText(), QStringLiteral("New name:"));
        input.setTextValue(name);
        input.accept();
    });
}

void select_row(win_doc_manager& manager, int row)
{
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list. It takes the path of a user's click, where setCurrentRow would skip the mouse
    // handling.
    const QRect item = manager.list->visualItemRect(manager.list->item(row));
    QTest::mouseClick(manager.list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    QCOMPARE(manager.list->currentRow(), row);
}

// The context menu's Move Up and Move Down as they are when it opens on the row.
QList<bool> menu_moves(win_doc_manager& manager)
{
    QList<bool> enabled;
    // The timer is armed before the menu opens and fires while popup_menu is still running, so the
    // list is filled before it is returned. Closing the menu there lets popup_menu come back.
    QTimer::singleShot(0, manager.menu, [&] {
        enabled << manager.up_action->isEnabled() << manager.down_action->isEnabled();
        manager.menu->close();
    });
    manager.popup_menu(QPoint());
    return enabled;
}

int count_of(myGraphicsView* view, quint8 kind)
{
    int count = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (object_data* o : view->scene->objects()) count += o->type == kind;
    return count;
}

} // namespace

class test_win_doc_manager : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void init()
    {
        reset_program_state();
        // Each case starts without a project path. The temporary folder belongs to the test
        // object, so all cases share it and it is removed with that object.
        current_path.clear();
        project_dir = dir.path();
    }

    // Two sheets swapped and one renamed: the tabs follow at once, closing asks to save,
    // and the saved file keeps the order, the names and each sheet's drawing.
    void reorder_and_rename_reach_the_file()
    {
        test_window w;
        file_dialog_answers files;
        dialog_answers dialogs;
        message_recorder messages;
        w->file_new_prj();
        // A second sheet, through the Add dialog.
        dialogs.then([](QDialog& d) { as_manager(d).add_button->click(); });
        // The second answer is for the Add dialog, which the click in the first one opens. Both
        // are queued before the manager is started.
        dialogs.then([](QDialog& d) {
            auto& add = static_cast<win_add_document&>(d);
            // The new project already holds Schematic 1, so the name offered is the next number.
            QCOMPARE(add.name_edits[DOCUMENT_SCHEMATIC]->text(), QStringLiteral("Schematic 2"));
            add.ok_button->click();
        });
        w->project_documents_manager();
        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 1", "Board 1", "Info 1", "Schematic 2"}));
        // The added sheet goes behind the last tab and becomes the current one.
        QCOMPARE(w->document_tabs->currentIndex(), 3);
        // The name is given without an extension; the save question further down shows the file as
        // documents.osp.
        files.answer(dir.filePath(QStringLiteral("documents")));
        w->file_save_as();
        QVERIFY(!w->isWindowModified());
        // The two sheets get different contents, one wire against two ellipses, so that after
        // reopening each drawing can be told apart whatever its tab is called.
        add_wire(tab_view(w.window, 0), LAYER_WIRE);
        add_object(tab_view(w.window, 3), OBJ_ELLIPSE, LAYER_NORMAL);
        add_object(tab_view(w.window, 3), OBJ_ELLIPSE, LAYER_NORMAL);

        dialogs.then([&](QDialog& d) {
            win_doc_manager& manager = as_manager(d);
            // The manager opens on the row of the current tab, the sheet added last.
            QCOMPARE(manager.list->currentRow(), 3);
            // Schematic 2 up to the front, then Schematic 1 below the board.
            manager.up_button->click();
            // The selection travels with the moved row, so repeated clicks carry the same document
            // from row 3 to 2, 1 and 0, while the others slide down by one.
            manager.up_button->click();
            manager.up_button->click();
            QCOMPARE(rows(manager), QStringList({"Schematic 2", "Schematic 1", "Board 1", "Info 1"}));
            QVERIFY(!manager.up_button->isEnabled());
            QCOMPARE(menu_moves(manager), QList<bool>({false, true}));
            select_row(manager, 1);
            // Schematic 1 changes places with Board 1, from row 1 to row 2.
            manager.down_button->click();
            QCOMPARE(rows(manager), QStringList({"Schematic 2", "Board 1", "Schematic 1", "Info 1"}));
            QCOMPARE(manager.list->currentRow(), 2);
            QCOMPARE(w->document_tabs->currentIndex(), 2);
            // The view follows its tab: the first schematic stays active although it now stands at
            // index 2.
            QCOMPARE(active_view, schematic_views.first());
            // And renamed.
            answer_rename(dialogs, QStringLiteral("Power"));
            manager.rename_button->click();
            QCOMPARE(rows(manager), QStringList({"Schematic 2", "Board 1", "Power", "Info 1"}));
            QCOMPARE(tab_texts(w.window), QStringList({"Schematic 2", "Board 1", "Power", "Info 1"}));
            QCOMPARE(active_view->name, QStringLiteral("Power"));
            manager.ok_button->click();
        });
        w->project_documents_manager();
        QCOMPARE(dialogs.results.last(), int(QDialog::Accepted));
        // The per-kind list keeps the order in which the sheets were made.
        QCOMPARE(schematic_views.first()->name, QStringLiteral("Power"));
        QVERIFY(w->isWindowModified());

        // The answer has to be waiting before close is called. Cancel makes close return false,
        // and the project stays open for the save below.
        messages.answer_text(QStringLiteral("&Cancel"));
        QVERIFY(!w->close());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text,
                 QStringLiteral("The project documents.osp has been modified. Do you want to save it now?"));

        w->file_save();
        QVERIFY(!w->isWindowModified());
        // Copied before closing, so reopening does not depend on what file_close leaves in the
        // global.
        const QString path = current_path;
        w->file_close();
        // The count is still 1: after the save, closing asks nothing.
        QCOMPARE(messages.count(), 1);
        files.answer(path);
        w->file_open_prj();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 2", "Board 1", "Power", "Info 1"}));
        // Order, names and drawings must agree: Schematic 2 comes first with its two ellipses, and
        // Power comes third with the single wire.
        QCOMPARE(count_of(tab_view(w.window, 0), OBJ_ELLIPSE), 2);
        QCOMPARE(count_of(tab_view(w.window, 0), OBJ_WIRE), 0);
        QCOMPARE(count_of(tab_view(w.window, 2), OBJ_WIRE), 1);
        QCOMPARE(count_of(tab_view(w.window, 2), OBJ_ELLIPSE), 0);
    }

    // Renaming: the row, the tab and the document take the name; the same name again
    // is taken without a word; another document's name, an empty one or a cancelled
    // box change nothing and mark nothing.
    void renaming()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD, DOCUMENT_INFO});
        dialog_answers dialogs;
        message_recorder messages;
        dialogs.then([&](QDialog& d) {
            win_doc_manager& manager = as_manager(d);
            select_row(manager, 2);
            // Row 2 is Info 1, and Board 1 is the name of row 1, so this is refused with a
            // message.
            answer_rename(dialogs, QStringLiteral("Board 1"));
            manager.rename_button->click();
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().text, QStringLiteral("This name is already used in another document"));
            // An empty name is refused silently; the message count checked below stays at 1.
            answer_rename(dialogs, QString());
            manager.rename_button->click();
            dialogs.then([](QDialog& input) { input.reject(); });
            manager.rename_button->click();
            answer_rename(dialogs, QStringLiteral("Info 1"));
            manager.rename_button->click();
            QCOMPARE(rows(manager), QStringList({"Schematic 1", "Board 1", "Info 1"}));
            // Checked after all four attempts, so neither a refusal, a cancel nor the unchanged
            // name may mark the project.
            QVERIFY(!w->isWindowModified());
            QCOMPARE(messages.count(), 1);

            answer_rename(dialogs, QStringLiteral("Notes"));
            // The real rename goes through the menu action, where the attempts above used the
            // button.
            manager.rename_action->trigger();
            QCOMPARE(rows(manager), QStringList({"Schematic 1", "Board 1", "Notes"}));
            manager.ok_button->click();
        });
        w->project_documents_manager();
        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 1", "Board 1", "Notes"}));
        // An info document keeps its name as the editor's object name, where a drawing has it in
        // the view's name.
        QCOMPARE(info_editors.first()->objectName(), QStringLiteral("Notes"));
        QVERIFY(w->isWindowModified());

        dialogs.then([](QDialog& d) {
            // The second manager builds its rows anew, so the new name has to come from the
            // documents and not from the first dialog.
            QCOMPARE(rows(as_manager(d)), QStringList({"Schematic 1", "Board 1", "Notes"}));
            QCOMPARE(as_manager(d).list->currentRow(), 2);
            d.accept();
        });
        w->project_documents_manager();
    }

    // A modified document keeps its mark through a move; the first row can't move up
    // and the last can't move down, by button or by menu.
    void moving_keeps_the_marks_and_the_ends()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD, DOCUMENT_INFO});
        // Board 1 is modified before the manager opens, and its star has to follow it to another
        // tab index.
        edit(tab_view(w.window, 1));
        dialog_answers dialogs;
        dialogs.then([](QDialog& d) {
            win_doc_manager& manager = as_manager(d);
            QCOMPARE(manager.list->currentRow(), 0);
            QVERIFY(!manager.up_button->isEnabled() && manager.down_button->isEnabled());
            // The action is triggered directly, without opening the menu first, and must still
            // leave the first row where it is.
            manager.up_action->trigger();
            QCOMPARE(rows(manager), QStringList({"Schematic 1", "Board 1", "Info 1"}));
            select_row(manager, 2);
            QVERIFY(manager.up_button->isEnabled() && !manager.down_button->isEnabled());
            QCOMPARE(menu_moves(manager), QList<bool>({true, false}));
            // The same at the other end: the last row stays last.
            manager.down_action->trigger();
            QCOMPARE(rows(manager), QStringList({"Schematic 1", "Board 1", "Info 1"}));
            select_row(manager, 1);
            QCOMPARE(menu_moves(manager), QList<bool>({true, true}));
            manager.up_action->trigger();
            // The rows show the plain name, while the tab of the modified board reads "Board 1*".
            QCOMPARE(rows(manager), QStringList({"Board 1", "Schematic 1", "Info 1"}));
            // The icons are checked as well as the texts, because a move has to carry both: the
            // board's icon is now in row 0.
            QCOMPARE(shows(manager.list->item(0)->icon(), QStringLiteral(":/Resources/board.png")), true);
            QCOMPARE(shows(manager.list->item(2)->icon(), QStringLiteral(":/Resources/script.png")), true);
            d.accept();
        });
        w->project_documents_manager();
        QCOMPARE(tab_texts(w.window), QStringList({"Board 1*", "Schematic 1", "Info 1"}));
        QVERIFY(shows(w->document_tabs->tabIcon(0), QStringLiteral(":/Resources/board.png")));
        // The board was selected at row 1 and moved to row 0, so its tab is current and its view
        // active.
        QCOMPARE(w->document_tabs->currentIndex(), 0);
        QCOMPARE(active_view, board_view);
    }

    // Removing: never the last document; another after the question, which names it.
    void removing()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD, DOCUMENT_INFO});
        dialog_answers dialogs;
        message_recorder messages;
        dialogs.then([&](QDialog& d) {
            win_doc_manager& manager = as_manager(d);
            // Checked first, while the list still holds all three documents.
            const QString problems = save_and_check_layout(d, QStringLiteral("dialog_documents_manager.png"));
            QVERIFY2(problems.isEmpty(), qPrintable(problems));
            select_row(manager, 1);
            // Declining must leave the three rows in place and the project unmarked.
            messages.answer_text(QStringLiteral("&No"));
            manager.remove_button->click();
            QCOMPARE(messages.last().text, QStringLiteral("Do you want to definitively remove Board 1?"));
            QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
            QCOMPARE(messages.last().buttons, QStringList({"&Yes", "&No"}));
            QCOMPARE(messages.last().escape_button, -1);
            QCOMPARE(rows(manager).size(), 3);
            QVERIFY(!w->isWindowModified());

            // The same removal is now confirmed, this time through the menu action.
            messages.answer_text(QStringLiteral("&Yes"));
            manager.remove_action->trigger();
            QCOMPARE(rows(manager), QStringList({"Schematic 1", "Info 1"}));
            // With row 1 gone the selection falls on row 0, so the next click removes Schematic 1.
            QCOMPARE(manager.list->currentRow(), 0);
            // The global board pointer has to be reset with the document, or it would still refer
            // to the removed view.
            QVERIFY(board_view == nullptr);
            messages.answer_text(QStringLiteral("&Yes"));
            manager.remove_button->click();
            QCOMPARE(rows(manager), QStringList({"Info 1"}));

            // Earlier questions are dropped, so a count of 1 below means that the error came
            // alone, without a removal question before it.
            messages.clear();
            manager.remove_button->click();
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().title, QStringLiteral("Error"));
            QCOMPARE(messages.last().text, QStringLiteral("Can't erase all documents"));
            QCOMPARE(rows(manager), QStringList({"Info 1"}));
            d.accept();
        });
        w->project_documents_manager();
        QCOMPARE(tab_texts(w.window), QStringList({"Info 1"}));
        // Removal has no undo, so the project itself has to carry the mark that leads to the save
        // question.
        QVERIFY(w->isWindowModified());
    }

    // Only a project has documents to manage.
    void only_projects()
    {
        test_window w;
        dialog_answers dialogs;
        // Called once with nothing open and once with a footprint file. No answer is queued, and
        // the empty title list shows that no dialog came up.
        w->project_documents_manager();
        open_footprint_file(w.window);
        w->project_documents_manager();
        QCOMPARE(dialogs.titles.size(), 0);
        w->close_all_documents();
        open_project(w.window, {DOCUMENT_BOARD});
        w->operation_in_progress = true;
        dialogs.then([&](QDialog& d) {
            // The flag was set just before the call and is already cleared when the manager is on
            // screen, so opening it ends a running operation.
            QVERIFY(!w->operation_in_progress);
            QCOMPARE(d.windowTitle(), QStringLiteral("Documents Manager"));
            d.accept();
        });
        w->project_documents_manager();
        // One title in total: of the three calls, only the one with a project opened the manager.
        QCOMPARE(dialogs.titles.size(), 1);
    }
};

OSTREL_TEST_MAIN(test_win_doc_manager)
#include "test_win_doc_manager.moc"
