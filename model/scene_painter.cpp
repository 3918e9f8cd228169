// The two passes that paint a whole document: the screen pass of every repaint and the
// print pass of each printed page. They choose which layers are drawn, in which order
// and colour, and hand each object to the object painter; the pads and vias, drill
// holes and schematic junctions are drawn through the document's nodes. The document
// and what its editing changes in the picture come in the paint state.
//
// Layer order: schematics draw Wire, Frame, Normal (Normal on top); boards Help down to
// Board, so the board outline lies on top of everything.
//
// Speed: a large board holds tens of thousands of records scattered in memory, and a
// close view shows a few hundred of them. Each pass therefore first makes the short
// lists of what lies on screen (by layer, the selected objects, the terminals), and
// every later step of the pass works on those. A view of a small part of the document
// takes them from the scene's spatial index without reading the other records; a view
// of most of it walks the object list and the node list once.
#include "model/scene.h"

#include "model/settings_table.h"
#include "model/tables.h"
#include "model/component.h"
#include "model/document_data.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/paint_context.h"
#include "model/pointer_index.h"
#include "model/stroke_runs.h"

#include <QIcon>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

constexpr quint8 schematic_layer_order[] = {LAYER_WIRE, LAYER_FRAME, LAYER_NORMAL};
constexpr quint8 board_layer_order[] = {
    LAYER_HELP,       LAYER_PASTE_BOTTOM, LAYER_SILK_BOTTOM, LAYER_MASK_BOTTOM, LAYER_COPPER_BOTTOM,
    LAYER_COPPER_TOP, LAYER_MASK_TOP,     LAYER_SILK_TOP,    LAYER_PASTE_TOP,   LAYER_BOARD};

// Highlighted objects: the toolkit's lighter colour.
constexpr int highlight_factor = 150;
// A junction dot is 4000 units across; a dangling-end cross reaches 500 units out.
constexpr double junction_dot_width = 4000.0;
constexpr double dangling_cross_half = 500.0;
// Exclusion, s + d - 2 s d, with a colour whose every channel is 0 or 255 keeps the
// channels of d where s is 0 and inverts them where s is 255: a bitwise xor, which the
// raster engine does several times faster than its exclusion (and without the rounding
// by which that one misses the formula by up to 2 levels).
bool xor_is_exclusion(const QColor& colour)
{
    const QRgb v = colour.rgba();
    if (qAlpha(v) != 0xff) return false;
    for (int channel : {qRed(v), qGreen(v), qBlue(v)})
        if (channel != 0 && channel != 0xff) return false;
    return true;
}

// The copper image is composited only in the tiles of this many pixels that the layer
// touched: small enough to follow a track, large enough to keep the region short.
constexpr int copper_tile = 8;

// Qt 5.15 keeps the hint but has deprecated its name.
constexpr auto high_quality_antialiasing = QPainter::RenderHint(0x08);

bool is_terminal_kind(quint8 type)
{
    return type == OBJ_PAD || type == OBJ_VIA;
}

void set_colours(const QColor& colour)
{
    paint_pen.setColor(colour);
    paint_brush.setColor(colour);
}

// Where an object may draw: its bounds, and while it is dragged also where it is going
// (a dragged wire keeps the end whose node stays behind, so the shifted box alone could
// drop a wire that is still half on screen).
QRect drawn_rect(const object_data* o, QPoint offset)
{
    if (!o->moving) return o->bounds;
    return o->bounds.united(o->display_rect(offset));
}

// QRect::intersects, written out for the common case of two rectangles at least one
// pixel wide and high: the pass asks it of every record of the document on every
// repaint.
inline bool rects_meet(const QRect& a, const QRect& b)
{
    const int ax1 = a.left(), ax2 = a.right(), ay1 = a.top(), ay2 = a.bottom();
    const int bx1 = b.left(), bx2 = b.right(), by1 = b.top(), by2 = b.bottom();
    if (ax1 <= ax2 && ay1 <= ay2 && bx1 <= bx2 && by1 <= by2)
        return ax1 <= bx2 && bx1 <= ax2 && ay1 <= by2 && by1 <= ay2;
    return a.intersects(b);
}

// Whether an object's box comes near the clip. A box of no width and no height places
// nothing, yet its object may draw: a wire of no length whose pen is under a unit wide
// is bounded so, and lights the pixel of its point. Such an object is drawn wherever it
// is, as a terminal that was never bounded is.
inline bool box_meets(const QRect& box, const QRect& clip)
{
    return box.isNull() || rects_meet(box, clip);
}

bool on_screen(const object_data* o, const QRect& clip, QPoint offset)
{
    // With no drag offset a moving object is drawn where its bounds are; the flag is
    // then not even read (one memory line less per record in the walks).
    if (offset.isNull() || !o->moving) return box_meets(o->bounds, clip);
    return box_meets(drawn_rect(o, offset), clip);
}

// Pads and vias are not part of the culled layer walk, but one that lies wholly outside
// the clip draws no pixel: leaving it out changes nothing on screen. A terminal that
// was never bounded is drawn, as it would have been.
bool terminal_on_screen(const object_data* t, const QRect& clip, QPoint offset)
{
    if (t->bounds.isNull()) return true;
    return on_screen(t, clip, offset);
}

// What a terminal draws may reach past its bounds: the one-pixel outline of a box lies
// one pixel beyond its last column, and the mapping rounds to the nearest pixel. So a
// terminal is left out only when it ends this many pixels (and a unit, and the reach of
// a symbol's pen) away from the visible area; at high zoom a pad whose box ends just off screen still shows its edge.
constexpr double terminal_reach_pixels = 3.0;

// The symbols' outlines (a port's, a power symbol's) are stroked with a pen 1000 units
// wide about the points their boxes are made of: half of it lies outside the box.
constexpr double symbol_pen_reach = 500.0;

QRect terminal_clip(const QRect& clip, const QTransform* matrix)
{
    const double s = std::min(std::fabs(matrix->m11()), std::fabs(matrix->m22()));
    // At a vanishing scale the margin is the whole scene: every terminal is kept.
    constexpr double span = 4000000.0;
    const double reach =
        s > 0 ? std::min(span, 1.0 + symbol_pen_reach + std::ceil(terminal_reach_pixels / s)) : span;
    const int r = int(reach);
    const qint64 x1 = qint64(clip.left()) - r, y1 = qint64(clip.top()) - r;
    const qint64 x2 = qint64(clip.right()) + r, y2 = qint64(clip.bottom()) + r;
    auto held = [](qint64 v) { return int(std::clamp<qint64>(v, INT_MIN / 2, INT_MAX / 2)); };
    return QRect(QPoint(held(x1), held(y1)), QPoint(held(x2), held(y2)));
}

// The terminal colour by its layers: through pads, pads confined to one copper side, and
// vias. A pad confined to a layer that is not copper has no colour of its own: it is
// drawn as a via, rather than in whatever colour the pad before it left.
const QColor& terminal_colour(const object_data* t)
{
    if (t->type == OBJ_PAD) {
        if (t->layerfrom != t->layerto) return colour_table[COLOUR_PAD_THROUGH].colour;
        if (t->layerfrom == LAYER_COPPER_TOP) return colour_table[COLOUR_PAD_TOP].colour;
        if (t->layerfrom == LAYER_COPPER_BOTTOM) return colour_table[COLOUR_PAD_BOTTOM].colour;
    }
    return colour_table[COLOUR_VIA].colour;
}

