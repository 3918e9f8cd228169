#include "editor/commands/add_delete.h"

#include "app/globals.h"
#include "editor/commands/component_index.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/pointer_index.h"
#include "model/scene.h"

using namespace commands;

// --- add_node ---

add_node::add_node(node_data* node_) : node(node_) {}

add_node::~add_node()
{
    if (!done) delete node;
}

void add_node::redo()
{
    list_node(node);
    active_view->selected_nodes.append(node);
    done = true;
    raise_view_flags(FLAG_SELECTION_RECT | FLAG_SKETCH_MODE);
}

void add_node::undo()
{
    unlist_node(node);
    done = false;
    raise_view_flags(FLAG_SELECTION_RECT | FLAG_SKETCH_MODE);
}

// --- add_object ---

add_object::add_object(object_data* object_) : object(object_) {}

add_object::~add_object()
{
    if (!done) delete object;
}

void add_object::redo()
{
    if (object->type == OBJ_WIRE) link_wire(object);
    // Whoever placed the object may have stood it on its node already; either way the
    // node's terminal is the command's to give back.
    replaced_terminal = stand_up(object);
    object->set_selected(1, active_view);
    object->update_bounds(active_view, file_type);
    active_scene->insert_object(object);
    done = true;
    raise_view_flags(FLAGS_OBJECTS);
}

void add_object::undo()
{
    if (object->type == OBJ_WIRE) unlink_wire(object);
    stand_down(object, replaced_terminal);
    int place;
    take_out(object, &place);
    done = false;
    raise_view_flags(FLAGS_OBJECTS);
}

// --- add_component ---

add_component::add_component(myComponent* component_) : component(component_) {}

add_component::~add_component()
{
    if (!done) delete_component(component);
}

void add_component::redo()
{
    list_component(component);
    revert_links(undo_links);
    const QList<object_data*> parts = component->objects;
    replaced_terminals.resize(parts.size());
    for (int i = 0; i < parts.size(); ++i) {
        active_scene->insert_object(parts.at(i));
        replaced_terminals[i] = stand_up(parts.at(i));
    }
    check_links({component}, redo_links);
    done = true;
    raise_view_flags(FLAGS_OBJECTS);
}

void add_component::undo()
{
    revert_links(redo_links);
    component->set_selected(0, active_view);
    const QList<object_data*> parts = component->objects;
    for (int i = parts.size(); i-- > 0;) {
        if (i < replaced_terminals.size()) stand_down(parts.at(i), replaced_terminals.at(i));
        int place;
        take_out(parts.at(i), &place);
    }
    unlist_components({component});
    unlink_partners({component}, undo_links);
    done = false;
    raise_view_flags(FLAGS_OBJECTS);
}

// --- add_footprint ---

add_footprint::add_footprint(myComponent* schematic) : schematic_component(schematic)
{
    if (!part_preview_view || part_preview_view->components.isEmpty() || !schematic) return;
    footprint = part_preview_view->components.first();
    footprint->name = schematic->name;
    footprint->value = schematic->value;
    footprint->footprintlink = schematic->footprintlink;
    footprint->idstamp = schematic->idstamp;
    schematic_link_before = schematic->link;
    footprint->link = schematic;
    schematic->link = footprint;
    nodes = part_preview_view->nodes;

    // From here on the command holds the footprint, its objects and its nodes. Whatever
    // else the preview holds stays the preview's, to go with its next load.
    part_preview_view->components.removeFirst();
    part_preview_view->selected_components.removeAll(footprint);
    part_preview_view->nodes.clear();
    part_preview_view->selected_nodes.clear();
    footprint->selected = 0;
    for (object_data* o : footprint->objects) {
        if (part_preview_scene) part_preview_scene->remove_object(o);
        part_preview_view->selected_objects.removeAll(o);
        o->selected = 0;
    }
}

add_footprint::~add_footprint()
{
    if (done || !footprint) return;
    delete_component(footprint);
    qDeleteAll(nodes);
}

void add_footprint::redo()
{
    if (!footprint) return;
    list_component(footprint);
    for (object_data* o : footprint->objects) active_scene->insert_object(o);
    for (node_data* n : nodes) list_node(n);
    revert_links(undo_links);
    set_link(schematic_component, schematic_link_before, footprint, redo_links);
    // The sister gates of a multi-gate part take the new footprint too.
    for (myComponent* g : component_index::current().of_part(footprint->idstamp, schematic_views))
        if (g != schematic_component && g->link != footprint) set_link(g, g->link, footprint, redo_links);
    check_links({footprint}, redo_links);
    done = true;
    // New copper on the board: its ratsnest must not keep pointing at the nodes of a
    // footprint that an undo takes away again.
    raise_view_flags(FLAG_RATSNEST | FLAG_SELECTION_RECT);
}

