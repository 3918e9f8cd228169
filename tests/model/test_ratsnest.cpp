// The ratsnest: per net a spanning tree over the copper islands, pad to pad, the
// nearest pair first and the first pair among equals; nets in ascending order whatever
// their numbers; the same lines as the step-by-step search over every pair on random
// boards full of ties, through the whole rebuild on random boards of many nets, one
// huge net and pads beyond the scene; a huge net joined in work that grows with its
// pads; the targets of the dynamic ratsnest; nothing left pointing into closed
// documents.
#include "editor/board_passes.h"
#include "support/connectivity_reference.h"
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/board_nets.h"
#include "model/document_kind.h"
#include "model/ratsnest.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QRandomGenerator>
#include <QSet>

#include <random>

using namespace ostrel_test;

namespace {

struct board : document_fixture
{
    board() : document_fixture(BOARD) {}

    // A small round through pad whose node carries the net.
    object_data* pad_at(int x, int y, qint32 net)
    {
        node_data* n = node(x, y);
        n->net_id = net;
        object_data* p = pad(nullptr, n, 1, 2000, 2000, 0);
        p->net_id = net;
        return p;
    }
    object_data* join(const object_data* a, const object_data* b)
    {
        return wire(a->node1, b->node1, LAYER_COPPER_TOP, 1000);
    }
    void bound()
    {
        for (object_data* o : scene->objects()) o->update_bounds(active_view, file_type);
    }
};

// A random board of the shape as the project's board, with its nets rebuilt; the
// footprints link to part.
struct random_project_board
{
    test_window w;
    board b;
    myComponent part;

    random_project_board(const random_board_shape& shape, std::mt19937& random)
    {
        board_view = b.view;
        fill_random_board(b, shape, random, &part);
        w->rebuild_board_nets();
    }
    ~random_project_board() { board_view = nullptr; }
};

// Lines as "net:from->to" with the pads named by their place in the list.
QStringList texts(const QVector<ratsnest_line>& lines, const QList<const object_data*>& pads)
{
    auto name = [&](const node_data* n) {
        for (int i = 0; i < pads.size(); ++i)
            if (pads[i]->node1 == n) return QString::number(i);
        return QStringLiteral("?");
    };
    QStringList out;
    for (const ratsnest_line& l : lines)
        out.append(QStringLiteral("%1:%2->%3").arg(l.net_id).arg(name(l.from), name(l.to)));
    return out;
}

// The search as the rule states it: every remaining pad against every tree pad at each
// step, strictly smaller wins.
QVector<ratsnest_line> step_by_step(qint32 net, const QList<object_data*>& pads)
{
    QVector<ratsnest_line> lines;
    QList<object_data*> remaining = pads, tree;
    auto move_island = [&](qint32 island) {
        for (int i = 0; i < remaining.size();)
            if (remaining[i]->island == island)
                tree.append(remaining.takeAt(i));
            else
                ++i;
    };
    if (remaining.isEmpty()) return lines;
    move_island(remaining.first()->island);
    while (!remaining.isEmpty()) {
        qint64 best = 9000000000000000000LL;
        object_data *r_best = nullptr, *t_best = nullptr;
        for (object_data* r : remaining)
            for (object_data* t : tree) {
                const qint64 dx = qint64(r->node1->point.x()) - t->node1->point.x();
                const qint64 dy = qint64(r->node1->point.y()) - t->node1->point.y();
                if (dx * dx + dy * dy < best) {
                    best = dx * dx + dy * dy;
                    r_best = r;
                    t_best = t;
                }
            }
        lines.append({net, r_best->node1, t_best->node1});
        move_island(r_best->island);
    }
    return lines;
}

bool same_lines(const QVector<ratsnest_line>& a, const QVector<ratsnest_line>& b)
{
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].net_id != b[i].net_id || a[i].from != b[i].from || a[i].to != b[i].to) return false;
    return true;
}

// The boards of the tests that edit at random.
void edited_board_rows()
{
    QTest::addColumn<random_board_shape>("shape");
    QTest::newRow("many nets") << many_nets_shape(80);
    QTest::newRow("crowded, ties on a coarse grid") << coarse_grid_shape();
    QTest::newRow("one huge net") << one_huge_net_shape(150, 8, 120, 60);
}

