#include "editor/commands/command_frame.h"

#include "editor/commands/component_index.h"
#include "editor/editor_host.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/pointer_index.h"
#include "model/prefetch.h"
#include "model/scene.h"

#include <QHash>

void raise_view_flags(myGraphicsView* view, quint8 flags)
{
    if (!view) return;
    if (flags & FLAG_RATSNEST) view->ratsnest_dirty = 1;
    if (flags & FLAG_SELECTION_RECT) view->selection_rect_dirty = 1;
    if (flags & FLAG_SKETCH_MODE) view->ground_plane_sketch_mode = 1;
    if (flags & FLAG_SELECTED_NODES) view->selected_nodes_dirty = 1;
}

namespace commands {

namespace {

// Takes the entries of which out of the list; the records taken, by ascending index. A
// record is listed once, so the walk from the end stops when it has met them all: what
// an undo takes out was appended last, and costs what it takes, not the list. The list
// before the first record taken stays as it is.
template <typename T, typename Set> QVector<taken<T>> take_entries(QList<T*>& list, const Set& which)
{
    QVector<taken<T>> out;
    if (which.size() == 0) return out;
    int from = list.size();
    int found = 0;
    while (from > 0 && found < which.size())
        if (which.contains(list.at(--from))) ++found;
    if (found == 0) return out;
    QList<T*> kept;
    kept.reserve(list.size() - from - found);
    for (int i = from; i < list.size(); ++i) {
        T* record = list.at(i);
        if (which.contains(record))
            out.append({record, i});
        else
            kept.append(record);
    }
    list.erase(list.begin() + from, list.end());
    list.append(kept);
    return out;
}

// The reverse of take_entries: each record back at its index. The list before the
// first index stays as it is.
template <typename T> void put_entries(QList<T*>& list, const QVector<taken<T>>& entries)
{
    if (entries.isEmpty()) return;
    const int from = qBound(0, entries.first().place, list.size());
    const QList<T*> tail = list.mid(from);
    list.erase(list.begin() + from, list.end());
    int next = 0;
    for (const taken<T>& e : entries) {
        while (list.size() < e.place && next < tail.size()) list.append(tail.at(next++));
        list.append(e.record);
    }
    while (next < tail.size()) list.append(tail.at(next++));
}

template <typename T, typename Set> void remove_from_set(QList<T*>& list, const Set& which)
{
    if (which.size() == 0 || list.isEmpty()) return;
    QList<T*> kept;
    kept.reserve(list.size());
    for (T* record : list)
        if (!which.contains(record)) kept.append(record);
    list = kept;
}

} // namespace

bool take_out(myGraphicsView* view, object_data* object, int* place)
{
    object->set_selected(0, view);
    // Nor does it stay moving: the end of a drag resets the flags of the scene only,
    // and an undo would bring the object back as part of a move long over.
    object->moving = 0;
    const int p = view->scene->take_object(object);
    *place = p;
    return p != -2;
}

void put_back(myGraphicsView* view, object_data* object, int place, bool select)
{
    view->scene->put_object(object, place);
    if (select) object->set_selected(1, view);
}

namespace {

// The fields of a record that a change of its selection reads beyond its first line: its
// flag with its place in the selection list beside it, and its link into the scene's
// index, which notes the change.
void ask_for_selection(const object_data* o)
{
    prefetch_field(o, &object_data::selected);
    prefetch_field(o, &object_data::index_link);
}

} // namespace

taken_objects take_out_all(myGraphicsView* view, const QList<object_data*>& objects)
{
    QVector<object_data*> out;
    out.reserve(objects.size());
    const int count = objects.size();
    for (int i = 0; i < count; ++i) {
        if (i + record_prefetch_distance < count) ask_for_selection(objects.at(i + record_prefetch_distance));
        object_data* o = objects.at(i);
        o->set_selected(0, view);
        o->moving = 0;
        out.append(o);
    }
    const QVector<int> places = view->scene->take_objects(out);
    taken_objects taken_list;
    taken_list.reserve(out.size());
    for (int i = 0; i < out.size(); ++i) taken_list.append({out.at(i), places.at(i)});
    return taken_list;
}

void put_back_all(myGraphicsView* view, const taken_objects& objects, bool select)
{
    QVector<object_data*> back;
    QVector<int> places;
    back.reserve(objects.size());
    places.reserve(objects.size());
    for (int i = objects.size(); i-- > 0;) {
        back.append(objects.at(i).record);
        places.append(objects.at(i).place);
    }
    view->scene->put_objects(back, places);
    if (select) {
        const int count = back.size();
        for (int i = 0; i < count; ++i) {
            if (i + record_prefetch_distance < count)
                ask_for_selection(back.at(i + record_prefetch_distance));
            back.at(i)->set_selected(1, view);
        }
    }
}

namespace {

// A board's terminals are drawn at their nodes, in the order of the node list: a node
// that comes, goes or moves in the list changes the drawing of what stands on it.
void note_terminal(const node_data* node)
{
    if (node) note_drawn_in_place(node->terminal);
}

} // namespace

void list_node(myGraphicsView* view, node_data* node)
{
    view->nodes.append(node);
    note_terminal(node);
}

int unlist_node(myGraphicsView* view, node_data* node)
{
    QList<node_data*>& nodes = view->nodes;
    const int index = nodes.lastIndexOf(node);
    if (index >= 0) nodes.removeAt(index);
    note_terminal(node);
    node->moving = 0;
    QList<node_data*>& selected = view->selected_nodes;
    const int s = selected.lastIndexOf(node);
    if (s >= 0) selected.removeAt(s);
    return index;
}

void relist_node(myGraphicsView* view, node_data* node, int index)
{
    QList<node_data*>& nodes = view->nodes;
    if (index < 0 || index > nodes.size())
        nodes.append(node);
    else
        nodes.insert(index, node);
    note_terminal(node);
}

namespace {

template <typename Set> taken_nodes unlist_node_set(myGraphicsView* view, const Set& which)
{
    taken_nodes out = take_entries(view->nodes, which);
    pointer_index<node_data> gone(out.size());
    for (const taken<node_data>& t : out) {
        note_terminal(t.record);
        t.record->moving = 0;
        gone.insert(t.record, 0);
    }
    remove_from_set(view->selected_nodes, gone);
    return out;
}

} // namespace

taken_nodes unlist_nodes(myGraphicsView* view, const QSet<node_data*>& which)
{
    return unlist_node_set(view, which);
}

taken_nodes unlist_nodes(myGraphicsView* view, const QVector<node_data*>& which)
{
    pointer_index<node_data> set(which.size());
    for (node_data* n : which) set.insert(n, 0);
    return unlist_node_set(view, set);
}

void relist_nodes(myGraphicsView* view, const taken_nodes& nodes)
{
    put_entries(view->nodes, nodes);
    for (const taken<node_data>& t : nodes) note_terminal(t.record);
}

void list_component(myGraphicsView* view, myComponent* component)
{
    view->components.append(component);
    component_index::note_appended(view, component);
}

namespace {

template <typename Set> taken_components unlist_component_set(myGraphicsView* view, const Set& which)
{
    taken_components out = take_entries(view->components, which);
    for (const taken<myComponent>& t : out) {
        component_index::note_removed(t.record);
        view->selected_components.removeAll(t.record);
    }
    return out;
}

} // namespace

taken_components unlist_components(myGraphicsView* view, const QSet<myComponent*>& which)
{
    return unlist_component_set(view, which);
}

taken_components unlist_components(myGraphicsView* view, const QList<myComponent*>& which)
{
    pointer_index<myComponent> set(which.size());
    for (myComponent* c : which) set.insert(c, 0);
    return unlist_component_set(view, set);
}

void relist_components(myGraphicsView* view, const taken_components& components)
{
    if (components.isEmpty()) return;
    const bool at_end = components.first().place >= view->components.size();
    put_entries(view->components, components);
    for (const taken<myComponent>& t : components)
        if (at_end)
            component_index::note_appended(view, t.record);
        else
            component_index::note_inserted(view, t.record);
}

bool is_listed(myGraphicsView* view, const node_data* node)
{
    return view->nodes.contains(const_cast<node_data*>(node));
}

bool is_terminal_kind(quint8 type)
{
    return type >= OBJ_PIN && type <= OBJ_POWER;
}

void link_wire(object_data* wire)
{
    for (node_data* n : {wire->node1, wire->node2})
        if (n && !n->wires.contains(wire)) n->wires.append(wire);
}

void unlink_wire(object_data* wire)
{
    for (node_data* n : {wire->node1, wire->node2})
        if (n) n->wires.removeAll(wire);
}

object_data* stand_up(object_data* object)
{
    if (!is_terminal_kind(object->type) || !object->node1) return nullptr;
    object_data* previous = object->node1->terminal;
    note_drawn_in_place(previous);
    object->node1->terminal = object;
    note_drawn_in_place(object);
    return previous == object ? nullptr : previous;
}

void stand_down(object_data* object, object_data* previous)
{
    if (!is_terminal_kind(object->type) || !object->node1) return;
    if (object->node1->terminal != object) return;
    object->node1->terminal = previous;
    note_drawn_in_place(object);
    note_drawn_in_place(previous);
}

void insert_wire(node_data* node, object_data* wire, int index)
{
    if (!node || node->wires.contains(wire)) return;
    if (index < 0 || index > node->wires.size())
        node->wires.append(wire);
    else
        node->wires.insert(index, wire);
}

namespace {

// The nodes' terminals and wire lists emptied, the nodes into which.
void clear_node_links(const QList<node_data*>& nodes, pointer_index<node_data>& which)
{
    const int count = nodes.size();
    for (int i = 0; i < count; ++i) {
        // The nodes of a large document lie scattered over the heap, and so do their
        // terminals and wire lists: asked for ahead, the node a distance before them.
        if (i + record_prefetch_distance < count) prefetch_head(nodes.at(i + record_prefetch_distance));
        if (i + record_prefetch_distance / 2 < count)
            if (const node_data* ahead = nodes.at(i + record_prefetch_distance / 2)) {
                prefetch_field(ahead->terminal, &object_data::index_link);
                prefetch_contents(ahead->wires);
            }
        node_data* n = nodes.at(i);
        if (!n) continue;
        note_terminal(n);
        n->terminal = nullptr;
        // Emptied in place: the list keeps its room for the wires the walk (or, after a
        // deletion, its undo) gives the node again, instead of a new one for each node.
        if (!n->wires.isEmpty()) n->wires.erase(n->wires.begin(), n->wires.end());
        which.insert(n, 0);
    }
}

// Each node's terminal noted as drawn anew, the terminals asked for ahead.
void note_terminals(const QList<node_data*>& nodes)
{
    const int count = nodes.size();
    for (int i = 0; i < count; ++i) {
        if (i + record_prefetch_distance < count) prefetch_head(nodes.at(i + record_prefetch_distance));
        if (i + record_prefetch_distance / 2 < count)
            if (const node_data* ahead = nodes.at(i + record_prefetch_distance / 2))
                prefetch_field(ahead->terminal, &object_data::index_link);
        note_terminal(nodes.at(i));
    }
}

// What one object met in list order gives the nodes of which.
inline void link_to_nodes(object_data* o, const pointer_index<node_data>& which)
{
    if (is_terminal_kind(o->type)) {
        if (which.contains(o->node1)) o->node1->terminal = o;
    } else if (o->type == OBJ_WIRE) {
        if (which.contains(o->node1)) o->node1->wires.append(o);
        if (o->node2 != o->node1 && which.contains(o->node2)) o->node2->wires.append(o);
    }
}

} // namespace

void rebuild_node_links_near(myGraphicsView* view, const QList<node_data*>& nodes,
                             const QList<object_data*>& returned)
{
    if (nodes.isEmpty()) return;
    // Where they are a good part of the scene (a delete of everything, its undo), one walk
    // of the scene, in its order already, costs less than putting them in order; what came
    // back alone may tell, without a look at every node.
    const auto good_part = [view](int objects) {
        return qint64(objects) * 4 >= qint64(view->scene->object_count());
    };
    if (good_part(returned.size())) {
        rebuild_node_links(view, nodes);
        return;
    }
    const scene_index* own = &view->scene->spatial_index();
    // What points at the nodes: what their links name now and what came back, of it
    // what the scene lists.
    QVector<object_data*> candidates;
    for (node_data* n : nodes) {
        if (!n) continue;
        for (object_data* w : qAsConst(n->wires))
            if (w->index_link.index == own) candidates.append(w);
        if (n->terminal && n->terminal->index_link.index == own) candidates.append(n->terminal);
    }
    for (object_data* o : returned)
        if (o->index_link.index == own) candidates.append(o);
    if (good_part(candidates.size())) {
        rebuild_node_links(view, nodes);
        return;
    }
    pointer_index<node_data> which(nodes.size());
    clear_node_links(nodes, which);
    if (which.size() == 0) return;
    // In list order, each once, as the walk of the scene meets them.
    static QVector<object_data*> listed;
    view->scene->objects_meeting(QRect(), candidates, INT_MAX, listed);
    for (object_data* o : qAsConst(listed)) link_to_nodes(o, which);
    listed.clear();
    note_terminals(nodes);
}

void rebuild_node_links(myGraphicsView* view, const QList<node_data*>& nodes)
{
    if (nodes.isEmpty()) return;
    pointer_index<node_data> which(nodes.size());
    clear_node_links(nodes, which);
    if (which.size() == 0) return;
    const QVector<object_data*>& objects = view->scene->objects();
    const int count = objects.size();
    for (int i = 0; i < count; ++i) {
        // The kind and the nodes of records scattered over the heap: two lines of each.
        if (i + record_prefetch_distance < count) {
            const object_data* ahead = objects.at(i + record_prefetch_distance);
            prefetch_head(ahead);
            prefetch_field(ahead, &object_data::type);
        }
        link_to_nodes(objects.at(i), which);
    }
    note_terminals(nodes);
}

namespace {

QList<node_data*> pad_nodes(const myComponent* c)
{
    QList<node_data*> out;
    for (const object_data* o : c->objects)
        if (o->type == OBJ_PAD && o->node1) out.append(o->node1);
    return out;
}

// The component's link cleared; a footprint's pads give up their nets with it.
void unlink(myComponent* c, link_changes& made)
{
    link_change change{c, c->link, nullptr, {}, {}, c->unlinked_pad_nets};
    for (node_data* n : pad_nodes(c)) {
        change.pad_nets.append(n->net_id);
        change.pad_nets_after.append(0);
        n->net_id = 0;
    }
    if (!change.pad_nets.isEmpty()) c->unlinked_pad_nets = change.pad_nets;
    made.append(change);
    c->link = nullptr;
}

} // namespace

void unlink_partners(myGraphicsView* view, const QList<myComponent*>& leaving, link_changes& made)
{
    if (leaving.isEmpty()) return;
    const component_index& index = component_index::current(view);
    pointer_index<myComponent> gone(leaving.size());
    for (myComponent* c : leaving) gone.insert(c, 0);
    // Links join the gates of a part and its footprint, which share the idstamp: who
    // links a leaving component is of its part, or the partner it links itself. They
    // lose it in the order of the documents and their lists.
    QVector<myComponent*> losing;
    pointer_index<myComponent> met(leaving.size());
    const auto meet = [&](myComponent* c) {
        if (!met.insert(c, 0)) return;
        if (index.is_listed(c) && c->link && gone.contains(c->link)) losing.append(c);
    };
    for (const myComponent* l : leaving) {
        for (myComponent* c : index.listed_of_part(l->idstamp)) meet(c);
        if (l->link) meet(l->link);
    }
    index.sort_listed(losing);
    for (myComponent* c : losing) {
        // A footprint whose gate goes stays with another gate of its part that still
        // links it (the last one, as relinking finds it), and keeps its pad nets.
        myComponent* sister = nullptr;
        for (myComponent* s : index.listed_of_part(c->link->idstamp))
            if (s != c->link && !gone.contains(s) && s->link == c) sister = s;
        if (sister) {
            made.append({c, c->link, sister, {}, {}, {}});
            c->link = sister;
        } else {
            unlink(c, made);
        }
    }
}

namespace {

// A component coming back takes up its part again, as relinking would: a footprint
// links every listed gate of its idstamp that has no footprint, and the last of them
// when it has no gate itself; a gate that kept its link gives it back to its footprint
// when the footprint had lost it with the part, and one without a link links the last
// listed footprint of its idstamp, and that footprint the gate when it had none. Its
// partner may have been taken out after the link was cleared, and come back since;
// nothing else would link the two again.
void link_to_part(myGraphicsView* view, myComponent* c, link_changes& made, const component_index& index)
{
    if (!view->host->board_view()) return;
    // A footprint taking up its part again gets back the pad nets it lost with it.
    const auto relink = [&made](myComponent* which, myComponent* to) {
        link_change change{which, which->link, to, {}, {}, {}};
        const QList<node_data*> pads = pad_nodes(which);
        if (!which->link && pads.size() == which->unlinked_pad_nets.size()) {
            for (int k = 0; k < pads.size(); ++k) {
                // A pad that has a net again (an undone update gave it back) keeps it.
                node_data* n = pads.at(k);
                change.pad_nets.append(n->net_id);
                if (n->net_id == 0) n->net_id = which->unlinked_pad_nets.at(k);
                change.pad_nets_after.append(n->net_id);
            }
        }
        made.append(change);
        which->link = to;
    };
    myGraphicsView* const home = index.view_of(c);
    if (home == view->host->board_view()) {
        // Every gate of the part that came back while its footprint was away, whether
        // or not the footprint kept its own link.
        myComponent* last_gate = nullptr;
        for (myComponent* g : index.of_part(c->idstamp, view->host->schematic_views())) {
            last_gate = g;
            if (!g->link) relink(g, c);
        }
        if (last_gate && !c->link) relink(c, last_gate);
        return;
    }
    if (!home || !view->host->schematic_views().contains(home)) return;
    if (c->link) {
        // Back with its link kept: the footprint, left alone while its part was away,
        // links it again.
        if (!c->link->link && c->link->idstamp == c->idstamp) relink(c->link, c);
        return;
    }
    const QVector<myComponent*> footprints = index.of_part(c->idstamp, QList<myGraphicsView*>{view->host->board_view()});
    if (footprints.isEmpty()) return;
    myComponent* footprint = footprints.last();
    relink(c, footprint);
    if (!footprint->link) relink(footprint, c);
}

} // namespace

void check_links(myGraphicsView* view, const QList<myComponent*>& entering, link_changes& made)
{
    const component_index& index = component_index::current(view);
    for (myComponent* c : entering)
        if (c->link && !index.is_listed(c->link)) unlink(c, made);
    for (myComponent* c : entering) link_to_part(view, c, made, index);
}

void set_link(myGraphicsView* view, myComponent* component, myComponent* before, myComponent* to, link_changes& made)
{
    if (!component_index::current(view).is_listed(component)) return;
    made.append({component, before, to, {}, {}, {}});
    component->link = to;
}

void revert_links(myGraphicsView* view, link_changes& made)
{
    if (made.isEmpty()) return;
    // Only pointers are compared until a component is known to be listed: one that has
    // left every document may have been deleted by now.
    const component_index& listed = component_index::current(view);
    for (int i = made.size(); i-- > 0;) {
        const link_change& c = made.at(i);
        if (!listed.is_listed(c.component)) continue;
        if (c.component->link != c.after) continue;
        if (c.before && !listed.is_listed(c.before)) continue;
        // An unlinking undone gives the pads the nets kept for the relinking: those it
        // took, unless an update's undo or redo changed them while the footprint was
        // unlinked.
        const bool unlinking = !c.after && c.before && !c.pad_nets.isEmpty() &&
                               c.component->unlinked_pad_nets.size() == c.pad_nets.size();
        const QVector<qint32> nets = unlinking ? c.component->unlinked_pad_nets : c.pad_nets;
        if (unlinking) c.component->unlinked_pad_nets = c.kept_before;
        c.component->link = c.before;
        const QList<node_data*> pads = pad_nodes(c.component);
        for (int k = 0; k < pads.size() && k < nets.size() && k < c.pad_nets_after.size(); ++k)
            if (pads.at(k)->net_id == c.pad_nets_after.at(k)) pads.at(k)->net_id = nets.at(k);
    }
    made.clear();
}

qint32& pad_net_slot(myGraphicsView* view, node_data* node)
{
    const object_data* pad = node->terminal;
    myComponent* footprint = pad && pad->type == OBJ_PAD ? pad->owner : nullptr;
    if (footprint && !footprint->link) {
        const int k = pad_nodes(footprint).indexOf(node);
        if (k >= 0 && k < footprint->unlinked_pad_nets.size()) return footprint->unlinked_pad_nets[k];
    }
    return node->net_id;
}

void delete_component(myGraphicsView* view, myComponent* component)
{
    qDeleteAll(component->objects);
    delete component;
}

} // namespace commands

void node_rebuild_links(myGraphicsView* view, node_data* node)
{
    commands::rebuild_node_links(view, {node});
}
