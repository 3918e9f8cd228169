// "Page Format and Labelling": the page size of a schematic sheet and the four texts of
// its title block that the user writes (organization, title, document number,
// revision). Unlike the property dialogs it pushes its own undo step: an accepted run
// with a change pushes one change_page_and_labelling onto the sheet's undo stack.
#pragma once

#include "editor/commands/properties.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;
class layout_size;
class myGraphicsView;

class win_page : public QDialog
{
    Q_OBJECT

public:
    // Edits the sheet current when it is built (dialogs_host).
    win_page(QWidget* parent, Qt::WindowFlags flags);
    ~win_page() override;

    layout_size* size_input = nullptr;
    QLineEdit* organization_edit = nullptr;
    QLineEdit* title_edit = nullptr;
    QLineEdit* doc_num_edit = nullptr;
    QLineEdit* rev_edit = nullptr;
    QToolButton* organization_button = nullptr;
    QToolButton* title_button = nullptr;
    QToolButton* doc_num_button = nullptr;
    QToolButton* rev_button = nullptr;
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;

    // The page and texts as the widgets hold them.
    page_result page_values() const;
    // The size or one of the four texts differs from the sheet's (blanks and case count).
    bool is_changed() const;

public slots:
    // Pushes the change, if any, and closes; nothing to validate: the size inputs keep
    // their values within range.
    void accept() override;
    void unicode_input_organization_pressed();
    void unicode_input_title_pressed();
    void unicode_input_doc_num_pressed();
    void unicode_input_rev_pressed();

private:
    myGraphicsView* view = nullptr;
};
