// One drawing object of a document: wires and tracks, graphic lines and shapes, texts,
// the ident and value labels of components, pins, pads, vias, ports, power symbols and
// ground planes. A plain record; the kind is the type code, and every subsystem
// switches on it. The document's scene owns the record.
#pragma once

#include "model/live_counter.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

class QImage;
class QPainter;
class QTransform;
class myComponent;
class scene_index;
struct document_data;
struct fill_context;
struct node_data;
struct paint_state;
struct pick_view;

// An object's entry in the spatial index of the scene that lists it (model/scene_index.h).
// A copy of an object is in no index, and an object destroyed while indexed leaves it.
struct scene_index_link
{
    scene_index* index = nullptr;
    qint32 slot = -1;

    scene_index_link() = default;
    scene_index_link(const scene_index_link&) {}
    scene_index_link& operator=(const scene_index_link&) { return *this; }
    ~scene_index_link();
};

// Kinds; the file element of a kind is its name.
enum object_type : quint8 {
    OBJ_WIRE = 0,
    OBJ_POLYLINE = 1,
    OBJ_ELLIPSE = 2,
    OBJ_RECTANGLE = 3,
    OBJ_POLYGON = 4,
    OBJ_TEXT = 5,
    OBJ_IDENT = 6,
    OBJ_VALUE = 7,
    OBJ_PIN = 8,
    OBJ_PAD = 9,
    OBJ_VIA = 10,
    OBJ_PORT = 11,
    OBJ_POWER = 12,
    OBJ_GROUNDPLANE = 13,
    // One edge of the outline being node-edited; set only for one hit test or one
    // paint of that edge, never stored.
    OBJ_EDGE = 14,
    OBJ_PARTPIN = 15,
};

enum pin_shape : qint8 { PIN_NONE = 0, PIN_LINE = 1, PIN_CLOCK = 2, PIN_DOT = 3, PIN_DOT_CLOCK = 4 };
enum port_shape : qint8 { PORT_GENERIC = 0, PORT_INPUT = 1, PORT_OUTPUT = 2, PORT_BIDIRECTIONAL = 3 };
enum power_shape : qint8 {
    POWER_GROUND = 0,
    POWER_SIGNAL_GROUND = 1,
    POWER_EARTH = 2,
    POWER_CIRCLE = 3,
    POWER_BAR = 4,
};
enum pad_shape : qint8 { PAD_ROUND = 0, PAD_RECTANGLE = 1, PAD_ROUNDED_RECTANGLE = 2 };
enum groundplane_style : qint8 { PLANE_FULL = 0, PLANE_MEDIUM = 1, PLANE_THIN = 2 };

// position_letter values are stored as the letters themselves.
constexpr char POS_TOP = 'T';
constexpr char POS_LEFT = 'L';
constexpr char POS_RIGHT = 'R';
constexpr char POS_BOTTOM = 'B';

struct object_data
{
    explicit object_data(quint8 kind);

    // The fields are laid out widest first, so that the record, of which a large board
    // holds hundreds of thousands, carries no padding between them.
    myComponent* owner = nullptr;
    node_data* node1 = nullptr;  // wire start; the node a terminal stands on
    node_data* node2 = nullptr;  // wire end
    QVector<QPoint> points;      // polyline / polygon vertices, ground-plane outline
    QVector<QPoint> lines;       // ground-plane hatch, two points per segment
    double penwidth = 0.0;       // ground plane: the spacing kept around its fill
    QString text;
    scene_index_link index_link;
    qint32 number = 0;  // pin, partpin or pad number
    qint32 net_id = 0;  // board net: 0 none, -1 a conflict
    qint32 island = -1; // copper island, -1 none
    QPoint point1;               // position; a wire's cached node1 point
    QPoint point2;               // a wire's cached node2 point
    qint32 width = 0;            // ground plane: the grid pitch
    qint32 height = 0;
    qint32 drill = 0;            // partpin: its gate number
    QRect bounds;                // null (0, 0, -1, -1) until bounded
    QPoint text_origin;
    QPoint number_origin;
    qint32 selection_slot = -1; // its place in the view's selected_objects (model/selection_list.h)
    quint8 type;
    quint8 selected = 0;
    quint8 layerfrom = 0;
    quint8 layerto = 0;
    quint8 moving = 0;           // drawn and boxed shifted by move_offset
    qint8 font_height = 0;       // one glyph unit is font_height * 60 length units
    quint8 bold = 0;
    quint8 italic = 0;
    qint8 shape = 0;             // pin / pad / port / power shape, plane style
    quint8 fillpolygon = 0;      // power symbol: the name is shown
    char textposition = 0;       // a position letter
    quint8 marked = 0;
    quint8 textmirror = 0;

