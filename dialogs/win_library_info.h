// "Library Info": the three folders the program takes its symbols, footprints and font
// glyphs from, each with a button that opens it in the system's file browser. The
// folders follow from the working directory at start-up and are not changed here.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

class win_library_info : public QDialog
{
    Q_OBJECT

public:
    win_library_info(QWidget* parent, Qt::WindowFlags flags);

    // Symbols, footprints, font: the path (read-only) and the button that opens it.
    QLineEdit* path_edits[3] = {};
    QToolButton* open_buttons[3] = {};
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;

public slots:
    void change_ssf_directory();
    void change_pff_directory();
    void change_ivf_directory();
};
