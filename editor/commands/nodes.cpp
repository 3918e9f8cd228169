#include "editor/commands/nodes.h"

#include "editor/editor_host.h"
#include "editor/view.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <algorithm>

using namespace commands;

namespace {

// Node commands change which wires meet where: on a board that is copper, and the
// ratsnest points at pad nodes that may leave with the change.
constexpr quint8 node_flags = FLAG_SELECTION_RECT | FLAG_SKETCH_MODE | FLAG_RATSNEST;

// Each end of the wire that is the node from becomes to; which ends did, as bits.
quint8 replace_ends(object_data* wire, node_data* from, node_data* to)
{
    quint8 ends = 0;
    if (wire->node1 == from) {
        wire->node1 = to;
        ends |= 1;
    }
    if (wire->node2 == from) {
        wire->node2 = to;
        ends |= 2;
    }
    return ends;
}

void restore_ends(object_data* wire, quint8 ends, node_data* back)
{
    if (ends & 1) wire->node1 = back;
    if (ends & 2) wire->node2 = back;
}

object_data* new_part(const object_data* wire, node_data* from, node_data* to)
{
    object_data* part = new object_data(OBJ_WIRE);
    part->layerfrom = wire->layerfrom;
    part->layerto = wire->layerto;
    part->penwidth = wire->penwidth;
    part->node1 = from;
    part->node2 = to;
    return part;
}

} // namespace

// --- connection_insert_node ---

connection_insert_node::connection_insert_node(object_data* wire_, node_data* node_)
    : wire(wire_), node(node_)
{
    // The node's wire list holds the two parts from here on, in both states; the node is
    // new, listed by the add_node pushed just before, so nothing else walks it yet.
    first = new_part(wire, wire->node1, node);
    insert_wire(node, first, -1);
    second = new_part(wire, node, wire->node2);
    insert_wire(node, second, -1);
}

connection_insert_node::~connection_insert_node()
{
    if (done) {
        delete wire;
    } else {
        delete first;
        delete second;
    }
}

void connection_insert_node::redo()
{
    // The parts are measured in the view, known from the push on, before they go in.
    if (!measured) {
        measured = true;
        first->update_bounds(view, view->file_kind());
        second->update_bounds(view, view->file_kind());
    }
    view->scene->insert_object(first);
    first->set_selected(0, view);
    view->scene->insert_object(second);
    second->set_selected(0, view);
    take_out(view, wire, &wire_place);

    node_data* const a = wire->node1;
    node_data* const b = wire->node2;
    if (a) {
        first_end_index = a->wires.indexOf(wire);
        a->wires.removeAll(wire);
        insert_wire(a, first, -1);
    }
    if (b) {
        second_end_index = b->wires.indexOf(wire);
        b->wires.removeAll(wire);
        insert_wire(b, second, -1);
    }
    view->edit_wire = nullptr;
    done = true;
    raise_view_flags(view, node_flags);
}

void connection_insert_node::undo()
{
    node_data* const a = wire->node1;
    node_data* const b = wire->node2;
    if (a) {
        a->wires.removeAll(first);
        insert_wire(a, wire, first_end_index);
    }
    if (b) {
        b->wires.removeAll(second);
        insert_wire(b, wire, second_end_index);
    }
    int place;
    take_out(view, second, &place);
    take_out(view, first, &place);
    put_back(view, wire, wire_place, false);
    view->edit_wire = nullptr;
    done = false;
    raise_view_flags(view, node_flags);
}

// --- join_node ---

join_node::join_node(node_data* a, node_data* b) : first_node(a), second_node(b) {}

// At the push, which runs the first redo: which node stays, in the view's node list.
void join_node::choose()
{
    node_data* const a = first_node;
    node_data* const b = second_node;
    // A node merged away already (two coincident nodes both asking to join the other),
    // or two terminals that would stand on one node: nothing to do.
    if (!a || !b || a == b || (a->terminal && b->terminal)) return;
    if (!is_listed(view, a) || !is_listed(view, b)) return;
    kept = a->terminal ? a : b;
    merged = kept == a ? b : a;
    for (int i = merged->wires.size(); i-- > 0;) {
        object_data* w = merged->wires.at(i);
        if ((w->node1 == kept && w->node2 == merged) || (w->node1 == merged && w->node2 == kept)) {
            joining = w;
            break;
        }
    }
}

join_node::~join_node()
{
    if (!done || !kept) return;
    delete joining;
    delete merged;
}

void join_node::redo()
{
    if (!chosen) {
        chosen = true;
        choose();
    }
    if (!kept) return;
    if (joining) {
        joining_kept_index = kept->wires.indexOf(joining);
        joining_merged_index = merged->wires.indexOf(joining);
        take_out(view, joining, &joining_place);
        kept->wires.removeAll(joining);
        merged->wires.removeAll(joining);
    }
    moved.clear();
    // The merged node keeps its own list unchanged, for undo. Both ends are replaced,
    // and a wire the kept node lists already is not listed twice.
    const QList<object_data*> wires = merged->wires;
    for (object_data* w : wires) {
        const quint8 ends = replace_ends(w, merged, kept);
        const bool appended = !kept->wires.contains(w);
        if (appended) kept->wires.append(w);
        moved.append({w, ends, appended});
        w->update_bounds(view, view->file_kind());
    }
    merged_index = unlist_node(view, merged);
    done = true;
    raise_view_flags(view, node_flags);
}

