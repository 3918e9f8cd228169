// The drill dialog: its entries and defaults, the question before files are replaced,
// what it says when there is nothing to drill or nowhere to write, and the window's
// Drill command that opens it.
#include "support/dialog_answers.h"
#include "support/dialog_checks.h"
#include "support/file_contents.h"
#include "support/file_dialog_answers.h"
#include "support/file_size_limit.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/system_call_faults.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/output_options.h"
#include "dialogs/win_drill.h"
#include "editor/view.h"
#include "model/document_kind.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <cerrno>

using namespace ostrel_test;

namespace {

const QString question = QStringLiteral("All %1 previous drill file(s) will be deleted. Proceed?");

void write_file(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// A board of two through vias and, optionally, a via of another span.
void fill_board(document_fixture& doc, bool second_span)
{
    doc.via(doc.node(0, 0), 6000, 3149);
    doc.via(doc.node(10000, 0), 6000, 3937);
    if (second_span) doc.via(doc.node(20000, 0), 6000, 2000, 6, 9);
}

} // namespace

class test_drill_dialog : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    QString through;
    QString other;

    void press_ok(win_drill& dialog)
    {
        dialog.options->directory_edit->setText(folder.path());
        dialog.options->name_edit->setText(QStringLiteral("board"));
        dialog.accept();
    }

private slots:
    void init()
    {
        reset_program_state();
        QVERIFY(folder.isValid());
        // A test may leave a folder in the way of a file.
        for (const QString& name :
             QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile::remove(folder.filePath(name));
            QDir(folder.filePath(name)).removeRecursively();
        }
        through = folder.filePath(QStringLiteral("board_from_Top_to_Bottom.drl"));
        other = folder.filePath(QStringLiteral("board_from_MaskTop_to_MaskBottom.drl"));
        current_path.clear();
        current_file_name.clear();
    }

    // The layout of the options and buttons, the defaults from the open file, and a
    // picture of it.
    void entries_and_defaults()
    {
        current_path = QStringLiteral("/work/boards/amp.v2.osp");
        current_file_name = QStringLiteral("amp.v2.osp");
        win_drill dialog(nullptr, modal_dialog_flags);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Drill"));
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.options->title(), QStringLiteral("Options"));
        QCOMPARE(dialog.options->name_edit->text(), QStringLiteral("amp.v2"));
        QCOMPARE(dialog.options->directory_edit->text(), QStringLiteral("/work/boards"));
        QVERIFY(!dialog.options->only_selected->isChecked());
        QCOMPARE(dialog.options->only_selected->text(), QStringLiteral("Only selected?"));
        QVERIFY(dialog.options->folder_button->autoRaise());
        QStringList labels;
        for (const QLabel* l : dialog.findChildren<QLabel*>()) labels.append(l->text());
        QCOMPARE(labels, (QStringList{"Enter Root Filename:", "Enter Directory Path:"}));
        QStringList buttons;
        for (const QPushButton* b : dialog.findChildren<QPushButton*>()) {
            buttons.append(b->text());
            QCOMPARE(b->isDefault(), b->text() == QStringLiteral("Ok"));
        }
        QCOMPARE(buttons, (QStringList{"Ok", "Cancel"}));
        QCOMPARE(dialog.drill_file_name(7, 8), QStringLiteral("/work/boards/amp.v2_from_Top_to_Bottom.drl"));
        QCOMPARE(dialog.drill_file_name(6, 9),
                 QStringLiteral("/work/boards/amp.v2_from_MaskTop_to_MaskBottom.drl"));

        dialog.show(); // the layout check looks at what is shown
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(save_and_check_layout(dialog, QStringLiteral("drill_dialog.png")), QString());

