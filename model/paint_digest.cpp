#include "model/paint_digest.h"

#include "model/component.h"
#include "model/paint_context.h"
#include "model/document_data.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/paint_state.h"
#include "model/scene.h"
#include "model/scene_changes.h"
#include "model/tables.h"

#include <QSize>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

void digest_sum::add_bytes(const void* data, std::size_t size)
{
    // Four independent lanes, so that the multiplications overlap.
    const unsigned char* p = static_cast<const unsigned char*>(data);
    constexpr quint64 k = 0x9fb21c651e98df25ull;
    quint64 a = h_ ^ size, b = ~h_, c = h_ + k, d = h_ ^ 0x2545f4914f6cdd1dull;
    auto word = [](const unsigned char* at) {
        quint64 w;
        std::memcpy(&w, at, 8);
        return w;
    };
    for (; size >= 32; p += 32, size -= 32) {
        a = (a ^ word(p)) * k;
        b = (b ^ word(p + 8)) * k;
        c = (c ^ word(p + 16)) * k;
        d = (d ^ word(p + 24)) * k;
        a ^= a >> 29;
        b ^= b >> 29;
        c ^= c >> 29;
        d ^= d >> 29;
    }
    for (; size >= 8; p += 8, size -= 8) a = ((a ^ word(p)) * k) ^ (a >> 31);
    if (size) {
        quint64 w = 0;
        std::memcpy(&w, p, size);
        b = ((b ^ w) * k) ^ (b >> 31);
    }
    add(a);
    add(b);
    add(c);
    add(d);
}

