// The selection of a view: selecting and deselecting everything, the rubber band, the
// rectangle around the selection with the nodes that move with it, and the chain walks
// along wires and tracks.
//
// Each view keeps its own selection lists; set_selected works on the lists of the
// document it is handed: each operation hands it the view it works on.
#include "editor/selection.h"

#include "editor/editor_host.h"
#include "editor/commands/command_frame.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/pointer_index.h"
#include "model/prefetch.h"
#include "model/scene.h"

#include <QVector>

#include <algorithm>

namespace {

// Partpins belong to the gates of a multi-gate symbol: only the gate being edited in a
// symbol file shows them.
bool partpin_shown(const myGraphicsView* view, const object_data* o)
{
    return view->file_kind() == FILE_SYMBOL && view->library_component && o->drill == view->library_component->part;
}

QRect span(const object_data* wire)
{
    return QRect(wire->node1->point, wire->node2->point).normalized();
}

// The far end of a wire seen from one of its nodes; null for a wire from the node to
// itself, which leads nowhere.
node_data* far_end(const object_data* wire, const node_data* from)
{
    if (wire->node1 == from) return wire->node2 == from ? nullptr : wire->node2;
    return wire->node1;
}

// Walks on from the node away from the wire it was reached by.
void walk_chain(node_data* node, object_data* arrived_by, QRect& rect, bool stop_at_selected)
{
    while (node && node->wires.size() == 2 && !node->terminal) {
        object_data* next = node->wires.at(0) == arrived_by ? node->wires.at(1) : node->wires.at(0);
        // Back at a wire already walked: a closed ring, or a chain met from its other end.
        if (next == arrived_by || next->marked) return;
        if (stop_at_selected && next->selected) return;
        if (!next->node1 || !next->node2) return;
        next->marked = 1;
        rect |= span(next);
        node = far_end(next, node);
        arrived_by = next;
    }
}

} // namespace

// --- Deselect and select everything ---

void myGraphicsView::view_deselect_all()
{
    const view_made_active made(this);
    const QList<object_data*> objects = selected_objects;
    const QList<myComponent*> parts = selected_components;
    // Emptied before the flags are cleared, so that each clear finds nothing to take
    // out of the lists: the cost stays that of the selection, not its square.
    selected_objects.clear();
    selected_components.clear();
    for (object_data* o : objects) o->set_selected(0, this);
    for (myComponent* c : parts) c->set_selected(0, this);
    selected_objects.clear();
    selected_components.clear();
    selected_nodes.clear();
    selection_rect_dirty = 1;
}

void myGraphicsView::view_select_all()
{
    const view_made_active made(this);
    for (object_data* o : scene->objects())
        if (!o->owner) o->set_selected(1, this);
    const QList<myComponent*> parts = components;
    for (myComponent* c : parts) c->set_selected(1, this);
    selected_nodes = nodes;
    selection_rect_dirty = 1;
}

// --- Rubber band ---

void myGraphicsView::view_rubber_band_toggle(QRect band)
{
    const view_made_active made(this);
    selection_rect_dirty = 1;
    band = band.normalized();
    // Toggling changes no object's place in the scene, so the list can be walked as it is.
    for (object_data* o : scene->objects()) {
        if (o->owner) continue;
        const bool eligible =
            o->type == OBJ_PARTPIN ? partpin_shown(this, o) : o->is_visible(this) != 0;
        if (eligible && band.contains(o->display_rect(move_offset)))
            o->set_selected(o->selected ? 0 : 1, this);
    }
    const QList<myComponent*> parts = components;
    for (myComponent* c : parts)
        if (c->is_visible(this) && band.contains(c->bounds))
            c->set_selected(c->selected ? 0 : 1, this);
}

// --- Selection rectangle and selected nodes ---

QRect myGraphicsView::view_selection_rect(bool recompute)
{
    // A stale rectangle is never handed out: the selection may have changed since the
    // last paint, or since the last look from another document.
    if (!recompute && !selection_rect_dirty) return selection_rect_cache;
    QRect united;
    // A large selection's records lie scattered over the heap: those ahead are asked for.
    const QList<object_data*> objects = selected_objects;
    const int count = objects.size();
    for (int i = 0; i < count; ++i) {
        if (i + record_prefetch_distance < count) {
            prefetch_field(objects.at(i + record_prefetch_distance), &object_data::bounds);
            prefetch_field(objects.at(i + record_prefetch_distance), &object_data::moving);
        }
        united |= objects.at(i)->display_rect(move_offset);
    }
    const QList<myComponent*> parts = selected_components;
    for (int i = 0; i < parts.size(); ++i) {
        if (i + record_prefetch_distance < parts.size())
            prefetch_field(parts.at(i + record_prefetch_distance), &myComponent::bounds);
        united |= parts.at(i)->bounds;
    }
    selection_rect_cache = united;
    if (!nodes_collected_in_paint) view_collect_selected_nodes();
    selection_rect_dirty = 0;
    // The actions follow the selection of the current document only.
    if (host->current_view() == this) host->selection_changed();
    return selection_rect_cache;
}

