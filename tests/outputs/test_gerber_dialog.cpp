// The Gerber dialog in its two modes: what it shows, the files it names and writes,
// the questions and refusals before it writes, how its openers start it, and the folder
// it shows whole and hands on to the drill dialog.
#include "support/dialog_answers.h"
#include "support/dialog_checks.h"
#include "support/file_contents.h"
#include "support/file_dialog_answers.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/system_call_faults.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/my_layers.h"
#include "dialogs/output_options.h"
#include "dialogs/win_drill.h"
#include "dialogs/win_gerber.h"
#include "editor/view.h"
#include "files/encodings.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace ostrel_test;

namespace {

// A project with a board holding a track on CopperTop and a through pad, opened from
// <folder>/demo.osp, with the Gerber flags of the given layers set.
struct gerber_board
{
    explicit gerber_board(QList<int> flagged = {LAYER_BOARD, LAYER_COPPER_TOP})
    {
        open_project(window.window, {DOCUMENT_BOARD});
        current_path = folder.filePath(QStringLiteral("demo.osp"));
        view = active_view;
        document_fixture d(view, view->scene);
        d.wire(d.node(0, 0), d.node(50000, 0), LAYER_COPPER_TOP, 1500);
        d.pad(nullptr, d.node(10000, -10000), 1, 6000, 6000, 3149);
        for (int layer = 0; layer < layer_count; ++layer)
            view->layer_flags[layer].gerber = flagged.contains(layer);
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    test_window window;
    QTemporaryDir folder;
    myGraphicsView* view = nullptr;
};

bool accepted(const QDialog& d)
{
    return d.result() == QDialog::Accepted;
}

QStringList label_texts(const QWidget& w)
{
    QStringList texts;
    for (const QLabel* label : w.findChildren<QLabel*>()) texts << label->text();
    return texts;
}

// Whether the line edit shows all of its text: the text is no wider than the part of
// the edit that the style gives it, less the edit's inner margins of 2 pixels.
bool shows_whole(QLineEdit* edit)
{
    QStyleOptionFrame frame;
    frame.initFrom(edit);
    frame.rect = edit->rect();
    frame.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit);
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit);
    const QMargins margins = edit->textMargins();
    return edit->fontMetrics().horizontalAdvance(edit->text()) <=
           contents.width() - margins.left() - margins.right() - 2 * 2;
}

} // namespace

