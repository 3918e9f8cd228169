#include "editor/commands/add_delete.h"

#include "editor/commands/component_index.h"
#include "editor/editor_state.h"
#include "editor/editor_host.h"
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
    list_node(view, node);
    view->selected_nodes.append(node);
    done = true;
    raise_view_flags(view, FLAG_SELECTION_RECT | FLAG_SKETCH_MODE);
}

void add_node::undo()
{
    unlist_node(view, node);
    done = false;
    raise_view_flags(view, FLAG_SELECTION_RECT | FLAG_SKETCH_MODE);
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
    object->set_selected(1, view);
    object->update_bounds(view, view->file_kind());
    view->scene->insert_object(object);
    done = true;
    raise_view_flags(view, FLAGS_OBJECTS);
}

void add_object::undo()
{
    if (object->type == OBJ_WIRE) unlink_wire(object);
    stand_down(object, replaced_terminal);
    int place;
    take_out(view, object, &place);
    done = false;
    raise_view_flags(view, FLAGS_OBJECTS);
}

// --- add_component ---

add_component::add_component(myComponent* component_) : component(component_) {}

add_component::~add_component()
{
    if (!done) delete_component(view, component);
}

void add_component::redo()
{
    list_component(view, component);
    revert_links(view, undo_links);
    const QList<object_data*> parts = component->objects;
    replaced_terminals.resize(parts.size());
    for (int i = 0; i < parts.size(); ++i) {
        view->scene->insert_object(parts.at(i));
        replaced_terminals[i] = stand_up(parts.at(i));
    }
    check_links(view, {component}, redo_links);
    done = true;
    raise_view_flags(view, FLAGS_OBJECTS);
}

void add_component::undo()
{
    revert_links(view, redo_links);
    component->set_selected(0, view);
    const QList<object_data*> parts = component->objects;
    for (int i = parts.size(); i-- > 0;) {
        if (i < replaced_terminals.size()) stand_down(parts.at(i), replaced_terminals.at(i));
        int place;
        take_out(view, parts.at(i), &place);
    }
    unlist_components(view, QList<myComponent*>{component});
    unlink_partners(view, {component}, undo_links);
    done = false;
    raise_view_flags(view, FLAGS_OBJECTS);
}

// --- add_footprint ---

add_footprint::add_footprint(myComponent* schematic) : schematic_component(schematic) {}

// At the push, which runs the first redo: the footprint leaves the host's part preview.
void add_footprint::take_from_preview()
{
    myComponent* const schematic = schematic_component;
    myGraphicsView* const part_preview_view = view->host->part_preview_view();
    myGraphicsScene* const part_preview_scene = part_preview_view ? part_preview_view->scene : nullptr;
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
    delete_component(view, footprint);
    qDeleteAll(nodes);
}

void add_footprint::redo()
{
    if (!captured) {
        captured = true;
        take_from_preview();
    }
    if (!footprint) return;
    list_component(view, footprint);
    for (object_data* o : footprint->objects) view->scene->insert_object(o);
    for (node_data* n : nodes) list_node(view, n);
    revert_links(view, undo_links);
    set_link(view, schematic_component, schematic_link_before, footprint, redo_links);
    // The sister gates of a multi-gate part take the new footprint too.
    for (myComponent* g : component_index::current(view).of_part(footprint->idstamp, view->host->schematic_views()))
        if (g != schematic_component && g->link != footprint) set_link(view, g, g->link, footprint, redo_links);
    check_links(view, {footprint}, redo_links);
    done = true;
    // New copper on the board: its ratsnest must not keep pointing at the nodes of a
    // footprint that an undo takes away again.
    raise_view_flags(view, FLAG_RATSNEST | FLAG_SELECTION_RECT);
}