QRect visible_scene_rect(const QPainter* painter, const QTransform* matrix)
{
    bool invertible = false;
    const QTransform back = matrix->inverted(&invertible);
    if (!invertible) return QRect();
    return back.mapRect(QRectF(painter->viewport())).toAlignedRect();
}

} // namespace

void aliased(QPainter* painter)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                QPainter::SmoothPixmapTransform | high_quality_antialiasing,
                            false);
}

namespace {

// A line or text whose box lies within less than a pixel each way on a screen or image
// lights a pixel or two,
// whatever its kind and however many strokes it has: the pixel at its centre shows it as
// well, at a fraction of the cost. Objects of a pixel or more are drawn as they are.
bool drawn_as_a_dot(QPainter* painter, const QTransform* matrix, const object_data* o)
{
    if (!myGraphicsScene::small_objects_as_dots || o->moving) return false;
    // Boxes and pads narrower than a pixel are sized to no pixel and draw nothing; a
    // plane's hatch may reach past its box.
    switch (o->type) {
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE:
    case OBJ_PAD:
    case OBJ_VIA:
    case OBJ_GROUNDPLANE:
        return false;
    default:
        break;
    }
    const QRect& b = o->bounds;
    if (b.left() > b.right() || b.top() > b.bottom()) return false;
    if (matrix->type() > QTransform::TxScale || !painter->paintEngine() ||
        painter->paintEngine()->type() != QPaintEngine::Raster)
        return false;
    if (double(b.width()) * std::fabs(matrix->m11()) >= 1.0 || double(b.height()) * std::fabs(matrix->m22()) >= 1.0)
        return false;
    const QPointF centre = matrix->map(QPointF(QRectF(b).center()));
    const QRect dot(int(std::floor(centre.x())), int(std::floor(centre.y())), 1, 1);
    fill_rects_in_colour(painter, &dot, 1, paint_pen.color());
    return true;
}

// An object of a layer whose colours are set to the layer's: a marked one, while nets
// are highlighted, is drawn lighter.
void paint_in_layer_colour(QPainter* painter, const QTransform* matrix, const paint_state& state,
                           const object_data* o, const QColor& colour, bool highlight)
{
    if (highlight && o->marked) {
        set_colours(colour.lighter(highlight_factor));
        if (!drawn_as_a_dot(painter, matrix, o)) o->paint(painter, matrix, state);
        set_colours(colour);
        return;
    }
    if (!drawn_as_a_dot(painter, matrix, o)) o->paint(painter, matrix, state);
}

struct terminal_at
{
    const node_data* node;
    const object_data* terminal;
};

// The records of a large document lie scattered in memory and the walks of a pass read
// a few fields of each, so a walk waits on memory more than it computes. Asking for the
// records some way ahead lets their loads overlap.
constexpr int prefetch_distance = 32;

inline void prefetch(const void* p)
{
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    Q_UNUSED(p);
#endif
}

// Every line of a record that its painting reads (its drawing reads most of its fields).
void prefetch_record(const object_data* o)
{
    const char* at = reinterpret_cast<const char*>(o);
    for (size_t line = 0; line < sizeof(object_data); line += 64) prefetch(at + line);
    prefetch(at + sizeof(object_data) - 1);
}

// What the painting of a record reads through it: its nodes (a track is drawn between
// them, a terminal at its node) and its points. The record must have been asked for a
// while before.
void prefetch_record_links(const object_data* o)
{
    if (o->node1) prefetch(&o->node1->point);
    if (o->node2) prefetch(&o->node2->point);
    if (!o->points.isEmpty()) prefetch(o->points.constData());
}

// Calls paint(o) for each object of the list, asking for the records some way ahead
// and for what they point at once they are in.
template <typename List, typename Object_of, typename Paint>
void paint_each(const List& list, Object_of object_of, Paint paint)
{
    const int count = list.size();
    for (int i = 0; i < count; ++i) {
        if (i + prefetch_distance < count) prefetch_record(object_of(list.at(i + prefetch_distance)));
        if (i + prefetch_distance / 2 < count) prefetch_record_links(object_of(list.at(i + prefetch_distance / 2)));
        paint(list.at(i));
    }
}

const object_data* itself(const object_data* o)
{
    return o;
}

const object_data* terminal_of(const terminal_at& at)
{
    return at.terminal;
}

void prefetch_box_fields(const object_data* o, QPoint offset)
{
    prefetch(&o->type);
    if (!offset.isNull()) prefetch(&o->moving);
    prefetch(&o->bounds);
    prefetch(reinterpret_cast<const char*>(&o->bounds + 1) - 1);
}

void collect_terminals(const document_data* document, QPoint offset, const QRect& visible,
                       const QTransform* matrix, QVector<terminal_at>& out)
{
    out.clear();
    const QRect clip = terminal_clip(visible, matrix);
    const auto& nodes = document->nodes;
    const int count = nodes.size();
    for (int i = 0; i < count; ++i) {
        // Two steps ahead: the node, then (once it has arrived) its terminal.
        if (i + 2 * prefetch_distance < count) prefetch(&nodes.at(i + 2 * prefetch_distance)->terminal);
        if (i + prefetch_distance < count)
            if (const object_data* t = nodes.at(i + prefetch_distance)->terminal)
                prefetch_box_fields(t, offset);
        const node_data* n = nodes.at(i);
        if (n->terminal && terminal_on_screen(n->terminal, clip, offset)) out.append({n, n->terminal});
    }
}

// What one pass of one scene found on screen, in list order; valid only while the pass
// runs (the painters called outside a pass walk the lists themselves).
struct pass_lists
{
    const myGraphicsScene* scene = nullptr;
    const document_data* document = nullptr;
    QRect clip;
    bool active = false;
    QVector<const object_data*> by_layer[layer_count]; // terminals left out
    QVector<const object_data*> selected;
    QVector<terminal_at> terminals;
    // The copper image that the bands of a view share, each drawing and clearing its own
    // rows of it alone (painting_band_rows); null outside a band.
    uchar* copper_bits = nullptr;
};
// Each painting thread has its own, and points at it while a pass is open, or at the
// lists of the band it paints.
thread_local pass_lists own_pass;
thread_local pass_lists* pass = nullptr;

bool pass_covers(const myGraphicsScene* scene, const QRect& clip)
{
    return pass && pass->active && pass->scene == scene && pass->clip == clip;
}

bool pass_covers(const document_data* document, const QRect& clip)
{
    return pass && pass->active && pass->document == document && pass->clip == clip;
}

const QVector<terminal_at>& terminals_on_screen(const paint_state& state, const QRect& clip,
                                                const QTransform* matrix)
{
    if (pass_covers(state.document, clip)) return pass->terminals;
    static thread_local QVector<terminal_at> outside_a_pass;
    collect_terminals(state.document, state.move_offset, clip, matrix, outside_a_pass);
    return outside_a_pass;
}

// Above this share of the document a look-up in the spatial index costs more than one
// walk of the whole list.
constexpr int index_share = 4;
// A small document goes through the index whatever it shows: the look-up costs nothing
// there, and the two ways give the same pictures.
constexpr int small_document = 1024;

} // namespace

