// The text style window on real Info editors: what its controls change, how they
// follow the cursor, and that the formats it sets are kept by the project file.
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/win_style.h"
#include "model/document_kind.h"
#include "support/message_recorder.h"
#include "support/window_documents.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

using namespace ostrel_test;

namespace {

// Runs the style window against text editors, first alone with a local QTextEdit as active_editor,
// then through the main window's Style command with real Info documents. Changes go from a control
// to the text and are read back with format_at(); in the other direction place_cursor() moves the
// cursor and buttons_down() sums up what the window shows. The editor has to be active before the
// window is built, since the window works on the active one. The later tests also follow the
// global style_window through closing, a change of tab and the closing of the project.
QTextCharFormat format_at(QTextEdit* editor, int position)
{
    // The format of the character after the position.
    QTextCursor cursor(editor->document());
    // QTextCursor::charFormat() describes the character before the cursor, hence the step of one:
    // for position 5 in "hello world" the cursor stands at 6 and reads the blank.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// Without an anchor the cursor is just placed; with one, the text from anchor to position is
// selected and the cursor ends at position. place_cursor(notes, 7, 0) selects characters 0 to 6.
void place_cursor(QTextEdit* editor, int position, int anchor = -1)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(anchor < 0 ? position : anchor);
    if (anchor >= 0) cursor.setPosition(position, QTextCursor::KeepAnchor);
    // textCursor() returned a copy, so the editor moves, and sends its signals, only when the
    // cursor is handed back.
    editor->setTextCursor(cursor);
}

// The buttons that are down, in the window's order.
QString buttons_down(const win_style& w)
{
    const QToolButton* all[] = {w.bold_button,   w.italic_button, w.underline_button, w.left_button,
                                w.center_button, w.right_button,  w.justify_button};
    // One letter for each button above, in the same order; the two arrays and the 7 in the loop
    // must change together. Bold and centred text reads "bc".
    const char names[] = "biulcrj";
    QString down;
    for (int i = 0; i < 7; ++i)
        if (all[i]->isChecked()) down += QLatin1Char(names[i]);
    return down;
}

} // namespace

