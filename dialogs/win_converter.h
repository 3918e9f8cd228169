// The "Length Unit Converter": a length typed in one unit, shown at once in the nine
// units of the converter table, five metric and four imperial. A calculator only: it
// changes nothing and stores nothing.
#pragma once

#include "model/tables.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class win_converter : public QDialog
{
    Q_OBJECT

public:
    win_converter(QWidget* parent, Qt::WindowFlags flags);

    QLineEdit* value_edit = nullptr;
    QComboBox* unit_box = nullptr;
    // Per converter_unit_table row: the value shown in that unit and the unit's name.
    QLabel* value_labels[converter_unit_count] = {};
    QLabel* name_labels[converter_unit_count] = {};
    QPushButton* ok_button = nullptr;

public slots:
    void T_edited(const QString&);
    void U_change(int);

private:
    void recompute();
};
