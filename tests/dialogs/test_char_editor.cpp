// The character editor: its fresh state, the modified mark, opening and saving glyph
// files (and what a saved glyph changes on an open sheet), saves that fail, the save
// question, the width, the tool and the background glyph. Each test works on a copy of
// the shipped font folder.
#include "support/dialog_answers.h"
#include "support/file_contents.h"
#include "support/file_dialog_answers.h"
#include "support/fixtures.h"
#include "support/glyph_canvas.h"
#include "support/message_recorder.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/char_editor_canvas.h"
#include "dialogs/win_char_editor.h"
#include "editor/view.h"
#include "files/glyph_files.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>

#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace ostrel_test;

namespace {

void move_to(QWidget* w, QPoint at)
{
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void write_file(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(content), qint64(content.size()));
}

// The number of strokes a text is drawn with, from its laid-out origin.
int strokes_drawn(const object_data* o)
{
    QVector<QPoint> dots, ends;
    o->text_to_strokes(o->text, o->text_origin.x(), o->text_origin.y(), dots, ends,
                       active_view && active_view->is_schematic);
    return ends.size() / 2;
}

// Files may grow no further than this while alive; a write past it fails with EFBIG
// instead of stopping the process. Unlike a read-only folder this holds for root too.
class file_size_limit
{
public:
    explicit file_size_limit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~file_size_limit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

const QStringList save_buttons{"&Yes", "&No", "&Cancel"};

} // namespace

class test_char_editor : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> font_dir;

    QString font_file(const QString& name) const
    {
        return QDir::toNativeSeparators(font_dir->filePath(name));
    }

private slots:
    void init()
    {
        reset_program_state();
        font_dir = std::make_unique<QTemporaryDir>();
        const QDir shipped(source_path(QStringLiteral("Internal_Vector_Font")));
        for (const QString& name : shipped.entryList(QDir::Files))
            QVERIFY(QFile::copy(shipped.filePath(name), font_dir->filePath(name)));
        vector_font_dir = font_dir->path();
    }

    void cleanup()
    {
        vector_font_dir.clear();
        font_dir.reset();
        QCOMPARE(live_now(), live_counts());
    }

