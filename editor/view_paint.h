// Helpers of the document view's background and foreground (editor/view_paint.cpp) that
// are pure functions of their inputs.
#pragma once

#include <QRect>

// One axis of the box that a circle or rectangle drag spans from the anchor to the
// cursor, as inclusive integer coordinates normalised: a cursor more than one unit
// before the anchor gives the corner cursor + 1 and the size anchor - cursor - 1,
// anything else the corner anchor and the size cursor - anchor + 1.
void drag_box_axis(qint32 anchor, qint32 cursor, qint32& corner, qint32& size);

// The eight handle squares (inclusive corners) just outside a selection's pixel
// rectangle, which keeps the lower screen edge as its top and the upper one as its
// bottom (myGraphicsView::view_pixel_rect): four at the corners, four beside the
// middles of the edges.
void selection_handle_squares(const QRect& pixel_rect, QRect squares[8]);
