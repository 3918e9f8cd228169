// Printing and PDF export of the current document. An Info document is printed by the
// window itself; schematics, boards, symbols and footprints go through the print dialog
// (dialogs/win_print.h).
#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/message_box.h"
#include "dialogs/win_print.h"
#include "files/atomic_save.h"
#include "model/document_kind.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// The PDF of a text document on the page a high-resolution printer offers; empty when
// nothing could be painted.
QByteArray text_document_pdf(QTextDocument* document)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&bytes);
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setCreator(QStringLiteral("Ostrel"));
        document->print(&writer);
    }
    return bytes.data();
}

} // namespace

void win_main::file_print()
{
    if (current_document_kind() == DOCUMENT_INFO) {
        if (!active_editor) return;
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        QPrintDialog dialog(&printer, this);
        if (run_dialog(dialog) == QDialog::Accepted) active_editor->document()->print(&printer);
        return;
    }
    if (!current_graphic_view()) return;
    end_running_operation();
    win_print dialog(this, modal_dialog_flags, false);
    run_dialog(dialog);
}

void win_main::file_print_to_pdf()
{
    if (current_document_kind() == DOCUMENT_INFO) {
        if (!active_editor) return;
        const QString path = save_pdf_dialog(this, QString());
        if (path.isEmpty()) return;
        // Written like every other file: into a temporary file beside the target, which
        // replaces it only when all of it was written. A printer writing the file
        // itself would fail without a word and could leave a truncated file behind.
        QSaveFile file;
        QString error;
        bool written = open_save_file(file, path, &error);
        if (written) {
            const QByteArray pdf = text_document_pdf(active_editor->document());
            if (pdf.isEmpty()) {
                file.cancelWriting();
                error = tr("Nothing could be drawn.");
                written = false;
            } else {
                written = commit_save_file(file, pdf, &error);
            }
        }
        if (!written)
            message_warning(this, QStringLiteral("Ostrel"), tr("Cannot write file %1:\n%2").arg(path, error));
        return;
    }
    if (!current_graphic_view()) return;
    end_running_operation();
    win_print dialog(this, modal_dialog_flags, true);
    run_dialog(dialog);
}
