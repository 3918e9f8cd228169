// The small question before a part is made or placed. "Add" mode (before the library
// browser opens for Insert Component): place a free gate of a multi-gate part that is
// already used, or a new component. "New SSF" mode: how many gates a new symbol has.
// The dialog changes nothing; the opener reads its widgets after it ran, and the main
// window's part_count, which Ok and Escape set.
#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;

class win_part_select : public QDialog
{
    Q_OBJECT

public:
    // part_select_mode: true "Add", false "New SSF".
    win_part_select(QWidget* parent, Qt::WindowFlags flags, bool part_select_mode);

    quint8 part_select_mode = 0;
    // "Add": the free gates, in the order of the main window's unplaced_gates;
    // "New SSF": index i stands for i + 1 gates.
    QComboBox* combo = nullptr;
    QRadioButton* available_part = nullptr; // "Add" only
    QRadioButton* new_component = nullptr;  // "Add" only
    QPushButton* ok_button = nullptr;

public slots:
    // part_count := the combo's index + 1.
    void accept() override;
    // Escape or the close button (there is no Cancel): part_count := 0.
    void reject() override;
    // The combo is usable only while a free gate is to be placed.
    void change_add_type(bool checked);
};