namespace {

// Beyond the visible area, the pass keeps objects a few pixels (and half a symbol pen)
// off screen; the digest looks farther.
constexpr double reach_pixels = 8.0;
constexpr double reach_units = 502.0;
constexpr double scene_span = 4000000.0;
// Above this share of the document the index is not asked: every object counts.
constexpr int index_share = 4;
constexpr int prefetch_distance = 16;
// From this many records and nodes on, the digest is made by this many threads.
constexpr int parallel_from = 32768;
constexpr int digest_threads = 4;

std::atomic<quint64> digests_made{0};

void prefetch_record(const object_data* o)
{
    const char* p = reinterpret_cast<const char*>(o);
    for (std::size_t at = 0; at < sizeof(object_data); at += 64) __builtin_prefetch(p + at);
}

void add_points(digest_sum& sum, const QVector<QPoint>& points)
{
    if (points.isEmpty())
        sum.add(0);
    else
        sum.add_bytes(points.constData(), size_t(points.size()) * sizeof(QPoint));
}

void add_text(digest_sum& sum, const QString& text)
{
    if (text.isEmpty())
        sum.add(0);
    else
        sum.add_bytes(text.constData(), size_t(text.size()) * sizeof(QChar));
}

// All of a node that an object drawn at it may read.
void add_node(digest_sum& sum, const node_data* n)
{
    if (!n) {
        sum.add(0);
        return;
    }
    sum.add(quint64(quint32(n->point.x())) << 32 | quint32(n->point.y()));
    sum.add(quint64(n->moving) | quint64(n->marked) << 8 | quint64(quint32(n->wires.size())) << 16);
    sum.add(quint64(quintptr(n->terminal)) ^ quint64(quint32(n->net_id)) << 1);
}

void add_point(digest_sum& sum, const node_data* n)
{
    sum.add(n ? quint64(quint32(n->point.x())) << 32 | quint32(n->point.y()) : 1);
}

void add_component_flags(digest_sum& sum, const myComponent* c)
{
    if (!c) {
        sum.add(1);
        return;
    }
    sum.add(quint64(c->pinnumbervisible) | quint64(c->pinnamevisible) << 8 | quint64(quint32(c->part)) << 16);
}

quint64 pair(qint32 high, qint32 low)
{
    return quint64(quint32(high)) << 32 | quint32(low);
}

quint64 pair(const QPoint& p)
{
    return pair(p.x(), p.y());
}

// Every field of the record, packed into words with no gap: the record's own padding
// (and a live counter's byte) is never written, and would make two equal records two
// digests. Its vectors and text count by their contents, below. A field added to the
// record is added here.
void add_record(digest_sum& sum, const object_data* o, bool with_island = true)
{
    quint64 pen;
    std::memcpy(&pen, &o->penwidth, sizeof pen);
    const quint64 words[] = {
        quint64(o->type) | quint64(o->selected) << 8 | quint64(o->layerfrom) << 16 | quint64(o->layerto) << 24 |
            quint64(o->moving) << 32 | quint64(quint8(o->font_height)) << 40 | quint64(o->bold) << 48 |
            quint64(o->italic) << 56,
        quint64(quint8(o->shape)) | quint64(o->fillpolygon) << 8 | quint64(quint8(o->textposition)) << 16 |
            quint64(o->marked) << 24 | quint64(o->textmirror) << 32,
        quint64(quintptr(o->owner)),
        pair(o->number, o->net_id),
        pair(with_island ? o->island : 0, o->drill),
        quint64(quintptr(o->node1)),
        quint64(quintptr(o->node2)),
        pair(o->point1),
        pair(o->point2),
        pen,
        pair(o->width, o->height),
        pair(o->bounds.left(), o->bounds.top()),
        pair(o->bounds.right(), o->bounds.bottom()),
        pair(o->text_origin),
        pair(o->number_origin),
        pair(o->selection_slot, o->index_link.slot),
        quint64(quintptr(o->index_link.index)),
    };
    sum.add_bytes(words, sizeof words);
}

// The record, then what it points at and holds outside itself. With no drag offset a
// wire's drawing does not read its nodes, and a pad's or via's reads only its node's
// point; a symbol's reads whether wires end at its node.
void add_object(digest_sum& sum, const object_data* o, bool dragged, bool with_island = true)
{
    add_record(sum, o, with_island);
    add_points(sum, o->points);
    add_points(sum, o->lines);
    add_text(sum, o->text);
    if (!dragged && o->type == OBJ_WIRE) return;
    if (!dragged && (o->type == OBJ_PAD || o->type == OBJ_VIA)) {
        add_point(sum, o->node1);
        // A terminal is drawn at the node that holds it.
        sum.add(quint64(quintptr(o->node1 ? o->node1->terminal : nullptr)));
        return;
    }
    add_node(sum, o->node1);
    if (o->node2) add_node(sum, o->node2);
    if (o->owner && (o->type == OBJ_PIN || o->type == OBJ_PARTPIN)) add_component_flags(sum, o->owner);
}

void add_tables(digest_sum& sum)
{
    for (const layer_entry& e : colour_table) sum.add(e.colour.rgba64());
    for (const layer_entry& e : layer_table) {
        sum.add(e.colour.rgba64());
        sum.add(quint64(e.schematic) | quint64(e.wiring) << 8);
    }
    add_live_settings(sum);
    sum.add(stroke_font_digest());
    sum.add(quint64(myGraphicsScene::painting_uses_index) |
            quint64(myGraphicsScene::small_objects_as_dots) << 1);
}

quint64 digest_objects(const QVector<object_data*>& objects, int from, int to, bool dragged)
{
    digest_sum sum;
    for (int i = from; i < to; ++i) {
        // The records lie scattered: ask for them, then for their nodes, ahead.
        if (i + 2 * prefetch_distance < to) prefetch_record(objects.at(i + 2 * prefetch_distance));
        if (i + prefetch_distance < to) {
            const object_data* ahead = objects.at(i + prefetch_distance);
            if (ahead->node1) __builtin_prefetch(ahead->node1);
            if (!ahead->text.isEmpty()) __builtin_prefetch(ahead->text.constData());
        }
        add_object(sum, objects.at(i), dragged);
    }
    return sum.value();
}

quint64 digest_schematic_nodes(const QList<node_data*>& nodes, bool all, bool dragged)
{
    digest_sum sum;
    for (const node_data* n : nodes) {
        add_node(sum, n);
        if (all && n->terminal) add_object(sum, n->terminal, dragged);
    }
    return sum.value();
}

quint64 digest_board_nodes(const QList<node_data*>& nodes, int from, int to, const scene_index* index,
                           bool dragged)
{
    digest_sum sum;
    for (int i = from; i < to; ++i) {
        if (i + prefetch_distance < to) __builtin_prefetch(nodes.at(i + prefetch_distance));
        const node_data* n = nodes.at(i);
        if (!n->terminal) continue;
        add_point(sum, n);
        sum.add(quint64(quintptr(n->terminal)) ^ quint64(n->moving) << 1);
        // A terminal drawn at a node is digested with the scene's objects, unless the
        // scene does not list it.
        const object_data* t = n->terminal;
        if (t->index_link.index != index || t->node1 != n) add_object(sum, t, dragged);
    }
    return sum.value();
}

} // namespace

