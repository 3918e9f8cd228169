// The grid of the special-character picker: ten cells of 24 pixels to a row, one
// character of the chosen set in each; a left double-click inserts the cell's
// character into the target line edit, and hovering a cell shows its code point.
#pragma once

#include <QFont>
#include <QPointer>
#include <QWidget>

class QLineEdit;

class CharacterWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CharacterWidget(QWidget* parent = nullptr);

    QFont display_font; // the application's default font
    int columns = 10;
    int square_size = 24; // pixels
    char character_set = 'E';
    int character_count = 2;
    // Where a double-click inserts; never owned, and guarded, so that a picker that
    // outlives its line edit inserts nowhere.
    QPointer<QLineEdit> target;

    // Switches to the set of the letter ('E' electronic, 'A' others) and repaints.
    void set_character_set(char set);
    // The cell under a point of the widget, -1 where there is none (left of or above
    // the grid, or past the set's last character).
    int cell_index(const QPoint& position) const;
    // The character of a valid cell index of the current set.
    QChar character_at(int index) const;
    // What hovering the cell shows.
    QString tool_tip_text(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
