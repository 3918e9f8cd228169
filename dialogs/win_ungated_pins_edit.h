// The editor of one ungated pin of the component dialog: a pin outside every gate, given
// by its number and the net it joins (power pins, for example). It changes nothing: the
// component dialog reads the two line edits after an accepted run.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class win_ungated_pins_edit : public QDialog
{
    Q_OBJECT

public:
    // A row below 0 is a new pin: both fields start empty and the texts are not used. In
    // a project the number can't change, only the net of an existing pin.
    win_ungated_pins_edit(QWidget* parent, Qt::WindowFlags flags, int row, const QString& pin,
                          const QString& net);

    QLineEdit* pin_edit = nullptr; // 1 to 9999
    QLineEdit* net_edit = nullptr; // no ";", which separates the stored pairs
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;

public slots:
    // A number, a net that is not blank and a number that no pin of the part carries;
    // otherwise a warning, and the editor stays open.
    void accept() override;
};

// No pin of the part has the number: in a project the pins of the component whose
// properties are open (the current view's selected one), in a symbol file every pin of
// the document. Other ungated pins and the pins of gates (partpins) are not looked at.
bool pin_number_is_free(int number);