namespace {

// What the pass reads besides the objects and the nodes: the transformation and device,
// the tables, the shared pen and brush, the painting state, the paste buffer while it
// floats, and the document's own fields. False when the pass cannot be digested.
// With only_tools_drawn, the tool counts only where it changes a picture: the node
// editor's and the ground-plane tool's outlines, the paste buffer's tool and the origin
// tool's lines; every other tool counts as one.
bool add_pass_head(digest_sum& sum, const paint_state& state, const QTransform& matrix, const QSize& device,
                   bool only_tools_drawn = false)
{
    const document_data* doc = state.document;
    if (!doc || !doc->scene) return false;
    // A project sheet's title block is filled from outside the document as it is drawn.
    if (doc->is_schematic && state.file_kind == FILE_PROJECT && state.title_block) return false;
    for (qreal v : {matrix.m11(), matrix.m12(), matrix.m13(), matrix.m21(), matrix.m22(), matrix.m23(),
                    matrix.m31(), matrix.m32(), matrix.m33()})
        sum.add_bytes(&v, sizeof v);
    sum.add(quint64(quint32(device.width())) << 32 | quint32(device.height()));
    add_tables(sum);

    // The shared pen and brush as the pass finds them: their colours and the pen's width
    // are set before every use; what is left alone counts.
    sum.add(quint64(paint_pen.style()) | quint64(paint_pen.capStyle()) << 8 |
            quint64(paint_pen.joinStyle()) << 16 | quint64(paint_brush.style()) << 24);
    quint8 tool = state.tool_mode;
    if (only_tools_drawn && tool != TOOL_EDIT_NODE && tool != TOOL_GROUND_PLANE && tool != TOOL_ADD &&
        tool != TOOL_SET_ORIGIN)
        tool = 0xff;
    // An operation changes the pass only with the tools drawn (a plane's outline, the
    // paste buffer): a route or a rubber band leaves it as it was.
    const quint8 operation = tool == 0xff ? 0 : state.operation_in_progress;
    sum.add(quint64(state.file_kind) | quint64(state.net_highlight) << 8 | quint64(tool) << 16 |
            quint64(state.ground_plane_sketch_mode) << 24 | quint64(operation) << 32 |
            quint64(bool(state.title_block)) << 40);
    sum.add(quint64(quint32(state.move_offset.x())) << 32 | quint32(state.move_offset.y()));
    const bool dragged = !state.move_offset.isNull();
    sum.add(quint64(quint32(state.edit_vertex)) << 32 | state.selection_colour.rgba());
    if (state.tool_mode == TOOL_ADD && state.operation_in_progress) {
        if (state.paste_objects)
            for (const object_data* o : *state.paste_objects) add_object(sum, o, dragged);
        if (state.paste_components)
            for (const myComponent* c : *state.paste_components)
                for (const object_data* o : c->objects) add_object(sum, o, dragged);
    }

    sum.add(quint64(doc->is_schematic) | quint64(doc->is_preview) << 8 |
            quint64(doc->ground_plane_sketch_mode) << 16);
    sum.add(quint64(quint32(doc->page_width)) << 32 | quint32(doc->page_height));
    sum.add(quint64(quint32(doc->origin[0])) << 32 | quint32(doc->origin[1]));
    sum.add_bytes(doc->layer_flags, sizeof doc->layer_flags);
    sum.add(quint64(quintptr(doc->library_component)));
    add_component_flags(sum, doc->library_component);
    sum.add(quint64(quintptr(doc->scene)));
    return true;
}

} // namespace

