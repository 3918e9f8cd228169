// What the Gerber and drill dialogs share: the "Options" group (a file name, the folder
// that receives the files with its folder button, "Only selected?"), the Ok / Cancel
// row, the check of the entries and the question before files are replaced. The entries
// start at the open file's name and folder (outputs/output_options.h), the folder at the
// one the last output dialog of the open file wrote into when there was one. The folder
// field is as wide as its path, up to three quarters of the screen, so that the path
// shows whole.
#pragma once

#include "outputs/output_options.h"

#include <QGroupBox>
#include <QString>
#include <QStringList>

class QBoxLayout;
class QCheckBox;
class QDialog;
class QGridLayout;
class QLineEdit;
class QToolButton;

class output_options : public QGroupBox
{
    Q_OBJECT

public:
    // name_label is the label above the file-name edit ("Enter Root Filename:" ...).
    // parent is the dialog; when it is accepted, its folder is the next one's start.
    output_options(QWidget* parent, const QString& name_label);

    QLineEdit* name_edit = nullptr;
    QLineEdit* directory_edit = nullptr;
    QToolButton* folder_button = nullptr;
    QCheckBox* only_selected = nullptr;

    // The folder chooser, started at the typed folder; a chosen folder replaces the
    // text, a cancelled chooser leaves it.
    void choose_directory(QWidget* dialog);

    // Both texts filled in; otherwise says which one is missing (a warning with the
    // dialog as parent) and gives false. An empty folder would put the files into the
    // root of the file system, an empty name would leave only the suffix.
    bool entries_complete(QWidget* dialog) const;
    // The path of a file of that name in the typed folder.
    QString target_path(const QString& file_name) const;
};

// The button row under the options: an expanding space, "Ok" (the default button,
// wired to accept) and "Cancel" (wired to reject).
QBoxLayout* output_button_row(QDialog* dialog);

// Asks the question before existing files are replaced: title "Ostrel", "&Yes" (the
// default) and "&No", no Escape button. True for "&Yes".
bool confirm_replacing(QWidget* dialog, const QString& question);
