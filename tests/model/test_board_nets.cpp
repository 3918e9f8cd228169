// Board nets and copper islands: pad nets spread through wires and touching copper in
// list order, depth first; conflicts marked -1 on free copper; board-only footprints
// carrying the net of what is wired to them; islands numbered by touch alone; the
// same nets and islands as the plain floods over the whole list on random boards; the
// clearances put back; chains far deeper than a call stack.
#include "editor/board_passes.h"
#include "support/connectivity_reference.h"
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/board_nets.h"
#include "model/clearance.h"
#include "model/component.h"
#include "model/copper_index.h"
#include "model/ratsnest.h"
#include "model/scene.h"

#include <QScopeGuard>

#include <functional>
#include <random>

using namespace ostrel_test;

namespace {

// A board of the project (the one board_view names) with builders for footprints,
// pads, tracks and vias; pads are round and through unless told otherwise.
struct board : document_fixture
{
    board() : document_fixture(BOARD) { board_view = view; }
    ~board()
    {
        if (board_view == view) board_view = nullptr;
    }

    // Stands for the schematic part of every linked footprint.
    myComponent part;

    myComponent* footprint(qint32 idstamp = 1, bool linked = true)
    {
        myComponent* c =
            component(QStringLiteral("U"), QStringLiteral("U%1").arg(view->components.size() + 1), QString());
        c->idstamp = idstamp;
        if (linked) c->link = &part;
        return c;
    }
    object_data* pad_at(myComponent* owner, int x, int y, qint32 net, int size = 4000, quint8 from = 7,
                        quint8 to = 8)
    {
        node_data* n = node(x, y);
        n->net_id = net;
        return pad(owner, n, 1, size, size, 0, from, to, PAD_ROUND);
    }
    object_data* track(node_data* a, node_data* b, quint8 layer = LAYER_COPPER_TOP, double pen = 1000)
    {
        return wire(a, b, layer, pen);
    }
    object_data* via_at(int x, int y, qint32 net = 0, int size = 4000)
    {
        node_data* n = node(x, y);
        n->net_id = net;
        return via(n, size, 0);
    }
    object_data* square(int x, int y, int side)
    {
        object_data* p = object(OBJ_POLYGON, LAYER_COPPER_TOP);
        p->points = {QPoint(x, y), QPoint(x + side, y), QPoint(x + side, y + side), QPoint(x, y + side)};
        p->fillpolygon = 1;
        return p;
    }
    void bound()
    {
        for (object_data* o : scene->objects()) o->update_bounds(active_view, file_type);
    }
};

using net_fields = QVector<const qint32*>;

struct net_case
{
    const char* name;
    // Builds the board; the nets to check, in order.
    std::function<net_fields(board&)> build;
    QVector<qint32> nets;
};

net_fields nets_of(std::initializer_list<const object_data*> objects)
{
    net_fields f;
    for (const object_data* o : objects) f.append(&o->net_id);
    return f;
}

// Two footprints' pads of nets 3 and 5 joined by a track of three segments; the pads
// enter the list in the given order.
net_fields three_segments(board& b, bool net3_first)
{
    myComponent* f1 = b.footprint();
    myComponent* f2 = b.footprint(2);
    object_data *p3 = nullptr, *p5 = nullptr;
    if (net3_first) {
        p3 = b.pad_at(f1, 0, 0, 3);
        p5 = b.pad_at(f2, 30000, 0, 5);
    } else {
        p5 = b.pad_at(f2, 30000, 0, 5);
        p3 = b.pad_at(f1, 0, 0, 3);
    }
    node_data* n1 = b.node(10000, 0);
    node_data* n2 = b.node(20000, 0);
    const object_data* t1 = b.track(p3->node1, n1);
    const object_data* t2 = b.track(n1, n2);
    const object_data* t3 = b.track(n2, p5->node1);
    return nets_of({t1, t2, t3}) << &n1->net_id << &n2->net_id;
}

// A free net-3 track and a free net-5 via that touch; the one first in the list floods
// first.
net_fields track_and_via(board& b, bool track_first)
{
    object_data *t3 = nullptr, *v5 = nullptr;
    auto net3 = [&] {
        const object_data* p = b.pad_at(b.footprint(), 0, 0, 3);
        t3 = b.track(p->node1, b.node(20000, 0));
    };
    auto net5 = [&] {
        const object_data* p = b.pad_at(b.footprint(2), 0, 40000, 5);
        v5 = b.via_at(20000, 2000);
        b.track(p->node1, v5->node1);
    };
    if (track_first) {
        net3();
        net5();
    } else {
        net5();
        net3();
    }
    return nets_of({t3, v5});
}

// A pad of a footprint that has no schematic part (a mounting hole), wired to a net-3
// pad; the track drawn from either end.
net_fields mounting_hole(board& b, bool from_hole)
{
    const object_data* hole = b.pad_at(b.footprint(0, false), 0, 0, 9);
    const object_data* pad = b.pad_at(b.footprint(), 20000, 0, 3);
    const object_data* t = from_hole ? b.track(hole->node1, pad->node1) : b.track(pad->node1, hole->node1);
    return nets_of({t, hole, pad}) << &hole->node1->net_id;
}

const QVector<net_case>& net_cases()
{
    static const QVector<net_case> cases = {
        {"one segment from net 3 to net 5",
         [](board& b) {
             const object_data* p3 = b.pad_at(b.footprint(), 0, 0, 3);
             const object_data* p5 = b.pad_at(b.footprint(2), 20000, 0, 5);
             return nets_of({b.track(p3->node1, p5->node1), p3, p5});
         },
         {-1, 3, 5}},
        // The later pad's spread wins the free nodes; the segment on the other pad is
        // the conflict.
        {"three segments, net 5 later", [](board& b) { return three_segments(b, true); }, {-1, 5, 5, 5, 5}},
        {"three segments, net 3 later", [](board& b) { return three_segments(b, false); }, {3, 3, -1, 3, 3}},
        {"a track over a pad of another net",
         [](board& b) {
             const object_data* p5 = b.pad_at(b.footprint(2), 0, 0, 5);
             const object_data* p3 = b.pad_at(b.footprint(), 0, -20000, 3);
             return nets_of({b.track(p3->node1, b.node(0, 10000)), p5, p3});
         },
         {-1, 5, 3}},
        {"two footprints' pads overlap",
         [](board& b) {
             return nets_of({b.pad_at(b.footprint(), 0, 0, 3), b.pad_at(b.footprint(2), 3000, 0, 5)});
         },
         {-1, -1}},
        {"copper shapes take the net they touch",
         [](board& b) {
             const object_data* p = b.pad_at(b.footprint(), 0, 0, 3);
             b.track(p->node1, b.node(20000, 0));
             return nets_of({b.square(20000, -1000, 4000), b.square(50000, 0, 4000)});
         },
         {3, 0}},
        {"a free track first, a touching via of another net",
         [](board& b) { return track_and_via(b, true); },
         {3, -1}},
        {"a free via first, a touching track of another net",
         [](board& b) { return track_and_via(b, false); },
         {-1, 5}},
        {"a footprint whose part is gone",
         [](board& b) {
             const object_data* gone = b.pad_at(b.footprint(4, false), 0, 0, 7);
             const object_data* pad = b.pad_at(b.footprint(), 20000, 0, 3);
             return nets_of({gone, b.track(gone->node1, pad->node1)}) << &gone->node1->net_id;
         },
         {0, -1, 0}},
        {"a track from a mounting hole", [](board& b) { return mounting_hole(b, true); }, {3, 3, 3, 0}},
        {"a track to a mounting hole", [](board& b) { return mounting_hole(b, false); }, {3, 3, 3, 0}},
        {"a pad outside any footprint",
         [](board& b) {
             const object_data* loose = b.pad_at(nullptr, 0, 0, 6);
             const object_data* pad = b.pad_at(b.footprint(), 20000, 0, 3);
             return nets_of({b.track(pad->node1, loose->node1), loose}) << &loose->node1->net_id;
         },
         {3, 3, 0}},
        {"vias and free nodes forget stored nets",
         [](board& b) {
             const object_data* v = b.via_at(0, 0, 8);
             node_data* a = b.node(20000, 0);
             a->net_id = 4;
             b.track(a, b.node(30000, 0));
             return nets_of({v}) << &v->node1->net_id << &a->net_id;
         },
         {0, 0, 0}},
        {"a via passes the net on",
         [](board& b) {
             const object_data* p = b.pad_at(b.footprint(), 0, 0, 3);
             const object_data* v = b.via_at(20000, 0);
             const object_data* top = b.track(p->node1, v->node1);
             const object_data* bottom = b.track(v->node1, b.node(20000, 20000), LAYER_COPPER_BOTTOM);
             return nets_of({top, v, bottom});
         },
         {3, 3, 3}},
    };
    return cases;
}

QVector<qint32> read(const net_fields& fields)
{
    QVector<qint32> nets;
    for (const qint32* f : fields) nets.append(*f);
    return nets;
}

} // namespace