    void a_fresh_editor()
    {
        test_window w;
        win_char_editor e(w.window, modal_dialog_flags);
        QCOMPARE(e.windowTitle(), QStringLiteral("New[*] - Char Editor"));
        QVERIFY(!e.isWindowModified());
        QVERIFY(e.new_glyph);
        QCOMPARE(e.file_name, QStringLiteral("New"));
        QCOMPARE(e.width_list->count(), 20);
        QCOMPARE(e.width_list->itemText(0), QStringLiteral("1"));
        QCOMPARE(e.width_list->currentText(), QStringLiteral("11"));
        QCOMPARE(int(e.canvas->glyph.advance), 11);
        QVERIFY(e.draw_mode->isChecked());
        QCOMPARE(e.canvas->glyph_tool, 'D');
        QVERIFY(e.canvas->glyph.strokes.isEmpty() && e.canvas->glyph.dots.isEmpty());
        QVERIFY(!e.background_check->isChecked());
        QVERIFY(!e.background_list->isEnabled());
        QVERIFY(e.canvas->background_glyph.strokes.isEmpty());

        QCOMPARE(e.file_menu->title(), QStringLiteral("&File"));
        QCOMPARE(e.edit_menu->title(), QStringLiteral("&Edit"));
        QStringList entries;
        for (QAction* a : e.file_menu->actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(entries, QStringList({"New", "-", "Open", "-", "Save", "Save &As...", "-", "Exit"}));
        QCOMPARE(e.action_undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        QCOMPARE(e.action_redo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Y")));
        QVERIFY(!e.action_undo->isEnabled() && !e.action_redo->isEnabled());
        e.menu_file_open();
        QVERIFY(!e.action_save->isEnabled());
        QVERIFY(e.action_save_as->isEnabled());

        // One entry per 4-character file name of the folder, the character first.
        QCOMPARE(e.background_list->count(), QDir(vector_font_dir).entryList(QDir::Files).size());
        QCOMPARE(e.background_list->itemText(0), QStringLiteral("   0020"));
        QVERIFY(e.background_list->findText(QStringLiteral("A  0041")) >= 0);

        e.show();
        QCOMPARE(e.canvas->size(), QSize(601, 601));
        QCOMPARE(e.minimumSize(), e.maximumSize()); // fixed size
        QVERIFY(!(e.windowFlags() & Qt::WindowContextHelpButtonHint));
    }

    // Drawing marks the glyph and enables Undo; undoing every step takes the mark away.
    void drawing_marks_and_undoing_unmarks()
    {
        test_window w;
        win_char_editor e(w.window, modal_dialog_flags);
        draw_on_glyph(e.canvas, 1, -10, 9, 0);
        QVERIFY(e.isWindowModified());
        QVERIFY(e.action_undo->isEnabled());
        QVERIFY(!e.action_redo->isEnabled());
        e.action_undo->trigger();
        QVERIFY(e.canvas->glyph.strokes.isEmpty());
        QVERIFY(!e.isWindowModified());
        QVERIFY(!e.action_undo->isEnabled());
        QVERIFY(e.action_redo->isEnabled());
        e.action_redo->trigger();
        QCOMPARE(e.canvas->glyph.strokes.size(), 1);
        QVERIFY(e.isWindowModified());
    }

    // The Tools command runs the editor; a changed 'A' saved there is what every 'A' of
    // the open sheet is drawn with at once, and the texts are measured again.
    void a_saved_glyph_changes_every_text_at_once()
    {
        test_window w;
        w->load_vector_font();
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* sheet = tab_view(w.window, 0);
        document_fixture doc(sheet, sheet->scene);
        doc.make_active();
        object_data* a = doc.text(0, 0, QStringLiteral("A"), LAYER_NORMAL);
        object_data* baa = doc.text(0, 50000, QStringLiteral("BAA"), LAYER_NORMAL);
        object_data* left = doc.text(0, 100000, QStringLiteral("A"), LAYER_NORMAL);
        left->textposition = POS_LEFT;
        for (object_data* o : {a, baa, left}) o->update_bounds(active_view, file_type);
        QCOMPARE(strokes_drawn(a), 3);
        QCOMPARE(strokes_drawn(baa), 18 + 2 * 3);
        const QRect a_bounds = a->bounds;
        const QPoint left_origin = left->text_origin;
        const QString path = font_file(QStringLiteral("0041.chr"));

        file_dialog_answers files;
        files.answer(path);
        dialog_answers answers;
        QString title_after_save;
        bool save_was_enabled = false;
        answers.then([&](QDialog& d) {
            auto& e = static_cast<win_char_editor&>(d);
            e.action_open->trigger();
            draw_on_glyph(e.canvas, 1, -2, 14, -2);
            e.width_list->setCurrentIndex(14);
            e.menu_file_open();
            save_was_enabled = e.action_save->isEnabled();
            e.action_save->trigger();
            title_after_save = e.windowTitle();
            e.action_exit->trigger();
        });
        w->tools_char_editor();

        QCOMPARE(answers.titles, QStringList{QStringLiteral("New[*] - Char Editor")});
        QVERIFY(save_was_enabled);
        QCOMPARE(title_after_save, QStringLiteral("0041[*] - Char Editor"));
        QCOMPARE(file_bytes(path), QByteArray("15\n5;12;1;0\n5;12;10;0\n2;4;8;4\n1;2;14;2\n"));
        const glyph_data* in_font = w->vector_font.value(0x41);
        QVERIFY(in_font);
        QCOMPARE(in_font->code, 0x41);
        QCOMPARE(int(in_font->advance), 15);
        QCOMPARE(in_font->strokes.size(), 4);

        QCOMPARE(strokes_drawn(a), 4);
        QCOMPARE(strokes_drawn(baa), 18 + 2 * 4);
        QCOMPARE(strokes_drawn(left), 4);
        QVERIFY(a->bounds.width() > a_bounds.width());    // the new stroke reaches farther right
        QVERIFY(left->text_origin.x() < left_origin.x()); // a left-placed text moved left
    }

    void save_as_a_new_glyph_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("entry");
        QTest::newRow("hexadecimal name") << "2603" << 0x2603 << QString(QChar(0x2603)) + "  2603";
        // Not a hexadecimal number: code 0, and not 4 characters long, so not listed.
        QTest::newRow("other name") << "zz" << 0 << QString();
    }

    // Save As of a never-saved glyph writes the file (".chr" added), takes its name,
    // clears the history, lists the new file for the background while keeping the
    // background shown, and puts the glyph into the font under the name's code.
    void save_as_a_new_glyph()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        QFETCH(QString, entry);
        test_window w;
        win_char_editor e(w.window, modal_dialog_flags);
        e.background_list->setCurrentIndex(e.background_list->findText(QStringLiteral("B  0042")));
        e.background_check->setChecked(true);
        QCOMPARE(e.canvas->background_glyph.strokes.size(), 18);
        const int listed = e.background_list->count();

        draw_on_glyph(e.canvas, 3, 2, 3, 2);
        draw_on_glyph(e.canvas, 0, 0, 6, -14);
        file_dialog_answers files;
        files.answer(font_dir->filePath(name));
        QVERIFY(e.file_save_as());
        QCOMPARE(files.last().kind, file_dialog_request::SAVE_FILE);
        QCOMPARE(files.last().start, vector_font_dir); // no suggestion: the font folder
        const QString path = font_file(name + QStringLiteral(".chr"));
        QCOMPARE(file_bytes(path), QByteArray("11\n3;-2;3;-2\n0;0;6;14\n"));
        QCOMPARE(e.file_name, path);
        QVERIFY(!e.new_glyph);
        QCOMPARE(e.windowTitle(), name + QStringLiteral("[*] - Char Editor"));
        QVERIFY(!e.isWindowModified());
        QVERIFY(!e.action_undo->isEnabled());
        e.menu_file_open();
        QVERIFY(!e.action_save->isEnabled());

        QCOMPARE(e.background_list->count(), listed + (entry.isEmpty() ? 0 : 1));
        if (!entry.isEmpty()) QVERIFY(e.background_list->findText(entry) >= 0);
        QCOMPARE(e.background_list->currentText(), QStringLiteral("B  0042"));
        QCOMPARE(e.canvas->background_glyph.strokes.size(), 18);

        const glyph_data* in_font = w->vector_font.value(code);
        QVERIFY(in_font);
        QCOMPARE(in_font->code, code);
        QCOMPARE(int(in_font->advance), 11);
        QCOMPARE(in_font->strokes.size(), 1);
        QCOMPARE(in_font->dots.size(), 1);
        QVERIFY(in_font != &e.canvas->glyph);

        // A second Save As suggests the file's own name.
        files.answer(QString());
        QVERIFY(!e.file_save_as());
        QCOMPARE(files.last().start, path);
    }

    void a_failed_save_changes_nothing_data()
    {
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("limited");
        // Tests may run as root, for whom a read-only folder is writable: the failures
        // are made real another way. A folder in the path that is a regular file:
        QTest::newRow("folder is a regular file") << false << "blocker/0041.chr" << false;
        // A full disk, as far as this process can tell: the temporary file can't grow.
        QTest::newRow("file size limit") << true << "" << true;
    }

    // The writer says why; the glyph keeps its name, its mark and its history, the font
    // keeps the old glyph and the old file stays byte for byte. Closing then asks, and
    // a save that fails again keeps the editor open.
    void a_failed_save_changes_nothing()
    {
        QFETCH(bool, opened);
        QFETCH(QString, target);
        QFETCH(bool, limited);
        test_window w;
        w->load_vector_font();
        write_file(font_dir->filePath(QStringLiteral("blocker")), "not a folder\n");
        const QString old_path = font_file(QStringLiteral("0041.chr"));
        const QByteArray old_bytes = file_bytes(old_path);
        const glyph_data* old_glyph = w->vector_font.value(0x41);
        const QString path = target.isEmpty() ? old_path : font_file(target);

        win_char_editor e(w.window, modal_dialog_flags);
        file_dialog_answers files;
        message_recorder messages;
        if (opened) {
            files.answer(old_path);
            e.file_open();
            QCOMPARE(e.file_name, old_path);
        }
        draw_on_glyph(e.canvas, 0, -1, 9, -1);
        e.show();
        const QString title = e.windowTitle();
        {
            std::unique_ptr<file_size_limit> limit;
            if (limited) {
                limit = std::make_unique<file_size_limit>(4);
            }
            QVERIFY(!e.save_glyph(path));
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
            QVERIFY2(messages.last().text.startsWith(QStringLiteral("Cannot write file %1:\n").arg(path)),
                     qPrintable(messages.last().text));
            QVERIFY(messages.last().text.endsWith('.'));

            // Yes at the question saves (through Save As for a new glyph), fails again
            // and the editor stays open.
            if (!opened) files.answer(path);
            messages.answer_text(QStringLiteral("&Yes"));
            QVERIFY(!e.close());
        }
        QVERIFY(e.isVisible());
        QCOMPARE(messages.count(), 3);
        QCOMPARE(messages.messages[1].buttons, save_buttons);
        QVERIFY(messages.messages[2].text.startsWith(QStringLiteral("Cannot write file ")));

        QCOMPARE(e.windowTitle(), title);
        QVERIFY(e.isWindowModified());
        QCOMPARE(e.new_glyph, !opened);
        QVERIFY(e.canvas->undo_stack.canUndo());
        QCOMPARE(w->vector_font.value(0x41), old_glyph);
        QCOMPARE(old_glyph->strokes.size(), 3);
        QCOMPARE(file_bytes(old_path), old_bytes);
        QCOMPARE(file_bytes(font_dir->filePath(QStringLiteral("blocker"))), QByteArray("not a folder\n"));
        QCOMPARE(QDir(vector_font_dir).entryList(QDir::Files | QDir::Hidden).size(),
                 e.background_list->count() + 1); // no temporary file left behind

        // Without the obstacle the same save goes through.
        if (!opened) QVERIFY(QFile::remove(font_dir->filePath(QStringLiteral("blocker"))));
        if (!opened) QVERIFY(QDir(font_dir->path()).mkdir(QStringLiteral("blocker")));
        QVERIFY(e.save_glyph(path));
        QVERIFY(!e.isWindowModified());
        QVERIFY(e.close());
    }

    void the_save_question_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("saved_as"); // the Save As dialog's answer; empty cancels
        QTest::addColumn<bool>("goes_on");
        QTest::addColumn<bool>("written");
        QTest::newRow("open, Cancel") << "open"
                                      << "&Cancel"
                                      << "" << false << false;
        QTest::newRow("open, No") << "open"
                                  << "&No"
                                  << "" << true << false;
        QTest::newRow("open, Yes, saved") << "open"
                                          << "&Yes"
                                          << "first" << true << true;
        QTest::newRow("open, Yes, save cancelled") << "open"
                                                   << "&Yes"
                                                   << "" << false << false;
        QTest::newRow("new, No") << "new"
                                 << "&No"
                                 << "" << true << false;
        QTest::newRow("new, Cancel") << "new"
                                     << "&Cancel"
                                     << "" << false << false;
        QTest::newRow("close, Cancel") << "close"
                                       << "&Cancel"
                                       << "" << false << false;
        QTest::newRow("close, No") << "close"
                                   << "&No"
                                   << "" << true << false;
        QTest::newRow("close, Yes, saved") << "close"
                                           << "&Yes"
                                           << "first" << true << true;
        QTest::newRow("close, Yes, save cancelled") << "close"
                                                    << "&Yes"
                                                    << "" << false << false;
    }

