// A committed move, turn or mirror of a selection as one command
// (editor/commands/selection_transform.cpp). The frame it shares with the others:
// editor/commands/command_frame.h.
//
// Each step is what one command of move_select.h or transform.h does to its record, in
// the order the steps were added: a node shifted or turned (connection_move_node,
// rotate_node, mirror_node), an object (move_obj, rotate_obj, mirror_obj), a component
// (move_comp, rotate_comp, mirror_comp), an object selected (select_obj). Redo runs the
// steps in that order and undo in the reverse order, exactly as a macro of those
// commands would, with one difference in the work, not the result: every object the
// steps change is bounded once, after all of them, and every component of those objects
// once after that, where the commands one after the other bound a track at each of its
// ends and a pad with its node and again with its footprint. A bound depends only on
// the record and what it stands on, so the last bounding is the only one that stays.
#pragma once

#include "editor/commands/command_frame.h"
#include "editor/commands/view_command.h"

#include <QtGlobal>

#include <vector>

class myComponent;
struct node_data;
struct object_data;

class selection_transform : public view_command
{
public:
    enum transform_kind : quint8 {
        MOVE,   // shifted by (a, b)
        TURN,   // a quarter turn about (a, b), clockwise when the flag is set
        MIRROR, // mirrored about the line through (a, b), vertical when the flag is set
    };
    selection_transform(transform_kind kind, qint32 a, qint32 b, quint8 flag = 0);

    void add_node(node_data* node);
    void add_object(object_data* object);
    void add_component(myComponent* component);
    // Selected only (a wire or via that follows its nodes in a move).
    void add_selection(object_data* object);
    bool is_empty() const { return steps.empty(); }
    // The objects the steps added so far select when they run (their own records, the
    // objects of their components), once or more each.
    std::vector<object_data*> objects_selected() const;

    void undo() override;
    void redo() override;

private:
    enum step_kind : quint8 { NODE, OBJECT, COMPONENT, SELECTION };
    struct step
    {
        step_kind what;
        void* record;
    };
    void run(bool forward);

    std::vector<step> steps;
    transform_kind kind;
    qint32 a, b;
    quint8 flag;
};
