// Copy, Paste and Duplicate: deep copies of the selection of one document, kept as the
// program's own clipboard (the system clipboard never holds drawings) and floated in the
// paste buffer by the add tool until a click drops them (editor/paste_buffer.cpp).
#include "editor/clipboard.h"

#include "editor/commands/commands.h"
#include "editor/editing_commands.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editor/selection.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"

#include <QCoreApplication>
#include <QCursor>

bool selection_without_ident_value(const myGraphicsView* view)
{
    if (!view) return true;
    for (const object_data* o : qAsConst(view->selected_objects))
        if (o->type == OBJ_IDENT || o->type == OBJ_VALUE) return false;
    return true;
}

bool refuse_ident_or_value(myGraphicsView* view, const char* text)
{
    const quint8 kind = view->file_kind();
    if (kind != FILE_SYMBOL && kind != FILE_FOOTPRINT) return false;
    if (selection_without_ident_value(view)) return false;
    view->host->warning(QCoreApplication::translate("win_main", "Error"), QCoreApplication::translate("win_main", text));
    return true;
}

// --- Deep copies ---

object_data* object_clone(const myGraphicsView* view, object_data* obj, myComponent* owner)
{
    object_data* c = new object_data(obj->type);
    c->layerfrom = obj->layerfrom;
    c->layerto = obj->layerto;
    c->number = obj->number;
    c->point1 = obj->point1;
    c->point2 = obj->point2;
    c->penwidth = obj->penwidth;
    c->points = obj->points;
    c->fillpolygon = obj->fillpolygon;
    c->textposition = obj->textposition;
    c->text = obj->text;
    c->font_height = obj->font_height;
    c->bold = obj->bold;
    c->italic = obj->italic;
    c->textmirror = obj->textmirror;
    c->shape = obj->shape;
    c->width = obj->width;
    c->height = obj->height;
    c->drill = obj->drill;
    c->owner = owner;
    c->node1 = obj->node1 ? obj->node1->clone : nullptr;
    c->node2 = obj->node2 ? obj->node2->clone : nullptr;
    if (c->type == OBJ_WIRE) {
        if (c->node1) c->node1->wires.append(c);
        if (c->node2 && c->node2 != c->node1) c->node2->wires.append(c);
    } else if (commands::is_terminal_kind(c->type) && c->node1) {
        c->node1->terminal = c;
    }
    c->update_bounds(view, view->file_kind());
    return c;
}

myComponent* component_clone(const myGraphicsView* view, myComponent* comp)
{
    myComponent* c = new myComponent;
    c->idstamp = comp->idstamp;
    c->part = comp->part;
    c->partcount = comp->partcount;
    c->alias = comp->alias;
    c->name = comp->name;
    c->value = comp->value;
    c->pinnumbervisible = comp->pinnumbervisible;
    c->pinnamevisible = comp->pinnamevisible;
    c->ungatedpins = comp->ungatedpins;
    c->footprintlink = comp->footprintlink;
    c->bounds = comp->bounds;
    c->anchorpoint = comp->anchorpoint;
    // The labels read the owner's ident and value, so those are set before the copies.
    for (object_data* o : qAsConst(comp->objects)) c->append_object(object_clone(view, o, c));
    c->update_bounds();
    return c;
}

namespace {

// Copies of the nodes, objects and components into an empty target; the sources' clone
// links are cleared afterwards, so that none of them points at a copy that a later
// drop, cancel or Paste may have deleted.
void copy_records(const myGraphicsView* view, const QList<node_data*>& nodes, const QList<object_data*>& objects,
                  const QList<myComponent*>& components, copy_lists& target)
{
    target.nodes.reserve(nodes.size());
    target.objects.reserve(objects.size());
    target.components.reserve(components.size());
    for (node_data* n : nodes) n->clone = nullptr;
    for (node_data* n : nodes) target.nodes.append(node_clone(n));
    for (object_data* o : objects) target.objects.append(object_clone(view, o, nullptr));
    for (myComponent* c : components) target.components.append(component_clone(view, c));
    for (node_data* n : nodes) n->clone = nullptr;
}

} // namespace

