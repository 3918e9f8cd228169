// The Add dialog of the documents manager: the names it proposes, the one board a
// project may have, a name that is taken, and the new document as the current tab.
#include "support/dialog_answers.h"
#include "support/dialog_checks.h"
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

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

using namespace ostrel_test;

namespace {

// The cast is unchecked, so it holds only in an answer that runs for the Add dialog. The answers
// are queued in the order the dialogs open: the manager's first, then this one.
win_add_document& as_add(QDialog& d)
{
    return static_cast<win_add_document&>(d);
}

// Reads hidden edits too, since text() does not depend on visibility. The list is in kind order,
// as name_edits is indexed by the DOCUMENT_ constants.
QStringList proposals(const win_add_document& add)
{
    QStringList names;
    for (QLineEdit* edit : add.name_edits) names << edit->text();
    return names;
}

// isVisible() is false for every child of a dialog that is not on screen, so this tells the kinds
// apart only while the dialog is open, that is, from inside an answer.
QList<bool> shown_edits(const win_add_document& add)
{
    QList<bool> shown;
    for (QLineEdit* edit : add.name_edits) shown << edit->isVisible();
    return shown;
}

} // namespace

// The first test builds the dialog directly and reads it without showing it. The other two go
// through the manager, because visibility, Return and closing need a dialog that is really
// running.
class test_win_add_document : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, so documents and editors held in globals do
    // not leak from one test into the next.
    void init() { reset_program_state(); }

    void proposals_and_the_one_board()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD, DOCUMENT_INFO});
        {
            win_add_document add(w.window, modal_dialog_flags);
            QCOMPARE(add.windowTitle(), QStringLiteral("Add"));
            QCOMPARE(proposals(add), QStringList({"Schematic 2", "Board 2", "Info 2"}));
            QVERIFY(add.kind_buttons[DOCUMENT_SCHEMATIC]->isChecked());
            // The board kind still gets a proposal, "Board 2"; only its button is disabled while
            // the project has a board.
            QVERIFY(!add.kind_buttons[DOCUMENT_BOARD]->isEnabled());
            QCOMPARE(add.kind_buttons[DOCUMENT_INFO]->text(), QStringLiteral("New Info"));
            QCOMPARE(add.kind_buttons[DOCUMENT_INFO]->iconSize(), QSize(24, 22));
            QVERIFY(add.name_edits[0]->alignment() & Qt::AlignRight);
        }
        // Index 1 is the board, the second kind passed to open_project. With it gone "Board 1" is
        // free again, so the new dialog proposes number 1 and not 2.
        w->remove_document(1);
        win_add_document add(w.window, modal_dialog_flags);
        QVERIFY(add.kind_buttons[DOCUMENT_BOARD]->isEnabled());
        QCOMPARE(add.name_edits[DOCUMENT_BOARD]->text(), QStringLiteral("Board 1"));
    }

    // One name edit shows, the checked kind's; each keeps what was typed.
    void switching_kinds_keeps_the_names()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        dialog_answers dialogs;
        // The click returns only after the Add dialog has closed, so the next answer runs nested
        // inside this one.
        dialogs.then([](QDialog& d) { static_cast<win_doc_manager&>(d).add_button->click(); });
        dialogs.then([](QDialog& d) {
            win_add_document& add = as_add(d);
            QCOMPARE(shown_edits(add), QList<bool>({true, false, false}));
            add.name_edits[0]->setText(QStringLiteral("Power"));
            add.kind_buttons[DOCUMENT_INFO]->click();
            QCOMPARE(shown_edits(add), QList<bool>({false, false, true}));
            // click() does nothing on a disabled button, so this step relies on the project having
            // been opened without a board.
            add.kind_buttons[DOCUMENT_BOARD]->click();
            QCOMPARE(shown_edits(add), QList<bool>({false, true, false}));
            const QString problems = save_and_check_layout(d, QStringLiteral("dialog_add_document.png"));
            QVERIFY2(problems.isEmpty(), qPrintable(problems));
            add.kind_buttons[DOCUMENT_SCHEMATIC]->click();
            QCOMPARE(shown_edits(add), QList<bool>({true, false, false}));
            QCOMPARE(add.name_edits[0]->text(), QStringLiteral("Power"));
            add.cancel_button->click();
        });
        w->project_documents_manager();
        QCOMPARE(dialogs.titles, QStringList({"Documents Manager", "Add"}));
        QCOMPARE(dialogs.results.first(), int(QDialog::Rejected));
        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 1"}));
        QVERIFY(!w->isWindowModified());
    }

    // A name any document has is refused and the dialog stays; a free one makes the
    // document, current in the tabs and in the manager's list.
    void names_taken_and_free()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD, DOCUMENT_INFO});
        dialog_answers dialogs;
        message_recorder messages;
        // A QCOMPARE that fails in an answer leaves only that lambda; the test function itself
        // carries on after the dialogs close.
        dialogs.then([&](QDialog& d) {
            auto& manager = static_cast<win_doc_manager&>(d);
            manager.add_action->trigger();
            // trigger() has come back with the second answer finished, so the three opened
            // documents have become four and the new one is row 3.
            QCOMPARE(manager.list->count(), 4);
            QCOMPARE(manager.list->currentRow(), 3);
            QCOMPARE(manager.list->currentItem()->text(), QStringLiteral("Notes"));
            d.accept();
        });
        dialogs.then([&](QDialog& d) {
            win_add_document& add = as_add(d);
            // The name of an info document goes into the schematic's edit, which shows that the
            // clash is looked for across kinds.
            add.name_edits[0]->setText(QStringLiteral("Info 1"));
            // Return is sent to the dialog itself, which passes it on to its default button.
            QTest::keyClick(&d, Qt::Key_Return);
            QVERIFY(d.isVisible());
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().text, QStringLiteral("This name is already used in another document"));
            QCOMPARE(add.name_edits[0]->text(), QStringLiteral("Info 1"));
            add.kind_buttons[DOCUMENT_INFO]->click();
            add.name_edits[DOCUMENT_INFO]->setText(QStringLiteral("Notes"));
            add.ok_button->click();
            QVERIFY(!d.isVisible());
        });
        w->project_documents_manager();
        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 1", "Board 1", "Info 1", "Notes"}));
        QCOMPARE(w->document_tabs->currentIndex(), 3);
        // The new editor is last in info_editors, after that of "Info 1", and carries the
        // document's name as its object name.
        QCOMPARE(active_editor, info_editors.last());
        QCOMPARE(active_editor->objectName(), QStringLiteral("Notes"));
        QVERIFY(w->isWindowModified());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here,
// after the definition.
OSTREL_TEST_MAIN(test_win_add_document)
#include "test_win_add_document.moc"