    // Open, New and closing ask before a modified glyph is dropped; Escape answers
    // Cancel; Yes goes on only when the glyph was saved.
    void the_save_question()
    {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        QFETCH(QString, saved_as);
        QFETCH(bool, goes_on);
        QFETCH(bool, written);
        test_window w;
        win_char_editor e(w.window, modal_dialog_flags);
        e.show();
        draw_on_glyph(e.canvas, 2, -2, 8, -8);
        file_dialog_answers files;
        message_recorder messages;
        messages.answer_text(answer);
        const QString saved_path = font_file(saved_as + QStringLiteral(".chr"));
        if (answer == QStringLiteral("&Yes")) files.answer(saved_as.isEmpty() ? QString() : saved_path);
        files.answer(font_file(QStringLiteral("0042.chr"))); // the file to open

        if (command == QStringLiteral("open")) e.file_open();
        if (command == QStringLiteral("new")) e.file_new();
        if (command == QStringLiteral("close")) QCOMPARE(e.close(), goes_on);

        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
        QCOMPARE(messages.last().text,
                 QStringLiteral("The char has been modified. Do you want to save it now?"));
        QCOMPARE(messages.last().buttons, save_buttons);
        QCOMPARE(messages.last().default_button, 0);
        QCOMPARE(messages.last().escape_button, 2);
        QCOMPARE(QFile::exists(saved_path), written);

        if (command == QStringLiteral("open")) {
            QCOMPARE(e.file_name, goes_on   ? font_file(QStringLiteral("0042.chr"))
                                  : written ? saved_path
                                            : QStringLiteral("New"));
            QCOMPARE(e.canvas->glyph.strokes.size(), goes_on ? 18 : 1);
        }
        if (command == QStringLiteral("new")) QCOMPARE(e.canvas->glyph.strokes.size(), goes_on ? 0 : 1);
        if (command == QStringLiteral("close")) QCOMPARE(e.isVisible(), !goes_on);
        // Closing with No drops the glyph with its mark; everything else that went on
        // holds a saved or fresh glyph.
        const bool still_modified = !written && (command == QStringLiteral("close") || !goes_on);
        QCOMPARE(e.isWindowModified(), still_modified);
    }