quint64 screen_pass_digest(const paint_state& state, const QTransform& matrix, const QSize& device)
{
    digest_sum sum;
    if (!add_pass_head(sum, state, matrix, device)) return 0;
    digests_made.fetch_add(1, std::memory_order_relaxed);
    const document_data* doc = state.document;
    const bool dragged = !state.move_offset.isNull();
    sum.add(quint64(quint32(doc->nodes.size())));
    // The node list sets the order in which pads, vias and junctions are drawn (one over
    // the other where they meet), whichever objects the pass finds: its order counts,
    // read as the pointers it holds, which cost no visit of the nodes themselves.
    if (!doc->nodes.isEmpty())
        sum.add_bytes(&doc->nodes.at(0), size_t(doc->nodes.size()) * sizeof(node_data*));

    // The objects the pass can reach, in list order: those near the visible area when
    // the index holds few of them, else all.
    const myGraphicsScene& scene = *doc->scene;
    bool invertible = false;
    const QTransform back = matrix.inverted(&invertible);
    static QVector<object_data*> found;
    bool all = true;
    if (invertible) {
        const double s = std::min(std::fabs(matrix.m11()), std::fabs(matrix.m22()));
        const double reach =
            s > 0 ? std::min(scene_span, reach_units + std::ceil(reach_pixels / s)) : scene_span;
        const QRect visible = back.mapRect(QRectF(0, 0, device.width(), device.height())).toAlignedRect();
        auto held = [](double v) { return int(std::clamp(v, double(INT_MIN / 2), double(INT_MAX / 2))); };
        QRect query(QPoint(held(visible.left() - reach), held(visible.top() - reach)),
                    QPoint(held(visible.right() + reach), held(visible.bottom() + reach)));
        // And where the drag's objects come from.
        if (dragged) query = with_drag_origin(query, state.move_offset);
        const int limit = std::max(scene.object_count() / index_share, 256);
        all = !scene.objects_meeting(query, limit, found);
    }
    const QVector<object_data*>& objects = all ? scene.objects() : found;
    sum.add(quint64(quint32(objects.size())) | quint64(all) << 32);
    if (dragged && state.moving_objects)
        sum.add(digest_objects(*state.moving_objects, 0, state.moving_objects->size(), true));
    // A schematic's junctions come from every node (and whether wires end there); a
    // walk's terminals are drawn at the nodes that hold them.
    const QList<node_data*>& nodes = doc->nodes;
    const scene_index* index = &scene.spatial_index();
    if (objects.size() + (all ? nodes.size() : 0) < parallel_from) {
        sum.add(digest_objects(objects, 0, objects.size(), dragged));
        if (doc->is_schematic)
            sum.add(digest_schematic_nodes(nodes, all, dragged));
        else if (all)
            sum.add(digest_board_nodes(nodes, 0, nodes.size(), index, dragged));
        return sum.value();
    }
    // A large board's records are read by several threads, each its share, in order:
    // nothing changes them while the digest is made.
    quint64 parts[2 * digest_threads] = {};
    auto part = [&](int k) {
        const int n = objects.size(), m = nodes.size();
        parts[k] = digest_objects(objects, int(qint64(n) * k / digest_threads),
                                  int(qint64(n) * (k + 1) / digest_threads), dragged);
        if (doc->is_schematic) {
            if (k == 0) parts[digest_threads] = digest_schematic_nodes(nodes, all, dragged);
        } else if (all) {
            parts[digest_threads + k] =
                digest_board_nodes(nodes, int(qint64(m) * k / digest_threads),
                                   int(qint64(m) * (k + 1) / digest_threads), index, dragged);
        }
    };
    std::vector<std::thread> helpers;
    for (int k = 1; k < digest_threads; ++k) helpers.emplace_back(part, k);
    part(0);
    for (std::thread& t : helpers) t.join();
    for (quint64 p : parts) sum.add(p);
    return sum.value();
}

