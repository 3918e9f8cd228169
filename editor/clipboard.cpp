// Copy, Paste and Duplicate: deep copies of the selection of one document, kept as the
// program's own clipboard (the system clipboard never holds drawings) and floated in the
// paste buffer by the add tool until a click drops them (editor/paste_buffer.cpp).
#include "editor/clipboard.h"

#include "app/document_kind.h"
#include "app/globals.h"
#include "app/message_box.h"
#include "app/win_main.h"
#include "editor/commands/commands.h"
#include "editor/editor_state.h"
#include "editor/selection.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"

#include <QAction>
#include <QCursor>
#include <QTextEdit>

bool selection_without_ident_value()
{
    if (!active_view) return true;
    for (const object_data* o : qAsConst(active_view->selected_objects))
        if (o->type == OBJ_IDENT || o->type == OBJ_VALUE) return false;
    return true;
}

bool refuse_ident_or_value(win_main* window, const char* text)
{
    if (file_type != FILE_SYMBOL && file_type != FILE_FOOTPRINT) return false;
    if (selection_without_ident_value()) return false;
    message_warning(window, win_main::tr("Error"), win_main::tr(text));
    return true;
}

// --- Deep copies ---

object_data* object_clone(object_data* obj, myComponent* owner)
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
    c->update_bounds(active_view, file_type);
    return c;
}

myComponent* component_clone(myComponent* comp)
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
    for (object_data* o : qAsConst(comp->objects)) c->append_object(object_clone(o, c));
    c->update_bounds();
    return c;
}

namespace {

// Copies of the nodes, objects and components into an empty target; the sources' clone
// links are cleared afterwards, so that none of them points at a copy that a later
// drop, cancel or Paste may have deleted.
void copy_records(const QList<node_data*>& nodes, const QList<object_data*>& objects,
                  const QList<myComponent*>& components, copy_lists& target)
{
    target.nodes.reserve(nodes.size());
    target.objects.reserve(objects.size());
    target.components.reserve(components.size());
    for (node_data* n : nodes) n->clone = nullptr;
    for (node_data* n : nodes) target.nodes.append(node_clone(n));
    for (object_data* o : objects) target.objects.append(object_clone(o, nullptr));
    for (myComponent* c : components) target.components.append(component_clone(c));
    for (node_data* n : nodes) n->clone = nullptr;
}

} // namespace

void myGraphicsView::view_copy_selection()
{
    delete_copy_lists(paste_buffer);
    // From the selection as it is now: a node list left from before the last change of
    // the selection would leave a copied wire or terminal without its node.
    view_collect_selected_nodes();
    copy_records(selected_nodes, selected_objects, selected_components, paste_buffer);
}

// --- Clipboard ---

void clipboard_from_paste()
{
    delete_copy_lists(clipboard);
    clipboard = paste_buffer;
    paste_buffer = copy_lists();
    ++clipboard_serial;
}

void paste_from_clipboard()
{
    delete_copy_lists(paste_buffer);
    copy_records(clipboard.nodes, clipboard.objects, clipboard.components, paste_buffer);
}

bool clipboard_fits_current_document()
{
    if (!main_window) return false;
    return (!clipboard.objects.isEmpty() || !clipboard.components.isEmpty()) &&
           clipboard_source.file_type == file_type &&
           int(clipboard_source.document_kind) == main_window->current_document_kind();
}

void clipboard_empty()
{
    delete_copy_lists(clipboard);
    ++clipboard_serial;
}

// --- The commands ---

namespace {

// The select tool, and the action that shows it, after the running operation ended.
void select_tool(win_main* window, myGraphicsView* view)
{
    view->view_cancel();
    if (window->action_select) window->action_select->setChecked(true);
    view->view_set_mode(TOOL_SELECT);
}

// The add tool takes over directly, without what a change of tool does, and the buffer
// floats from now on.
void start_placing(win_main* window, myGraphicsView* view)
{
    view->tool_mode = TOOL_ADD;
    window->operation_in_progress = true;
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
    paste_move_to(back.x(), back.y(), true);
    const QPoint to = view->grid_round(cursor_point.x, cursor_point.y);
    paste_move_to(to.x(), to.y(), true);
}

bool nothing_selected(const myGraphicsView* view)
{
    return view->selected_objects.isEmpty() && view->selected_components.isEmpty();
}

} // namespace

void clipboard_take_selection(win_main* window, myGraphicsView* view)
{
    view->view_copy_selection();
    clipboard_from_paste();
    clipboard_source.file_type = file_type;
    clipboard_source.document_kind = quint8(window->current_document_kind());
    paste_kind = 'P';
}

void win_main::edit_copy()
{
    if (current_document_kind() == DOCUMENT_INFO) {
        if (active_editor) active_editor->copy();
        return;
    }
    myGraphicsView* view = current_graphic_view();
    if (!view) return;
    const view_made_active made(view);
    if (refuse_ident_or_value(this, QT_TR_NOOP("Can't copy Ident or Value"))) return;
    select_tool(this, view);
    // An empty copy would only throw away what the clipboard holds.
    if (nothing_selected(view)) return;
    clipboard_take_selection(this, view);
    change_selection();
}

void win_main::edit_paste()
{
    if (current_document_kind() == DOCUMENT_INFO) {
        if (active_editor) active_editor->paste();
        return;
    }
    myGraphicsView* view = current_graphic_view();
    if (!view) return;
    // The action may still look enabled for a clipboard that no longer fits.
    if (!clipboard_fits_current_document()) return;
    const view_made_active made(view);
    select_tool(this, view);
    start_placing(this, view);
    view->view_deselect_all();
    view->view_set_moving('R');
    paste_from_clipboard();
    paste_renumber();
    float_at_cursor(view);
    paste_kind = 'P';
    view->setUpdatesEnabled(true);
}

void win_main::edit_duplicate()
{
    myGraphicsView* view = current_graphic_view();
    if (!view) return;
    const view_made_active made(view);
    if (refuse_ident_or_value(this, QT_TR_NOOP("Can't duplicate Ident or Value"))) return;
    select_tool(this, view);
    if (nothing_selected(view)) return;
    start_placing(this, view);
    view->view_copy_selection();
    paste_renumber();
    view->view_deselect_all();
    view->view_set_moving('R');
    float_at_cursor(view);
    paste_kind = 'D';
    view->setUpdatesEnabled(true);
}
