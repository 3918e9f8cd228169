// Mouse presses: the middle button pans, the right button opens the tool's menu or ends
// its drawing, the left button starts, advances or finishes the operation of the
// current tool. The objects of the insert tools are made here and edited in the object
// properties dialog before they go into the document.
#include "editor/mouse_input.h"

#include "model/settings_table.h"
#include "model/tables.h"
#include "editor/board_passes.h"
#include "editor/clipboard.h"
#include "editor/commands/commands.h"
#include "editor/editing_commands.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editor/routing.h"
#include "editor/snapping.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/ratsnest.h"
#include "model/scene.h"

#include <QCoreApplication>
#include <QMenu>
#include <QScrollBar>

#include <cmath>

using namespace mouse_input;

void mouse_input::popup(QMenu* menu, const QPoint& global_pos)
{
    if (menu) menu->popup(global_pos);
}

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("myGraphicsView", text);
}

// The text of a tool's action, which titles its dialog and its undo macro; the action's
// own text when the window exists.
struct tool_action_text
{
    quint8 tool;
    const char* text;
};
const tool_action_text tool_action_texts[] = {
    {TOOL_CIRCLE, QT_TRANSLATE_NOOP("myGraphicsView", "Insert Circle")},
    {TOOL_RECTANGLE, QT_TRANSLATE_NOOP("myGraphicsView", "Insert Rectangle")},
    {TOOL_TEXT, QT_TRANSLATE_NOOP("myGraphicsView", "Insert Text")},
    {TOOL_PIN, QT_TRANSLATE_NOOP("myGraphicsView", "Insert Pin")},
    {TOOL_PADVIA, QT_TRANSLATE_NOOP("myGraphicsView", "Insert Pad/Via")},
    {TOOL_PORT, QT_TRANSLATE_NOOP("myGraphicsView", "Insert Module Port")},
    {TOOL_ADD_POWER, QT_TRANSLATE_NOOP("myGraphicsView", "Insert Power")},
    {TOOL_ADD, QT_TRANSLATE_NOOP("myGraphicsView", "Insert Component")},
};

void reset_moving(myGraphicsView* v)
{
    v->view_reset_moving_flags();
    move_offset = QPoint(0, 0);
}

quint8 fill_setting(const myGraphicsView* v)
{
    return v->is_schematic ? sch_fill_polygon : pcb_fill_polygon;
}

// --- Right button ---

// A vertex of an outline that has no vertex to spare: the node menu would offer only
// what cannot be done there.
bool on_last_vertices(const myGraphicsView* v)
{
    if (!v->edit_poly || !v->edit_on_vertex) return false;
    const int n = v->edit_poly->points.size();
    return v->edit_poly->type == OBJ_POLYLINE ? n <= 2 : n <= 3;
}

void press_right(myGraphicsView* v, QMouseEvent* event)
{
    editor_host* const w = v->host->has_window() ? v->host : nullptr;
    switch (v->tool_mode) {
    case TOOL_SELECT: {
        if (!w) return;
        w->clear_hit_candidates();
        v->view_pick(press_point.x(), press_point.y());
        const QRect pixels = v->view_pixel_rect(v->view_selection_rect(v->selection_rect_dirty));
        if (w->hit_candidate_count() > 0 || myGraphicsView::view_pixel_rect_contains(pixels, event->pos()))
            popup(w->menu(v->is_schematic ? MENU_CONTEXT_SCHEMATIC : MENU_CONTEXT_BOARD), event->globalPos());
        break;
    }
    case TOOL_EDIT_NODE:
        if (!w || !(v->edit_wire || v->edit_poly) || on_last_vertices(v)) return;
        v->node_menu_pos[0] = event->globalPos().x();
        v->node_menu_pos[1] = event->globalPos().y();
        popup(w->menu(MENU_NODE_EDIT), event->globalPos());
        break;
    case TOOL_ZOOM:
        v->view_zoom_out(event->pos());
        break;
    case TOOL_CONNECTION:
        if (operation_running(v))
            popup(w->menu(net_highlight ? MENU_CONNECTION_ROUTING : MENU_CONNECTION), event->globalPos());
        break;
    case TOOL_POLYLINE:
    case TOOL_POLYGON:
    case TOOL_GROUND_PLANE:
        if (operation_running(v)) v->view_cancel();
        break;
    case TOOL_RULER:
        set_operation(v, false);
        repaint(v);
        break;
    case TOOL_EDIT_COMPONENT:
        if (w && (v->edit_ident || v->edit_value || v->edit_pad))
            popup(w->menu(MENU_COMPONENT_EDIT), event->globalPos());
        break;
    default:
        break;
    }
}

