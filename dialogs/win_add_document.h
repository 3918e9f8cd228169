// The "Add" dialog of the documents manager: a new schematic sheet, the board or an
// Info document for the open project, under a proposed name the user may change. A
// name another document has is refused; the new document becomes the current tab.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

class win_add_document : public QDialog
{
    Q_OBJECT

public:
    win_add_document(QWidget* parent, Qt::WindowFlags flags);

    // Per document kind (model/document_kind.h): schematic, board, Info.
    QLineEdit* name_edits[3] = {};
    QRadioButton* kind_buttons[3] = {};
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;

public slots:
    // Shows the name of the checked kind only.
    void change_type(bool checked);
    void accept() override;
};
