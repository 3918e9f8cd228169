// Mouse releases: the end of the operations that a press started and the mouse dragged
// (the select drag and rubber band, node and vertex drags, the zoom box, circles and
// rectangles, label drags). What a release commits comes from the release's own
// position, never from what the last paint left in the pending object.
#include "editor/mouse_input.h"

#include "editor/commands/commands.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "files/encodings.h"
#include "model/node_data.h"
#include "model/object_data.h"

#include <QCoreApplication>

using namespace mouse_input;

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("myGraphicsView", text);
}

void reset_moving(myGraphicsView* v)
{
    v->view_reset_moving_flags();
    move_offset = QPoint(0, 0);
}

QRect band_from(const click_point& a, const click_point& b)
{
    return rect_from_corners(a.x, a.y, b.x, b.y);
}

bool same_point(const click_point& a, const click_point& b)
{
    return a.x == b.x && a.y == b.y;
}

void release_select_drag(myGraphicsView* v)
{
    v->setUpdatesEnabled(false);
    if (!move_offset.isNull()) {
        // The commit closes the macro that the Move-mode detach opened.
        v->view_commit_move(drag_mode ? 'D' : 'M');
    } else {
        // Detached, then brought back to where it started: the detach stays one step.
        v->view_close_move_macro();
    }
    reset_moving(v);
    v->setUpdatesEnabled(true);
    set_operation(v, false);
}

void release_node_drag(myGraphicsView* v)
{
    v->setUpdatesEnabled(false);
    if (!move_offset.isNull()) {
        const qint32 dx = move_offset.x(), dy = move_offset.y();
        if (v->edit_wire && v->edit_node) {
            node_data* node = v->edit_node;
            v->undo_stack.beginMacro(tr("Drag Node"));
            v->view_push_split_node(node);
            v->undo_stack.push(new connection_move_node(dx, dy, node));
            v->view_join_node(node);
            v->undo_stack.endMacro();
        } else if (v->edit_poly && v->edit_on_vertex) {
            v->undo_stack.beginMacro(tr("Drag Node"));
            v->undo_stack.push(new pol_move_node(dx, dy, v->edit_poly, v->edit_vertex));
            v->undo_stack.endMacro();
        }
        // The dragged node may have been merged away; the next move finds what is
        // under the cursor now.
        v->view_clear_edit_targets();
    }
    reset_moving(v);
    v->setUpdatesEnabled(true);
    set_operation(v, false);
}

QString shape_action_text(myGraphicsView* v, quint8 tool)
{
    const QString text = v->host->has_window() ? v->host->tool_action_text(tool) : QString();
    if (!text.isNull()) return text;
    return tool == TOOL_CIRCLE ? tr("Insert Circle") : tr("Insert Rectangle");
}

void release_shape(myGraphicsView* v)
{
    if (!operation_running(v) || !v->pending_shape) return;
    v->view_update_pending(cursor_point);
    if (release_point.x != anchor_point.x && release_point.y != anchor_point.y) {
        v->setUpdatesEnabled(false);
        object_data* shape = v->pending_shape;
        // The command owns it from here; the view forgets it so that no cancel frees it.
        v->pending_shape = nullptr;
        v->undo_stack.beginMacro(shape_action_text(v, v->tool_mode));
        v->undo_stack.push(new add_object(shape));
        v->undo_stack.endMacro();
        shape->update_bounds(v, v->file_kind());
        v->view_cancel();
        v->selection_rect_dirty = 1;
        v->setUpdatesEnabled(true);
        return;
    }
    v->host->warning(tr("Error"), tr("Can't finish here"));
    delete v->pending_shape;
    v->pending_shape = nullptr;
    set_operation(v, false);
    v->selection_rect_dirty = 1;
}

void release_label_drag(myGraphicsView* v)
{
    move_offset = v->grid_round(release_point.x - anchor_point.x, release_point.y - anchor_point.y);
    v->setUpdatesEnabled(false);
    if (!move_offset.isNull()) {
        object_data* label = v->edit_ident ? v->edit_ident : v->edit_value;
        if (label) {
            v->undo_stack.beginMacro(v->edit_ident ? tr("Drag Ident") : tr("Drag Value"));
            v->undo_stack.push(new move_obj(move_offset.x(), move_offset.y(), label));
            v->undo_stack.endMacro();
        }
    }
    reset_moving(v);
    v->setUpdatesEnabled(true);
    set_operation(v, false);
}

} // namespace

void myGraphicsView::mouseReleaseEvent(QMouseEvent* event)
{
    const active_for_event made(this);
    if (event->button() == Qt::MiddleButton) {
        middle_panning = 0;
        return;
    }
    if (event->button() != Qt::LeftButton) return;

    const QPoint p = event_point(this, event);
    view_track_cursor(p.x(), p.y());
    release_point = cursor_point;

    switch (tool_mode) {
    case TOOL_SELECT:
        if (operation_running(this)) {
            release_select_drag(this);
        } else {
            QGraphicsView::mouseReleaseEvent(event);
            setDragMode(QGraphicsView::NoDrag);
            if (!same_point(anchor_point, release_point)) {
                setUpdatesEnabled(false);
                view_rubber_band_toggle(band_from(anchor_point, release_point));
                setUpdatesEnabled(true);
            }
        }
        viewport()->setCursor(view_selection_rect(true).contains(QPoint(anchor_point.x, anchor_point.y))
                                  ? Qt::SizeAllCursor
                                  : Qt::ArrowCursor);
        break;
    case TOOL_EDIT_NODE:
        if (operation_running(this)) release_node_drag(this);
        break;
    case TOOL_ZOOM:
        QGraphicsView::mouseReleaseEvent(event);
        setDragMode(QGraphicsView::NoDrag);
        if (same_point(anchor_point, release_point)) {
            view_zoom_in(event->pos());
        } else {
            const QRect r = band_from(anchor_point, release_point);
            view_fit_rect(r.left(), r.top(), r.right(), r.bottom());
        }
        break;
    case TOOL_HAND:
        QGraphicsView::mouseReleaseEvent(event);
        break;
    case TOOL_CIRCLE:
    case TOOL_RECTANGLE:
        release_shape(this);
        break;
    case TOOL_EDIT_COMPONENT:
        if (operation_running(this)) release_label_drag(this);
        break;
    default:
        break;
    }
}
