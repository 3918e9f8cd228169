// The status bar's zoom box: shows the active view's scale as a percentage, offers the
// fits (all objects, the selection, the page or board, its width or height) and preset
// percentages, and takes a typed percentage.
#pragma once

#include <QComboBox>
#include <QString>

class Zoom : public QComboBox
{
    Q_OBJECT

public:
    explicit Zoom(QWidget* parent = nullptr);

    // Writes the active view's percentage into the box and gives the keyboard focus
    // back to that view.
    void zoom_show_percent();

    QString text_all_objects;
    QString text_selected_objects;
    QString text_page;
    QString text_page_width;
    QString text_page_height;
    QString text_board;
    QString text_board_width;
    QString text_board_height;
    // The view scale (pixels per 1e-5 inch) shown as 100%: life size, the screen's
    // physical horizontal resolution in dots per inch over 100000, taken once.
    double scale_100 = 0.0;

public slots:
    void zoom_change(int indice);

protected:
    // Rebuilds the list for the current document before it opens.
    void mousePressEvent(QMouseEvent* event) override;
    // A click into the box selects its text, so that typing replaces the percentage.
    void focusInEvent(QFocusEvent* event) override;
};