class test_board_nets : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void nets_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < net_cases().size(); ++i) QTest::newRow(net_cases()[i].name) << i;
    }

    void nets()
    {
        QFETCH(int, row);
        const net_case& c = net_cases()[row];
        test_window w;
        board b;
        const net_fields fields = c.build(b);
        b.bound();
        w->rebuild_board_nets();
        QCOMPARE(read(fields), c.nets);
        // Again over the islands the ratsnest keeps, from nets of the objects that say
        // nothing.
        QVector<ratsnest_line> lines;
        update_board_ratsnest(b.scene, lines);
        for (object_data* o : b.scene->objects()) o->net_id = 99;
        const quint64 by_islands = board_nets_spread_by_islands();
        w->rebuild_board_nets();
        QCOMPARE(board_nets_spread_by_islands(), by_islands + 1);
        QCOMPARE(read(fields), c.nets);
        // And where a copper object has lost its island, by a flood of the copper.
        for (object_data* o : b.scene->objects()) {
            o->net_id = 99;
            if (o->on_layers(7, 8)) o->island = -1;
        }
        w->rebuild_board_nets();
        QCOMPARE(board_nets_spread_by_islands(), by_islands + 1);
        QCOMPARE(read(fields), c.nets);
    }

    void the_board_is_current_for_the_rebuild_only()
    {
        test_window w;
        document_fixture sheet(document_fixture::SHEET);
        board b;
        const object_data* p = b.pad_at(b.footprint(), 0, 0, 3);
        const object_data* t = b.track(p->node1, b.node(20000, 0));
        b.bound();
        sheet.make_active();
        w->rebuild_board_nets();
        QCOMPARE(t->net_id, 3);
        QCOMPARE(active_view, sheet.view);
        QCOMPARE(active_scene, sheet.scene);

        // Without a board nothing happens.
        board_view = nullptr;
        w->rebuild_board_nets();
        QCOMPARE(active_view, sheet.view);
    }

    void islands_follow_touch_alone()
    {
        board b;
        myComponent* f = b.footprint();
        // A top-only pad and a bottom track on its node: joined by the node, not by copper.
        object_data* pad = b.pad_at(f, 0, 0, 3, 4000, 7, 7);
        object_data* under = b.track(pad->node1, b.node(0, 20000), LAYER_COPPER_BOTTOM);
        // Two tracks of different nets crossing.
        object_data* across = b.track(b.node(30000, -10000), b.node(30000, 10000));
        object_data* along = b.track(b.node(20000, 0), b.node(40000, 0));
        along->net_id = 5;
        across->net_id = 3;
        object_data* plane = b.object(OBJ_GROUNDPLANE, LAYER_COPPER_TOP);
        plane->points = {QPoint(-50000, -50000), QPoint(50000, -50000), QPoint(50000, 50000),
                         QPoint(-50000, 50000)};
        object_data* silk = b.text(0, 0, QStringLiteral("R1"), LAYER_SILK_TOP);
        b.bound();

        number_copper_islands(active_view);
        QCOMPARE(silk->island, -1);
        QCOMPARE(across->island, along->island);
        QVERIFY(pad->island != under->island);
        QVERIFY(pad->island != across->island);
        // A plane has no copper shape of its own: an island by itself.
        QVERIFY(plane->island > 0);
        QVERIFY(plane->island != pad->island && plane->island != across->island &&
                plane->island != under->island);
        // Numbered 1, 2, ... in list order.
        QList<qint32> seen;
        for (const object_data* o : b.scene->objects())
            if (o->island > 0 && !seen.contains(o->island)) seen.append(o->island);
        QCOMPARE(seen, QList<qint32>({1, 2, 3, 4}));
    }

    void a_board_without_copper()
    {
        test_window w;
        board b;
        w->rebuild_board_nets();
        number_copper_islands(active_view);
        object_data* silk = b.text(0, 0, QStringLiteral("X"), LAYER_SILK_TOP);
        silk->island = 7;
        b.bound();
        number_copper_islands(active_view);
        QCOMPARE(silk->island, -1);
    }

    void island_flood_through_a_list_only()
    {
        board b;
        object_data* a = b.track(b.node(0, 0), b.node(10000, 0));
        object_data* m = b.track(b.node(10000, 0), b.node(20000, 0));
        object_data* c = b.track(b.node(20000, 0), b.node(30000, 0));
        b.bound();
        for (const bool with_middle : {false, true}) {
            for (object_data* o : {a, m, c}) o->island = -1;
            a->island = 1;
            QVector<object_data*> list = {a, c};
            if (with_middle) list.insert(1, m);
            flood_copper_island_in(list, a);
            QCOMPARE(c->island, with_middle ? 1 : -1);
            QCOMPARE(m->island, with_middle ? 1 : -1);
        }
    }

    void the_same_nets_and_islands_as_the_plain_floods_data()
    {
        QTest::addColumn<random_board_shape>("shape");
        QTest::newRow("many nets") << many_nets_shape(80);
        // Copper crowded on a small board: tracks over pads of other nets, conflicts
        // spreading through free copper and stopping at footprints.
        random_board_shape crowded;
        crowded.grid = 2000;
        crowded.extent = 14;
        crowded.nets = 4;
        crowded.tracks = 60;
        crowded.shapes = 12;
        QTest::newRow("crowded copper") << crowded;
        random_board_shape huge = one_huge_net_shape(200, 6, 150, 50);
        huge.vias = 30;
        QTest::newRow("one huge net") << huge;
        random_board_shape off_copper;
        off_copper.off_copper = 12;
        off_copper.tracks = 60;
        QTest::newRow("wires and pads off the copper") << off_copper;
    }

    // The rebuild and the island numbering against the rules worked out plainly (every
    // flood a recursion over the whole list): every object's net and island and every
    // node's net agree, from the same stored nets. The islands are numbered both on one
    // thread and with the touch tests shared out to several.
    void the_same_nets_and_islands_as_the_plain_floods()
    {
        QFETCH(random_board_shape, shape);
        int conflicts = 0, nets = 0;
        const int threads_before = myGraphicsScene::painting_threads;
        const int threaded_from_before = copper_for_threaded_islands;
        myGraphicsScene::painting_threads = 4;
        const auto put_back = qScopeGuard([&] {
            myGraphicsScene::painting_threads = threads_before;
            copper_for_threaded_islands = threaded_from_before;
        });
        for (unsigned seed = 1; seed <= 30; ++seed) {
            test_window w;
            board b;
            std::mt19937 random(seed);
            fill_random_board(b, shape, random, &b.part);
            const connectivity_state stored = connectivity_of(b.view);
            copper_for_threaded_islands = seed % 2 ? 0 : threaded_from_before;
            w->rebuild_board_nets();
            number_copper_islands(active_view);
            const connectivity_state rebuilt = connectivity_of(b.view);
            restore_connectivity(b.view, stored);
            reference_board_nets(b.view);
            reference_copper_islands();
            QVERIFY2(connectivity_of(b.view) == rebuilt,
                     qPrintable(QStringLiteral("seed %1%2").arg(seed).arg(seed % 2 ? ", threaded" : "")));
            for (qint32 net : rebuilt.object_nets) {
                conflicts += net < 0;
                nets += net > 0;
            }
        }
        // Both outcomes occur: the comparison proves something either way.
        QVERIFY(conflicts > 0);
        QVERIFY(nets > conflicts);
    }

    void clearances_are_put_back()
    {
        test_window w;
        board b;
        const object_data* p = b.pad_at(b.footprint(), 0, 0, 3);
        object_data* t = b.track(p->node1, b.node(-20000, 0));
        // 500 units clear of the pad: apart at 0, too close for the clearances below.
        const object_data* near = b.track(b.node(3000, -10000), b.node(3000, 10000));
        b.bound();
        line_to_line = 1111;
        line_to_via = 2222;
        via_to_via = 3333;
        w->rebuild_board_nets();
        number_copper_islands(active_view);
        flood_copper_island_in(b.scene->objects(), t);
        {
            // Also under a scope that routing or the clean-up would hold.
            copper_index_scope scope(b.scene);
            w->rebuild_board_nets();
            number_copper_islands(active_view);
        }
        QCOMPARE(line_to_line, 1111);
        QCOMPARE(line_to_via, 2222);
        QCOMPARE(via_to_via, 3333);
        // The touches were tested at 0.
        QCOMPARE(t->island, p->island);
        QVERIFY(near->island != p->island);
        QCOMPARE(near->net_id, 0);
    }

    // 20,000 segments sharing nodes (the spread through wires) and 20,000 that only
    // overlap (the floods): both run on their own stacks.
    void chains_deeper_than_the_call_stack()
    {
        test_window w;
        board b;
        constexpr int length = 20000;
        const object_data* start = b.pad_at(b.footprint(), 0, 0, 7);
        node_data* previous = start->node1;
        object_data* last_wired = nullptr;
        for (int i = 1; i <= length; ++i) {
            node_data* n = b.node(i * 100, 0);
            last_wired = b.track(previous, n, LAYER_COPPER_TOP, 20);
            previous = n;
        }
        const object_data* other = b.pad_at(b.footprint(), 0, 100000, 8);
        object_data* last_touching = nullptr;
        for (int i = 0; i < length; ++i)
            last_touching =
                b.track(b.node(i * 100, 100000), b.node(i * 100 + 100, 100000), LAYER_COPPER_TOP, 20);
        b.bound();

        w->rebuild_board_nets();
        QCOMPARE(previous->net_id, 7);
        QCOMPARE(last_wired->net_id, 7);
        QCOMPARE(last_touching->net_id, 8);
        number_copper_islands(active_view);
        QCOMPARE(last_wired->island, start->island);
        QCOMPARE(last_touching->island, other->island);
        QVERIFY(start->island != other->island);
    }
};

OSTREL_TEST_MAIN(test_board_nets)
#include "test_board_nets.moc"
