// The commands that change how wires meet at nodes and how many vertices an outline
// has (editor/commands/nodes.cpp). The frame they share: editor/commands/command_frame.h.
//
// A node's links are its terminal and its wire list; a wire's are its node1 and node2.
// Replacing an end means: each end of the wire that is the old node becomes the new one.
#pragma once

#include "editor/commands/view_command.h"
#include "editor/commands/command_frame.h"

#include <QList>
#include <QPoint>
#include <QUndoCommand>
#include <QVector>

struct node_data;
struct object_data;

// Splits a wire in two at a node that an add_node of the same macro has just listed:
// the first part runs from the wire's first node to it, the second from it to the
// wire's second node (the node need not lie on the wire). The constructor makes both
// parts and adds them to the node's wire list, which keeps them in both states. Owns
// the split wire while done, the two parts while undone.
class connection_insert_node : public view_command
{
public:
    connection_insert_node(object_data* wire, node_data* node);
    ~connection_insert_node() override;
    void undo() override;
    void redo() override;

    object_data* first_part() const { return first; }
    object_data* second_part() const { return second; }

private:
    object_data* wire;
    object_data* first;
    object_data* second;
    node_data* node;
    int wire_place = -1;
    int first_end_index = -1;  // the split wire's entry in its first node's wire list
    int second_end_index = -1; // and in its second node's
    bool measured = false;
    bool done = false;
};

// Merges two nodes at one point: the one with the terminal (or else the second) stays,
// the other's wires move to it, a wire that joined the two goes. Both nodes must be
// listed and at most one may have a terminal; otherwise the command does nothing. Owns
// the merged-away node and the joining wire while done.
class join_node : public view_command
{
public:
    join_node(node_data* a, node_data* b);
    ~join_node() override;
    void undo() override;
    void redo() override;

    node_data* kept_node() const { return kept; }
    node_data* merged_node() const { return merged; }
    object_data* joining_wire() const { return joining; }

private:
    void choose();

    node_data* first_node;
    node_data* second_node;
    bool chosen = false;
    node_data* kept = nullptr;
    node_data* merged = nullptr;
    object_data* joining = nullptr;
    // What redo changed, so that undo gives back exactly the links there were, also
    // with several wires between the two nodes or a wire already in the kept list.
    struct moved_wire
    {
        object_data* wire;
        quint8 ends;   // 1: its first end was the merged node, 2: its second end
        bool appended; // redo added it to the kept node's wire list
    };
    QVector<moved_wire> moved;
    int merged_index = -1;
    int joining_place = -1;
    int joining_kept_index = -1;
    int joining_merged_index = -1;
    bool done = false;
};

// Leaves the still wires of a dragged node (those whose moving flag is clear), and its
// terminal when that stays too, on a new node at the same point. Owns the new node
// while undone.
class split_node : public view_command
{
public:
    explicit split_node(node_data* node);
    ~split_node() override;
    void undo() override;
    void redo() override;

    node_data* new_node_record() const { return new_node; }

private:
    node_data* new_node;
    node_data* dragged;
    QList<object_data*> still_wires;
    quint8 terminal_stays = 0;
    QVector<int> wire_indexes; // each still wire's entry in the dragged node's list
    QVector<quint8> wire_ends; // 1: first end replaced, 2: second end
    bool done = false;
};

// Moves the wires of a schematic pin's node that are not selected along with the pin to
// a new node at the same point, so that the pin moves, turns or goes without them.
// Owns the new node while undone.
class disconnect_pin : public view_command
{
public:
    explicit disconnect_pin(object_data* pin);
    ~disconnect_pin() override;
    void undo() override;
    void redo() override;

    node_data* new_node_record() const { return new_node; }

private:
    object_data* pin;
    node_data* new_node = nullptr;
    // The wires that go to the new node, in the order of its list when first done: a
    // later rebuild may reorder that list, which must not pair a wire with another's ends.
    QList<object_data*> moved_wires;
    QVector<int> wire_indexes; // each moved wire's entry in the pin node's list
    QVector<quint8> wire_ends;
    bool done = false;
};

// A vertex inserted into a polyline, polygon or ground-plane outline before the index
// (at the end when the index is the number of vertices).
class pol_insert_node : public view_command
{
public:
    pol_insert_node(object_data* object, int index, qint32 x, qint32 y);
    void undo() override;
    void redo() override;

private:
    object_data* object;
    int index;
    qint32 x;
    qint32 y;
    int inserted_at = -1; // the index redo used, within the outline
};

// The vertex at the index taken out of a polyline, polygon or ground-plane outline; an
// index outside the outline does nothing.
class pol_del_node : public view_command
{
public:
    pol_del_node(object_data* object, int index);
    void undo() override;
    void redo() override;

private:
    object_data* object;
    int index;
    QPoint removed;
    bool valid = false;
};
