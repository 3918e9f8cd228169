// The schematic netlist: connected sets numbered in sheet and node order, ports, power
// symbols and ungated pins joined by name across sheets in the literal order of the
// merge, pads found through the links, and the example project's nets through the real
// reader.
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/random_seed.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/document_kind.h"
#include "model/netlist.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QMap>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

using namespace ostrel_test;

namespace {

// A pin as "R1.2", a port or power symbol as "=NAME" with its name after the merge.
QString key(const netlist_entry& e)
{
    if (e.component) return e.component->name + QLatin1Char('.') + QString::number(e.number);
    return QLatin1Char('=') + e.name;
}

// The nets as lists of keys, each sorted, the lists sorted too: independent of numbers.
QList<QStringList> net_groups()
{
    QMap<qint32, QStringList> by_net;
    for (const netlist_entry& e : netlist) by_net[e.net_id].append(key(e));
    QList<QStringList> groups;
    for (QStringList g : by_net) {
        g.sort();
        groups.append(g);
    }
    std::sort(groups.begin(), groups.end());
    return groups;
}

const netlist_entry* entry(const QString& k, int nth = 0)
{
    for (const netlist_entry& e : netlist)
        if (key(e) == k && nth-- == 0) return &e;
    return nullptr;
}

// A schematic sheet or board of a project open in the window, built in place.
struct sheet : document_fixture
{
    sheet(myGraphicsView* v) : document_fixture(v, v->scene) {}

    myComponent* part(const QString& ident, qint32 idstamp, int partcount = 1, int gate = 1)
    {
        myComponent* c = component(ident.left(1), ident, QString());
        c->idstamp = idstamp;
        c->partcount = partcount;
        c->part = gate;
        return c;
    }
    // A two-node wire between two new points; returns its first node.
    object_data* wired(node_data* a, node_data* b) { return wire(a, b, LAYER_WIRE, 1000); }
};

QList<qint32> node_nets(const myGraphicsView* v)
{
    QList<qint32> nets;
    for (const node_data* n : v->nodes) nets.append(n->net_id);
    return nets;
}

// The merge as the walk of every pair of entries, literally: for each named entry i,
// every entry j in order, and every renumbering and renaming a walk of its own.
void merge_by_every_pair(QVector<netlist_entry>& entries)
{
    const int n = entries.size();
    for (int i = 0; i < n; ++i) {
        if (entries[i].name.isEmpty()) continue;
        const QString name_i = entries[i].name;
        const qint32 net_i = entries[i].net_id;
        for (int j = 0; j < n; ++j) {
            const QString name_j = entries[j].name;
            const qint32 net_j = entries[j].net_id;
            if (name_j == name_i) {
                if (net_j != net_i)
                    for (netlist_entry& e : entries)
                        if (e.net_id == net_j) e.net_id = net_i;
            } else if (net_j == net_i && !name_j.isEmpty()) {
                for (netlist_entry& e : entries)
                    if (e.name == name_j) e.name = name_i;
            }
        }
    }
}

} // namespace

