#include "editor/board_passes.h"
#include "support/fixtures.h"
#include "support/test_font.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/clearance.h"
#include "model/scene.h"

#include <QPair>
#include <cmath>

#include <functional>

using namespace ostrel_test;

namespace {

// One object of the pair table, built so that it lies on one side of its contact point:
// up and left of it (side +1) or down and right (side -1). From a point beyond the
// contact point in the direction (3, 4) * side, the nearest point of the shape is the
// contact point itself, so two objects whose contact points are 5k apart along (3, 4)
// are exactly 5k apart, less their half widths.
struct placed
{
    object_data* object;
    QPoint contact;
    double half;          // what the object adds to the margin
    bool outline = false; // the contact is a vertex of an ellipse outline
};

using builder = std::function<placed(document_fixture&, QPoint, int)>;

struct copper_kind
{
    const char* name;
    builder make;
};

QPoint at(QPoint e, int side, int dx, int dy)
{
    return e + QPoint(side * dx, side * dy);
}

object_data* track(document_fixture& d, QPoint a, QPoint b, double pw, quint8 layer = 7)
{
    object_data* w = d.wire(d.node(a.x(), a.y()), d.node(b.x(), b.y()), layer, pw);
    w->update_bounds(active_view, file_type);
    return w;
}

object_data* poly(document_fixture& d, quint8 kind, const QVector<QPoint>& points, double pw, quint8 filled)
{
    object_data* o = d.object(kind, 7);
    o->points = points;
    o->penwidth = pw;
    o->fillpolygon = filled;
    o->update_bounds(active_view, file_type);
    return o;
}

object_data* box_shape(document_fixture& d, quint8 kind, QPoint corner, int w, int h, double pw,
                       quint8 filled)
{
    object_data* o = d.object(kind, 7);
    o->point1 = corner;
    o->width = w;
    o->height = h;
    o->penwidth = pw;
    o->fillpolygon = filled;
    o->update_bounds(active_view, file_type);
    return o;
}

object_data* pad_at(document_fixture& d, QPoint centre, int w, int h, qint8 shape)
{
    object_data* p = d.pad(nullptr, d.node(centre.x(), centre.y()), 1, w, h, 0, 7, 8, shape);
    p->update_bounds(active_view, file_type);
    return p;
}

// The outline vertex furthest along (3, 4) * side: the contact point of a round shape.
QPoint outline_contact(const object_data* o, int side)
{
    QVector<QPoint> outline;
    o->ellipse_points(outline);
    QPoint best = outline[0];
    for (const QPoint& p : outline)
        if (side * (3 * p.x() + 4 * p.y()) > side * (3 * best.x() + 4 * best.y())) best = p;
    return best;
}

const QVector<copper_kind>& copper_kinds()
{
    static const QVector<copper_kind> kinds = {
        {"track",
         [](document_fixture& d, QPoint e, int s) {
             return placed{track(d, at(e, s, -10000, -6000), e, 2000), e, 1000};
         }},
        {"zero-length track",
         [](document_fixture& d, QPoint e, int) {
             return placed{track(d, e, e, 1000), e, 500};
         }},
        {"polyline",
         [](document_fixture& d, QPoint e, int s) {
             return placed{poly(d, OBJ_POLYLINE, {at(e, s, -20000, 0), at(e, s, -10000, -5000), e}, 600, 0),
                           e, 300};
         }},
        {"filled polygon",
         [](document_fixture& d, QPoint e, int s) {
             return placed{poly(d, OBJ_POLYGON, {e, at(e, s, -12000, 0), at(e, s, -4000, -9000)}, 0, 1), e,
                           0};
         }},
        {"polygon outline",
         [](document_fixture& d, QPoint e, int s) {
             return placed{poly(d, OBJ_POLYGON, {at(e, s, -4000, -9000), e, at(e, s, -12000, 0)}, 800, 0), e,
                           400};
         }},
        {"rectangle outline",
         [](document_fixture& d, QPoint e, int s) {
             const QPoint corner = s > 0 ? e - QPoint(9000, 5000) : e;
             return placed{box_shape(d, OBJ_RECTANGLE, corner, 9000, 5000, 400, 0), e, 200};
         }},
        {"ellipse",
         [](document_fixture& d, QPoint e, int s) {
             const QPoint corner = s > 0 ? e - QPoint(12000, 8000) : e;
             object_data* o = box_shape(d, OBJ_ELLIPSE, corner, 12000, 8000, 600, 1);
             return placed{o, outline_contact(o, s), 300, true};
         }},
        {"text",
         [](document_fixture& d, QPoint e, int s) {
             // 'X' is one stroke (0, 0)-(10, 10) and a dot at (0, 10): 6000 long at height 10.
             const QPoint origin = s > 0 ? e - QPoint(6000, 6000) : e;
             object_data* t = d.text(origin.x(), origin.y(), QStringLiteral("X"), 7, 10);
             t->update_bounds(active_view, file_type);
             return placed{t, e, 10 * 60 * 0.7};
         }},
        {"round pad",
         [](document_fixture& d, QPoint e, int) {
             return placed{pad_at(d, e, 4000, 4000, 0), e, 2000};
         }},
        {"elliptic pad",
         [](document_fixture& d, QPoint e, int s) {
             object_data* p = pad_at(d, at(e, s, -3500, -2000), 7000, 4000, PAD_ROUND);
             return placed{p, outline_contact(p, s), 0, true};
         }},
        {"rectangle pad",
         [](document_fixture& d, QPoint e, int s) {
             return placed{pad_at(d, at(e, s, -3000, -2000), 6000, 4000, PAD_RECTANGLE), e, 0};
         }},
        {"rotated rectangle pad",
         [](document_fixture& d, QPoint e, int s) {
             object_data* p = pad_at(d, at(e, s, -2000, -3000), 6000, 4000, PAD_RECTANGLE);
             p->rotate(0, 0, true, active_view); // now 4000 wide, 6000 high
             p->update_bounds(active_view, file_type);
             return placed{p, e, 0};
         }},
        {"stadium pad",
         [](document_fixture& d, QPoint e, int s) {
             return placed{pad_at(d, at(e, s, -2500, 0), 8000, 3000, PAD_ROUNDED_RECTANGLE), e, 1500};
         }},
        {"upright stadium pad",
         [](document_fixture& d, QPoint e, int s) {
             return placed{pad_at(d, at(e, s, 0, -2500), 3000, 8000, PAD_ROUNDED_RECTANGLE), e, 1500};
         }},
        {"via",
         [](document_fixture& d, QPoint e, int) {
             object_data* v = d.via(d.node(e.x(), e.y()), 5000, 3000);
             v->update_bounds(active_view, file_type);
             return placed{v, e, 2500};
         }},
    };
    return kinds;
}

bool is_terminal(const object_data* o)
{
    return o->type == OBJ_PAD || o->type == OBJ_VIA;
}

// Sets the clearance that applies to the pair and puts the two others far off, so that
// a test that took the wrong one would decide otherwise.
void set_pair_clearance(const object_data* a, const object_data* b, qint32 c)
{
    const int terminals = int(is_terminal(a)) + int(is_terminal(b));
    line_to_line = terminals == 0 ? c : c + 1000;
    line_to_via = terminals == 1 ? c : c + 1000;
    via_to_via = terminals == 2 ? c : c + 1000;
}

// The margin as it grows: the clearance, then A's half width, then B's, each step
// truncated toward zero.
qint64 pair_margin(qint32 c, double half_a, double half_b)
{
    const qint64 m = qint64(double(c) + half_a);
    return qint64(double(m) + half_b);
}

using pair_builder = std::function<QPair<object_data*, object_data*>(document_fixture&)>;

struct decisive_case
{
    const char* name;
    pair_builder make;
    int clearance;
    bool clear;
};

object_data* via_at(document_fixture& d, QPoint p, int diameter)
{
    object_data* v = d.via(d.node(p.x(), p.y()), diameter, diameter / 2);
    v->update_bounds(active_view, file_type);
    return v;
}

pair_builder vias(QPoint p, QPoint q)
{
    return [p, q](document_fixture& d) { return qMakePair(via_at(d, p, 4000), via_at(d, q, 4000)); };
}

pair_builder parallel_tracks(int apart)
{
    return [apart](document_fixture& d) {
        return qMakePair(track(d, {0, 0}, {20000, 0}, 1500), track(d, {0, apart}, {20000, apart}, 1500));
    };
}

pair_builder track_in_square(quint8 filled)
{
    return [filled](document_fixture& d) {
        object_data* p = poly(d, OBJ_POLYGON, {{0, 0}, {40000, 0}, {40000, 40000}, {0, 40000}}, 0, filled);
        return qMakePair(p, track(d, {15000, 15000}, {25000, 20000}, 1000));
    };
}

// The top side of a rectangle is its closing edge, from (x + w, y) back to (x, y).
pair_builder track_under_top_side(int y)
{
    return [y](document_fixture& d) {
        return qMakePair(box_shape(d, OBJ_RECTANGLE, {0, 0}, 20000, 10000, 0, 0),
                         track(d, {5000, y}, {15000, y}, 0));
    };
}

// A stadium 2000 x 6000 is a radius of 1000 around a segment reaching 2000 up and down.
pair_builder track_over_stadium(int y)
{
    return [y](document_fixture& d) {
        return qMakePair(pad_at(d, {0, 0}, 2000, 6000, PAD_ROUNDED_RECTANGLE),
                         track(d, {-5000, y}, {5000, y}, 0));
    };
}

pair_builder pad_over_bottom_track(quint8 from, quint8 to)
{
    return [from, to](document_fixture& d) {
        object_data* p = d.pad(nullptr, d.node(0, 0), 1, 6000, 6000, 3000, from, to, PAD_RECTANGLE);
        p->update_bounds(active_view, file_type);
        return qMakePair(p, track(d, {-10000, 0}, {10000, 0}, 1000, 8));
    };
}

// A round ellipse of radius 10000 about the origin.
pair_builder ellipse_and_via(quint8 filled, double pw, QPoint via)
{
    return [filled, pw, via](document_fixture& d) {
        return qMakePair(box_shape(d, OBJ_ELLIPSE, {-10000, -10000}, 20000, 20000, pw, filled),
                         via_at(d, via, 2000));
    };
}

// The via is 3000 * sqrt(2) = 4242.6 from the track; the margin is c + 1000.
QPair<object_data*, object_data*> via_beside_scene_long_track(document_fixture& d)
{
    return qMakePair(track(d, {-1999000, -1999000}, {1999000, 1999000}, 0), via_at(d, {-3000, 3000}, 2000));
}

// Parallel, 3000 apart in x: about 2122 apart.
QPair<object_data*, object_data*> scene_long_parallel_tracks(document_fixture& d)
{
    return qMakePair(track(d, {-1999000, -1999000}, {1996000, 1999000}, 0),
                     track(d, {-1996000, -1999000}, {1999000, 1999000}, 0));
}

// "II": strokes at x 0 and 6000 from y -6000 to -1200, dots at y 0; margin c + 420.
QPair<object_data*, object_data*> track_between_letters(document_fixture& d)
{
    object_data* t = d.text(0, 0, QStringLiteral("II"), 7, 10);
    t->update_bounds(active_view, file_type);
    return qMakePair(t, track(d, {3000, -10000}, {3000, 10000}, 0));
}

// The dot at (0, 0) is 5000 from the via; margin c + 420 + 1000.
QPair<object_data*, object_data*> via_by_dot(document_fixture& d)
{
    object_data* t = d.text(0, 0, QStringLiteral("I"), 7, 10);
    t->update_bounds(active_view, file_type);
    return qMakePair(t, via_at(d, {3000, 4000}, 2000));
}

// An object without a shape lying over a track.
pair_builder shapeless_over_track(quint8 kind)
{
    return [kind](document_fixture& d) {
        object_data* o = d.object(kind, 7);
        o->text = QStringLiteral("X");
        o->font_height = 10;
        o->width = o->height = 4000;
        o->fillpolygon = 1;
        if (kind == OBJ_GROUNDPLANE) o->points = {{-5000, -5000}, {5000, -5000}, {0, 5000}};
        object_data* t = track(d, {-1000, 0}, {1000, 0}, 1000);
        o->bounds = t->bounds;
        return qMakePair(o, t);
    };
}

const QVector<decisive_case>& decisive_table()
{
    static const QVector<decisive_case> table = {
        // Centres 13000 apart: margin 4000 + c against 13000. At 9000 the bounds are 9001
        // apart and clear the pair before the shapes are compared.
        {"vias on an axis, 5000", vias({0, 0}, {13000, 0}), 5000, true},
        {"vias on an axis, 9000: bounds", vias({0, 0}, {13000, 0}), 9000, true},
        {"vias on an axis, 9001", vias({0, 0}, {13000, 0}), 9001, false},
        // On a diagonal the bounds are closer, so equality is a violation.
        {"vias on a diagonal, 16000", vias({0, 0}, {12000, 16000}), 16000, false},
        {"vias on a diagonal, 15999", vias({0, 0}, {12000, 16000}), 15999, true},
        {"parallel tracks 1499 apart touch", parallel_tracks(1499), 0, false},
        {"parallel tracks 1500 apart: bounds", parallel_tracks(1500), 0, true},
        {"crossing hairline tracks",
         [](document_fixture& d) {
             return qMakePair(track(d, {0, 0}, {10000, 10000}, 0), track(d, {0, 10000}, {10000, 0}, 0));
         },
         0, false},
        {"collinear overlapping tracks",
         [](document_fixture& d) {
             return qMakePair(track(d, {0, 0}, {10000, 0}, 100), track(d, {5000, 0}, {15000, 0}, 100));
         },
         0, false},
        {"track inside a filled polygon", track_in_square(1), 1000, false},
        {"track inside a polygon outline", track_in_square(0), 1000, true},
        {"polygon inside a filled polygon",
         [](document_fixture& d) {
             object_data* big = poly(d, OBJ_POLYGON, {{0, 0}, {40000, 0}, {40000, 40000}, {0, 40000}}, 0, 1);
             return qMakePair(poly(d, OBJ_POLYGON, {{10000, 10000}, {20000, 10000}, {15000, 20000}}, 0, 0),
                              big);
         },
         1000, false},
        {"track 1000 under a rectangle's top side", track_under_top_side(1000), 1000, false},
        {"track 1001 under a rectangle's top side", track_under_top_side(1001), 1000, true},
        {"track 999 over an upright stadium", track_over_stadium(-3999), 1000, false},
        {"track 1000 over an upright stadium: bounds", track_over_stadium(-4000), 1000, true},
        {"top pad over a bottom track", pad_over_bottom_track(7, 7), 1000, true},
        {"through pad over a bottom track", pad_over_bottom_track(7, 8), 1000, false},
        // An ellipse is filled only when drawn filled, and its pen counts: at 45 degrees
        // the via at (8000, 8000) is 1352 from the outline.
        {"via inside a filled ellipse", ellipse_and_via(1, 0, {0, 0}), 100, false},
        {"via inside an ellipse outline", ellipse_and_via(0, 0, {0, 0}), 100, true},
        {"via beside a hairline ellipse", ellipse_and_via(0, 0, {8000, 8000}), 100, true},
        {"via beside an ellipse's pen", ellipse_and_via(0, 2000, {8000, 8000}), 100, false},
        // Across the whole scene the products of coordinate differences need 64 bits.
        {"via beside a scene-long track, 3242", via_beside_scene_long_track, 3242, true},
        {"via beside a scene-long track, 3243", via_beside_scene_long_track, 3243, false},
        {"scene-long parallel tracks, 2100", scene_long_parallel_tracks, 2100, true},
        {"scene-long parallel tracks, 2200", scene_long_parallel_tracks, 2200, false},
        {"scene-long tracks crossing",
         [](document_fixture& d) {
             return qMakePair(track(d, {-2000000, -2000000}, {2000000, 2000000}, 0),
                              track(d, {-2000000, 2000000}, {2000000, -2000000}, 0));
         },
         0, false},
        // Text keeps clearance by its strokes and dots.
        {"track between two letters, 2579", track_between_letters, 2579, true},
        {"track between two letters, 2580", track_between_letters, 2580, false},
        {"via by a text's dot, 3579", via_by_dot, 3579, true},
        {"via by a text's dot, 3580", via_by_dot, 3580, false},
        // Objects that never collide.
        {"ident on copper", shapeless_over_track(OBJ_IDENT), 1000, true},
        {"ground plane", shapeless_over_track(OBJ_GROUNDPLANE), 1000, true},
        {"pad without a node", shapeless_over_track(OBJ_PAD), 1000, true},
        {"polygon without points", shapeless_over_track(OBJ_POLYGON), 1000, true},
    };
    return table;
}
} // namespace

