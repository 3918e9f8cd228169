// The library browser: the files of the symbol or the footprint library as a tree (a
// symbol with several devices gets a child row per device), narrowed by a wildcard
// filter on the names, with a picture of the part of the current row and, for a
// symbol, of its device's footprint.
//
// Placing mode (Insert Component): Add copies the previewed part into the paste buffer,
// where it follows the cursor until the editor drops it; Cancel ends the add tool.
// Footprint mode (the footprint buttons of the component dialogs): the opener reads
// library_current_file after an accepted run.
#pragma once

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class win_add_component : public QDialog
{
    Q_OBJECT

public:
    win_add_component(QWidget* parent, Qt::WindowFlags flags, bool footprint_mode);

    // Columns of a row. The name and the footprint name are shown; the file path
    // (relative to root_dir) and the footprint link are carried, never shown. Folder
    // rows have no path; a path or a footprint that is "not set" holds no text at all,
    // which is not the same as an empty text.
    enum column : int { COLUMN_NAME = 0, COLUMN_FOOTPRINT = 1, COLUMN_PATH = 2, COLUMN_FOOTPRINT_LINK = 3 };

    quint8 footprint_mode = 0;
    // Placing on a schematic: symbols, with their devices and footprint pictures.
    quint8 symbol_mode = 0;
    // The two library folders as they were when the browser opened.
    QString sch_dir;
    QString pcb_dir;
    QString root_dir; // the folder the tree lists
    // The file and device rows in the order the scan made them: a symbol's device rows
    // come before the symbol's own row. Folder rows are not listed. The tree owns them.
    QList<QTreeWidgetItem*> file_rows;

    QTreeWidget* tree = nullptr;
    QCheckBox* filter_check = nullptr;
    QLineEdit* filter_edit = nullptr;
    QLabel* part_picture = nullptr;
    QLabel* device_picture = nullptr;
    QPushButton* accept_button = nullptr; // "Add" or "Ok"
    QPushButton* cancel_button = nullptr;

    // Adds the entries of the folder below the parent row (top level for null), folders
    // with their contents.
    void library_tree_scan(QTreeWidgetItem* parent, const QString& dir);
    // The pictures of the current row; Add/Ok is usable exactly when its part loaded.
    void library_preview_update();
    // Footprint mode: makes current the row of the footprint link (relative to the
    // footprint library); warns when the file does not exist.
    void library_select_file(const QString& link);
    // The current row's file, relative to root_dir.
    QString library_current_file() const;

    static bool column_is_set(const QTreeWidgetItem* row, int column);

public slots:
    void accept() override;
    void reject() override;
    void apply_filter(int state);
    void apply_filter();
    void component_changed(QTreeWidgetItem* current, QTreeWidgetItem* previous);

private:
    // The real folders being scanned, from root_dir down to the one in hand: a folder
    // link that leads back into one of them is a loop and is not followed.
    QSet<QString> scan_chain;
    void clear_pictures();
};
