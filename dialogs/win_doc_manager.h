// The "Documents Manager" of a project: the documents in tab order, added, removed,
// renamed and moved up or down. It works on the main window's tabs directly and at
// once: row i of its list is always tab i, and the current row the current tab.
// Nothing here is undoable; a change marks the project modified, since the file keeps
// the documents, their names and their order.
#pragma once

#include <QDialog>

class QAction;
class QListWidget;
class QMenu;
class QPushButton;

class win_doc_manager : public QDialog
{
    Q_OBJECT

public:
    win_doc_manager(QWidget* parent, Qt::WindowFlags flags);

    QPushButton* add_button = nullptr;
    QPushButton* remove_button = nullptr;
    QPushButton* rename_button = nullptr;
    QPushButton* up_button = nullptr;
    QPushButton* down_button = nullptr;
    QPushButton* ok_button = nullptr;
    QAction* add_action = nullptr;
    QAction* remove_action = nullptr;
    QAction* rename_action = nullptr;
    QAction* up_action = nullptr;
    QAction* down_action = nullptr;
    QMenu* menu = nullptr;
    QListWidget* list = nullptr;

    // The list again from the tabs, the current tab's row selected.
    void doc_manager_refresh();

public slots:
    void remove_doc();
    void rename_doc();
    void add();
    void up_doc();
    void down_doc();
    void changed_row(int row);
    void popup_menu(const QPoint&);
};