QRect with_drag_origin(const QRect& r, QPoint offset)
{
    if (offset.isNull() || r.isNull()) return r;
    auto held = [](qint64 v) { return int(std::clamp<qint64>(v, INT_MIN / 2, INT_MAX / 2)); };
    const qint64 dx = offset.x(), dy = offset.y();
    return QRect(QPoint(held(std::min<qint64>(r.left(), r.left() - dx)),
                        held(std::min<qint64>(r.top(), r.top() - dy))),
                 QPoint(held(std::max<qint64>(r.right(), r.right() - dx)),
                        held(std::max<qint64>(r.bottom(), r.bottom() - dy))));
}

namespace {

// Opens the pass: the short lists, from the spatial index when the visible part of the
// document is small, else from one walk of each list. With an exposed area (a repaint of
// part of the view) an object must also come near it; a ground plane, whose hatch may
// reach past its box, is kept whenever it is on screen.
class pass_scope
{
public:
    // With walk_left set, a pass that the index cannot list walks nothing: its lists stay
    // empty and walk_left tells so, for the caller to walk the lists itself.
    pass_scope(myGraphicsScene* scene, const document_data* document, QPoint offset, const QRect& clip,
               const QTransform* matrix, const QRect* exposed = nullptr,
               const QVector<object_data*>* moving = nullptr, bool* walk_left = nullptr)
    {
        offset_ = offset;
        moving_ = moving;
        std::fill(std::begin(scene->first_index), std::end(scene->first_index), -1);
        std::fill(std::begin(scene->last_index), std::end(scene->last_index), -2);
        pass = &own_pass;
        for (auto& list : pass->by_layer) list.clear();
        pass->selected.clear();
        pass->terminals.clear();
        clip_ = clip;
        terminal_clip_ = terminal_clip(clip, matrix);
        narrow_ = exposed != nullptr;
        if (narrow_) {
            near_ = *exposed & clip;
            terminal_near_ = terminal_clip(near_, matrix);
        }
        if (walk_left) *walk_left = false;
        if (!(myGraphicsScene::painting_uses_index && document->scene == scene &&
              through_index(scene, document))) {
            if (walk_left)
                *walk_left = true;
            else
                walk(scene, document, matrix);
        }
        pass->scene = scene;
        pass->document = document;
        pass->clip = clip;
        pass->active = true;
        if (!narrow_) {
            int listed = pass->selected.size() + pass->terminals.size();
            for (const auto& list : pass->by_layer) listed += list.size();
            scene->listed_by_last_pass = listed;
        }
    }
    ~pass_scope()
    {
        own_pass.active = false;
        own_pass.scene = nullptr;
        own_pass.document = nullptr;
        pass = nullptr;
    }
    pass_scope(const pass_scope&) = delete;
    pass_scope& operator=(const pass_scope&) = delete;

private:
    // An object, like a terminal, may light a pixel or so beyond its box (the outline
    // of a box lies a pixel past its last column): it is kept as far out as a terminal.
    bool shown(const object_data* o) const
    {
        if (!on_screen(o, terminal_clip_, offset_)) return false;
        return !narrow_ || o->type == OBJ_GROUNDPLANE || on_screen(o, terminal_near_, offset_);
    }
    bool terminal_shown(const object_data* t) const
    {
        return terminal_on_screen(t, terminal_clip_, offset_) &&
               (!narrow_ || terminal_on_screen(t, terminal_near_, offset_));
    }

    // One object of the list, in list order.
    void keep(myGraphicsScene* scene, const object_data* o, int i, bool with_index_layers)
    {
        const bool visible = shown(o);
        if (o->selected && visible) pass->selected.append(o);
        // A layer beyond the table comes only from a damaged record; it has no row.
        const quint8 layer = o->layerfrom;
        if (is_terminal_kind(o->type) || layer >= layer_count) return;
        if (with_index_layers) {
            if (scene->first_index[layer] < 0) scene->first_index[layer] = i;
            scene->last_index[layer] = i;
        }
        if (visible) pass->by_layer[layer].append(o);
    }

    void walk(myGraphicsScene* scene, const document_data* document, const QTransform* matrix)
    {
        const QVector<object_data*>& objects = scene->objects();
        for (int i = 0; i < objects.size(); ++i) {
            if (i + prefetch_distance < objects.size())
                prefetch_box_fields(objects.at(i + prefetch_distance), offset_);
            keep(scene, objects.at(i), i, true);
        }
        collect_terminals(document, offset_, clip_, matrix, pass->terminals);
        if (narrow_) {
            int kept = 0;
            for (const terminal_at& at : pass->terminals)
                if (terminal_on_screen(at.terminal, terminal_near_, offset_)) pass->terminals[kept++] = at;
            pass->terminals.resize(kept);
        }
    }

    // The same lists from the objects the index finds near the visible area: the list
    // order comes from the scene, the terminals' order from one walk of the node
    // pointers. The per-layer index is left empty; the layer painters outside a pass
    // build it themselves.
    bool through_index(myGraphicsScene* scene, const document_data* document)
    {
        static thread_local QVector<object_data*> found;
        const int limit = std::max(scene->object_count() / index_share, small_document / index_share);
        // While a drag with its list of moving objects is on, what stands still is found
        // where it is, and what moves among those listed; else one look-up covers both
        // where objects are and where the drag takes them.
        const QRect area = narrow_ ? terminal_near_ : terminal_clip_;
        if (moving_ && !offset_.isNull()) {
            if (!scene->objects_meeting(area, *moving_, limit, found)) return false;
        } else if (!scene->objects_meeting(with_drag_origin(area, offset_), limit, found)) {
            return false;
        }
        static thread_local std::vector<const object_data*> terminals;
        terminals.clear();
        for (int i = 0; i < found.size(); ++i) {
            const object_data* o = found.at(i);
            keep(scene, o, i, false);
            // What a node holds is drawn as its terminal, whatever its kind (a pin put on
            // a board), as the walk of the nodes finds it.
            if ((is_terminal_kind(o->type) || (o->node1 && o->node1->terminal == o)) && terminal_shown(o))
                terminals.push_back(o);
        }
        if (terminals.empty()) return true;
        pointer_index<object_data> shown_terminals(int(terminals.size()));
        pointer_index<node_data> their_nodes(int(terminals.size()));
        for (const object_data* t : terminals) {
            shown_terminals.insert(t, 1);
            if (t->node1) their_nodes.insert(t->node1, 1);
        }
        if (their_nodes.size() == 0) return true;
        // In the order of the node list, from the places the nodes were last seen at
        // there; where one is stale they are all given again, and a list that holds a
        // node twice is walked.
        static thread_local std::vector<std::pair<int, const node_data*>> placed;
        const QList<node_data*>& nodes = document->nodes;
        for (int round = 0; round < 2; ++round) {
            placed.clear();
            bool stale = false;
            for (const object_data* t : terminals) {
                const node_data* n = t->node1;
                if (!n) continue;
                const int at = n->list_place;
                if (at < 0 || at >= nodes.size() || nodes.at(at) != n) {
                    stale = true;
                    break;
                }
                placed.emplace_back(at, n);
            }
            if (!stale) break;
            if (round == 1 || !place_nodes(nodes)) {
                placed.clear();
                for (const node_data* n : nodes)
                    if (their_nodes.contains(n) && n->terminal && shown_terminals.contains(n->terminal))
                        pass->terminals.append({n, n->terminal});
                return true;
            }
        }
        std::sort(placed.begin(), placed.end());
        placed.erase(std::unique(placed.begin(), placed.end()), placed.end());
        for (const auto& p : placed)
            if (p.second->terminal && shown_terminals.contains(p.second->terminal))
                pass->terminals.append({p.second, p.second->terminal});
        return true;
    }

