// The XML editor on real design files: loading through the container, editing with
// key presses, saving atomically, the save question, and the colouring of the text.
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/win_find_text.h"
#include "dialogs/win_xml_editor.h"
#include "editor/view.h"
#include "files/container.h"
#include "model/component.h"
#include "support/dialog_answers.h"
#include "support/file_contents.h"
#include "support/file_dialog_answers.h"
#include "support/file_size_limit.h"
#include "support/message_recorder.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

using namespace ostrel_test;

namespace {

// The attributes of one component as they stand in the example project. Tests search for this
// exact text to replace the value, so it must keep the attribute order and spacing of the file.
const char* const c1_value = "name=\"C1\" value=\"100n\"";

// True only when the file opened and took every byte. An empty array succeeds as well, as zero
// bytes written equal its size, and leaves an empty file; the "empty" row below depends on that.
// An existing file is truncated first.
bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The format the highlighter gave the character at position in the block.
QTextCharFormat format_at(const QTextBlock& block, int position)
{
    // A syntax highlighter puts its formats in the block's layout and not in the text's own
    // character formats, so they have to be read here. A range is half open: start 6 and length 11
    // cover positions 6 to 16.
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (position >= r.start && position < r.start + r.length) return r.format;
    // A default format has no foreground property, which is how the tests recognise a character
    // without colour.
    return QTextCharFormat();
}

// Selects the text in the editor, as the user would by mouse, and types over it.
void type_over(QTextEdit& edit, const QString& old_text, const QString& new_text)
{
    // The search starts at the top, takes the first match and ignores case. It works within one
    // block, so the text given must not span lines.
    QTextCursor cursor = edit.document()->find(old_text);
    QVERIFY(!cursor.isNull());
    // The cursor found holds the match as its selection, so the first key replaces the whole of it
    // and the others follow. The edit goes through the key handling and the undo stack like a
    // user's.
    edit.setTextCursor(cursor);
    QTest::keyClicks(&edit, new_text);
}

// Appends a comment of random text, a megabyte in lines of 76 characters: its container
// is far above any small file size limit.
void append_incompressible(QTextEdit& edit)
{
    // The size is a multiple of three, so base64 needs no padding: 786432 bytes become 1048576
    // characters. Each carries six bits of noise, so compression cannot bring the text much below
    // the 768 KiB it started from.
    QByteArray random(768 * 1024, '\0');
    // A fixed seed gives the same bytes in every run, so a failure can be repeated. It must not be
    // zero: the shifts and exclusive-ors below would then yield zero for ever, and the text would
    // compress to almost nothing.
    quint32 state = 2463534242u;
    for (char& c : random) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = char(state);
    }
    // Standard base64 has no hyphen in its alphabet, so the text can neither close the comment
    // early nor put a double hyphen inside it, which XML forbids.
    const QByteArray base64 = random.toBase64();
    QString comment = QStringLiteral("\n<!--\n");
    // The last piece may be shorter, as mid stops at the end: 1048576 characters make 13797 full
    // lines and one of four characters.
    for (int i = 0; i < base64.size(); i += 76)
        comment += QLatin1String(base64.mid(i, 76)) + QLatin1Char('\n');
    comment += QStringLiteral("-->\n");
    // A cursor of its own leaves the editor's cursor where it was, yet the insertion still counts
    // as a modification and can be undone. A comment after the root element keeps the document
    // well formed.
    QTextCursor cursor(edit.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(comment);
}

} // namespace

