// The move-to dialog of a board or footprint document: moves the selection by a typed
// offset, or takes its one reference point (a lone component's anchor, a lone pad's or
// via's position) to typed coordinates; "Duplicate" adds a moved copy instead. It stays
// open for further steps until "Cancel"; each step is one undo macro ("Move", "Drag" or
// "Duplicate"), pushed onto the current view's stack by the dialog itself.
//
// Shown coordinates are scene coordinates (the page centred on 0, 0; the document origin
// is not applied), y negated while y_axis_is_up is set.
#pragma once

#include <QDialog>
#include <QPoint>

class QCheckBox;
class QLabel;
class QPushButton;
class layout_length;

class win_move_to : public QDialog
{
    Q_OBJECT

public:
    win_move_to(QWidget* parent, Qt::WindowFlags flags);
    ~win_move_to() override;

    // The selection has one reference point; then `reference` is it, y as shown.
    bool has_reference = false;
    QPoint reference;

    QCheckBox* relative_box = nullptr; // only with a reference point
    QLabel* x_label = nullptr;
    QLabel* y_label = nullptr;
    layout_length* x_input = nullptr;
    layout_length* y_input = nullptr;
    QPushButton* drag_button = nullptr;
    QPushButton* duplicate_button = nullptr;
    QPushButton* cancel_button = nullptr;

    // The reference point of the current selection, when it has one; left as it was
    // otherwise.
    void update_reference_point();
    // The scene offset that the inputs ask for.
    QPoint offset() const;

public slots:
    // Non-zero: the inputs are an offset (both 0); zero: the reference's coordinates.
    void change_is_relative(int new_value);
    // Moves the selection by the offset: a "Drag" macro in Drag Mode, a "Move" one in
    // Move Mode; nothing for a zero offset.
    void drag_move();
    // Adds a copy of the selection moved by the offset, which becomes the selection.
    void duplicate();
};