class test_clearance : public QObject
{
    Q_OBJECT

    test_font font;

private slots:
    void initTestCase()
    {
        font.add('X', 12, {{0, 0, 10, 10}}, {{0, 10}});
        font.add('I', 10, {{0, -10, 0, -2}}, {{0, 0}});
    }

    void init() { reset_program_state(); }

    // Every pair of copper kinds, their contact points 5k apart along (3, 4), near the
    // origin and near both corners of the scene. The bounds never decide here (the
    // pair is further apart in x and in y than along the line), so the shapes do: a gap
    // one below the clearance and a gap exactly at it are violations, one above is clear.
    void pair_table_data()
    {
        QTest::addColumn<int>("kind_a");
        QTest::addColumn<int>("kind_b");
        const auto& kinds = copper_kinds();
        for (int a = 0; a < kinds.size(); ++a)
            for (int b = 0; b < kinds.size(); ++b)
                QTest::addRow("%s - %s", kinds[a].name, kinds[b].name) << a << b;
    }

    void pair_table()
    {
        QFETCH(int, kind_a);
        QFETCH(int, kind_b);
        const copper_kind& ka = copper_kinds()[kind_a];
        const copper_kind& kb = copper_kinds()[kind_b];
        for (const QPoint base : {QPoint(0, 0), QPoint(-1978000, -1979000), QPoint(1969000, 1966000)}) {
            document_fixture board(document_fixture::BOARD);
            const placed a = ka.make(board, base, 1);
            // B is built away from A and then moved so that its contact point sits 5k
            // from A's along (3, 4). An ellipse outline is computed in single precision,
            // so its vertices move by a little more or less than its centre: again, until
            // the contact point is where it belongs.
            placed b = kb.make(board, QPoint(0, 0), -1);
            const int k = int(std::ceil((a.half + b.half + 5000) / 5));
            const QPoint target = a.contact + QPoint(3 * k, 4 * k);
            for (int step = 0; step < 4 && b.contact != target; ++step) {
                const QPoint shift = target - b.contact;
                for (node_data* n : {b.object->node1, b.object->node2})
                    if (n) n->point += shift;
                if (!b.object->node1) b.object->move(shift.x(), shift.y());
                b.object->update_bounds(active_view, file_type);
                b.contact = b.outline ? outline_contact(b.object, -1) : b.contact + shift;
            }
            QCOMPARE(b.contact, target);
            QVERIFY(b.object->bounds.right() <= 2000000 && a.object->bounds.left() >= -2000000);

            // The clearance at which the gap is exactly the margin.
            const qint64 distance = 5 * k;
            qint32 exact = qint32(distance - qint64(a.half) - qint64(b.half)) - 2;
            while (pair_margin(exact, a.half, b.half) < distance) ++exact;
            QCOMPARE(pair_margin(exact, a.half, b.half), distance);

            for (const int gap_minus_clearance : {-1, 0, 1}) {
                const qint32 c = exact - gap_minus_clearance;
                const bool clear = gap_minus_clearance > 0;
                set_pair_clearance(a.object, b.object, c);
                QVERIFY2(objects_keep_clearance(a.object, b.object) == clear,
                         qPrintable(QStringLiteral("gap - clearance %1 at (%2, %3)")
                                        .arg(gap_minus_clearance)
                                        .arg(base.x())
                                        .arg(base.y())));
                QCOMPARE(objects_keep_clearance(b.object, a.object), clear);
            }
        }
    }

