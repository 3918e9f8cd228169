// The commands a committed move or drag pushes (editor/commands/move_select.cpp): an
// object, a component, a connection node or one vertex shifted by an offset, and the
// selection of objects that follow their nodes instead of moving. The frame they
// share: editor/commands/command_frame.h.
//
// Offsets are exact integers in 1e-5 inch, applied the same in both directions, so
// any sequence of undo and redo over moves gives back coordinates bit for bit.
#pragma once

#include "editor/commands/view_command.h"
#include "editor/commands/command_frame.h"

#include <QUndoCommand>

class myComponent;
struct node_data;
struct object_data;

// A free object or a component's label shifted (point1, point2, every vertex; a ground
// plane's hatch stays until it is filled again), selected and bounded. A label's
// component is marked selected, without its other objects.
class move_obj : public view_command
{
public:
    move_obj(qint32 dx, qint32 dy, object_data* object);
    void undo() override;
    void redo() override;

private:
    void shift(qint32 x, qint32 y);
    object_data* object;
    qint32 dx, dy;
};

// The anchor and every object of the component shifted; objects and component selected.
class move_comp : public view_command
{
public:
    move_comp(qint32 dx, qint32 dy, myComponent* component);
    void undo() override;
    void redo() override;

private:
    void shift(qint32 x, qint32 y);
    myComponent* component;
    qint32 dx, dy;
};

// The node's point shifted; its terminal and wires bounded again. The terminal itself is
// moved by its own command, or by nothing when its position comes from the node.
class connection_move_node : public view_command
{
public:
    connection_move_node(qint32 dx, qint32 dy, node_data* node);
    void undo() override;
    void redo() override;

private:
    void shift(qint32 x, qint32 y);
    node_data* node;
    qint32 dx, dy;
};

// One vertex of a polyline, polygon or ground-plane outline shifted. The index is that
// of the outline when the command was pushed; the stack's order gives the outline that
// shape whenever the command runs. An index outside the outline does nothing.
class pol_move_node : public view_command
{
public:
    pol_move_node(qint32 dx, qint32 dy, object_data* object, int index);
    void undo() override;
    void redo() override;

private:
    void shift(qint32 x, qint32 y);
    object_data* object;
    int index;
    qint32 dx, dy;
};

// Selects an object that follows its nodes in a move (a wire, a via's wires), so that it
// is selected again after the move, its undo and its redo, although the undo driver
// deselects everything first.
class select_obj : public view_command
{
public:
    explicit select_obj(object_data* object);
    void undo() override { redo(); }
    void redo() override;

private:
    object_data* object;
};
