// The ground-plane fill: hatch clipped to the outline, kept apart from other nets,
// reduced to what reaches the plane's own net. The fill is compared with a plain fill
// (every position tested against every edge of the outline, every probe through the
// clearance engine's walk of the whole scene, spreading by passes over all pairs of
// segments) on random boards and outlines of many points, checked on small boards
// whose answers are worked out by hand, and its work counted on a pour of many points.
#include "editor/board_passes.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_font.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/clearance.h"
#include "model/ground_plane_fill.h"
#include "model/netlist.h"
#include "model/scene.h"

#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using namespace ostrel_test;

namespace {

// --- The plain fill, for comparison ---

bool odd_even_inside(const QVector<QPoint>& outline, QPoint p)
{
    bool in = false;
    for (int i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const qint64 xi = outline[i].x(), yi = outline[i].y(), xj = outline[j].x(), yj = outline[j].y();
        if ((yi > p.y()) == (yj > p.y())) continue;
        const qint64 lhs = (p.x() - xi) * (yj - yi), rhs = (p.y() - yi) * (xj - xi);
        if (yj > yi ? lhs < rhs : lhs > rhs) in = !in;
    }
    return in;
}

qint32 plain_hatch_width(const object_data* plane)
{
    const qint32 hatch_widths[3] = {plane->width, plane->width / 2, plane->width / 4};
    return plane->shape >= 0 && plane->shape <= 2 ? hatch_widths[plane->shape] : 0;
}

// The probe set up for the plane, as the fill sets it up.
object_data* plain_probe(const object_data* plane)
{
    myGraphicsView* v = active_view;
    object_data* probe = v->probe_wire;
    const qint32 hatch = plain_hatch_width(plane);
    probe->layerfrom = plane->layerfrom;
    probe->layerto = plane->layerto;
    probe->node1 = &v->probe_node1;
    probe->node2 = &v->probe_node2;
    probe->penwidth = hatch + 2 * plane->penwidth;
    probe->net_id = 0;
    for (const netlist_entry& e : netlist)
        if (!plane->text.isEmpty() && (e.name == plane->text || e.given_name == plane->text))
            probe->net_id = e.net_id;
    return probe;
}

void lay_probe(QPoint a, QPoint b)
{
    active_view->probe_node1.point = a;
    active_view->probe_node2.point = b;
    active_view->probe_wire->update_bounds(active_view, file_type);
}

// One row (or column) scanned position by position, each tested against every edge of
// the outline and every object of the scene; the segments are appended to lines.
void plain_scan(const object_data* plane, bool column, qint64 fixed, qint64 from, qint64 to, qint64 step,
                QVector<QPoint>& lines)
{
    object_data* probe = active_view->probe_wire;
    const auto at = [&](qint64 p) {
        return column ? QPoint(int(fixed), int(p)) : QPoint(int(p), int(fixed));
    };
    int state = 0; // searching, started, running
    qint64 start = 0, end = 0;
    for (qint64 p = from; p <= to; p += step) {
        if (!odd_even_inside(plane->points, at(p))) {
            if (state == 2) lines << at(start) << at(end);
            state = 0;
            continue;
        }
        if (state == 0) {
            lay_probe(at(p), at(p));
            if (object_apart_from_other_nets(active_view, probe)) start = p, state = 1;
            continue;
        }
        lay_probe(at(start), at(p));
        if (object_apart_from_other_nets(active_view, probe)) {
            end = p, state = 2;
        } else {
            if (state == 2) lines << at(start) << at(end);
            state = 0;
        }
    }
    if (state == 2) lines << at(start) << at(end);
}

QVector<QPoint> plain_fill(const object_data* plane)
{
    const qint64 g = plane->width;
    if (g <= 0) return {};
    object_data* probe = plain_probe(plane);

    QVector<QPoint> lines;
    const QRect& b = plane->bounds;
    const qint64 gx0 = (b.left() / g) * g, gx1 = (b.right() / g + 1) * g;
    const qint64 gy0 = (b.top() / g - 1) * g, gy1 = (b.bottom() / g) * g;
    for (qint64 y = gy0; y <= gy1; y += g) plain_scan(plane, false, y, gx0, gx1, g, lines);
    for (qint64 x = gx0; x <= gx1; x += g) plain_scan(plane, true, x, gy0, gy1, g, lines);

    const int n = lines.size() / 2;
    QVector<char> flag(n, 0);
    probe->penwidth = plain_hatch_width(plane);
    for (int k = 0; k < n; ++k) {
        lay_probe(lines[2 * k], lines[2 * k + 1]);
        flag[k] = object_touches_same_net(active_view, probe);
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n && !flag[i]; ++j)
                if (flag[j] && segments_cross(lines[2 * i], lines[2 * i + 1], lines[2 * j], lines[2 * j + 1]))
                    flag[i] = 1, changed = true;
    }
    for (int k = n - 1; k >= 0; --k)
        if (!flag[k]) lines.remove(2 * k, 2);
    return lines;
}