    // The cases where the bounds, the layers, containment, fill, the closing edge or
    // the 64-bit arithmetic decide.
    void decisive_cases_data()
    {
        QTest::addColumn<int>("row");
        const auto& table = decisive_table();
        for (int i = 0; i < table.size(); ++i) QTest::newRow(table[i].name) << i;
    }

    void decisive_cases()
    {
        QFETCH(int, row);
        const decisive_case& c = decisive_table()[row];
        document_fixture board(document_fixture::BOARD);
        const auto pair = c.make(board);
        line_to_line = line_to_via = via_to_via = c.clearance;
        QCOMPARE(objects_keep_clearance(pair.first, pair.second), c.clear);
        QCOMPARE(objects_keep_clearance(pair.second, pair.first), c.clear);
    }

    void segments_cross_at_their_ends_but_not_when_parallel()
    {
        QVERIFY(segments_cross({0, 0}, {10, 10}, {10, 10}, {20, 0})); // a shared end
        QVERIFY(segments_cross({0, 0}, {10, 0}, {5, 0}, {5, 10}));    // a T
        QVERIFY(!segments_cross({0, 0}, {10, 0}, {5, 1}, {5, 10}));   // one short
        QVERIFY(!segments_cross({0, 0}, {10, 0}, {5, 0}, {15, 0}));   // collinear
        QVERIFY(!segments_cross({0, 0}, {10, 10}, {0, 1}, {10, 11})); // parallel
        QVERIFY(!segments_cross({3, 3}, {3, 3}, {0, 0}, {10, 10}));   // a point
    }