void join_node::undo()
{
    if (!kept) return;
    relist_node(view, merged, merged_index);
    for (int i = moved.size(); i-- > 0;) {
        const moved_wire& m = moved.at(i);
        if (m.appended) {
            const int at = kept->wires.lastIndexOf(m.wire);
            if (at >= 0) kept->wires.removeAt(at);
        }
        restore_ends(m.wire, m.ends, merged);
        m.wire->update_bounds(view, view->file_kind());
    }
    if (joining) {
        put_back(view, joining, joining_place, false);
        insert_wire(kept, joining, joining_kept_index);
        insert_wire(merged, joining, joining_merged_index);
        joining->update_bounds(view, view->file_kind());
    }
    done = false;
    raise_view_flags(view, node_flags);
}

// --- split_node ---

split_node::split_node(node_data* node) : dragged(node)
{
    new_node = node_new();
    new_node->point = node->point;
    for (object_data* w : node->wires)
        if (!w->moving) still_wires.append(w);
    terminal_stays = node->terminal && !node->terminal->moving ? 1 : 0;
}

split_node::~split_node()
{
    if (!done) delete new_node;
}

void split_node::redo()
{
    wire_indexes.clear();
    wire_ends.clear();
    for (object_data* w : still_wires) {
        wire_indexes.append(dragged->wires.indexOf(w));
        dragged->wires.removeAll(w);
        if (!new_node->wires.contains(w)) new_node->wires.append(w);
        wire_ends.append(replace_ends(w, dragged, new_node));
    }
    if (terminal_stays && dragged->terminal) {
        object_data* terminal = dragged->terminal;
        new_node->terminal = terminal;
        dragged->terminal = nullptr;
        terminal->node1 = new_node;
        // A pad's net is saved with it and comes from the netlist update: it stays with
        // the pad. The dragged node, free now, takes a net from the next rebuild.
        new_node->net_id = dragged->net_id;
    }
    list_node(view, new_node);
    done = true;
    raise_view_flags(view, node_flags);
}

void split_node::undo()
{
    unlist_node(view, new_node);
    if (terminal_stays && new_node->terminal) {
        object_data* terminal = new_node->terminal;
        dragged->terminal = terminal;
        new_node->terminal = nullptr;
        terminal->node1 = dragged;
        // A rebuild may have cleared the dragged node's net while it was free.
        dragged->net_id = new_node->net_id;
    }
    for (int i = still_wires.size(); i-- > 0;) {
        object_data* w = still_wires.at(i);
        insert_wire(dragged, w, wire_indexes.value(i, -1));
        restore_ends(w, wire_ends.value(i, 0), dragged);
    }
    done = false;
    raise_view_flags(view, node_flags);
}

// --- disconnect_pin ---

disconnect_pin::disconnect_pin(object_data* pin_) : pin(pin_)
{
    if (!pin || !pin->node1) return;
    new_node = node_new();
    new_node->point = pin->node1->point;
    // Wires selected with the pin move with it; the others stay where they are.
    for (object_data* w : pin->node1->wires)
        if (w->selected != pin->selected) moved_wires.append(w);
    new_node->wires = moved_wires;
}

disconnect_pin::~disconnect_pin()
{
    if (!done) delete new_node;
}

void disconnect_pin::redo()
{
    if (!new_node) return;
    node_data* const pin_node = pin->node1;
    list_node(view, new_node);
    wire_indexes.clear();
    wire_ends.clear();
    new_node->wires = moved_wires;
    for (object_data* w : moved_wires) {
        wire_ends.append(replace_ends(w, pin_node, new_node));
        wire_indexes.append(pin_node->wires.indexOf(w));
        pin_node->wires.removeAll(w);
    }
    done = true;
}

void disconnect_pin::undo()
{
    if (!new_node) return;
    node_data* const pin_node = pin->node1;
    unlist_node(view, new_node);
    for (int i = moved_wires.size(); i-- > 0;) {
        object_data* w = moved_wires.at(i);
        restore_ends(w, wire_ends.value(i, 0), pin_node);
        insert_wire(pin_node, w, wire_indexes.value(i, -1));
    }
    done = false;
}

// --- pol_insert_node ---

pol_insert_node::pol_insert_node(object_data* object_, int index_, qint32 x_, qint32 y_)
    : object(object_), index(index_), x(x_), y(y_)
{
}

void pol_insert_node::redo()
{
    inserted_at = std::clamp(index, 0, int(object->points.size()));
    object->points.insert(inserted_at, QPoint(x, y));
    object->update_bounds(view, view->file_kind());
    raise_view_flags(view, FLAG_SKETCH_MODE);
}

void pol_insert_node::undo()
{
    if (inserted_at >= 0 && inserted_at < object->points.size()) object->points.remove(inserted_at);
    object->update_bounds(view, view->file_kind());
    raise_view_flags(view, FLAG_SKETCH_MODE);
}

// --- pol_del_node ---

pol_del_node::pol_del_node(object_data* object_, int index_) : object(object_), index(index_)
{
    valid = index >= 0 && index < object->points.size();
    if (valid) removed = object->points.at(index);
}

void pol_del_node::redo()
{
    if (valid && index < object->points.size()) object->points.remove(index);
    object->update_bounds(view, view->file_kind());
    raise_view_flags(view, FLAG_SKETCH_MODE);
}

void pol_del_node::undo()
{
    if (valid && index <= object->points.size()) object->points.insert(index, removed);
    object->update_bounds(view, view->file_kind());
    raise_view_flags(view, FLAG_SKETCH_MODE);
}