// --- Left button, select tool: true when a rubber band is to start ---

bool press_select(myGraphicsView* v, QMouseEvent* event)
{
    editor_host* const w = v->host;
    if (!w->has_window()) return false;
    net_highlight = 0;
    w->set_move_detached(false);
    set_operation(v, false);
    w->clear_hit_candidates();
    v->view_pick(anchor_point.x, anchor_point.y);
    const int candidates = w->hit_candidate_count();

    if (v->modifier_alt) {
        v->view_deselect_all();
        if (candidates > 0) w->cycle_hit_candidates();
        return false;
    }
    bool drag = false;
    bool rubber_band = false;
    const QRect pixels = v->view_pixel_rect(v->view_selection_rect(true));
    if (myGraphicsView::view_pixel_rect_contains(pixels, event->pos())) {
        if (v->modifier_shift)
            w->toggle_hit_candidate();
        else
            drag = true;
    } else if (candidates > 0) {
        if (v->modifier_shift) {
            w->toggle_hit_candidate();
        } else {
            v->view_deselect_all();
            if (candidates == 1) {
                v->view_toggle_picked();
                drag = true;
            } else {
                w->toggle_hit_candidate();
                rubber_band = true;
            }
        }
    } else {
        if (!v->modifier_shift) v->view_deselect_all();
        rubber_band = true;
    }
    if (drag) {
        set_operation(v, true);
        v->view_set_moving(drag_mode ? 'D' : 'M');
        move_offset = QPoint(0, 0);
        v->viewport()->setCursor(Qt::SizeAllCursor);
    }
    v->selection_rect_dirty = 1;
    return rubber_band;
}

// --- Left button, the other tools ---

void press_edit_node(myGraphicsView* v)
{
    net_highlight = 0;
    v->view_deselect_all();
    reset_moving(v);
    if (v->edit_wire && v->edit_node) {
        node_data* n = v->edit_node;
        anchor_point = {n, n->point.x(), n->point.y()};
        v->edit_wire->moving = 1;
        n->moving = 1;
        // A plain bend of two wires moves as one point: both wires follow it.
        if (!n->terminal && n->wires.size() == 2)
            for (object_data* wire : n->wires) wire->moving = 1;
        set_operation(v, true);
    } else if (v->edit_poly && v->edit_on_vertex && v->edit_vertex >= 0 &&
               v->edit_vertex < v->edit_poly->points.size()) {
        const QPoint vertex = v->edit_poly->points.at(v->edit_vertex);
        anchor_point = {nullptr, vertex.x(), vertex.y()};
        v->edit_poly->moving = 1;
        set_operation(v, true);
    }
}

void press_connection(myGraphicsView* v)
{
    if (v->is_schematic) {
        v->active_layer = LAYER_WIRE;
        route_state = '?';
    }
    if (click_count != 1) {
        if (v->host->has_window() && !connection_add_segment(v)) anchor_point = previous_anchor;
        return;
    }
    drc_error_accepted = 0;
    net_highlight = 0;
    delete v->pending_wire;
    object_data* wire = new object_data(OBJ_WIRE);
    wire->layerfrom = wire->layerto = v->active_layer;
    wire->penwidth = v->view_active_layer_width();
    wire->point1 = wire->point2 = QPoint(anchor_point.x, anchor_point.y);
    v->pending_wire = wire;
    v->view_deselect_all();
    dynamic_ratsnest.on = 0;
    set_operation(v, true);
    if (v->is_schematic || !v->host->has_window()) return;

    // Built before the nets, so that their floods ask it too.
    route_index_open(v);
    v->host->rebuild_board_nets();
    net_highlight = 1;
    clear_marks(v);
    if (node_data* start = anchor_point.node) {
        v->routed_net = route_start_net(start);
        v->net_highlight_mark();
        collect_ratsnest_targets(v, start);
        nearest_ratsnest_target(v, start);
    } else {
        v->routed_net = v->view_net_at_point(QPoint(anchor_point.x, anchor_point.y));
        if (v->routed_net != 0) v->net_highlight_mark();
    }
}

object_data*& pending_outline(myGraphicsView* v)
{
    return v->tool_mode == TOOL_POLYLINE ? v->pending_polyline : v->pending_polygon;
}

