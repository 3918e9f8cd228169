// Printing and PDF export of Info documents: the PDF holds the text (as pdftotext reads
// it back), a failed write says so and leaves nothing behind, and Cancel does nothing.
#include "support/dialog_answers.h"
#include "support/file_dialog_answers.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/document_kind.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace ostrel_test;

namespace {

QString pdf_text(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
    // The PDF font may set "fi" as one ligature glyph; compatibility decomposition
    // gives back the letters that were typed.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// A project whose Info document is current and holds the text.
void open_info_project(win_main* w, const QString& text)
{
    open_project(w, {DOCUMENT_SCHEMATIC, DOCUMENT_INFO});
    w->document_tabs->setCurrentIndex(1);
    QVERIFY(active_editor);
    active_editor->setPlainText(text);
}

} // namespace

class test_print : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is needed to read the PDF back");
    }

    void init() { reset_program_state(); }

    void info_pdf_holds_the_text()
    {
        test_window w;
        open_info_project(w.window, QStringLiteral("Stackup notes\nfour layers, ENIG finish"));
        project_dir = folder.path();
        const QString path = folder.filePath(QStringLiteral("notes.pdf"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older file");
        }
        file_dialog_answers answers;
        answers.answer(folder.filePath(QStringLiteral("notes")));
        message_recorder boxes;
        w->file_print_to_pdf();

        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().title, QStringLiteral("Print to PDF"));
        QCOMPARE(answers.last().start, project_dir);
        QCOMPARE(boxes.count(), 0);
        const QString text = pdf_text(path);
        QVERIFY2(text.contains(QStringLiteral("Stackup notes")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("four layers, ENIG finish")), qPrintable(text));
        QFile::remove(artifact_path(QStringLiteral("info_document.pdf")));
        QFile::copy(path, artifact_path(QStringLiteral("info_document.pdf")));
        // The document is untouched by printing.
        QVERIFY(!w->isWindowModified());
    }

    void info_pdf_that_cannot_be_written()
    {
        test_window w;
        open_info_project(w.window, QStringLiteral("text"));
        const QString path = folder.filePath(QStringLiteral("no such folder/notes.pdf"));
        file_dialog_answers answers;
        answers.answer(path);
        message_recorder boxes;
        w->file_print_to_pdf();
        QCOMPARE(boxes.count(), 1);
        QVERIFY2(boxes.last().text.startsWith(QStringLiteral("Cannot write file %1:\n").arg(path)),
                 qPrintable(boxes.last().text));
        QVERIFY(boxes.last().text.size() > QStringLiteral("Cannot write file %1:\n").arg(path).size());
        QVERIFY(!QFile::exists(path));
    }

    void cancelled_pdf_writes_nothing()
    {
        test_window w;
        open_info_project(w.window, QStringLiteral("text"));
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        file_dialog_answers answers;
        message_recorder boxes;
        w->file_print_to_pdf();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), before);
    }

    // The print dialog is run for a full-page high-resolution printer; an accepted
    // dialog prints the text on it (here to a PDF file), a cancelled one prints nothing.
    void info_print()
    {
        test_window w;
        open_info_project(w.window, QStringLiteral("printed words"));
        const QString path = folder.filePath(QStringLiteral("printed.pdf"));
        {
            dialog_answers dialogs;
            dialogs.then_reject();
            w->file_print();
            QCOMPARE(dialogs.results, QList<int>{QDialog::Rejected});
        }
        {
            dialog_answers dialogs;
            bool full_page = false;
            QPrinter::PrinterMode mode = QPrinter::ScreenResolution;
            dialogs.then([&](QDialog& d) {
                QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
                full_page = printer->fullPage();
                mode = printer->resolution() >= 600 ? QPrinter::HighResolution : QPrinter::ScreenResolution;
                printer->setOutputFileName(path);
                d.done(QDialog::Accepted);
            });
            w->file_print();
            QCOMPARE(dialogs.results, QList<int>{QDialog::Accepted});
            QVERIFY(full_page);
            QCOMPARE(mode, QPrinter::HighResolution);
        }
        QVERIFY(pdf_text(path).contains(QStringLiteral("printed words")));
    }

    // A graphic document's print commands end the operation and open the print dialog
    // of schematics and boards, which asks for the PDF file itself: cancelled, nothing
    // is asked here.
    void graphic_documents_go_to_the_print_dialog()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_INFO});
        file_dialog_answers answers;
        dialog_answers dialogs;
        w->operation_in_progress = true;
        w->file_print_to_pdf();
        QCOMPARE(answers.count(), 0);
        QVERIFY(!w->operation_in_progress);
        w->operation_in_progress = true;
        w->file_print();
        QVERIFY(!w->operation_in_progress);
        QCOMPARE(dialogs.titles, (QStringList{QStringLiteral("Print to PDF"), QStringLiteral("Print")}));
        QCOMPARE(dialogs.results, (QList<int>{QDialog::Rejected, QDialog::Rejected}));
    }
};

OSTREL_TEST_MAIN(test_print)
#include "test_print.moc"
