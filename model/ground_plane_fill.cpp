// The ground-plane fill. Each hatch line is scanned position by position, as the probe
// wire would be laid along it, and each probe is asked of the clearance engine. What
// makes it fast is only which objects are asked: per line, the copper whose bounds
// reach the band of the line's probes, kept sorted along the line, and per probe only
// the ones whose bounds reach it. Every other object would be cleared by the bounds
// rejection of the pair test, so the answers are the engine's own.
#include "model/ground_plane_fill.h"

#include "model/clearance.h"
#include "model/copper_index.h"
#include "model/document_data.h"
#include "model/netlist.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// See groundplane_fill_work_done. Each part of a fill sums its own count and adds it
// once, so the count costs nothing in the loops.
std::atomic<quint64> work_done{0};

void add_work(quint64 work)
{
    work_done.fetch_add(work, std::memory_order_relaxed);
}

// The steps of sorting n items.
quint64 sort_work(size_t n)
{
    return n < 2 ? n : quint64(n) * quint64(std::log2(double(n)) + 1);
}

// Rows run along x at a fixed y, columns along y at a fixed x.
enum hatch_axis { ALONG_X, ALONG_Y };

QPoint hatch_point(hatch_axis axis, qint64 fixed, qint64 position)
{
    return axis == ALONG_X ? QPoint(int(position), int(fixed)) : QPoint(int(fixed), int(position));
}

// Where rows of the grid cross the outline, for the odd-even rule with the convention
// of the clearance engine's inside test: a point is left of an edge that its row
// crosses when it lies strictly before the crossing. For the rows y0, y0 + step, ...
// each crossing edge gives the first x that is no longer left of it; a point of a row
// lies inside when an odd number of its row's thresholds lie beyond it. Built once per
// fill, so that each position costs a step along its row or a search in it instead of
// a walk over every edge of the outline.
class outline_rows
{
public:
    outline_rows(const QVector<QPoint>& outline, qint64 y0, qint64 step, qint64 count);

    // The sorted thresholds of row k.
    const qint64* begin(qint64 k) const { return thresholds_.data() + start_[size_t(k)]; }
    const qint64* end(qint64 k) const { return thresholds_.data() + start_[size_t(k) + 1]; }
    bool inside(qint64 k, qint64 x) const
    {
        return (end(k) - std::upper_bound(begin(k), end(k), x)) % 2 != 0;
    }

private:
    std::vector<size_t> start_;
    std::vector<qint64> thresholds_;
};

// The quotient rounded up, for either sign of either operand.
qint64 ceil_div(qint64 n, qint64 d)
{
    const qint64 q = n / d;
    return n % d != 0 && (n % d > 0) == (d > 0) ? q + 1 : q;
}

outline_rows::outline_rows(const QVector<QPoint>& outline, qint64 y0, qint64 step, qint64 count)
{
    start_.assign(size_t(std::max<qint64>(count, 0)) + 1, 0);
    if (count <= 0 || step <= 0) return;
    const int n = outline.size();
    const QPoint* v = outline.constData();
    // Rows k with y0 + k * step in [y_lo, y_hi): the rows that cross the edge.
    const auto rows_of = [&](qint64 y_lo, qint64 y_hi, qint64& k0, qint64& k1) {
        k0 = std::max<qint64>(0, ceil_div(y_lo - y0, step));
        k1 = std::min<qint64>(count - 1, ceil_div(y_hi - y0, step) - 1);
    };
    qint64 k0 = 0, k1 = 0;
    quint64 work = quint64(n) + quint64(count);
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const qint64 yi = v[i].y(), yj = v[j].y();
        if (yi == yj) continue;
        rows_of(std::min(yi, yj), std::max(yi, yj), k0, k1);
        for (qint64 k = k0; k <= k1; ++k) ++start_[size_t(k) + 1];
    }
    for (size_t k = 0; k + 1 < start_.size(); ++k) start_[k + 1] += start_[k];
    thresholds_.assign(start_.back(), 0);
    std::vector<size_t> fill(start_.begin(), start_.end() - 1);
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const qint64 xi = v[i].x(), yi = v[i].y(), xj = v[j].x(), yj = v[j].y();
        if (yi == yj) continue;
        rows_of(std::min(yi, yj), std::max(yi, yj), k0, k1);
        // Left of the edge: (x - xi) * (yj - yi) below (y - yi) * (xj - xi) when the
        // edge rises, above it when it falls; either way x - xi < (y - yi) * (xj - xi)
        // / (yj - yi), that is x < xi + the quotient rounded up.
        for (qint64 k = k0; k <= k1; ++k)
            thresholds_[fill[size_t(k)]++] = xi + ceil_div((y0 + k * step - yi) * (xj - xi), yj - yi);
    }
    for (qint64 k = 0; k < count; ++k) {
        std::sort(thresholds_.begin() + qint64(start_[size_t(k)]),
                  thresholds_.begin() + qint64(start_[size_t(k) + 1]));
        work += sort_work(start_[size_t(k) + 1] - start_[size_t(k)]);
    }
    // Placing each crossing twice, counted with the sorts.
    add_work(work + 2 * thresholds_.size());
}

