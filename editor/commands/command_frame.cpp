#include "editor/commands/command_frame.h"

#include "app/globals.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/pointer_index.h"
#include "model/scene.h"

#include <QHash>

void raise_view_flags(quint8 flags)
{
    myGraphicsView* view = active_view;
    if (!view) return;
    if (flags & FLAG_RATSNEST) view->ratsnest_dirty = 1;
    if (flags & FLAG_SELECTION_RECT) view->selection_rect_dirty = 1;
    if (flags & FLAG_SKETCH_MODE) view->ground_plane_sketch_mode = 1;
    if (flags & FLAG_SELECTED_NODES) view->selected_nodes_dirty = 1;
}

namespace commands {

namespace {

// Takes the entries of which out of the list in one pass; the records taken, by
// ascending index.
template <typename T> QVector<taken<T>> take_entries(QList<T*>& list, const QSet<T*>& which)
{
    QVector<taken<T>> out;
    if (which.isEmpty()) return out;
    QList<T*> kept;
    kept.reserve(list.size());
    for (int i = 0; i < list.size(); ++i) {
        T* record = list.at(i);
        if (which.contains(record))
            out.append({record, i});
        else
            kept.append(record);
    }
    if (!out.isEmpty()) list = kept;
    return out;
}

// The reverse of take_entries: each record back at its index, in one pass.
template <typename T> void put_entries(QList<T*>& list, const QVector<taken<T>>& entries)
{
    if (entries.isEmpty()) return;
    QList<T*> merged;
    merged.reserve(list.size() + entries.size());
    int next = 0;
    for (const taken<T>& e : entries) {
        while (merged.size() < e.place && next < list.size()) merged.append(list.at(next++));
        merged.append(e.record);
    }
    while (next < list.size()) merged.append(list.at(next++));
    list = merged;
}

template <typename T> void remove_from_set(QList<T*>& list, const QSet<T*>& which)
{
    if (which.isEmpty() || list.isEmpty()) return;
    QList<T*> kept;
    kept.reserve(list.size());
    for (T* record : list)
        if (!which.contains(record)) kept.append(record);
    list = kept;
}

// Every component listed in a graphic document: the documents of the open file and the
// current one (which tests may build on its own).
QSet<myComponent*> listed_components()
{
    QSet<myComponent*> all;
    for (const myGraphicsView* v : graphic_views)
        for (myComponent* c : v->components) all.insert(c);
    if (active_view && !graphic_views.contains(active_view))
        for (myComponent* c : active_view->components) all.insert(c);
    return all;
}

template <typename F> void for_each_listed_component(F f)
{
    for (const myGraphicsView* v : graphic_views)
        for (myComponent* c : v->components) f(c);
    if (active_view && !graphic_views.contains(active_view))
        for (myComponent* c : active_view->components) f(c);
}

} // namespace

bool take_out(object_data* object, int* place)
{
    object->set_selected(0);
    // Nor does it stay moving: the end of a drag resets the flags of the scene only,
    // and an undo would bring the object back as part of a move long over.
    object->moving = 0;
    const int p = active_scene->take_object(object);
    *place = p;
    return p != -2;
}

void put_back(object_data* object, int place, bool select)
{
    active_scene->put_object(object, place);
    if (select) object->set_selected(1);
}

taken_objects take_out_all(const QList<object_data*>& objects)
{
    QVector<object_data*> out;
    out.reserve(objects.size());
    for (object_data* o : objects) {
        o->set_selected(0);
        o->moving = 0;
        out.append(o);
    }
    const QVector<int> places = active_scene->take_objects(out);
    taken_objects taken_list;
    taken_list.reserve(out.size());
    for (int i = 0; i < out.size(); ++i) taken_list.append({out.at(i), places.at(i)});
    return taken_list;
}

void put_back_all(const taken_objects& objects, bool select)
{
    QVector<object_data*> back;
    QVector<int> places;
    back.reserve(objects.size());
    places.reserve(objects.size());
    for (int i = objects.size(); i-- > 0;) {
        back.append(objects.at(i).record);
        places.append(objects.at(i).place);
    }
    active_scene->put_objects(back, places);
    if (select)
        for (object_data* o : back) o->set_selected(1);
}

void list_node(node_data* node)
{
    active_view->nodes.append(node);
}

int unlist_node(node_data* node)
{
    QList<node_data*>& nodes = active_view->nodes;
    const int index = nodes.lastIndexOf(node);
    if (index >= 0) nodes.removeAt(index);
    node->moving = 0;
    QList<node_data*>& selected = active_view->selected_nodes;
    const int s = selected.lastIndexOf(node);
    if (s >= 0) selected.removeAt(s);
    return index;
}

void relist_node(node_data* node, int index)
{
    QList<node_data*>& nodes = active_view->nodes;
    if (index < 0 || index > nodes.size())
        nodes.append(node);
    else
        nodes.insert(index, node);
}

taken_nodes unlist_nodes(const QSet<node_data*>& which)
{
    taken_nodes out = take_entries(active_view->nodes, which);
    QSet<node_data*> gone;
    for (const taken<node_data>& t : out) {
        t.record->moving = 0;
        gone.insert(t.record);
    }
    remove_from_set(active_view->selected_nodes, gone);
    return out;
}

void relist_nodes(const taken_nodes& nodes)
{
    put_entries(active_view->nodes, nodes);
}

taken_components unlist_components(const QSet<myComponent*>& which)
{
    taken_components out = take_entries(active_view->components, which);
    for (const taken<myComponent>& t : out) active_view->selected_components.removeAll(t.record);
    return out;
}

void relist_components(const taken_components& components)
{
    put_entries(active_view->components, components);
}

bool is_listed(const node_data* node)
{
    return active_view->nodes.contains(const_cast<node_data*>(node));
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
    object->node1->terminal = object;
    return previous == object ? nullptr : previous;
}

void stand_down(object_data* object, object_data* previous)
{
    if (!is_terminal_kind(object->type) || !object->node1) return;
    if (object->node1->terminal == object) object->node1->terminal = previous;
}

void insert_wire(node_data* node, object_data* wire, int index)
{
    if (!node || node->wires.contains(wire)) return;
    if (index < 0 || index > node->wires.size())
        node->wires.append(wire);
    else
        node->wires.insert(index, wire);
}

void rebuild_node_links(const QList<node_data*>& nodes)
{
    if (nodes.isEmpty()) return;
    pointer_index<node_data> which(nodes.size());
    for (node_data* n : nodes) {
        if (!n) continue;
        n->terminal = nullptr;
        n->wires.clear();
        which.insert(n, 0);
    }
    for (object_data* o : active_scene->objects()) {
        if (is_terminal_kind(o->type)) {
            if (o->node1 && which.contains(o->node1)) o->node1->terminal = o;
        } else if (o->type == OBJ_WIRE) {
            if (o->node1 && which.contains(o->node1)) o->node1->wires.append(o);
            if (o->node2 && o->node2 != o->node1 && which.contains(o->node2)) o->node2->wires.append(o);
        }
    }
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

void unlink_partners(const QList<myComponent*>& leaving, link_changes& made)
{
    if (leaving.isEmpty()) return;
    const QSet<myComponent*> gone(leaving.begin(), leaving.end());
    QList<myComponent*> losing;
    for_each_listed_component([&](myComponent* c) {
        if (c->link && gone.contains(c->link)) losing.append(c);
    });
    for (myComponent* c : losing) {
        // A footprint whose gate goes stays with another gate of its part that still
        // links it (the last one, as relinking finds it), and keeps its pad nets.
        myComponent* sister = nullptr;
        for_each_listed_component([&](myComponent* s) {
            if (s != c->link && !gone.contains(s) && s->link == c && s->idstamp == c->link->idstamp)
                sister = s;
        });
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
void link_to_part(myComponent* c, link_changes& made)
{
    if (!board_view) return;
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
    if (board_view->components.contains(c)) {
        // Every gate of the part that came back while its footprint was away, whether
        // or not the footprint kept its own link.
        myComponent* last_gate = nullptr;
        for (myGraphicsView* sheet : schematic_views)
            for (myComponent* g : sheet->components) {
                if (g->idstamp != c->idstamp) continue;
                last_gate = g;
                if (!g->link) relink(g, c);
            }
        if (last_gate && !c->link) relink(c, last_gate);
        return;
    }
    bool on_a_sheet = false;
    for (const myGraphicsView* sheet : schematic_views) on_a_sheet = on_a_sheet || sheet->components.contains(c);
    if (!on_a_sheet) return;
    if (c->link) {
        // Back with its link kept: the footprint, left alone while its part was away,
        // links it again.
        if (!c->link->link && c->link->idstamp == c->idstamp) relink(c->link, c);
        return;
    }
    myComponent* footprint = nullptr;
    for (myComponent* f : board_view->components)
        if (f->idstamp == c->idstamp) footprint = f;
    if (!footprint) return;
    relink(c, footprint);
    if (!footprint->link) relink(footprint, c);
}

} // namespace

void check_links(const QList<myComponent*>& entering, link_changes& made)
{
    const QSet<myComponent*> listed = listed_components();
    for (myComponent* c : entering)
        if (c->link && !listed.contains(c->link)) unlink(c, made);
    for (myComponent* c : entering) link_to_part(c, made);
}

void set_link(myComponent* component, myComponent* before, myComponent* to, link_changes& made)
{
    if (!listed_components().contains(component)) return;
    made.append({component, before, to, {}, {}, {}});
    component->link = to;
}

void revert_links(link_changes& made)
{
    if (made.isEmpty()) return;
    // Only pointers are compared until a component is known to be listed: one that has
    // left every document may have been deleted by now.
    const QSet<myComponent*> listed = listed_components();
    for (int i = made.size(); i-- > 0;) {
        const link_change& c = made.at(i);
        if (!listed.contains(c.component)) continue;
        if (c.component->link != c.after) continue;
        if (c.before && !listed.contains(c.before)) continue;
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

qint32& pad_net_slot(node_data* node)
{
    const object_data* pad = node->terminal;
    myComponent* footprint = pad && pad->type == OBJ_PAD ? pad->owner : nullptr;
    if (footprint && !footprint->link) {
        const int k = pad_nodes(footprint).indexOf(node);
        if (k >= 0 && k < footprint->unlinked_pad_nets.size()) return footprint->unlinked_pad_nets[k];
    }
    return node->net_id;
}

void delete_component(myComponent* component)
{
    qDeleteAll(component->objects);
    delete component;
}

} // namespace commands

void node_rebuild_links(node_data* node)
{
    commands::rebuild_node_links({node});
}
