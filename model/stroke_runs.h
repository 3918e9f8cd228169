// Qt's own pixels from cheaper primitives, for the shapes every repaint of a board draws
// by the thousand.
//
// Wide strokes replayed from cached pixel runs. Qt strokes a round-capped pen of some
// width through its general stroker (arcs flattened into curves, then filled), which
// costs thousands of instructions per stroke; a view of a board full of labels strokes
// tens of thousands of short glyph strokes on every repaint. But an aliased stroke of a
// solid pen whose ends are whole device pixels lights the same pixels wherever it lies:
// the raster engine strokes each distinct shape (width and end-to-end offsets of a chain
// of strokes) once into a small image, the lit runs are read back, and every later
// stroke of that shape is those runs laid down as rectangles.
//
// Each thread has its own cache, like every painter's scratch.
#pragma once

#include <QPoint>
#include <QRect>

class QColor;
class QPainter;

// Whether the painter draws aliased onto a raster device in whole device pixels: its
// whole mapping (world, window to viewport, redirection, device pixel ratio) is a shift
// by whole pixels. Where it is, pixel runs and filled strips can stand in for Qt's
// slower primitives.
bool paints_whole_pixels(const QPainter* painter);

// painter->fillRect(rects[i], colour) for each rectangle (none empty): straight into the painter's
// image where it is a 32-bit image painted in whole pixels, source over, fully opaque,
// with one clip rectangle and an opaque colour; else through Qt.
void fill_rects_in_colour(QPainter* painter, const QRect* rects, int count, const QColor& colour);

// drawEllipse(box) of an aliased ellipse up to 64 pixels each way, with no pen and a
// solid opaque brush or with a thin solid opaque pen and no brush, from kept pixel runs;
// false, having drawn nothing, where that could give another picture (see
// fill_rects_in_colour) or the ellipse is larger.
bool draw_small_ellipse(QPainter* painter, const QRect& box);

// Whether draw_stroke_runs draws with the painter as it stands (see below); cheap, and
// false first of all for the thin pens of a zoomed-out view.
bool stroke_runs_apply(const QPainter* painter);

// Strokes the lines from ends[2 i] to ends[2 i + 1] and the dots with the painter's pen,
// lighting the pixels that drawLines and drawPoints would light, and returns true; shapes
// too large to keep are handed to Qt in the same call. Returns false, having drawn
// nothing, where replayed runs could give another picture: a pen that is not a solid,
// opaque, round-capped and round-joined one from 3 to 64 pixels wide, antialiasing, a
// composition mode other than source-over, a painter opacity below 1, a transformation
// other than a whole-pixel shift, or a device that is not a raster image. The painter's
// pen and brush are as they were on return.
bool draw_stroke_runs(QPainter* painter, const QPoint* ends, int line_count, const QPoint* dots,
                      int dot_count);

// The same for the thin pens of a zoomed-out view: a solid, opaque, round-capped and
// round-joined pen of width 0 or 1, which Qt draws with its cosmetic stroker, one line
// after the other. Its lines are stepped from their ends' whole pixels the same way
// wherever they lie, except where the stroker cuts a line at the edge of the device or
// of the area being painted: a shape that comes within a few pixels of those edges, or
// of the painter's clip, is handed to Qt in the same call. False, having drawn nothing,
// for any other pen or painter (as above).
bool thin_stroke_runs_apply(const QPainter* painter);
bool draw_thin_stroke_runs(QPainter* painter, const QPoint* ends, int line_count, const QPoint* dots,
                           int dot_count);

// Draws the outline that drawRect(box) draws with the painter's pen, a solid cosmetic
// one, as four filled strips, and returns true; the cosmetic stroker walks an outline
// pixel by pixel, some twenty times slower. Returns false, having drawn nothing, where
// the strips could light other pixels: another pen, a painter that does not paint in
// whole pixels, a box narrower or lower than 2 pixels, or one not wholly on the device
// and inside the part of it being painted (the stroker clips at those edges its own
// way).
bool draw_box_outline(QPainter* painter, const QRect& box);
