// Placing library parts and the gates of multi-gate parts (editor/adding_parts.cpp). The
// commands are win_main::actions_add (app/win_main_adding_parts.cpp, which runs the
// dialogs), myGraphicsView::paste_next_gate and myGraphicsView::component_place_gate;
// this header holds what has no class.
#pragma once

#include <QtGlobal>

class myGraphicsView;

// The library component's object list := every object of the view's scene.
void library_component_take_scene(myGraphicsView* view);

// The view goes into the add tool; the add tool is never remembered as the last tool of
// a document kind (a document switch would bring it back with nothing floating).
void set_add_tool(myGraphicsView* view);
// Nothing floats: the view goes back to the select tool, which becomes its remembered one.
void back_to_select(myGraphicsView* view);
// A copy of the last gate of the part on any sheet of the view's host floats as its gate
// `gate`. False when no copy came into the paste buffer.
bool float_missing_gate(myGraphicsView* view, qint32 idstamp, qint32 gate);
