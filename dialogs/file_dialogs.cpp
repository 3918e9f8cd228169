#include "dialogs/file_dialogs.h"

#include "dialogs/dialog_runner.h"
#include "dialogs/message_box.h"
#include "files/library_folders.h"
#include "files/paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

#include <memory>

namespace {

file_dialog_handler installed_handler;

// One kind of file: its dialogs' title, folder, filter and, for saving, extension.
struct dialog_row
{
    const char* title;
    const QString* folder; // null: the example projects beside the program
    const char* filter;
    const char* extension;
};

enum row_code {
    OPEN_PROJECT,
    OPEN_EXAMPLE,
    OPEN_SYMBOL,
    OPEN_FOOTPRINT,
    OPEN_CHAR,
    SAVE_PROJECT,
    SAVE_SYMBOL,
    SAVE_FOOTPRINT,
    SAVE_CHAR,
    SAVE_PDF,
    SAVE_BOM
};

const dialog_row dialog_rows[] = {
    {QT_TRANSLATE_NOOP("file_dialogs", "Open Project"), &project_dir, "Ostrel Project (*.osp)", nullptr},
    {QT_TRANSLATE_NOOP("file_dialogs", "Open Project"), nullptr, "Ostrel Project (*.osp)", nullptr},
    {QT_TRANSLATE_NOOP("file_dialogs", "Open Schematic Symbol File"), &sch_library_dir,
     "Ostrel Schematic Symbol File (*.ssf)", nullptr},
    {QT_TRANSLATE_NOOP("file_dialogs", "Open PCB footprint File"), &pcb_library_dir,
     "Ostrel PCB Footprint File (*.pff)", nullptr},
    {QT_TRANSLATE_NOOP("file_dialogs", "Open Char Symbol File"), &vector_font_dir,
     "Ostrel Char Symbol File (*.chr)", nullptr},
    {QT_TRANSLATE_NOOP("file_dialogs", "Save Project"), &project_dir, "Ostrel Project (*.osp)", "osp"},
    {QT_TRANSLATE_NOOP("file_dialogs", "Save Schematic Symbol File"), &sch_library_dir,
     "Ostrel Schematic Symbol File (*.ssf)", "ssf"},
    {QT_TRANSLATE_NOOP("file_dialogs", "Save PCB Footprint File"), &pcb_library_dir,
     "Ostrel PCB Footprint File (*.pff)", "pff"},
    {QT_TRANSLATE_NOOP("file_dialogs", "Save Char Symbol File"), &vector_font_dir,
     "Ostrel Char Symbol File (*.chr)", "chr"},
    {QT_TRANSLATE_NOOP("file_dialogs", "Print to PDF"), &project_dir, "Acrobat Reader (*.pdf)", "pdf"},
    {QT_TRANSLATE_NOOP("file_dialogs", "Save As CSV file"), &project_dir, "CSV file (*.txt)", "txt"},
};

QString row_folder(const dialog_row& row)
{
    if (row.folder) return *row.folder;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Projects");
}

const QFileDialog::Options common_options =
    QFileDialog::DontUseNativeDialog | QFileDialog::DontResolveSymlinks;

// The name a save dialog gives for what the user picked.
QString save_result(const QString& picked, const QString& extension)
{
    return ensure_extension(QDir::toNativeSeparators(picked), extension);
}

// Qt's save dialog checks the name as typed, before the extension is added, and would
// let "board" replace an existing board.osp without a word (or ask about PLAN.OSP and
// then write PLAN.OSP.osp). So this one asks about the final name itself.
class save_file_dialog : public QFileDialog
{
public:
    save_file_dialog(QWidget* parent, const file_dialog_request& r)
        : QFileDialog(parent, r.title, r.start, r.filter), extension_(r.extension)
    {
        setAcceptMode(AcceptSave);
        setFileMode(AnyFile);
        setOptions(common_options | DontConfirmOverwrite);
        setDefaultSuffix(r.extension);
    }

    void accept() override
    {
        const QString picked = selectedFiles().value(0);
        // An empty name or a folder: Qt's own accept opens the folder.
        if (picked.isEmpty() || QFileInfo(picked).isDir()) {
            QFileDialog::accept();
            return;
        }
        const QFileInfo target(save_result(picked, extension_));
        if (target.exists() && !target.isDir()) {
            const int answer = message_question(
                this, windowTitle(),
                QCoreApplication::translate("file_dialogs", "%1 already exists.\nDo you want to replace it?")
                    .arg(target.fileName()),
                {QCoreApplication::translate("file_dialogs", "&Yes"),
                 QCoreApplication::translate("file_dialogs", "&No")},
                1, 1, QMessageBox::Warning);
            if (answer != 0) return;
        }
        QFileDialog::accept();
    }

private:
    QString extension_;
};

// Qt's own dialog sizes its detail columns for a short date ("10/29/81 02:02PM") and
// lets the last one take what is left, so a dialog narrower than the columns cut
// "Date Modified". Here the date column takes the width of the longest date of the
// locale's form, the name column the width that is left (long names are elided), and
// the dialog opens wide enough for the side bar and a name column of its own width, up
// to the screen's width.
void fit_detail_columns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) return;
    QHeaderView* header = view->header();
    if (header->count() < 4) return;
    const QFontMetrics metrics(view->font());
    // Day, month, hour and minute of two digits each, in the form the file list uses.
    const QString longest_date =
        QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58)), QLocale::ShortFormat);
    // Room for the cell's margins and the header's sort mark.
    const int padding = 2 * metrics.horizontalAdvance(QLatin1Char('M'));
    const int date_width =
        std::max(metrics.horizontalAdvance(longest_date), header->sectionSizeHint(3)) + padding;
    if (header->sectionSize(3) < date_width) header->resizeSection(3, date_width);
    int columns = 0;
    for (int section = 0; section < header->count(); ++section)
        if (!header->isSectionHidden(section)) columns += header->sectionSize(section);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);

    const auto* sidebar = dialog.findChild<QWidget*>(QStringLiteral("sidebar"));
    const int sidebar_width = sidebar ? sidebar->sizeHint().width() : 0;
    // The dialog's own margins and splitter handle beside the side bar and the view.
    const int extra = std::max(dialog.sizeHint().width() - view->sizeHint().width() - sidebar_width, 0);
    int wanted = sidebar_width + columns + extra + view->verticalScrollBar()->sizeHint().width() +
                 2 * view->frameWidth();
    if (const QScreen* screen = dialog.screen())
        wanted = std::min(wanted, screen->availableGeometry().width());
    if (dialog.width() < wanted) dialog.resize(wanted, dialog.height());
}

