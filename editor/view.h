// The editor's document window: one per schematic sheet, one for the board of a
// project, one for the single document of a symbol or footprint file, and the hidden
// part preview. It holds the document's model (components, nodes, selections, page,
// title-block texts, undo stack) and paints the document itself: no graphics items.
#pragma once

#include "model/node_data.h"

#include <QCursor>
#include <QGraphicsView>
#include <QList>
#include <QString>
#include <QUndoStack>

class QLabel;
class myComponent;
class myGraphicsScene;
struct object_data;

struct layer_flag_set
{
    quint8 visible = 1;    // screen pass
    quint8 printable = 1;  // print pass
    quint8 gerber = 0;     // Gerber output
};

class myGraphicsView : public QGraphicsView
{
public:
    myGraphicsView(myGraphicsScene* scene, QWidget* parent, bool is_schematic, const QString& name);
    ~myGraphicsView() override;

    myGraphicsView(const myGraphicsView&) = delete;
    myGraphicsView& operator=(const myGraphicsView&) = delete;

    QString name;                 // tab text, the document's name in project files
    quint8 is_schematic = 0;      // schematic sheet or symbol file
    quint8 is_preview = 0;        // only part_preview_view
    qint32 origin[2] = {0, 0};    // document origin; coordinates are shown relative to it
    qint32 page_width = 0;
    qint32 page_height = 0;
    layer_flag_set layer_flags[13];
    quint8 active_layer = 0;
    QLabel* ruler_label = nullptr;
    QCursor zoom_cursor;
    quint8 tool_mode = 0;
    quint8 mouse_moved = 0;
    quint8 ratsnest_dirty = 0;
    quint8 selection_rect_dirty = 0;
    quint8 ground_plane_sketch_mode = 0;
    quint8 selected_nodes_dirty = 0;
    quint8 modifier_shift = 0;
    quint8 modifier_ctrl = 0;
    quint8 modifier_alt = 0;
    quint8 middle_panning = 0;
    qint32 pan_start[2] = {0, 0};
    qint32 pan_scroll_values[2] = {0, 0};  // vertical, then horizontal
    QUndoStack undo_stack;
    myComponent* library_component = nullptr;
    QList<myComponent*> components;
    QList<node_data*> nodes;
    QList<object_data*> selected_objects;
    QList<myComponent*> selected_components;
    QList<node_data*> selected_nodes;
    myGraphicsScene* scene = nullptr;
    object_data* edit_wire = nullptr;
    node_data* edit_node = nullptr;
    object_data* edit_ident = nullptr;
    object_data* edit_value = nullptr;
    object_data* edit_pad = nullptr;
    object_data* edit_poly = nullptr;
    quint8 edit_on_vertex = 0;
    qint32 edit_vertex = 0;
    qint32 node_menu_pos[2] = {0, 0};
    qint32 routed_net = 0;
    object_data* pending_wire = nullptr;
    object_data* pending_polyline = nullptr;
    object_data* pending_polygon = nullptr;
    object_data* pending_shape = nullptr;
    object_data* probe_wire = nullptr;
    node_data probe_node1;
    node_data probe_node2;
    object_data* title_texts[6] = {};  // organization, title, doc number, revision, date, page
    quint8 adding_part = 0;
    quint8 adding_single_gate = 0;
    qint32 adding_idstamp = 0;

    // Deletes every component (not its objects) and empties the selection lists, the
    // component list and the node list.
    void view_clear_components();

    // --- Owned by the navigation and the gate placement; do-nothing until they land
    //     (editor/view_pending_for_files.cpp) ---
    void view_zoom_default();
    void view_zoom_all();
    void component_place_gate(myComponent* comp, bool in_paste_buffer);
};
