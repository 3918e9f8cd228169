/*
 * Shifts objects, components, connection nodes and outline vertices by an offset on redo and by
 * the negated offset on undo. No old position is stored: an undo relies on finding the coordinates
 * its redo left, which holds while the stack runs its commands in order. A shift writes the
 * coordinates first, then has the bounds measured from them, and ends by raising view flags. The
 * selecting command changes no coordinate.
 */
#include "editor/commands/move_select.h"

#include "editor/editor_host.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"

namespace {

constexpr quint8 FLAGS_MOVED = FLAG_SELECTION_RECT | FLAG_SKETCH_MODE;

} // namespace

// --- move_obj ---

move_obj::move_obj(qint32 dx_, qint32 dy_, object_data* object_) : object(object_), dx(dx_), dy(dy_) {}

void move_obj::shift(qint32 x, qint32 y)
{
    object->move(x, y);
    object->set_selected(1, view);
    object->update_bounds(view, view->file_kind());
    // A dragged label leaves its component selected as a whole, as the drag found it.
    myComponent* owner = object->owner;
    // The test keeps a component listed once when several of its labels are shifted one after
    // another.
    if (owner && view && !view->selected_components.contains(owner)) {
        owner->selected = 1;
        view->selected_components.append(owner);
    }
    raise_view_flags(view, FLAGS_MOVED);
}

void move_obj::redo()
{
    shift(dx, dy);
}

void move_obj::undo()
{
    shift(-dx, -dy);
}

// --- move_comp ---

move_comp::move_comp(qint32 dx_, qint32 dy_, myComponent* component_)
    : component(component_), dx(dx_), dy(dy_)
{
}

void move_comp::shift(qint32 x, qint32 y)
{
    component->anchorpoint += QPoint(x, y);
    const QList<object_data*> objects = component->objects;
    for (object_data* o : objects) {
        o->move(x, y);
        o->set_selected(1, view);
        o->update_bounds(view, view->file_kind());
    }
    component->set_selected(1, view);
    raise_view_flags(view, FLAGS_MOVED);
}

void move_comp::redo()
{
    shift(dx, dy);
}

void move_comp::undo()
{
    shift(-dx, -dy);
}

// --- connection_move_node ---

connection_move_node::connection_move_node(qint32 dx_, qint32 dy_, node_data* node_)
    : node(node_), dx(dx_), dy(dy_)
{
}

void connection_move_node::shift(qint32 x, qint32 y)
{
    node->point += QPoint(x, y);
    // A wire whose two nodes both move is bounded by each node's command: the first measures it
    // half moved, the second, with both points in place, gives the final bounds.
    if (node->terminal) node->terminal->update_bounds(view, view->file_kind());
    const QList<object_data*> wires = node->wires;
    for (object_data* w : wires) w->update_bounds(view, view->file_kind());
    raise_view_flags(view, FLAGS_MOVED);
}

void connection_move_node::redo()
{
    shift(dx, dy);
}

void connection_move_node::undo()
{
    shift(-dx, -dy);
}

// --- pol_move_node ---

pol_move_node::pol_move_node(qint32 dx_, qint32 dy_, object_data* object_, int index_)
    : object(object_), index(index_), dx(dx_), dy(dy_)
{
}

void pol_move_node::shift(qint32 x, qint32 y)
{
    // With four vertices the indexes 0 to 3 shift a point; 4 shifts none, though the bounds and
    // the flag are still renewed.
    if (index >= 0 && index < object->points.size()) object->points[index] += QPoint(x, y);
    object->update_bounds(view, view->file_kind());
    raise_view_flags(view, FLAG_SKETCH_MODE);
}

void pol_move_node::redo()
{
    shift(dx, dy);
}

void pol_move_node::undo()
{
    shift(-dx, -dy);
}

// --- select_obj ---

select_obj::select_obj(object_data* object_) : object(object_) {}

void select_obj::redo()
{
    object->set_selected(1, view);
    raise_view_flags(view, FLAG_SELECTED_NODES);
}