// --- Builders ---

void set_netlist(std::initializer_list<std::pair<const char*, qint32>> names)
{
    netlist.clear();
    for (const auto& name : names) {
        netlist_entry e;
        e.name = e.given_name = QLatin1String(name.first);
        e.net_id = name.second;
        netlist.append(e);
    }
}

object_data* plane(document_fixture& d, const QVector<QPoint>& outline, const QString& net, qint32 grid,
                   double spacing, qint8 style, quint8 layer = 8)
{
    object_data* p = d.object(OBJ_GROUNDPLANE, layer);
    p->points = outline;
    p->text = net;
    p->width = grid;
    p->penwidth = spacing;
    p->shape = style;
    p->update_bounds(active_view, file_type);
    return p;
}

QVector<QPoint> box(int x1, int y1, int x2, int y2)
{
    return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

object_data* round_pad(document_fixture& d, int x, int y, int diameter, qint32 net)
{
    object_data* p = d.pad(nullptr, d.node(x, y), 1, diameter, diameter, 0, 7, 8);
    p->net_id = net;
    p->update_bounds(active_view, file_type);
    return p;
}

object_data* track(document_fixture& d, QPoint a, QPoint b, double width, qint32 net, quint8 layer = 8)
{
    object_data* w = d.wire(d.node(a.x(), a.y()), d.node(b.x(), b.y()), layer, width);
    w->net_id = net;
    w->update_bounds(active_view, file_type);
    return w;
}

struct segment
{
    QPoint a, b;
};

QVector<segment> segments_of(const object_data* plane)
{
    QVector<segment> s;
    for (int k = 0; k + 1 < plane->lines.size(); k += 2) s.append({plane->lines[k], plane->lines[k + 1]});
    return s;
}

// Squared distance of two horizontal or vertical segments: that of their boxes.
qint64 distance_squared(const segment& s, const segment& t)
{
    const auto gap = [](int a1, int a2, int b1, int b2) {
        return std::max<qint64>(
            {0, qint64(std::min(b1, b2)) - std::max(a1, a2), qint64(std::min(a1, a2)) - std::max(b1, b2)});
    };
    const qint64 dx = gap(s.a.x(), s.b.x(), t.a.x(), t.b.x()), dy = gap(s.a.y(), s.b.y(), t.a.y(), t.b.y());
    return dx * dx + dy * dy;
}

// --- Random boards ---

class random_board
{
public:
    random_board(document_fixture& d, unsigned seed) : d_(d), rng_(seed) {}

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // Coordinates on a 500 grid, so that probes meet copper exactly at the margin too.
    int coordinate() { return pick(-140, 140) * 500; }
    quint8 layer() { return quint8(pick(7, 8)); }

    void add_copper(int count)
    {
        for (int i = 0; i < count; ++i) {
            const int x = coordinate(), y = coordinate();
            object_data* o = nullptr;
            switch (pick(0, 7)) {
            case 0:
                o = d_.via(d_.node(x, y), pick(4, 14) * 500, 1000);
                break;
            case 1:
            case 2: {
                const bool through = pick(0, 1);
                const quint8 l = layer();
                o = d_.pad(nullptr, d_.node(x, y), 1, pick(2, 14) * 500, pick(2, 14) * 500, 0,
                           through ? 7 : l, through ? 8 : l, qint8(pick(0, 2)));
                break;
            }
            case 3:
            case 4: {
                const bool straight = pick(0, 2) > 0;
                const int dx = pick(-40, 40) * 500, dy = straight ? 0 : pick(-40, 40) * 500;
                const QPoint e = pick(0, 1) ? QPoint(x + dx, y + dy) : QPoint(x + dy, y + dx);
                o = d_.wire(d_.node(x, y), d_.node(e.x(), e.y()), layer(), pick(0, 6) * 250);
                break;
            }
            case 5:
            case 6: {
                o = d_.object(pick(0, 3) ? OBJ_POLYGON : OBJ_RECTANGLE, layer());
                o->point1 = QPoint(x, y);
                o->width = pick(1, 20) * 500;
                o->height = pick(1, 20) * 500;
                for (int k = pick(3, 5); k > 0; --k)
                    o->points.append(QPoint(x + pick(-30, 30) * 500, y + pick(-30, 30) * 500));
                o->penwidth = pick(0, 4) * 250;
                o->fillpolygon = quint8(pick(0, 1));
                break;
            }
            default:
                o = d_.text(x, y, QStringLiteral("XX"), layer(), qint8(pick(8, 30)));
                break;
            }
            o->net_id = pick(0, 3);
            o->update_bounds(active_view, file_type);
        }
    }

    // A star-shaped outline about the origin: concave where a vertex comes closer.
    QVector<QPoint> outline()
    {
        QVector<QPoint> points;
        const int n = pick(3, 9);
        for (int k = 0; k < n; ++k) {
            const double angle = (k + pick(0, 60) / 100.0) * 2 * M_PI / n;
            const int radius = pick(30, 130) * 500;
            points.append(
                QPoint(int(radius * std::cos(angle)) / 500 * 500, int(radius * std::sin(angle)) / 500 * 500));
        }
        return points;
    }

    // Outlines of many points on the 500 grid, so that rows and columns run through
    // vertices and along edges: a round one of short steps, a comb whose teeth every row
    // near its edge crosses, and a tangle of random points that crosses itself
    // everywhere.
    QVector<QPoint> many_point_outline(int kind)
    {
        QVector<QPoint> points;
        switch (kind) {
        case 0: {
            const int n = pick(300, 1500), radius = pick(60, 130) * 500;
            for (int k = 0; k < n; ++k) {
                const double angle = 2 * M_PI * k / n;
                const QPoint q(int(std::lround(radius * std::cos(angle) / 500)) * 500,
                               int(std::lround(radius * std::sin(angle) / 500)) * 500);
                if (points.isEmpty() || points.last() != q) points.append(q);
            }
            break;
        }
        case 1: {
            const int teeth = pick(50, 250), width = pick(1, 5) * 500;
            const int left = -teeth * width, depth = pick(2, 20) * 500;
            points = {{left, 60000}, {left, -30000}};
            for (int t = 0; t < teeth; ++t) {
                const int x = left + 2 * t * width;
                points << QPoint(x, -30000 - depth) << QPoint(x + width, -30000 - depth)
                       << QPoint(x + width, -30000) << QPoint(x + 2 * width, -30000);
            }
            points << QPoint(left + 2 * teeth * width, 60000);
            break;
        }
        default:
            for (int k = pick(50, 400); k > 0; --k)
                points.append(QPoint(pick(-120, 120) * 500, pick(-120, 120) * 500));
            break;
        }
        return points;
    }

private:
    document_fixture& d_;
    std::mt19937 rng_;
};

} // namespace

