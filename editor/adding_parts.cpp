// Insert Component: a gate of a placed part that is still missing on every sheet, or a
// new part from the library, floats in the paste buffer (kind 'A') until a click drops
// it. A part of several gates is placed gate by gate: each gate is a component of its
// own, with the part's ident and idstamp and the pins of its gate made from the partpins
// that every gate carries (their drill field holds the gate number).
#include "editor/adding_parts.h"

#include "editor/clipboard.h"
#include "editor/editing_commands.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editor/selection.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QCursor>

// The add tool is never remembered as the last tool of a document kind: a document
// switch would bring it back with nothing floating.
void set_add_tool(myGraphicsView* view)
{
    editor_host* const host = view->host;
    const quint8 sch = host->last_tool(true);
    const quint8 pcb = host->last_tool(false);
    view->view_set_mode(TOOL_ADD);
    host->set_last_tool(true, sch);
    host->set_last_tool(false, pcb);
}

void back_to_select(myGraphicsView* view)
{
    view->view_cancel();
    view->host->set_last_tool(view->is_schematic, TOOL_SELECT);
    view->view_restore_mode();
}

namespace {

// The scene point under the mouse cursor.
QPoint scene_point_under_cursor(myGraphicsView* view)
{
    return view->view_scene_point(QPointF(view->viewport()->mapFromGlobal(QCursor::pos())));
}

} // namespace

bool float_missing_gate(myGraphicsView* view, qint32 idstamp, qint32 gate)
{
    view->host->set_operation_in_progress(true);
    view->setUpdatesEnabled(false);
    view->view_deselect_all();
    view->view_reset_moving_flags();

    myGraphicsView* found_view = nullptr;
    myComponent* found = nullptr;
    for (myGraphicsView* sheet : view->host->schematic_views())
        for (myComponent* c : sheet->components)
            if (c->idstamp == idstamp) {
                found_view = sheet;
                found = c;
            }
    if (found) {
        const view_made_active other(found_view);
        found_view->view_deselect_all();
        found->set_selected(1, found_view);
        found_view->view_collect_selected_nodes();
        found_view->view_copy_selection();
        found_view->view_deselect_all();
    }
    if (paste_buffer.components.isEmpty()) {
        view->setUpdatesEnabled(true);
        return false;
    }

    myComponent* copy = paste_buffer.components.first();
    // The anchor at the origin, then at the grid point under the cursor.
    paste_move_to(view, -copy->anchorpoint.x(), -copy->anchorpoint.y(), true);
    const QPoint under = scene_point_under_cursor(view);
    cursor_point.node = nullptr;
    cursor_point.x = under.x();
    cursor_point.y = under.y();
    const QPoint g = view->grid_round(cursor_point.x, cursor_point.y);
    paste_move_to(view, g.x(), g.y(), true);

    view->adding_part = 1;
    view->adding_single_gate = 1;
    // The ident, value and idstamp stay the part's: the gate joins it.
    copy->part = gate;
    view->component_place_gate(copy, true);
    paste_kind = 'A';
    view->setUpdatesEnabled(true);
    return true;
}

void myGraphicsView::paste_next_gate()
{
    if (paste_buffer.components.isEmpty()) return;
    myComponent* c = paste_buffer.components.first();
    if (c->part < c->partcount) {
        ++c->part;
        if (c->part != 1) {
            component_place_gate(c, true);
            return;
        }
    }
    // A new part begins with its gate 1, a new ident and a new idstamp.
    c->part = 1;
    c->name = first_free_ident(*host, c->alias, true);
    ++host->max_part_id();
    adding_idstamp = host->max_part_id();
    component_place_gate(c, true);
}

void myGraphicsView::component_place_gate(myComponent* comp, bool in_paste_buffer)
{
    if (!comp) return;
    if (in_paste_buffer) {
        // The pins of the gate the copy was, and their nodes. A library file may put two
        // pins on one node, or a wire of the part on a pin's node: a node goes once, and
        // only when nothing left in the buffer stands on it or ends there.
        QList<node_data*> pin_nodes;
        for (int i = comp->objects.size() - 1; i >= 0; --i) {
            object_data* pin = comp->objects.at(i);
            if (pin->type != OBJ_PIN) continue;
            comp->objects.removeAt(i);
            if (node_data* n = pin->node1) {
                if (n->terminal == pin) n->terminal = nullptr;
                if (!pin_nodes.contains(n)) pin_nodes.append(n);
            }
            delete pin;
        }
        for (node_data* n : qAsConst(pin_nodes)) {
            if (n->terminal || !n->wires.isEmpty()) continue;
            paste_buffer.nodes.removeAll(n);
            delete n;
        }
    }
    if (comp->partcount <= 1) return;

    QList<object_data*> partpins;
    for (object_data* o : qAsConst(comp->objects))
        if (o->type == OBJ_PARTPIN && o->drill == comp->part) partpins.append(o);
    for (const object_data* p : qAsConst(partpins)) {
        auto* pin = new object_data(OBJ_PIN);
        pin->layerfrom = p->layerfrom;
        pin->layerto = p->layerto;
        pin->point1 = p->point1;
        pin->point2 = p->point2;
        pin->penwidth = p->penwidth;
        pin->points = p->points;
        pin->fillpolygon = p->fillpolygon;
        pin->textposition = p->textposition;
        pin->text = p->text;
        pin->font_height = p->font_height;
        pin->bold = p->bold;
        pin->italic = p->italic;
        pin->textmirror = p->textmirror;
        pin->shape = p->shape;
        pin->width = p->width;
        pin->height = p->height;
        pin->drill = p->drill;
        pin->number = p->number;
        pin->node2 = p->node2;
        auto* n = new node_data;
        n->point = pin->point1;
        n->terminal = pin;
        pin->node1 = n;
        comp->append_object(pin);
        pin->update_bounds(this, file_kind());
        if (in_paste_buffer) {
            paste_buffer.nodes.append(n);
        } else {
            nodes.append(n);
            if (scene) scene->insert_object(pin);
        }
    }
}

void library_component_take_scene(myGraphicsView* view)
{
    if (!view || !view->library_component || !view->scene) return;
    myComponent* part = view->library_component;
    part->objects.clear();
    for (object_data* o : view->scene->objects()) part->objects.append(o);
}
