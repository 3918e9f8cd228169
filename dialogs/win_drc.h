// The design-rule dialog of the board, in two modes. Settings (mode 0, "Realtime DRC"):
// the switches of the checks made while routing and the three copper clearances. Check
// (mode 1, "Insulation Check"): three distances of its own, and accepting runs the
// insulation check of the whole board, whose marks stay until something clears them.
#pragma once

#include <QDialog>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class layout_length;

class win_drc : public QDialog
{
    Q_OBJECT

public:
    win_drc(QWidget* parent, Qt::WindowFlags flags, quint8 mode);
    ~win_drc() override;

    const quint8 check_mode;             // 0 settings, 1 check
    QCheckBox* realtime_box = nullptr;   // settings mode only
    QCheckBox* insulation_box = nullptr; // settings mode only
    layout_length* line_to_line_input = nullptr;
    layout_length* line_to_via_input = nullptr;
    layout_length* via_to_via_input = nullptr;
    QPushButton* accept_button = nullptr; // "Check" or "Ok"
    QPushButton* cancel_button = nullptr;

public slots:
    void accept() override;
    // Greys what the switches leave without effect; the argument is not used.
    void enable_disable(int inutile);

private:
    QWidget* general_group();
    QWidget* insulation_group();
    QHBoxLayout* button_row();
};
