/*
 * Turns clicks on the grid into undo commands on the glyph and paints the result. A press is
 * mapped from pixel to cell and a command is pushed; QUndoStack::push runs its redo at once, which
 * changes the glyph and asks for a repaint. Mouse moves only set the preview cell or the hover
 * indices, which the next press and paint read. The commands rely on list ends or stored indices,
 * so they hold good only in stack order.
 */
#include "dialogs/char_editor_canvas.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor grid_colour(200, 200, 200);
const QColor background_colour(200, 200, 200);
const QColor baseline_colour(140, 140, 140);
const QColor shade_colour(140, 140, 140);
const QColor preview_colour(255, 0, 0);

constexpr int grid_end = char_editor::cell_pixels * char_editor::grid_cells;      // 600
constexpr int baseline_y = char_editor::cell_pixels * (1 - char_editor::top_row); // 450

QPoint cell_centre(qint8 x, qint8 y)
{
    return char_editor::cell_to_pixel(x, y);
}

QPoint rounded(const QMouseEvent* event)
{
    // Rounds to the nearest pixel, so 29.6 becomes 30 and falls in the next cell.
    return event->localPos().toPoint();
}

} // namespace

char_editor::char_editor(QWidget* parent) : QLabel(parent)
{
    setFixedSize(canvas_pixels, canvas_pixels);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, moves would arrive only while a button is held, and neither preview nor
    // highlight would follow the mouse.
    setMouseTracking(true);
}

char_editor::~char_editor()
{
    // The stack empties itself on destruction and would report that to an editor that
    // is already half destroyed around this canvas.
    undo_stack.blockSignals(true);
}

QPoint char_editor::cell_to_pixel(int x, int y)
{
    return QPoint(cell_pixels * x + cell_pixels / 2,
                  cell_pixels * y + cell_pixels * -top_row + cell_pixels / 2);
}

glyph_cell char_editor::pixel_to_cell(int px, int py)
{
    // Pixel (600, 600) divides to column 20 and row 6, clamped to 19 and 5; the clamped values
    // also fit qint8.
    const int x = std::clamp(px / cell_pixels, 0, grid_cells - 1);
    const int y = std::clamp(py / cell_pixels + top_row, int(top_row), int(bottom_row));
    return glyph_cell{qint8(x), qint8(y)};
}

QPen char_editor::glyph_pen(const QColor& colour) const
{
    // Round caps make a point a disc. At width 42 it reaches 21 pixels from the centre, 6 beyond
    // its own cell, so marks in neighbouring cells join. Painting and hit testing share this pen.
    return QPen(colour, glyph_pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void char_editor::draw_glyph(QPainter& p, const glyph_data& g, const QColor& colour) const
{
    p.setPen(glyph_pen(colour));
    for (const glyph_stroke& s : g.strokes) p.drawLine(cell_centre(s.x1, s.y1), cell_centre(s.x2, s.y2));
    for (const glyph_dot& d : g.dots) p.drawPoint(cell_centre(d.x, d.y));
}

void char_editor::mousePressEvent(QMouseEvent* event)
{
    // Any button draws.
    if (glyph_tool == 'D') {
        const QPoint at = rounded(event);
        const glyph_cell cell = pixel_to_cell(at.x(), at.y());
        if (!line_started) {
            line_started = true;
            line_start = cell;
            mouse_cell = cell; // the preview starts where the mouse is, not where it last moved
        } else {
            // Cells are compared, not pixels: clicks at (31, 5) and (58, 25) both give cell (1,
            // -14) and make a dot.
            if (cell == line_start)
                undo_stack.push(new char_draw_point(this, line_start));
            else
                undo_stack.push(new char_draw_line(this, line_start, cell));
            line_started = false; // lines do not chain: every stroke takes two clicks
        }
    } else {
        // What is erased is what the last move highlighted; an index that Undo, Redo,
        // New or Open has left pointing past the lists erases nothing.
        if (hover_stroke >= 0 && hover_stroke < glyph.strokes.size()) {
            undo_stack.push(new char_erase_line(this, hover_stroke));
            // The next stroke slides into this index, so without the reset a second click in place
            // would erase that one too.
            hover_stroke = -1;
        }
        if (hover_dot >= 0 && hover_dot < glyph.dots.size()) {
            undo_stack.push(new char_erase_point(this, hover_dot));
            hover_dot = -1;
        }
    }
    update();
}

void char_editor::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint m = rounded(event);
    if (glyph_tool == 'D') {
        mouse_cell = pixel_to_cell(m.x(), m.y());
        update();
        return;
    }

    // An item is under the mouse when the glyph pen, drawing it, covers the mouse pixel:
    // each candidate is drawn in red into a one-pixel image shifted so that the pixel is
    // the mouse's, until one turns it red.
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::white);
    // A miss leaves the pixel white, so one image serves all candidates. The painter does not
    // antialias by default, so a hit is exactly red and can be compared for equality.
    const auto hit = [&](const auto& draw) {
        QPainter p(&pixel);
        p.setPen(glyph_pen(preview_colour));
        p.translate(-m);
        draw(p);
        p.end();
        return pixel.pixel(0, 0) == preview_colour.rgb();
    };

    const qint32 old_stroke = hover_stroke, old_dot = hover_dot;
    hover_dot = hover_stroke = -1;
    // Dots are tried first, so a dot lying on a stroke can still be picked; at most one of the two
    // indices ends up set, so a click erases one item.
    for (int i = 0; i < glyph.dots.size() && hover_dot < 0; ++i) {
        const glyph_dot d = glyph.dots.at(i);
        if (hit([&](QPainter& p) { p.drawPoint(cell_centre(d.x, d.y)); })) hover_dot = i;
    }
    for (int i = 0; i < glyph.strokes.size() && hover_dot < 0 && hover_stroke < 0; ++i) {
        const glyph_stroke s = glyph.strokes.at(i);
        if (hit([&](QPainter& p) { p.drawLine(cell_centre(s.x1, s.y1), cell_centre(s.x2, s.y2)); }))
            hover_stroke = i;
    }
    if (hover_dot != old_dot || hover_stroke != old_stroke) update();
}

