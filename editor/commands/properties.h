// The commands that change values of records in place, without adding, removing or
// moving anything (editor/commands/properties.cpp). The frame they share:
// editor/commands/command_frame.h.
//
// Each holds the values to put in; redo swaps them with the record's, so that the
// command then holds the old ones, and undo is the same swap. Repeated undo and redo
// alternate between the two sets without loss.
//
// The property dialogs never change a document: after an accept they keep the values
// the record is to have in a result record below, and the opening slot pushes the
// command with it only when the result differs from the record. A dialog starts its
// result from the record (the `of` functions) and changes what the user edited, so that
// every value it does not show (the direction of a power symbol, the gate number of a
// partpin) stays as the record has it.
#pragma once

#include "editor/commands/view_command.h"
#include "editor/commands/command_frame.h"
#include "model/scene.h"

#include <QString>
#include <QUndoCommand>

class myComponent;
class myGraphicsView;
struct node_data;
struct object_data;

// --- Results of the property dialogs ---

// What the object property dialog leaves after an accept: every value of the object
// that change_obj_prop puts in, also those that its kind does not use.
struct object_prop_result
{
    double penwidth = 0.0;  // ground plane: the spacing around its fill
    quint8 fillpolygon = 0; // power symbol: its name is shown
    QString text;           // text or name
    qint8 font_height = 0;
    quint8 bold = 0;
    quint8 italic = 0;
    char textposition = 0; // a position letter; a power symbol's direction
    qint8 shape = 0;
    qint32 width = 0; // ground plane: the grid pitch
    qint32 height = 0;
    qint32 drill = 0; // partpin: its gate number
    quint8 layerfrom = 0;
    quint8 layerto = 0;
    qint32 number = 0;
    quint8 textmirror = 0;

    // The object's own values: a result nothing has been changed in yet.
    static object_prop_result of(const object_data* object);
    // Any value differs from the object's (win_object_prop::is_changed).
    bool differs_from(const object_data* object) const;
    // Every value into the object. A result the dialog made on that object holds the
    // object's own value wherever the kind's page edits nothing, so the object takes
    // exactly what its kind's page set: how an insertion tool's new object takes the
    // dialog's values.
    void apply_to(object_data* object) const;
    // Every value exchanged with the object's: change_obj_prop's redo and undo.
    void swap_with(object_data* object);
};

// What the component property dialog leaves after an accept.
struct component_prop_result
{
    myComponent* component = nullptr;
    QString alias;
    QString ident;
    QString value;
    quint8 pinnumbervisible = 1;
    quint8 pinnamevisible = 1;
    QString ungatedpins;   // "pin;net;..."
    QString devices;       // "device;footprint;..."
    QString footprintlink; // footprint file below the footprint library

    static component_prop_result of(myComponent* component);
    // Any value differs from the component's (win_component_prop::is_changed).
    bool differs_from(const myComponent* component) const;
};

// What the page dialog of a schematic sheet leaves after an accept.
struct page_result
{
    qint32 page_width = 0; // 1e-5 inch
    qint32 page_height = 0;
    QString organization;
    QString title;
    QString document_number;
    QString revision;

    // The view's page and its first four title texts (empty where it has none).
    static page_result of(const myGraphicsView* view);
    bool differs_from(const myGraphicsView* view) const;
};

// --- Commands ---

// Swaps fifteen properties of one object with the dialog's result, then selects it and
// updates its bounds. An object whose layers change keeps its place among the objects of
// its layer in the scene's list only as far as the list allows: it moves behind the
// objects of its new layer, so that every walk of the scene finds it there, and its undo
// puts it back exactly where it stood. An object of a component is not selected on its
// own: the component's selection shows it, and a flag on it alone would outlive every
// deselection.
class change_obj_prop : public view_command
{
public:
    change_obj_prop(object_data* object, const object_prop_result& values);
    void undo() override;
    void redo() override;

private:
    void swap_values();
    void finish();

    object_data* object;
    object_prop_result values;
    scene_place place; // where the last redo took the object from in the scene's list
};

// Swaps one object's pen width, then selects it and updates its bounds.
class change_wire_width : public view_command
{
public:
    change_wire_width(object_data* object, double width);
    void undo() override;
    void redo() override;

private:
    void swap_width();

    object_data* object;
    double width;
};

// Swaps the net of a board node (the net a pad's node keeps in the project file). The
// ratsnest is drawn from these nets, so it is marked for rebuilding.
class change_pad_net_id : public view_command
{
public:
    change_pad_net_id(qint32 net, node_data* node);
    void undo() override;
    void redo() override;

private:
    void swap_net();

    node_data* node;
    qint32 net;
};

// Swaps a footprint's ident and value, then updates the bounds of its ident and value
// labels, whose texts come from the component.
class change_component_ident_and_value : public view_command
{
public:
    change_component_ident_and_value(myComponent* component, const QString& ident, const QString& value);
    void undo() override;
    void redo() override;

private:
    void swap_values();

    myComponent* component;
    QString ident;
    QString value;
};

// Swaps the properties of a placed component, or of the library part of a symbol or
// footprint file, with the dialog's result; the other gates of a multi-gate part take
// the same values. In a symbol or footprint file the ident is the alias followed by
// "***" after a redo and the ident the part had after an undo. Text "Change Component
// Properties".
class change_component_prop : public view_command
{
public:
    explicit change_component_prop(const component_prop_result& values);
    void undo() override;
    void redo() override;

private:
    void swap_values();

    component_prop_result values;
    bool done = false;
};

// Swaps the page size of its view and the texts of its first four title texts
// (organization, title, document number, revision); the date and the page texts stay.
// Text "Change Page and Labelling Properties".
class change_page_and_labelling : public view_command
{
public:
    explicit change_page_and_labelling(const page_result& values);
    void undo() override;
    void redo() override;

private:
    void swap_values();

    page_result values;
};
