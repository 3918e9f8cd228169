#include "editor/editor_host.h"
#include "editor/clipboard.h"
#include "editor/editor_state.h"
#include "editor/routing.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/prefetch.h"
#include "model/scene.h"

#include <QBitmap>
#include <QLabel>
#include <QMouseEvent>

#include <cmath>

namespace {

// The magnifier of the zoom tool, 16 x 16: 'x' black, ' ' white, '-' transparent.
const char* const zoom_cursor_rows[16] = {
    "-----xxxx-------", "---xx    xx-----", "--x  xxxx  x----", "-x xx----xx x---",
    "-x x------x x---", "x x--------x x--", "x x--------x x--", "x x--------x x--",
    "x x--------x x--", "-x x------x x---", "-x xx----xx x---", "--x  xxxx   x---",
    "---xx    xxx x--", "-----xxxx---x x-", "-------------x x", "--------------x-",
};

// Built on first use and kept for the program's lifetime; every view's cursor shares them.
struct zoom_cursor_bitmaps
{
    QBitmap* image = nullptr;
    QBitmap* mask = nullptr;
};

const zoom_cursor_bitmaps& zoom_bitmaps()
{
    static zoom_cursor_bitmaps bitmaps;
    if (!bitmaps.image) {
        // One byte per row, least significant bit the left column.
        uchar image_bits[32] = {};
        uchar mask_bits[32] = {};
        for (int row = 0; row < 16; ++row) {
            for (int col = 0; col < 16; ++col) {
                const char c = zoom_cursor_rows[row][col];
                const uchar bit = uchar(1u << (col % 8));
                const int byte = row * 2 + col / 8;
                if (c == 'x') image_bits[byte] |= bit;
                if (c != '-') mask_bits[byte] |= bit;
            }
        }
        bitmaps.image = new QBitmap(QBitmap::fromData(QSize(16, 16), image_bits, QImage::Format_MonoLSB));
        bitmaps.mask = new QBitmap(QBitmap::fromData(QSize(16, 16), mask_bits, QImage::Format_MonoLSB));
    }
    return bitmaps;
}

bool is_edit_tool(quint8 tool)
{
    return tool == TOOL_EDIT_NODE || tool == TOOL_EDIT_COMPONENT;
}

} // namespace

void myGraphicsView::view_make_zoom_cursor()
{
    const zoom_cursor_bitmaps& b = zoom_bitmaps();
    zoom_cursor = QCursor(*b.image, *b.mask, 8, 8);
}

void myGraphicsView::view_set_mode(quint8 new_tool)
{
    const double step = view_grid_step();
    if (new_tool == tool_mode) return;

    // A fractional step (a board grid in millimetres) leaves grid dots that the new
    // tool's rounding does not share; the set-origin tool paints its own marks.
    if (step != std::floor(step) || tool_mode == TOOL_SET_ORIGIN || new_tool == TOOL_SET_ORIGIN) {
        setUpdatesEnabled(false);
        setUpdatesEnabled(true);
    }

    if (is_edit_tool(new_tool) || is_edit_tool(tool_mode)) {
        // Whatever is under the cursor of node or component editing stops being a
        // target, so that no stale pointer outlives the tool. The selection goes only
        // with a wire, a label or an outline under the cursor; a node or a pad alone
        // leaves it as it is.
        const bool deselect = edit_wire || edit_ident || edit_value || edit_poly;
        view_clear_edit_targets();
        if (deselect) {
            setUpdatesEnabled(false);
            view_deselect_all();
            setUpdatesEnabled(true);
        }
    }

    view_cancel();
    click_count = 0;
    tool_mode = new_tool;
    view_apply_cursor();
}