void char_editor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);

    p.setPen(QPen(grid_colour, 1));
    for (int i = 0; i <= grid_cells; ++i) {
        const int at = i * cell_pixels;
        p.drawLine(at, 0, at, grid_end);
        p.drawLine(0, at, grid_end, at);
    }
    p.setPen(QPen(baseline_colour, 1));
    p.drawLine(0, baseline_y, grid_end, baseline_y);

    // Later layers cover earlier ones: the black glyph hides the background glyph where they
    // agree, and the red preview lies over both.
    draw_glyph(p, background_glyph, background_colour);
    draw_glyph(p, glyph, Qt::black);

    p.setPen(glyph_pen(preview_colour));
    if (glyph_tool == 'D') {
        if (line_started) {
            const QPoint from = cell_centre(line_start.x, line_start.y);
            if (mouse_cell == line_start)
                p.drawPoint(from);
            else
                p.drawLine(from, cell_centre(mouse_cell.x, mouse_cell.y));
        }
    } else {
        if (hover_dot >= 0 && hover_dot < glyph.dots.size()) {
            const glyph_dot d = glyph.dots.at(hover_dot);
            p.drawPoint(cell_centre(d.x, d.y));
        }
        if (hover_stroke >= 0 && hover_stroke < glyph.strokes.size()) {
            const glyph_stroke s = glyph.strokes.at(hover_stroke);
            p.drawLine(cell_centre(s.x1, s.y1), cell_centre(s.x2, s.y2));
        }
    }

    // The columns beyond the advance, grid, glyph and preview included.
    p.setPen(QPen(shade_colour, 1));
    p.setBrush(shade_colour);
    // An advance of 12 shades from x = 360; the width of 600 runs past the widget and is clipped.
    p.drawRect(QRect(int(glyph.advance) * cell_pixels, 0, grid_end, grid_end));
}

// --- Undo commands ---

char_draw_line::char_draw_line(char_editor* canvas, glyph_cell from, glyph_cell to)
    : canvas(canvas), x1(from.x), y1(from.y), x2(to.x), y2(to.y)
{
}

// Also runs for the first drawing, when the command is pushed, so the constructor leaves the glyph
// alone.
void char_draw_line::redo()
{
    canvas->glyph.strokes.append(glyph_stroke{x1, y1, x2, y2});
    canvas->update();
}

void char_draw_line::undo()
{
    // The stack undoes in reverse order: the stroke this command appended is the last.
    if (!canvas->glyph.strokes.isEmpty()) canvas->glyph.strokes.removeLast();
    canvas->update();
}

char_draw_point::char_draw_point(char_editor* canvas, glyph_cell at) : canvas(canvas), x(at.x), y(at.y) {}

void char_draw_point::redo()
{
    canvas->glyph.dots.append(glyph_dot{x, y});
    canvas->update();
}

void char_draw_point::undo()
{
    if (!canvas->glyph.dots.isEmpty()) canvas->glyph.dots.removeLast();
    canvas->update();
}

// The stroke is copied before push runs redo, which removes the original. value() returns a
// default stroke for an index out of range instead of asserting.
char_erase_line::char_erase_line(char_editor* canvas, qint32 index)
    : index(index), canvas(canvas), stroke(canvas->glyph.strokes.value(index))
{
}

void char_erase_line::redo()
{
    if (index >= 0 && index < canvas->glyph.strokes.size()) canvas->glyph.strokes.remove(index);
    canvas->update();
}

void char_erase_line::undo()
{
    // Erasing index 1 of A, B, C leaves A, C; inserting at 1 restores the order. An index equal to
    // the size appends, as after erasing the last stroke.
    canvas->glyph.strokes.insert(std::clamp(index, 0, int(canvas->glyph.strokes.size())), stroke);
    canvas->update();
}

char_erase_point::char_erase_point(char_editor* canvas, qint32 index)
    : index(index), canvas(canvas), dot(canvas->glyph.dots.value(index))
{
}

void char_erase_point::redo()
{
    if (index >= 0 && index < canvas->glyph.dots.size()) canvas->glyph.dots.remove(index);
    canvas->update();
}

void char_erase_point::undo()
{
    // Later commands are undone before this one, so the list is as redo left it and the old index
    // fits again.
    canvas->glyph.dots.insert(std::clamp(index, 0, int(canvas->glyph.dots.size())), dot);
    canvas->update();
}
