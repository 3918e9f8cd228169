// The editor's document window: one per schematic sheet, one for the board of a
// project, one for the single document of a symbol or footprint file, and the hidden
// part preview. It holds the document's model (components, nodes, selections, page,
// title-block texts, undo stack) and paints the document itself: no graphics items.
#pragma once

#include "editor/commands/view_command.h"
#include "editor/editor_state.h"
#include "model/document_data.h"
#include "model/node_data.h"
#include "model/selection_list.h"

#include <QCursor>
#include <QIcon>
#include <QGraphicsView>
#include <QImage>
#include <QIcon>
#include <QList>
#include <QRegion>
#include <QString>
#include <QVector>

#include <memory>

class QLabel;
class QMouseEvent;
class QTransform;
class QWheelEvent;
class myComponent;
class editor_host;
class myGraphicsScene;
struct object_data;
struct paint_state;
struct screen_tiles;

class myGraphicsView : public QGraphicsView, public document_data
{
public:
    // The host answers for the program around the view: the open file's kind and
    // documents, the window (editor/editor_host.h). It outlives the view.
    myGraphicsView(myGraphicsScene* scene, QWidget* parent, bool is_schematic, const QString& name,
                   editor_host* host);
    ~myGraphicsView() override;

    myGraphicsView(const myGraphicsView&) = delete;
    myGraphicsView& operator=(const myGraphicsView&) = delete;

    // The document's scene, not the toolkit's scene() of the view.
    using document_data::scene;

    editor_host* const host;
    // The kind of the open file (file_type_code), as the host says.
    quint8 file_kind() const;

    QLabel* ruler_label = nullptr;
    QCursor zoom_cursor;
    quint8 tool_mode = 0;
    quint8 mouse_moved = 0;
    quint8 ratsnest_dirty = 0;
    quint8 selected_nodes_dirty = 0;
    quint8 modifier_shift = 0;
    quint8 modifier_ctrl = 0;
    quint8 modifier_alt = 0;
    quint8 middle_panning = 0;
    qint32 pan_start[2] = {0, 0};
    qint32 pan_scroll_values[2] = {0, 0};  // vertical, then horizontal
    view_undo_stack undo_stack{this};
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
    // Records being drawn. The view owns each while it is set: code that hands one to
    // an add_object command sets the field to null first, so cancel and the destructor
    // free only what no document holds.
    object_data* pending_wire = nullptr;
    object_data* pending_polyline = nullptr;
    object_data* pending_polygon = nullptr;
    object_data* pending_shape = nullptr;
    object_data* probe_wire = nullptr;
    node_data probe_node1;
    node_data probe_node2;
    quint8 adding_part = 0;
    quint8 adding_single_gate = 0;
    qint32 adding_idstamp = 0;

    // The connection's undo macro is open on undo_stack (from its first committed
    // segment on); view_cancel closes it.
    quint8 route_macro_open = 0;
    // The "Move" macro of a Move-mode drag is open on undo_stack (from the detach at the
    // first step away from the press); the commit or the end of the drag closes it.
    quint8 move_macro_open = 0;

    // Deletes every component (not its objects) and empties the selection lists, the
    // component list and the node list.
    void view_clear_components();

    // --- Tools, cursors and cancel (editor/tool_modes.cpp) ---
    void view_set_mode(quint8 new_tool);
    void view_apply_cursor();
    void view_restore_mode();
    void view_cancel();
    // Forgets the node-edit and component-edit targets under the cursor (the six
    // pointers, edit_on_vertex and edit_vertex); view_cancel does it every time.
    void view_clear_edit_targets();
    void view_make_zoom_cursor();
    // Clears every moving flag of the view's objects, components and nodes.
    void view_reset_moving_flags();
    // Checks the main window's action of the tool (none for 13, "Insert Polygon" for 18).
    void view_check_tool_action(quint8 tool);
    // Ends the polyline, polygon or ground plane being drawn (tools 5, 6 and 18).
    void view_finish_line();

    // --- Swatch of a layer's colour for layer lists (editor/layer_colour_icon.cpp) ---
    // A square of (size - 4) pixels in the layer_table colour of the layer; the view is
    // not used.
    static QIcon layer_colour_icon(const myGraphicsView* view, int layer, int size);

