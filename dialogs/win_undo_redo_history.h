// The "Undo/Redo History" dialog: the undo stack of the current graphic document, one
// entry per command or macro under an empty start entry. A click on an entry undoes
// or redoes everything in between, through the stack itself; the dialog pushes
// nothing.
#pragma once

#include <QDialog>
#include <QUndoView>

class QPushButton;
class QUndoStack;

// The list of one undo stack whose change of current entry repaints the active view.
class myUndoView : public QUndoView
{
    Q_OBJECT

public:
    myUndoView(QUndoStack* stack, QWidget* parent);

protected:
    // Only the repaint of the document: the stack's index follows the selection
    // through the list's own model.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};

class win_undo_redo_history : public QDialog
{
    Q_OBJECT

public:
    win_undo_redo_history(QWidget* parent, Qt::WindowFlags flags);

    myUndoView* list = nullptr;
    QPushButton* ok_button = nullptr;

public slots:
    // The stack moved: nothing stays selected in the document.
    void change_index(int index);
    void accept() override;
};
