/*
 * Checks the program's file dialogs at two levels. The table-driven tests replace the dialog with
 * scripted answers and compare both the request that was made and the path that came back. The
 * later tests run Qt's real QFileDialog over temporary folders, with actions queued beforehand
 * that run while the call under test is blocked in the dialog. The start folders are globals
 * shared by the whole program: initTestCase sets them, and a test that points project_dir at a
 * real folder puts it back at its end.
 */
#include "support/file_contents.h"
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "dialogs/file_dialogs.h"
#include "support/dialog_answers.h"
#include "support/file_dialog_answers.h"
#include "support/message_recorder.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>

using open_function = QString (*)(QWidget*);
using save_function = QString (*)(QWidget*, const QString&);
// QTest keeps table values in QVariant, so addColumn and QFETCH need these pointer types known to
// the meta-type system. The macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(open_function)
Q_DECLARE_METATYPE(save_function)

namespace {

// A failed QVERIFY returns from this helper only: the failure is recorded, but the calling test
// goes on. The bytes are flushed when the QFile is destroyed, so the file is complete once the
// call returns.
void write_file(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A scripted action that types a name into Qt's dialog and presses its Save or Open.
dialog_answers::action type_and_accept(const QString& name)
{
    // The name is captured by value because the action runs later, when the dialog is open and the
    // caller's string may be gone.
    return [name](QDialog& d) {
        // The cast is unchecked, so the action may only be queued for a call that opens a
        // QFileDialog.
        auto& dialog = static_cast<QFileDialog&>(d);
        dialog.selectFile(name);
        // Called through QDialog because QFileDialog makes its accept() protected. The virtual
        // call still reaches QFileDialog's version, which checks the name before it closes the
        // dialog.
        d.accept();
    };
}

} // namespace

class test_file_dialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    // QTest runs this slot before the others. The four paths differ so that a dialog that starts
    // from the wrong global fails its comparison; the tables below repeat them literally, so both
    // must change together.
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        project_dir = QStringLiteral("/projects/here");
        sch_library_dir = QStringLiteral("/lib/SDT");
        pcb_library_dir = QStringLiteral("/lib/PCB");
        vector_font_dir = QStringLiteral("/font");
    }

    void open_dialogs_data()
    {
        QTest::addColumn<open_function>("function");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("filter");
        const QString examples = QCoreApplication::applicationDirPath() + QStringLiteral("/Projects");
        QTest::newRow("project") << &open_project_dialog << "Open Project"
                                 << "/projects/here"
                                 << "Ostrel Project (*.osp)";
        // Title and filter equal those of the row above. Only the start folder tells the two
        // functions apart: it comes from the application's own directory, not from project_dir.
        QTest::newRow("examples") << &open_project_dialog_app_dir << "Open Project" << examples
                                  << "Ostrel Project (*.osp)";
        QTest::newRow("symbol") << &open_symbol_dialog << "Open Schematic Symbol File"
                                << "/lib/SDT"
                                << "Ostrel Schematic Symbol File (*.ssf)";
        QTest::newRow("footprint") << &open_footprint_dialog << "Open PCB footprint File"
                                   << "/lib/PCB"
                                   << "Ostrel PCB Footprint File (*.pff)";
        QTest::newRow("glyph") << &open_char_dialog << "Open Char Symbol File"
                               << "/font"
                               << "Ostrel Char Symbol File (*.chr)";
    }

    // The open dialogs hand back what was chosen, unchanged, and nothing on Cancel.
    void open_dialogs()
    {
        QFETCH(open_function, function);
        QFETCH(QString, title);
        QFETCH(QString, start);
        QFETCH(QString, filter);
        file_dialog_answers answers;
        // The upper-case extension shows that opening neither appends ".osp" nor changes the case,
        // unlike saving.
        answers.answer(QStringLiteral("/somewhere/file.OSP"));
        QCOMPARE(function(nullptr), QStringLiteral("/somewhere/file.OSP"));
        QCOMPARE(answers.last().kind, file_dialog_request::OPEN_FILE);
        QCOMPARE(answers.last().title, title);
        QCOMPARE(answers.last().start, start);
        QCOMPARE(answers.last().filter, filter);
        // The single scripted answer was used by the first call, so this one stands for Cancel.
        QCOMPARE(function(nullptr), QString());
    }

    void save_dialogs_data()
    {
        QTest::addColumn<save_function>("function");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("extension");
        QTest::newRow("project") << &save_project_dialog << "Save Project"
                                 << "/projects/here"
                                 << "Ostrel Project (*.osp)"
                                 << "osp";
        QTest::newRow("symbol") << &save_symbol_dialog << "Save Schematic Symbol File"
                                << "/lib/SDT"
                                << "Ostrel Schematic Symbol File (*.ssf)"
                                << "ssf";
        QTest::newRow("footprint") << &save_footprint_dialog << "Save PCB Footprint File"
                                   << "/lib/PCB"
                                   << "Ostrel PCB Footprint File (*.pff)"
                                   << "pff";
        QTest::newRow("glyph") << &save_char_dialog << "Save Char Symbol File"
                               << "/font"
                               << "Ostrel Char Symbol File (*.chr)"
                               << "chr";
        // The PDF dialog has no folder of its own and shares project_dir with the project dialog.
        QTest::newRow("pdf") << &save_pdf_dialog << "Print to PDF"
                             << "/projects/here"
                             << "Acrobat Reader (*.pdf)"
                             << "pdf";
    }

    // A save dialog starts in its folder or at the suggested path, and its result gets
    // the extension by the exact, case-sensitive rule.
    void save_dialogs()
    {
        QFETCH(save_function, function);
        QFETCH(QString, title);
        // Inside this function the fetched string hides the QTemporaryDir member of the same name.
        QFETCH(QString, folder);
        QFETCH(QString, filter);
        QFETCH(QString, extension);
        file_dialog_answers answers;
        // With no suggested path the dialog starts in its default folder, and a name without
        // extension gets one: "/out/board" becomes "/out/board.osp" in the project row.
        answers.answer(QStringLiteral("/out/board"));
        QCOMPARE(function(nullptr, QString()), QStringLiteral("/out/board.") + extension);
        QCOMPARE(answers.last().kind, file_dialog_request::SAVE_FILE);
        QCOMPARE(answers.last().title, title);
        QCOMPARE(answers.last().start, folder);
        QCOMPARE(answers.last().filter, filter);
        QCOMPARE(answers.last().extension, extension);

        // An extension that already matches is not doubled, and a suggested path replaces the
        // default folder as the start.
        answers.answer(QStringLiteral("/out/board.") + extension);
        QCOMPARE(function(nullptr, QStringLiteral("/old/name.") + extension),
                 QStringLiteral("/out/board.") + extension);
        QCOMPARE(answers.last().start, QStringLiteral("/old/name.") + extension);

        // The other case does not count as the extension: "/out/board.OSP" comes back as
        // "/out/board.OSP.osp".
        answers.answer(QStringLiteral("/out/board.") + extension.toUpper());
        QCOMPARE(function(nullptr, QString()),
                 QStringLiteral("/out/board.") + extension.toUpper() + QLatin1Char('.') + extension);

        // Cancel has to stay an empty string, since callers could not tell a bare ".osp" from a
        // chosen name.
        QCOMPARE(function(nullptr, QString()), QString());
    }

    void choose_directory()
    {
        file_dialog_answers answers;
        // A folder comes back as chosen, with no extension added; the second call below has no
        // answer left and gives an empty string.
        answers.answer(QStringLiteral("/out/gerber"));
        QCOMPARE(
            choose_directory_dialog(nullptr, QStringLiteral("Choose Directory Path"), QStringLiteral("/x")),
            QStringLiteral("/out/gerber"));
        QCOMPARE(answers.last().kind, file_dialog_request::CHOOSE_DIRECTORY);
        QCOMPARE(answers.last().title, QStringLiteral("Choose Directory Path"));
        QCOMPARE(answers.last().start, QStringLiteral("/x"));
        QCOMPARE(
            choose_directory_dialog(nullptr, QStringLiteral("Choose Directory Path"), QStringLiteral("/x")),
            QString());
    }

    // Qt's own dialog, as the user sees it: typing "board" where board.osp exists must ask
    // before that file is replaced, although the name typed does not exist.
    void save_asks_about_the_final_name_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("final");
        QTest::addColumn<bool>("asks");
        QTest::newRow("extension added") << "board.osp"
                                         << "board"
                                         << "board.osp" << true;
        QTest::newRow("extension typed") << "board.osp"
                                         << "board.osp"
                                         << "board.osp" << true;
        // The typed name exists, yet nothing is asked: the extension rule is case-sensitive, so
        // the file to be written is PLAN.OSP.osp, which is free.
        QTest::newRow("other case exists, final name free") << "PLAN.OSP"
                                                            << "PLAN.OSP"
                                                            << "PLAN.OSP.osp" << false;
        // An unrelated file in the same folder must not bring up the question.
        QTest::newRow("nothing there") << "other.osp"
                                       << "fresh"
                                       << "fresh.osp" << false;
    }

    void save_asks_about_the_final_name()
    {
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(QString, final);
        QFETCH(bool, asks);
        QTemporaryDir dir;
        const QString existing_path = dir.filePath(existing);
        write_file(existing_path, "kept");
        // The dialogs return native separators, so the expected path is converted too; on Windows
        // this turns slashes into backslashes.
        const QString final_path = QDir::toNativeSeparators(dir.filePath(final));

        // Declined: the dialog stays open (and the script then cancels it).
        {
            message_recorder boxes;
            boxes.answer_text(QStringLiteral("&No"));
            dialog_answers dialogs;
            QFileDialog::Options options;
            QString default_suffix;
            // Capturing by reference is sound because the action runs inside save_project_dialog,
            // while these locals are alive. The options are copied out and compared after the
            // call, since the dialog no longer exists then.
            dialogs.then([&](QDialog& d) {
                auto& dialog = static_cast<QFileDialog&>(d);
                options = dialog.options();
                default_suffix = dialog.defaultSuffix();
                type_and_accept(typed)(d);
            });
            // The trailing slash makes the suggestion a folder with an empty file name, so the
            // name comes from the script alone.
            const QString result = save_project_dialog(nullptr, dir.path() + QStringLiteral("/"));
            QVERIFY(options.testFlag(QFileDialog::DontUseNativeDialog));
            QVERIFY(options.testFlag(QFileDialog::DontResolveSymlinks));
            QCOMPARE(default_suffix, QStringLiteral("osp"));
            QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Save Project")});
            QCOMPARE(boxes.count(), asks ? 1 : 0);
            if (asks) {
                QCOMPARE(boxes.last().title, QStringLiteral("Save Project"));
                // The question must name the file that would be replaced: typing "board" asks
                // about "board.osp".
                QVERIFY(boxes.last().text.startsWith(QFileInfo(final_path).fileName()));
                QCOMPARE(boxes.last().buttons, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
                QCOMPARE(boxes.last().escape_button, 1);
                // After No the dialog is still open, so the empty result comes from the script's
                // cancel, not from the answer itself.
                QCOMPARE(result, QString());
            } else {
                QCOMPARE(result, final_path);
            }
        }
        // Confirmed: the final name comes back.
        {
            // A new recorder and script start from zero, so the count below covers this run alone.
            message_recorder boxes;
            boxes.answer_text(QStringLiteral("&Yes"));
            dialog_answers dialogs;
            dialogs.then(type_and_accept(typed));
            QCOMPARE(save_project_dialog(nullptr, dir.path() + QStringLiteral("/")), final_path);
            QCOMPARE(boxes.count(), asks ? 1 : 0);
        }
        // Even after Yes the old contents remain: the dialog only returns a path, and writing is
        // left to the caller.
        QCOMPARE(ostrel_test::file_bytes(existing_path), QByteArray("kept"));
    }

    // The real open dialog and the folder chooser: Qt's own, links not resolved, and the
    // chooser shows folders only.
    void real_open_and_folder_dialogs()
    {
        QTemporaryDir dir;
        // Both entries must really exist, because Qt refuses a missing name in the ExistingFile
        // and Directory modes.
        write_file(dir.filePath(QStringLiteral("a.osp")), "x");
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        project_dir = dir.path();
        {
            dialog_answers dialogs;
            // Starts at a value other than the expected one, so the comparison fails if the action
            // never runs.
            QFileDialog::FileMode mode = QFileDialog::AnyFile;
            dialogs.then([&](QDialog& d) {
                auto& dialog = static_cast<QFileDialog&>(d);
                QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
                QVERIFY(dialog.testOption(QFileDialog::DontResolveSymlinks));
                QCOMPARE(dialog.nameFilters(), QStringList{QStringLiteral("Ostrel Project (*.osp)")});
                mode = dialog.fileMode();
                type_and_accept(QStringLiteral("a.osp"))(d);
            });
            QCOMPARE(open_project_dialog(nullptr),
                     QDir::toNativeSeparators(dir.filePath(QStringLiteral("a.osp"))));
            QCOMPARE(mode, QFileDialog::ExistingFile);
        }
        {
            dialog_answers dialogs;
            QFileDialog::FileMode mode = QFileDialog::AnyFile;
            bool dirs_only = false;
            dialogs.then([&](QDialog& d) {
                auto& dialog = static_cast<QFileDialog&>(d);
                mode = dialog.fileMode();
                dirs_only = dialog.testOption(QFileDialog::ShowDirsOnly) &&
                            dialog.testOption(QFileDialog::DontUseNativeDialog) &&
                            dialog.testOption(QFileDialog::DontResolveSymlinks);
                type_and_accept(QStringLiteral("sub"))(d);
            });
            const QString chosen =
                choose_directory_dialog(nullptr, QStringLiteral("Choose Directory Path"), dir.path());
            QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Choose Directory Path")});
            QCOMPARE(mode, QFileDialog::Directory);
            QVERIFY(dirs_only);
            QCOMPARE(chosen, QDir::toNativeSeparators(dir.filePath(QStringLiteral("sub"))));
        }
        {
            dialog_answers dialogs;
            dialogs.then_reject();
            QCOMPARE(open_project_dialog(nullptr), QString());
        }
        project_dir = QStringLiteral("/projects/here");
    }

    // Qt's dialog opened with its detail columns partly out of view: "Date Modified" was
    // cut. Every column shows whole, the dates' texts fit theirs, and nothing needs the
    // horizontal scroll bar.
    void the_detail_columns_show_whole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("open") << "open";
        QTest::newRow("save") << "save";
        QTest::newRow("folder") << "folder";
    }
    void the_detail_columns_show_whole()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        // The long names make the name column compete with the others for width.
        write_file(dir.filePath(QStringLiteral("a board of the customer.osp")), "x");
        QDir(dir.path()).mkdir(QStringLiteral("Gerber and drill files"));
        project_dir = dir.path();
        dialog_answers dialogs;
        dialogs.then([&](QDialog& d) {
            // "treeView" is the object name Qt gives the detail view inside its own dialog.
            // Requiring it to be visible also proves that the dialog opened in detail mode and not
            // as a plain list.
            auto* view = d.findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(view && view->isVisible());
            auto* model = qobject_cast<QFileSystemModel*>(view->model());
            QVERIFY(model);
            // The list is read on a thread of the model's own.
            QTRY_VERIFY(model->rowCount(view->rootIndex()) > 0);
            // Lets pending layout and resize events finish before the columns are measured.
            QApplication::processEvents();
            const QHeaderView* header = view->header();
            // Pins column 3 as the date column, which the checks below address by number.
            QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Date Modified"));
            const int width = view->viewport()->width();
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section)) continue;
                // The position is relative to the visible area, so a column scrolled off to the
                // left is negative. On the right, a column at 300 that is 120 wide fails in a view
                // of 400, since 420 exceeds it.
                const int left = header->sectionViewportPosition(section);
                QVERIFY2(left >= 0 && left + header->sectionSize(section) <= width,
                         qPrintable(QStringLiteral("column %1 at %2 + %3 of %4")
                                        .arg(section)
                                        .arg(left)
                                        .arg(header->sectionSize(section))
                                        .arg(width)));
            }
            const QString date = model->index(0, 3, view->rootIndex()).data().toString();
            QVERIFY(!date.isEmpty());
            // Strictly less, because the cell also needs some margin around the text.
            QVERIFY2(view->fontMetrics().horizontalAdvance(date) < header->sectionSize(3),
                     qPrintable(date));
            QVERIFY(!view->horizontalScrollBar()->isVisible());
            d.grab().save(ostrel_test::artifact_path(QStringLiteral("file_dialog_%1.png").arg(kind)));
            d.reject();
        });
        // Opening, and saving with no suggestion, both start from project_dir, hence the change
        // above; the folder chooser is given the path directly.
        if (kind == QLatin1String("open"))
            open_project_dialog(nullptr);
        else if (kind == QLatin1String("save"))
            save_project_dialog(nullptr, QString());
        else
            choose_directory_dialog(nullptr, QStringLiteral("Choose Directory Path"), dir.path());
        // Exactly one dialog opened, and it ended by rejection.
        QCOMPARE(dialogs.results, QList<int>{QDialog::Rejected});
        project_dir = QStringLiteral("/projects/here");
    }
};

// The generated moc code is included below because the Q_OBJECT class is defined in a source file,
// not in a header.
OSTREL_TEST_MAIN(test_file_dialogs)
#include "test_file_dialogs.moc"
