// The File menu's commands through the window, with the dialogs and message boxes
// answered in place of the user: new, save, save as, open, close and quit, what each
// leaves in the title, the marks, the histories and the project folder, the anchor
// check of library parts, and what happens when a file can't be written.
#include "support/dialog_answers.h"
#include "support/file_contents.h"
#include "support/file_dialog_answers.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"
#include "support/window_documents.h"
#include "support/window_texts.h"

#include "app/file_saving.h"
#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/win_part_select.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

using namespace ostrel_test;

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The part selection of a new symbol answered with that many gates.
void choose_gates(dialog_answers& dialogs, int gates)
{
    dialogs.then([gates](QDialog& d) {
        static_cast<win_part_select&>(d).combo->setCurrentIndex(gates - 1);
        d.accept();
    });
}

// Moves every object of the active document so that none touches the origin.
void move_everything_right()
{
    for (object_data* o : active_scene->objects()) {
        o->point1 += QPoint(50000, 0);
        o->update_bounds(active_view, file_type);
    }
}

// A path into which nothing can be saved: a folder without write permission, or, where
// permissions don't stop this user, a folder that is really a file.
QString unwritable_path(const QTemporaryDir& dir)
{
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFileInfo(folder).isWritable()) return folder + QStringLiteral("/project.osp");
    const QString plain_file = dir.filePath(QStringLiteral("plain_file"));
    QFile f(plain_file);
    f.open(QIODevice::WriteOnly);
    return plain_file + QStringLiteral("/project.osp");
}

// Presses a real Escape key in the next message box that opens, as a user who wants the
// box gone would, and notes what the box asked. A box that Escape does not close is
// closed without an answer, so that no test waits on it.
struct escape_in_next_box
{
    QString text;
    QStringList buttons;
    bool seen = false;
    bool closed_by_escape = false;

    // The timers die with this object: nothing looks for a box after the test step.
    QObject timers;

    escape_in_next_box()
    {
        QTimer::singleShot(0, &timers, [this] { look(0); });
    }

    void look(int attempt)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (attempt < 200) QTimer::singleShot(10, &timers, [this, attempt] { look(attempt + 1); });
            return;
        }
        seen = true;
        text = box->text();
        for (QAbstractButton* b : box->buttons()) buttons << b->text();
        const QPointer<QMessageBox> still(box);
        QTest::keyClick(box, Qt::Key_Escape);
        // An answered box has hidden itself by the time the key has been handled.
        closed_by_escape = !still || !still->isVisible();
        if (still && still->isVisible()) still->done(0);
    }
};

} // namespace