    // --- Selection (editor/selection.cpp) ---
    // Deselects everything of this view, whichever view is active.
    void view_deselect_all();
    // The scene rectangle around the selection, measured again when asked.
    QRect view_selection_rect(bool recompute);
    // Rebuilds selected_nodes from the selected objects and components.
    void view_collect_selected_nodes();
    // Selects every free object and every component; all nodes become selected nodes.
    void view_select_all();
    // The objects under the scene point into the main window's object candidates (one
    // per wire chain), their owners into its component candidates (not emptied here).
    void view_pick(int x, int y);
    // Toggles every hit candidate, then measures the selection again.
    void view_toggle_picked();
    // Toggles every visible free object and component lying wholly inside the band
    // (border included); the band's corners may come in any order.
    void view_rubber_band_toggle(QRect band);
    // The rectangle around this view's selection as last measured, null at first. Each
    // view keeps its own, and view_selection_rect measures it again whenever
    // selection_rect_dirty says it is stale.
    QRect selection_rect_cache;
    // --- Rotation centre (editor/rotate_mirror.cpp) ---
    // Where rotate and mirror turn the selection: a lone component's anchor, else the
    // centre of the selection rectangle, on the grid where the document snaps.
    QPoint view_rotation_center();
    // --- Moving the selection (editor/moving.cpp) ---
    // The moving flags for a drag ('D'), a move ('M'), or all cleared with move_offset
    // ('R', which also closes a Move macro left open).
    void view_set_moving(char letter);
    // What view_set_moving last flagged, for the repaint of a drag step.
    QVector<object_data*> moving_objects;
    // The viewport pixels that a drag step from the offset `from` to move_offset changes:
    // where the moving objects, and the ratsnest lines that end at moving nodes, were
    // drawn and are drawn now, a few pixels wider for the rounding of what they draw.
    QRegion view_drag_step_region(QPoint from) const;
    // Pushes what applies move_offset to the selection: in a "Drag" macro ('D'), or in
    // the "Move" macro of the detach, else one of its own ('M').
    void view_commit_move(char letter);
    // The first step of a Move-mode drag: opens the "Move" macro and cuts the selection
    // loose inside it (once per drag).
    void view_detach_for_move();
    void view_close_move_macro();
    // --- Joining nodes (editor/moving.cpp) ---
    // Joins the node with the first other listed node at exactly its point that it may
    // merge with (one of the two without a terminal, overlapping layers); nothing for a
    // node already merged away.
    void view_join_node(node_data* node);

    // --- Title block (editor/title_block.cpp; fill_title_blocks there too) ---
    void paint_title_block(QPainter* painter, const QTransform* matrix);

    // --- Background and foreground (editor/view_paint.cpp) ---
    // The geometry the running drawing tool's pending object takes for a cursor at the
    // point: the rubber-band end, the polyline's or polygon's last vertex, the circle's
    // or rectangle's box. The preview and the click that commits share it.
    void view_update_pending(const click_point& at);

    // --- Coordinates, grid and snapping (editor/snapping.cpp) ---
    double view_grid_step() const;  // 1e-5 inch, for the current tool
    char view_snap_letter() const;  // 'G', 'N' or 'I'
    QPoint grid_round(int x, int y) const;
    QPoint grid_nearest(int x, int y) const;
    void view_snap_point(int x, int y, QPoint& point, node_data*& node) const;
    void view_click_point(int x, int y);
    void view_track_cursor(int x, int y);
    int view_page_format_index() const;
    // The scene point (internal units) under a viewport position.
    QPoint view_scene_point(const QPointF& viewport_pos) const;

    // --- Coordinate readout of the status bar (editor/coordinate_readout.cpp) ---
    // Writes X and Y for the unsnapped scene point, DX and DY for the running operation.
    void view_show_coordinates(int x, int y);

