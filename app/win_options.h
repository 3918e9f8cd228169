// The "Options" dialog: the program-wide choices that are not document settings, the
// interface language and which way shown y coordinates grow.
#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;

class win_options : public QDialog
{
    Q_OBJECT

public:
    win_options(QWidget* parent, Qt::WindowFlags flags);

    QComboBox* language_box = nullptr;
    QRadioButton* y_up_button = nullptr;
    QRadioButton* y_down_button = nullptr;
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;

public slots:
    // Takes the language for this run and stores the y direction.
    void accept() override;
};