void press_outline(myGraphicsView* v)
{
    const quint8 tool = v->tool_mode;
    if (v->is_schematic && (tool == TOOL_POLYLINE || tool == TOOL_POLYGON)) v->active_layer = LAYER_NORMAL;
    object_data*& pending = pending_outline(v);
    if (click_count == 1) {
        net_highlight = 0;
        const QPoint a(anchor_point.x, anchor_point.y);
        object_data* o = nullptr;
        if (tool == TOOL_POLYLINE) {
            o = new object_data(OBJ_POLYLINE);
            o->fillpolygon = fill_setting(v);
            o->penwidth = v->view_active_layer_width();
        } else if (tool == TOOL_POLYGON) {
            o = new object_data(OBJ_POLYGON);
            o->fillpolygon = fill_setting(v);
            o->penwidth = o->fillpolygon ? 0 : v->view_active_layer_width();
        } else {
            o = new object_data(OBJ_GROUNDPLANE);
            o->text = QStringLiteral("GND");
            o->width = 2500;      // hatch grid, 1e-5 inch
            o->penwidth = 1000.0; // spacing around the fill
            o->shape = PLANE_FULL;
        }
        o->layerfrom = o->layerto = v->active_layer;
        o->points = {a, a}; // the second vertex follows the cursor
        delete pending;
        pending = o;
        v->view_deselect_all();
        set_operation(v, true);
        return;
    }
    if (!pending || (anchor_point.x == previous_anchor.x && anchor_point.y == previous_anchor.y)) return;
    // The vertex that followed the cursor takes this press's point before it is fixed,
    // whether or not a paint has run since the last move.
    v->view_update_pending(cursor_point);
    pending->points.append(QPoint(cursor_point.x, cursor_point.y));
    pending->update_bounds(v, v->file_kind());
    anchor_point = cursor_point;
    v->selection_rect_dirty = 1;
    repaint(v);
}

void press_shape(myGraphicsView* v)
{
    if (v->is_schematic) v->active_layer = LAYER_NORMAL;
    net_highlight = 0;
    object_data* s = new object_data(v->tool_mode == TOOL_CIRCLE ? OBJ_ELLIPSE : OBJ_RECTANGLE);
    s->fillpolygon = fill_setting(v);
    s->penwidth = s->fillpolygon ? 0 : v->view_active_layer_width();
    s->layerfrom = s->layerto = v->active_layer;
    delete v->pending_shape;
    v->pending_shape = s;
    v->view_update_pending(anchor_point);
    v->view_deselect_all();
    set_operation(v, true);
}

// --- The insert tools ---

// The question of a footprint file's pad tool: true for a pad (the default), false for
// a via (Escape).
bool ask_pad_or_via(myGraphicsView* v)
{
    const int answer = v->host->question(QStringLiteral("Ostrel"),
                                        tr("What do you want to add?\n - a Pad (associated with a schematic "
                                           "symbol Pin)\n - a Via (no association)"),
                                        {tr("&Pad"), tr("&Via")}, 0, 1, QMessageBox::Question);
    return answer != 1;
}

object_data* new_pad(myGraphicsView* v)
{
    object_data* o = new object_data(OBJ_PAD);
    o->number = v->host->has_window() ? first_free_pad_number(v, false) : 1;
    o->text = QString::number(o->number);
    o->shape = pcb_pad_shape;
    o->width = pcb_pad_width;
    o->height = pcb_pad_height;
    o->drill = pcb_pad_drill;
    o->layerfrom = pcb_pad_layer_from;
    o->layerto = pcb_pad_layer_to;
    return o;
}

object_data* new_via()
{
    object_data* o = new object_data(OBJ_VIA);
    o->width = o->height = pcb_via_width;
    o->drill = pcb_via_drill;
    o->layerfrom = pcb_via_layer_from;
    o->layerto = pcb_via_layer_to;
    return o;
}