namespace {

quint64 mix(quint64 h, quint64 v)
{
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 32);
}

constexpr quint64 tile_start = 0xcbf29ce484222325ull;

// Where a box's drawing may reach on the device, in tiles. A repaint of one tile takes
// what lies within a few pixels of it, and terminals and symbols a unit and half a
// symbol pen more; the margin here is wider than all of that together.
class tile_mapper
{
public:
    tile_mapper(const QTransform& matrix, const QSize& device, int columns, int rows)
        : matrix_(matrix), columns_(columns), rows_(rows), width_(device.width()), height_(device.height())
    {
        simple_ = matrix.type() <= QTransform::TxScale;
        const double s = std::max(std::fabs(matrix.m11()), std::fabs(matrix.m22()));
        margin_ = 12.0 + 1002.0 * s;
    }

    // False when the box lies wholly off the device.
    bool tiles_of(const QRect& b, int& x0, int& x1, int& y0, int& y1) const
    {
        double l, r, t, bo;
        if (simple_) {
            const double ax = matrix_.m11() * double(b.left()), bx = matrix_.m11() * (double(b.right()) + 1.0);
            const double ay = matrix_.m22() * double(b.top()), by = matrix_.m22() * (double(b.bottom()) + 1.0);
            l = std::min(ax, bx) + matrix_.dx();
            r = std::max(ax, bx) + matrix_.dx();
            t = std::min(ay, by) + matrix_.dy();
            bo = std::max(ay, by) + matrix_.dy();
        } else {
            const QRectF m = matrix_.mapRect(QRectF(QPointF(b.left(), b.top()),
                                                     QPointF(double(b.right()) + 1.0, double(b.bottom()) + 1.0)));
            l = m.left();
            r = m.right();
            t = m.top();
            bo = m.bottom();
        }
        l -= margin_;
        t -= margin_;
        r += margin_;
        bo += margin_;
        if (!(r >= 0 && bo >= 0 && l < width_ && t < height_)) return false; // NaN too
        x0 = int(std::max(0.0, l) / screen_tiles::size);
        y0 = int(std::max(0.0, t) / screen_tiles::size);
        x1 = std::min(columns_ - 1, int(std::min(double(width_), r) / screen_tiles::size));
        y1 = std::min(rows_ - 1, int(std::min(double(height_), bo) / screen_tiles::size));
        return true;
    }

private:
    QTransform matrix_;
    bool simple_ = true;
    double margin_ = 0;
    int columns_, rows_, width_, height_;
};

// A share of the objects and of the nodes, into tile sums of its own; `everywhere`
// takes what is drawn in any tile's repaint, with its place in the list.
struct tile_part
{
    std::vector<quint64> sums;
    digest_sum everywhere;
};

bool proper_box(const QRect& b)
{
    return b.left() <= b.right() && b.top() <= b.bottom();
}

