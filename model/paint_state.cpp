/*
 * Gives all threads one idle state but each its own pens, brushes and scratch, so painting in
 * parallel shares no reference counts.
 */
#include "model/paint_state.h"

const paint_state idle_paint_state{};

thread_local QPen paint_pen(QBrush(QColor(0, 0, 0)), 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
thread_local QBrush paint_brush(QColor(0, 0, 0), Qt::SolidPattern);
namespace {

QPen own_no_pen()
{
    QPen pen(QBrush(QColor(0, 0, 0)), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setStyle(Qt::NoPen); // a record of its own, with what Qt::NoPen holds
    return pen;
}

QBrush own_no_brush()
{
    // Built solid first: constructing with Qt::NoBrush would pick up the toolkit's shared record.
    QBrush brush(QColor(0, 0, 0), Qt::SolidPattern);
    brush.setStyle(Qt::NoBrush);
    return brush;
}

} // namespace

thread_local const QPen no_pen = own_no_pen();
thread_local const QBrush no_brush = own_no_brush();
// One pixel, since a default QImage is null and cannot be painted on.
thread_local QImage copper_image(1, 1, QImage::Format_ARGB32_Premultiplied);
thread_local QRect painting_band_rows;