void myGraphicsView::view_collect_selected_nodes()
{
    QList<node_data*> collected;
    // Room for every node a large selection brings, so that the index seldom grows: no
    // more than the document lists (an index twice too large costs its pages again at
    // every collection).
    const qint64 brought = 2 * qint64(selected_objects.size()) + 4 * qint64(selected_components.size());
    pointer_index<node_data> seen(int(std::min<qint64>(brought, qint64(nodes.size()) + 16)));
    collected.reserve(selected_nodes.size());
    const auto take = [&](node_data* n) {
        if (n && seen.insert(n, 0)) collected.append(n);
    };
    const auto take_object = [&](const object_data* o) {
        if (o->type == OBJ_WIRE) {
            take(o->node1);
            take(o->node2);
        } else if (commands::is_terminal_kind(o->type)) {
            take(o->node1);
        }
    };
    const auto ask_for = [](const object_data* o) {
        prefetch_head(o);
        prefetch_field(o, &object_data::type);
    };
    const QList<object_data*> objects = selected_objects;
    const int count = objects.size();
    for (int i = 0; i < count; ++i) {
        if (i + record_prefetch_distance < count) ask_for(objects.at(i + record_prefetch_distance));
        take_object(objects.at(i));
    }
    const QList<myComponent*> parts = selected_components;
    for (int i = 0; i < parts.size(); ++i) {
        if (i + record_prefetch_distance < parts.size())
            prefetch_field(parts.at(i + record_prefetch_distance), &myComponent::objects);
        if (i + 2 < parts.size())
            for (const object_data* o : parts.at(i + 2)->objects) ask_for(o);
        for (const object_data* o : parts.at(i)->objects) take_object(o);
    }
    selected_nodes = collected;
}

// --- Marks and chains ---

void clear_marks(myGraphicsView* view)
{
    if (!view) return;
    if (view->scene) {
        const QVector<object_data*>& objects = view->scene->objects();
        const int count = objects.size();
        for (int i = 0; i < count; ++i) {
            if (i + record_prefetch_distance < count)
                prefetch_field(objects.at(i + record_prefetch_distance), &object_data::marked);
            objects.at(i)->marked = 0;
        }
    }
    for (node_data* n : view->nodes) n->marked = 0;
}

void wire_chain_bounds(object_data* wire, QRect& rect, bool stop_at_selected)
{
    if (!wire->node1 || !wire->node2) return;
    rect = span(wire);
    wire->marked = 1;
    walk_chain(wire->node1, wire, rect, stop_at_selected);
    walk_chain(wire->node2, wire, rect, stop_at_selected);
}

void select_wire_chain(myGraphicsView* view, object_data* wire, bool pass_junctions)
{
    // Depth first, in the order a recursive walk takes: the wire, then for each of its
    // ends every unselected wire of that node, each followed to its end before the next.
    // An explicit stack keeps long tracks from running the call stack deep.
    struct frame
    {
        object_data* wire;
        int end;   // 0: node1, 1: node2
        int index; // next entry of that node's wire list
    };
    const auto passable = [pass_junctions](const node_data* n) {
        if (!n) return false;
        if (n->terminal && n->terminal->type != OBJ_VIA) return false;
        return pass_junctions || n->wires.size() < 3;
    };
    QVector<frame> stack;
    wire->set_selected(1, view);
    stack.append({wire, 0, 0});
    while (!stack.isEmpty()) {
        frame& f = stack.last();
        if (f.end > 1) {
            stack.removeLast();
            continue;
        }
        node_data* n = f.end == 0 ? f.wire->node1 : f.wire->node2;
        if (!passable(n) || f.index >= n->wires.size()) {
            ++f.end;
            f.index = 0;
            continue;
        }
        object_data* next = n->wires.at(f.index++);
        if (next->selected) continue;
        next->set_selected(1, view);
        stack.append({next, 0, 0}); // f may move with the vector: not used after this
    }
}
