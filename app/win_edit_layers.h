// The "Layers" dialog of a board: which layer is active and which are shown, switched
// in the current document at each click. Ok lets the wiring tools follow the active
// layer; closing the dialog otherwise keeps the changes just the same.
#pragma once

#include <QDialog>

class My_Layers;
class QPushButton;

class win_edit_layers : public QDialog
{
    Q_OBJECT

public:
    win_edit_layers(QWidget* parent, Qt::WindowFlags flags);

    My_Layers* table = nullptr;
    QPushButton* ok_button = nullptr;

public slots:
    void accept() override;
};