void add_footprint::undo()
{
    if (!footprint) return;
    revert_links(redo_links);
    footprint->set_selected(0, active_view);
    unlist_nodes(QSet<node_data*>(nodes.begin(), nodes.end()));
    const QList<object_data*> parts = footprint->objects;
    for (int i = parts.size(); i-- > 0;) {
        int place;
        take_out(parts.at(i), &place);
    }
    unlist_components({footprint});
    unlink_partners({footprint}, undo_links);
    done = false;
    raise_view_flags(FLAG_RATSNEST | FLAG_SELECTION_RECT);
}

// --- delete_selection ---

delete_selection::delete_selection()
    : objects(active_view->selected_objects), components(active_view->selected_components),
      nodes(active_view->selected_nodes)
{
    // The library part is the file being edited, never a deletable part of it.
    if (active_view->library_component) components.removeAll(active_view->library_component);
}

delete_selection::~delete_selection()
{
    if (!done) return;
    for (const taken<object_data>& t : taken_free) delete t.record;
    for (const taken<object_data>& t : taken_part_objects) delete t.record;
    for (const taken<myComponent>& t : taken_parts) delete t.record;
    for (const taken<node_data>& t : taken_orphans) delete t.record;
}

void delete_selection::redo()
{
    taken_free = take_out_all(objects);

    revert_links(undo_links);
    taken_parts = unlist_components(QSet<myComponent*>(components.begin(), components.end()));
    QList<myComponent*> gone;
    QList<object_data*> part_objects;
    for (const taken<myComponent>& t : taken_parts) {
        gone.append(t.record);
        part_objects.append(t.record->objects);
    }
    taken_part_objects = take_out_all(part_objects);
    for (myComponent* c : gone) c->set_selected(0, active_view);
    unlink_partners(gone, redo_links);

    rebuild_node_links(nodes);
    QSet<node_data*> orphans;
    for (node_data* n : nodes)
        if (node_is_orphan(n)) orphans.insert(n);
    taken_orphans = unlist_nodes(orphans);
    done = true;
    raise_view_flags(FLAGS_OBJECTS);
}

void delete_selection::undo()
{
    // The reverse of redo, so that every object finds its place in the scene again.
    relist_components(taken_parts);
    revert_links(redo_links); // relinks only to components that are listed
    put_back_all(taken_part_objects, false);
    QList<myComponent*> back;
    for (const taken<myComponent>& t : taken_parts) {
        t.record->set_selected(1, active_view);
        back.append(t.record);
    }
    check_links(back, undo_links);
    put_back_all(taken_free, true);

    rebuild_node_links(nodes);
    relist_nodes(taken_orphans);
    done = false;
    raise_view_flags(FLAGS_OBJECTS | FLAG_SELECTED_NODES);
}

// --- delete_clean_up ---

delete_clean_up::delete_clean_up()
{
    for (object_data* o : active_scene->objects())
        if (o->type == OBJ_WIRE && o->marked) wires.append(o);
}

delete_clean_up::~delete_clean_up()
{
    if (!done) return;
    for (const taken<object_data>& t : taken_wires) delete t.record;
    for (const taken<node_data>& t : taken_orphans) delete t.record;
}

namespace {

// The end nodes of the wires, each once, in the order the wires meet them.
QList<node_data*> end_nodes(const QList<object_data*>& wires)
{
    QList<node_data*> ends;
    ends.reserve(wires.size());
    pointer_index<node_data> seen(2 * wires.size());
    for (const object_data* w : wires)
        for (node_data* n : {w->node1, w->node2})
            if (n && seen.insert(n, 0)) ends.append(n);
    return ends;
}

} // namespace

void delete_clean_up::redo()
{
    taken_wires = take_out_all(wires);
    // Rebuilt once after all the wires went: a node's links depend only on the records
    // that point at it, so this is what rebuilding it after each of its wires gives.
    const QList<node_data*> ends = end_nodes(wires);
    rebuild_node_links(ends);
    QVector<node_data*> orphans;
    for (node_data* n : ends)
        if (node_is_orphan(n)) orphans.append(n);
    taken_orphans = unlist_nodes(orphans);
    done = true;
    raise_view_flags(FLAGS_OBJECTS);
}

void delete_clean_up::undo()
{
    put_back_all(taken_wires, true);
    relist_nodes(taken_orphans);
    rebuild_node_links(end_nodes(wires));
    done = false;
    raise_view_flags(FLAGS_OBJECTS);
}

// --- clipboard_clear ---

clipboard_clear::clipboard_clear() : clipboard_contents(clipboard_serial) {}

void clipboard_clear::redo() {}

void clipboard_clear::undo()
{
    if (clipboard_serial != clipboard_contents) return;
    delete_copy_lists(clipboard);
    ++clipboard_serial;
}