void myGraphicsView::view_apply_cursor()
{
    host->set_last_tool(is_schematic, tool_mode);
    setDragMode(tool_mode == TOOL_HAND ? QGraphicsView::ScrollHandDrag : QGraphicsView::NoDrag);

    if (tool_mode == TOOL_SELECT) {
        viewport()->setCursor(Qt::ArrowCursor);
    } else if (tool_mode == TOOL_ZOOM || tool_mode == TOOL_HAND) {
        // The base view settles its own cursor bookkeeping on a move; the hand cursor
        // itself comes from the drag mode.
        QMouseEvent move(QEvent::MouseMove, QPointF(100, 100), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QGraphicsView::mouseMoveEvent(&move);
        if (tool_mode == TOOL_ZOOM) viewport()->setCursor(zoom_cursor);
    } else if (tool_mode < tool_count) {
        viewport()->setCursor(Qt::CrossCursor);
    }
}

void myGraphicsView::view_restore_mode()
{
    const quint8 remembered = host->last_tool(is_schematic);
    view_set_mode(remembered);
    view_check_tool_action(tool_mode);
}

void myGraphicsView::view_check_tool_action(quint8 tool)
{
    // The host's action that shows the tool as chosen; the add tool has none, and the
    // ground plane is drawn like a polygon.
    host->check_tool_action(tool);
}

void myGraphicsView::view_reset_moving_flags()
{
    if (scene) {
        const QVector<object_data*>& objects = scene->objects();
        for (int i = 0, count = objects.size(); i < count; ++i) {
            // A large board's records lie scattered: each is asked for a few turns ahead.
            if (i + record_prefetch_distance < count)
                prefetch_field(objects.at(i + record_prefetch_distance), &object_data::moving);
            objects.at(i)->moving = 0;
        }
    }
    for (int i = 0, count = nodes.size(); i < count; ++i) {
        if (i + record_prefetch_distance < count) prefetch_head(nodes.at(i + record_prefetch_distance));
        nodes.at(i)->moving = 0;
    }
    moving_objects.clear();
}

void myGraphicsView::view_clear_edit_targets()
{
    const bool any = edit_wire || edit_node || edit_ident || edit_value || edit_pad || edit_poly;
    edit_wire = nullptr;
    edit_node = nullptr;
    edit_ident = nullptr;
    edit_value = nullptr;
    edit_pad = nullptr;
    edit_poly = nullptr;
    edit_on_vertex = 0;
    edit_vertex = 0;
    // The marks of the hovered target go with it.
    if (any) viewport()->update();
}

void myGraphicsView::view_cancel()
{
    // The targets under the cursor point into the document: after a cancel (and so
    // after every undo and redo, which cancel first) the record may be gone, and the
    // next hover finds them again.
    view_clear_edit_targets();
    if (host->operation_in_progress()) {
        // Cleared first: finishing a line or restoring the tool cancels again, and that
        // nested call must find nothing running.
        host->set_operation_in_progress(false);
        click_count = 0;
        setUpdatesEnabled(false);
        switch (tool_mode) {
        case TOOL_SELECT:
        case TOOL_EDIT_NODE:
        case TOOL_EDIT_COMPONENT:
            // A node, label or selection dragged when the operation stopped must not
            // stay drawn at the last offset; a Move macro that the drag opened closes.
            view_set_moving('R');
            break;
        case TOOL_CONNECTION:
            dynamic_ratsnest.on = 0;
            ratsnest_dirty = 1;
            if (route_macro_open) {
                route_macro_open = 0;
                undo_stack.endMacro();
            }
            net_highlight = 0;
            delete pending_wire;
            pending_wire = nullptr;
            route_index_close();
            break;
        case TOOL_POLYLINE:
        case TOOL_POLYGON:
        case TOOL_GROUND_PLANE:
            view_finish_line();
            break;
        case TOOL_CIRCLE:
        case TOOL_RECTANGLE:
            delete pending_shape;
            pending_shape = nullptr;
            break;
        case TOOL_ADD:
            // What floated undropped goes: no document ever listed it.
            paste_discard();
            view_reset_moving_flags();
            host->set_last_tool(is_schematic, TOOL_SELECT);
            view_restore_mode();
            break;
        case TOOL_RULER:
            ruler_label->hide();
            break;
        default:
            break;
        }
        setUpdatesEnabled(true);
    }
    adding_part = 0;
    host->clear_status_message();
}

void myGraphicsView::view_finish_line()
{
    host->line_exit();
}
