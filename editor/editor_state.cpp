/*
 * Gives the editor's shared globals their storage and starting values, and frees the records held
 * by the copy lists among them.
 */
#include "editor/editor_state.h"

#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"

click_point cursor_point;
click_point anchor_point;
click_point previous_anchor;
click_point release_point;
QPoint press_point;
qint32 click_count = 0;
char route_state = '?';
QPoint route_end;
QPoint ruler_start;
// While this is null, the next step of a selection drag repaints the whole view.
QPoint move_offset;
quint8 drag_mode = 1;
quint8 all_layers_edit = 1;
quint8 net_highlight = 0;
quint8 drc_error_accepted = 0;
dynamic_ratsnest_state dynamic_ratsnest;
QList<node_data*> dynamic_ratsnest_targets;
copy_lists clipboard;
quint32 clipboard_serial = 0;
clipboard_origin clipboard_source;
copy_lists paste_buffer;
char paste_kind = 0;
QPoint paste_position;
quint8 hit_cycle_index = 0;
QColor selection_colour;
QColor selection_colour_inverse;
QColor selection_colour_translucent;

// Leaves clipboard_serial alone, so a caller emptying the clipboard must count that change itself.
void delete_copy_lists(copy_lists& lists)
{
    // Objects go first: their lists are reached through the components, which the next line frees.
    for (myComponent* c : lists.components) qDeleteAll(c->objects);
    qDeleteAll(lists.components);
    qDeleteAll(lists.objects);
    qDeleteAll(lists.nodes);
    // qDeleteAll leaves the freed pointers in the lists; clearing them prevents a second delete.
    lists.components.clear();
    lists.objects.clear();
    lists.nodes.clear();
}
