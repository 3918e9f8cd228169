// The copies of the selection that Cut keeps, not written yet: each moves to
// editor/clipboard.cpp as it is built.
#include "editor/clipboard.h"
#include "editor/view.h"

void myGraphicsView::view_copy_selection() {}
void clipboard_from_paste() {}