class test_file_commands : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void init()
    {
        reset_program_state();
        forget_open_files();
        for (int i = 1; i <= 4; ++i) settings_store().remove(QStringLiteral("recent_file_%1").arg(i));
        settings_store().setValue(QStringLiteral("directory_prj"), dir.path());
        project_dir = dir.path();
    }

    void a_new_project_saved_as_a_named_file()
    {
        test_window w;
        file_dialog_answers dialogs;
        w->file_new_prj();
        QCOMPARE(file_type, quint8(FILE_PROJECT));
        QCOMPARE(w->windowTitle(), QStringLiteral("New Project.osp[*] - Ostrel"));
        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 1", "Board 1", "Info 1"}));
        QCOMPARE(active_view, tab_view(w.window, 0));
        QVERIFY(w->untitled);
        QVERIFY(!w->action_save->isEnabled());
        QVERIFY(!w->isWindowModified());

        edit(active_view);
        QVERIFY(w->isWindowModified());
        QCOMPARE(tab_texts(w.window).first(), QStringLiteral("Schematic 1*"));
        // Untitled: Save does nothing, not even a dialog.
        w->file_save();
        QCOMPARE(dialogs.count(), 0);

        // A cancelled dialog changes nothing.
        const QString folder_before = project_dir;
        w->file_save_as();
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().start, folder_before);
        QVERIFY(w->untitled);
        QCOMPARE(project_dir, folder_before);

        QDir().mkpath(dir.filePath(QStringLiteral("boards")));
        const QString typed = dir.filePath(QStringLiteral("boards/first"));
        const QString saved = native(typed + QStringLiteral(".osp"));
        dialogs.answer(typed);
        w->file_save_as();
        QVERIFY(QFileInfo::exists(saved));
        QCOMPARE(w->windowTitle(), QStringLiteral("first.osp[*] - Ostrel"));
        QCOMPARE(current_path, saved);
        QCOMPARE(recent_files[0], saved);
        QCOMPARE(settings_store().value(QStringLiteral("recent_file_1")).toString(), saved);
        QCOMPARE(project_dir, native(dir.filePath(QStringLiteral("boards"))));
        QCOMPARE(settings_store().value(QStringLiteral("directory_prj")).toString(), project_dir);
        QCOMPARE(tab_texts(w.window), QStringList({"Schematic 1", "Board 1", "Info 1"}));
        QVERIFY(!w->action_undo->isEnabled());
        QVERIFY(active_view->undo_stack.count() == 0);
        QVERIFY(!w->isWindowModified());
        QVERIFY(!w->untitled);
        QVERIFY(w->action_save->isEnabled());
        QCOMPARE(w->action_recent_1->text(), QStringLiteral("first.osp"));
    }

    // Save, close, open and save again: the second file is the same XML as the first,
    // for every kind of file, and the open file takes the name and a clean history.
    void open_save_and_reopen_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("project") << int(FILE_PROJECT);
        QTest::newRow("symbol") << int(FILE_SYMBOL);
        QTest::newRow("footprint") << int(FILE_FOOTPRINT);
    }
    void open_save_and_reopen()
    {
        QFETCH(int, kind);
        test_window w;
        file_dialog_answers files;
        dialog_answers dialogs;
        message_recorder messages;
        const QString base = dir.filePath(QStringLiteral("round_%1").arg(kind));
        const char* const extensions[4] = {"", ".osp", ".ssf", ".pff"};
        const QString first = native(base + QLatin1String(extensions[kind]));
        const QString second = native(base + QStringLiteral("_again") + QLatin1String(extensions[kind]));

        if (kind == FILE_PROJECT) {
            w->file_new_prj();
            add_wire(active_view, LAYER_WIRE);
            active_editor->setPlainText(QStringLiteral("Notes of the round trip"));
        } else if (kind == FILE_SYMBOL) {
            choose_gates(dialogs, 3);
            w->file_new_ssf();
            QCOMPARE(w->part_count, 3);
            add_object(active_view, OBJ_RECTANGLE, LAYER_NORMAL)->width = 2000;
        } else {
            w->file_new_pff();
            add_object(active_view, OBJ_RECTANGLE, LAYER_SILK_TOP)->width = 2000;
        }
        QCOMPARE(file_type, quint8(kind));
        for (object_data* o : active_scene->objects()) o->update_bounds(active_view, file_type);
        edit(active_view);

        files.answer(base);
        w->file_save_as();
        QVERIFY(QFileInfo::exists(first));
        QVERIFY(!w->isWindowModified());

        w->file_close();
        QCOMPARE(file_type, quint8(FILE_NONE));
        QCOMPARE(w->windowTitle(), QStringLiteral("Ostrel"));

        files.answer(first);
        if (kind == FILE_PROJECT)
            w->file_open_prj();
        else if (kind == FILE_SYMBOL)
            w->file_open_ssf();
        else
            w->file_open_pff();
        QCOMPARE(messages.count(), 0);
        QCOMPARE(file_type, quint8(kind));
        QCOMPARE(current_path, first);
        QCOMPARE(w->windowTitle(), QFileInfo(first).fileName() + QStringLiteral("[*] - Ostrel"));
        QVERIFY(!w->isWindowModified());
        QVERIFY(w->action_save->isEnabled());
        if (kind == FILE_PROJECT) {
            QCOMPARE(tab_texts(w.window), QStringList({"Schematic 1", "Board 1", "Info 1"}));
            QCOMPARE(static_cast<QTextEdit*>(w->document_tabs->widget(2))->toPlainText(),
                     QStringLiteral("Notes of the round trip"));
            QCOMPARE(project_dir, native(dir.path()));
        }
        if (kind == FILE_SYMBOL) QCOMPARE(w->part_count, 3);

        // Save in place, then under another name: all three hold the same XML.
        const QByteArray written = unpacked(first);
        edit(active_view, active_view->page_width); // marks, changes nothing
        QVERIFY(w->isWindowModified());
        w->file_save();
        QCOMPARE(unpacked(first), written);
        files.answer(second);
        w->file_save_as();
        QCOMPARE(unpacked(second), written);
        QCOMPARE(current_path, second);
        QCOMPARE(recent_files[0], second);
        QCOMPARE(recent_files[1], first);
    }

    // The anchor of a part is the origin: a footprint drawn away from it asks before it
    // is saved, and anything but "&Yes" leaves the file as it was.
    void the_anchor_question()
    {
        test_window w;
        // Text has its real size only with the font.
        vector_font_dir = source_path(QStringLiteral("Internal_Vector_Font"));
        w->load_vector_font();
        vector_font_dir.clear();
        file_dialog_answers files;
        message_recorder messages;
        w->file_new_pff();
        object_data* outline = add_object(active_view, OBJ_RECTANGLE, LAYER_SILK_TOP);
        outline->point1 = QPoint(-1000, -1000);
        outline->width = outline->height = 2000;
        outline->update_bounds(active_view, file_type);
        const QString path = native(dir.filePath(QStringLiteral("anchor.pff")));
        files.answer(path);
        w->file_save_as();
        QCOMPARE(messages.count(), 0); // drawn around the origin
        const QByteArray before = file_bytes(path);
        QVERIFY(!before.isEmpty());

        move_everything_right();
        edit(active_view);
        messages.answer_text(QStringLiteral("&No"));
        w->file_save();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, QStringLiteral("Anchor point is outside of the bounding rectangle "
                                                      "including all objects. Proceed anyway?"));
        QCOMPARE(messages.last().buttons, QStringList({"&Yes", "&No", "&Cancel"}));
        QCOMPARE(file_bytes(path), before);
        QVERIFY(w->isWindowModified());

        // Save As asks before its dialog; "&Cancel" shows no dialog.
        messages.answer_text(QStringLiteral("&Cancel"));
        w->file_save_as();
        QCOMPARE(files.count(), 1);
        QCOMPARE(file_bytes(path), before);

        messages.answer_text(QStringLiteral("&Yes"));
        w->file_save();
        QVERIFY(file_bytes(path) != before);
        QVERIFY(!w->isWindowModified());

        // Nothing drawn: nothing to be outside of.
        active_scene->clear_objects();
        messages.clear();
        QVERIFY(w->check_anchor_point());
        QCOMPARE(messages.count(), 0);
    }

    // The close prompt saves an untitled part as Save As would: the anchor question
    // comes first, and refusing it keeps the window open without a dialog.
    void the_close_prompt_checks_the_anchor_of_an_untitled_part()
    {
        test_window w;
        file_dialog_answers files;
        message_recorder messages;
        w->file_new_pff();
        move_everything_right();
        edit(active_view);
        messages.answer_text(QStringLiteral("&Yes"));
        messages.answer_text(QStringLiteral("&No"));
        QVERIFY(!w->close());
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.messages[0].text,
                 QStringLiteral(
                     "The symbol New PCB Footprint.pff has been modified. Do you want to save it now?"));
        QCOMPARE(files.count(), 0);
        QCOMPARE(file_type, quint8(FILE_FOOTPRINT));
    }

    // A save that can't be written leaves everything as it was, and the close prompt
    // answered "&Yes" then keeps the window open rather than dropping the work.
    void a_save_that_fails_keeps_everything()
    {
        test_window w;
        file_dialog_answers files;
        message_recorder messages;
        w->file_new_prj();
        edit(active_view);
        const QString bad = unwritable_path(dir);

        files.answer(bad);
        w->file_save_as();
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.last().text.startsWith(QStringLiteral("Cannot write file ")));
        QVERIFY(w->untitled);
        QVERIFY(current_path.isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("New Project.osp[*] - Ostrel"));
        QVERIFY(w->isWindowModified());
        QCOMPARE(tab_texts(w.window).first(), QStringLiteral("Schematic 1*"));
        QCOMPARE(active_view->undo_stack.count(), 1);
        QVERIFY(recent_files[0].isEmpty());

        // Quitting: "&Yes", then the same unwritable name.
        messages.clear();
        messages.answer_text(QStringLiteral("&Yes"));
        files.answer(bad);
        QVERIFY(!w->close());
        QCOMPARE(messages.count(), 2);
        QCOMPARE(file_type, quint8(FILE_PROJECT));
        QVERIFY(w->isWindowModified());

        // A named file whose folder turned unwritable: Save and New stop the same way.
        const QString good = native(dir.filePath(QStringLiteral("named.osp")));
        files.answer(good);
        w->file_save_as();
        QVERIFY(!w->isWindowModified());
        edit(active_view);
        QFile::remove(good);
        QDir().mkpath(good); // the name now belongs to a folder
        messages.clear();
        w->file_save();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(current_path, good);
        QVERIFY(w->isWindowModified());
        messages.answer_text(QStringLiteral("&Yes"));
        w->file_new_prj();
        QCOMPARE(current_path, good);
        QVERIFY(w->isWindowModified());
        QCOMPARE(active_view->undo_stack.count(), 1);
        QDir(good).removeRecursively();
    }

    void the_save_prompt_answers()
    {
        test_window w;
        file_dialog_answers files;
        message_recorder messages;
        w->file_new_prj();
        edit(active_view);
        // "&Cancel" stops, "&No" drops the changes.
        messages.answer_text(QStringLiteral("&Cancel"));
        w->file_close();
        QCOMPARE(file_type, quint8(FILE_PROJECT));
        QCOMPARE(
            messages.last().text,
            QStringLiteral("The project New Project.osp has been modified. Do you want to save it now?"));
        QCOMPARE(messages.last().escape_button, 2); // Escape cancels
        // An untitled file whose save dialog is cancelled stays open.
        messages.answer_text(QStringLiteral("&Yes"));
        QVERIFY(!w->close());
        QCOMPARE(files.count(), 1);
        QCOMPARE(file_type, quint8(FILE_PROJECT));
        messages.answer_text(QStringLiteral("&No"));
        w->file_close();
        QCOMPARE(file_type, quint8(FILE_NONE));
        QCOMPARE(w->windowTitle(), QStringLiteral("Ostrel"));
        // Nothing modified: no question at all.
        messages.clear();
        w->file_new_prj();
        QVERIFY(w->close());
        QCOMPARE(messages.count(), 0);
    }

    // Escape at the save question keeps the work: it cancels the close, the quit, the
    // new file and the open alike, whatever Escape means elsewhere.
    void escape_at_the_save_question_keeps_the_work_data()
    {
        QTest::addColumn<QString>("command");
        for (const char* command : {"close the window", "quit", "close the file", "new project",
                                    "new footprint", "open project", "open examples", "open footprint"})
            QTest::newRow(command) << QString::fromLatin1(command);
    }

    void escape_at_the_save_question_keeps_the_work()
    {
        QFETCH(QString, command);
        test_window w;
        file_dialog_answers files;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        w->file_new_prj();
        edit(active_view);
        QVERIFY(w->isWindowModified());
        const QString name = current_file_name;

        bool closed = false;
        {
            escape_in_next_box escape;
            if (command == QLatin1String("close the window")) closed = w->close();
            if (command == QLatin1String("quit")) w->action_exit->trigger();
            if (command == QLatin1String("close the file")) w->file_close();
            if (command == QLatin1String("new project")) w->file_new_prj();
            if (command == QLatin1String("new footprint")) w->file_new_pff();
            if (command == QLatin1String("open project")) w->file_open_prj();
            if (command == QLatin1String("open examples")) w->file_open_examples();
            if (command == QLatin1String("open footprint")) w->file_open_pff();
            QVERIFY(escape.seen);
            QCOMPARE(
                escape.text,
                QStringLiteral("The project New Project.osp has been modified. Do you want to save it now?"));
            QCOMPARE(escape.buttons.size(), 3);
            QVERIFY(escape.closed_by_escape);
        }
        QVERIFY(!closed);
        QVERIFY(w->isVisible());
        QCOMPARE(files.count(), 0); // no save or open dialog followed
        QCOMPARE(file_type, quint8(FILE_PROJECT));
        QCOMPARE(current_file_name, name);
        QVERIFY(w->isWindowModified());
        QVERIFY(active_view && active_view->undo_stack.canUndo());
    }

    // Cancelling the number of gates cancels the new symbol: the open file stays.
    void a_cancelled_part_selection_makes_no_symbol()
    {
        test_window w;
        dialog_answers dialogs;
        w->file_new_prj();
        dialogs.then_reject();
        w->file_new_ssf();
        QCOMPARE(dialogs.titles, QStringList({"New SSF"}));
        QCOMPARE(file_type, quint8(FILE_PROJECT));
        QCOMPARE(w->windowTitle(), QStringLiteral("New Project.osp[*] - Ostrel"));

        choose_gates(dialogs, 2);
        w->file_new_ssf();
        QCOMPARE(file_type, quint8(FILE_SYMBOL));
        QCOMPARE(w->windowTitle(), QStringLiteral("New SCH Symbol.ssf[*] - Ostrel"));
        QCOMPARE(active_view->library_component->partcount, 2);
        QCOMPARE(active_scene->object_count(), 2); // the ident and the value
        QCOMPARE(w->part_menu->actions().size(), 2);
    }

    // The highest idstamp of the file numbers the next parts; nodes with nothing on
    // them are dropped when a file is opened.
    void opening_sets_the_part_numbering_and_drops_orphan_nodes()
    {
        const QString path = dir.filePath(QStringLiteral("numbered.osp"));
        const live_counts before = live_now();
        {
            test_window w;
            open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
            add_component(tab_view(w.window, 0), OBJ_RECTANGLE, LAYER_NORMAL)->idstamp = 3;
            add_component(tab_view(w.window, 1), OBJ_RECTANGLE, LAYER_NORMAL)->idstamp = 17;
            add_component(board_view, OBJ_RECTANGLE, LAYER_SILK_TOP)->idstamp = -40;
            add_node(tab_view(w.window, 1), 5000, 5000); // an orphan
            QVERIFY(save_design_file(path, FILE_PROJECT, version_string));
        }
        {
            test_window w;
            max_part_id = 99;
            QVERIFY(w->open_file(path));
            QCOMPARE(max_part_id, 17);
            QVERIFY(tab_view(w.window, 1)->nodes.isEmpty());
            QVERIFY(!w->isWindowModified());
        }
        QCOMPARE(live_now(), before);
    }

    // Saving drops them too, and a save that fails gives them back: the histories
    // might still point at them.
    void saving_drops_orphan_nodes_only_when_written()
    {
        test_window w;
        file_dialog_answers files;
        message_recorder messages;
        w->file_new_prj();
        add_wire(active_view, LAYER_WIRE);
        node_data* orphan = add_node(active_view, 7000, 7000);
        edit(active_view);
        files.answer(unwritable_path(dir));
        w->file_save_as();
        QCOMPARE(active_view->nodes.size(), 3);
        QCOMPARE(active_view->nodes.last(), orphan);

        files.answer(dir.filePath(QStringLiteral("orphans.osp")));
        w->file_save_as();
        QCOMPARE(active_view->nodes.size(), 2);
        QVERIFY(!active_view->nodes.contains(orphan));
    }

    void a_failed_open_leaves_nothing_open()
    {
        test_window w;
        file_dialog_answers files;
        message_recorder messages;
        w->file_new_prj();
        QDir().mkpath(dir.filePath(QStringLiteral("broken")));
        const QString path = dir.filePath(QStringLiteral("broken/not_ostrel.osp"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("just text, no container");
        f.close();
        files.answer(path);
        w->file_open_prj();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(file_type, quint8(FILE_NONE));
        QCOMPARE(w->windowTitle(), QStringLiteral("Ostrel"));
        QCOMPARE(project_dir, native(dir.filePath(QStringLiteral("broken"))));
        QVERIFY(recent_files[0].isEmpty());
    }

    // The same file opened again, however its path is spelled, stands in the list once
    // and at the top; a file that is gone drops out; the fifth file pushes out the oldest.
    void the_recent_files_data()
    {
        QTest::addColumn<QString>("again");
        QTest::newRow("same path") << QStringLiteral("a.osp");
        QTest::newRow("another spelling") << QStringLiteral("sub/../a.osp");
        QTest::newRow("symbolic link") << QStringLiteral("link.osp");
    }
    void the_recent_files()
    {
        QFETCH(QString, again);
        QDir().mkpath(dir.filePath(QStringLiteral("sub")));
        const QStringList names = {"a.osp", "b.osp", "c.osp", "d.osp", "e.osp"};
        {
            test_window w;
            open_project(w.window, {DOCUMENT_SCHEMATIC});
            for (const QString& name : names)
                QVERIFY(save_design_file(dir.filePath(name), FILE_PROJECT, version_string));
        }
        QFile::remove(dir.filePath(QStringLiteral("link.osp")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("a.osp")), dir.filePath(QStringLiteral("link.osp"))));

        test_window w;
        message_recorder messages;
        QVERIFY(w->open_file(dir.filePath(QStringLiteral("a.osp"))));
        QVERIFY(w->open_file(dir.filePath(QStringLiteral("b.osp"))));
        QVERIFY(w->open_file(dir.filePath(again)));
        QCOMPARE(QFileInfo(recent_files[0]).canonicalFilePath(), QFileInfo(dir.filePath("a.osp")).canonicalFilePath());
        QCOMPARE(recent_files[1], native(dir.filePath(QStringLiteral("b.osp"))));
        QVERIFY(recent_files[2].isEmpty());
        QCOMPARE(w->action_recent_1->text(), QFileInfo(again).fileName());
        w->menu_file_open();
        QVERIFY(w->action_recent_2->isVisible());
        QVERIFY(!w->action_recent_3->isVisible());

        // b.osp is gone: opening it from the list fails and the next open drops it.
        QFile::remove(dir.filePath(QStringLiteral("b.osp")));
        w->file_recent_2();
        QCOMPARE(messages.count(), 1);
        QVERIFY(w->open_file(dir.filePath(QStringLiteral("c.osp"))));
        QCOMPARE(recent_files[0], native(dir.filePath(QStringLiteral("c.osp"))));
        QVERIFY(recent_files[2].isEmpty());

        QVERIFY(QFile::copy(dir.filePath(QStringLiteral("c.osp")), dir.filePath(QStringLiteral("b.osp"))));
        for (const char* name : {"d.osp", "e.osp", "b.osp"})
            QVERIFY(w->open_file(dir.filePath(QLatin1String(name))));
        QCOMPARE(QFileInfo(recent_files[3]).fileName(), QStringLiteral("c.osp"));
        QCOMPARE(settings_store().value(QStringLiteral("recent_file_4")).toString(), recent_files[3]);
    }

    // A project of Info documents only has no graphic document at all.
    void an_info_only_project_opens_saves_and_closes()
    {
        const QString path = dir.filePath(QStringLiteral("notes.osp"));
        {
            test_window w;
            open_project(w.window, {DOCUMENT_INFO, DOCUMENT_INFO});
            QVERIFY(save_design_file(path, FILE_PROJECT, version_string));
        }
        test_window w;
        file_dialog_answers files;
        message_recorder messages;
        QVERIFY(w->open_file(path));
        QVERIFY(!active_view);
        QTextCursor cursor(active_editor->document());
        cursor.insertText(QStringLiteral("typed"));
        QVERIFY(w->isWindowModified());
        messages.answer_text(QStringLiteral("&Yes"));
        w->file_close();
        QCOMPARE(file_type, quint8(FILE_NONE));
        QCOMPARE(messages.count(), 1);
        QVERIFY(unpacked(path).contains("typed"));
        QVERIFY(w->open_file(path));
        w->file_save_as(); // no dialog answer: cancelled
        QVERIFY(w->close());
    }
};

OSTREL_TEST_MAIN(test_file_commands)
#include "test_file_commands.moc"
