// Operations that the mouse handlers call, whose owners have not written them yet; each
// line goes when its definition arrives in the file of its concept.
#include "app/win_main.h"
#include "editor/view.h"

void myGraphicsView::paste_next_gate() {}