class test_win_style : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void window_looks_as_built()
    {
        QTextEdit editor;
        active_editor = &editor;
        win_style window(nullptr, style_window_flags);
        QCOMPARE(window.windowTitle(), QStringLiteral("Style"));
        QVERIFY(!window.isModal());
        QVERIFY(window.windowFlags().testFlag(Qt::Tool));
        QVERIFY(!window.size_box->isEditable());
        QStringList sizes;
        // The expected items come from Qt's own list of standard sizes, in its order, not from
        // numbers written down here.
        for (int s : QFontDatabase::standardSizes()) sizes << QString::number(s);
        QStringList items;
        for (int i = 0; i < window.size_box->count(); ++i) items << window.size_box->itemText(i);
        QCOMPARE(items, sizes);
        for (QToolButton* b : window.findChildren<QToolButton*>()) {
            QVERIFY(b->isCheckable());
            QVERIFY(b->autoRaise());
            QVERIFY(!b->icon().isNull());
        }
        QCOMPARE(window.findChildren<QToolButton*>().size(), 7);
        // A new editor's paragraph is left-aligned.
        QCOMPARE(buttons_down(window), QStringLiteral("l"));
        // The editor is a local of this test, so the global must not go on pointing to it.
        active_editor = nullptr;
    }

    // With no selection the word under the cursor takes the format, and so does the
    // text typed next; the rest of the line keeps its own.
    void a_change_without_selection_takes_the_word()
    {
        QTextEdit editor;
        editor.setPlainText(QStringLiteral("hello world"));
        active_editor = &editor;
        win_style window(nullptr, style_window_flags);
        // Between "he" and "llo", inside the word and without a selection.
        place_cursor(&editor, 2);
        window.bold_button->click();
        // First and last letter of "hello"; 75 is QFont::Bold on Qt 5's weight scale. The next
        // line takes the blank and both ends of "world", which must stay lighter.
        for (int i : {0, 4}) QCOMPARE(format_at(&editor, i).fontWeight(), 75);
        for (int i : {5, 6, 10}) QVERIFY(format_at(&editor, i).fontWeight() < 75);
        QTest::keyClicks(&editor, QStringLiteral("XY"));
        QCOMPARE(editor.toPlainText(), QStringLiteral("heXYllo world"));
        QCOMPARE(format_at(&editor, 2).fontWeight(), 75);
        QCOMPARE(format_at(&editor, 3).fontWeight(), 75);

        // The two typed letters moved "world" to 8..12, so 10 lies inside it and 9 is its "o".
        place_cursor(&editor, 10);
        window.italic_button->click();
        window.underline_button->click();
        // textActivated() is sent only for a choice by the user, so the test emits it itself, here
        // and for the family.
        emit window.size_box->textActivated(QStringLiteral("18"));
        emit window.family_box->textActivated(QStringLiteral("DejaVu Serif"));
        const QTextCharFormat w = format_at(&editor, 9);
        QVERIFY(w.fontItalic());
        QVERIFY(w.fontUnderline());
        QCOMPARE(w.fontPointSize(), 18.0);
        QCOMPARE(w.fontFamily(), QStringLiteral("DejaVu Serif"));
        // The second word has four new properties but not the bold of the first, and the next
        // check shows that italic did not reach the first word: each change stays in its own word.
        QVERIFY(w.fontWeight() < 75);
        QVERIFY(!format_at(&editor, 2).fontItalic());
        // Pressed again, the button takes the format back off.
        window.italic_button->click();
        QVERIFY(!format_at(&editor, 9).fontItalic());
        // Only italic goes; the underline set by another button remains.
        QVERIFY(format_at(&editor, 9).fontUnderline());
        active_editor = nullptr;
    }

    // The controls follow the cursor: character formats and paragraph alignment.
    void the_controls_follow_the_cursor_data()
    {
        // The positions count through the whole document, where each paragraph end takes one
        // place; 12, 23 and 30 are such ends.
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("down");
        QTest::newRow("bold italic underlined") << 2 << "biul";
        QTest::newRow("plain, left") << 9 << "l";
        QTest::newRow("right paragraph") << 15 << "r";
        QTest::newRow("centred paragraph, bold") << 26 << "bc";
        QTest::newRow("justified paragraph") << 32 << "j";
    }
    void the_controls_follow_the_cursor()
    {
        QFETCH(int, position);
        QFETCH(QString, down);
        QTextEdit editor;
        // "styled plain" 0..11, "right side" 13..22, "centre" 24..29, "justified" 31..39.
        editor.setHtml(
            QStringLiteral("<p><b><i><u>styled</u></i></b> plain</p><p align=\"right\">right side</p>"
                           "<p align=\"center\"><b>centre</b></p><p align=\"justify\">justified</p>"));
        active_editor = &editor;
        // Built while the cursor is still at the start of the text; the moves below must bring the
        // buttons to the expected state.
        win_style window(nullptr, style_window_flags);
        // From somewhere else, so that both signals really fire.
        place_cursor(&editor, position < 20 ? 38 : 1);
        // The stop before lies in a paragraph of another alignment for every row: 38 is justified,
        // for rows 2, 9 and 15; 1 is left-aligned, for 26 and 32. So a window that misses the move
        // keeps a wrong alignment button down.
        place_cursor(&editor, position);
        QCOMPARE(buttons_down(window), down);
        active_editor = nullptr;
    }

    // Weights above 57 show bold (demi-bold included); a size selects the item of its
    // rounded whole size, none when that is not in the list; the family box shows the
    // family the font resolves to.
    void the_character_controls_read_the_format_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("size_text");
        QTest::newRow("normal 12") << 50 << 12.0 << false << "12";
        // The upper edge of what is not bold: 57 leaves the button up, while 63 in the next row
        // presses it.
        QTest::newRow("57 is not bold") << 57 << 14.0 << false << "14";
        QTest::newRow("demi-bold 63 is") << 63 << 10.0 << true << "10";
        QTest::newRow("bold 75, 13.5 pt") << 75 << 13.5 << true << "14";
        // Halves go up: 10.5 selects 11. Rounding to the even neighbour would give 10, which 13.5
        // could not reveal, as it becomes 14 either way.
        QTest::newRow("10.5 pt") << 50 << 10.5 << false << "11";
        QTest::newRow("13.6 pt") << 50 << 13.6 << false << "14";
        // Just under the half, so it goes down to 11.
        QTest::newRow("11.49 pt") << 50 << 11.49 << false << "11";
        QTest::newRow("71.7 pt") << 50 << 71.7 << false << "72";
        QTest::newRow("13 pt, no standard size") << 50 << 13.0 << false << "";
        // 13.4 becomes 13, which is not a standard size; the box must then show nothing and not
        // jump to a neighbour such as 12 or 14.
        QTest::newRow("13.4 pt, rounds to none") << 50 << 13.4 << false << "";
    }
    void the_character_controls_read_the_format()
    {
        QFETCH(int, weight);
        QFETCH(double, size);
        QFETCH(bool, bold);
        QFETCH(QString, size_text);
        QTextEdit editor;
        active_editor = &editor;
        win_style window(nullptr, style_window_flags);
        QTextCharFormat format;
        format.setFontFamily(QStringLiteral("DejaVu Sans"));
        format.setFontWeight(weight);
        format.setFontPointSize(size);
        // The slot is called directly with a made-up format, so the empty editor needs no text and
        // no cursor move.
        window.currentCharFormatChanged(format);
        QCOMPARE(window.bold_button->isChecked(), bold);
        // Both sides must agree: an index below 0 exactly when the row expects no size.
        QCOMPARE(window.size_box->currentIndex() < 0, size_text.isEmpty());
        if (!size_text.isEmpty()) QCOMPARE(window.size_box->currentText(), size_text);
        // QFontInfo names the family really used, which can differ from the one asked for when
        // that is not installed. The expected index is worked out the same way, so the check does
        // not depend on the fonts of the machine.
        const QString resolved = QFontInfo(format.font()).family();
        QCOMPARE(window.family_box->currentIndex(), window.family_box->findText(resolved));
        active_editor = nullptr;
    }

    // Fractional sizes as an Info document holds them: moving the cursor into the text
    // selects the rounded whole size in the window on the screen.
    void a_fractional_size_in_the_text_selects_its_whole_size()
    {
        test_window w;
        w->resize(900, 600);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        open_project(w.window, {DOCUMENT_INFO});
        QTextEdit* notes = active_editor;
        QVERIFY(notes);
        // "half" 0..3, "more" 5..8, "whole" 10..14, "odd" 16..18.
        notes->setHtml(QStringLiteral("<p><span style=\"font-size:10.5pt\">half</span> "
                                      "<span style=\"font-size:13.6pt\">more</span> "
                                      "<span style=\"font-size:18pt\">whole</span> "
                                      "<span style=\"font-size:13pt\">odd</span></p>"));
        // The cursor starts in "whole", at 18 pt, so the first place in the table below is already
        // a change of size.
        place_cursor(notes, 12);
        w->editor_style();
        auto* window = qobject_cast<win_style*>(style_window);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const struct
        {
            int position;
            const char* shown;
        } places[] = {{2, "11"}, {7, "14"}, {12, "18"}, {17, ""}, {2, "11"}};
        for (const auto& place : places) {
            place_cursor(notes, place.position);
            QCOMPARE(window->size_box->currentText(), QString::fromLatin1(place.shown));
            QCOMPARE(window->size_box->currentIndex() < 0, !*place.shown);
        }
        // The size of the text itself stays as it was.
        QCOMPARE(format_at(notes, 1).fontPointSize(), 10.5);
        QApplication::processEvents();
        QVERIFY(window->grab().save(artifact_path(QStringLiteral("text_style_fractional_size.png"))));
    }

    // Bold and centre set on a selection of an Info document are in the project file:
    // after save and open, the text and the window show them.
    void bold_and_centre_survive_save_and_open()
    {
        // Declared before both windows, so the directory and the file in it last until the second
        // window is gone.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("notes.osp"));
        message_recorder messages;
        {
            // This window lives only in the inner block. It is gone before the file is opened, so
            // what the second window shows can only come from the file.
            test_window w;
            open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_INFO});
            w->document_tabs->setCurrentIndex(1);
            // Read after the change of tab, because active_editor follows the current document.
            QTextEdit* notes = active_editor;
            QVERIFY(notes);
            notes->setPlainText(QStringLiteral("Heading of the notes\nBody text"));
            place_cursor(notes, 7, 0); // "Heading"
            w->action_text_style->trigger();
            auto* window = qobject_cast<win_style*>(style_window);
            QVERIFY(window);
            QCOMPARE(window->parentWidget(), w.window);
            QVERIFY(window->isVisible());
            window->bold_button->click();
            // Alignment belongs to the paragraph: though only "Heading" is selected, the whole
            // first line is centred, while bold stays on the seven selected letters.
            window->center_button->click();
            QCOMPARE(buttons_down(*window), QStringLiteral("bc"));
            QVERIFY(w->save_file(path));
        }
        // No message may have come up while saving; the same count after opening covers the
        // loading.
        QCOMPARE(messages.count(), 0);
        test_window w;
        QVERIFY(w->open_file(path));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(info_editors.size(), 1);
        QTextEdit* notes = info_editors.first();
        QCOMPARE(notes->toPlainText(), QStringLiteral("Heading of the notes\nBody text"));
        for (int i : {0, 6}) QCOMPARE(format_at(notes, i).fontWeight(), 75);
        // The blank after "Heading", the "o" of "of" and the "B" that starts the second paragraph,
        // at 21 behind the paragraph end at 20.
        for (int i : {7, 8, 21}) QVERIFY(format_at(notes, i).fontWeight() < 75);
        const QTextBlock heading = notes->document()->firstBlock();
        // alignment() is a set of flags that can also hold a vertical part, so the bit is tested
        // instead of comparing the whole value.
        QVERIFY(heading.blockFormat().alignment() & Qt::AlignHCenter);
        QVERIFY(!(heading.next().blockFormat().alignment() & Qt::AlignHCenter));

        w->document_tabs->setCurrentWidget(notes);
        // Placed before the command, so a newly built window has to read the loaded format by
        // itself; the move to 24 further down, into "Body", checks that it then follows.
        place_cursor(notes, 3);
        w->action_text_style->trigger();
        auto* window = qobject_cast<win_style*>(style_window);
        QVERIFY(window);
        QCOMPARE(buttons_down(*window), QStringLiteral("bc"));
        place_cursor(notes, 24);
        QCOMPARE(buttons_down(*window), QStringLiteral("l"));
    }

    // Each change of the current document ends the window; the next Style command
    // builds one that works on the then current Info document.
    void a_new_document_gets_a_new_window()
    {
        test_window w;
        w->resize(900, 600);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        open_project(w.window, {DOCUMENT_INFO, DOCUMENT_INFO});
        w->document_tabs->setCurrentIndex(0);
        QTextEdit* first = info_editors.at(0);
        QTextEdit* second = info_editors.at(1);
        first->setPlainText(QStringLiteral("first"));
        second->setPlainText(QStringLiteral("second"));
        w->editor_style();
        // A QPointer turns null when its object is destroyed, which lets the test tell a window
        // that was deleted from one that was only hidden.
        QPointer<QWidget> window = style_window;
        QVERIFY(window);
        w->editor_style();
        // A second command while the window is open must not build another one.
        QCOMPARE(style_window, window.data());
        window->close();
        QVERIFY(!window->isVisible());
        w->editor_style();
        // Closing only hides the window: the same object comes back, and the formats set below
        // show that it still works on the first editor.
        QCOMPARE(style_window, window.data());
        QVERIFY(window->isVisible());
        place_cursor(first, 2);
        auto* style = qobject_cast<win_style*>(window.data());
        style->bold_button->click();
        style->center_button->click();
        QCOMPARE(buttons_down(*style), QStringLiteral("bc"));
        QApplication::processEvents();
        QVERIFY(window->grab().save(artifact_path(QStringLiteral("text_style.png"))));

        w->document_tabs->setCurrentIndex(1);
        // A change of tab deletes the window and clears the global, so neither the window nor its
        // style pointer may be used from here on.
        QVERIFY(!window && !style_window);
        w->editor_style();
        auto* fresh = qobject_cast<win_style*>(style_window);
        QVERIFY(fresh);
        place_cursor(second, 2);
        fresh->underline_button->click();
        // The underline lands in the second document alone; a window still tied to the old editor
        // would have changed the first.
        QVERIFY(format_at(second, 0).fontUnderline());
        QVERIFY(!format_at(first, 0).fontUnderline());

        message_recorder messages;
        // The answer is set before file_close(), because a question would come up inside that
        // call. The text is the button's label with its "&".
        messages.answer_text(QStringLiteral("&No"));
        w->file_close();
        QVERIFY(!style_window);
        w->editor_style(); // nothing open: nothing to format
        QVERIFY(!style_window);
    }
};

OSTREL_TEST_MAIN(test_win_style)
#include "test_win_style.moc"