    // Every node's place in the list into it; false when the list holds a node twice.
    static bool place_nodes(const QList<node_data*>& nodes)
    {
        for (const node_data* n : nodes) n->list_place = -1;
        bool once = true;
        for (int i = 0; i < nodes.size(); ++i) {
            if (nodes.at(i)->list_place >= 0) once = false;
            nodes.at(i)->list_place = i;
        }
        return once;
    }

    QPoint offset_; // the drag's
    const QVector<object_data*>* moving_ = nullptr;
    QRect clip_;
    QRect terminal_clip_;
    bool narrow_ = false;
    QRect near_;
    QRect terminal_near_;
};

// The pixels of the copper image that an object may draw: its box mapped, grown for
// rounding and for the hatch of ground planes, whose lines may reach half a hatch width
// past the outline. Null when none lies on the image.
QRect copper_rect(const object_data* o, QPoint offset, const QTransform* matrix, const QSize& size)
{
    const double s = std::fabs(matrix->m11());
    const double grow = 3.0 + (o->type == OBJ_GROUNDPLANE ? s * (double(o->width) / 2 + 1) : 0.0);
    const QRectF r = matrix->mapRect(QRectF(drawn_rect(o, offset))).adjusted(-grow, -grow, grow, grow) &
                     QRectF(0, 0, size.width(), size.height());
    if (r.isEmpty()) return QRect();
    return QRect(QPoint(int(r.left()), int(r.top())),
                 QPoint(std::min(size.width() - 1, int(r.right())), std::min(size.height() - 1, int(r.bottom()))));
}

// The tiles of the viewport that the layer's objects can touch on the copper image, as
// disjoint rectangles sorted top to bottom, left to right.
QVector<QRect> copper_tiles(const QVector<const object_data*>& objects, QPoint offset,
                            const QTransform* matrix, const QSize& size)
{
    const int columns = (size.width() + copper_tile - 1) / copper_tile;
    const int rows = (size.height() + copper_tile - 1) / copper_tile;
    QVector<QRect> runs;
    if (columns <= 0 || rows <= 0) return runs;
    static thread_local std::vector<quint8> marks;
    marks.assign(size_t(columns) * size_t(rows), 0);
    bool any = false;
    const int count = objects.size();
    for (int i = 0; i < count; ++i) {
        const object_data* o = objects.at(i);
        if (i + prefetch_distance < count) {
            prefetch_box_fields(objects.at(i + prefetch_distance), offset);
            prefetch(&objects.at(i + prefetch_distance)->selected);
        }
        if (o->selected) continue;
        const QRect r = copper_rect(o, offset, matrix, size);
        if (r.isNull()) continue;
        const int x0 = r.left() / copper_tile, x1 = r.right() / copper_tile;
        const int y0 = r.top() / copper_tile, y1 = r.bottom() / copper_tile;
        for (int y = y0; y <= y1; ++y)
            std::fill_n(marks.begin() + ptrdiff_t(y) * columns + x0, x1 - x0 + 1, quint8(1));
        any = true;
    }
    if (!any) return runs;
    for (int y = 0; y < rows; ++y) {
        const quint8* row = marks.data() + size_t(y) * size_t(columns);
        for (int x = 0; x < columns;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < columns && row[x]) ++x;
            runs.append(QRect(start * copper_tile, y * copper_tile, (x - start) * copper_tile, copper_tile) &
                        QRect(QPoint(0, 0), size));
        }
    }
    return runs;
}