class test_gerber_dialog : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    // Mode 0: the layer table with the Gerber flags over the options; the root name is
    // the project's. Mode 1: no table, the full name with "_board_and_drills".
    void the_dialog_in_its_two_modes()
    {
        gerber_board board;
        {
            win_gerber dialog(board.window.window, modal_dialog_flags, 0);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Gerber"));
            QVERIFY(dialog.layers);
            QCOMPARE(dialog.layers->mode_letter, 'G');
            QCOMPARE(dialog.layers->rowCount(), 10);
            QCOMPARE(dialog.options->title(), QStringLiteral("Options"));
            QCOMPARE(label_texts(*dialog.options),
                     (QStringList{"Enter Root Filename:", "Enter Directory Path:"}));
            QCOMPARE(dialog.options->name_edit->text(), QStringLiteral("demo"));
            QCOMPARE(dialog.options->directory_edit->text(), board.folder.path());
            QCOMPARE(dialog.options->only_selected->text(), QStringLiteral("Only selected?"));
            QVERIFY(!dialog.options->only_selected->isChecked());
            QVERIFY(dialog.options->folder_button->autoRaise());
            const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
            QCOMPARE(buttons.size(), 2);
            QCOMPARE(buttons[0]->text(), QStringLiteral("Ok"));
            QVERIFY(buttons[0]->isDefault());
            QCOMPARE(buttons[1]->text(), QStringLiteral("Cancel"));
            // The layer table stands above the options.
            QVERIFY(dialog.layers->geometry().bottom() < dialog.options->geometry().top() ||
                    !dialog.isVisible());
            dialog_answers answers;
            answers.then([](QDialog& d) {
                const QString problems = save_and_check_layout(d, QStringLiteral("dialog_gerber.png"));
                QVERIFY2(problems.isEmpty(), qPrintable(problems));
            });
            run_dialog(dialog);
        }
        {
            win_gerber dialog(board.window.window, modal_dialog_flags, 1);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Board and Drills"));
            QVERIFY(!dialog.layers);
            QCOMPARE(label_texts(*dialog.options), (QStringList{"Enter Filename:", "Enter Directory Path:"}));
            QCOMPARE(dialog.options->name_edit->text(), QStringLiteral("demo_board_and_drills"));
            dialog_answers answers;
            answers.then([](QDialog& d) {
                const QString problems =
                    save_and_check_layout(d, QStringLiteral("dialog_board_and_drills.png"));
                QVERIFY2(problems.isEmpty(), qPrintable(problems));
            });
            run_dialog(dialog);
        }
    }

    // One file per flagged layer, <root>_<key>.gbr, or the one Board and Drills file;
    // written without a question when none exists yet.
    void files_named_by_layer()
    {
        gerber_board board({LAYER_BOARD, LAYER_COPPER_TOP, LAYER_HELP});
        message_recorder messages;
        win_gerber dialog(board.window.window, modal_dialog_flags, 0);
        dialog.accept();
        QVERIFY(accepted(dialog));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(board.files(), (QStringList{"demo_Board.gbr", "demo_CopperTop.gbr", "demo_Help.gbr"}));
        QVERIFY(file_bytes(board.path("demo_CopperTop.gbr")).contains("X001000Y001000D03*"));

        win_gerber drills(board.window.window, modal_dialog_flags, 1);
        drills.accept();
        QVERIFY(accepted(drills));
        QVERIFY(board.files().contains(QStringLiteral("demo_board_and_drills.gbr")));
        QVERIFY(file_bytes(board.path("demo_board_and_drills.gbr")).contains("%ADD10C,0.0314*%"));
    }

    // Existing files are replaced only after the question; "&No" keeps them and the
    // dialog with its entries.
    void existing_files_are_replaced_after_the_question()
    {
        gerber_board board;
        QFile old(board.path("demo_CopperTop.gbr"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();

        message_recorder messages;
        messages.answer_text(QStringLiteral("&No"));
        win_gerber dialog(board.window.window, modal_dialog_flags, 0);
        dialog.accept();
        QVERIFY(!accepted(dialog));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
        QCOMPARE(messages.last().text, QStringLiteral("File already exists. Overwrite?"));
        QCOMPARE(messages.last().buttons, (QStringList{"&Yes", "&No"}));
        QCOMPARE(messages.last().default_button, 0);
        QCOMPARE(messages.last().escape_button, -1);
        QCOMPARE(messages.last().parent, &dialog);
        QCOMPARE(board.files(), QStringList{"demo_CopperTop.gbr"});
        QCOMPARE(file_bytes(board.path("demo_CopperTop.gbr")), QByteArray("old"));

        messages.answer_text(QStringLiteral("&Yes"));
        dialog.accept();
        QVERIFY(accepted(dialog));
        QCOMPARE(messages.count(), 2);
        QCOMPARE(board.files(), (QStringList{"demo_Board.gbr", "demo_CopperTop.gbr"}));
        QVERIFY(file_bytes(board.path("demo_CopperTop.gbr")).startsWith("*G04 "));
    }

    // What the dialog refuses, keeping itself open: no flagged layer, and a missing
    // name or folder (which would put the files into the root of the file system).
    void entries_it_refuses_data()
    {
        QTest::addColumn<bool>("flagged");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("message");
        QTest::newRow("no layer") << false << "demo" << true << "No layer selected.";
        QTest::newRow("no name") << true << "" << true << "Enter a file name.";
        QTest::newRow("no folder") << true << "demo" << false << "Enter a directory path.";
    }
    void entries_it_refuses()
    {
        QFETCH(bool, flagged);
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(QString, message);
        gerber_board board(flagged ? QList<int>{LAYER_COPPER_TOP} : QList<int>{});
        message_recorder messages;
        win_gerber dialog(board.window.window, modal_dialog_flags, 0);
        dialog.options->name_edit->setText(name);
        if (!folder) dialog.options->directory_edit->clear();
        dialog.accept();
        QVERIFY(!accepted(dialog));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, message);
        QCOMPARE(messages.last().parent, &dialog);
        QVERIFY(board.files().isEmpty());
    }

    // A set that can't be made whole changes nothing: a file whose sizes the format
    // can't hold, or a folder that does not exist, gives one message (parent the main
    // window), not one per layer, and no file is written; the dialog closes.
    void files_it_cannot_write()
    {
        const QList<int> layers{LAYER_SILK_TOP, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM};
        {
            gerber_board board(layers);
            document_fixture d(board.view, board.view->scene);
            d.pad(nullptr, d.node(0, 0), 2, 10000000, 6000, 0, 7, 7, PAD_RECTANGLE);
            d.wire(d.node(0, 0), d.node(50000, 0), LAYER_SILK_TOP, 1000);
            message_recorder messages;
            win_gerber dialog(board.window.window, modal_dialog_flags, 0);
            dialog.accept();
            QVERIFY(accepted(dialog));
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().parent, board.window.window);
            QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
            QVERIFY2(messages.last().text.startsWith(
                         QStringLiteral("Cannot write file %1:\n").arg(board.path("demo_CopperTop.gbr"))),
                     qPrintable(messages.last().text));
            QVERIFY(board.files().isEmpty());
        }
        {
            gerber_board board(layers);
            message_recorder messages;
            win_gerber elsewhere(board.window.window, modal_dialog_flags, 0);
            elsewhere.options->directory_edit->setText(board.path("no such folder"));
            elsewhere.accept();
            QVERIFY(accepted(elsewhere));
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().parent, board.window.window);
            const QString prefix =
                QStringLiteral("Cannot write file %1:\n").arg(board.path("no such folder/demo_SilkTop.gbr"));
            QVERIFY2(messages.last().text.startsWith(prefix) && messages.last().text.size() > prefix.size(),
                     qPrintable(messages.last().text));
            QVERIFY(board.files().isEmpty());
            QVERIFY(!QFileInfo::exists(board.path("no such folder")));
        }
    }

    // A set whose fourth layer can't be written, on a disk that fills at that layer or
    // with a folder standing where its file goes: the three layers before it are not
    // replaced either. Every old file stays byte for byte, nothing is left beside them,
    // and one message names the layer that failed.
    void a_set_is_written_whole_or_not_at_all_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("disk full at the fourth layer") << true;
        QTest::newRow("a folder in the fourth layer's place") << false;
    }
    void a_set_is_written_whole_or_not_at_all()
    {
        QFETCH(bool, full);
        const QList<int> layers{LAYER_BOARD, LAYER_SILK_TOP, LAYER_MASK_TOP, LAYER_COPPER_TOP,
                                LAYER_COPPER_BOTTOM};
        gerber_board board(layers);
        document_fixture d(board.view, board.view->scene);
        // The fourth layer's file is many times larger than any other.
        for (int k = 0; k < 400; ++k)
            d.wire(d.node(0, 1000 * k), d.node(50000, 1000 * k), LAYER_COPPER_TOP, 1500);
        d.wire(d.node(0, 0), d.node(50000, 0), LAYER_SILK_TOP, 1000);

        QMap<QString, QByteArray> old_files;
        qint64 largest_other = 0, fourth_size = 0;
        for (int layer : layers) {
            const QString name = QStringLiteral("demo_%1.gbr").arg(layer_key_name(layer));
            gerber_writer writer(active_scene, 0, false, version_string);
            QByteArray text;
            QVERIFY(writer.write_layer(text, layer));
            if (layer == LAYER_COPPER_TOP) {
                fourth_size = text.size();
                if (!full) {
                    QVERIFY(QDir().mkdir(board.path(name)));
                    continue;
                }
            } else {
                largest_other = std::max<qint64>(largest_other, text.size());
            }
            const QByteArray old = "old " + name.toLatin1() + "\n";
            QFile file(board.path(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
            old_files.insert(name, old);
        }
        QVERIFY(fourth_size > 2 * largest_other);
        const QStringList before =
            QDir(board.folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        message_recorder messages;
        win_gerber dialog(board.window.window, modal_dialog_flags, 0);
        {
            std::unique_ptr<file_size_limit> limit;
            if (full) {
                limit = std::make_unique<file_size_limit>(rlim_t((largest_other + fourth_size) / 2));
                QVERIFY(limit->active());
            }
            dialog.accept();
        }
        QVERIFY(accepted(dialog));
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.messages.first().text, QStringLiteral("File already exists. Overwrite?"));
        const QString prefix =
            QStringLiteral("Cannot write file %1:\n").arg(board.path("demo_CopperTop.gbr"));
        QVERIFY2(messages.last().text.startsWith(prefix) && messages.last().text.size() > prefix.size(),
                 qPrintable(messages.last().text));
        QCOMPARE(messages.last().parent, board.window.window);
        for (auto at = old_files.constBegin(); at != old_files.constEnd(); ++at)
            QVERIFY2(file_bytes(board.path(at.key())) == at.value(), qPrintable(at.key()));
        QCOMPARE(QDir(board.folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 before);
    }

    // A disk that fails while an existing file is replaced (full, or an I/O error at the
    // sync): the message with the system's reason, and the previous file as it was.
    void a_failing_disk_keeps_the_previous_file_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("full disk") << true;
        QTest::newRow("sync error") << false;
    }
    void a_failing_disk_keeps_the_previous_file()
    {
        QFETCH(bool, full);
        gerber_board board({LAYER_COPPER_TOP});
        const QString path = board.path("demo_CopperTop.gbr");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();

        message_recorder messages;
        messages.answer_text(QStringLiteral("&Yes"));
        win_gerber dialog(board.window.window, modal_dialog_flags, 0);
        {
            std::unique_ptr<file_size_limit> limit;
            std::unique_ptr<system_call_fault> fault;
            if (full)
                limit = std::make_unique<file_size_limit>(64);
            else
                fault = std::make_unique<system_call_fault>(FAIL_SYNC, board.folder.path());
            QVERIFY(!limit || limit->active());
            dialog.accept();
        }
        QCOMPARE(messages.count(), 2);
        QVERIFY2(messages.last().text.startsWith(QStringLiteral("Cannot write file %1:\n").arg(path)),
                 qPrintable(messages.last().text));
        QVERIFY(!messages.last().text.endsWith(QLatin1Char('\n')));
        QCOMPARE(file_bytes(path), QByteArray("old"));
        QCOMPARE(board.files(), QStringList{"demo_CopperTop.gbr"});
    }

    // The folder button: a chosen folder replaces the text, a cancelled chooser leaves it.
    void the_folder_button()
    {
        gerber_board board;
        win_gerber dialog(board.window.window, modal_dialog_flags, 0);
        file_dialog_answers answers;
        answers.answer(QStringLiteral("/tmp/chosen"));
        answers.answer(QString());
        dialog.options->folder_button->click();
        QCOMPARE(dialog.options->directory_edit->text(), QStringLiteral("/tmp/chosen"));
        QCOMPARE(answers.last().title, QStringLiteral("Choose Directory Path"));
        QCOMPARE(answers.last().start, board.folder.path());
        dialog.options->folder_button->click();
        QCOMPARE(dialog.options->directory_edit->text(), QStringLiteral("/tmp/chosen"));
    }

    // A long folder shows whole in the field, the one proposed and the one chosen, and
    // the drill dialog then starts in the folder the Gerber files went to; a folder
    // chosen in a cancelled dialog is not handed on.
    void the_folder_shows_whole_and_the_drill_dialog_starts_there()
    {
        gerber_board board;
        const QString deep = board.path(QStringLiteral("revision C/gerber"));
        QVERIFY(QDir().mkpath(deep));
        const QString proposed = board.folder.path();
        const auto check_folder = [&](QDialog& d, const QString& folder, const QString& picture) {
            QLineEdit* edit = d.findChild<output_options*>()->directory_edit;
            QCOMPARE(edit->text(), folder);
            QVERIFY2(shows_whole(edit), qPrintable(QStringLiteral("%1 pixels for %2").arg(edit->width()).arg(folder)));
            const QString problems = save_and_check_layout(d, picture);
            QVERIFY2(problems.isEmpty(), qPrintable(problems));
        };
        win_main* w = board.window.window;

        for (const bool write : {false, true}) {
            {
                file_dialog_answers folders;
                folders.answer(deep);
                dialog_answers dialogs;
                dialogs.then([&](QDialog& d) {
                    check_folder(d, proposed, QStringLiteral("dialog_gerber_proposed_folder.png"));
                    d.findChild<output_options*>()->folder_button->click();
                    // The chooser started in the folder shown.
                    QCOMPARE(folders.last().start, proposed);
                    QApplication::processEvents();
                    check_folder(d, deep, QStringLiteral("dialog_gerber_chosen_folder.png"));
                    if (write)
                        d.accept();
                    else
                        d.reject();
                });
                w->output_gerber();
                QCOMPARE(dialogs.results, QList<int>{write ? QDialog::Accepted : QDialog::Rejected});
            }
            QCOMPARE(QFileInfo::exists(deep + QStringLiteral("/demo_CopperTop.gbr")), write);
            dialog_answers dialogs;
            dialogs.then([&](QDialog& d) {
                QCOMPARE(d.windowTitle(), QStringLiteral("Drill"));
                check_folder(d, write ? deep : proposed,
                             write ? QStringLiteral("dialog_drill_after_gerber.png")
                                   : QStringLiteral("dialog_drill.png"));
                d.reject();
            });
            w->output_drill();
            QCOMPARE(dialogs.titles, QStringList{"Drill"});
        }
    }

    // The Output menu's commands: a board whose planes are only sketched is written only
    // after the question, "&No" opens no dialog.
    void the_openers_ask_about_sketched_planes_data()
    {
        QTest::addColumn<bool>("plane");
        QTest::addColumn<bool>("sketched");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("no plane") << false << true << QString() << true;
        QTest::newRow("filled plane") << true << false << QString() << true;
        QTest::newRow("sketched, go on") << true << true << "&Yes" << true;
        QTest::newRow("sketched, stop") << true << true << "&No" << false;
    }
    void the_openers_ask_about_sketched_planes()
    {
        QFETCH(bool, plane);
        QFETCH(bool, sketched);
        QFETCH(QString, answer);
        QFETCH(bool, opened);
        gerber_board board;
        if (plane) board.view->scene->insert_object(new object_data(OBJ_GROUNDPLANE));
        board.view->ground_plane_sketch_mode = sketched;
        for (auto opener : {&win_main::output_gerber, &win_main::output_board_and_drills}) {
            message_recorder messages;
            if (!answer.isEmpty()) messages.answer_text(answer);
            dialog_answers dialogs;
            (board.window.window->*opener)();
            QCOMPARE(messages.count(), answer.isEmpty() ? 0 : 1);
            if (!answer.isEmpty()) {
                QCOMPARE(messages.last().title, QStringLiteral("Warning"));
                QCOMPARE(messages.last().text, QStringLiteral("Ground Planes are only sketched. Continue?"));
                QCOMPARE(messages.last().buttons, (QStringList{"&Yes", "&No"}));
                QCOMPARE(messages.last().escape_button, 1);
            }
            QCOMPARE(dialogs.titles.size(), opened ? 1 : 0);
            if (opened)
                QCOMPARE(dialogs.titles.first(),
                         QString(opener == &win_main::output_gerber ? "Gerber" : "Board and Drills"));
        }
        QVERIFY(board.files().isEmpty());
    }
};

OSTREL_TEST_MAIN(test_gerber_dialog)
#include "test_gerber_dialog.moc"