    void loading_adds_each_half_width_truncated()
    {
        document_fixture board(document_fixture::BOARD);
        object_data* w = track(board, {0, 0}, {1000, 0}, 1501);
        object_data* t = board.text(0, 0, QStringLiteral("X"), 7, 3);
        t->update_bounds(active_view, file_type);
        clearance_margin = 10;
        QCOMPARE(load_clearance_shape_a(w), SHAPE_SEGMENT);
        QCOMPARE(clearance_margin, qint64(760)); // trunc(10 + 750.5)
        // 3 x 60 x 0.7 is a hair below 126.
        clearance_margin = 0;
        QCOMPARE(load_clearance_shape_b(t), SHAPE_TEXT);
        QCOMPARE(clearance_margin, qint64(125));
        t->bold = 1;
        clearance_margin = 0;
        load_clearance_shape_b(t);
        QCOMPARE(clearance_margin, qint64(162));
        QCOMPARE(clearance_slot_b.dots.size(), 1);
        QCOMPARE(clearance_slot_b.stroke_ends.size(), 2);
    }

    void marking_tests_pairs_of_different_nets_only()
    {
        document_fixture board(document_fixture::BOARD);
        object_data* a = track(board, {0, 0}, {20000, 0}, 1000);
        object_data* b = track(board, {0, 2000}, {20000, 2000}, 1000);
        object_data* conflict = track(board, {0, 50000}, {20000, 50000}, 1000);
        object_data* unnetted = track(board, {0, 52000}, {20000, 52000}, 1000);
        object_data* far = track(board, {0, 200000}, {20000, 200000}, 1000);
        object_data* silk = board.object(OBJ_POLYLINE, 5);
        silk->points = {{0, 0}, {20000, 2000}};
        silk->update_bounds(active_view, file_type);
        a->net_id = b->net_id = 1;
        conflict->net_id = -1;
        unnetted->net_id = 0;
        far->net_id = 2;
        far->marked = silk->marked = 1;
        board.view->nodes.first()->marked = 1;
        far->set_selected(1, active_view);

        drc_mark_violations(active_view);
        QCOMPARE(int(net_highlight), 1);
        QVERIFY(board.view->selected_objects.isEmpty());
        QCOMPARE(int(far->selected), 0);
        QVERIFY(!a->marked && !b->marked && !far->marked && !silk->marked);
        QVERIFY(conflict->marked && unnetted->marked);
        QCOMPARE(int(board.view->nodes.first()->marked), 0);
    }

