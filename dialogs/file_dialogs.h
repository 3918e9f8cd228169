// The dialogs through which the user names Ostrel's own files: projects, symbols,
// footprints, glyph files, PDF files and output folders. Each has its fixed title, start
// folder and filter, so a kind of file is picked the same way wherever it is opened or
// saved. All use Qt's own dialog (the same on every system), never resolve symbolic
// links and give native separators; a cancelled dialog gives an empty text.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// --- Open dialogs: the chosen existing file ---
QString open_project_dialog(QWidget* parent);
// The example projects beside the program.
QString open_project_dialog_app_dir(QWidget* parent);
QString open_symbol_dialog(QWidget* parent);
QString open_footprint_dialog(QWidget* parent);
QString open_char_dialog(QWidget* parent);

// --- Save dialogs: start with the suggested path, or in the kind's folder when none is
//     given; the result always ends in the kind's extension (ensure_extension). An
//     existing file of that final name is replaced only after the user confirmed it. ---
QString save_project_dialog(QWidget* parent, const QString& suggested_path);
QString save_symbol_dialog(QWidget* parent, const QString& suggested_path);
QString save_footprint_dialog(QWidget* parent, const QString& suggested_path);
QString save_char_dialog(QWidget* parent, const QString& suggested_path);
QString save_pdf_dialog(QWidget* parent, const QString& suggested_path);
// The bill of materials: tab-separated text, named ".txt".
QString save_bom_dialog(QWidget* parent, const QString& suggested_path);

// Folders only.
QString choose_directory_dialog(QWidget* parent, const QString& title, const QString& start_folder);

// What one of the dialogs above asks the user.
struct file_dialog_request
{
    enum kind_code { OPEN_FILE, SAVE_FILE, CHOOSE_DIRECTORY };
    kind_code kind = OPEN_FILE;
    QWidget* parent = nullptr;
    QString title;
    QString start;     // folder, or for a save dialog the suggested path
    QString filter;    // empty for the folder chooser
    QString extension; // save dialogs: the extension the result gets
};

// While set, answers every file dialog in place of the user (tests): it gives the path
// as the user would have picked it, or an empty text for Cancel. The dialog function
// then converts it as it converts a real answer (native separators, the extension).
// Returns the handler it replaced.
using file_dialog_handler = std::function<QString(const file_dialog_request&)>;
file_dialog_handler set_file_dialog_handler(file_dialog_handler handler);