    // The width is part of the glyph: changing it alone is a change to save, and
    // changing it back is none.
    void a_width_change_is_a_change()
    {
        test_window w;
        win_char_editor e(w.window, modal_dialog_flags);
        file_dialog_answers files;
        message_recorder messages;
        files.answer(font_file(QStringLiteral("0041.chr")));
        e.file_open();
        QCOMPARE(e.width_list->currentText(), QStringLiteral("10"));
        QVERIFY(!e.isWindowModified());

        e.width_list->setCurrentIndex(6);
        QCOMPARE(int(e.canvas->glyph.advance), 7);
        QVERIFY(e.isWindowModified());
        QVERIFY(!e.action_undo->isEnabled()); // not a drawing step
        e.menu_file_open();
        QVERIFY(e.action_save->isEnabled());
        e.show();
        messages.answer_text(QStringLiteral("&Cancel"));
        QVERIFY(!e.close());
        QCOMPARE(messages.count(), 1);

        e.width_list->setCurrentIndex(9);
        QVERIFY(!e.isWindowModified());
        e.menu_file_open();
        QVERIFY(!e.action_save->isEnabled());

        e.width_list->setCurrentIndex(0);
        e.menu_file_open();
        e.action_save->trigger();
        QCOMPARE(file_bytes(font_file(QStringLiteral("0041.chr"))).left(2), QByteArray("1\n"));
        QVERIFY(!e.isWindowModified());
        QVERIFY(e.close());
        QCOMPARE(messages.count(), 1);
    }