void add_footprint::undo()
{
    if (!footprint) return;
    revert_links(view, redo_links);
    footprint->set_selected(0, view);
    unlist_nodes(view, QSet<node_data*>(nodes.begin(), nodes.end()));
    const QList<object_data*> parts = footprint->objects;
    for (int i = parts.size(); i-- > 0;) {
        int place;
        take_out(view, parts.at(i), &place);
    }
    unlist_components(view, QList<myComponent*>{footprint});
    unlink_partners(view, {footprint}, undo_links);
    done = false;
    raise_view_flags(view, FLAG_RATSNEST | FLAG_SELECTION_RECT);
}

// --- delete_selection ---

delete_selection::delete_selection() = default;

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
    // The selection is the one of the view at the push, which runs the first redo.
    if (!captured) {
        captured = true;
        objects = view->selected_objects;
        components = view->selected_components;
        nodes = view->selected_nodes;
        // The library part is the file being edited, never a deletable part of it.
        if (view->library_component) components.removeAll(view->library_component);
    }
    taken_free = take_out_all(view, objects);

    revert_links(view, undo_links);
    taken_parts = unlist_components(view, components);
    QList<myComponent*> gone;
    QList<object_data*> part_objects;
    for (const taken<myComponent>& t : taken_parts) {
        gone.append(t.record);
        part_objects.append(t.record->objects);
    }
    taken_part_objects = take_out_all(view, part_objects);
    for (myComponent* c : gone) c->set_selected(0, view);
    unlink_partners(view, gone, redo_links);

    rebuild_node_links_near(view, nodes);
    QVector<node_data*> orphans;
    for (node_data* n : nodes)
        if (node_is_orphan(n)) orphans.append(n);
    taken_orphans = unlist_nodes(view, orphans);
    done = true;
    raise_view_flags(view, FLAGS_OBJECTS);
}

void delete_selection::undo()
{
    // The reverse of redo, so that every object finds its place in the scene again.
    relist_components(view, taken_parts);
    revert_links(view, redo_links); // relinks only to components that are listed
    put_back_all(view, taken_part_objects, false);
    QList<myComponent*> back;
    for (const taken<myComponent>& t : taken_parts) {
        t.record->set_selected(1, view);
        back.append(t.record);
    }
    check_links(view, back, undo_links);
    put_back_all(view, taken_free, true);

    QList<object_data*> returned;
    returned.reserve(taken_free.size() + taken_part_objects.size());
    for (const taken<object_data>& t : taken_free) returned.append(t.record);
    for (const taken<object_data>& t : taken_part_objects) returned.append(t.record);
    rebuild_node_links_near(view, nodes, returned);
    relist_nodes(view, taken_orphans);
    done = false;
    raise_view_flags(view, FLAGS_OBJECTS | FLAG_SELECTED_NODES);
}

// --- delete_clean_up ---

delete_clean_up::delete_clean_up() = default;

delete_clean_up::delete_clean_up(const QList<object_data*>& marked_wires)
    : wires(marked_wires), captured(true)
{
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
    if (!captured) {
        captured = true;
        for (object_data* o : view->scene->objects())
            if (o->type == OBJ_WIRE && o->marked) wires.append(o);
    }
    taken_wires = take_out_all(view, wires);
    // Rebuilt once after all the wires went: a node's links depend only on the records
    // that point at it, so this is what rebuilding it after each of its wires gives.
    const QList<node_data*> ends = end_nodes(wires);
    rebuild_node_links_near(view, ends);
    QVector<node_data*> orphans;
    for (node_data* n : ends)
        if (node_is_orphan(n)) orphans.append(n);
    taken_orphans = unlist_nodes(view, orphans);
    done = true;
    raise_view_flags(view, FLAGS_OBJECTS);
}

void delete_clean_up::undo()
{
    put_back_all(view, taken_wires, true);
    relist_nodes(view, taken_orphans);
    rebuild_node_links_near(view, end_nodes(wires), wires);
    done = false;
    raise_view_flags(view, FLAGS_OBJECTS);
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