// The object an insert tool makes, with its starting values.
object_data* new_inserted_object(myGraphicsView* v)
{
    object_data* o = nullptr;
    switch (v->tool_mode) {
    case TOOL_TEXT:
        if (v->is_schematic) v->active_layer = LAYER_NORMAL;
        o = new object_data(OBJ_TEXT);
        o->font_height = v->is_schematic ? sch_font_height : pcb_font_height;
        o->bold = v->is_schematic ? sch_font_bold : pcb_font_bold;
        o->italic = v->is_schematic ? sch_font_italic : pcb_font_italic;
        o->textposition = POS_RIGHT;
        // Texts on the bottom layers read mirrored from the top; the Help layer is no
        // side of the board.
        o->textmirror =
            !v->is_schematic && v->active_layer >= LAYER_COPPER_BOTTOM && v->active_layer < LAYER_HELP;
        break;
    case TOOL_PIN:
        v->active_layer = LAYER_NORMAL;
        o = new object_data(OBJ_PIN);
        o->number = v->host->has_window() ? first_free_pin_number(v, false) : 1;
        o->text = QString::number(o->number);
        o->textposition = POS_RIGHT;
        o->shape = PIN_LINE;
        break;
    case TOOL_PADVIA:
        if (v->file_kind() == FILE_SYMBOL) return new_pad(v);
        if (v->file_kind() == FILE_FOOTPRINT) return ask_pad_or_via(v) ? new_pad(v) : new_via();
        return new_via();
    case TOOL_PORT:
        v->active_layer = LAYER_NORMAL;
        o = new object_data(OBJ_PORT);
        o->textposition = POS_RIGHT;
        o->shape = PORT_GENERIC;
        break;
    case TOOL_ADD_POWER:
        v->active_layer = LAYER_NORMAL;
        o = new object_data(OBJ_POWER);
        o->textposition = POS_LEFT;
        o->shape = 0;
        break;
    default:
        return nullptr;
    }
    o->layerfrom = o->layerto = v->active_layer;
    return o;
}

QString action_text(myGraphicsView* v, quint8 tool)
{
    for (const tool_action_text& row : tool_action_texts) {
        if (row.tool != tool) continue;
        const QString text = v->host->has_window() ? v->host->tool_action_text(tool) : QString();
        if (!text.isNull()) return text;
        return tr(row.text);
    }
    return QString();
}

void press_insert(myGraphicsView* v)
{
    object_data* o = new_inserted_object(v);
    if (!o) return;
    net_highlight = 0;
    o->point1 = QPoint(anchor_point.x, anchor_point.y);
    const QString title = action_text(v, v->tool_mode);
    object_prop_result result;
    const bool accepted = v->host->edit_object_properties(o, title, result);
    if (!accepted) {
        delete o;
        return;
    }

    v->setUpdatesEnabled(false);
    v->view_deselect_all();
    // The values the dialog's page set for the kind go into the new object.
    result.apply_to(o);
    v->undo_stack.beginMacro(title);
    node_data* at = anchor_point.node;
    const bool several_gates = v->library_component && v->library_component->partcount > 1;
    if (o->type == OBJ_TEXT) {
        v->undo_stack.push(new add_object(o));
    } else if (o->type == OBJ_PIN && several_gates) {
        // A pin of a multi-gate symbol belongs to the gate being drawn and stands free.
        o->type = OBJ_PARTPIN;
        o->drill = v->library_component->part;
        v->undo_stack.push(new add_object(o));
    } else if (o->type != OBJ_PIN && at && !at->terminal) {
        o->node1 = at;
        v->undo_stack.push(new add_object(o));
    } else {
        node_data* n = node_new();
        n->point = o->point1;
        o->node1 = n;
        v->undo_stack.push(new add_node(n));
        v->undo_stack.push(new add_object(o));
    }
    v->undo_stack.endMacro();
    v->setUpdatesEnabled(true);
}

// --- The add tool: the paste buffer is dropped where it floats ---

void press_drop(myGraphicsView* v)
{
    // A view left in the add tool with nothing floating has nothing to drop.
    if (!operation_running(v)) return;
    v->setUpdatesEnabled(false);
    const QString title = paste_kind == 'D'   ? tr("Duplicate")
                          : paste_kind == 'P' ? tr("Paste")
                                              : action_text(v, TOOL_ADD);
    v->undo_stack.beginMacro(title);
    v->view_commit_paste();
    v->view_copy_selection();
    if (!v->adding_part)
        paste_renumber(v);
    else if (!v->adding_single_gate)
        v->paste_next_gate();
    if (v->is_schematic) join_selected_nodes(v);
    v->view_deselect_all();
    v->undo_stack.endMacro();
    if (paste_kind != 'A') {
        // A Paste or a Duplicate drops once, and the clipboard's copies are spent; the
        // cancel frees the buffer's fresh copy of what was dropped.
        clipboard_empty();
        v->view_cancel();
    }
    if (v->adding_part && v->adding_single_gate) v->view_cancel();
    v->setUpdatesEnabled(true);
}

} // namespace

