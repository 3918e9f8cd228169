// Turning and mirroring the selection, turning a component's label, and moving
// footprints to the other side of the board: the commands behind the main window's
// slots, which push the commands of editor/commands/transform.h in one macro each, and
// the centre they turn about.
#include "model/settings_table.h"
#include "editor/commands/commands.h"
#include "editor/editing_commands.h"
#include "editor/editor_host.h"
#include "editor/selection.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/object_data.h"


QPoint myGraphicsView::view_rotation_center()
{
    // A lone part turns about its own anchor, on the grid or not.
    if (selected_objects.isEmpty() && selected_components.size() == 1)
        return selected_components.first()->anchorpoint;
    const QRect r = view_selection_rect(false);
    // Halved toward zero, as integers are everywhere in the geometry: -3..0 gives -1.
    const qint32 x = qint32((qint64(r.left()) + r.right()) / 2);
    const qint32 y = qint32((qint64(r.top()) + r.bottom()) / 2);
    if (is_schematic || pcb_grid_snap == 'G' || pcb_grid_snap == 'I') return grid_nearest(x, y);
    return QPoint(x, y);
}

namespace {

enum transform_kind { TURN, MIRROR };

// One turn or mirror of the view's selection, as one undo step titled with the action's
// text. The flag is the direction (1 clockwise) or the axis (1 left-right).
void transform_selection(myGraphicsView* view, const QString& title, transform_kind kind, quint8 flag)
{
    if (!view) return;
    // A drag or a route under way ends first; its macro must not take this one in.
    if (view->host->operation_in_progress()) view->host->end_running_operation();
    // Selected nodes alone are no selection: nothing to turn, no empty step.
    if (view->selected_objects.isEmpty() && view->selected_components.isEmpty()) return;

    // Measuring a stale selection rectangle collects the selected nodes as well: then
    // they need no second collection.
    const bool measured = view->selection_rect_dirty;
    const QPoint centre = view->view_rotation_center();
    const qint32 cx = centre.x(), cy = centre.y();
    if (!measured || view->selection_rect_dirty) view->view_collect_selected_nodes();
    view->setUpdatesEnabled(false);
    view_undo_stack& stack = view->undo_stack;
    stack.beginMacro(title);
    if (view->is_schematic)
        disconnect_selected_pins(view);
    else
        delete_attached_tracks(view, true);

    // The nodes, the free objects and the components, each as its own command would
    // turn or mirror it, in that order.
    auto* step = new selection_transform(
        kind == TURN ? selection_transform::TURN : selection_transform::MIRROR, cx, cy, flag);
    for (node_data* n : qAsConst(view->selected_nodes)) step->add_node(n);
    for (object_data* o : view->selected_objects) step->add_object(o);
    for (myComponent* c : view->selected_components) step->add_component(c);
    stack.push(step);
    if (view->is_schematic) join_selected_nodes(view);
    stack.endMacro();
    view->setUpdatesEnabled(true);
}

// A component's ident or value label turned about its own position.
void turn_label(myGraphicsView* view, const QString& title, quint8 direction)
{
    if (!view) return;
    object_data* label = view->edit_ident ? view->edit_ident : view->edit_value;
    if (!label) return;
    view->setUpdatesEnabled(false);
    view->undo_stack.beginMacro(title);
    view->undo_stack.push(new rotate_obj(label->point1.x(), label->point1.y(), label, direction));
    view->undo_stack.endMacro();
    view->setUpdatesEnabled(true);
}

} // namespace

void rotate_selection(myGraphicsView* view, const QString& title, quint8 clockwise)
{
    transform_selection(view, title, TURN, clockwise);
}

void mirror_selection(myGraphicsView* view, const QString& title, quint8 left_right)
{
    transform_selection(view, title, MIRROR, left_right);
}

void turn_edited_label(myGraphicsView* view, const QString& title, quint8 clockwise)
{
    turn_label(view, title, clockwise);
}

void change_selection_side(myGraphicsView* view, const QString& title)
{
    if (!view || view->is_schematic) return;
    if (view->host->operation_in_progress()) view->host->end_running_operation();
    if (view->selected_components.isEmpty()) return;
    view->setUpdatesEnabled(false);
    view->undo_stack.beginMacro(title);
    delete_attached_tracks(view);
    const QList<myComponent*> components = view->selected_components;
    view->undo_stack.push(new change_footprint_side(components));
    view->undo_stack.endMacro();
    view->setUpdatesEnabled(true);
}