class test_ground_plane_fill : public QObject
{
    Q_OBJECT

    test_font font;

private slots:
    void initTestCase() { font.add('X', 12, {{0, 0, 10, 10}, {10, 0, 0, 10}}, {{5, 12}}); }

    void init()
    {
        reset_program_state();
        set_netlist({{"GND", 1}, {"VCC", 2}});
    }

    void cleanupTestCase() { netlist.clear(); }

    // The fill lays exactly the segments of the plain fill, on boards of every
    // copper kind and net, outlines with notches, every style, pitch and spacing, and
    // planes whose net is missing. Coordinates on a 500 grid meet the margin exactly.
    void random_boards_give_the_segments_of_the_plain_fill()
    {
        int kept = 0, empty = 0;
        for (unsigned seed = 1; seed <= 30; ++seed) {
            document_fixture d(document_fixture::BOARD);
            random_board board(d, seed);
            board.add_copper(board.pick(10, 60));
            const char* nets[] = {"GND", "GND", "VCC", "missing", ""};
            const qint32 grids[] = {1969, 2500, 2500, 5000};
            const double spacings[] = {0, 500, 1000, 1575};
            object_data* p =
                plane(d, board.outline(), QLatin1String(nets[board.pick(0, 4)]), grids[board.pick(0, 3)],
                      spacings[board.pick(0, 3)], qint8(board.pick(0, 2)), board.layer());
            const QVector<QPoint> expected = plain_fill(p);
            p->lines = {QPoint(1, 2), QPoint(3, 4)}; // an old fill goes
            p->fill_groundplane(current_fill_board(active_view));
            QVERIFY2(p->lines == expected, qPrintable(QStringLiteral("seed %1: %2 points, expected %3")
                                                          .arg(seed)
                                                          .arg(p->lines.size())
                                                          .arg(expected.size())));
            (p->lines.isEmpty() ? empty : kept) += 1;
        }
        // Both outcomes occur: the comparison proves something either way.
        QVERIFY(kept >= 5);
        QVERIFY(empty >= 3);
    }