void myGraphicsView::view_copy_selection(const myGraphicsView* going_to)
{
    delete_copy_lists(paste_buffer);
    // From the selection as it is now: a node list left from before the last change of
    // the selection would leave a copied wire or terminal without its node.
    view_collect_selected_nodes();
    copy_records(going_to ? going_to : this, selected_nodes, selected_objects, selected_components, paste_buffer);
}

// --- Clipboard ---

void clipboard_from_paste()
{
    delete_copy_lists(clipboard);
    clipboard = paste_buffer;
    paste_buffer = copy_lists();
    ++clipboard_serial;
}

void paste_from_clipboard(const myGraphicsView* view)
{
    delete_copy_lists(paste_buffer);
    copy_records(view, clipboard.nodes, clipboard.objects, clipboard.components, paste_buffer);
}

bool clipboard_fits_current_document(myGraphicsView* view)
{
    if (!view || !view->host->has_window()) return false;
    return (!clipboard.objects.isEmpty() || !clipboard.components.isEmpty()) &&
           clipboard_source.file_type == view->file_kind() &&
           int(clipboard_source.document_kind) == view->host->current_document_kind();
}

void clipboard_empty()
{
    delete_copy_lists(clipboard);
    ++clipboard_serial;
}

// --- The commands ---

namespace {

// The select tool, and the action that shows it, after the running operation ended.
void select_tool(myGraphicsView* view)
{
    view->view_cancel();
    view->host->check_tool_action(TOOL_SELECT);
    view->view_set_mode(TOOL_SELECT);
}

// The add tool takes over directly, without what a change of tool does, and the buffer
// floats from now on.
void start_placing(myGraphicsView* view)
{
    view->tool_mode = TOOL_ADD;
    view->host->set_operation_in_progress(true);
    view->setUpdatesEnabled(false);
}

// The buffer's centre brought to the grid point nearest the mouse cursor.
void float_at_cursor(myGraphicsView* view)
{
    const QPoint at = view->view_scene_point(view->viewport()->mapFromGlobal(QCursor::pos()));
    cursor_point = click_point();
    cursor_point.x = at.x();
    cursor_point.y = at.y();
    const QPoint c = paste_center();
    const QPoint back = view->grid_round(-c.x(), -c.y());
    paste_move_to(view, back.x(), back.y(), true);
    const QPoint to = view->grid_round(cursor_point.x, cursor_point.y);
    paste_move_to(view, to.x(), to.y(), true);
}

bool nothing_selected(const myGraphicsView* view)
{
    return view->selected_objects.isEmpty() && view->selected_components.isEmpty();
}

} // namespace

void clipboard_take_selection(myGraphicsView* view)
{
    view->view_copy_selection();
    clipboard_from_paste();
    clipboard_source.file_type = view->file_kind();
    clipboard_source.document_kind = quint8(view->host->current_document_kind());
    paste_kind = 'P';
}

void edit_copy(myGraphicsView* view)
{
    if (!view) return;
    const view_made_active made(view);
    if (refuse_ident_or_value(view, QT_TR_NOOP("Can't copy Ident or Value"))) return;
    select_tool(view);
    // An empty copy would only throw away what the clipboard holds.
    if (nothing_selected(view)) return;
    clipboard_take_selection(view);
    view->host->selection_changed();
}

void edit_paste(myGraphicsView* view)
{
    if (!view) return;
    // The action may still look enabled for a clipboard that no longer fits.
    if (!clipboard_fits_current_document(view)) return;
    const view_made_active made(view);
    select_tool(view);
    start_placing(view);
    view->view_deselect_all();
    view->view_set_moving('R');
    paste_from_clipboard(view);
    paste_renumber(view);
    float_at_cursor(view);
    paste_kind = 'P';
    view->setUpdatesEnabled(true);
}

void edit_duplicate(myGraphicsView* view)
{
    if (!view) return;
    const view_made_active made(view);
    if (refuse_ident_or_value(view, QT_TR_NOOP("Can't duplicate Ident or Value"))) return;
    select_tool(view);
    if (nothing_selected(view)) return;
    start_placing(view);
    view->view_copy_selection();
    paste_renumber(view);
    view->view_deselect_all();
    view->view_set_moving('R');
    float_at_cursor(view);
    paste_kind = 'D';
    view->setUpdatesEnabled(true);
}
