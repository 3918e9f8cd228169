// Grid rounding and the direction constraints of the drawing tools, as pure functions
// of their inputs; the view's members in editor/snapping.cpp feed them its grid step
// and the editor state. Coordinates are internal units (1e-5 inch); results that would
// leave the 32-bit range are clamped to it.
#pragma once

#include "model/tool_codes.h"

#include <QPoint>

class myGraphicsView;

// The toolkit's rounding: halves go towards positive infinity (2.5 gives 3, -2.5 gives -2).
double round_half_up(double value);
qint32 clamp_to_int32(double value);

// Each coordinate to the nearest multiple of the step, halves upward; used for move
// offsets and paste positions.
QPoint grid_round(double step, qint32 x, qint32 y);
// The nearest grid point with ties away from zero (0 stays 0); used for snapping.
QPoint grid_nearest(double step, qint32 x, qint32 y);

// Horizontal, vertical or 45-degree end of a line from (x0, y0) towards (x1, y1).
QPoint constrain_45(qint32 x0, qint32 y0, qint32 x1, qint32 y1);
// Corner of the square spanned from (x0, y0) towards (x1, y1) (circles, rectangles).
QPoint constrain_diagonal(qint32 x0, qint32 y0, qint32 x1, qint32 y1);
// Corner of the L-shaped schematic route from (x0, y0) towards (x1, y1). state is the
// route state ('?' undecided, 'L' or 'R' first leg horizontal, 'B' or 'T' vertical),
// updated here; step is the grid that decides which side the cursor is on.
QPoint route_l_shape(qint32 x0, qint32 y0, qint32 x1, qint32 y1, double step, char& state);
// The same on the view's grid and the editor's route_state.
QPoint route_l_shape(const myGraphicsView* view, qint32 x0, qint32 y0, qint32 x1, qint32 y1);

// Tool codes (myGraphicsView::tool_mode): model/tool_codes.h.

// The electrical grid of schematics: 0.1 inch.
constexpr double schematic_electrical_grid = 10000.0;