void add_to_tiles(tile_part& part, const tile_mapper& map, int columns, const QRect& box, quint64 d,
                  bool everywhere, int place)
{
    if (everywhere || !proper_box(box)) {
        part.everywhere.add(quint64(quint32(place)));
        part.everywhere.add(d);
        return;
    }
    int x0, x1, y0, y1;
    if (!map.tiles_of(box, x0, x1, y0, y1)) return;
    for (int y = y0; y <= y1; ++y) {
        quint64* row = part.sums.data() + size_t(y) * size_t(columns);
        for (int x = x0; x <= x1; ++x) row[x] = mix(row[x], d);
    }
}

void tile_objects(tile_part& part, const tile_mapper& map, int columns, const QVector<object_data*>& objects,
                  int from, int to)
{
    for (int i = from; i < to; ++i) {
        if (i + 2 * prefetch_distance < to) prefetch_record(objects.at(i + 2 * prefetch_distance));
        if (i + prefetch_distance < to) {
            const object_data* ahead = objects.at(i + prefetch_distance);
            if (ahead->node1) __builtin_prefetch(ahead->node1);
            if (!ahead->text.isEmpty()) __builtin_prefetch(ahead->text.constData());
        }
        const object_data* o = objects.at(i);
        // The copper island a connectivity pass numbered is never drawn: a ratsnest
        // built after an edit numbers them all again without a repaint of everything.
        digest_sum one;
        add_object(one, o, false, false);
        add_to_tiles(part, map, columns, o->bounds, one.value(), o->type == OBJ_GROUNDPLANE, i);
    }
}

// The terminals, in the node list's order, where they are drawn; one the scene does
// not list (or lists for another node) with its record.
void tile_board_nodes(tile_part& part, const tile_mapper& map, int columns, const QList<node_data*>& nodes,
                      int from, int to, const scene_index* index)
{
    for (int i = from; i < to; ++i) {
        if (i + prefetch_distance < to) __builtin_prefetch(nodes.at(i + prefetch_distance));
        const node_data* n = nodes.at(i);
        const object_data* t = n->terminal;
        if (!t) continue;
        digest_sum one;
        one.add(quint64(quintptr(n)));
        add_point(one, n);
        one.add(quint64(quintptr(t)) ^ quint64(n->moving) << 1);
        if (t->index_link.index != index || t->node1 != n) add_object(one, t, false, false);
        add_to_tiles(part, map, columns, t->bounds, one.value(), t->type == OBJ_GROUNDPLANE, i);
    }
}

} // namespace

quint64 screen_pass_digests_made()
{
    return digests_made.load(std::memory_order_relaxed);
}

quint64 screen_pass_head_digest(const paint_state& state, const QTransform& matrix, const QSize& device)
{
    digest_sum sum;
    if (!state.move_offset.isNull() || device.isEmpty() || !add_pass_head(sum, state, matrix, device, true))
        return 0;
    const quint64 key = sum.value();
    return key ? key : 1;
}

