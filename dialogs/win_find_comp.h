// "Find Component": the idents of the project's sheets and of its board, each list in
// natural order (R2 before R10); the find button beside a list makes the document that
// holds the chosen component the current tab and zooms onto the component.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QToolButton;
class QPushButton;

// Where the trailing run of digits of the text begins: its length when it does not end
// in a digit, 0 when it is empty or all digits. ASCII digits count, and above U+007F
// what Unicode calls a number.
int trailing_number_start(const QString& text);
// Natural order of two idents: the same prefix before their trailing numbers compares
// the numbers by value (of any length); anything else is plain text order. Equal numbers
// are not "less", so R01 after R1 stays after it.
bool natural_less(const QString& a, const QString& b);
// Puts the text into the combo before the first entry that it comes before in natural
// order, at the end when there is none.
void insert_natural_order(QComboBox* combo, const QString& text);

class win_find_comp : public QDialog
{
    Q_OBJECT

public:
    // The lists are made here, once, from schematic_views and board_view.
    win_find_comp(QWidget* parent, Qt::WindowFlags flags);
    ~win_find_comp() override;

    QComboBox* schematic_combo = nullptr;
    QComboBox* board_combo = nullptr;
    QToolButton* schematic_button = nullptr;
    QToolButton* board_button = nullptr;
    QPushButton* cancel_button = nullptr;

public slots:
    void find_sch_comp();
    void find_pcb_comp();
    // Only closes.
    void reject() override;

private:
    // Shows every component with the combo's ident in the sheets or on the board (the
    // last one found stays in view) and closes; nothing when none has it.
    void find_in(const QComboBox* combo, bool schematic);
};
