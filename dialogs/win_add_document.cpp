/*
 * Builds a modal dialog with one radio button and one name edit per document kind, and hands the
 * chosen kind and name to the dialog host. The kind number is the shared index of the row table,
 * the buttons, the edits and the grid rows. Toggling a button swaps the visible edit, and
 * accepting reads the checked button's edit, checks the name with the host and only then adds the
 * document and closes.
 */
#include "dialogs/win_add_document.h"

#include "dialogs/dialog_host.h"
#include "model/document_kind.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

struct kind_row
{
    const char* text;
    const char* icon;
};
// Indexed by document kind, so the order must match the kind numbers; the texts stay untranslated
// here and go through tr() when the dialog is built.
const kind_row kind_rows[3] = {
    {QT_TRANSLATE_NOOP("win_add_document", "New Schematic"), ":/Resources/schematic.png"},
    {QT_TRANSLATE_NOOP("win_add_document", "New Board"), ":/Resources/board.png"},
    {QT_TRANSLATE_NOOP("win_add_document", "New Info"), ":/Resources/script.png"},
};

} // namespace

win_add_document::win_add_document(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Add"));
    setModal(true);
    auto* layout = new QGridLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* type_group = new QGroupBox(tr("Type"), this);
    auto* grid = new QGridLayout(type_group);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    for (int kind = 0; kind < 3; ++kind) {
        kind_buttons[kind] = new QRadioButton(tr(kind_rows[kind].text), type_group);
        kind_buttons[kind]->setIcon(QIcon(QLatin1String(kind_rows[kind].icon)));
        kind_buttons[kind]->setIconSize(QSize(24, 22));
        grid->addWidget(kind_buttons[kind], kind, 0);
        // The names are proposed once, with the project as it is now.
        const QString name = dialogs_host().default_document_name(kind);
        name_edits[kind] = new QLineEdit(name, type_group);
        name_edits[kind]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        name_edits[kind]->setVisible(kind == DOCUMENT_SCHEMATIC);
        grid->addWidget(name_edits[kind], kind, 1);
        connect(kind_buttons[kind], &QRadioButton::toggled, this, &win_add_document::change_type);
    }
    // A project holds at most one board.
    kind_buttons[DOCUMENT_BOARD]->setEnabled(dialogs_host().board_view() == nullptr);
    // Must follow the loop: the toggle runs change_type, which touches all three edits.
    kind_buttons[DOCUMENT_SCHEMATIC]->setChecked(true);
    // The edits take the place of the hidden ones: the column keeps the width of one.
    grid->setColumnMinimumWidth(1, name_edits[DOCUMENT_SCHEMATIC]->sizeHint().width());
    layout->addWidget(type_group, 0, 0);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    ok_button = new QPushButton(tr("Ok"), this);
    ok_button->setAutoDefault(true);
    ok_button->setDefault(true);
    connect(ok_button, &QPushButton::clicked, this, &win_add_document::accept);
    buttons->addWidget(ok_button);
    cancel_button = new QPushButton(tr("Cancel"), this);
    // Enter then still presses Ok while Cancel has the focus.
    cancel_button->setAutoDefault(false);
    connect(cancel_button, &QPushButton::clicked, this, &win_add_document::reject);
    buttons->addWidget(cancel_button);
    layout->addLayout(buttons, 1, 0);
}

// Ignores its argument and reads the buttons instead, since one switch toggles two of them: going
// from row 0 to row 2 calls this twice, and edit 2 alone ends up visible.
void win_add_document::change_type(bool)
{
    for (int kind = 0; kind < 3; ++kind) name_edits[kind]->setVisible(kind_buttons[kind]->isChecked());
}

// Each early return leaves the dialog open with the typed names intact.
void win_add_document::accept()
{
    if (!dialogs_host().window()) return;
    int kind = -1;
    for (int k = 0; k < 3; ++k)
        if (kind_buttons[k]->isChecked()) kind = k;
    // Without this, -1 would index in front of the edits.
    if (kind < 0) return;
    const QString name = name_edits[kind]->text();
    if (!dialogs_host().document_name_is_free(name, -1)) return;
    dialogs_host().add_document(quint8(kind), name);
    QDialog::accept();
}
