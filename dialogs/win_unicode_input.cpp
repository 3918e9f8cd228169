/*
 * Shows a grid of characters in a scroll area and binds it to one line edit of the opener. The
 * radio buttons switch the grid between its two sets. open_unicode_input runs the whole sequence:
 * build the picker below the line edit, bind it, run it, and let its destructor restore the
 * colours.
 */
#include "dialogs/win_unicode_input.h"

#include "dialogs/character_widget.h"
#include "dialogs/dialog_runner.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QColor mark_colour(255, 255, 0);
// The mark is set for the inactive group too, because the line edit's window is not the active one
// while the picker is.
const QPalette::ColorGroup marked_groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

} // namespace

win_unicode_input::win_unicode_input(QWidget* parent, Qt::WindowFlags flags, const QPoint& position)
    : QDialog(parent, flags)
{
    setWindowTitle(tr("Insert Character"));
    setModal(true);
    move(position);

    auto* layout = new QGridLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* group = new QGroupBox(tr("Group"), this);
    auto* group_layout = new QVBoxLayout(group);
    electronic_button = new QRadioButton(tr("Electronic"), group);
    others_button = new QRadioButton(tr("Others"), group);
    // Checked before the signals are connected, so this does not call set_electronic.
    electronic_button->setChecked(true);
    group_layout->addWidget(electronic_button);
    group_layout->addWidget(others_button);
    group_layout->addStretch();
    layout->addWidget(group, 0, 0);

    auto* list = new QGroupBox(tr("List"), this);
    auto* list_layout = new QVBoxLayout(list);
    scroll_area = new QScrollArea(list);
    character_widget = new CharacterWidget;
    // The scroll area takes ownership of the widget, which is why it is created without a parent.
    scroll_area->setWidget(character_widget);
    list_layout->addWidget(scroll_area);
    layout->addWidget(list, 0, 1);

    connect(electronic_button, &QRadioButton::toggled, this, &win_unicode_input::set_electronic);
    connect(others_button, &QRadioButton::toggled, this, &win_unicode_input::set_accented);
}

win_unicode_input::~win_unicode_input()
{
    // The guarded pointer is null if the line edit was destroyed first.
    if (target) target->setPalette(saved_palette);
}

void win_unicode_input::set_electronic(bool)
{
    character_widget->set_character_set('E');
}

void win_unicode_input::set_accented(bool)
{
    character_widget->set_character_set('A');
}

void win_unicode_input::set_lineedit(QLineEdit* le)
{
    // Bound once by the openers; a second binding first unmarks the first line edit.
    if (target) target->setPalette(saved_palette);
    target = le;
    character_widget->target = le;
    // A null line edit just ends the binding: the former one already has its colours back.
    if (!le) return;
    // The palette must be saved before the mark is set, or the yellow would be what gets restored.
    saved_palette = le->palette();
    QPalette marked = saved_palette;
    for (QPalette::ColorGroup g : marked_groups) marked.setColor(g, QPalette::Base, mark_colour);
    le->setPalette(marked);
    le->setFocus();
}

void open_unicode_input(QWidget* opener, QLineEdit* edit)
{
    win_unicode_input picker(opener, unicode_input_flags, edit->mapToGlobal(QPoint(0, edit->height())));
    picker.raise();
    picker.activateWindow();
    picker.set_lineedit(edit);
    // The picker lives on the stack, so the line edit loses its mark when this function returns.
    run_dialog(picker);
}