class test_netlist : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        reset_program_state();
        netlist.clear();
    }

    void example_project_nets_through_the_reader()
    {
        test_window w;
        message_recorder messages;
        QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(schematic_views.size(), 2);
        w->compute_netlist();

        // 18 gate pins, 2 ports, 4 power symbols, and U1's ungated pins 4 and 8 once
        // for each of its two gates.
        QCOMPARE(netlist.size(), 28);
        QList<QStringList> expected = {
            {"=VCC", "C1.1", "J1.1", "R1.1", "U1.8", "U1.8"},
            {"=GND", "=GND", "=GND", "C1.2", "D1.2", "J1.2", "R2.2", "U1.4", "U1.4", "U1.5"},
            {"=REF", "=REF", "R1.2", "R2.1", "U1.3"}, // the port carries REF to the other sheet
            {"R3.1", "U1.1", "U1.2"},
            {"D1.1", "R3.2"},
            {"U1.6", "U1.7"}, // the unused gate B as a follower
        };
        std::sort(expected.begin(), expected.end());
        QCOMPARE(net_groups(), expected);

        // The two REF ports stand on different sheets: their nodes keep the numbers of
        // their own sets, the entries share one net.
        QList<const node_data*> ref_nodes;
        for (const myGraphicsView* v : schematic_views)
            for (const node_data* n : v->nodes)
                if (n->terminal && n->terminal->type == OBJ_PORT) ref_nodes.append(n);
        QCOMPARE(ref_nodes.size(), 2);
        QVERIFY(ref_nodes[0]->net_id != ref_nodes[1]->net_id);
        QCOMPARE(entry("=REF", 0)->net_id, entry("=REF", 1)->net_id);
        QCOMPARE(entry("=REF")->net_id, ref_nodes[0]->net_id); // the first REF entry's set

        // Every pin, ungated ones too, finds its pad on the footprint of its part; and
        // the nets group the pads as the pad nets stored on the board do.
        QMap<qint32, qint32> stored_of_net;
        QSet<qint32> stored_seen;
        for (const netlist_entry& e : netlist) {
            if (!e.component) continue;
            QVERIFY2(e.pad, qPrintable(key(e)));
            QCOMPARE(e.pad->owner, e.component->link);
            QCOMPARE(e.pad->owner->name, e.component->name);
            QCOMPARE(e.pad->number, e.number);
            const qint32 stored = e.pad->node1->net_id;
            if (stored_of_net.contains(e.net_id)) {
                QCOMPARE(stored_of_net[e.net_id], stored);
            } else {
                QVERIFY2(!stored_seen.contains(stored), qPrintable(key(e)));
                stored_of_net.insert(e.net_id, stored);
                stored_seen.insert(stored);
            }
        }

        // The same documents give the same netlist, numbers and node nets alike.
        QList<QStringList> entries_before;
        for (const netlist_entry& e : netlist)
            entries_before.append({key(e), QString::number(e.net_id), e.given_name});
        const QList<qint32> nodes_before = node_nets(schematic_views[0]) + node_nets(schematic_views[1]);
        w->compute_netlist();
        QList<QStringList> entries_after;
        for (const netlist_entry& e : netlist)
            entries_after.append({key(e), QString::number(e.net_id), e.given_name});
        QCOMPARE(entries_after, entries_before);
        QCOMPARE(node_nets(schematic_views[0]) + node_nets(schematic_views[1]), nodes_before);

        // A renamed net keeps its number: numbers come from the wiring, not the names.
        const qint32 vcc = entry("J1.1")->net_id;
        for (object_data* o : schematic_views[0]->scene->objects())
            if (o->type == OBJ_POWER && o->text == QLatin1String("VCC")) o->text = QStringLiteral("5V");
        w->compute_netlist();
        QCOMPARE(entry("J1.1")->net_id, vcc);
        QVERIFY(entry("=5V"));
        QCOMPARE(entry("=5V")->net_id, vcc);
        QVERIFY(!entry("=VCC"));
        // U1's ungated pin 8 still names VCC: it joins the net by that name only.
        QVERIFY(entry("U1.8")->net_id != vcc);
        QCOMPARE(entry("U1.8")->name, QStringLiteral("VCC"));
    }

    // The numbering and the merge of a worked example: a wire ending in the open uses
    // net 1; VCC and a 5V port on one set make the 5V of another sheet VCC too.
    void numbers_and_names_of_a_worked_example()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC});
        sheet s1(schematic_views[0]), s2(schematic_views[1]);
        s1.wired(s1.node(0, 0), s1.node(10000, 0));
        node_data* vcc = s1.node(0, 20000);
        node_data* port = s1.node(10000, 20000);
        node_data* pin = s1.node(20000, 20000);
        s1.terminal(OBJ_POWER, vcc, QStringLiteral("VCC"));
        s1.terminal(OBJ_PORT, port, QStringLiteral("5V"));
        s1.pin(s1.part(QStringLiteral("R1"), 1), pin, 1);
        s1.wired(vcc, port);
        s1.wired(port, pin);
        node_data* port2 = s2.node(0, 0);
        node_data* pin2 = s2.node(10000, 0);
        s2.terminal(OBJ_PORT, port2, QStringLiteral("5V"));
        s2.pin(s2.part(QStringLiteral("R2"), 2), pin2, 2);
        s2.wired(port2, pin2);

        w->compute_netlist();
        QStringList keys;
        QList<qint32> nets;
        QStringList given;
        for (const netlist_entry& e : netlist) {
            keys.append(key(e));
            nets.append(e.net_id);
            given.append(e.given_name);
        }
        QCOMPARE(keys, QStringList({"=VCC", "=VCC", "R1.1", "=VCC", "R2.2"}));
        QCOMPARE(nets, QList<qint32>({2, 2, 2, 2, 2}));
        QCOMPARE(given, QStringList({"VCC", "5V", "", "5V", ""}));
        QCOMPARE(node_nets(schematic_views[0]), QList<qint32>({1, 1, 2, 2, 2}));
        QCOMPARE(node_nets(schematic_views[1]), QList<qint32>({3, 3}));
        // A plane named after either name finds the net; an unnamed one none.
        QCOMPARE(netlist_net_of_name(QStringLiteral("5V")), 2);
        QCOMPARE(netlist_net_of_name(QStringLiteral("VCC")), 2);
        QCOMPARE(netlist_net_of_name(QStringLiteral("GND")), 0);
        QCOMPARE(netlist_net_of_name(QString()), 0);
    }

    void equal_names_on_two_sheets_join_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("power and power") << int(OBJ_POWER) << int(OBJ_POWER);
        QTest::newRow("port and port") << int(OBJ_PORT) << int(OBJ_PORT);
        QTest::newRow("power and port") << int(OBJ_POWER) << int(OBJ_PORT);
        QTest::newRow("port and power") << int(OBJ_PORT) << int(OBJ_POWER);
    }
    void equal_names_on_two_sheets_join()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC});
        sheet s1(schematic_views[0]), s2(schematic_views[1]);
        // An unrelated net first, so that the GND sets are not numbered 1 and 2.
        s1.pin(s1.part(QStringLiteral("R9"), 9), s1.node(0, 90000), 1);
        node_data* g1 = s1.node(0, 0);
        node_data* p1 = s1.node(10000, 0);
        s1.terminal(quint8(first), g1, QStringLiteral("GND"));
        s1.pin(s1.part(QStringLiteral("R1"), 1), p1, 2);
        s1.wired(p1, g1);
        node_data* p2 = s2.node(10000, 0);
        node_data* g2 = s2.node(0, 0);
        s2.pin(s2.part(QStringLiteral("R2"), 2), p2, 1);
        s2.terminal(quint8(second), g2, QStringLiteral("GND"));
        s2.wired(p2, g2);
        // A name differs by case: another net.
        s2.terminal(quint8(second), s2.node(0, 50000), QStringLiteral("gnd"));

        w->compute_netlist();
        QCOMPARE(net_groups(), QList<QStringList>({{"=GND", "=GND", "R1.2", "R2.1"}, {"=gnd"}, {"R9.1"}}));
        // All on the net of the first GND entry in netlist order (sheet 1's set, 2).
        QCOMPARE(entry("=GND")->net_id, 2);
        QCOMPARE(entry("R2.1")->net_id, 2);
        QCOMPARE(g2->net_id, 3);
        QCOMPARE(entry("=gnd")->net_id, 4);
    }

    // The merge on entries alone, literally in entry order.
    void merge_order_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint32>>("nets");
        QTest::addColumn<QStringList>("merged_names");
        QTest::addColumn<QList<qint32>>("merged_nets");
        // While VCC is handled, B's turn names B and C VCC; C's turn then moves net 7
        // onto 3: the renamed net keeps number 3.
        QTest::newRow("rename, then join")
            << QStringList{"VCC", "5V", "5V", ""} << QList<qint32>{3, 3, 7, 7}
            << QStringList{"VCC", "VCC", "VCC", ""} << QList<qint32>{3, 3, 3, 3};
        // X joins C onto net 1 first; Y, handled next, renames every X: the name of the
        // net is the later one, which no "first name wins" shortcut gives.
        QTest::newRow("second name wins") << QStringList{"X", "Y", "X", "Y"} << QList<qint32>{1, 2, 2, 3}
                                          << QStringList{"Y", "Y", "Y", "Y"} << QList<qint32>{1, 1, 1, 1};
        QTest::newRow("pins go with their net")
            << QStringList{"", "GND", "", "GND", ""} << QList<qint32>{2, 2, 5, 5, 6}
            << QStringList{"", "GND", "", "GND", ""} << QList<qint32>{2, 2, 2, 2, 6};
        QTest::newRow("unnamed nets stay")
            << QStringList{"", ""} << QList<qint32>{1, 1} << QStringList{"", ""} << QList<qint32>{1, 1};
        QTest::newRow("empty") << QStringList{} << QList<qint32>{} << QStringList{} << QList<qint32>{};
    }
    void merge_order()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<qint32>, nets);
        QFETCH(QStringList, merged_names);
        QFETCH(QList<qint32>, merged_nets);
        QVector<netlist_entry> entries(names.size());
        for (int k = 0; k < names.size(); ++k) {
            entries[k].name = names[k];
            entries[k].net_id = nets[k];
        }
        merge_netlist_names(entries);
        QStringList got_names;
        QList<qint32> got_nets;
        for (const netlist_entry& e : entries) {
            got_names.append(e.name);
            got_nets.append(e.net_id);
        }
        QCOMPARE(got_names, merged_names);
        QCOMPARE(got_nets, merged_nets);
    }

    // Random entries: few names and nets, so that names meet on many nets and nets
    // carry several names, merged as the walk of every pair merges them.
    void merge_matches_the_walk_of_every_pair_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 s = 1; s <= 12; ++s)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(s))) << seed_or_environment(s);
    }
    void merge_matches_the_walk_of_every_pair()
    {
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);
        for (int round = 0; round < 40; ++round) {
            const int n = int(rng.bounded(1, 120));
            const int names = int(rng.bounded(1, 10));
            const int nets = int(rng.bounded(1, 40));
            const int unnamed = int(rng.bounded(0, 4)); // in four
            QVector<netlist_entry> entries(n);
            for (netlist_entry& e : entries) {
                if (int(rng.bounded(4)) >= unnamed) e.name = QStringLiteral("N%1").arg(rng.bounded(names));
                e.given_name = e.name;
                e.net_id = qint32(rng.bounded(1, nets + 1));
            }
            QVector<netlist_entry> expected = entries;
            merge_by_every_pair(expected);
            merge_netlist_names(entries);
            for (int k = 0; k < n; ++k) {
                const QByteArray where = (seed_text(seed) + QStringLiteral(", round %1, entry %2").arg(round).arg(k)).toUtf8();
                QVERIFY2(entries[k].net_id == expected[k].net_id, where.constData());
                QVERIFY2(entries[k].name == expected[k].name, where.constData());
                QVERIFY2(entries[k].given_name == expected[k].given_name, where.constData());
            }
        }
    }

    // Every gate of a two-gate part declares the ungated pins again; each pair is a net
    // of its own until the names join them.
    void ungated_pins_of_a_two_gate_part()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC});
        sheet s1(schematic_views[0]), s2(schematic_views[1]);
        myComponent* a = s1.part(QStringLiteral("U1"), 5, 2, 1);
        a->ungatedpins = QStringLiteral(";4;VCC;;11;GND;");
        s1.pin(a, s1.node(0, 0), 1);
        myComponent* b = s2.part(QStringLiteral("U1"), 5, 2, 2);
        b->ungatedpins = a->ungatedpins;
        s2.pin(b, s2.node(0, 0), 2);
        node_data* vcc = s2.node(0, 20000);
        node_data* r = s2.node(10000, 20000);
        s2.terminal(OBJ_POWER, vcc, QStringLiteral("VCC"));
        s2.pin(s2.part(QStringLiteral("R1"), 1), r, 1);
        s2.wired(vcc, r);

        w->compute_netlist();
        // Sets: U1.1 1, U1.2 2, VCC with R1.1 3; then the four pairs 4, 5, 6, 7.
        QCOMPARE(netlist.size(), 8);
        const QVector<netlist_entry> ungated = netlist.mid(4);
        QList<int> numbers;
        QList<const myComponent*> owners;
        QStringList names;
        for (const netlist_entry& e : ungated) {
            numbers.append(e.number);
            owners.append(e.component);
            names.append(e.name);
        }
        QCOMPARE(numbers, QList<int>({4, 11, 4, 11}));
        QCOMPARE(owners, QList<const myComponent*>({a, a, b, b}));
        QCOMPARE(names, QStringList({"VCC", "GND", "VCC", "GND"}));
        // The VCC pairs join the power symbol's net, the GND pairs the first GND pair's.
        QCOMPARE(ungated[0].net_id, 3);
        QCOMPARE(ungated[2].net_id, 3);
        QCOMPARE(entry("R1.1")->net_id, 3);
        QCOMPARE(ungated[1].net_id, 5);
        QCOMPARE(ungated[3].net_id, 5);
    }

    // Pads by number: the last of equal numbers; ungated pins by their text.
    void pads_of_pins()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        sheet s(schematic_views[0]), b(board_view);
        myComponent* footprint = b.part(QStringLiteral("U1"), 9, 0, 0);
        b.pad(footprint, b.node(0, 0), 1, 1000, 1000, 0);
        object_data* first5 = b.pad(footprint, b.node(5000, 0), 5, 1000, 1000, 0);
        object_data* last5 = b.pad(footprint, b.node(10000, 0), 5, 1000, 1000, 0);
        myComponent* gate = s.part(QStringLiteral("U1"), 9);
        gate->ungatedpins = QStringLiteral("05;A;5;B;x;C;7");
        s.pin(gate, s.node(0, 0), 5);
        myComponent* unlinked = s.part(QStringLiteral("U2"), 10);
        s.pin(unlinked, s.node(0, 10000), 5);
        // A pin outside any component, as only a hand-edited file holds one.
        s.pin(nullptr, s.node(0, 20000), 3);

        w->compute_netlist();
        QVERIFY(first5 != last5);
        QCOMPARE(gate->link, footprint); // relinked by the netlist itself
        QCOMPARE(netlist.size(), 6);     // three pins; three pairs, the unpaired "7" none
        QCOMPARE(netlist[0].pad, last5);
        QCOMPARE(netlist[1].pad, static_cast<object_data*>(nullptr));
        QCOMPARE(netlist[2].component, static_cast<myComponent*>(nullptr));
        QCOMPARE(netlist[2].number, 3);
        QCOMPARE(netlist[2].pad, static_cast<object_data*>(nullptr));
        QCOMPARE(netlist[3].number, 5); // "05"
        QCOMPARE(netlist[3].pad, static_cast<object_data*>(nullptr));
        QCOMPARE(netlist[4].number, 5); // "5"
        QCOMPARE(netlist[4].pad, last5);
        QCOMPARE(netlist[5].number, 0); // "x"
        QCOMPARE(netlist[5].pad, static_cast<object_data*>(nullptr));
    }

    // A gate keeps no link to a footprint that has left the board: the netlist relinks
    // before it follows a link (the sanitizer sees any read of the freed footprint).
    void no_pad_of_a_footprint_gone()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        sheet s(schematic_views[0]), b(board_view);
        myComponent* footprint = b.part(QStringLiteral("R1"), 1, 0, 0);
        object_data* pad = b.pad(footprint, b.node(0, 0), 1, 1000, 1000, 0);
        myComponent* gate = s.part(QStringLiteral("R1"), 1);
        s.pin(gate, s.node(0, 0), 1);
        w->link_components();
        QCOMPARE(gate->link, footprint);

        board_view->components.removeAll(footprint);
        board_view->scene->remove_object(pad);
        node_data* pad_node = pad->node1;
        board_view->nodes.removeAll(pad_node);
        delete pad;
        delete pad_node;
        delete footprint;

        w->compute_netlist();
        QCOMPARE(gate->link, static_cast<myComponent*>(nullptr));
        QCOMPARE(netlist.size(), 1);
        QCOMPARE(netlist[0].pad, static_cast<object_data*>(nullptr));
    }

    void nothing_to_connect()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        netlist.append(netlist_entry());
        w->compute_netlist();
        QVERIFY(netlist.isEmpty()); // no schematics: the old netlist goes all the same

        w->close_all_documents();
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        sheet s(schematic_views[0]);
        s.node(0, 0);
        s.node(10000, 0);
        s.text(0, 0, QStringLiteral("not a terminal"), LAYER_NORMAL);
        w->compute_netlist();
        QVERIFY(netlist.isEmpty());
        // Each bare node is a set of its own and uses up a number.
        QCOMPARE(node_nets(schematic_views[0]), QList<qint32>({1, 2}));
    }

    void connected_nodes_depth_first()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        sheet s(schematic_views[0]);
        node_data* a = s.node(0, 0);
        node_data* b = s.node(10000, 0);
        node_data* c = s.node(20000, 0);
        node_data* d = s.node(30000, 0);
        s.node(40000, 0); // not joined
        s.wired(b, a);
        s.wired(a, c);
        s.wired(b, d);
        s.wired(d, a); // a loop back
        QList<node_data*> list;
        w->collect_connected_nodes(list, a);
        // Down through b to d before a's second wire reaches c.
        QCOMPARE(list, QList<node_data*>({a, b, d, c}));
    }

    // A chain as long as a big sheet's wiring could ever be, and longer: no recursion
    // that the call stack would have to hold.
    void a_long_chain_of_wires()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        sheet s(schematic_views[0]);
        const int length = 100000;
        node_data* first = s.node(0, 0);
        node_data* previous = first;
        for (int i = 1; i < length; ++i) {
            node_data* n = s.node(i * 10, 0);
            s.wired(previous, n);
            previous = n;
        }
        s.pin(s.part(QStringLiteral("R1"), 1), first, 1);
        s.pin(s.part(QStringLiteral("R2"), 2), previous, 2);
        w->compute_netlist();
        QCOMPARE(net_groups(), QList<QStringList>({{"R1.1", "R2.2"}}));
        QCOMPARE(previous->net_id, 1);
    }
};

OSTREL_TEST_MAIN(test_netlist)
#include "test_netlist.moc"