    OSTREL_COUNT_LIVE(object_data);

    // Bounds while dragged follow the move offset (the drag's shift in scene units).
    QRect display_rect(const QPoint& move_offset) const;
    // Whether the layer range overlaps a..b; always true for a pin.
    bool on_layers(qint8 a, qint8 b) const;
    // The visible flag of the first visible layer of the object in the document, or 0;
    // 0 without a document.
    quint8 is_visible(const document_data* document) const;
    // Keeps selected and the document's selection list in step; marks the document's
    // selection box stale. Without a document only the flag changes.
    void set_selected(quint8 flag, document_data* document);

    // --- Geometry and bounds (model/object_geometry.cpp) ---
    // Recomputes bounds, and with them text_origin, number_origin, a wire's cached ends
    // and an ident's or value's text; then the owner's bounds. Texts are laid out as in
    // the document (schematic or board); pins and partpins follow the file kind (a
    // file_type_code), and in a symbol file the document's library_component. A null
    // document counts as a board document with no library component.
    void update_bounds(const document_data* document, quint8 file_kind);
    // The same without the owner's bounds, for a caller that bounds many objects of one
    // component and the component once after them.
    void update_own_bounds(const document_data* document, quint8 file_kind);
    // The area the object lies on, for look-ups of what stands at a place: its bounds,
    // and for a wire the rectangle of its line too. A wire's bounds are cut toward zero
    // from its half pen width, so those of a horizontal or vertical wire of pen width
    // below 2 can miss its line by a unit (pen width 0 always, 1 on the positive side
    // of the axis). The clearance test and everything drawn keep the bounds.
    QRect extent() const;
    // Shifts point1, point2 and the vertices; nodes are moved by the caller, and a
    // ground plane's hatch stays where it was until the next fill.
    void move(qint32 dx, qint32 dy);
    // A quarter turn about (cx, cy), clockwise as seen on screen when the flag is set.
    // Texts turn and mirror as the document lays them out (a null one counts as a board).
    void rotate(qint32 cx, qint32 cy, bool clockwise, const document_data* document);
    // About the vertical line x = cx when horizontal is set (left and right swap), else
    // about the horizontal line y = cy.
    void mirror(qint32 cx, qint32 cy, bool horizontal, const document_data* document);
    // The outline of this ellipse, round pad or via, replacing the polygon's points.
    void ellipse_points(QVector<QPoint>& polygon) const;
    // The rectangle grown on every side by the text margin: half the width of the pen
    // that strokes this object's text.
    QRect text_margin_rect(qint32 x1, qint32 y1, qint32 x2, qint32 y2) const;

