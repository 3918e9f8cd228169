// "Insert Character": the small picker that opens below a line edit of another dialog
// and inserts characters that are hard to type (ohm, micro, the copyright and
// registered signs, superscripts) into it, one double-click each. It has no buttons:
// Escape or the close button ends it. The line edit is marked yellow while it is bound.
#pragma once

#include <QDialog>
#include <QPalette>
#include <QPointer>

class CharacterWidget;
class QLineEdit;
class QRadioButton;
class QScrollArea;

class win_unicode_input : public QDialog
{
    Q_OBJECT

public:
    // position: the global point of the picker's top-left corner.
    win_unicode_input(QWidget* parent, Qt::WindowFlags flags, const QPoint& position);
    // Gives the bound line edit its own colours back.
    ~win_unicode_input() override;

    QRadioButton* electronic_button = nullptr;
    QRadioButton* others_button = nullptr;
    QScrollArea* scroll_area = nullptr;
    CharacterWidget* character_widget = nullptr;

public slots:
    // Both are connected to their button's toggled signal, checked or unchecked: the
    // button losing the check signals first, so the grid ends on the checked one's set.
    void set_electronic(bool inutile);
    void set_accented(bool inutile);
    // Binds the line edit that receives the characters, marks it and gives it the focus.
    void set_lineedit(QLineEdit* le);

private:
    QPointer<QLineEdit> target;
    QPalette saved_palette; // the target's palette before it was marked
};

// The flags every opener gives the picker: a fixed-size tool window.
constexpr Qt::WindowFlags unicode_input_flags = Qt::Tool | Qt::MSWindowsFixedSizeDialogHint;

// What every opener does for one of its line edits: the picker, parented to the opener,
// placed at the line edit's bottom-left corner, raised, activated and bound to it, run
// modally and destroyed. The line edit then holds what was inserted.
void open_unicode_input(QWidget* opener, QLineEdit* edit);