    void widths_outside_the_list_data()
    {
        QTest::addColumn<QByteArray>("first_line");
        QTest::addColumn<int>("width");
        QTest::newRow("wider than 20") << QByteArray("99") << 99;
        QTest::newRow("zero") << QByteArray("0") << 0;
        QTest::newRow("negative") << QByteArray("-9") << -9;
    }

    // A file may hold any width of two characters: the list then shows none, the glyph
    // keeps it and writes it back unchanged, and picking an entry replaces it.
    void widths_outside_the_list()
    {
        QFETCH(QByteArray, first_line);
        QFETCH(int, width);
        test_window w;
        const QString path = font_file(QStringLiteral("0061.chr"));
        write_file(path, first_line + "\n1;2;3;4\n");
        win_char_editor e(w.window, modal_dialog_flags);
        file_dialog_answers files;
        files.answer(path);
        e.file_open();
        QCOMPARE(int(e.canvas->glyph.advance), width);
        QCOMPARE(e.width_list->currentIndex(), -1);
        QVERIFY(!e.isWindowModified());
        draw_on_glyph(e.canvas, 0, 0, 0, 0);
        QVERIFY(e.file_save());
        QCOMPARE(file_bytes(path), first_line + "\n0;0;0;0\n1;2;3;4\n");
        e.width_list->setCurrentIndex(4);
        QCOMPARE(int(e.canvas->glyph.advance), 5);
        QVERIFY(e.isWindowModified());

        // New starts at 11 again, whatever the list showed.
        message_recorder messages;
        messages.answer_text(QStringLiteral("&No"));
        e.file_new();
        QCOMPARE(int(e.canvas->glyph.advance), 11);
        QCOMPARE(e.width_list->currentText(), QStringLiteral("11"));
        QCOMPARE(e.windowTitle(), QStringLiteral("New[*] - Char Editor"));
        QVERIFY(!e.isWindowModified());
    }

