// The example project's board through the real reader: the nets of its pads and copper,
// its islands, the ratsnest between the ground pads that only the unfilled plane would
// join, tracks that route the ground net line by line, a track that shorts two nets, a
// mounting hole wired to a ground pad, and a picture of the board with its ratsnest.
#include "editor/board_passes.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/commands/add_delete.h"
#include "editor/view.h"
#include "model/board_nets.h"
#include "model/component.h"
#include "model/netlist.h"
#include "model/ratsnest.h"
#include "model/scene.h"

#include <QMap>
#include <QSet>
#include <QTabWidget>

#include <algorithm>

using namespace ostrel_test;

namespace {

qint32 mm(double v)
{
    return qint32(v * 3937.007874 + (v < 0 ? -0.5 : 0.5));
}

QPoint at_mm(double x, double y)
{
    return QPoint(mm(x), mm(y));
}

QString pad_name(const object_data* pad)
{
    return (pad->owner ? pad->owner->name : QStringLiteral("?")) + QLatin1Char('.') +
           QString::number(pad->number);
}

QString node_name(const node_data* n)
{
    return n && n->terminal ? pad_name(n->terminal) : QStringLiteral("-");
}

QStringList ratsnest_texts()
{
    QStringList lines;
    for (const ratsnest_line& l : ratsnest)
        lines.append(node_name(l.from) + QStringLiteral("->") + node_name(l.to));
    return lines;
}

QList<object_data*> board_objects(quint8 kind)
{
    QList<object_data*> list;
    for (object_data* o : board_view->scene->objects())
        if (o->type == kind) list.append(o);
    return list;
}

object_data* pad_named(const QString& name)
{
    for (object_data* o : board_objects(OBJ_PAD))
        if (pad_name(o) == name) return o;
    return nullptr;
}

// The node of the via (or through pad) standing at the point.
node_data* through_node_at(QPoint p)
{
    for (object_data* o : board_view->scene->objects())
        if ((o->type == OBJ_VIA || o->type == OBJ_PAD) && o->layerfrom == 7 && o->layerto == 8 && o->node1 &&
            (o->node1->point - p).manhattanLength() < 10)
            return o->node1;
    return nullptr;
}

// Groups of pad names with equal values, each sorted, the groups sorted.
template <typename Value> QList<QStringList> groups_by(Value value)
{
    QMap<qint64, QStringList> by;
    for (const object_data* p : board_objects(OBJ_PAD)) by[value(p)].append(pad_name(p));
    QList<QStringList> groups;
    for (QStringList g : by) {
        g.sort();
        groups.append(g);
    }
    std::sort(groups.begin(), groups.end());
    return groups;
}

QList<QStringList> sorted_groups(QList<QStringList> groups)
{
    for (QStringList& g : groups) g.sort();
    std::sort(groups.begin(), groups.end());
    return groups;
}

const QList<QStringList> example_nets = sorted_groups({
    {"J1.1", "C1.1", "R1.1", "U1.8"},                 // VCC
    {"J1.2", "C1.2", "R2.2", "U1.4", "U1.5", "D1.2"}, // GND
    {"R1.2", "R2.1", "U1.3"},                         // REF
    {"U1.1", "U1.2", "R3.1"},                         // OUT
    {"R3.2", "D1.1"},                                 // LED
    {"U1.6", "U1.7"},                                 // OUTB, the unused gate
});

// The ground pads, whose tracks end on vias to the plane: only the plane's fill, which
// has not been made, would join them.
const QStringList ground_lines = {"C1.2->J1.2", "R2.2->C1.2", "U1.4->R2.2", "U1.5->U1.4", "D1.2->U1.4"};

// The example's board, and the board current for the copper passes.
struct example
{
    test_window w;
    myGraphicsView* first_view = nullptr;