// The kinds that the clearance engine gives a shape; every other kind is always clear.
bool has_copper_shape(quint8 kind)
{
    switch (kind) {
    case OBJ_WIRE:
    case OBJ_POLYLINE:
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE:
    case OBJ_POLYGON:
    case OBJ_TEXT:
    case OBJ_PAD:
    case OBJ_VIA:
        return true;
    default:
        return false;
    }
}

struct hatch_segment
{
    hatch_axis axis;
    qint32 fixed; // y of a row, x of a column
    qint32 from, to;
};

// An obstacle of one hatch line, with the span of its bounds along the line as stored.
struct obstacle
{
    object_data* object;
    qint64 lo, hi;
};

// One fill of one plane: the probe set up for it, the copper it asks about, and the
// segments laid so far.
class plane_fill
{
public:
    plane_fill(const fill_context& board, object_data* plane);
    ~plane_fill();
    plane_fill(const plane_fill&) = delete;
    plane_fill& operator=(const plane_fill&) = delete;

    // Appends the segments of one line to the plane's lines. The outline's rows are,
    // for a column, those of its positions from, from + step, ...; a row is the
    // outline's row `row`.
    void scan(hatch_axis axis, qint64 fixed, qint64 from, qint64 to, qint64 step, const outline_rows& outline,
              qint64 row);
    // Drops every segment laid so far that no chain of crossing segments joins to one
    // that touches copper of the plane's net; the plane's lines become the rest.
    void keep_connected();

private:
    void collect_earlier_hatch();
    void lay_probe(hatch_axis axis, qint64 fixed, qint64 a, qint64 b);
    void gather_obstacles(hatch_axis axis, qint64 fixed, qint64 from, qint64 to);
    bool probe_apart(hatch_axis axis);
    bool probe_touches_earlier_hatch();

    object_data* plane_;
    const fill_context& board_;
    object_data* probe_;
    qint32 net_;
    qint32 hatch_;
    std::unique_ptr<copper_index_scope> own_scope_; // when no scope is alive for the scene
    copper_index* index_ = nullptr;

    // The hatch of earlier planes on the same layer, as wires of their hatch width and
    // their net, owned here; they never join the scene.
    std::vector<object_data*> earlier_hatch_;
    copper_index earlier_hatch_index_;

    // The line being scanned: its obstacles sorted by where their bounds start, the
    // next one not yet open, and the open ones that a later probe may still reach.
    std::vector<obstacle> line_obstacles_;
    size_t next_obstacle_ = 0;
    std::vector<obstacle> open_;

    std::vector<hatch_segment> segments_;

    quint64 work_ = 0; // see groundplane_fill_work_done
};

plane_fill::plane_fill(const fill_context& board, object_data* plane)
    : plane_(plane), board_(board), probe_(board.probe), net_(groundplane_net(*board.netlist, plane)),
      hatch_(groundplane_hatch_width(plane))
{
    probe_->layerfrom = plane->layerfrom;
    probe_->layerto = plane->layerto;
    probe_->node1 = board.probe_node1;
    probe_->node2 = board.probe_node2;
    // A probe that touches nothing is a hatch line whose edges keep the spacing.
    probe_->penwidth = double(hatch_) + 2 * plane->penwidth;
    probe_->net_id = net_;

    index_ = scoped_copper_index(board.scene);
    if (!index_) {
        own_scope_.reset(new copper_index_scope(board.scene));
        index_ = &own_scope_->index();
    }
    collect_earlier_hatch();
}

plane_fill::~plane_fill()
{
    for (object_data* w : earlier_hatch_) delete w;
    add_work(work_);
}

