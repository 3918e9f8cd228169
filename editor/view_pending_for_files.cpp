// View operations that the file reader and the documents call, whose owners have not
// written them yet. Each goes when its owner's definition arrives.
#include "editor/view.h"

void myGraphicsView::view_zoom_default() {}
void myGraphicsView::view_zoom_all() {}
void myGraphicsView::component_place_gate(myComponent*, bool) {}
