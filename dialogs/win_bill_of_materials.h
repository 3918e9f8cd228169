// The modal bill-of-materials dialog: the parts of every schematic sheet of the open
// project in a table, grouped by value or one row per part, handed on as tab-separated
// text to a file or to the clipboard. It changes nothing and keeps nothing: every
// opening starts grouped and shows the project as it is then.
#pragma once

#include <QDialog>
#include <QString>
#include <QTableWidget>

class QCheckBox;

class win_bill_of_materials : public QDialog
{
    Q_OBJECT

public:
    win_bill_of_materials(QWidget* parent, Qt::WindowFlags flags);

    QTableWidget table; // three columns, as shown
    QCheckBox* group_by_value = nullptr;
    QString bom_text; // the table as text, rebuilt before every copy

public slots:
    // Refills the table from the project in the chosen mode; the rows then follow the
    // header's sort indicator (the first column, descending, until the user clicks
    // another header).
    void load_bom();
    // Asks for a file and writes the text to it; the dialog stays open.
    void save_as_csv();
    // The text to the system clipboard; the dialog stays open.
    void copy_to_clipboard();
};

// Rebuilds the dialog's bom_text from its table, one line per row in the order shown.
void make_bom_text(win_bill_of_materials* dialog);