void plane_fill::collect_earlier_hatch()
{
    node_data end1, end2;
    for (object_data* o : board_.scene->objects()) {
        if (o == plane_) break;
        if (o->type != OBJ_GROUNDPLANE || !probe_->on_layers(qint8(o->layerfrom), qint8(o->layerto)))
            continue;
        const qint32 net = groundplane_net(*board_.netlist, o);
        const double width = groundplane_hatch_width(o);
        work_ += quint64(o->lines.size());
        for (int k = 0; k + 1 < o->lines.size(); k += 2) {
            object_data* w = new object_data(OBJ_WIRE);
            w->layerfrom = o->layerfrom;
            w->layerto = o->layerto;
            w->penwidth = width;
            w->net_id = net;
            // Bounded as a wire between two nodes, then left without nodes: the pair
            // test reads only its cached ends.
            end1.point = o->lines.at(k);
            end2.point = o->lines.at(k + 1);
            w->node1 = &end1;
            w->node2 = &end2;
            w->update_bounds(nullptr, FILE_NONE);
            w->node1 = w->node2 = nullptr;
            earlier_hatch_.push_back(w);
        }
    }
    earlier_hatch_index_.build(QVector<object_data*>(earlier_hatch_.begin(), earlier_hatch_.end()));
}

void plane_fill::lay_probe(hatch_axis axis, qint64 fixed, qint64 a, qint64 b)
{
    board_.probe_node1->point = hatch_point(axis, fixed, a);
    board_.probe_node2->point = hatch_point(axis, fixed, b);
    probe_->update_bounds(nullptr, FILE_NONE);
}

void plane_fill::gather_obstacles(hatch_axis axis, qint64 fixed, qint64 from, qint64 to)
{
    line_obstacles_.clear();
    open_.clear();
    next_obstacle_ = 0;

    // Across the line every probe of it has the bounds of this one; along it this one
    // reaches a little past every probe between from and to, whatever the truncation
    // of their ends.
    lay_probe(axis, fixed, from, to);
    const QRect band =
        axis == ALONG_X ? probe_->bounds.adjusted(-2, 0, 2, 0) : probe_->bounds.adjusted(0, -2, 0, 2);
    const auto take = [&](object_data* o, int) {
        if (o->net_id != net_ && has_copper_shape(o->type) &&
            probe_->on_layers(qint8(o->layerfrom), qint8(o->layerto))) {
            const QRect& b = o->bounds;
            line_obstacles_.push_back(axis == ALONG_X ? obstacle{o, b.left(), b.right()}
                                                      : obstacle{o, b.top(), b.bottom()});
        }
        return true;
    };
    index_->visit_near(band, 0, take);
    earlier_hatch_index_.visit_near(band, 0, take);
    std::sort(line_obstacles_.begin(), line_obstacles_.end(),
              [](const obstacle& a, const obstacle& b) { return a.lo < b.lo; });
    work_ += sort_work(line_obstacles_.size()) + 1;
}

// Whether the probe, as laid, keeps apart from every obstacle (clearances at 0). Probes
// are laid along the line so that none starts before the one before it.
bool plane_fill::probe_apart(hatch_axis axis)
{
    const QRect& b = probe_->bounds;
    const qint64 lo = axis == ALONG_X ? b.left() : b.top();
    const qint64 hi = axis == ALONG_X ? b.right() : b.bottom();
    while (next_obstacle_ < line_obstacles_.size() && line_obstacles_[next_obstacle_].lo <= hi)
        open_.push_back(line_obstacles_[next_obstacle_++]);
    // The open ones are walked twice.
    work_ += 2 * quint64(open_.size()) + 1;
    // An obstacle that ends before this probe starts is cleared by the bounds from now on.
    open_.erase(std::remove_if(open_.begin(), open_.end(), [lo](const obstacle& o) { return o.hi < lo; }),
                open_.end());
    // The newest first: a run is usually stopped by what its new end reaches.
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if (it->lo <= hi && !objects_keep_clearance(probe_, it->object)) return false;
    return true;
}

