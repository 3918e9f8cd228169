// The drawing surface of the character editor: a 601 x 601 pixel grid of 20 x 20 cells
// of 30 pixels, on which two clicks draw a stroke between two cell centres (or a dot,
// when both fall on one cell) and, in erase mode, a click removes the stroke or dot
// under the mouse. It owns the glyph being edited, a faint background glyph to trace
// and its own undo history; the four commands below are the only way in which drawing
// changes the glyph.
//
// Cells: x from 0 (left) to 19, y from -14 (top) to 5, y growing downward; row 0 is the
// lowest row standing on the baseline, rows 1 to 5 hold descenders.
#pragma once

#include "model/glyph_data.h"

#include <QLabel>
#include <QPoint>
#include <QUndoCommand>
#include <QUndoStack>

class QPainter;

struct glyph_cell
{
    qint8 x = 0, y = 0;
    bool operator==(const glyph_cell& o) const { return x == o.x && y == o.y; }
    bool operator!=(const glyph_cell& o) const { return !(*this == o); }
};

class char_editor : public QLabel
{
    Q_OBJECT

public:
    explicit char_editor(QWidget* parent = nullptr);
    ~char_editor() override;

    static constexpr int cell_pixels = 30;
    static constexpr int grid_cells = 20;
    static constexpr int canvas_pixels = cell_pixels * grid_cells + 1; // the closing grid line
    static constexpr int top_row = -14;
    static constexpr int bottom_row = 5;

    // Centre pixel of a cell.
    static QPoint cell_to_pixel(int x, int y);
    // The cell whose 30-pixel square holds the pixel. A pixel off the cells (the closing
    // grid lines at 600, or beyond the widget while a button holds the mouse) gives the
    // nearest cell, so that nothing outside the grid reaches a glyph file.
    static glyph_cell pixel_to_cell(int px, int py);

    QUndoStack undo_stack;
    bool line_started = false;
    glyph_cell line_start;
    glyph_cell mouse_cell;
    glyph_data glyph;
    glyph_data background_glyph;
    char glyph_tool = 'D'; // 'D' draw, 'E' erase
    qint8 glyph_pen_width = 42;
    qint32 hover_stroke = -1;
    qint32 hover_dot = -1;

    // Back to idle: no line started, nothing highlighted (a tool change).
    void cancel_line() { line_started = false; }
    void clear_hover() { hover_stroke = hover_dot = -1; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPen glyph_pen(const QColor& colour) const;
    void draw_glyph(QPainter& p, const glyph_data& g, const QColor& colour) const;
};

// Draws a stroke: appended on redo, the last stroke removed on undo.
class char_draw_line : public QUndoCommand
{
public:
    char_draw_line(char_editor* canvas, glyph_cell from, glyph_cell to);
    void undo() override;
    void redo() override;

private:
    char_editor* canvas;
    qint8 x1, y1, x2, y2;
};

// Draws a dot: appended on redo, the last dot removed on undo.
class char_draw_point : public QUndoCommand
{
public:
    char_draw_point(char_editor* canvas, glyph_cell at);
    void undo() override;
    void redo() override;

private:
    char_editor* canvas;
    qint8 x, y;
};

// Erases the stroke at an index; undo puts the copy back at that index, so the order of
// the glyph's strokes survives.
class char_erase_line : public QUndoCommand
{
public:
    char_erase_line(char_editor* canvas, qint32 index);
    void undo() override;
    void redo() override;

private:
    qint32 index;
    char_editor* canvas;
    glyph_stroke stroke;
};

// Erases the dot at an index; undo puts the copy back at that index.
class char_erase_point : public QUndoCommand
{
public:
    char_erase_point(char_editor* canvas, qint32 index);
    void undo() override;
    void redo() override;

private:
    qint32 index;
    char_editor* canvas;
    glyph_dot dot;
};
