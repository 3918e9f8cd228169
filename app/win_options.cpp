/*
 * Builds the modal Options dialog from the program-wide language and y_axis_is_up and writes the
 * user's choices back on Ok. The constructor only reads these two values and accept is where they
 * change, so Cancel leaves both as they were. The main window's tools_options command creates the
 * dialog and runs it, and has nothing to do afterwards because accept has already applied the
 * result.
 */
#include "app/win_options.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

namespace {

// No translation catalogue exists, so the list names only the language of the texts.
const char* const languages[] = {"English"};

// Passing the owner to the constructor installs the grid as the owner's layout and hands it over,
// so the owner must not have a layout yet.
QGridLayout* grid_of(QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    return grid;
}

} // namespace

win_options::win_options(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Options"));
    setModal(true);
    QGridLayout* layout = grid_of(this);
    // The dialog keeps the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* language_group = new QGroupBox(tr("Language"), this);
    QGridLayout* language_grid = grid_of(language_group);
    auto* language_label = new QLabel(tr("Change language:"), language_group);
    language_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    language_grid->addWidget(language_label, 0, 0);
    language_box = new QComboBox(language_group);
    for (const char* name : languages) language_box->addItem(QString::fromLatin1(name));
    // Exactly the stored name, case and all; another name shows no entry.
    language_box->setCurrentIndex(
        language_box->findText(language, Qt::MatchExactly | Qt::MatchCaseSensitive));
    language_grid->addWidget(language_box, 0, 1);
    language_grid->setColumnStretch(1, 2);
    layout->addWidget(language_group, 1, 0);

    auto* axis_group = new QGroupBox(tr("Y axis direction"), this);
    QGridLayout* axis_grid = grid_of(axis_group);
    // The two buttons exclude each other because they share the group box as parent; a third
    // choice would need the same parent.
    y_up_button = new QRadioButton(tr("Up"), axis_group);
    y_down_button = new QRadioButton(tr("Down"), axis_group);
    (y_axis_is_up ? y_up_button : y_down_button)->setChecked(true);
    axis_grid->addWidget(y_up_button, 0, 0);
    axis_grid->addWidget(y_down_button, 1, 0);
    layout->addWidget(axis_group, 2, 0);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    ok_button = new QPushButton(tr("Ok"), this);
    ok_button->setDefault(true);
    connect(ok_button, &QPushButton::clicked, this, &win_options::accept);
    buttons->addWidget(ok_button);
    cancel_button = new QPushButton(tr("Cancel"), this);
    cancel_button->setAutoDefault(false);
    connect(cancel_button, &QPushButton::clicked, this, &win_options::reject);
    buttons->addWidget(cancel_button);
    layout->addLayout(buttons, 3, 0);
}

void win_options::accept()
{
    // For this run only: the next start reads "environment_language" again.
    language = language_box->currentText();
    y_axis_is_up = y_up_button->isChecked() ? 1 : 0;
    settings_store().setValue(QStringLiteral("y_axis_is_up"), bool(y_axis_is_up));
    QDialog::accept();
}

// The dialog lives on the stack, so it and its child widgets are gone when this returns; nothing
// may keep a pointer to them.
void win_main::tools_options()
{
    // Unlike the document commands, this one leaves a running tool operation running.
    win_options dialog(this, modal_dialog_flags);
    run_dialog(dialog);
}
