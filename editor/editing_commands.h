// The editing commands of the document menus, on the view they are handed. The main
// window's slots (app/win_main_editing.cpp) gather the current graphic document and the
// action's text, and call them; each does nothing without a view.
#pragma once

#include <QString>

class editor_host;
class myComponent;
class myGraphicsView;
struct node_data;

// --- Delete and Cut (editor/deleting.cpp); Copy, Paste and Duplicate (editor/clipboard.cpp) ---
void edit_delete(myGraphicsView* view);
void edit_cut(myGraphicsView* view);
void edit_copy(myGraphicsView* view);
void edit_paste(myGraphicsView* view);
void edit_duplicate(myGraphicsView* view);

// --- The node-edit menu (editor/node_editing.cpp), as one step titled so ---
void edit_node_insert(myGraphicsView* view, const QString& title);
void edit_node_delete(myGraphicsView* view, const QString& title);

// --- Rotate, mirror and board side (editor/rotate_mirror.cpp), as one step titled so ---
// The selection turned (clockwise 1) or mirrored (left-right 1) about its centre.
void rotate_selection(myGraphicsView* view, const QString& title, quint8 clockwise);
void mirror_selection(myGraphicsView* view, const QString& title, quint8 left_right);
// The ident or value label under edit turned about its own position.
void turn_edited_label(myGraphicsView* view, const QString& title, quint8 clockwise);
// The selected footprints moved to the other side of the board.
void change_selection_side(myGraphicsView* view, const QString& title);

// --- Idents of new parts and numbers of new pins and pads (editor/idents.cpp) ---
// With include_paste the paste buffer's parts, pins and pads count as used too.
bool ident_is_free(const editor_host& host, const QString& name, bool include_paste);
// The prefix followed by the first number from 1 that makes a free ident.
QString first_free_ident(const editor_host& host, const QString& prefix, bool include_paste);
// The first number from 1 that no pin or partpin (pad) of the view's scene has.
int first_free_pin_number(const myGraphicsView* view, bool include_paste);
int first_free_pad_number(const myGraphicsView* view, bool include_paste);
// The first graphic view of the kind holding a component with the ident, or null.
myGraphicsView* find_view_with_ident(const editor_host& host, const QString& name, bool schematic);

// --- Routing (editor/connection.cpp) ---
// The segment from the click before to the last click, committed into the view's
// running connection; false when it was refused (a question answered Step Backward).
bool connection_add_segment(myGraphicsView* view);
bool connection_check_junction(myGraphicsView* view, node_data* node);
void connection_finish_here(myGraphicsView* view);
void connection_finish_on_via(myGraphicsView* view);
// Ends the polyline, polygon or ground plane being drawn.
void line_exit(myGraphicsView* view);