    bool open()
    {
        message_recorder messages;
        if (!w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp")))) return false;
        first_view = active_view;
        return messages.count() == 0 && board_view;
    }
    // Builders into the board; what they add is bounded in the board.
    object_data* track(node_data* a, node_data* b, quint8 layer)
    {
        board_current();
        object_data* t = document_fixture(board_view, board_view->scene).wire(a, b, layer, mm(0.3));
        t->update_bounds(active_view, file_type);
        return t;
    }
    void board_current()
    {
        active_view = board_view;
        active_scene = board_view->scene;
    }
    // Nets, then the ratsnest, as routing and the next paint compute them.
    void recompute()
    {
        w->rebuild_board_nets();
        board_current();
        w->rebuild_ratsnest();
    }
    int conflicts() const
    {
        int n = 0;
        for (const object_data* o : board_view->scene->objects()) n += o->net_id < 0;
        return n;
    }
};

} // namespace

class test_board_nets_example : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        reset_program_state();
        ratsnest.clear();
    }

    void pads_and_copper_carry_the_nets_of_the_schematic()
    {
        example e;
        QVERIFY(e.open());
        // Opening computed the nets with the board current and gave the current
        // document back.
        QCOMPARE(active_view, schematic_views.first());
        QCOMPARE(e.first_view, schematic_views.first());

        QCOMPARE(groups_by([](const object_data* p) { return p->net_id; }), example_nets);
        for (const object_data* p : board_objects(OBJ_PAD)) {
            QVERIFY2(p->net_id > 0, qPrintable(pad_name(p)));
            QCOMPARE(p->net_id, p->node1->net_id);
        }
        // The nets are the schematic's: every pad a pin names is in the pin's net, one
        // board net per schematic net.
        e.w->compute_netlist();
        QMap<qint32, QSet<qint32>> board_nets_of;
        for (const netlist_entry& entry : netlist)
            if (entry.pad) board_nets_of[entry.net_id].insert(entry.pad->net_id);
        QCOMPARE(board_nets_of.size(), example_nets.size());
        QSet<qint32> seen;
        for (const QSet<qint32>& nets : board_nets_of) {
            QCOMPARE(nets.size(), 1);
            QVERIFY(!seen.contains(*nets.begin()));
            seen.insert(*nets.begin());
        }

        // Every track and via has the net of the pads it joins; the unfilled plane none.
        QSet<qint32> pad_nets;
        for (const object_data* p : board_objects(OBJ_PAD)) pad_nets.insert(p->net_id);
        for (quint8 kind : {quint8(OBJ_WIRE), quint8(OBJ_VIA)})
            for (const object_data* o : board_objects(kind)) QVERIFY(pad_nets.contains(o->net_id));
        QCOMPARE(board_objects(OBJ_GROUNDPLANE).size(), 1);
        QCOMPARE(board_objects(OBJ_GROUNDPLANE).first()->net_id, 0);
        QCOMPARE(e.conflicts(), 0);
    }

    void islands_of_the_example()
    {
        example e;
        QVERIFY(e.open());
        e.board_current();
        number_copper_islands(active_view);
        // Each net but ground is routed into one island; each ground pad reaches the
        // plane through its own via, so six ground islands.
        QList<QStringList> expected;
        for (const QStringList& net : example_nets) {
            if (!net.contains(QStringLiteral("J1.2"))) {
                expected.append(net);
                continue;
            }
            for (const QString& pad : net) expected.append({pad});
        }
        QCOMPARE(groups_by([](const object_data* p) { return p->island; }), sorted_groups(expected));
        for (const object_data* o : board_view->scene->objects()) {
            const bool copper = o->on_layers(7, 8);
            QCOMPARE(o->island > 0, copper);
        }
    }

    void the_ratsnest_joins_the_ground_pads()
    {
        example e;
        QVERIFY(e.open());
        e.recompute();
        QCOMPARE(ratsnest_texts(), ground_lines);
        const qint32 ground = pad_named("J1.2")->net_id;
        for (const ratsnest_line& l : ratsnest) QCOMPARE(l.net_id, ground);
    }

    // Bottom tracks from via to via, each pushed as the router pushes a segment and each
    // joining one more ground island: one line fewer each time, the last track takes
    // the last line away, and undoing it brings the line back.
    void routing_removes_the_lines()
    {
        example e;
        QVERIFY(e.open());
        e.board_current();
        const QList<QPoint> stops = {at_mm(-20, 1.27),   at_mm(-14, -1.5),  at_mm(-7, 7),
                                     at_mm(5.905, -4.5), at_mm(5.905, 4.5), at_mm(19.95, 8.5)};
        for (int i = 1; i < stops.size(); ++i) {
            object_data* t = new object_data(OBJ_WIRE);
            t->layerfrom = t->layerto = LAYER_COPPER_BOTTOM;
            t->penwidth = mm(0.3);
            t->node1 = through_node_at(stops[i - 1]);
            t->node2 = through_node_at(stops[i]);
            QVERIFY(t->node1 && t->node2);
            board_view->ratsnest_dirty = 0;
            board_view->undo_stack.push(new add_object(t));
            CHECK_DOCUMENT(board_view);
            QCOMPARE(board_view->ratsnest_dirty, quint8(1));
            e.recompute();
            QCOMPARE(ratsnest.size(), ground_lines.size() - i);
            QCOMPARE(t->net_id, pad_named("J1.2")->net_id);
            QCOMPARE(e.conflicts(), 0);
            // With U1.5 joined to the rest, U1.4 is nearest to it.
            if (i == 3) QCOMPARE(ratsnest_texts(), QStringList({"U1.4->U1.5", "D1.2->U1.4"}));
            if (i == 4) QCOMPARE(ratsnest_texts(), QStringList({"D1.2->U1.4"}));
        }
        QVERIFY(ratsnest.isEmpty());

        undo_step(board_view);
        CHECK_DOCUMENT(board_view);
        e.recompute();
        QCOMPARE(ratsnest_texts(), QStringList({"D1.2->U1.4"}));
        redo_step(board_view);
        e.recompute();
        QVERIFY(ratsnest.isEmpty());
    }

    void a_track_joining_two_nets_data()
    {
        QTest::addColumn<bool>("from_supply");
        QTest::newRow("drawn from VCC") << true;
        QTest::newRow("drawn from GND") << false;
    }

    void a_track_joining_two_nets()
    {
        QFETCH(bool, from_supply);
        example e;
        QVERIFY(e.open());
        object_data* supply = pad_named("J1.1");
        object_data* ground = pad_named("J1.2");
        const qint32 vcc = supply->net_id, gnd = ground->net_id;
        object_data* shorting = from_supply ? e.track(supply->node1, ground->node1, LAYER_COPPER_TOP)
                                            : e.track(ground->node1, supply->node1, LAYER_COPPER_TOP);
        e.recompute();
        // The track is the conflict; the pads at both its ends keep their nets, and so
        // does the copper routed from them.
        QCOMPARE(shorting->net_id, -1);
        QCOMPARE(supply->net_id, vcc);
        QCOMPARE(ground->net_id, gnd);
        QCOMPARE(e.conflicts(), 1);
        for (const object_data* w : supply->node1->wires)
            if (w != shorting) QCOMPARE(w->net_id, vcc);
        // Copper touches copper: VCC and GND are one island now, and the ratsnest
        // lines of both nets follow islands, not nets.
        QCOMPARE(supply->island, ground->island);
    }

    void a_mounting_hole_wired_to_ground()
    {
        example e;
        QVERIFY(e.open());
        e.board_current();
        document_fixture board(board_view, board_view->scene);
        myComponent* hole = board.component(QStringLiteral("H"), QStringLiteral("H1"), QString());
        hole->idstamp = 0; // exists only on the board
        node_data* at = board.node(mm(-22), mm(12));
        object_data* pad = board.pad(hole, at, 1, mm(3), mm(3), mm(2.5), 7, 8, PAD_ROUND);
        pad->update_bounds(active_view, file_type);
        object_data* ground = pad_named("J1.2");
        object_data* t = e.track(ground->node1, at, LAYER_COPPER_TOP);

        e.recompute();
        QCOMPARE(t->net_id, ground->net_id);
        QCOMPARE(pad->net_id, ground->net_id);
        QCOMPARE(at->net_id, 0);
        QCOMPARE(e.conflicts(), 0);
        QCOMPARE(pad->island, ground->island);
        // The hole has no net of its own to be routed.
        QCOMPARE(ratsnest_texts(), ground_lines);
    }

    void picture_of_the_ratsnest()
    {
        example e;
        QVERIFY(e.open());
        e.w->resize(1000, 760);
        e.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.w.window));
        e.w->document_tabs->setCurrentIndex(e.w->document_tabs->indexOf(board_view));
        QCOMPARE(active_view, board_view);
        board_view->view_fit_rect(-mm(26), -mm(16), mm(26), mm(16));
        QTest::qWait(100);
        const QImage image = board_view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(e.w->grab().save(artifact_path(QStringLiteral("board_ratsnest.png"))));
        // The first paint of the board built the ratsnest and drew every line.
        QCOMPARE(ratsnest_texts(), ground_lines);
        const QColor line = colour_table[COLOUR_RATSNEST].colour;
        for (const ratsnest_line& l : ratsnest) {
            const QPoint middle = (l.from->point + l.to->point) / 2;
            const QPoint p = board_view->mapFromScene(middle);
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = image.rect().contains(p + QPoint(dx, dy)) &&
                            image.pixelColor(p + QPoint(dx, dy)) == line;
            QVERIFY2(found, qPrintable(node_name(l.from) + QStringLiteral("->") + node_name(l.to)));
        }
    }
};

OSTREL_TEST_MAIN(test_board_nets_example)
#include "test_board_nets_example.moc"
