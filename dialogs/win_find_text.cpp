/*
 * Builds the search window and keeps at most one registered in find_text_window. Openers go
 * through open_find_text_window, which reuses the registered window when it is bound to the same
 * editor, otherwise deletes it and builds another, and then shows it. Find Next runs find, which
 * turns the check box and the radio buttons into search flags and leaves the search itself to the
 * editor. The destructor takes the window out of the global, so that the pointer does not outlive
 * it.
 */
#include "dialogs/win_find_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

QWidget* find_text_window = nullptr;

win_find_text::win_find_text(QWidget* parent, Qt::WindowFlags flags, QTextEdit* target)
    : QDialog(parent, flags), target_editor(target)
{
    setWindowTitle(tr("Find Text"));
    setModal(false);

    auto* outer = new QGridLayout(this);
    outer->setSpacing(6);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    auto* options = new QGridLayout;
    auto* text_row = new QHBoxLayout;
    text_row->addWidget(new QLabel(tr("Text"), this));
    search_text = new QLineEdit(this);
    text_row->addWidget(search_text);
    options->addLayout(text_row, 0, 0);

    auto* option_row = new QHBoxLayout;
    case_sensitive = new QCheckBox(tr("Case sensitive"), this);
    case_sensitive->setChecked(false);
    option_row->addWidget(case_sensitive);
    auto* direction = new QGroupBox(tr("Direction"), this);
    auto* direction_grid = new QGridLayout(direction);
    // Both buttons have the group box as parent, which is what makes them exclude each other.
    search_up = new QRadioButton(tr("Up"), direction);
    search_down = new QRadioButton(tr("Down"), direction);
    search_down->setChecked(true);
    direction_grid->addWidget(search_up, 0, 0);
    direction_grid->addWidget(search_down, 0, 1);
    option_row->addWidget(direction);
    options->addLayout(option_row, 1, 0);
    outer->addLayout(options, 0, 0);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    find_button = new QPushButton(tr("Find Next"), this);
    cancel_button = new QPushButton(tr("Cancel"), this);
    cancel_button->setAutoDefault(true);
    // Return in the search field searches again rather than hiding the window.
    find_button->setDefault(true);
    buttons->addWidget(find_button);
    buttons->addWidget(cancel_button);
    outer->addLayout(buttons, 1, 0);

    connect(find_button, &QPushButton::clicked, this, &win_find_text::find);
    // reject hides a modeless dialog: the window and what was typed stay for the next use.
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
}

win_find_text::~win_find_text()
{
    // Only the registered window clears the global; destroying another one leaves the registered
    // one reachable.
    if (find_text_window == this) find_text_window = nullptr;
}

void win_find_text::find()
{
    if (!target_editor) return;
    const QString text = search_text->text();
    if (text.isEmpty()) return;
    QTextDocument::FindFlags flags;
    if (case_sensitive->isChecked()) flags |= QTextDocument::FindCaseSensitively;
    if (search_up->isChecked()) flags |= QTextDocument::FindBackward;
    target_editor->find(text, flags);
}

win_find_text* open_find_text_window(QWidget* parent, QTextEdit* target)
{
    // Null both when no window exists and when the global holds a widget of another type; the next
    // test looks at the global itself to tell the two apart.
    auto* window = qobject_cast<win_find_text*>(find_text_window);
    // An editor destroyed in the meantime has turned target_editor null, which differs from a live
    // target, so its window is replaced too.
    if (find_text_window && (!window || window->target_editor != target)) {
        delete find_text_window;
        find_text_window = nullptr;
        window = nullptr;
    }
    if (!window) {
        window = new win_find_text(parent, find_text_window_flags, target);
        find_text_window = window;
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