// All tests share one temporary folder that lives as long as this object, so files of earlier
// tests and rows are still there. A test that lists the folder has to compare with a listing of
// its own taken beforehand.
class test_win_xml_editor : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    // A fresh copy of the example project in the test folder.
    QString example_copy(const QString& name = QStringLiteral("Reference_Indicator.osp"))
    {
        const QString path = dir_.filePath(name);
        // QFile::copy refuses to overwrite, so the copy left by an earlier test or data row has to
        // go first. For a name not used yet the removal fails without effect.
        QFile::remove(path);
        if (!QFile::copy(source_path(QStringLiteral("Projects/Reference_Indicator.osp")), path))
            return QString();
        // The copy takes over the permissions of its source. From a read-only source tree it would
        // be read-only too, and the tests that write to it would fail for the wrong reason.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // Loads the file into the editor through its Open command.
    static bool open_in(win_xml_editor& editor, const QString& path, int kind = FILE_PROJECT)
    {
        // The answer is queued before the command runs, because the command asks for the file at
        // once. The kind picks the command and nothing else: it need not agree with the extension
        // or the contents, and several tests open the example project as a footprint.
        file_dialog_answers files;
        files.answer(path);
        if (kind == FILE_PROJECT) editor.file_open_prj();
        if (kind == FILE_SYMBOL) editor.file_open_ssf();
        if (kind == FILE_FOOTPRINT) editor.file_open_pff();
        // One dialog exactly, and the name taken over: a refused file leaves the former name in
        // place and so gives false, unless that same file was already loaded.
        return files.count() == 1 && editor.file_name == path;
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows do not
    // inherit program state from one another.
    void init() { reset_program_state(); }

    void before_a_file_nothing_can_be_edited()
    {
        win_xml_editor editor(nullptr, modal_dialog_flags);
        QCOMPARE(editor.windowTitle(), QStringLiteral("XML Editor"));
        QVERIFY(!editor.text_edit.isEnabled());
        QVERIFY(!editor.action_save->isEnabled());
        QVERIFY(!editor.action_save_as->isEnabled());
        // Paste and Find are still enabled at this point. Their state is settled when the Edit
        // menu opens, so the test calls that handler itself and then finds both disabled.
        QVERIFY(editor.action_paste->isEnabled());
        QVERIFY(editor.action_find->isEnabled());
        editor.menu_edit_open();
        QVERIFY(!editor.action_paste->isEnabled());
        QVERIFY(!editor.action_find->isEnabled());
        QCOMPARE(editor.text_edit.lineWrapMode(), QTextEdit::NoWrap);
        QCOMPARE(editor.text_edit.document()->defaultFont().pointSize(), 12);
        const QSize screen = QGuiApplication::primaryScreen()->size();
        // The multiplication comes before the division, and the order shows in the rounding: a
        // width of 1024 gives 4096 / 5 = 819, while 4 * (1024 / 5) would be 816.
        QCOMPARE(editor.minimumSize(), QSize(4 * screen.width() / 5, 4 * screen.height() / 5));

        QStringList file_texts, edit_texts;
        for (QAction* a : editor.file_menu->actions()) file_texts << a->text();
        for (QAction* a : editor.edit_menu->actions()) edit_texts << a->text();
        QCOMPARE(file_texts, (QStringList{"Open Project", "Open Schematic Symbol", "Open PCB Footprint", "",
                                          "Save", "Save &As...", "", "Exit"}));
        QCOMPARE(edit_texts, (QStringList{"Undo", "Redo", "", "Cut", "Copy", "Paste", "", "Find"}));
    }

    // The example project, edited by keys in the editor and saved, opens in the main
    // window with the change.
    void an_edited_example_opens_with_the_change()
    {
        const QString path = example_copy();
        QVERIFY(!path.isEmpty());
        win_xml_editor editor(nullptr, modal_dialog_flags);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        message_recorder messages;
        QVERIFY(open_in(editor, path));
        QCOMPARE(messages.count(), 0);
        // The editor must show the unpacked bytes unchanged. Any character lost or converted on
        // loading would be written back by the next save.
        QCOMPARE(editor.text_edit.toPlainText().toUtf8(), unpacked(path));
        // The [*] is Qt's placeholder: it stays in the title string, and the window shows an
        // asterisk there only while it is marked as modified. That mark is therefore checked
        // separately.
        QCOMPARE(editor.windowTitle(), QStringLiteral("Reference_Indicator.osp[*] - XML Editor"));
        QVERIFY(editor.text_edit.isEnabled());
        QVERIFY(editor.action_save_as->isEnabled());
        QVERIFY(!editor.action_save->isEnabled());
        QVERIFY(!editor.action_undo->isEnabled());
        QVERIFY(!editor.isWindowModified());
        QCOMPARE(editor.file_kind, quint8(FILE_PROJECT));
        QCOMPARE(editor.row_label->text(), QStringLiteral("Row 1"));
        QCOMPARE(editor.column_label->text(), QStringLiteral("Column 1"));
        editor.menu_edit_open();
        QVERIFY(editor.action_find->isEnabled());
        QCOMPARE(editor.action_paste->isEnabled(), editor.text_edit.canPaste());
        QVERIFY(!editor.action_cut->isEnabled() && !editor.action_copy->isEnabled());

        type_over(editor.text_edit, QLatin1String(c1_value), QStringLiteral("name=\"C1\" value=\"220n\""));
        QVERIFY(editor.isWindowModified());
        QVERIFY(editor.action_save->isEnabled());
        QVERIFY(editor.action_undo->isEnabled());
        // Shift with Left selects the last character typed, which enables Cut and Copy. Right
        // without Shift then drops the selection and they are disabled again.
        QTest::keyClick(&editor.text_edit, Qt::Key_Left, Qt::ShiftModifier);
        QVERIFY(editor.action_cut->isEnabled() && editor.action_copy->isEnabled());
        QTest::keyClick(&editor.text_edit, Qt::Key_Right);
        QVERIFY(!editor.action_copy->isEnabled());
        const QTextCursor at = editor.text_edit.textCursor();
        // Qt counts blocks and positions from zero, the labels from one: a cursor at block 0,
        // position 0 reads as Row 1, Column 1.
        QCOMPARE(editor.row_label->text(), QStringLiteral("Row %1").arg(at.blockNumber() + 1));
        QCOMPARE(editor.column_label->text(), QStringLiteral("Column %1").arg(at.positionInBlock() + 1));
        // The edit must lie below the first line, or the return of the label to Row 1 after saving
        // would prove nothing.
        QVERIFY(at.blockNumber() > 0);

        // A successful save clears the undo history and puts the cursor back at the start, besides
        // ending the modified state. A failed save must do none of this, as
        // a_failed_save_keeps_the_old_file checks.
        editor.action_save->trigger();
        QCOMPARE(messages.count(), 0);
        QVERIFY(!editor.isWindowModified());
        QVERIFY(!editor.action_save->isEnabled());
        QVERIFY(!editor.action_undo->isEnabled());
        QCOMPARE(editor.text_edit.textCursor().position(), 0);
        QCOMPARE(editor.row_label->text(), QStringLiteral("Row 1"));
        QCOMPARE(unpacked(path), editor.text_edit.toPlainText().toUtf8());

        test_window w;
        // The main window reads the saved file by its own loading code, so this checks more than
        // the editor's agreement with itself.
        QVERIFY(w->open_file(path));
        QCOMPARE(messages.count(), 0);
        QStringList c1_values;
        for (const myGraphicsView* sheet : schematic_views)
            for (const myComponent* c : sheet->components)
                if (c->name == QLatin1String("C1")) c1_values << c->value;
        // Comparing the whole list also fixes the number of matches: a second C1 on any sheet, or
        // none, fails here as much as a wrong value does.
        QCOMPARE(c1_values, QStringList{"220n"});
    }

    // A file that holds no container is refused with its message; the editor keeps the
    // file it had, its kind and its title, and nothing else is asked or shown.
    void a_file_without_container_is_refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain XML") << QByteArray(
            "<?xml version=\"1.0\"?>\n<ostrelproject version=\"1.4.6\" />\n");
        QTest::newRow("empty") << QByteArray();
        // The length is passed explicitly because the bytes begin with zeros, at which a C string
        // would end. After the zlib header 0x78 0x9c only two bytes follow, so unpacking has to
        // fail.
        QTest::newRow("zlib header, broken stream")
            << container_encode(QByteArray("\0\0\0\x20\x78\x9c\x01\x02", 8));
    }
    void a_file_without_container_is_refused()
    {
        QFETCH(QByteArray, bytes);
        const QString bad = dir_.filePath(QStringLiteral("bad.osp"));
        QVERIFY(write_file(bad, bytes));
        const QString good = example_copy(QStringLiteral("good.pff"));
        win_xml_editor editor(nullptr, modal_dialog_flags);
        // A footprint is loaded first and the refused file is then opened as a project. The two
        // kinds differ, so a kind changed before the contents were checked would show up below.
        QVERIFY(open_in(editor, good, FILE_FOOTPRINT));
        const QString text = editor.text_edit.toPlainText();

        message_recorder messages;
        file_dialog_answers files;
        files.answer(bad);
        editor.file_open_prj();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Error"));
        QCOMPARE(messages.last().text, QStringLiteral("The file %1 is not an Ostrel file.").arg(bad));
        QCOMPARE(files.count(), 1);
        QCOMPARE(editor.text_edit.toPlainText(), text);
        QCOMPARE(editor.file_name, good);
        QCOMPARE(editor.file_kind, quint8(FILE_FOOTPRINT));
        QCOMPARE(editor.windowTitle(), QStringLiteral("good.pff[*] - XML Editor"));
        QVERIFY(!editor.isWindowModified());
        QCOMPARE(file_bytes(bad), bytes);

        // The same before any file: the editor stays empty and disabled.
        win_xml_editor fresh(nullptr, modal_dialog_flags);
        // Each queued answer serves one dialog, so the second editor needs its own. The recorder
        // is still the same one, which is why its count goes on to 2.
        files.answer(bad);
        fresh.file_open_ssf();
        QCOMPARE(messages.count(), 2);
        QVERIFY(!fresh.text_edit.isEnabled());
        QVERIFY(fresh.text_edit.toPlainText().isEmpty());
        QVERIFY(!fresh.action_save_as->isEnabled());
        QCOMPARE(fresh.windowTitle(), QStringLiteral("XML Editor"));
    }

    // Two real failures, also for root: Save over the loaded file while no file may grow
    // past 64 KiB (the write of a megabyte fails as on a full disk), and Save As into a
    // "folder" that is a regular file (the temporary file cannot be made). Either way the message shows,
    // the old file keeps every byte, nothing is left beside it, and the editor still
    // holds the edits under the old name, ready to retry.
    void a_failed_save_keeps_the_old_file_data()
    {
        // The limit counts only for Save; the Save As row fails through its path and leaves it at
        // zero. The 512 bytes are less than the example's own container, so that row fails without
        // the added text.
        QTest::addColumn<bool>("save_as");
        QTest::addColumn<qint64>("size_limit");
        QTest::addColumn<bool>("large");
        QTest::newRow("Save, file size limit") << false << qint64(64 * 1024) << true;
        // A small file on a full disk: the short write that once left an empty file.
        QTest::newRow("Save, small file, full disk") << false << qint64(512) << false;
        QTest::newRow("Save As, folder is a file") << true << qint64(0) << true;
    }
    void a_failed_save_keeps_the_old_file()
    {
        QFETCH(bool, save_as);
        QFETCH(qint64, size_limit);
        QFETCH(bool, large);
        const QString path = example_copy();
        const QByteArray old_bytes = file_bytes(path);
        const QString not_a_folder = dir_.filePath(QStringLiteral("plain_file"));
        QVERIFY(write_file(not_a_folder, "x"));
        // Listed once the copy and the plain file exist, so that afterwards any difference is
        // something the failed save left behind or removed.
        const QStringList before = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        win_xml_editor editor(nullptr, modal_dialog_flags);
        QVERIFY(open_in(editor, path));
        type_over(editor.text_edit, QLatin1String(c1_value), QStringLiteral("name=\"C1\" value=\"330n\""));
        if (large) append_incompressible(editor.text_edit);
        QVERIFY(editor.isWindowModified());

        message_recorder messages;
        // For Save As the target is "plain_file/copy.osp". No file can be created below a regular
        // file, whatever rights the user has.
        const QString target = save_as ? not_a_folder + QStringLiteral("/copy.osp") : path;
        if (save_as) {
            file_dialog_answers files;
            files.answer(target);
            editor.action_save_as->trigger();
            QCOMPARE(files.count(), 1);
        } else {
            // The limit lasts only for this block. It has to be gone before the retry below, which
            // writes the same large text and must succeed.
            file_size_limit limit(static_cast<rlim_t>(size_limit));
            QVERIFY(limit.active());
            editor.action_save->trigger();
        }
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
        const QString prefix = QStringLiteral("Cannot write file %1:\n").arg(target);
        QVERIFY2(messages.last().text.startsWith(prefix), qPrintable(messages.last().text));
        // At least two characters must follow the line break, and the last is a full stop. A
        // message with an empty reason, ending in the stop alone, would fail here.
        QVERIFY(messages.last().text.size() > prefix.size() + 1);
        QVERIFY(messages.last().text.endsWith(QLatin1Char('.')));
        QCOMPARE(file_bytes(path), old_bytes);
        QCOMPARE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(file_bytes(not_a_folder), QByteArray("x"));
        // After a failed Save As the editor must not have adopted the new name, or the retry
        // through Save would go to the path that cannot be written.
        QCOMPARE(editor.file_name, path);
        QCOMPARE(editor.windowTitle(), QStringLiteral("Reference_Indicator.osp[*] - XML Editor"));
        QVERIFY(editor.isWindowModified());
        QVERIFY(editor.action_save->isEnabled());
        QVERIFY(editor.action_undo->isEnabled());
        QVERIFY(editor.text_edit.toPlainText().contains(QStringLiteral("value=\"330n\"")));

        // The retry succeeds.
        editor.action_save->trigger();
        QCOMPARE(messages.count(), 1);
        QVERIFY(unpacked(path).contains("value=\"330n\""));
        QVERIFY(!editor.isWindowModified());
    }

    // The question before another file replaces modified text. Escape answers Cancel,
    // so that it keeps the edits; Yes goes on only when the save worked.
    void opening_over_modified_text_asks_first_data()
    {
        // The answer is the text of the button to press. The next column makes the save fail, and
        // the last two tell whether the open dialog appears and whether the edit reaches the file.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("save_fails");
        QTest::addColumn<bool>("asks_for_file");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Cancel") << "&Cancel" << false << false << false;
        QTest::newRow("No") << "&No" << false << true << false;
        QTest::newRow("Yes") << "&Yes" << false << true << true;
        QTest::newRow("Yes, save fails") << "&Yes" << true << false << false;
    }
    void opening_over_modified_text_asks_first()
    {
        QFETCH(QString, answer);
        QFETCH(bool, save_fails);
        QFETCH(bool, asks_for_file);
        QFETCH(bool, saved);
        const QString path = example_copy();
        const QByteArray old_bytes = file_bytes(path);
        win_xml_editor editor(nullptr, modal_dialog_flags);
        QVERIFY(open_in(editor, path));
        type_over(editor.text_edit, QLatin1String(c1_value), QStringLiteral("name=\"C1\" value=\"470n\""));
        // Without the added text the container might fit below the limit set further down, and the
        // save meant to fail would succeed.
        if (save_fails) append_incompressible(editor.text_edit);

        message_recorder messages;
        messages.answer_text(answer);
        // No answer is queued, so the open dialog counts as cancelled whenever it appears. This is
        // why the text stays even after No.
        file_dialog_answers files;
        {
            // The pointer lets one row have the limit and the others none, while the block still
            // ends it before the files are read and checked.
            std::unique_ptr<file_size_limit> limit;
            if (save_fails) limit.reset(new file_size_limit(64 * 1024));
            editor.file_open_pff();
        }
        QVERIFY(messages.count() >= 1);
        const message_request& question = messages.messages.first();
        QCOMPARE(question.title, QStringLiteral("Ostrel"));
        QCOMPARE(question.icon, QMessageBox::Warning);
        QCOMPARE(question.text,
                 QStringLiteral("The file Reference_Indicator.osp has been modified. Do you want "
                                "to save it now?"));
        QCOMPARE(question.buttons, (QStringList{"&Yes", "&No", "&Cancel"}));
        QCOMPARE(question.default_button, 0);
        QCOMPARE(question.escape_button, 2); // Escape keeps the edits
        // When the save fails, its error message follows the question. The open dialog must then
        // not appear, since loading another file would discard the edits that were not saved.
        QCOMPARE(messages.count(), save_fails ? 2 : 1);
        QCOMPARE(files.count(), asks_for_file ? 1 : 0);
        // The open dialog was cancelled: the text, modified or saved, stays.
        QVERIFY(editor.text_edit.toPlainText().contains(QStringLiteral("value=\"470n\"")));
        QCOMPARE(editor.file_name, path);
        QCOMPARE(unpacked(path).contains("value=\"470n\""), saved);
        if (!saved) QCOMPARE(file_bytes(path), old_bytes);
        // No by itself does not make the text count as unmodified: with the open dialog cancelled,
        // the edits are still there and the next attempt has to ask again.
        QCOMPARE(editor.isWindowModified(), !saved);
    }

    // Escape does nothing; the close button and Exit ask when modified, and a cancelled
    // question keeps the editor open. Run from the Tools menu, it ends with Exit.
    void only_exit_or_close_end_the_editor()
    {
        test_window w;
        const QString path = example_copy();
        message_recorder messages;
        dialog_answers answers;
        // A failed check inside the lambda leaves only the lambda. The flag is set on its last
        // line and tells the test outside that all the steps were reached.
        bool checked = false;
        answers.then([&](QDialog& d) {
            auto& editor = static_cast<win_xml_editor&>(d);
            QCOMPARE(editor.windowTitle(), QStringLiteral("XML Editor"));
            QCOMPARE(editor.parentWidget(), w.window);
            QVERIFY(editor.isModal());
            QTest::keyClick(&editor, Qt::Key_Escape);
            QVERIFY(editor.isVisible());
            QVERIFY(open_in(editor, path));
            type_over(editor.text_edit, QLatin1String(c1_value), QStringLiteral("name=\"C1\" value=\"1u\""));
            QTest::keyClick(&editor.text_edit, Qt::Key_Escape);
            QVERIFY(editor.isVisible());
            messages.answer_text(QStringLiteral("&Cancel"));
            // close returns false when the close event is refused, here because the question was
            // answered with Cancel.
            QVERIFY(!editor.close());
            QVERIFY(editor.isVisible());
            QCOMPARE(messages.count(), 1);
            messages.answer_text(QStringLiteral("&No"));
            editor.action_exit->trigger();
            QVERIFY(!editor.isVisible());
            QCOMPARE(messages.count(), 2);
            checked = true;
        });
        // The editor is modal, so this call returns only when it has ended; the steps above run in
        // the meantime.
        w->action_xml_editor->trigger();
        QVERIFY(checked);
        QCOMPARE(answers.titles.size(), 1);
        // The last answer was No, so the file on disk must not hold the edit.
        QVERIFY(!unpacked(path).contains("value=\"1u\""));
    }

    // Save As of a footprint offers the footprint dialog, whose answer gets ".pff"; a
    // cancelled open afterwards keeps the file, its kind and its title.
    void save_as_follows_the_kind_of_the_file()
    {
        const QString path = example_copy(QStringLiteral("part.pff"));
        win_xml_editor editor(nullptr, modal_dialog_flags);
        QVERIFY(open_in(editor, path, FILE_FOOTPRINT));
        file_dialog_answers files;
        // The name is given without an extension, so the ".pff" expected below has to be added by
        // the editor.
        files.answer(dir_.filePath(QStringLiteral("renamed")));
        editor.file_save_as();
        QCOMPARE(files.count(), 1);
        QCOMPARE(files.last().kind, file_dialog_request::SAVE_FILE);
        QCOMPARE(files.last().extension, QStringLiteral("pff"));
        QCOMPARE(files.last().start, path);
        const QString renamed = QDir::toNativeSeparators(dir_.filePath(QStringLiteral("renamed.pff")));
        QCOMPARE(editor.file_name, renamed);
        QCOMPARE(editor.windowTitle(), QStringLiteral("renamed.pff[*] - XML Editor"));
        // Nothing was edited, so the new file must hold the same XML. The unpacked contents are
        // compared, not the container bytes.
        QCOMPARE(unpacked(renamed), unpacked(path));

        editor.file_open_prj(); // cancelled: no answer left
        QCOMPARE(files.count(), 2);
        QCOMPARE(editor.file_name, renamed);
        files.answer(QString());
        editor.file_save_as();
        // The kind changes only with a file that was really loaded. Had the cancelled project
        // dialog above set it already, this dialog would offer the project extension.
        QCOMPARE(files.last().extension, QStringLiteral("pff"));
    }

    // Destroying the editor removes the find window, also one the main window opened.
    void the_find_window_goes_with_the_editor()
    {
        test_window w;
        QTextEdit info;
        // A QPointer becomes null when its object is destroyed, so the tests below can ask about a
        // window that may already be gone.
        QPointer<win_find_text> main_find = open_find_text_window(w.window, &info);
        QPointer<win_find_text> xml_find;
        {
            win_xml_editor editor(w.window, modal_dialog_flags);
            QVERIFY(open_in(editor, example_copy()));
            editor.action_find->trigger();
            xml_find = qobject_cast<win_find_text*>(find_text_window);
            QVERIFY(xml_find);
            // Bound to the XML text, never to the Info document it would search otherwise.
            QCOMPARE(xml_find->target_editor.data(), &editor.text_edit);
            // There is one find window at a time: opening it for the XML editor destroyed the one
            // bound to the other text.
            QVERIFY(!main_find);
            xml_find->search_text->setText(QStringLiteral("partpin"));
            xml_find->find_button->click();
            QCOMPARE(editor.text_edit.textCursor().selectedText(), QStringLiteral("partpin"));
            editor.edit_find();
            // A second Find while the window is open keeps the same window and does not build
            // another.
            QCOMPARE(find_text_window, xml_find.data());
        }
        QVERIFY(!xml_find);
        QVERIFY(!find_text_window);
        main_find = open_find_text_window(w.window, &info);
        {
            win_xml_editor editor(w.window, modal_dialog_flags);
        }
        QVERIFY(!main_find && !find_text_window);
    }

    void colours_element_names_and_simple_values()
    {
        // The highlighter follows the document's changes through its layout, which an
        // editor gives it.
        QTextEdit edit;
        QTextDocument& document = *edit.document();
        Highlighter highlighter(&document);
        QCOMPARE(highlighter.rules.size(), 2); // the element names, then the quoted values
        for (const Highlighter::highlighting_rule& rule : highlighter.rules)
            QVERIFY2(rule.pattern.isValid(), qPrintable(rule.pattern.errorString()));
        const QString line = QStringLiteral(
            "<wire layer=\"CopperTop\" net=\"a;b\" x=\"1.5,-2\" name=\"text\" c=\"#12\"> wires");
        document.setPlainText(line + QStringLiteral("\n<groundplane net=\"GND\" />"));
        const QTextBlock block = document.firstBlock();
        // Gives the format at the first occurrence of the piece plus an offset. "wire" is
        // therefore the element name at position 1 and not the start of "wires" near the end of
        // the line.
        auto at = [&](const QString& piece, int offset = 0) {
            const int i = line.indexOf(piece);
            return format_at(block, (i < 0 ? 0 : i) + offset);
        };
        const QColor blue(0, 0, 128), green(0, 128, 0);
        QCOMPARE(at("wire", 0).foreground().color(), blue);
        QCOMPARE(at("wire", 3).fontWeight(), 75);
        QCOMPARE(at("\"CopperTop\"").foreground().color(), green);
        // Offset 10 is the closing quote of the eleven characters, so the quotes are coloured
        // together with the value.
        QCOMPARE(at("\"CopperTop\"", 10).foreground().color(), green);
        QCOMPARE(at("\"1.5,-2\"", 5).foreground().color(), green); // the hyphen is in the class
        QCOMPARE(at("\"text\"", 1).foreground().color(), green);   // a keyword inside a value
        // The value rule comes second and replaces the format of the element rule, so the bold
        // weight must be gone and not only the colour changed.
        QVERIFY(at("\"text\"", 1).fontWeight() != 75);
        // One character outside the permitted set, here the semicolon, leaves the whole value
        // without colour, its permitted letters included.
        QVERIFY(!at("\"a;b\"", 1).hasProperty(QTextFormat::ForegroundBrush));
        QVERIFY(!at("\"#12\"", 2).hasProperty(QTextFormat::ForegroundBrush));
        QVERIFY(!at("layer").hasProperty(QTextFormat::ForegroundBrush));
        QVERIFY(!at("wires").hasProperty(QTextFormat::ForegroundBrush)); // whole words only
        const QTextBlock second = block.next();
        QVERIFY(!format_at(second, 1).hasProperty(QTextFormat::ForegroundBrush)); // groundplane
        // Position 17 of the second line is the opening quote, so 18 is the G.
        QCOMPARE(format_at(second, 18).foreground().color(), green);              // "GND"
    }

    // A loaded file's lines are coloured when they are shown, exactly as the highlighter
    // colours a line that is typed; each screen costs one new layout, and a screen whose
    // lines are coloured costs none.
    void lines_are_coloured_as_they_come_into_view()
    {
        win_xml_editor editor(nullptr, modal_dialog_flags);
        editor.resize(editor.minimumSize());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QVERIFY(open_in(editor, example_copy()));
        QTextDocument* document = editor.text_edit.document();
        int layouts = 0;
        // The layout's update signal stands for a new layout here; the counter is set back to zero
        // before each step to be measured.
        connect(document->documentLayout(), &QAbstractTextDocumentLayout::update, this, [&] { ++layouts; });
        // repaint draws at once, without waiting for the event loop, and drawing is what colours
        // the visible lines. A queued update would leave the checks below to chance.
        editor.text_edit.viewport()->repaint();

        QTextEdit typed;
        // Attached before the text arrives, so this highlighter sees all of it as one change and
        // colours every line. It is the standard for the editor's lines.
        Highlighter reference(typed.document());
        typed.setPlainText(editor.text_edit.toPlainText());
        QCOMPARE(typed.document()->blockCount(), document->blockCount());
        auto same_as_typed = [&](int line) {
            return document->findBlockByNumber(line).layout()->formats() ==
                   typed.document()->findBlockByNumber(line).layout()->formats();
        };
        int last = document->blockCount() - 1;
        while (document->findBlockByNumber(last).text().isEmpty()) --last; // the closing root
        // The last line must have formats in the reference. Otherwise finding none in the editor
        // would not show that the line is still waiting to be coloured.
        QVERIFY(!typed.document()->findBlockByNumber(last).layout()->formats().isEmpty());
        for (int line = 0; line < 10; ++line)
            QVERIFY2(same_as_typed(line), qPrintable(QString::number(line)));
        QVERIFY(document->findBlockByNumber(last).layout()->formats().isEmpty());

        editor.text_edit.moveCursor(QTextCursor::End);
        // Reset after the cursor has moved, so that only the layouts caused by the repaint are
        // counted.
        layouts = 0;
        editor.text_edit.viewport()->repaint();
        QVERIFY(layouts >= 1);
        for (int line = last - 10; line <= last; ++line)
            QVERIFY2(same_as_typed(line), qPrintable(QString::number(line)));
        // Lines that scrolled out of view keep the colours they were given.
        QVERIFY(same_as_typed(0));
        layouts = 0;
        editor.highlighter->colour_shown_lines(&editor.text_edit);
        QCOMPARE(layouts, 0);

        // A line typed far from what was shown is coloured at once.
        QTextCursor cursor(document->findBlockByNumber(last / 2));
        // A cursor made from a block stands at its start. The inserted text ends with a line
        // break, so it takes over the number last / 2 and pushes the old line down; its two
        // formats are the element name and the quoted value.
        cursor.insertText(QStringLiteral("<via net=\"GND\" />\n"));
        QCOMPARE(document->findBlockByNumber(last / 2).layout()->formats().size(), 2);
        editor.text_edit.document()->setModified(false);
    }

    void screenshot()
    {
        win_xml_editor editor(nullptr, modal_dialog_flags);
        QVERIFY(open_in(editor, example_copy()));
        editor.resize(editor.minimumSize());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        type_over(editor.text_edit, QLatin1String(c1_value), QStringLiteral("name=\"C1\" value=\"220n\""));
        // Lines are not wrapped, so the cursor in a long line may have scrolled the view sideways.
        // Home takes it back to the start of the line before the picture is taken.
        QTest::keyClick(&editor.text_edit, Qt::Key_Home);
        editor.text_edit.ensureCursorVisible();
        QApplication::processEvents();
        QVERIFY(editor.grab().save(artifact_path(QStringLiteral("xml_editor.png"))));
        editor.action_find->trigger();
        auto* find = qobject_cast<win_find_text*>(find_text_window);
        QVERIFY(find);
        find->search_text->setText(QStringLiteral("footprint"));
        find->find_button->click();
        QVERIFY(QTest::qWaitForWindowExposed(find));
        QVERIFY(find->grab().save(artifact_path(QStringLiteral("find_text_xml.png"))));
        // The search has selected its match in the editor; pending events are handled first so
        // that the picture shows the editor in that state.
        QApplication::processEvents();
        QVERIFY(editor.grab().save(artifact_path(QStringLiteral("xml_editor_found.png"))));
        editor.text_edit.document()->setModified(false);
    }
};

OSTREL_TEST_MAIN(test_win_xml_editor)
#include "test_win_xml_editor.moc"