void plane_fill::scan(hatch_axis axis, qint64 fixed, qint64 from, qint64 to, qint64 step,
                      const outline_rows& outline, qint64 row)
{
    if (step <= 0 || from > to) return;
    // Along a row the thresholds at or before the position are passed by; along a
    // column each position is a row of its own.
    const qint64* passed = axis == ALONG_X ? outline.begin(row) : nullptr;
    const qint64* const last = axis == ALONG_X ? outline.end(row) : nullptr;
    const qint64* const first = passed;
    const auto inside = [&](qint64 p, qint64 k) {
        if (axis == ALONG_Y) return outline.inside(k, fixed);
        while (passed != last && *passed <= p) ++passed;
        return (last - passed) % 2 != 0;
    };
    const touch_clearances touch;
    gather_obstacles(axis, fixed, from, to);

    enum { SEARCHING, STARTED, RUNNING } state = SEARCHING;
    qint64 start = 0, end = 0;
    const auto append = [&] {
        plane_->lines.append(hatch_point(axis, fixed, start));
        plane_->lines.append(hatch_point(axis, fixed, end));
        segments_.push_back({axis, qint32(fixed), qint32(start), qint32(end)});
    };
    for (qint64 p = from, k = 0; p <= to; p += step, ++k) {
        if (!inside(p, k)) {
            // Outside the outline a run ends, so that the hatch never bridges a notch.
            if (state == RUNNING) append();
            state = SEARCHING;
            continue;
        }
        if (state == SEARCHING) {
            lay_probe(axis, fixed, p, p);
            if (probe_apart(axis)) {
                start = p;
                state = STARTED;
            }
            continue;
        }
        lay_probe(axis, fixed, start, p);
        if (probe_apart(axis)) {
            end = p;
            state = RUNNING;
            continue;
        }
        // The position that ends a run never starts the next one.
        if (state == RUNNING) append();
        state = SEARCHING;
    }
    if (state == RUNNING) append();
    // One step per position (a search in its row for a column), and the crossings passed.
    work_ += quint64((to - from) / step + 1) + quint64(passed - first);
}

bool plane_fill::probe_touches_earlier_hatch()
{
    const touch_clearances touch;
    return !earlier_hatch_index_.visit_near(probe_->bounds, 0, [&](object_data* o, int) {
        return o->net_id != net_ || objects_keep_clearance(probe_, o);
    });
}

void plane_fill::keep_connected()
{
    const int n = int(segments_.size());

    // Seeds: the hatch line itself, without the spacing, touches copper of the net.
    probe_->penwidth = hatch_;
    std::vector<char> seed(static_cast<size_t>(n), 0);
    for (int k = 0; k < n; ++k) {
        const hatch_segment& s = segments_[size_t(k)];
        lay_probe(s.axis, s.fixed, s.from, s.to);
        seed[size_t(k)] = object_touches_same_net(board_.scene, probe_) || probe_touches_earlier_hatch();
    }

    // A row and a column are joined where they cross, ends included; parallel segments
    // never are. What is joined to a seed, however indirectly, stays.
    std::vector<int> parent(static_cast<size_t>(n));
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&](int k) {
        while (parent[size_t(k)] != k) k = parent[size_t(k)] = parent[size_t(parent[size_t(k)])];
        return k;
    };

    // The row segments by row, each row's in order along it; the segments of one row
    // never overlap, so a column meets at most one of them in each row it spans.
    std::vector<int> rows;
    for (int k = 0; k < n; ++k)
        if (segments_[size_t(k)].axis == ALONG_X) rows.push_back(k);
    std::sort(rows.begin(), rows.end(), [&](int a, int b) {
        const hatch_segment &sa = segments_[size_t(a)], &sb = segments_[size_t(b)];
        return sa.fixed != sb.fixed ? sa.fixed < sb.fixed : sa.from < sb.from;
    });
    struct row_range
    {
        qint32 y;
        size_t begin, end; // into rows
    };
    std::vector<row_range> by_row;
    for (size_t k = 0; k < rows.size(); ++k) {
        const qint32 y = segments_[size_t(rows[k])].fixed;
        if (by_row.empty() || by_row.back().y != y) by_row.push_back({y, k, k});
        by_row.back().end = k + 1;
    }
    for (int c = 0; c < n; ++c) {
        const hatch_segment& column = segments_[size_t(c)];
        if (column.axis != ALONG_Y) continue;
        auto it = std::lower_bound(by_row.begin(), by_row.end(), column.from,
                                   [](const row_range& r, qint32 y) { return r.y < y; });
        for (; it != by_row.end() && it->y <= column.to; ++it) {
            ++work_;
            // The last segment of the row that starts at or before the column.
            const auto after = std::upper_bound(
                rows.begin() + qint64(it->begin), rows.begin() + qint64(it->end), column.fixed,
                [&](qint32 x, int r) { return x < segments_[size_t(r)].from; });
            if (after == rows.begin() + qint64(it->begin)) continue;
            const int r = *(after - 1);
            if (column.fixed <= segments_[size_t(r)].to) parent[size_t(root(r))] = root(c);
        }
    }

    work_ += 4 * quint64(n) + sort_work(rows.size());
    std::vector<char> reaches(static_cast<size_t>(n), 0);
    for (int k = 0; k < n; ++k)
        if (seed[size_t(k)]) reaches[size_t(root(k))] = 1;
    plane_->lines.clear();
    for (int k = 0; k < n; ++k) {
        if (!reaches[size_t(root(k))]) continue;
        const hatch_segment& s = segments_[size_t(k)];
        plane_->lines.append(hatch_point(s.axis, s.fixed, s.from));
        plane_->lines.append(hatch_point(s.axis, s.fixed, s.to));
    }
    segments_.clear();
}

