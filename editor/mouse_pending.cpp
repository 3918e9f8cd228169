// Operations that the mouse handlers call, whose owners have not written them yet; each
// line goes when its definition arrives in the file of its concept.
#include "app/win_main.h"
#include "editor/paste_pending.h"
#include "editor/view.h"

void myGraphicsView::view_commit_paste() {}
int myGraphicsView::view_net_at_point(QPoint) { return 0; }
void myGraphicsView::net_highlight_mark() {}
void paste_move_to(int, int, bool) {}
void paste_renumber() {}
int win_main::first_free_pin_number(bool) { return 1; }
int win_main::first_free_pad_number(bool) { return 1; }
