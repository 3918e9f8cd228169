// A view operation that the file reader calls, whose owner has not written it yet; it
// goes when its owner's definition arrives.
#include "editor/view.h"

void myGraphicsView::component_place_gate(myComponent*, bool) {}
