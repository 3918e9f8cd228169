// Wide strokes replayed from cached pixel runs. Qt strokes a round-capped pen of some
// width through its general stroker (arcs flattened into curves, then filled), which
// costs thousands of instructions per stroke; a view of a board full of labels strokes
// tens of thousands of short glyph strokes on every repaint. But an aliased stroke of a
// solid pen whose ends are whole device pixels lights the same pixels wherever it lies:
// the raster engine strokes each distinct shape (width and end-to-end offset) once into
// a small image, the lit runs are read back, and every later stroke of that shape is
// those runs laid down as rectangles. The pixels are Qt's own.
#pragma once

#include <QPoint>

class QPainter;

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
