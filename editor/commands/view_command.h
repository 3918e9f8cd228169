// The base of the document's undo commands, and the undo stack of a view that hands
// each command pushed on it the view it acts on.
#pragma once

#include <QUndoCommand>
#include <QUndoStack>

class myGraphicsView;

// A command acts on the view whose undo stack it was pushed on: push sets `view`
// before the command's first redo, and every later undo and redo runs on that stack.
class view_command : public QUndoCommand
{
public:
    myGraphicsView* view = nullptr;
};

class view_undo_stack : public QUndoStack
{
public:
    explicit view_undo_stack(myGraphicsView* owner) : owner(owner) {}
    // Hides QUndoStack::push: a view_command learns its view first.
    void push(QUndoCommand* command)
    {
        if (auto* c = dynamic_cast<view_command*>(command)) c->view = owner;
        QUndoStack::push(command);
    }

private:
    myGraphicsView* owner;
};