qint32 myGraphicsView::view_active_layer_width() const
{
    static const qint32* const widths[layer_count] = {
        &sch_pen_width_normal, &sch_pen_width_frame, &sch_pen_width_wire, &pcb_pen_width_board,
        &pcb_pen_width_paste,  &pcb_pen_width_silk,  &pcb_pen_width_mask, &pcb_pen_width_copper,
        &pcb_pen_width_copper, &pcb_pen_width_mask,  &pcb_pen_width_silk, &pcb_pen_width_paste,
        &pcb_pen_width_help,
    };
    return active_layer < layer_count ? *widths[active_layer] : 0;
}

void myGraphicsView::view_push_split_node(node_data* node)
{
    if (node && (node->terminal || node->wires.size() > 2)) undo_stack.push(new split_node(node));
}

void myGraphicsView::mousePressEvent(QMouseEvent* event)
{
    const active_for_event made(this);
    const Qt::KeyboardModifiers mods = event->modifiers();
    modifier_shift = mods == Qt::ShiftModifier;
    modifier_ctrl = mods == Qt::ControlModifier;
    modifier_alt = mods == Qt::AltModifier;
    host->clear_status_message();

    switch (event->button()) {
    case Qt::MiddleButton:
        middle_panning = 1;
        pan_start[0] = int(round_half_up(event->localPos().x()));
        pan_start[1] = int(round_half_up(event->localPos().y()));
        pan_scroll_values[0] = verticalScrollBar()->value();
        pan_scroll_values[1] = horizontalScrollBar()->value();
        return;
    case Qt::RightButton:
        press_point = event_point(this, event);
        press_right(this, event);
        return;
    case Qt::LeftButton:
        break;
    default:
        return;
    }

    const QPoint p = event_point(this, event);
    // A later click takes the cursor point of the preview: the one of this very press,
    // whether or not a move or a paint has come since.
    if (click_count > 0) view_track_cursor(p.x(), p.y());
    view_click_point(p.x(), p.y());
    // The preview of the new operation waits for its first move.
    mouse_moved = 0;
    if (click_count == 1) cursor_point = anchor_point;

    switch (tool_mode) {
    case TOOL_SELECT: {
        setUpdatesEnabled(false);
        if (press_select(this, event)) {
            setDragMode(QGraphicsView::RubberBandDrag);
            QGraphicsView::mousePressEvent(event);
            viewport()->setCursor(Qt::ArrowCursor);
        }
        setUpdatesEnabled(true);
        break;
    }
    case TOOL_EDIT_NODE:
        press_edit_node(this);
        break;
    case TOOL_ZOOM:
        setDragMode(QGraphicsView::RubberBandDrag);
        QGraphicsView::mousePressEvent(event);
        break;
    case TOOL_HAND:
        QGraphicsView::mousePressEvent(event);
        break;
    case TOOL_CONNECTION:
        press_connection(this);
        // The rubber band restarts from where the connection now ends.
        if (click_count > 1) mouseMoveEvent(event);
        break;
    case TOOL_POLYLINE:
    case TOOL_POLYGON:
    case TOOL_GROUND_PLANE:
        press_outline(this);
        break;
    case TOOL_CIRCLE:
    case TOOL_RECTANGLE:
        press_shape(this);
        break;
    case TOOL_TEXT:
    case TOOL_PIN:
    case TOOL_PADVIA:
    case TOOL_PORT:
    case TOOL_ADD_POWER:
        press_insert(this);
        break;
    case TOOL_ADD:
        press_drop(this);
        break;
    case TOOL_SET_ORIGIN:
        origin[0] = anchor_point.x;
        origin[1] = anchor_point.y;
        mouse_input::repaint(this);
        // Kept in the file without an undo step: the file is changed all the same.
        host->mark_file_modified();
        break;
    case TOOL_RULER:
        ruler_start = QPoint(anchor_point.x, anchor_point.y);
        set_operation(this, true);
        break;
    case TOOL_EDIT_COMPONENT:
        net_highlight = 0;
        anchor_point = {nullptr, p.x(), p.y()};
        view_deselect_all();
        reset_moving(this);
        if (edit_ident)
            edit_ident->moving = 1;
        else if (edit_value)
            edit_value->moving = 1;
        set_operation(this, true);
        break;
    default:
        break;
    }
}