bool can_fill(const fill_context& board)
{
    return board.scene && board.probe && board.probe_node1 && board.probe_node2 && board.netlist;
}

} // namespace

quint64 groundplane_fill_work_done()
{
    return work_done.load(std::memory_order_relaxed);
}

qint32 groundplane_hatch_width(const object_data* plane)
{
    switch (plane->shape) {
    case PLANE_FULL:
        return plane->width;
    case PLANE_MEDIUM:
        return plane->width / 2;
    case PLANE_THIN:
        return plane->width / 4;
    default:
        return 0;
    }
}

qint32 groundplane_net(const QVector<netlist_entry>& entries, const object_data* plane)
{
    return netlist_net_of_name(entries, plane->text);
}

qint32 groundplane_net(const object_data* plane)
{
    return groundplane_net(netlist, plane);
}

void groundplane_scan_row(const fill_context& board, object_data* plane, qint32 y, qint32 x_from, qint32 x_to,
                          qint32 step)
{
    if (!plane || !can_fill(board)) return;
    plane_fill(board, plane).scan(ALONG_X, y, x_from, x_to, step, outline_rows(plane->points, y, 1, 1), 0);
}

void groundplane_scan_column(const fill_context& board, object_data* plane, qint32 x, qint32 y_from,
                             qint32 y_to, qint32 step)
{
    if (!plane || !can_fill(board)) return;
    const qint64 rows = step > 0 && y_from <= y_to ? (qint64(y_to) - y_from) / step + 1 : 0;
    plane_fill(board, plane)
        .scan(ALONG_Y, x, y_from, y_to, step, outline_rows(plane->points, y_from, step, rows), 0);
}

void object_data::fill_groundplane(const fill_context& board)
{
    if (type != OBJ_GROUNDPLANE || !can_fill(board)) return;
    lines.clear();
    // A pitch of 0 or less has no grid to hatch.
    const qint64 g = width;
    if (g <= 0) return;

    plane_fill fill(board, this);
    // Every multiple of the pitch inside the bounds, and a spare row or column where the
    // truncating division leaves one.
    const qint64 x1 = bounds.left(), y1 = bounds.top(), x2 = bounds.right(), y2 = bounds.bottom();
    const qint64 gx0 = (x1 / g) * g, gx1 = (x2 / g + 1) * g;
    const qint64 gy0 = (y1 / g - 1) * g, gy1 = (y2 / g) * g;
    // Rows and columns meet the outline at the same grid positions.
    const outline_rows outline(points, gy0, g, (gy1 - gy0) / g + 1);
    for (qint64 y = gy0, k = 0; y <= gy1; y += g, ++k) fill.scan(ALONG_X, y, gx0, gx1, g, outline, k);
    for (qint64 x = gx0; x <= gx1; x += g) fill.scan(ALONG_Y, x, gy0, gy1, g, outline, 0);
    fill.keep_connected();
}

void fill_all_ground_planes(const fill_context& board)
{
    if (!board.scene) return;
    // One index of the board's copper for every plane: the fill changes no copper. A
    // board without planes needs none.
    std::optional<copper_index_scope> scope;
    for (object_data* o : board.scene->objects()) {
        if (o->type != OBJ_GROUNDPLANE) continue;
        if (!scope) scope.emplace(board.scene);
        o->fill_groundplane(board);
    }
}