// The copper layer drawn onto its own transparent image and laid over what is already
// on screen by exclusion, so that copper over copper of the other side mixes its colour.
// A transparent pixel leaves the screen unchanged: only the tiles that the layer
// touched are composited, and cleared again, so that the image is transparent whenever
// no pass is using it.
void composite_copper_layer(myGraphicsScene* scene, QPainter* painter, const QTransform* matrix,
                            const paint_state& state, const QRect& clip, quint8 layer)
{
    static thread_local qint64 clean_key = -1;
    const QRect viewport = painter->viewport();
    // A band draws onto the rows of the image its view's bands share, which it finds
    // transparent and leaves so; any other pass onto its thread's own image.
    const bool in_band = pass && pass->active && pass->copper_bits && !painting_band_rows.isNull();
    static thread_local QImage band_image;
    QImage& image = in_band ? band_image : copper_image;
    QRect rows(QPoint(0, 0), viewport.size());
    if (in_band) {
        if (band_image.constBits() != pass->copper_bits || band_image.size() != viewport.size())
            band_image = QImage(pass->copper_bits, viewport.width(), viewport.height(),
                                QImage::Format_ARGB32_Premultiplied);
        rows &= painting_band_rows;
        if (rows.isEmpty()) return;
    } else {
        if (copper_image.size() != viewport.size() ||
            copper_image.format() != QImage::Format_ARGB32_Premultiplied) {
            copper_image = QImage(viewport.size(), QImage::Format_ARGB32_Premultiplied);
            clean_key = -1;
        }
        if (copper_image.isNull()) return;
        if (copper_image.cacheKey() != clean_key) copper_image.fill(Qt::transparent);
    }

    const QVector<const object_data*>* candidates =
        pass_covers(scene, clip) ? &pass->by_layer[layer] : nullptr;
    QVector<const object_data*> walked;
    if (!candidates) {
        scene->index_layers();
        const QVector<object_data*>& list = scene->objects();
        for (int i = std::max(0, scene->first_index[layer]);
             i <= std::min(int(list.size()) - 1, scene->last_index[layer]); ++i)
            if (!is_terminal_kind(list.at(i)->type) && list.at(i)->layerfrom == layer &&
                on_screen(list.at(i), clip, state.move_offset))
                walked.append(list.at(i));
        candidates = &walked;
    }
    QVector<QRect> tiles = copper_tiles(*candidates, state.move_offset, matrix, viewport.size());
    if (in_band) {
        int kept = 0;
        for (const QRect& t : qAsConst(tiles))
            if (t.intersects(rows)) tiles[kept++] = t & rows;
        tiles.resize(kept);
    }
    if (!tiles.isEmpty()) {
        QRegion touched;
        touched.setRects(tiles.constData(), tiles.size());
        // Each object is held to its own box, which lies inside the tiles: what an
        // object with stale bounds draws beyond them leaves no trace on the image. A
        // rectangle clip keeps the raster engine on its fast paths, where a clip to the
        // whole region of tiles costs several times the drawing.
        // A track whose bounds are those of its ends and pen draws inside them: it needs
        // no clip of its own, only the band's rows (setting a clip costs more than
        // drawing a short track).
        const QColor& colour = layer_table[layer].colour;
        QPainter image_painter(&image);
        aliased(&image_painter);
        set_colours(colour);
        auto hold_to_rows = [&] {
            if (in_band)
                image_painter.setClipRect(rows);
            else
                image_painter.setClipping(false);
        };
        hold_to_rows();
        bool held_to_rows = true;
        paint_each(*candidates, itself, [&](const object_data* o) {
            if (o->selected) return;
            const QRect r = copper_rect(o, state.move_offset, matrix, viewport.size()) & rows;
            if (r.isEmpty()) return;
            const bool inside_bounds = o->type == OBJ_WIRE && !(o->moving && !state.move_offset.isNull()) &&
                                       o->bounds == wire_bounds(o->point1, o->point2, o->penwidth);
            if (!inside_bounds) {
                image_painter.setClipRect(r);
                held_to_rows = false;
            } else if (!held_to_rows) {
                hold_to_rows();
                held_to_rows = true;
            }
            paint_in_layer_colour(&image_painter, matrix, state, o, colour, state.net_highlight);
        });
        image_painter.end();

        // The image holds the layer's colour, and its lighter one where a net is
        // highlighted, over transparency, which either mode leaves as it was.
        const bool by_xor = painter->paintEngine() &&
                            painter->paintEngine()->type() == QPaintEngine::Raster &&
                            xor_is_exclusion(colour) &&
                            (!state.net_highlight || xor_is_exclusion(colour.lighter(highlight_factor)));
        // The screen painter's own clip and mode come back with its saved state.
        painter->save();
        painter->setClipRegion(touched, Qt::IntersectClip);
        painter->setCompositionMode(by_xor ? QPainter::RasterOp_SourceXorDestination
                                           : QPainter::CompositionMode_Exclusion);
        painter->drawImage(0, 0, image);
        painter->restore();

        // Cleared where it was drawn, tile by tile: the objects stayed inside them.
        const int line = image.bytesPerLine() / 4;
        QRgb* bits = reinterpret_cast<QRgb*>(image.bits());
        for (const QRect& t : tiles) {
            QRgb* row = bits + ptrdiff_t(t.top()) * line + t.left();
            for (int y = 0; y < t.height(); ++y, row += line) std::fill_n(row, t.width(), QRgb(0));
        }
    }
    if (!in_band) clean_key = copper_image.cacheKey();
}

} // namespace

void myGraphicsScene::index_layers()
{
    std::fill(std::begin(first_index), std::end(first_index), -1);
    std::fill(std::begin(last_index), std::end(last_index), -2);
    const QVector<object_data*>& list = objects();
    for (int i = 0; i < list.size(); ++i) {
        const object_data* o = list.at(i);
        if (is_terminal_kind(o->type)) continue;
        // A layer beyond the table comes only from a damaged record; it has no row.
        const quint8 layer = o->layerfrom;
        if (layer >= layer_count) continue;
        if (first_index[layer] < 0) first_index[layer] = i;
        last_index[layer] = i;
    }
}

void myGraphicsScene::draw_layer(QPainter* painter, const QTransform* matrix, const paint_state& state,
                                 const QRect& clip, bool skip_selected, quint8 layer)
{
    if (layer >= layer_count || !state.document) return;
    const document_data* view = state.document;
    if (pcb_pad_via_filled) paint_layer_pads(state, painter, matrix, skip_selected, layer);

    const QColor& colour = layer_table[layer].colour;
    set_colours(colour);
    const bool highlight = !view->is_schematic && skip_selected && state.net_highlight;
    auto paint = [&](const object_data* o) {
        if (skip_selected && o->selected) return;
        paint_in_layer_colour(painter, matrix, state, o, colour, highlight);
    };
    if (pass_covers(this, clip)) {
        paint_each(pass->by_layer[layer], itself, paint);
        return;
    }
    index_layers();
    const QVector<object_data*>& list = objects();
    const int first = std::max(0, first_index[layer]);
    const int last = std::min(int(list.size()) - 1, last_index[layer]);
    for (int i = first; i <= last; ++i) {
        const object_data* o = list.at(i);
        if (is_terminal_kind(o->type) || o->layerfrom != layer || !on_screen(o, clip, state.move_offset))
            continue;
        paint(o);
    }
}

bool myGraphicsScene::painting_uses_index = true;
bool myGraphicsScene::small_objects_as_dots = true;

void myGraphicsScene::draw_document(QPainter* painter, const QTransform* matrix, const paint_state& state,
                                    const QRect* exposed)
{
    const document_data* view = state.document;
    if (!painter || !matrix || !view) return;
    const QRect clip = visible_scene_rect(painter, matrix);
    const pass_scope lists(this, view, state.move_offset, clip, matrix, exposed, state.moving_objects);
    paint_screen_pass(painter, matrix, state, clip);
}

void myGraphicsScene::paint_screen_pass(QPainter* painter, const QTransform* matrix, const paint_state& state,
                                        const QRect& clip)
{
    const document_data* view = state.document;
    aliased(painter);
    if (view->is_schematic && state.file_kind == FILE_PROJECT && state.title_block)
        state.title_block(painter, matrix);
    painter->setWorldMatrixEnabled(false);

    const bool composited = !view->is_schematic && !pcb_pad_via_filled;
    const quint8* order = view->is_schematic ? schematic_layer_order : board_layer_order;
    const int count =
        view->is_schematic ? int(std::size(schematic_layer_order)) : int(std::size(board_layer_order));
    for (int k = 0; k < count; ++k) {
        const quint8 layer = order[k];
        if (!view->layer_flags[layer].visible) continue;
        if (composited && layer_table[layer].wiring)
            composite_copper_layer(this, painter, matrix, state, clip, layer);
        else
            draw_layer(painter, matrix, state, clip, true, layer);
    }

    if (view->is_schematic) {
        paint_junctions(*view, painter, matrix);
    } else {
        if (!pcb_pad_via_filled) paint_terminals(state, painter, matrix, true);
        paint_drill_holes(state, painter, matrix);
    }

    set_colours(state.selection_colour);
    for (const object_data* o : pass->selected) o->paint(painter, matrix, state);

    if (state.tool_mode == TOOL_ADD && state.operation_in_progress) {
        if (state.paste_components)
            for (const myComponent* c : *state.paste_components)
                for (const object_data* o : c->objects) o->paint(painter, matrix, state);
        if (state.paste_objects)
            for (const object_data* o : *state.paste_objects) o->paint(painter, matrix, state);
    }
    painter->setWorldMatrixEnabled(true);
}