    // --- Navigation and zoom (editor/navigation.cpp) ---
    static constexpr double schematic_max_scale = 0.02;  // pixels per unit: 2000 per inch
    static constexpr double board_max_scale = 1.0;       // 100000 per inch
    double view_max_scale() const { return is_schematic ? schematic_max_scale : board_max_scale; }
    double view_scale() const { return transform().m11(); }
    bool view_set_scale(double factor);
    bool view_zoom_in();  // about the viewport centre
    bool view_zoom_out();
    bool view_zoom_in(const QPoint& anchor);  // about a viewport pixel
    bool view_zoom_out(const QPoint& anchor);
    void view_pan_up();
    void view_pan_down();
    void view_pan_left();
    void view_pan_right();
    void view_fit_rect(int x1, int y1, int x2, int y2);
    void view_fit_rect_margin(int x1, int y1, int x2, int y2);
    // The rectangle grown by 5% of its width and height on every side, cut toward zero.
    static QRect view_margin_rect(int x1, int y1, int x2, int y2);
    void view_zoom_page();
    void view_zoom_page_width();
    void view_zoom_page_height();
    void view_zoom_default();
    void view_zoom_all();
    void view_zoom_selection();
    QRect view_pixel_rect(const QRect& scene_rect) const;
    // Inclusive test on the normalised rectangle: pixel rectangles keep their vertical
    // extent inverted.
    static bool view_pixel_rect_contains(const QRect& pixel_rect, const QPoint& p);
    // A move without buttons at the cursor, so that what follows the mouse follows a
    // new scale or scroll position.
    void view_send_cursor_move();

    // --- Orphan nodes (editor/orphan_nodes.cpp) ---
    // Takes every node with neither a terminal nor a wire out of the node list (and
    // the node selection) and gives the records, in list order. They are not deleted:
    // an undo command may still point at one, so the caller decides when they go.
    QList<node_data*> view_remove_orphan_nodes();

    // --- Numbered terminals (editor/view_find.cpp) ---
    // The first pin or partpin of this view's scene with the number, or null.
    object_data* view_find_pin(qint32 number) const;
    // The first pad of this view's scene with the number, or null.
    object_data* view_find_pad(qint32 number) const;
    // The first component of the view with the ident, or null (editor/idents.cpp).
    myComponent* view_find_component(const QString& name) const;

    // --- Clipboard (editor/clipboard.cpp) and the paste buffer's drop
    //     (editor/paste_buffer.cpp) ---
    // The paste buffer := copies of the selection (its nodes, free objects, components),
    // taken from the node selection as it stands now, their bounds measured as the
    // document they go to shows them (this one when none is given).
    void view_copy_selection(const myGraphicsView* going_to = nullptr);
    // The paste buffer's records go into the view through undo commands (the commands
    // own them from then on) and become the selection.
    void view_commit_paste();

    // --- Placing parts gate by gate (editor/adding_parts.cpp; paste_next_gate, declared
    //     below, with it) ---
    // Replaces the component's pins by those of its current gate (part), made from its
    // partpins; in the paste buffer, or in this view and the active scene.
    void component_place_gate(myComponent* comp, bool in_paste_buffer);

    // --- Mouse press and release (editor/mouse_press.cpp, editor/mouse_release.cpp)
    //     and move (editor/mouse_move.cpp) ---
    // Pen width (1e-5 inch) of new wires, polylines and unfilled shapes on the active layer.
    qint32 view_active_layer_width() const;
    // A node with a terminal or more than two wires: a split_node on the undo stack, so
    // that what does not move stays on a new node at the old point.
    void view_push_split_node(node_data* node);