// What the user picked, as the dialog gives it, or an empty text.
QString ask(const file_dialog_request& r)
{
    if (installed_handler) return installed_handler(r);

    std::unique_ptr<QFileDialog> dialog;
    if (r.kind == file_dialog_request::SAVE_FILE) {
        dialog = std::make_unique<save_file_dialog>(r.parent, r);
    } else {
        dialog = std::make_unique<QFileDialog>(r.parent, r.title, r.start, r.filter);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        if (r.kind == file_dialog_request::CHOOSE_DIRECTORY) {
            dialog->setFileMode(QFileDialog::Directory);
            dialog->setOptions(common_options | QFileDialog::ShowDirsOnly);
        } else {
            dialog->setFileMode(QFileDialog::ExistingFile);
            dialog->setOptions(common_options);
        }
    }
    fit_detail_columns(*dialog);
    if (run_dialog(*dialog) != QDialog::Accepted) return QString();
    return dialog->selectedFiles().value(0);
}

QString open_dialog(QWidget* parent, row_code code)
{
    const dialog_row& row = dialog_rows[code];
    file_dialog_request r;
    r.kind = file_dialog_request::OPEN_FILE;
    r.parent = parent;
    r.title = QCoreApplication::translate("file_dialogs", row.title);
    r.start = row_folder(row);
    r.filter = QString::fromLatin1(row.filter);
    return QDir::toNativeSeparators(ask(r));
}

QString save_dialog(QWidget* parent, row_code code, const QString& suggested_path)
{
    const dialog_row& row = dialog_rows[code];
    file_dialog_request r;
    r.kind = file_dialog_request::SAVE_FILE;
    r.parent = parent;
    r.title = QCoreApplication::translate("file_dialogs", row.title);
    r.start = suggested_path.isEmpty() ? row_folder(row) : suggested_path;
    r.filter = QString::fromLatin1(row.filter);
    r.extension = QString::fromLatin1(row.extension);
    return save_result(ask(r), r.extension);
}

} // namespace

file_dialog_handler set_file_dialog_handler(file_dialog_handler handler)
{
    file_dialog_handler previous = std::move(installed_handler);
    installed_handler = std::move(handler);
    return previous;
}

QString open_project_dialog(QWidget* parent)
{
    return open_dialog(parent, OPEN_PROJECT);
}
QString open_project_dialog_app_dir(QWidget* parent)
{
    return open_dialog(parent, OPEN_EXAMPLE);
}
QString open_symbol_dialog(QWidget* parent)
{
    return open_dialog(parent, OPEN_SYMBOL);
}
QString open_footprint_dialog(QWidget* parent)
{
    return open_dialog(parent, OPEN_FOOTPRINT);
}
QString open_char_dialog(QWidget* parent)
{
    return open_dialog(parent, OPEN_CHAR);
}

QString save_project_dialog(QWidget* parent, const QString& suggested_path)
{
    return save_dialog(parent, SAVE_PROJECT, suggested_path);
}

QString save_symbol_dialog(QWidget* parent, const QString& suggested_path)
{
    return save_dialog(parent, SAVE_SYMBOL, suggested_path);
}

QString save_footprint_dialog(QWidget* parent, const QString& suggested_path)
{
    return save_dialog(parent, SAVE_FOOTPRINT, suggested_path);
}

QString save_char_dialog(QWidget* parent, const QString& suggested_path)
{
    return save_dialog(parent, SAVE_CHAR, suggested_path);
}

QString save_pdf_dialog(QWidget* parent, const QString& suggested_path)
{
    return save_dialog(parent, SAVE_PDF, suggested_path);
}

QString save_bom_dialog(QWidget* parent, const QString& suggested_path)
{
    return save_dialog(parent, SAVE_BOM, suggested_path);
}

QString choose_directory_dialog(QWidget* parent, const QString& title, const QString& start_folder)
{
    file_dialog_request r;
    r.kind = file_dialog_request::CHOOSE_DIRECTORY;
    r.parent = parent;
    r.title = title;
    r.start = start_folder;
    return QDir::toNativeSeparators(ask(r));
}
