// The find window on real editors: what Find Next selects, and the window's life in
// the main window, where each change of the current document ends it.
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/win_find_text.h"
#include "model/document_kind.h"
#include "support/message_recorder.h"
#include "support/window_documents.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

using namespace ostrel_test;

namespace {

// "wire" at 2, "Wire" at 10, "wire" inside "wires" at 16.
const char* const sample = "a wire, a Wire, wires";

} // namespace

// Runs Find Next on the fixed sample text in bare QTextEdit editors, then drives the same window
// through the main window. The first tests build the window on the stack with a null parent and an
// editor handed to the constructor, so they need no project and read the result from the editor's
// own cursor. The last test goes through the menu action and follows the global find_text_window,
// which is filled by the action and emptied by a tab change or a close.
class test_win_find_text : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test function and again before each data row, so a row never
    // starts from the globals of the one before.
    void init() { reset_program_state(); }

    // One Find Next from a cursor position: the start of the selected match, or -1 when
    // nothing is found and the cursor stays where it was.
    void find_next_data()
    {
        // Column names and types have to match the QFETCH calls in find_next, and each row streams
        // its values in this order. Offsets count characters of the sample, whose length is 21, so
        // a "from" of 21 is the end of the text.
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("match_case");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("found");
        QTest::newRow("any case finds wire for Wire") << "Wire" << false << false << 0 << 2;
        QTest::newRow("matching case skips wire") << "Wire" << true << false << 0 << 10;
        // The cursor at 3 is already past the start of the match at 2, so the next one is at 10.
        QTest::newRow("upper case text, any case") << "WIRE" << false << false << 3 << 10;
        // With case matched, "Wire" at 10 is passed over and the search reaches 16.
        QTest::newRow("not whole words: inside wires") << "wire" << true << false << 3 << 16;
        // The text runs from the last letter of the first "wire" at 5 to the "W" at 10, across
        // comma and spaces.
        QTest::newRow("more than a word") << "e, a W" << true << false << 0 << 5;
        QTest::newRow("up from the end") << "wire" << false << true << 21 << 16;
        QTest::newRow("up, matching case") << "Wire" << true << true << 21 << 10;
        // From 15, the match at 16 lies ahead and is ignored; the one at 10 ends at 14 and is
        // taken.
        QTest::newRow("up stops before the cursor") << "wire" << false << true << 15 << 10;
        // The only exact "Wire" starts at 10, one before the cursor, so a search that wrapped
        // would find it and fail the row.
        QTest::newRow("down does not wrap") << "Wire" << true << false << 11 << -1;
        QTest::newRow("up does not wrap") << "wire" << false << true << 1 << -1;
        QTest::newRow("no match") << "wiring" << false << false << 0 << -1;
        QTest::newRow("empty text") << "" << false << false << 4 << -1;
    }
    void find_next()
    {
        QFETCH(QString, search);
        QFETCH(bool, match_case);
        QFETCH(bool, up);
        QFETCH(int, from);
        QFETCH(int, found);
        QTextEdit editor;
        editor.setPlainText(QLatin1String(sample));
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(from);
        // textCursor() returns a copy, so the moved cursor has to be set back before the editor
        // starts from it.
        editor.setTextCursor(cursor);
        // Declared after the editor it searches, so it is destroyed first.
        win_find_text window(nullptr, find_text_window_flags, &editor);
        window.search_text->setText(search);
        window.case_sensitive->setChecked(match_case);
        (up ? window.search_up : window.search_down)->setChecked(true);
        window.find_button->click();
        const QTextCursor after = editor.textCursor();
        // A search without a match must leave both the selection empty and the position untouched.
        if (found < 0) {
            QVERIFY(!after.hasSelection());
            QCOMPARE(after.position(), from);
        } else {
            QCOMPARE(after.selectionStart(), found);
            // Compared without case because the selected text keeps the sample's spelling: "WIRE"
            // selects "Wire".
            QCOMPARE(after.selectedText().compare(search, Qt::CaseInsensitive), 0);
        }
    }

    // Find Next goes on from the last match; after the last one it does nothing, and
    // from the start it finds the first again. Return in the text field searches too.
    void repeated_searches_walk_the_matches()
    {
        QTextEdit editor;
        editor.setPlainText(QLatin1String(sample));
        win_find_text window(nullptr, find_text_window_flags, &editor);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClicks(window.search_text, QStringLiteral("wire"));
        QList<int> starts;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(window.search_text, Qt::Key_Return);
            starts << editor.textCursor().selectionStart();
        }
        // The window starts in any case, so "Wire" at 10 counts. The fourth Return finds nothing
        // after 16 and leaves that selection standing.
        QCOMPARE(starts, (QList<int>{2, 10, 16, 16}));
        QVERIFY(window.isVisible());
        editor.moveCursor(QTextCursor::Start);
        window.find_button->click();
        QCOMPARE(editor.textCursor().selectionStart(), 2);
        window.cancel_button->click();
        QVERIFY(!window.isVisible());
        // Cancel hides the window but keeps its text, which is what lets the main window show the
        // same one again.
        QCOMPARE(window.search_text->text(), QStringLiteral("wire"));
    }

    void window_looks_as_built()
    {
        QTextEdit editor;
        win_find_text window(nullptr, find_text_window_flags, &editor);
        QCOMPARE(window.windowTitle(), QStringLiteral("Find Text"));
        QVERIFY(!window.isModal());
        QVERIFY(window.windowFlags().testFlag(Qt::Tool));
        QVERIFY(window.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
        QVERIFY(window.search_text->text().isEmpty());
        QVERIFY(!window.case_sensitive->isChecked());
        QVERIFY(window.search_down->isChecked() && !window.search_up->isChecked());
        QCOMPARE(window.case_sensitive->text(), QStringLiteral("Case sensitive"));
        QCOMPARE(window.findChild<QGroupBox*>()->title(), QStringLiteral("Direction"));
        QCOMPARE(window.find_button->text(), QStringLiteral("Find Next"));
        QCOMPARE(window.cancel_button->text(), QStringLiteral("Cancel"));
        QVERIFY(window.find_button->isDefault());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Measured once the window is exposed, when its layout has settled the size.
        QCOMPARE(window.size(), window.sizeHint());
    }

    // The main window's Find: one window while the document stays current, a new one
    // (empty, Down, any case) bound to the new Info document after a tab change.
    void the_main_window_keeps_one_window_per_document()
    {
        test_window w;
        w->resize(900, 600);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        open_project(w.window, {DOCUMENT_INFO, DOCUMENT_INFO});
        w->document_tabs->setCurrentIndex(0);
        QTextEdit* first = info_editors.at(0);
        QTextEdit* second = info_editors.at(1);
        QCOMPARE(active_editor, first);
        first->setPlainText(QStringLiteral("first notes"));
        second->setPlainText(QStringLiteral("second notes"));

        w->action_text_find->trigger();
        // A QPointer turns null when its object is deleted, so the later checks can tell a
        // destroyed window from a hidden one.
        QPointer<win_find_text> window = qobject_cast<win_find_text*>(find_text_window);
        QVERIFY(window);
        QCOMPARE(window->parentWidget(), w.window);
        QCOMPARE(window->target_editor.data(), first);
        QVERIFY(window->isVisible());
        // Text and direction are changed from their defaults so that a newly built window would
        // show itself by losing them.
        window->search_text->setText(QStringLiteral("notes"));
        window->search_up->setChecked(true);
        window->cancel_button->click();
        w->action_text_find->trigger();
        QCOMPARE(find_text_window, window.data());
        QVERIFY(window->isVisible());
        QCOMPARE(window->search_text->text(), QStringLiteral("notes"));
        // The direction is still Up, so the cursor must stand behind "notes" for the search to
        // reach it.
        first->moveCursor(QTextCursor::End);
        window->find_button->click();
        QCOMPARE(first->textCursor().selectedText(), QStringLiteral("notes"));
        QVERIFY(window->grab().save(artifact_path(QStringLiteral("find_text.png"))));

        w->document_tabs->setCurrentIndex(1);
        // The old window must be gone as an object, and the global pointer must not be left
        // pointing at it.
        QVERIFY(!window);
        QVERIFY(!find_text_window);
        w->action_text_find->trigger();
        window = qobject_cast<win_find_text*>(find_text_window);
        QVERIFY(window);
        QCOMPARE(window->target_editor.data(), second);
        QVERIFY(window->search_text->text().isEmpty());
        QVERIFY(window->search_down->isChecked());
        QVERIFY(!window->case_sensitive->isChecked());
        window->search_text->setText(QStringLiteral("notes"));
        // The direction is Down again and the cursor is at the start, so "notes" is found at 7 in
        // "second notes".
        window->find_button->click();
        QCOMPARE(second->textCursor().selectedText(), QStringLiteral("notes"));

        message_recorder messages;
        // The answer is set before file_close, which would otherwise meet a question about the
        // edited notes with no reply ready.
        messages.answer_text(QStringLiteral("&No"));
        w->file_close();
        QVERIFY(!window && !find_text_window);
        w->editor_find(); // nothing open: nothing to search
        QVERIFY(!find_text_window);
    }
};

OSTREL_TEST_MAIN(test_win_find_text)
#include "test_win_find_text.moc"