    // --- The next gate of a part being added (editor/adding_parts.cpp); the net under
    //     the cursor and its highlight while routing (editor/routing.cpp) ---
    void paste_next_gate();
    int view_net_at_point(QPoint p);
    void net_highlight_mark();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void paintEvent(QPaintEvent* event) override;

public:
    // --- The kept picture (editor/view_paint.cpp) ---
    // A view keeps a picture of its background and document, with the digest of
    // everything that picture was painted from (the view's transformation and size, and
    // model/paint_digest.h), painted when two repaints in a row find the same digest. A
    // repaint whose digest is the picture's lays the picture down and paints only the
    // overlays; any other paints as it always did, except that a repaint of the whole of
    // a board view that showed many objects paints the picture at once, in bands on
    // several threads (kept only where it could have been), and lays it down. Nothing is
    // kept while an operation runs (a drag, a drawing, a floating paste), in the part
    // preview, on a project sheet with its title block, or on a screen of more than one
    // device pixel per pixel.
    static bool view_pictures_kept; // off: every repaint paints everything
    // Set, every view paints its document through this painter instead of the scene's
    // passes (the tests' reference), whole and on one thread, and keeps no picture.
    static void (*view_document_painter)(QPainter* painter, const QTransform* matrix, const paint_state& state);
    // Whether the last repaint laid down the picture kept from an earlier one, for tests.
    bool view_picture_was_shown() const { return picture_shown_last; }
    // Where only some tiles of the view's digest changed (model/paint_digest.h:
    // screen_tiles), the picture is painted again in those tiles alone and kept; off:
    // any change paints the whole picture again, as a change of the whole view does.
    static bool view_pictures_patched;
    // Whether the last repaint painted the kept picture again in its changed tiles, for
    // tests.
    bool view_picture_was_patched() const { return picture_patched_last; }

private:
    QImage picture;
    quint64 picture_key = 0;
    quint64 picture_head = 0; // its view_picture_head, where its digest is cut into tiles
    quint64 picture_candidate = 0; // the digest of the repaint before, painted as always
    bool picture_shown = false;
    bool picture_shown_last = false;
    bool picture_patched_last = false;
    // The selected nodes were collected by the background of the repaint under way: the
    // selection rectangle measured later in it needs no second collection (nothing a
    // repaint does changes the selection or the records' nodes).
    bool nodes_collected_in_paint = false;
    bool in_paint_event = false;
    // The tile digests the picture was painted at, when its digest is cut into tiles.
    std::shared_ptr<screen_tiles> picture_tiles;
    // Where the picture follows the scene's change log instead: the log's position it
    // was painted at (0: it does not).
    quint64 picture_at = 0;
    // Whether the picture of this view follows the scene's change log: a board whose
    // pass draws nothing the log does not tell.
    bool view_picture_follows_changes() const;
    // Whether the repaint shows the whole view and the last whole pass of it listed
    // enough objects for a kept picture to pay (a view of few is painted at once).
    bool view_shows_many_objects(const QRegion& exposed) const;
    // The repaint of a view whose picture follows the log: what changed since the
    // picture was painted is painted again onto it, or the whole when the view did.
    void view_paint_by_changes(QPaintEvent* event, quint64 head);
    // A repaint of part of the view is painted into this image of the viewport's size,
    // clipped to the part, and laid down there: the toolkit's stroker, which clips a
    // line to the device it paints before it steps along it, then sees the device of a
    // whole repaint, and the part shows the pixels a whole repaint has there.
    QImage part_picture;
    bool part_shown = false;
    void view_render_part(const QRegion& region);
    quint64 view_picture_digest(screen_tiles* tiles = nullptr);
    // What view_picture_digest reads but the records: the view's transformation, size,
    // settings and state (model/paint_digest.h: screen_pass_head_digest); 0 where the
    // digest is not cut into tiles.
    quint64 view_picture_head(bool during_operations = false);
    void view_render_picture();
    // The picture painted again in these pixel rectangles only, each as a repaint of
    // that part of the view paints it.
    void view_render_picture_parts(const QVector<QRect>& parts);
    // Whether a repaint of the exposed region paints the picture in bands on several
    // threads: a repaint of the whole viewport of a board, outside any operation, whose
    // last pass showed enough objects.
    bool view_paints_in_bands(const QRegion& exposed);
    void view_update_selection_colours();
    // Whether the background colours cover whatever lies under them.
    bool view_background_opaque() const;
    // The page, fills, origin lines and grid dots under the document.
    void view_paint_background(QPainter* painter, const QRectF& rect);
    // Whether the background shows grid dots: not on the part preview nor on a project
    // sheet, and on a board only while its grid is visible and has a step.
    bool view_grid_shown() const;
    // The document half of the foreground: the scene's screen pass, for the exposed rect.
    void view_draw_document(QPainter* painter, const QRectF& exposed_rect);

    // The foreground's own drawing over the document (editor/view_paint.cpp): ratsnest,
    // tool preview, grips and selection handles, in device pixels.
    void paint_overlays(QPainter* painter, const QTransform* matrix);
    void paint_node_edit_marks(QPainter* painter, const QTransform* matrix);

    // Where a change of scale keeps its scene point: the viewport centre, or a pixel.
    bool scale_anchor_centre = true;
    QPoint scale_anchor_pixel;
    void view_set_anchor_centre() { scale_anchor_centre = true; }
    void view_set_anchor_pixel(const QPoint& p)
    {
        scale_anchor_centre = false;
        scale_anchor_pixel = p;
    }
    bool view_zoom_by(double factor, bool centre, const QPoint& anchor);
    void view_scroll_by(int dx, int dy);
    void view_show_zoom_percent();
};

// The date and page texts of every schematic sheet of the host (editor/title_block.cpp);
// needs no window, so the painters call it always.
void fill_title_blocks(const editor_host& host);
