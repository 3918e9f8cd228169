// The main window's selection commands: Select All, the track chains (Select Track,
// Select Connected Tracks, Select Net) and the Tab key that steps through the items in
// sight. Each works on the current graphic document, with its repainting suspended.
#include "app/globals.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/selection.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/prefetch.h"
#include "model/scene.h"

#include <QVector>

namespace {

// The wire the chain commands start from: the first selected object, when it is one.
object_data* first_selected_wire(const myGraphicsView* view)
{
    if (view->selected_objects.isEmpty()) return nullptr;
    object_data* o = view->selected_objects.first();
    return o->type == OBJ_WIRE ? o : nullptr;
}

void select_chain(win_main* window, bool pass_junctions)
{
    myGraphicsView* view = window->current_graphic_view();
    if (!view) return;
    object_data* wire = first_selected_wire(view);
    if (!wire) return;
    view->setUpdatesEnabled(false);
    select_wire_chain(view, wire, pass_junctions);
    view->selection_rect_dirty = 1;
    view->setUpdatesEnabled(true);
}

// An item Tab can step to: a component or a free object.
struct tab_item
{
    myComponent* component = nullptr;
    object_data* object = nullptr;
    bool eligible = false;
};

} // namespace

void win_main::edit_select_all()
{
    myGraphicsView* view = current_graphic_view();
    if (!view) return;
    view->setUpdatesEnabled(false);
    view->view_select_all();
    view->setUpdatesEnabled(true);
}

void win_main::edit_select_t()
{
    select_chain(this, false);
}

void win_main::edit_select_c()
{
    select_chain(this, true);
}

void win_main::edit_select_n()
{
    myGraphicsView* view = current_graphic_view();
    if (!view || view->selected_objects.isEmpty()) return;
    // The rebuild meets every wire of the board in list order: a board's own walks for
    // the net's wires only those.
    QVector<object_data*> board_wires;
    rebuild_board_nets(&board_wires);
    // The nets may have been rebuilt on any document; the selection is this one's.
    if (view->selected_objects.isEmpty()) return;
    const object_data* first = view->selected_objects.first();
    if (!first->node1 || first->node1->net_id <= 0) return;
    const qint32 net = first->net_id;
    view->setUpdatesEnabled(false);
    const auto select_wires = [&](const QVector<object_data*>& objects) {
        const int count = objects.size();
        for (int i = 0; i < count; ++i) {
            if (i + record_prefetch_distance < count) prefetch_head(objects.at(i + record_prefetch_distance));
            object_data* o = objects.at(i);
            if (o->type == OBJ_WIRE && o->net_id == net) o->set_selected(1, active_view);
        }
    };
    select_wires(view == board_view ? board_wires : view->scene->objects());
    view->selection_rect_dirty = 1;
    view->setUpdatesEnabled(true);
}

void win_main::mainwindow_select_tab()
{
    myGraphicsView* view = current_graphic_view();
    if (!view) return;

    // The item selected last, a component before an object.
    myComponent* current_component =
        view->selected_components.isEmpty() ? nullptr : view->selected_components.last();
    object_data* current_object =
        current_component || view->selected_objects.isEmpty() ? nullptr : view->selected_objects.last();

    view->setUpdatesEnabled(false);
    view->view_deselect_all();

    // What the viewport shows, in scene units.
    const QPoint corner1 = view->view_scene_point(QPointF(0, 0));
    const QPoint corner2 =
        view->view_scene_point(QPointF(view->viewport()->width(), view->viewport()->height()));
    const QRect visible_area = QRect(corner1, corner2).normalized();

    // Components first, in the view's order, then the free objects on visible layers
    // in scene order.
    QVector<tab_item> items;
    int current = -1;
    for (myComponent* c : qAsConst(view->components)) {
        if (c == current_component) current = items.size();
        items.append({c, nullptr, c->bounds.intersects(visible_area)});
    }
    for (object_data* o : view->scene->objects()) {
        if (o->owner) continue;
        const bool shown = o->layerfrom < layer_count && view->layer_flags[o->layerfrom].visible;
        if (o == current_object) current = items.size();
        items.append({nullptr, o, shown && o->display_rect(move_offset).intersects(visible_area)});
    }

    // The first eligible item after the current one; from the start when there is none.
    int chosen = -1;
    for (int i = current + 1; i < items.size() && chosen < 0; ++i)
        if (items.at(i).eligible) chosen = i;
    for (int i = 0; i < items.size() && chosen < 0; ++i)
        if (items.at(i).eligible) chosen = i;

    if (chosen >= 0) {
        // set_selected keeps the lists of the active view, which is this one.
        const tab_item& item = items.at(chosen);
        if (item.component)
            item.component->set_selected(1, active_view);
        else
            item.object->set_selected(1, active_view);
        view->selection_rect_dirty = 1;
    }
    view->setUpdatesEnabled(true);
}
