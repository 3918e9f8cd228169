// Placing library parts and the gates of multi-gate parts (editor/adding_parts.cpp). The
// commands are win_main::actions_add, myGraphicsView::paste_next_gate and
// myGraphicsView::component_place_gate; this header holds what has no class.
#pragma once

// The library component's object list := every object of the active scene.
void library_component_take_scene();