    void board_tests_restore_the_clearances()
    {
        document_fixture board(document_fixture::BOARD);
        object_data* other = track(board, {0, 0}, {20000, 0}, 1000);
        object_data* same = track(board, {0, 20000}, {20000, 20000}, 1000);
        other->net_id = 2;
        same->net_id = 1;
        line_to_line = 1200, line_to_via = 2300, via_to_via = 3400;

        // The segment being routed, not in the scene: 1500 from the other net's track,
        // touching its own net's.
        node_data from, to;
        from.point = QPoint(0, 1500);
        to.point = QPoint(20000, 20000);
        object_data probe(OBJ_WIRE);
        probe.layerfrom = probe.layerto = 7;
        probe.node1 = &from;
        probe.node2 = &to;
        probe.penwidth = 0;
        probe.net_id = 1;
        probe.update_bounds(active_view, file_type);

        QVERIFY(object_apart_from_other_nets(active_view, &probe)); // 1500 > 500
        QVERIFY(!object_clear_of_other_nets(active_view, &probe));  // 1500 <= 1200 + 500
        QVERIFY(object_touches_same_net(active_view, &probe));
        same->net_id = 3;
        QVERIFY(!object_touches_same_net(active_view, &probe));
        QCOMPARE(line_to_line, 1200);
        QCOMPARE(line_to_via, 2300);
        QCOMPARE(via_to_via, 3400);
    }
};

OSTREL_TEST_MAIN(test_clearance)
#include "test_clearance.moc"
