// The commands that bring records into a document or take them out
// (editor/commands/add_delete.cpp). The frame they share: editor/commands/command_frame.h.
#pragma once

#include "editor/commands/view_command.h"
#include "editor/commands/command_frame.h"

#include <QList>
#include <QUndoCommand>

class myComponent;
struct node_data;
struct object_data;

// Lists a new node and adds it to the node selection. The objects pushed after it link
// themselves to it. Owns the node while undone.
class add_node : public view_command
{
public:
    explicit add_node(node_data* node);
    ~add_node() override;
    void undo() override;
    void redo() override;

private:
    node_data* node;
    bool done = false;
};

// Brings a free object into the scene, selected; a wire joins the wire lists of its two
// nodes, a pin, pad, via, port or power object becomes its node's terminal (undo gives
// the node back the terminal it had). Owns the object while undone.
class add_object : public view_command
{
public:
    explicit add_object(object_data* object);
    ~add_object() override;
    void undo() override;
    void redo() override;

private:
    object_data* object;
    object_data* replaced_terminal = nullptr;
    bool done = false;
};

// Lists a component and brings its objects into the scene; its terminals stand on their
// nodes. The pusher adds the nodes of its pins and selects. Owns the component, with
// its objects, while undone.
class add_component : public view_command
{
public:
    explicit add_component(myComponent* component);
    ~add_component() override;
    void undo() override;
    void redo() override;

private:
    myComponent* component;
    QVector<object_data*> replaced_terminals; // per object of the component
    commands::link_changes redo_links;
    commands::link_changes undo_links;
    bool done = false;
};

// The netlist update's new footprint for a schematic component: the constructor takes
// the first component of the part preview with its objects and nodes (the preview keeps
// whatever else it holds), gives it the schematic part's ident, value, footprint file
// and idstamp and links the two both ways. Redo lists it on the current board with its
// objects and nodes and links the part's sister gates to it as well; undo takes it out
// again and gives the gates back the links they had before. Owns the footprint, its objects and its nodes while undone. With
// nothing loaded in the preview the command does nothing.
class add_footprint : public view_command
{
public:
    explicit add_footprint(myComponent* schematic_component);
    ~add_footprint() override;
    void undo() override;
    void redo() override;

    myComponent* footprint_record() const { return footprint; }

private:
    void take_from_preview();

    myComponent* footprint = nullptr;
    myComponent* schematic_component;
    QList<node_data*> nodes;
    myComponent* schematic_link_before = nullptr;
    commands::link_changes redo_links;
    commands::link_changes undo_links;
    bool captured = false;
    bool done = false;
};

// Takes the selection out: the selected free objects, the selected components with
// their objects, and the selected nodes left without terminal and wires (the pusher
// makes selected_nodes current first), as they are at the push. Undo brings all of it back, selected. Owns what
// its last redo took out while done. The library part of a symbol or footprint file is
// never taken.
class delete_selection : public view_command
{
public:
    delete_selection();
    ~delete_selection() override;
    void undo() override;
    void redo() override;

private:
    QList<object_data*> objects;
    QList<myComponent*> components;
    QList<node_data*> nodes;
    commands::taken_objects taken_free;
    commands::taken_components taken_parts;
    commands::taken_objects taken_part_objects;
    commands::taken_nodes taken_orphans;
    commands::link_changes redo_links;
    commands::link_changes undo_links;
    bool captured = false;
    bool done = false;
};

// Takes out the wires of its view's scene whose marked flag is set (at the push) (the tracks that a
// deletion leaves hanging) and the end nodes left without terminal and wires. Owns them
// while done.
class delete_clean_up : public view_command
{
public:
    delete_clean_up();
    // The same when the pusher has those wires at hand, in scene order.
    explicit delete_clean_up(const QList<object_data*>& marked_wires);
    ~delete_clean_up() override;
    void undo() override;
    void redo() override;

private:
    QList<object_data*> wires;
    commands::taken_objects taken_wires;
    commands::taken_nodes taken_orphans;
    bool captured = false;
    bool done = false;
};

// The last step of a Cut: redo does nothing; undo empties the clipboard (deleting the
// copies it holds), but only while it still holds what the Cut put there.
class clipboard_clear : public view_command
{
public:
    clipboard_clear();
    void undo() override;
    void redo() override;

private:
    quint32 clipboard_contents; // clipboard_serial when the Cut had filled it
};