// Random edits of a board's copper, each changed record refiled under its bounds as a
// command leaves it: a node moved, an object taken out or put back, its width, layers or
// net changed, a track added. What is taken out stays here until it is put back.
struct random_copper_edits
{
    QVector<object_data*> taken;

    // One edit, named in what; false where the pick gave none.
    bool step(board& b, const random_board_shape& shape, std::mt19937& random, QString& what)
    {
        myGraphicsScene* const scene = b.scene;
        myGraphicsView* const view = b.view;
        const auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        const QVector<object_data*>& objects = scene->objects();
        QVector<object_data*> copper;
        for (object_data* o : objects)
            if (o->on_layers(7, 8)) copper.append(o);
        object_data* o = copper.isEmpty() ? nullptr : copper[pick(0, copper.size() - 1)];
        const int d = (pick(0, 1) ? 1 : -1) * shape.grid * pick(1, 3);
        QVector<object_data*> changed;
        switch (o ? pick(0, 6) : 2) {
        case 0: { // a node moved, with what stands on it
            node_data* n = view->nodes[pick(0, view->nodes.size() - 1)];
            n->point += pick(0, 1) ? QPoint(d, 0) : QPoint(0, d);
            for (object_data* w : n->wires) changed.append(w);
            if (n->terminal) changed.append(n->terminal);
            what = QStringLiteral("node moved");
            break;
        }
        case 1:
            scene->take_object(o);
            taken.append(o);
            what = QStringLiteral("taken out");
            break;
        case 2:
            if (taken.isEmpty()) return false;
            changed.append(taken.takeAt(pick(0, taken.size() - 1)));
            scene->insert_object(changed.last());
            what = QStringLiteral("put back");
            break;
        case 3:
            if (o->type == OBJ_WIRE || o->type == OBJ_POLYGON || o->type == OBJ_RECTANGLE)
                o->penwidth = pick(0, 4) * 500;
            else
                o->width = o->height = pick(1, 4) * 1000;
            changed.append(o);
            what = QStringLiteral("width");
            break;
        case 4: { // to the other side, and so to another place in the list
            scene->take_object(o);
            const quint8 side = o->layerfrom == LAYER_COPPER_TOP ? LAYER_COPPER_BOTTOM : LAYER_COPPER_TOP;
            if (o->layerfrom == o->layerto) o->layerto = side;
            o->layerfrom = side;
            if (o->layerfrom > o->layerto) std::swap(o->layerfrom, o->layerto);
            scene->insert_object(o);
            changed.append(o);
            what = QStringLiteral("side");
            break;
        }
        case 5:
            if (o->node1) o->node1->net_id = pick(0, shape.nets);
            what = QStringLiteral("net");
            break;
        default: {
            node_data* a = view->nodes[pick(0, view->nodes.size() - 1)];
            node_data* e = view->nodes[pick(0, view->nodes.size() - 1)];
            if (a == e) return false;
            changed.append(b.wire(a, e, pick(0, 1) ? LAYER_COPPER_TOP : LAYER_COPPER_BOTTOM, pick(0, 3) * 500));
            what = QStringLiteral("track added");
            break;
        }
        }
        for (object_data* c : changed) c->update_bounds(active_view, file_type);
        return true;
    }

    void put_back(board& b)
    {
        for (object_data* o : taken) b.scene->insert_object(o);
        taken.clear();
    }
};

} // namespace

