// The editor's program-wide state. There is one set because only the current document
// is ever edited; every operation reads it through the current view.
#pragma once

#include <QColor>
#include <QList>
#include <QPoint>

class myComponent;
struct node_data;
struct object_data;

// A point of the click sequence: the node exactly there (or null) and the point.
struct click_point
{
    node_data* node = nullptr;
    qint32 x = 0;
    qint32 y = 0;
};

// Nodes, components and objects copied together (clipboard, paste buffer).
struct copy_lists
{
    QList<node_data*> nodes;
    QList<myComponent*> components;
    QList<object_data*> objects;
};

struct dynamic_ratsnest_state
{
    quint8 on = 0;
    qint32 x = 0;  // the pad the rubber line points at
    qint32 y = 0;
};

struct clipboard_origin
{
    quint8 file_type = 0;
    quint8 document_kind = 0;
};

extern click_point cursor_point;     // the cursor as the current tool sees it
extern click_point anchor_point;     // the last left click of the running operation
extern click_point previous_anchor;  // the click before anchor_point
extern click_point release_point;    // the cursor point at the last left release
extern QPoint press_point;           // unsnapped scene point of the last right press
extern qint32 click_count;
extern char route_state;             // '?', 'L', 'R', 'B' or 'T'
extern QPoint route_end;
extern QPoint ruler_start;
extern QPoint move_offset;           // offset of the drag in progress
extern quint8 drag_mode;             // 1 Drag Mode, 0 Move Mode
extern quint8 all_layers_edit;       // node editing and snapping on both copper layers
extern quint8 net_highlight;         // marked objects are painted lighter
extern quint8 drc_error_accepted;
extern dynamic_ratsnest_state dynamic_ratsnest;
extern QList<node_data*> dynamic_ratsnest_targets;
extern copy_lists clipboard;
// Counts the changes of the clipboard's contents: whatever fills or empties it adds one,
// so that an undone Cut empties the clipboard only while it holds what the Cut put there.
extern quint32 clipboard_serial;
extern clipboard_origin clipboard_source;
extern copy_lists paste_buffer;
extern char paste_kind;              // 'P' clipboard, 'D' duplicate, 'A' part being added
extern QPoint paste_position;
extern quint8 hit_cycle_index;
extern QColor selection_colour;
extern QColor selection_colour_inverse;
extern QColor selection_colour_translucent;

// The clipboard and the paste buffer own their copies: deletes every record of the
// lists (a component with its objects) and empties them.
void delete_copy_lists(copy_lists& lists);