namespace {

// No more threads than this paint one view: past it they mostly wait on memory, and
// each holds a copper image of the view's size and caches of its own.
constexpr int max_painting_threads = 8;
// A band is at least this many pixel rows high. Each thread takes a few bands one after
// the other, as it finds them free: where the view is busier its bands take longer.
constexpr int min_band_rows = 32;
constexpr int bands_per_thread = 2;
// What an object draws may lie this many pixels beyond its box (a box outline's last
// column, the rounding of the mapping, a diagonal's correction): a band takes what comes
// this near, as a repaint of part of the view does.
constexpr int band_reach_pixels = 4;

// The threads that paint bands beside the one that asks. They stay once started, and
// with them their scratch and caches; they sleep between passes. A job is offered to a
// number of them and taken by each that wakes before the asking thread is done with its
// own share: on a busy or virtual machine a thread may take long to wake, and what is
// left by then is painted by the threads already running.
class band_workers
{
public:
    static band_workers& instance()
    {
        static band_workers workers;
        return workers;
    }

    // Calls job on this thread and on up to helpers others at once; returns when every
    // call has returned.
    void run(int helpers, const std::function<void()>& job)
    {
        helpers = std::clamp(helpers, 0, max_painting_threads - 1);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            while (int(threads_.size()) < helpers)
                threads_.emplace_back([this, seen = generation_] { serve(seen); });
            job_ = &job;
            offered_ = helpers;
            taken_ = 0;
            running_.store(helpers, std::memory_order_relaxed);
            ++generation_;
        }
        wake_.notify_all();
        job();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running_.fetch_sub(offered_ - taken_, std::memory_order_relaxed);
            offered_ = taken_;
        }
        while (running_.load(std::memory_order_acquire) > 0) std::this_thread::yield();
    }

    ~band_workers()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

private:
    band_workers() = default;

    void serve(quint64 seen)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && taken_ < offered_); });
            if (stopping_) return;
            seen = generation_;
            ++taken_;
            const std::function<void()>* job = job_;
            lock.unlock();
            (*job)();
            running_.fetch_sub(1, std::memory_order_release);
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::thread> threads_;
    const std::function<void()>* job_ = nullptr;
    quint64 generation_ = 0;
    int offered_ = 0;
    int taken_ = 0;
    std::atomic<int> running_{0};
    bool stopping_ = false;
};

// What each band of the view paints: the lists the whole pass would have for a repaint
// of that band alone (what lies near it), in the same order.
struct band_lists
{
    QRect rows;          // the band's pixels
    QRect near;          // the exposed scene area of the band within the visible one
    QRect terminal_near; // and as the terminals are held to it
    pass_lists lists;
};

// The bands an object of the view's lists comes near, each given to add(band) in order.
// With no turn nor mirror every band's area spans the width of the visible area and the
// areas follow each other downward, so an object comes near exactly the bands from the
// first whose area reaches down to its top to the last whose area begins above its
// bottom. Any other transformation tests every band. A ground plane, whose hatch may
// reach past its box, and an object whose box places nothing go to every band, as they
// would be drawn in any repaint. (There is no drag: every object is drawn where its
// bounds are.)
template <typename Add>
void to_bands(const object_data* o, bool terminal, const std::vector<band_lists>& bands, bool in_order, Add add)
{
    const int count = int(bands.size());
    const QPoint still;
    if (o->type == OBJ_GROUNDPLANE || o->bounds.isNull()) {
        for (int b = 0; b < count; ++b) add(b);
        return;
    }
    if (!in_order) {
        for (int b = 0; b < count; ++b)
            if (terminal ? terminal_on_screen(o, bands[size_t(b)].terminal_near, still)
                         : on_screen(o, bands[size_t(b)].terminal_near, still))
                add(b);
        return;
    }
    const QRect& box = o->bounds;
    auto area = [&](int b) -> const QRect& { return bands[size_t(b)].terminal_near; };
    int low = 0, high = count; // the first band whose area reaches down to the box
    while (low < high) {
        const int mid = (low + high) / 2;
        if (area(mid).bottom() < box.top())
            low = mid + 1;
        else
            high = mid;
    }
    for (int b = low; b < count && area(b).top() <= box.bottom(); ++b) add(b);
}

bool bands_in_order(const QTransform* matrix)
{
    return matrix->type() <= QTransform::TxScale && matrix->m11() > 0 && matrix->m22() > 0;
}

// Shares the whole pass's lists out to the bands, in the lists' order.
void share_out(const pass_lists& whole, std::vector<band_lists>& bands, const QTransform* matrix)
{
    const QPoint still;
    const bool in_order = bands_in_order(matrix);
    auto share = [&](const auto& list, auto object_of, bool terminal, auto band_list) {
        const int n = list.size();
        for (int i = 0; i < n; ++i) {
            if (i + prefetch_distance < n)
                prefetch_box_fields(object_of(list.at(i + prefetch_distance)), still);
            to_bands(object_of(list.at(i)), terminal, bands, in_order,
                     [&](int b) { band_list(bands[size_t(b)]).append(list.at(i)); });
        }
    };
    auto itself = [](const object_data* o) { return o; };
    for (int layer = 0; layer < layer_count; ++layer)
        share(
            whole.by_layer[layer], itself, false,
            [layer](band_lists& band) -> QVector<const object_data*>& { return band.lists.by_layer[layer]; });
    share(whole.selected, itself, false,
          [](band_lists& band) -> QVector<const object_data*>& { return band.lists.selected; });
    share(
        whole.terminals, [](const terminal_at& at) { return at.terminal; }, true,
        [](band_lists& band) -> QVector<terminal_at>& { return band.lists.terminals; });
}

// What one stretch of the object and node lists gives each band, in list order.
struct band_part
{
    QVector<const object_data*> by_layer[layer_count];
    QVector<const object_data*> selected;
    QVector<terminal_at> terminals;
};

struct stretch_parts
{
    std::vector<band_part> bands;
    int listed = 0; // what the whole pass's lists would hold of the stretch
};

// The walk of a whole pass, shared out to the bands as it goes, for one stretch of the
// lists: what the walk would keep (shown within the view, as far out as a terminal), to
// the bands it comes near, as share_out would give the walk's lists.
void walk_stretch(const QVector<object_data*>& objects, const QList<node_data*>& nodes, int stretch, int stretches,
                  const QRect& kept, const std::vector<band_lists>& bands, bool in_order, stretch_parts& out)
{
    const QPoint still;
    out.bands.resize(bands.size());
    for (band_part& part : out.bands) {
        for (auto& list : part.by_layer) list.clear();
        part.selected.clear();
        part.terminals.clear();
    }
    out.listed = 0;
    const int n = objects.size();
    const int from = int(qint64(n) * stretch / stretches), to = int(qint64(n) * (stretch + 1) / stretches);
    for (int i = from; i < to; ++i) {
        if (i + prefetch_distance < to) prefetch_box_fields(objects.at(i + prefetch_distance), still);
        const object_data* o = objects.at(i);
        if (!on_screen(o, kept, still)) continue;
        if (o->selected) {
            ++out.listed;
            to_bands(o, false, bands, in_order, [&](int b) { out.bands[size_t(b)].selected.append(o); });
        }
        const quint8 layer = o->layerfrom;
        if (is_terminal_kind(o->type) || layer >= layer_count) continue;
        ++out.listed;
        to_bands(o, false, bands, in_order, [&](int b) { out.bands[size_t(b)].by_layer[layer].append(o); });
    }
    const int m = nodes.size();
    const int first = int(qint64(m) * stretch / stretches), last = int(qint64(m) * (stretch + 1) / stretches);
    for (int i = first; i < last; ++i) {
        if (i + 2 * prefetch_distance < last) prefetch(&nodes.at(i + 2 * prefetch_distance)->terminal);
        if (i + prefetch_distance < last)
            if (const object_data* t = nodes.at(i + prefetch_distance)->terminal) prefetch_box_fields(t, still);
        const node_data* node = nodes.at(i);
        const object_data* t = node->terminal;
        if (!t || !terminal_on_screen(t, kept, still)) continue;
        ++out.listed;
        to_bands(t, true, bands, in_order, [&](int b) { out.bands[size_t(b)].terminals.append({node, t}); });
    }
}