class test_ratsnest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        reset_program_state();
        ratsnest.clear();
    }

    void cleanup() { ratsnest.clear(); }

    void spanning_trees_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("lines");
        // Three islands in a row: each pad joins the one before it.
        QTest::newRow("three islands") << 0 << QStringList({"1:1->0", "1:2->1"});
        // Pads 0 and 1 joined by a track: one line, to the nearer of them.
        QTest::newRow("two joined, one apart") << 1 << QStringList({"1:2->1"});
        // Pads 1 and 2 equally far from pad 0: the first remaining pad is taken first.
        QTest::newRow("equal, remaining order") << 2 << QStringList({"1:1->0", "1:2->0"});
        // Pad 2 equally far from the joined pads 0 and 1: the first tree pad.
        QTest::newRow("equal, tree order") << 3 << QStringList({"1:2->0"});
        QTest::newRow("equal, tree order swapped") << 4 << QStringList({"1:2->0"});
        // Nets in ascending order, whatever the list order and however far apart.
        QTest::newRow("nets ascending") << 5 << QStringList({"1:3->2", "1000000000:1->0"});
        // Pads without a net, or with a conflict, need nothing.
        QTest::newRow("no nets") << 6 << QStringList();
        QTest::newRow("one island") << 7 << QStringList();
        // Pads beyond the scene, whose squares would overflow 64 bits, are all equally
        // far: the first remaining pad and the first tree pad win, also where a tree
        // pad has such a pad nearer to it than the winner.
        QTest::newRow("beyond the scene, equally far") << 8 << QStringList({"1:1->0", "1:2->0", "1:3->2"});
    }

    void spanning_trees()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, lines);
        test_window w;
        board b;
        QList<const object_data*> pads;
        auto add = [&](int x, int y, qint32 net) { pads.append(b.pad_at(x, y, net)); };
        switch (layout) {
        case 0:
            add(0, 0, 1), add(10000, 0, 1), add(25000, 0, 1);
            break;
        case 1:
            add(0, 0, 1), add(10000, 0, 1), add(9000, 20000, 1);
            b.join(pads[0], pads[1]);
            break;
        case 2:
            add(0, 0, 1), add(10000, 0, 1), add(-10000, 0, 1);
            break;
        case 3:
            add(0, 0, 1), add(20000, 0, 1), add(10000, 30000, 1);
            b.join(pads[0], pads[1]);
            break;
        case 4:
            add(20000, 0, 1), add(0, 0, 1), add(10000, 30000, 1);
            b.join(pads[0], pads[1]);
            break;
        case 5:
            add(0, 0, 1000000000), add(0, 50000, 1000000000), add(-900000, 0, 1), add(900000, 0, 1);
            break;
        case 6:
            add(0, 0, 0), add(10000, 0, 0), add(20000, 0, -1), add(30000, 0, -1);
            break;
        case 7:
            add(0, 0, 4), add(10000, 0, 4), add(20000, 0, 4);
            b.join(pads[0], pads[1]);
            b.join(pads[1], pads[2]);
            break;
        case 8:
            add(-2100000000, -2100000000, 1), add(2100000000, -2100000000, 1);
            add(2100000000, 2100000000, 1), add(900000000, 900000000, 1);
            // More pads on the first, one island with it, so that the net's grid is
            // finer than the distances.
            for (int k = 0; k < 60; ++k) add(-2100000000, -2100000000, 1);
            break;
        }
        b.bound();
        ratsnest.append({9, nullptr, nullptr}); // emptied first
        w->rebuild_ratsnest();
        QCOMPARE(texts(ratsnest, pads), lines);
    }

    // Random boards on a coarse grid, so that equal distances and pads on one point are
    // common: the lines are exactly those of the step-by-step search, and a net on k
    // islands has k - 1 lines joining them all.
    void the_same_lines_as_the_step_by_step_search()
    {
        board b;
        QRandomGenerator random(26);
        for (int trial = 0; trial < 300; ++trial) {
            const int n = 1 + random.bounded(40);
            const int islands = 1 + random.bounded(8);
            const int grid = 1 + random.bounded(6);
            QList<object_data*> pads;
            for (int i = 0; i < n; ++i) {
                object_data* p =
                    b.pad_at(random.bounded(grid) * 1000, random.bounded(grid) * 1000, trial + 1);
                p->island = 1 + random.bounded(islands);
                pads.append(p);
            }
            ratsnest.clear();
            compute_net_ratsnest(active_view, trial + 1);
            QVERIFY2(same_lines(ratsnest, step_by_step(trial + 1, pads)), qPrintable(QString::number(trial)));

            QSet<qint32> used;
            for (const object_data* p : pads) used.insert(p->island);
            QCOMPARE(ratsnest.size(), used.size() - 1);
            QSet<qint32> joined = {pads.first()->island};
            for (const ratsnest_line& l : ratsnest) {
                QVERIFY(joined.contains(l.to->terminal->island));
                QVERIFY(!joined.contains(l.from->terminal->island));
                joined.insert(l.from->terminal->island);
            }
            QCOMPARE(joined, used);
        }
    }

    void the_same_lines_as_the_plain_rebuild_on_random_boards_data()
    {
        QTest::addColumn<random_board_shape>("shape");
        QTest::newRow("many nets") << many_nets_shape(40);
        QTest::newRow("ties on a coarse grid") << coarse_grid_shape();
        QTest::newRow("one huge net") << one_huge_net_shape(250, 8, 120, 60);
        // Distances too large to square in 64 bits all count as one: among them the
        // first pair in list order wins. No tracks, whose clearance tests would not
        // survive such coordinates.
        random_board_shape beyond;
        beyond.footprints = 40;
        beyond.nets = 3;
        beyond.grid = 50000000;
        beyond.tracks = beyond.vias = beyond.shapes = 0;
        QTest::newRow("beyond the scene") << beyond;
    }

    // The whole rebuild, islands numbered from real copper, against the rules worked
    // out plainly: the same islands and the same lines in the same order.
    void the_same_lines_as_the_plain_rebuild_on_random_boards()
    {
        QFETCH(random_board_shape, shape);
        int lines = 0;
        for (unsigned seed = 1; seed <= 12; ++seed) {
            std::mt19937 random(seed);
            random_project_board project(shape, random);
            test_window& w = project.w;
            board& b = project.b;
            w->rebuild_ratsnest();
            const QVector<ratsnest_line> got = ratsnest;
            const connectivity_state numbered = connectivity_of(b.view);
            reference_copper_islands();
            QCOMPARE(connectivity_of(b.view), numbered);
            const QString difference = ratsnest_difference(got, reference_ratsnest());
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(difference)));
            lines += got.size();
        }
        QVERIFY(lines > 12);
    }

    void the_update_after_an_edit_gives_the_whole_rebuilds_lines_data() { edited_board_rows(); }

    // The update keeps the islands of the last one and floods again only what an edit
    // reached: after every random edit of the copper (a node moved, an object taken out
    // or put back, its width, layers or net changed, a track added), each changed record
    // refiled under its bounds as a command leaves it, it gives the lines of the whole
    // rebuild, which numbers every island again in between (and now and then between
    // edits that no update read). Most updates flood only a part.
    void the_update_after_an_edit_gives_the_whole_rebuilds_lines()
    {
        QFETCH(random_board_shape, shape);
        const quint64 in_part_before = board_islands_numbered_in_part();
        int lines = 0, steps = 0;
        for (unsigned seed = 1; seed <= 6; ++seed) {
            std::mt19937 random(seed);
            random_project_board project(shape, random);
            board& b = project.b;
            const auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
            random_copper_edits edits;
            QVector<ratsnest_line> got, expected;
            update_board_ratsnest(b.scene, got);
            for (int step = 0; step < 80; ++step) {
                QString what;
                if (!edits.step(b, shape, random, what)) continue;
                // Now and then edits pile up unread while another pass numbers every
                // island (as the routing's targets do), handing out numbers of its own.
                if (pick(0, 3) == 0) {
                    compute_board_ratsnest(b.scene, expected);
                    continue;
                }
                update_board_ratsnest(b.scene, got);
                compute_board_ratsnest(b.scene, expected);
                const QString difference = ratsnest_difference(got, expected);
                QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("seed %1, step %2 (%3): %4")
                                                              .arg(seed)
                                                              .arg(step)
                                                              .arg(what, difference)));
                lines += got.size();
                ++steps;
            }
            edits.put_back(b);
            forget_board_islands();
        }
        QVERIFY(lines > steps);
        QVERIFY(board_islands_numbered_in_part() - in_part_before > quint64(steps) / 2);
    }

    void the_nets_over_kept_islands_are_the_plain_floods_data()
    {
        edited_board_rows();
        // Copper spread thin: most islands hold one net, or a net and a conflict.
        random_board_shape sparse = many_nets_shape(30);
        sparse.extent = 120;
        sparse.shapes = 2;
        QTest::newRow("sparse copper") << sparse;
    }

    // Where the ratsnest keeps islands, the rebuild of the nets brings them up to date
    // with the edits since and spreads the nets over them: after every random edit,
    // whether an update read it or not, every object's and node's net is that of the
    // plain floods over the whole list. Most rebuilds go over the islands, and both
    // nets and conflicts occur.
    void the_nets_over_kept_islands_are_the_plain_floods()
    {
        QFETCH(random_board_shape, shape);
        const quint64 by_islands_before = board_nets_spread_by_islands();
        int rebuilds = 0, nets = 0, conflicts = 0;
        for (unsigned seed = 1; seed <= 6; ++seed) {
            std::mt19937 random(seed);
            random_project_board project(shape, random);
            board& b = project.b;
            const auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
            random_copper_edits edits;
            QVector<ratsnest_line> lines;
            update_board_ratsnest(b.scene, lines);
            for (int step = 0; step < 60; ++step) {
                QString what;
                if (!edits.step(b, shape, random, what)) continue;
                if (pick(0, 2) == 0) update_board_ratsnest(b.scene, lines);
                project.w->rebuild_board_nets();
                const connectivity_state rebuilt = connectivity_of(b.view);
                reference_board_nets(b.view);
                const connectivity_state plain = connectivity_of(b.view);
                QVERIFY2(rebuilt.object_nets == plain.object_nets && rebuilt.node_nets == plain.node_nets,
                         qPrintable(QStringLiteral("seed %1, step %2 (%3)").arg(seed).arg(step).arg(what)));
                ++rebuilds;
                for (qint32 net : rebuilt.object_nets) {
                    nets += net > 0;
                    conflicts += net < 0;
                }
            }
            edits.put_back(b);
            forget_board_islands();
        }
        QVERIFY(board_nets_spread_by_islands() - by_islands_before > quint64(rebuilds) / 2);
        QVERIFY(conflicts > 0);
        QVERIFY(nets > conflicts);
    }

    // A net of 40,000 pads took seconds when every step compared every remaining pad
    // with every tree pad. The work is counted (pads measured, cells looked into, steps
    // taken), not timed: four times the pads take about four times the work, where the
    // square would take sixteen.
    void a_huge_net_is_joined_in_work_that_grows_with_its_pads()
    {
        QList<quint64> work;
        for (const int side : {50, 100}) {
            board b;
            // Pads in pairs joined by a track, one island each, on a square grid.
            for (int i = 0; i < side * side; ++i) {
                const int x = (i % side) * 20000, y = (i / side) * 20000;
                b.join(b.pad_at(x, y, 1), b.pad_at(x, y + 10000, 1));
            }
            b.bound();
            number_copper_islands(active_view);
            ratsnest.clear();
            const quint64 before = ratsnest_work_done();
            compute_net_ratsnest(active_view, 1);
            work << ratsnest_work_done() - before;
            QCOMPARE(ratsnest.size(), side * side - 1);
        }
        QVERIFY(work[0] >= 2 * 50 * 50);
        // Generous: a sort's log factor gives a little more than 4.
        QVERIFY2(work[1] < 8 * work[0], qPrintable(QStringLiteral("%1, %2").arg(work[0]).arg(work[1])));
    }

    void removing_one_net_keeps_the_order()
    {
        node_data a, b2;
        ratsnest = {{1, &a, &b2}, {2, &a, &b2}, {1, &b2, &a}, {3, &a, &b2}};
        remove_net_ratsnest(1);
        QCOMPARE(ratsnest.size(), 2);
        QCOMPARE(ratsnest[0].net_id, 2);
        QCOMPARE(ratsnest[1].net_id, 3);
    }

    void dynamic_targets_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("routed_net");
        QTest::addColumn<QList<int>>("targets");
        QTest::addColumn<bool>("shown");
        // Starts 0 to 5 are pads: 0 (net 4), 1 joined to it, 2 and 3 of net 4 on islands
        // of their own, 4 of net 5, 5 and 6 conflicts; start 6 is a via, 7 a free node.
        QTest::newRow("from a pad") << 0 << 4 << QList<int>({2, 3}) << true;
        QTest::newRow("from a pad, no other island") << 4 << 5 << QList<int>() << false;
        QTest::newRow("from a pad without a net") << 5 << -1 << QList<int>() << false;
        // Not a pad: the old targets stay, the line goes.
        QTest::newRow("from a via") << 6 << 4 << QList<int>({-1}) << false;
        QTest::newRow("from a free node") << 7 << 4 << QList<int>({-1}) << false;
    }

    void dynamic_targets()
    {
        QFETCH(int, start);
        QFETCH(int, routed_net);
        QFETCH(QList<int>, targets);
        QFETCH(bool, shown);
        board b;
        QList<object_data*> pads = {b.pad_at(0, 0, 4),         b.pad_at(10000, 0, 4), b.pad_at(0, 30000, 4),
                                    b.pad_at(30000, 30000, 4), b.pad_at(60000, 0, 5), b.pad_at(90000, 0, -1),
                                    b.pad_at(90000, 60000, -1)};
        b.join(pads[0], pads[1]);
        node_data* via_node = b.node(50000, 50000);
        b.via(via_node, 2000, 0);
        node_data* free_node = b.node(70000, 70000);
        b.bound();
        node_data* old_target = b.node(1, 1);
        dynamic_ratsnest_targets = {old_target};
        dynamic_ratsnest.on = 1;
        b.view->routed_net = routed_net;

        node_data* from = start == 6 ? via_node : start == 7 ? free_node : pads[start]->node1;
        collect_ratsnest_targets(active_view, from);
        QList<node_data*> expected;
        for (int t : targets) expected.append(t < 0 ? old_target : pads[t]->node1);
        QCOMPARE(dynamic_ratsnest_targets, expected);
        QCOMPARE(dynamic_ratsnest.on, quint8(shown));
    }

    void the_nearest_target()
    {
        node_data at, a, b2, c;
        at.point = QPoint(0, 0);
        a.point = QPoint(0, 5000);
        b2.point = QPoint(3000, 4000); // as far as a
        c.point = QPoint(9000, 0);
        dynamic_ratsnest = dynamic_ratsnest_state();
        dynamic_ratsnest_targets = {&c, &a, &b2};
        nearest_ratsnest_target(active_view, &at);
        QCOMPARE(QPoint(dynamic_ratsnest.x, dynamic_ratsnest.y), a.point);
        dynamic_ratsnest_targets = {&c, &b2, &a};
        nearest_ratsnest_target(active_view, &at);
        QCOMPARE(QPoint(dynamic_ratsnest.x, dynamic_ratsnest.y), b2.point);
        // No targets: the point stays.
        dynamic_ratsnest_targets.clear();
        nearest_ratsnest_target(active_view, &c);
        QCOMPARE(QPoint(dynamic_ratsnest.x, dynamic_ratsnest.y), b2.point);
        // Far corners of the scene do not overflow.
        at.point = QPoint(-2000000, -2000000);
        c.point = QPoint(2000000, 2000000);
        dynamic_ratsnest_targets = {&c};
        nearest_ratsnest_target(active_view, &at);
        QCOMPARE(QPoint(dynamic_ratsnest.x, dynamic_ratsnest.y), c.point);
    }

    // The ratsnest and the targets point at the board's nodes: they go with the board.
    void closing_empties_the_ratsnest_and_the_targets()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        document_fixture on_board(board_view, board_view->scene);
        node_data* a = on_board.node(0, 0);
        node_data* c = on_board.node(10000, 0);
        ratsnest.append({1, a, c});
        dynamic_ratsnest_targets = {c};
        dynamic_ratsnest.on = 1;
        w->close_all_documents();
        QVERIFY(ratsnest.isEmpty());
        QVERIFY(dynamic_ratsnest_targets.isEmpty());
        QCOMPARE(dynamic_ratsnest.on, quint8(0));
    }
};

OSTREL_TEST_MAIN(test_ratsnest)
#include "test_ratsnest.moc"