quint64 screen_pass_tile_digests(const paint_state& state, const QTransform& matrix, const QSize& device,
                                 screen_tiles& tiles)
{
    tiles.columns = tiles.rows = 0;
    tiles.sums.clear();
    digest_sum sum;
    if (!state.move_offset.isNull() || device.isEmpty() || !add_pass_head(sum, state, matrix, device, true))
        return 0;
    const document_data* doc = state.document;
    bool invertible = false;
    const QTransform back = matrix.inverted(&invertible);
    if (!invertible) return 0;
    digests_made.fetch_add(1, std::memory_order_relaxed);
    // Another number than any digest of the whole pass.
    sum.add(0x74696c6573ull);
    const int columns = (device.width() + screen_tiles::size - 1) / screen_tiles::size;
    const int rows = (device.height() + screen_tiles::size - 1) / screen_tiles::size;
    const tile_mapper map(matrix, device, columns, rows);

    // The objects near the visible area when the index holds few of them, else all; the
    // tiles take only those near them.
    const myGraphicsScene& scene = *doc->scene;
    static QVector<object_data*> found;
    const double s = std::min(std::fabs(matrix.m11()), std::fabs(matrix.m22()));
    const double reach = s > 0 ? std::min(scene_span, 2 * reach_units + std::ceil(16.0 / s)) : scene_span;
    const QRect visible = back.mapRect(QRectF(0, 0, device.width(), device.height())).toAlignedRect();
    auto held = [](double v) { return int(std::clamp(v, double(INT_MIN / 2), double(INT_MAX / 2))); };
    const QRect query(QPoint(held(visible.left() - reach), held(visible.top() - reach)),
                      QPoint(held(visible.right() + reach), held(visible.bottom() + reach)));
    const int limit = std::max(scene.object_count() / index_share, 256);
    const bool all = !scene.objects_meeting(query, limit, found);
    const QVector<object_data*>& objects = all ? scene.objects() : found;
    sum.add(quint64(all));
    const QList<node_data*>& nodes = doc->nodes;
    // A schematic's junctions are drawn from every node, and whether wires end there:
    // they count for every tile.
    if (doc->is_schematic) sum.add(digest_schematic_nodes(nodes, all, false));
    const scene_index* index = &scene.spatial_index();
    const bool board_nodes = !doc->is_schematic;

    const int parts_count = objects.size() + (board_nodes ? nodes.size() : 0) < parallel_from ? 1 : digest_threads;
    static std::vector<tile_part> parts;
    parts.resize(size_t(2 * parts_count));
    const size_t cells = size_t(columns) * size_t(rows);
    for (tile_part& p : parts) {
        p.sums.assign(cells, tile_start);
        p.everywhere = digest_sum();
    }
    auto part = [&](int k) {
        const int n = objects.size(), m = nodes.size();
        tile_objects(parts[size_t(k)], map, columns, objects, int(qint64(n) * k / parts_count),
                     int(qint64(n) * (k + 1) / parts_count));
        if (board_nodes)
            tile_board_nodes(parts[size_t(parts_count + k)], map, columns, nodes, int(qint64(m) * k / parts_count),
                             int(qint64(m) * (k + 1) / parts_count), index);
    };
    if (parts_count == 1) {
        part(0);
    } else {
        // A large board's records are read by several threads, each its share, in
        // order: nothing changes them while the digests are made.
        std::vector<std::thread> helpers;
        for (int k = 1; k < parts_count; ++k) helpers.emplace_back(part, k);
        part(0);
        for (std::thread& t : helpers) t.join();
    }
    tiles.columns = columns;
    tiles.rows = rows;
    tiles.sums.assign(cells, tile_start);
    for (const tile_part& p : parts) {
        sum.add(p.everywhere.value());
        for (size_t c = 0; c < cells; ++c) tiles.sums[c] = mix(tiles.sums[c], p.sums[c]);
    }
    const quint64 key = sum.value();
    return key ? key : 1;
}

bool screen_tiles_changed(const scene_change_log& log, quint64 from, const QTransform& matrix,
                          const QSize& device, std::vector<quint8>& marks, int& columns, int& rows)
{
    columns = (device.width() + screen_tiles::size - 1) / screen_tiles::size;
    rows = (device.height() + screen_tiles::size - 1) / screen_tiles::size;
    marks.assign(size_t(std::max(columns, 0)) * size_t(std::max(rows, 0)), 0);
    if (!log.holds_since(from) || device.isEmpty()) return false;
    const tile_mapper map(matrix, device, columns, rows);
    for (const scene_change_log::change* c = log.begin_at(from); c != log.end(); ++c) {
        if (c->everywhere) return false;
        for (const QRect* box : {&c->was, &c->now}) {
            if (box->isNull()) continue;
            if (!proper_box(*box)) return false;
            int x0, x1, y0, y1;
            if (!map.tiles_of(*box, x0, x1, y0, y1)) continue;
            for (int y = y0; y <= y1; ++y)
                std::fill_n(marks.begin() + ptrdiff_t(y) * columns + x0, x1 - x0 + 1, quint8(1));
        }
    }
    return true;
}
