/*
 * Writes the cursor's position relative to the view's origin into the status bar labels and, while
 * an operation of certain tools runs, its offset from the last click.
 */
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "files/encodings.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

// Differences are taken in 64 bits because two int32 coordinates can lie further apart than int32
// holds: 2000000000 - (-2000000000) is cut to 2147483647 here, not wrapped.
QString length_text(qint64 length, quint8 unit)
{
    return length_to_text(clamp_to_int32(double(length)), unit);
}

// The tools whose running operation shows how far the cursor is from the last click.
bool shows_offset(quint8 tool)
{
    return (tool >= TOOL_CONNECTION && tool <= TOOL_RECTANGLE) || tool == TOOL_GROUND_PLANE;
}

} // namespace

void myGraphicsView::view_show_coordinates(int x, int y)
{
    if (!host->has_window()) return;
    QLabel* const labels[4] = {host->coordinate_label(0), host->coordinate_label(1), host->coordinate_label(2),
                               host->coordinate_label(3)};
    const quint8 unit = host->length_unit();
    // With origin y 1000 and scene y 400, the label gets 600 when y grows upward, -600 otherwise.
    const bool y_up = host->y_axis_up();
    // Shown y grows upward when the user asked for it; scene y grows downward.
    const qint64 shown_y = y_up ? qint64(origin[1]) - y : qint64(y) - origin[1];
    if (labels[0])
        labels[0]->setText(
            QCoreApplication::translate("myGraphicsView", "X = %1").arg(length_text(qint64(x) - origin[0], unit)));
    if (labels[1])
        labels[1]->setText(QCoreApplication::translate("myGraphicsView", "Y = %1").arg(length_text(shown_y, unit)));

    if (!host->operation_in_progress()) {
        if (labels[2]) labels[2]->clear();
        if (labels[3]) labels[3]->clear();
        return;
    }
    // A running tool without an offset leaves DX and DY as they were; only the idle branch above
    // clears them.
    if (!shows_offset(tool_mode)) return;
    // Measured from the shared cursor_point, not from x and y, so cursor_point must be up to date
    // before this call.
    const qint64 dx = qint64(cursor_point.x) - anchor_point.x;
    qint64 dy = qint64(cursor_point.y) - anchor_point.y;
    if (y_up) dy = -dy;
    if (labels[2])
        labels[2]->setText(QCoreApplication::translate("myGraphicsView", "DX = %1").arg(length_text(dx, unit)));
    if (labels[3])
        labels[3]->setText(QCoreApplication::translate("myGraphicsView", "DY = %1").arg(length_text(dy, unit)));
}