    // Escape gives up a started line and never closes the editor; nor does reject.
    // Keys go through the window's shortcuts, as typed.
    void escape_cancels_a_line()
    {
        test_window w;
        win_char_editor e(w.window, modal_dialog_flags);
        e.show();
        e.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        const QPoint at = char_editor::cell_to_pixel(4, -4);
        QTest::mouseClick(e.canvas, Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(e.canvas->line_started);
        QTest::keyClick(&e, Qt::Key_Escape);
        QVERIFY(!e.canvas->line_started);
        QVERIFY(e.isVisible());
        QVERIFY(e.canvas->glyph.strokes.isEmpty() && e.canvas->glyph.dots.isEmpty());
        e.reject();
        QVERIFY(e.isVisible());
        QCOMPARE(e.canvas->grab().toImage().pixelColor(at), QColor(Qt::white));

        // The Edit menu's keys reach the canvas's history.
        draw_on_glyph(e.canvas, 1, 1, 6, 1);
        QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(e.canvas->glyph.strokes.isEmpty());
        QTest::keyClick(&e, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(e.canvas->glyph.strokes.size(), 1);
    }

    // The tool follows the checked button; a change gives up a started line and any
    // highlight.
    void choosing_the_tool()
    {
        test_window w;
        win_char_editor e(w.window, modal_dialog_flags);
        draw_on_glyph(e.canvas, 1, -1, 5, -1);
        QTest::mouseClick(e.canvas, Qt::LeftButton, Qt::NoModifier, char_editor::cell_to_pixel(2, -5));
        QVERIFY(e.canvas->line_started);
        e.erase_mode->setChecked(true);
        QCOMPARE(e.canvas->glyph_tool, 'E');
        QVERIFY(!e.canvas->line_started);
        QCOMPARE(e.mode_picture->pixmap(Qt::ReturnByValue).toImage(),
                 QPixmap(QStringLiteral(":/Resources/mode_erase.png")).toImage());
        move_to(e.canvas, char_editor::cell_to_pixel(3, -1));
        QCOMPARE(e.canvas->hover_stroke, 0);
        e.draw_mode->setChecked(true);
        QCOMPARE(e.canvas->glyph_tool, 'D');
        QCOMPARE(e.canvas->hover_stroke, -1);
        QCOMPARE(e.mode_picture->pixmap(Qt::ReturnByValue).toImage(),
                 QPixmap(QStringLiteral(":/Resources/mode_draw.png")).toImage());
    }

    // The background follows its check box; an entry whose file can't be read says so
    // and keeps the background as it was.
    void the_background_glyph()
    {
        write_file(font_dir->filePath(QStringLiteral("read.txt")), "not a glyph\n");
        test_window w;
        win_char_editor e(w.window, modal_dialog_flags);
        message_recorder messages;
        const int odd = e.background_list->findText(QString(QChar(0)) + QStringLiteral("  read"));
        QVERIFY(odd >= 0);

        e.background_list->setCurrentIndex(e.background_list->findText(QStringLiteral("A  0041")));
        QVERIFY(e.canvas->background_glyph.strokes.isEmpty()); // nothing loads while unchecked
        e.background_check->setChecked(true);
        QVERIFY(e.background_list->isEnabled());
        QCOMPARE(e.canvas->background_glyph.strokes.size(), 3);
        QCOMPARE(int(e.canvas->background_glyph.advance), 10);

        e.background_list->setCurrentIndex(odd);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text.section('\n', 0, 0),
                 QStringLiteral("Cannot open file %1:").arg(vector_font_dir + QStringLiteral("/read.chr")));
        QCOMPARE(e.canvas->background_glyph.strokes.size(), 3);

        e.background_check->setChecked(false);
        QVERIFY(!e.background_list->isEnabled());
        QVERIFY(e.canvas->background_glyph.strokes.isEmpty());
        e.background_list->setCurrentIndex(e.background_list->findText(QStringLiteral("B  0042")));
        e.background_check->setChecked(true);
        QCOMPARE(e.canvas->background_glyph.strokes.size(), 18);
        QVERIFY(!e.isWindowModified()); // the background is never part of the glyph
    }

    // The editor with 'R' opened over a faint 'B', in erase mode with one stroke of
    // the 'R' under the mouse: for people to look at.
    void screenshot()
    {
        test_window w;
        win_char_editor e(w.window, modal_dialog_flags);
        file_dialog_answers files;
        files.answer(font_file(QStringLiteral("0052.chr")));
        e.file_open();
        e.background_list->setCurrentIndex(e.background_list->findText(QStringLiteral("B  0042")));
        e.background_check->setChecked(true);
        e.erase_mode->setChecked(true);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        move_to(e.canvas, char_editor::cell_to_pixel(8, -3));
        QCOMPARE(e.canvas->hover_stroke, 10); // the leg of the R

        const QImage canvas = e.canvas->grab().toImage();
        QCOMPARE(canvas.pixelColor(char_editor::cell_to_pixel(10, -3)), QColor(200, 200, 200)); // B only
        QCOMPARE(canvas.pixelColor(char_editor::cell_to_pixel(2, -6)), QColor(Qt::black));      // both
        QCOMPARE(canvas.pixelColor(char_editor::cell_to_pixel(8, -3)), QColor(Qt::red));
        QCOMPARE(canvas.pixelColor(char_editor::cell_to_pixel(13, -3)), QColor(140, 140, 140)); // beyond 12
        QVERIFY(e.grab().save(artifact_path(QStringLiteral("char_editor.png"))));
    }
};

OSTREL_TEST_MAIN(test_char_editor)
#include "test_char_editor.moc"
