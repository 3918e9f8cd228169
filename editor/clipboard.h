// The editor's clipboard and paste buffer (editor/clipboard.cpp): the guard of the
// commands that copy or remove a selection, and the hand-over between the two lists.
#pragma once

// False when a selected object of the active view is an ident or value label. In a
// symbol or footprint file those labels are free objects of the part being edited,
// which the part can't do without.
bool selection_without_ident_value();

// The clipboard's three lists become the paste buffer's (the same records).
void clipboard_from_paste();