    // --- Stroke-font text layout and port outline (model/stroke_text.cpp) ---
    // Lays the text out from (x, y) with this object's font height, italic, position letter
    // and mirror flag, in scene units, as a schematic or a board lays texts out (the letters
    // mean other directions there): one point per glyph dot into dots, two consecutive
    // points per glyph stroke into stroke_ends. Both are emptied first and
    // keep their capacity, so a caller that reuses them lays out without allocating.
    void text_to_strokes(const QString& s, qint32 x, qint32 y, QVector<QPoint>& dots,
                         QVector<QPoint>& stroke_ends, bool schematic) const;
    // The box (min x, min y, max x, max y) of the text laid out at (0, 0). The minimum x
    // starts at 10000 and the other three at 0, so an empty text gives (10000, 0, 0, 0).
    QRect text_bounds(const QString& s, bool schematic) const;
    // The advance of the whole text in length units.
    qint32 text_width(const QString& s) const;
    // The width of the round pen that strokes this object's text, in length units: 1.8
    // glyph units, 2.6 bold. The screen, the print and the Gerber files all use it, so a
    // text is made as wide as it is shown.
    double text_pen_width() const;
    // The six vertices of this port's symbol with its node at (x, y), into
    // port_outline_points: P0, P2 the far corners, P1, P3 the near ones, P4 the outer
    // tip, P5 the inner tip where the lead from the node ends.
    void port_outline(qint32 x, qint32 y) const;

    // --- Painting (model/object_painter.cpp; pins, ports and power symbols in
    // model/symbol_painter.cpp) ---
    // Draws the object in device pixels: every scene point goes through the matrix, and
    // the painter's own world transformation must be off. The caller sets the colours of
    // paint_pen and paint_brush first; paint sets the pen width and style and whether
    // the brush is used, never a colour, and leaves pen and brush as its last rule set
    // them. The state says what the editing around the document changes (a drag, a node
    // edit, a plane being drawn; model/paint_state.h).
    void paint(QPainter* painter, const QTransform* matrix, const paint_state& state) const;

    // --- Ground-plane fill (model/ground_plane_fill.cpp) ---
    // Recomputes a ground plane's lines against the copper of the board's scene with the
    // board's probe; nothing for other kinds or without a scene or probe.
    void fill_groundplane(const fill_context& board);

    // --- Pick test (model/pick_test.cpp) ---
    // Whether the object, drawn as the active view shows it, lights a pixel of the 7 x 7
    // pixel window around the scene point (4 pixels before it, 3 after it on each axis).
    // Objects on no visible layer are never hit. In a project, closed shapes of
    // components, ports, pads and vias are hit over their whole area.
    bool hit_test(qint32 x, qint32 y, const pick_view& view);
    // Both as above, but for the node-edit edge that ends at the active view's
    // edit_vertex only: the kind is the edge kind for the call.
    bool hit_test_segment(qint32 x, qint32 y, const pick_view& view);
    // Painted, the edge ends at the state's edit_vertex.
    void paint_segment(QPainter* painter, const QTransform* matrix, const paint_state& state);
};

// Written by object_data::port_outline, read by the painter, the pick test and the
// bounds. Each thread's own, like every layout scratch.
extern thread_local QPoint port_outline_points[6];

// The pick test's window: 7 x 7 pixels, 32-bit RGB, made on first use and kept for the
// run (model/pick_test.cpp).
QImage& pick_image();

// The null rectangle of Qt, (0, 0, -1, -1).
inline QRect null_rect() { return QRect(); }

// The bounds of a wire or track between the two points with the pen width.
QRect wire_bounds(QPoint a, QPoint b, double penwidth);

// --- Point helpers of the geometry (model/object_geometry.cpp) ---
// A quarter turn of (x, y) about (cx, cy); clockwise on screen, where y grows downward.
QPoint rotate_point_90(qint32 x, qint32 y, qint32 cx, qint32 cy, bool clockwise);
// (x, y) mirrored about x = cx when horizontal is set, else about y = cy.
QPoint mirror_point(qint32 x, qint32 y, qint32 cx, qint32 cy, bool horizontal);
// Adds 0.05 to the magnitude and truncates: 3.96 gives 4, 3.94 gives 3, -3.96 gives -4.
qint32 round_to_int(double value);