// A band's lists: its parts of every stretch, one after the other.
void gather_band(const std::vector<stretch_parts>& stretches, int band, pass_lists& lists)
{
    // Copied into the band's own room, which it keeps from pass to pass (appending a
    // list to an empty one would share the part's instead).
    auto gather = [&](auto& into, auto part_list) {
        int size = 0;
        for (const stretch_parts& s : stretches) size += part_list(s.bands[size_t(band)]).size();
        into.resize(size);
        auto at = into.begin();
        for (const stretch_parts& s : stretches) {
            const auto& part = part_list(s.bands[size_t(band)]);
            at = std::copy(part.cbegin(), part.cend(), at);
        }
    };
    for (int layer = 0; layer < layer_count; ++layer)
        gather(lists.by_layer[layer], [layer](const band_part& p) -> const auto& { return p.by_layer[layer]; });
    gather(lists.selected, [](const band_part& p) -> const auto& { return p.selected; });
    gather(lists.terminals, [](const band_part& p) -> const auto& { return p.terminals; });
}

} // namespace

namespace {

// The processors this process may run on: a process held to two of them (taskset, a
// container's share) paints on two threads, whatever the machine has.
int usable_processors()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, int(CPU_COUNT(&set)));
#endif
    return QThread::idealThreadCount();
}

} // namespace

int myGraphicsScene::painting_threads = std::clamp(usable_processors(), 1, max_painting_threads);
int myGraphicsScene::objects_for_bands = 24576;

int myGraphicsScene::band_threads(const paint_state& state, const QSize& size) const
{
    const document_data* view = state.document;
    if (!view || view->is_schematic || state.operation_in_progress || !state.move_offset.isNull()) return 1;
    return std::clamp(size.height() / min_band_rows, 1,
                      std::clamp(painting_threads, 1, max_painting_threads));
}

void myGraphicsScene::draw_document_in_bands(QImage* image, const std::function<void(QPainter*)>& prepare,
                                             const QTransform* matrix, const paint_state& state)
{
    const document_data* view = state.document;
    if (!image || image->isNull() || !matrix || !view) return;
    bool invertible = false;
    const QTransform back = matrix->inverted(&invertible);
    const int threads = invertible ? band_threads(state, image->size()) : 1;
    if (threads < 2) {
        QPainter painter(image);
        prepare(&painter);
        draw_document(&painter, matrix, state);
        return;
    }

    // The bands' areas of the scene, and their lists: from the index when it lists the
    // view, found once into this thread's own pass lists (which keep them when the scope
    // closes: no band paints from them) and shared out; else from a walk of the whole
    // lists, in stretches on the painting threads, each stretch sharing out what it keeps
    // as it goes, and every band then joining its parts of the stretches in their order.
    // The bands' vectors are kept from pass to pass, so that they have grown to their
    // size. (The painting threads reach them through a reference: a name of a thread's
    // own variable means that thread's.)
    static thread_local std::vector<band_lists> kept_shares;
    std::vector<band_lists>& shares = kept_shares;
    const QRect clip = back.mapRect(QRectF(image->rect())).toAlignedRect();
    const int height = image->height();
    shares.resize(size_t(std::clamp(height / min_band_rows, threads, threads * bands_per_thread)));
    const int count = int(shares.size());
    for (int b = 0; b < count; ++b) {
        band_lists& share = shares[size_t(b)];
        const int top = int(qint64(height) * b / count), bottom = int(qint64(height) * (b + 1) / count);
        share.rows = QRect(0, top, image->width(), bottom - top);
        const QRect exposed = back.mapRect(QRectF(share.rows.adjusted(-band_reach_pixels, -band_reach_pixels,
                                                                      band_reach_pixels, band_reach_pixels)))
                                  .toAlignedRect();
        share.near = exposed & clip;
        share.terminal_near = terminal_clip(share.near, matrix);
        for (auto& list : share.lists.by_layer) list.clear();
        share.lists.selected.clear();
        share.lists.terminals.clear();
        share.lists.scene = this;
        share.lists.document = view;
        share.lists.clip = clip;
        share.lists.active = true;
    }
    // One pass on this thread, from the lists of its open scope.
    auto paint_listed = [&] {
        QPainter painter(image);
        prepare(&painter);
        paint_screen_pass(&painter, matrix, state, clip);
    };
    auto paint_at_once = [&] {
        const pass_scope lists(this, view, state.move_offset, clip, matrix);
        paint_listed();
    };
    bool walk_left = false;
    {
        const pass_scope lists(this, view, state.move_offset, clip, matrix, nullptr, nullptr, &walk_left);
        if (!walk_left) {
            if (listed_by_last_pass < objects_for_bands) {
                paint_listed();
                return;
            }
            share_out(own_pass, shares, matrix);
        }
    }
    static thread_local std::vector<stretch_parts> kept_stretches;
    std::vector<stretch_parts>& stretches = kept_stretches;
    if (walk_left) {
        // A document too small for bands is painted at once, as its walk would show.
        if (2 * qint64(object_count()) < objects_for_bands) {
            paint_at_once();
            return;
        }
        const QVector<object_data*>& list = objects();
        const QList<node_data*>& nodes = view->nodes;
        const QRect kept = terminal_clip(clip, matrix);
        const bool in_order = bands_in_order(matrix);
        stretches.resize(size_t(threads * bands_per_thread));
        const int stretch_count = int(stretches.size());
        std::atomic<int> next_stretch{0};
        const std::function<void()> walk = [&] {
            for (int k = next_stretch.fetch_add(1); k < stretch_count; k = next_stretch.fetch_add(1))
                walk_stretch(list, nodes, k, stretch_count, kept, shares, in_order, stretches[size_t(k)]);
        };
        band_workers::instance().run(threads - 1, walk);
        int listed = 0;
        for (const stretch_parts& part : stretches) listed += part.listed;
        listed_by_last_pass = listed;
        if (listed < objects_for_bands) {
            paint_at_once();
            return;
        }
    }
    // One copper image for all the bands, transparent between passes.
    static QImage band_copper;
    if (band_copper.size() != image->size()) {
        band_copper = QImage(image->size(), QImage::Format_ARGB32_Premultiplied);
        band_copper.fill(Qt::transparent);
    }
    for (band_lists& share : shares) share.lists.copper_bits = band_copper.bits();

    // Every band paints the image's own pixels, each thread through an image of its own
    // over them, clipped to the band's rows, with the shared pen and brush as this
    // thread has them.
    uchar* const bits = image->bits();
    const int width = image->width();
    const qsizetype line = image->bytesPerLine();
    const QImage::Format format = image->format();
    const QPen pen = paint_pen;
    const QBrush brush = paint_brush;
    std::atomic<int> next{0};
    const std::function<void()> paint_bands = [&] {
        QImage target(bits, width, height, int(line), format);
        for (int b = next.fetch_add(1); b < count; b = next.fetch_add(1)) {
            band_lists& share = shares[size_t(b)];
            if (walk_left) gather_band(stretches, b, share.lists);
            pass = &share.lists;
            painting_band_rows = share.rows;
            paint_pen = pen;
            paint_brush = brush;
            QPainter painter(&target);
            painter.setClipRect(share.rows); // in pixels, before the view's transformation
            prepare(&painter);
            paint_screen_pass(&painter, matrix, state, clip);
            painter.end();
            painting_band_rows = QRect();
            pass = nullptr;
        }
    };
    band_workers::instance().run(threads - 1, paint_bands);
}