    // Outlines of many points, with vertices and edges on the grid lines and outlines
    // that cross themselves: the fill, and single rows and columns, lay exactly the
    // segments of the plain fill.
    void many_point_outlines_give_the_segments_of_the_plain_fill_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("round, short steps") << 0;
        QTest::newRow("comb") << 1;
        QTest::newRow("tangle") << 2;
    }

    void many_point_outlines_give_the_segments_of_the_plain_fill()
    {
        QFETCH(int, kind);
        for (unsigned seed = 1; seed <= 6; ++seed) {
            document_fixture d(document_fixture::BOARD);
            random_board board(d, seed * 7 + unsigned(kind));
            board.add_copper(board.pick(10, 40));
            const qint32 grids[] = {2500, 2500, 5000, 1969};
            object_data* p =
                plane(d, board.many_point_outline(kind), QStringLiteral("GND"), grids[board.pick(0, 3)],
                      500 * board.pick(0, 3), qint8(board.pick(0, 2)), board.layer());
            const QVector<QPoint> expected = plain_fill(p);
            p->fill_groundplane(current_fill_board(active_view));
            QVERIFY2(p->lines == expected, qPrintable(QStringLiteral("seed %1: %2 points, expected %3")
                                                          .arg(seed)
                                                          .arg(p->lines.size())
                                                          .arg(expected.size())));
            // Lines of their own, from anywhere along them.
            for (int k = 0; k < 6; ++k) {
                const int fixed = board.pick(-50, 50) * 2500, from = board.pick(-60, 0) * 2500;
                const int to = board.pick(0, 60) * 2500, step = k % 2 ? 2500 : 1000;
                const bool column = k >= 3;
                QVector<QPoint> plain;
                plain_probe(p);
                plain_scan(p, column, fixed, from, to, step, plain);
                p->lines.clear();
                if (column)
                    groundplane_scan_column(current_fill_board(active_view), p, fixed, from, to, step);
                else
                    groundplane_scan_row(current_fill_board(active_view), p, fixed, from, to, step);
                QCOMPARE(p->lines, plain);
            }
        }
    }

    // The cost of a fill grows with the positions of its grid and with the points of
    // its outline, not with their product: four times the points on the same board take
    // about the same work (each position used to test every edge of the outline). The
    // work is counted, not timed.
    void a_pour_of_many_points_fills_in_work_that_grows_with_its_points()
    {
        document_fixture d(document_fixture::BOARD);
        round_pad(d, 0, 0, 5000, 1);
        QList<quint64> work;
        for (const int n : {5000, 20000}) {
            QVector<QPoint> outline;
            for (int k = 0; k < n; ++k) {
                const double angle = 2 * M_PI * k / n;
                outline.append(QPoint(int(std::lround(250000 * std::cos(angle))),
                                      int(std::lround(250000 * std::sin(angle)))));
            }
            object_data* p = plane(d, outline, QStringLiteral("GND"), 2500, 1000, PLANE_FULL);
            const quint64 before = groundplane_fill_work_done();
            p->fill_groundplane(current_fill_board(active_view));
            work << groundplane_fill_work_done() - before;
            QVERIFY(p->lines.size() / 2 > 300);
            d.scene->remove_object(p);
            delete p;
        }
        // The grid has some 200 rows and columns of 200 positions each.
        QVERIFY(work[0] > 2 * 200 * 200);
        // Generous: work in proportion to the points would give 4 times.
        QVERIFY2(work[1] < 2 * work[0], qPrintable(QStringLiteral("%1, %2").arg(work[0]).arg(work[1])));
    }

    // A U-shaped plane: rows through both arms stop at the notch instead of bridging
    // it, and every position a segment covers lies inside the outline.
    void a_notch_is_not_bridged()
    {
        document_fixture d(document_fixture::BOARD);
        // Off the grid, so that no grid position lies on the outline.
        object_data* p = plane(d,
                               {{-51234, -51234},
                                {51234, -51234},
                                {51234, 51234},
                                {10617, 51234},
                                {10617, -10617},
                                {-10617, -10617},
                                {-10617, 51234},
                                {-51234, 51234}},
                               QStringLiteral("GND"), 2500, 1000, PLANE_FULL);
        round_pad(d, -30000, 30000, 5000, 1);
        round_pad(d, 30000, 30000, 5000, 1);
        p->fill_groundplane(current_fill_board(active_view));
        QVERIFY(!p->lines.isEmpty());

        int left = 0, right = 0;
        for (const segment& s : segments_of(p)) {
            const QPoint step = s.a.y() == s.b.y() ? QPoint(2500, 0) : QPoint(0, 2500);
            for (QPoint q = s.a; q.x() <= s.b.x() && q.y() <= s.b.y(); q += step)
                QVERIFY2(odd_even_inside(p->points, q),
                         qPrintable(QStringLiteral("(%1, %2)").arg(q.x()).arg(q.y())));
            if (s.a.y() == s.b.y() && s.a.y() == 30000) {
                QVERIFY(s.b.x() < -10617 || s.a.x() > 10617);
                (s.b.x() < 0 ? left : right) += 1;
            }
        }
        // The row through both pads is hatched on both sides of the notch.
        QCOMPARE(left, 1);
        QCOMPARE(right, 1);
    }

    // A track of another net cuts the plane in two: the half without copper of the
    // plane's net is laid, then dropped.
    void an_island_cut_off_by_another_net_is_dropped()
    {
        document_fixture d(document_fixture::BOARD);
        object_data* p =
            plane(d, box(-41234, -41234, 41234, 41234), QStringLiteral("GND"), 2500, 1000, PLANE_FULL);
        round_pad(d, -25000, 0, 4000, 1);
        track(d, {10000, -60000}, {10000, 60000}, 1500, 2);

        groundplane_scan_row(current_fill_board(active_view), p, 0, -45000, 45000, 2500);
        QCOMPARE(p->lines, QVector<QPoint>({{-40000, 0}, {5000, 0}, {15000, 0}, {40000, 0}}));

        p->fill_groundplane(current_fill_board(active_view));
        QVERIFY(p->lines.size() > 40);
        for (const QPoint& q : p->lines) QVERIFY2(q.x() < 10000, qPrintable(QString::number(q.x())));
        QCOMPARE(p->lines, plain_fill(p));
    }

    // Only the hatch itself counts as a connection, not the spacing around it: a thin
    // plane about a small pad of its net in the middle of a grid cell keeps nothing,
    // although its probe (hatch and spacing) reaches the pad; a larger pad is touched.
    void a_plane_keeps_the_pieces_touching_its_net_data()
    {
        QTest::addColumn<int>("diameter");
        QTest::addColumn<bool>("kept");
        // Thin hatch 1250 wide, lines 2500 from the pad's centre: the hatch touches a pad
        // whose radius is more than 1875, the probe (3250 wide) one of more than 875.
        QTest::newRow("radius 1000, in the spacing only") << 2000 << false;
        QTest::newRow("radius 1850") << 3700 << false;
        QTest::newRow("radius 1900, touching") << 3800 << true;
        QTest::newRow("radius 2500") << 5000 << true;
    }

    void a_plane_keeps_the_pieces_touching_its_net()
    {
        QFETCH(int, diameter);
        QFETCH(bool, kept);
        document_fixture d(document_fixture::BOARD);
        object_data* p =
            plane(d, box(-31234, -31234, 31234, 31234), QStringLiteral("GND"), 5000, 1000, PLANE_THIN);
        round_pad(d, 2500, 2500, diameter, 1);
        round_pad(d, -17500, -17500, 2000, 2); // another net's pad, avoided
        p->fill_groundplane(current_fill_board(active_view));
        QCOMPARE(!p->lines.isEmpty(), kept);
        if (kept) {
            // Rows and columns through the whole plane, cut around the other net's pad.
            QVERIFY(p->lines.contains(QPoint(-30000, 0)));
            QVERIFY(p->lines.contains(QPoint(30000, 0)));
            const QVector<segment> s = segments_of(p);
            QVERIFY(std::any_of(s.begin(), s.end(), [](const segment& t) {
                return t.a == QPoint(-30000, -15000) && t.b == QPoint(-20000, -15000);
            }));
        }
        // Without copper of its net (here net 0) the plane keeps nothing.
        p->text = QStringLiteral("missing");
        p->fill_groundplane(current_fill_board(active_view));
        QVERIFY(p->lines.isEmpty());
    }

    // One row past a pad of another net (radius r, 20000 along the row): the segment ends
    // at the last position whose probe keeps apart, and the next starts only where a
    // probe on the single position does. The probe is the hatch plus twice the spacing
    // (1000): Full 7000, Medium 4500, Thin 3250 wide.
    void each_style_keeps_its_own_distance_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("diameter");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("restart");
        QTest::newRow("Full, radius 2600") << int(PLANE_FULL) << 5200 << 10000 << 30000;
        QTest::newRow("Medium, radius 2600") << int(PLANE_MEDIUM) << 5200 << 15000 << 25000;
        QTest::newRow("Thin, radius 2600") << int(PLANE_THIN) << 5200 << 15000 << 25000;
        QTest::newRow("Full, radius 3000") << int(PLANE_FULL) << 6000 << 10000 << 30000;
        QTest::newRow("Medium, radius 3000") << int(PLANE_MEDIUM) << 6000 << 10000 << 30000;
        QTest::newRow("Thin, radius 3000") << int(PLANE_THIN) << 6000 << 15000 << 25000;
        // Exactly at the margin (2250 + 2750 = 5000) is a violation, where the bounds
        // do not clear the pair first: the probe's box ends one unit short of its
        // width on the right, so it reaches the pad's box from the right only.
        QTest::newRow("Medium, diameter 5501") << int(PLANE_MEDIUM) << 5501 << 15000 << 30000;
        QTest::newRow("Medium, diameter 5499") << int(PLANE_MEDIUM) << 5499 << 15000 << 25000;
    }

    void each_style_keeps_its_own_distance()
    {
        QFETCH(int, style);
        QFETCH(int, diameter);
        QFETCH(int, end);
        QFETCH(int, restart);
        document_fixture d(document_fixture::BOARD);
        object_data* p =
            plane(d, box(-21234, -21234, 61234, 21234), QStringLiteral("GND"), 5000, 1000, qint8(style));
        round_pad(d, 20000, 0, diameter, 2);
        round_pad(d, -10000, 10000, 2000, 1);
        groundplane_scan_row(current_fill_board(active_view), p, 0, -20000, 60000, 5000);
        QCOMPARE(p->lines, QVector<QPoint>({{-20000, 0}, {end, 0}, {restart, 0}, {60000, 0}}));

        p->fill_groundplane(current_fill_board(active_view));
        QCOMPARE(p->lines, plain_fill(p));
        const QVector<segment> s = segments_of(p);
        QVERIFY(std::any_of(s.begin(), s.end(), [&](const segment& t) {
            return t.a == QPoint(-20000, 0) && t.b == QPoint(end, 0);
        }));
    }

    // A single usable position between two obstacles is no segment; a started run whose
    // next position fails is dropped, and that position starts nothing.
    void lone_positions_give_no_segment()
    {
        document_fixture d(document_fixture::BOARD);
        object_data* p =
            plane(d, box(-1234, -21234, 61234, 21234), QStringLiteral("GND"), 5000, 1000, PLANE_FULL);
        // Full probe 7000 wide: a pad of radius 1000 keeps probes 4500 away.
        round_pad(d, 5000, 0, 2000, 2); // 0 and 10000 stand alone
        round_pad(d, 15000, 0, 2000, 2);
        // 4717 from 20000 and 25000, 4000 from the probe between them: 20000 starts, the
        // probe to 25000 fails, and 25000, usable on its own, is not tried as a start.
        round_pad(d, 22500, 4000, 2000, 2);
        groundplane_scan_row(current_fill_board(active_view), p, 0, 0, 60000, 5000);
        QCOMPARE(p->lines, QVector<QPoint>({{30000, 0}, {60000, 0}}));
    }

    // Two planes on one layer, filled in list order: the second keeps its spacing from
    // the first one's hatch when its net differs, and connects through it when its net
    // is the same. On another layer the first plane is nothing to the second.
    void two_planes_on_one_layer_data()
    {
        QTest::addColumn<QString>("second_net");
        QTest::addColumn<int>("second_layer");
        QTest::newRow("another net") << QStringLiteral("VCC") << 8;
        QTest::newRow("the same net") << QStringLiteral("GND") << 8;
        QTest::newRow("another net on the other side") << QStringLiteral("VCC") << 7;
    }

    void two_planes_on_one_layer()
    {
        QFETCH(QString, second_net);
        QFETCH(int, second_layer);
        test_window w;
        document_fixture d(document_fixture::BOARD);
        object_data* first =
            plane(d, box(-41234, -21234, 11234, 21234), QStringLiteral("GND"), 2500, 1000, PLANE_FULL);
        object_data* second = plane(d, box(-11234, -21234, 41234, 21234), second_net, 2500, 1575,
                                    PLANE_MEDIUM, quint8(second_layer));
        round_pad(d, -30000, 0, 4000, 1);
        if (second_net == QLatin1String("VCC")) round_pad(d, 30000, 0, 4000, 2);
        const QVector<QPoint> first_alone = plain_fill(first);

        w->fill_ground_planes();
        QCOMPARE(int(d.view->ground_plane_sketch_mode), 0);
        QCOMPARE(first->lines, first_alone);
        QVERIFY(!second->lines.isEmpty());

        const bool apart = second_net == QLatin1String("VCC") && second_layer == 8;
        // Hatch edges keep the spacing: centre lines more than 1250 + 625 + 1575 apart.
        qint64 closest = std::numeric_limits<qint64>::max();
        for (const segment& a : segments_of(first))
            for (const segment& b : segments_of(second)) closest = std::min(closest, distance_squared(a, b));
        if (apart)
            QVERIFY2(closest > 3450 * 3450, qPrintable(QString::number(closest)));
        else
            QCOMPARE(closest, qint64(0)); // they overlap

        // The same as filling the second plane with the first one's hatch as copper.
        if (second_layer == 8) {
            for (const segment& s : segments_of(first)) track(d, s.a, s.b, 2500, 1);
            QCOMPARE(second->lines, plain_fill(second));
        }
        // The same net without copper of its own under the second plane: only what
        // reaches the first plane's hatch stays.
        if (second_net == QLatin1String("GND")) QVERIFY(second->lines.contains(QPoint(-10000, 0)));
    }

    // A plane named after a name that the netlist's merge replaced still finds its net.
    void a_plane_finds_a_net_renamed_by_the_merge()
    {
        netlist.clear();
        for (const char* name : {"VCC", "5V", "GND"}) {
            netlist_entry e;
            e.name = e.given_name = QLatin1String(name);
            e.net_id = name[0] == 'G' ? 2 : 1;
            netlist.append(e);
        }
        // VCC and 5V share net 1: the merge names the whole net VCC.
        merge_netlist_names(netlist);
        QCOMPARE(netlist[1].name, QStringLiteral("VCC"));

        document_fixture d(document_fixture::BOARD);
        object_data* p =
            plane(d, box(-21234, -21234, 21234, 21234), QStringLiteral("5V"), 2500, 1000, PLANE_FULL);
        round_pad(d, 0, 0, 4000, 1);
        QCOMPARE(groundplane_net(p), 1);
        p->fill_groundplane(current_fill_board(active_view));
        QVERIFY(p->lines.contains(QPoint(-20000, 0)));

        // Without the name as given, the plane would be net 0 and keep nothing.
        netlist[1].given_name = QStringLiteral("VCC");
        QCOMPARE(groundplane_net(p), 0);
        p->fill_groundplane(current_fill_board(active_view));
        QVERIFY(p->lines.isEmpty());
    }

    void a_pitch_of_zero_or_less_gives_no_fill_data()
    {
        QTest::addColumn<int>("grid");
        QTest::newRow("0") << 0;
        QTest::newRow("-2500") << -2500;
    }

    void a_pitch_of_zero_or_less_gives_no_fill()
    {
        QFETCH(int, grid);
        document_fixture d(document_fixture::BOARD);
        object_data* p =
            plane(d, box(-21234, -21234, 21234, 21234), QStringLiteral("GND"), grid, 1000, PLANE_FULL);
        round_pad(d, 0, 0, 4000, 1);
        p->lines = {QPoint(0, 0), QPoint(1000, 0)};
        p->fill_groundplane(current_fill_board(active_view));
        QVERIFY(p->lines.isEmpty());
        groundplane_scan_row(current_fill_board(active_view), p, 0, -20000, 20000, grid);
        QVERIFY(p->lines.isEmpty());
    }

    // The example board's GND plane, filled after the netlist: drawn for people to look
    // at, with the hatch cut around other nets' vias, pads and tracks on the bottom.
    void the_example_board_is_filled()
    {
        test_window w;
        vector_font_dir = source_path(QStringLiteral("Internal_Vector_Font"));
        w->load_vector_font();
        w->resize(1200, 850);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        message_recorder messages;
        QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
        for (int tab = 0; tab < w->document_tabs->count(); ++tab)
            if (w->document_tabs->widget(tab) == board_view) w->document_tabs->setCurrentIndex(tab);
        QCOMPARE(active_view, board_view);
        QCOMPARE(int(board_view->ground_plane_sketch_mode), 1);

        // As the netlist update does before it fills: the netlist, then the board nets.
        w->compute_netlist();
        w->rebuild_board_nets();
        object_data* p = nullptr;
        for (object_data* o : active_scene->objects())
            if (o->type == OBJ_GROUNDPLANE) p = o;
        QVERIFY(p);
        QCOMPARE(groundplane_net(p), 2);

        w->fill_ground_planes();
        QCOMPARE(int(board_view->ground_plane_sketch_mode), 0);
        QVERIFY(p->lines.size() > 200);
        QCOMPARE(p->lines, plain_fill(p));
        board_view->view_zoom_all();
        board_view->viewport()->repaint();
        QVERIFY(w->grab().save(artifact_path(QStringLiteral("ground_plane_fill_example_board.png")), "PNG"));
        // Thin, the lines of the hatch stand apart.
        p->shape = PLANE_THIN;
        w->fill_ground_planes();
        QCOMPARE(p->lines, plain_fill(p));
        board_view->viewport()->repaint();
        QVERIFY(
            w->grab().save(artifact_path(QStringLiteral("ground_plane_fill_example_board_thin.png")), "PNG"));

        // Editing puts the planes back into sketch mode; the command does so too.
        w->edit_ground_planes_sketch_mode_on();
        QCOMPARE(int(board_view->ground_plane_sketch_mode), 1);
        QCOMPARE(messages.count(), 0);
        vector_font_dir.clear();
    }
};

OSTREL_TEST_MAIN(test_ground_plane_fill)
#include "test_ground_plane_fill.moc"
