// The commands that turn and mirror the selection and move a footprint to the other
// side of the board (editor/commands/transform.cpp). The frame they share:
// editor/commands/command_frame.h.
//
// Centres are scene points in 1e-5 inch. A direction of 1 is a quarter turn clockwise
// on screen (scene y grows downwards), 0 anticlockwise; an axis of 1 mirrors about the
// vertical line through the centre, 0 about the horizontal one. Integer arithmetic
// throughout, so a turn and the opposite turn, or two mirrors, give back every
// coordinate exactly.
//
// Objects never move their nodes: a turned pin, pad, via, port or power symbol stays
// on its node because the node is turned by its own rotate_node (or mirrored by its
// mirror_node) in the same macro, and wires follow their nodes when bounded again.
#pragma once

#include "editor/commands/view_command.h"
#include "editor/commands/command_frame.h"

#include <QUndoCommand>
#include <QVector>

class myComponent;
struct node_data;
struct object_data;

// The node's point turned; the node's wires and terminal bounded again. No view flag.
class rotate_node : public view_command
{
public:
    rotate_node(qint32 cx, qint32 cy, node_data* node, quint8 direction);
    void undo() override;
    void redo() override;

private:
    void turn(bool clockwise);
    node_data* node;
    qint32 cx, cy;
    quint8 direction;
};

// The object turned (points, position letter, pad size, schematic text anchor),
// selected and bounded again.
class rotate_obj : public view_command
{
public:
    rotate_obj(qint32 cx, qint32 cy, object_data* object, quint8 direction);
    void undo() override;
    void redo() override;

private:
    void turn(bool clockwise);
    object_data* object;
    qint32 cx, cy;
    quint8 direction;
};

// The component's anchor and each of its objects turned; objects and component
// selected.
class rotate_comp : public view_command
{
public:
    rotate_comp(qint32 cx, qint32 cy, myComponent* component, quint8 direction);
    void undo() override;
    void redo() override;

private:
    void turn(bool clockwise);
    myComponent* component;
    qint32 cx, cy;
    quint8 direction;
};

// The mirror counterparts of the three above; each is its own inverse.
class mirror_node : public view_command
{
public:
    mirror_node(qint32 cx, qint32 cy, node_data* node, quint8 axis);
    void undo() override { redo(); }
    void redo() override;

private:
    node_data* node;
    qint32 cx, cy;
    quint8 axis;
};

class mirror_obj : public view_command
{
public:
    mirror_obj(qint32 cx, qint32 cy, object_data* object, quint8 axis);
    void undo() override { redo(); }
    void redo() override;

private:
    object_data* object;
    qint32 cx, cy;
    quint8 axis;
};

class mirror_comp : public view_command
{
public:
    mirror_comp(qint32 cx, qint32 cy, myComponent* component, quint8 axis);
    void undo() override { redo(); }
    void redo() override;

private:
    myComponent* component;
    qint32 cx, cy;
    quint8 axis;
};

// Moves a footprint to the other side of the board: every object goes to its layer's
// counterpart on the other side (a pad or via spanning layers keeps them) and is
// mirrored left to right about the component's anchor, with the nodes it stands on.
// The anchor stays; no view flag; the selection is not touched. The pusher has taken
// the tracks on the footprint's pads out first. Given several footprints, the command
// does exactly what one such command per footprint would, pushed in the order given,
// but takes all their objects out of the scene and puts them back in one pass.
class change_footprint_side : public view_command
{
public:
    explicit change_footprint_side(myComponent* component);
    explicit change_footprint_side(const QList<myComponent*>& components);
    void undo() override;
    void redo() override;

private:
    static void flip(myGraphicsView* view, myComponent* component);
    QList<myComponent*> components;
    // Where each object stood in the scene before redo, by the order redo took them
    // (footprint by footprint, each in its object order), so that undo puts the list
    // back exactly as it was.
    QVector<int> places;
};

// The counterpart of a layer on the other side of the board; a layer without one
// (Normal, Frame, Wire, Board, Help) is its own.
quint8 layer_flip(quint8 layer);