void myGraphicsScene::draw_print(QPainter* painter, const QTransform* matrix, const paint_state& state)
{
    const document_data* view = state.document;
    if (!painter || !matrix || !view) return;
    const QRect clip = visible_scene_rect(painter, matrix);
    const pass_scope lists(this, view, state.move_offset, clip, matrix);
    const quint8 saved_filled = pcb_pad_via_filled;
    pcb_pad_via_filled = 1;

    aliased(painter);
    if (view->is_schematic && state.file_kind == FILE_PROJECT && state.title_block)
        state.title_block(painter, matrix);
    painter->setWorldMatrixEnabled(false);

    const quint8* order = view->is_schematic ? schematic_layer_order : board_layer_order;
    const int count =
        view->is_schematic ? int(std::size(schematic_layer_order)) : int(std::size(board_layer_order));
    for (int k = 0; k < count; ++k)
        if (view->layer_flags[order[k]].printable) draw_layer(painter, matrix, state, clip, false, order[k]);

    if (view->is_schematic) {
        paint_junctions(*view, painter, matrix);
    } else {
        const QColor saved_background = colour_table[COLOUR_PCB_BACKGROUND].colour;
        colour_table[COLOUR_PCB_BACKGROUND].colour = QColor(255, 255, 255);
        paint_drill_holes(state, painter, matrix);
        colour_table[COLOUR_PCB_BACKGROUND].colour = saved_background;
    }
    pcb_pad_via_filled = saved_filled;
}

void paint_terminals(const paint_state& state, QPainter* painter, const QTransform* matrix,
                     bool skip_selected)
{
    if (!state.document) return;
    paint_each(terminals_on_screen(state, visible_scene_rect(painter, matrix), matrix), terminal_of,
               [&](const terminal_at& at) {
                   const object_data* t = at.terminal;
                   if (skip_selected && t->selected) return;
                   const QColor& colour = terminal_colour(t);
                   if (skip_selected && state.net_highlight && t->marked)
                       set_colours(colour.lighter(highlight_factor));
                   else
                       set_colours(colour);
                   t->paint(painter, matrix, state);
               });
}

void paint_layer_pads(const paint_state& state, QPainter* painter, const QTransform* matrix,
                      bool skip_selected, quint8 layer)
{
    if (!state.document) return;
    if (layer != LAYER_COPPER_TOP && layer != LAYER_COPPER_BOTTOM) return;
    const QColor& colour = layer_table[layer].colour;
    const QColor lighter = colour.lighter(highlight_factor);
    paint_each(terminals_on_screen(state, visible_scene_rect(painter, matrix), matrix), terminal_of,
               [&](const terminal_at& at) {
                   const object_data* t = at.terminal;
                   if ((skip_selected && t->selected) || !t->on_layers(qint8(layer), qint8(layer))) return;
                   set_colours(skip_selected && state.net_highlight && t->marked ? lighter : colour);
                   t->paint(painter, matrix, state);
               });
}

void paint_drill_holes(const paint_state& state, QPainter* painter, const QTransform* matrix)
{
    if (!pcb_pad_via_filled || !state.document) return;
    const paint_context c(painter, *matrix);
    const QColor hole = colour_table[COLOUR_PCB_BACKGROUND].colour;
    painter->setPen(no_pen);
    painter->setBrush(QBrush(hole, Qt::SolidPattern));
    for (const terminal_at& at : terminals_on_screen(state, visible_scene_rect(painter, matrix), matrix)) {
        const object_data* t = at.terminal;
        if (t->layerfrom == t->layerto) continue;
        const QPoint centre = c.map(moving_point(*t, at.node->point, state.move_offset));
        c.fill_circle(centre, c.pixels(double(t->drill) * 0.5), hole);
    }
}

void paint_junctions(const document_data& document, QPainter* painter, const QTransform* matrix)
{
    const paint_context c(painter, *matrix);
    // Junctions belong to the Normal layer; its colour is set here rather than left
    // over from whichever layer was drawn last.
    paint_pen.setColor(layer_table[LAYER_NORMAL].colour);
    const int dot_width = c.pixels(junction_dot_width);
    const double h = dangling_cross_half * c.s;
    // A dot or cross whose point lies this far outside the visible area draws nothing.
    const QRect clip = visible_scene_rect(painter, matrix);
    const int reach = int(junction_dot_width) + (c.s > 0 ? int(std::min(4.0 / c.s, 1e6)) : 0);
    const QRect near = clip.adjusted(-reach, -reach, reach, reach);
    for (const node_data* n : document.nodes) {
        if (n->moving || !near.contains(n->point)) continue;
        const int wires = n->wires.size();
        const bool dot = n->terminal ? wires >= 2 : wires >= 3;
        const bool cross = !n->terminal && wires == 1;
        if (!dot && !cross) continue;
        const QPoint p = c.map(n->point);
        if (dot) {
            paint_pen.setWidth(dot_width);
            painter->setPen(paint_pen);
            painter->drawPoint(p);
        } else {
            paint_pen.setWidth(0);
            painter->setPen(paint_pen);
            const double x = p.x(), y = p.y();
            painter->drawLine(QPoint(int(x - h), int(y - h)), QPoint(int(x + h), int(y + h)));
            painter->drawLine(QPoint(int(x + h), int(y - h)), QPoint(int(x - h), int(y + h)));
        }
    }
}

QIcon layer_colour_icon(int layer, int size)
{
    const int side = std::max(1, size - 4);
    QPixmap square(side, side);
    square.fill(layer >= 0 && layer < layer_count ? layer_table[layer].colour : QColor(Qt::transparent));
    return QIcon(square);
}