        // An untitled project has its proposed name and the project folder.
        current_path.clear();
        current_file_name = QStringLiteral("Untitled.osp");
        project_dir = QStringLiteral("/home/someone/projects");
        win_drill untitled(nullptr, modal_dialog_flags);
        QCOMPARE(untitled.options->name_edit->text(), QStringLiteral("Untitled"));
        QCOMPARE(untitled.options->directory_edit->text(), QStringLiteral("/home/someone/projects"));
    }

    void the_folder_button()
    {
        win_drill dialog(nullptr, modal_dialog_flags);
        dialog.options->directory_edit->setText(QStringLiteral("/start/here"));
        file_dialog_answers answers;
        answers.answer(QStringLiteral("/chosen"));
        answers.answer(QString());
        dialog.options->folder_button->click();
        QCOMPARE(answers.last().kind, file_dialog_request::CHOOSE_DIRECTORY);
        QCOMPARE(answers.last().title, QStringLiteral("Choose Directory Path"));
        QCOMPARE(answers.last().start, QStringLiteral("/start/here"));
        QCOMPARE(dialog.options->directory_edit->text(), QStringLiteral("/chosen"));
        dialog.options->folder_button->click(); // cancelled: the text stays
        QCOMPARE(dialog.options->directory_edit->text(), QStringLiteral("/chosen"));
    }

    // Without existing files nothing is asked; with any, the question counts them, and
    // "&No" leaves every file as it was with the dialog open.
    void replacing_files_data()
    {
        QTest::addColumn<bool>("through_exists");
        QTest::addColumn<bool>("other_exists");
        QTest::addColumn<int>("answer");
        QTest::newRow("none exists") << false << false << -1;
        QTest::newRow("through hole file, yes") << true << false << 0;
        QTest::newRow("through hole file, no") << true << false << 1;
        QTest::newRow("other span's file, no") << false << true << 1;
        QTest::newRow("both, yes") << true << true << 0;
        QTest::newRow("both, no") << true << true << 1;
    }
    void replacing_files()
    {
        QFETCH(bool, through_exists);
        QFETCH(bool, other_exists);
        QFETCH(int, answer);
        const QByteArray old_bytes("old drill file\n");
        if (through_exists) write_file(through, old_bytes);
        if (other_exists) write_file(other, old_bytes);

        document_fixture doc(document_fixture::BOARD);
        fill_board(doc, true);
        message_recorder messages;
        if (answer >= 0) messages.answer({answer});
        win_drill dialog(nullptr, modal_dialog_flags);
        press_ok(dialog);

        const int existing = int(through_exists) + int(other_exists);
        if (existing == 0) {
            QCOMPARE(messages.count(), 0);
        } else {
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
            QCOMPARE(messages.last().text, question.arg(existing));
            QCOMPARE(messages.last().buttons, (QStringList{"&Yes", "&No"}));
            QCOMPARE(messages.last().default_button, 0);
            QCOMPARE(messages.last().escape_button, -1);
            QCOMPARE(messages.last().parent, &dialog);
        }
        if (answer == 1) {
            QCOMPARE(dialog.result(), int(QDialog::Rejected)); // still open
            QCOMPARE(file_bytes(through), through_exists ? old_bytes : QByteArray());
            QCOMPARE(QFileInfo::exists(through), through_exists);
            QCOMPARE(file_bytes(other), other_exists ? old_bytes : QByteArray());
            QCOMPARE(QFileInfo::exists(other), other_exists);
            return;
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(file_bytes(through).startsWith("M48\nINCH\nT1C0.0314\nT2C0.0393\n"));
        QVERIFY(file_bytes(other).startsWith("M48\nINCH\nT1C0.0200\n"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2); // nothing left beside them
    }

    // Nothing to drill: said so, nothing written and nothing deleted, the dialog open.
    void nothing_to_drill_data()
    {
        QTest::addColumn<bool>("only_selected");
        QTest::newRow("single-layer pads only") << false;
        QTest::newRow("nothing selected") << true;
    }
    void nothing_to_drill()
    {
        QFETCH(bool, only_selected);
        const QByteArray old_bytes("the previous output\n");
        write_file(through, old_bytes);
        document_fixture doc(document_fixture::BOARD);
        myComponent* c = doc.component("U", "U1", "SOIC");
        doc.pad(c, doc.node(0, 0), 1, 5000, 2000, 0, 7, 7);
        if (only_selected) fill_board(doc, false);
        message_recorder messages;
        win_drill dialog(nullptr, modal_dialog_flags);
        dialog.options->only_selected->setChecked(only_selected);
        press_ok(dialog);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, QStringLiteral("No drilled pads or vias."));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(file_bytes(through), old_bytes);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 1);
    }

    // An empty folder would write into the root of the file system, an empty name
    // would leave only the suffix: both refused, the dialog open.
    void empty_entries_refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << ""
                                 << "/tmp"
                                 << "Enter a file name.";
        QTest::newRow("no folder") << "board"
                                   << ""
                                   << "Enter a directory path.";
    }
    void empty_entries_refused()
    {
        QFETCH(QString, name);
        QFETCH(QString, directory);
        QFETCH(QString, message);
        document_fixture doc(document_fixture::BOARD);
        fill_board(doc, false);
        message_recorder messages;
        win_drill dialog(nullptr, modal_dialog_flags);
        dialog.options->name_edit->setText(name);
        dialog.options->directory_edit->setText(directory);
        dialog.accept();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, message);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // A span whose file can't be written is reported (the outputs' wording, without a
    // final period) with the system's reason; the other spans are still written, the
    // old file stays as it was and the dialog closes.
    void a_file_that_cannot_be_written()
    {
        test_window w;
        QDir(folder.path()).mkdir(QStringLiteral("board_from_Top_to_Bottom.drl")); // a folder in the way
        document_fixture doc(document_fixture::BOARD);
        fill_board(doc, true);
        message_recorder messages;
        messages.answer({0});
        win_drill dialog(w.window, modal_dialog_flags);
        press_ok(dialog);
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.messages.first().text, question.arg(1));
        const QString prefix = QStringLiteral("Cannot write file %1:\n").arg(through);
        QVERIFY2(messages.last().text.startsWith(prefix), qPrintable(messages.last().text));
        QVERIFY(messages.last().text.size() > prefix.size());
        QVERIFY(!messages.last().text.endsWith(QLatin1Char('.')));
        QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
        QCOMPARE(messages.last().parent, w.window);
        QVERIFY(QFileInfo(through).isDir());
        QVERIFY(file_bytes(other).startsWith("M48\n"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // A size the format can't hold refuses that file with the reason, and writes nothing.
    void a_size_beyond_the_format()
    {
        document_fixture doc(document_fixture::BOARD);
        doc.via(doc.node(0, 0), 6000, 3149);
        doc.via(doc.node(10000, 0), 12000000, 10000000);
        message_recorder messages;
        win_drill dialog(nullptr, modal_dialog_flags);
        press_ok(dialog);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text,
                 QStringLiteral("Cannot write file %1:\nA drill or a hole position is 100 "
                                "inch or more, beyond what the file format can hold")
                     .arg(through));
        QVERIFY(!QFileInfo::exists(through));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // A disk that fills up while the new file is written, or fails at the sync or the
    // close: the message with the system's reason, and the previous file byte for
    // byte, with nothing left beside it. The dialog still closes.
    void a_failing_disk_keeps_the_previous_file_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("file larger than the limit") << -1;
        QTest::newRow("sync error") << int(FAIL_SYNC);
        QTest::newRow("close error") << int(FAIL_CLOSE);
    }
    void a_failing_disk_keeps_the_previous_file()
    {
        QFETCH(int, fault);
        const QByteArray old_bytes("the previous output\n");
        write_file(through, old_bytes);
        document_fixture doc(document_fixture::BOARD);
        for (int i = 0; i < 10000; ++i) doc.via(doc.node(i * 100, i * 50), 6000, 3149);
        message_recorder messages;
        messages.answer({0});
        win_drill dialog(nullptr, modal_dialog_flags);
        int failed_calls = 1;
        if (fault < 0) {
            file_size_limit lowered{rlim_t(64 * 1024)}; // the file is about 160 kB
            QVERIFY(lowered.active());
            press_ok(dialog);
        } else {
            system_call_fault failing(failing_call(fault), folder.path());
            press_ok(dialog);
            failed_calls = failing.failures();
        }
        QVERIFY(failed_calls > 0);
        QCOMPARE(messages.count(), 2);
        const QString reason = qt_error_string(fault < 0 ? EFBIG : EIO);
        QCOMPARE(messages.last().text, QStringLiteral("Cannot write file %1:\n%2").arg(through, reason));
        QCOMPARE(file_bytes(through), old_bytes);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(through).fileName()});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // The window's Drill command on the board of a project: the dialog runs with the
    // board's holes, and the board keeps the keyboard focus afterwards.
    void the_drill_command()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        w->document_tabs->setCurrentIndex(1);
        QCOMPARE(active_view, board_view);
        document_fixture doc(board_view, board_view->scene);
        fill_board(doc, false);
        QVERIFY(w->action_drill->isEnabled());

        dialog_answers dialogs;
        message_recorder messages;
        dialogs.then([this](QDialog& d) {
            auto& dialog = static_cast<win_drill&>(d);
            QCOMPARE(dialog.parentWidget(), main_window);
            press_ok(dialog);
        });
        w->action_drill->trigger();
        QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Drill")});
        QCOMPARE(dialogs.results, QList<int>{QDialog::Accepted});
        QCOMPARE(messages.count(), 0);
        QVERIFY(file_bytes(through).startsWith("M48\n"));
    }
};

OSTREL_TEST_MAIN(test_drill_dialog)
#include "test_drill_dialog.moc"
