// The plain records: objects, nodes and components, their layer tests and selection
// bookkeeping, and the footprint test.
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/scene.h"
#include "model/selection_list.h"

#include <QRandomGenerator>

#include <memory>
#include <vector>

using namespace ostrel_test;

// Qt Test runs the private slots in the order they are declared, and a slot whose name ends in
// _data supplies rows to the slot of the same name without that ending. Some slots build a whole
// BOARD or SHEET through document_fixture, because selection and visibility need a view; the
// others work on bare records made on the stack. The expected values are written out by hand,
// except for the selection list, which is checked against a QList given the same changes.
class test_records : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and again before each data row, so no row
    // starts from the state another row left.
    void init() { reset_program_state(); }

    void a_new_object_is_empty()
    {
        object_data o(OBJ_PAD);
        QCOMPARE(int(o.type), int(OBJ_PAD));
        // QRect stores its right edge as left + width - 1, so corners (0, 0) and (-1, -1) mean
        // width 0 and height 0, which is what isNull tests.
        QCOMPARE(o.bounds, QRect(QPoint(0, 0), QPoint(-1, -1)));
        QVERIFY(o.bounds.isNull());
        QVERIFY(o.text.isEmpty() && o.points.isEmpty() && o.lines.isEmpty());
        QVERIFY(!o.owner && !o.node1 && !o.node2);
        QCOMPARE(o.island, -1);
        QCOMPARE(int(o.selected) + int(o.moving) + int(o.shape) + int(o.fillpolygon) + int(o.textmirror), 0);
    }

    // from..to is the object's own layer range and a..b the range asked about. They overlap when
    // they share a layer: a via on 7..8 meets 8..8 in layer 8, while a track on 7..7 does not.
    void on_layers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<bool>("overlaps");
        QTest::newRow("top pad in copper") << int(OBJ_PAD) << 7 << 7 << 7 << 8 << true;
        QTest::newRow("through via in copper") << int(OBJ_VIA) << 7 << 8 << 7 << 8 << true;
        QTest::newRow("bottom track in copper") << int(OBJ_WIRE) << 8 << 8 << 7 << 8 << true;
        QTest::newRow("silk text not copper") << int(OBJ_TEXT) << 5 << 5 << 7 << 8 << false;
        // The pin's range 0..0 shares nothing with 7..8, so the true here can only come from its
        // kind.
        QTest::newRow("pin on any layer") << int(OBJ_PIN) << 0 << 0 << 7 << 8 << true;
        QTest::newRow("through via on bottom only") << int(OBJ_VIA) << 7 << 8 << 8 << 8 << true;
        QTest::newRow("top track not bottom") << int(OBJ_WIRE) << 7 << 7 << 8 << 8 << false;
        QTest::newRow("help above copper") << int(OBJ_POLYLINE) << 12 << 12 << 7 << 8 << false;
    }

    void on_layers()
    {
        QFETCH(int, kind);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(bool, overlaps);
        // The braces matter: with round brackets this line would declare a function named o taking
        // a quint8, not an object.
        object_data o{quint8(kind)};
        o.layerfrom = quint8(from);
        o.layerto = quint8(to);
        QCOMPARE(o.on_layers(qint8(a), qint8(b)), overlaps);
    }

    void is_visible_takes_the_first_visible_layer()
    {
        document_fixture board(document_fixture::BOARD);
        object_data pad(OBJ_PAD);
        pad.layerfrom = 7;
        pad.layerto = 8;
        // The flags are set through board.view but read through active_view, so the test relies on
        // the fixture having made its view the active one.
        QCOMPARE(int(pad.is_visible(active_view)), 1);
        board.view->layer_flags[7].visible = 0;
        board.view->layer_flags[8].visible = 2;  // the flag's own value is given back
        QCOMPARE(int(pad.is_visible(active_view)), 2);
        board.view->layer_flags[8].visible = 0;
        QCOMPARE(int(pad.is_visible(active_view)), 0);
        pad.layerfrom = 9;  // an inverted range has no layer
        // Layer 8 is the range's upper end and is shown again, so the 0 below comes from the range
        // 9..8 being empty and not from a hidden layer.
        board.view->layer_flags[8].visible = 1;
        QCOMPARE(int(pad.is_visible(active_view)), 0);
    }

    void free_objects_enter_the_selection_once()
    {
        document_fixture sheet(document_fixture::SHEET);
        object_data* free_text = sheet.text(0, 0, QStringLiteral("note"), 0);
        free_text->set_selected(1, active_view);
        // Selecting again must not add a second entry; the comparison with a one-element list
        // would catch it.
        free_text->set_selected(1, active_view);
        QCOMPARE(sheet.view->selected_objects, QList<object_data*>{free_text});
        free_text->set_selected(0, active_view);
        QVERIFY(sheet.view->selected_objects.isEmpty());

        myComponent* c = sheet.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
        object_data* pin = sheet.pin(c, sheet.node(0, 0), 1);
        // This pin belongs to a component, so selecting it sets its own flag but leaves the view's
        // list of free objects empty.
        pin->set_selected(1, active_view);
        QCOMPARE(int(pin->selected), 1);
        QVERIFY(sheet.view->selected_objects.isEmpty());
    }

    void components_select_as_a_whole()
    {
        document_fixture sheet(document_fixture::SHEET);
        myComponent* c = sheet.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
        object_data* p1 = sheet.pin(c, sheet.node(0, 0), 1);
        object_data* p2 = sheet.pin(c, sheet.node(1000, 0), 2);
        c->set_selected(1, active_view);
        c->set_selected(1, active_view);
        QCOMPARE(sheet.view->selected_components, QList<myComponent*>{c});
        // The component hands the flag down to its pins, yet only the component itself is listed;
        // deselecting it must clear the flags the same way.
        QVERIFY(p1->selected && p2->selected);
        QVERIFY(sheet.view->selected_objects.isEmpty());
        c->set_selected(0, active_view);
        QVERIFY(sheet.view->selected_components.isEmpty());
        QVERIFY(!p1->selected && !p2->selected);
    }

    // The selection list answers as a plain list would, in the same order, through
    // random selecting and deselecting (from the front, the back, the middle), records
    // listed by hand twice or taken out twice, reads between the changes and a clear
    // after some of the records are gone.
    void the_selection_list_keeps_the_order_of_a_plain_list()
    {
        // The fixed seed gives the same sequence of steps on every run, so a failure can be
        // repeated.
        QRandomGenerator random(99);
        for (int trial = 0; trial < 50; ++trial) {
            std::vector<std::unique_ptr<object_data>> records;
            for (int i = 0; i < 40; ++i) records.emplace_back(new object_data(OBJ_TEXT));
            selection_list<object_data> list;
            QList<object_data*> plain;
            for (int step = 0; step < 400; ++step) {
                object_data* o = records[random.bounded(quint32(records.size()))].get();
                const quint32 what = random.bounded(10);
                // Of the ten equally likely draws, 0 to 3 add, 4 to 7 remove, 8 reads single
                // entries and 9 compares the whole lists.
                if (what < 4) {
                    // Selected once, as set_selected does; now and then by hand twice.
                    if (!plain.contains(o) || random.bounded(20) == 0) {
                        list.append(o);
                        plain.append(o);
                    }
                } else if (what < 8) {
                    // removeAll returns how many entries went, so a record listed twice must give
                    // 2 and one not listed 0, from both lists.
                    QCOMPARE(list.removeAll(o), plain.removeAll(o));
                } else if (what == 8) {
                    QCOMPARE(list.contains(o), plain.contains(o));
                    if (!plain.isEmpty()) {
                        QCOMPARE(list.first(), plain.first());
                        QCOMPARE(list.last(), plain.last());
                        const int i = int(random.bounded(plain.size()));
                        QCOMPARE(list.at(i), plain.at(i));
                    }
                } else {
                    QCOMPARE(list, plain);
                    QCOMPARE(QList<object_data*>(list.begin(), list.end()), plain);
                }
                // Size and emptiness are compared after every step, whichever branch ran, so a
                // wrong count shows at the step that caused it.
                QCOMPARE(list.size(), plain.size());
                QCOMPARE(list.isEmpty(), plain.isEmpty());
            }
            QCOMPARE(list, plain);
            // Records may go before the list forgets them (a view's components are
            // deleted before its lists are cleared): clearing reads none of them.
            records.clear();
            list.clear();
            QVERIFY(list.isEmpty());
        }
    }

    void display_rect_follows_the_move_offset_only_while_moving()
    {
        object_data o(OBJ_RECTANGLE);
        o.bounds = QRect(QPoint(0, 0), QPoint(99, 49));
        move_offset = QPoint(1000, -500);
        QCOMPARE(o.display_rect(move_offset), o.bounds);
        o.moving = 1;
        // Both corners shift by the offset: 99 + 1000 = 1099 and 49 - 500 = -451, so the size
        // stays 100 by 50.
        QCOMPARE(o.display_rect(move_offset), QRect(QPoint(1000, -500), QPoint(1099, -451)));
    }

    void node_layer_ranges_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("bottom");  // overlaps 8..8
        QTest::newRow("through via") << "via" << 7 << 8 << true;
        QTest::newRow("top track only") << "track" << 7 << 7 << false;
        // The terminal pin is given layers 0..0 in the test, but the node must report 2..2, chosen
        // by the terminal's kind.
        QTest::newRow("pin") << "pin" << 2 << 2 << false;
        // A node with neither terminal nor wires reports 1..0, a range whose start lies after its
        // end.
        QTest::newRow("bare") << "bare" << 1 << 0 << false;
    }

    void node_layer_ranges()
    {
        QFETCH(QString, what);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, bottom);
        node_data n;
        object_data terminal(what == "via" ? OBJ_VIA : OBJ_PIN);
        object_data track(OBJ_WIRE);
        terminal.layerfrom = what == "via" ? 7 : 0;  // a pin's own layer does not count
        terminal.layerto = what == "via" ? 8 : 0;
        track.layerfrom = track.layerto = 7;
        if (what == "via" || what == "pin") n.terminal = &terminal;
        if (what == "track") n.wires.append(&track);
        QCOMPARE(int(node_layer_from(&n)), from);
        QCOMPARE(int(node_layer_to(&n)), to);
        QCOMPARE(node_on_layers(&n, 8, 8), bottom);
        // A plain overlap test would say yes here, since 1 <= 12 and 0 >= 0, so the empty range
        // 1..0 has to be ruled out separately.
        if (what == "bare") QVERIFY(!node_on_layers(&n, 0, 12));  // nothing overlaps a bare node
    }

    void orphans_and_clones()
    {
        node_data* n = node_new();
        QCOMPARE(n->point, QPoint(0, 0));
        QVERIFY(node_is_orphan(n));
        object_data w(OBJ_WIRE);
        n->wires.append(&w);
        QVERIFY(!node_is_orphan(n));
        n->wires.removeAll(&w);
        QVERIFY(node_is_orphan(n));
        n->point = QPoint(5, -7);
        n->net_id = 4;
        node_data* copy = node_clone(n);
        // The source node keeps a pointer to its copy, so code that clones a whole set can find
        // the counterpart of each node.
        QCOMPARE(n->clone, copy);
        QCOMPARE(copy->point, QPoint(5, -7));
        // The position is copied but the net number is not: the source has 4 and the copy starts
        // at 0.
        QCOMPARE(copy->net_id, 0);
        delete copy;
        delete n;
    }

    void pin_counts_include_ungated_pins()
    {
        myComponent symbol;
        object_data p1(OBJ_PIN), p2(OBJ_PIN);
        p1.number = 1;
        p2.number = 2;
        symbol.append_object(&p1);
        symbol.append_object(&p2);
        symbol.partcount = 1;
        // With the empty items dropped, the text reads as one pair, 3 and GND. That is one more
        // pin, so the count is 2 + 1 = 3 and the highest number 3.
        symbol.ungatedpins = QStringLiteral(";3;;GND;");  // empty items neither count nor shift the pairs
        QCOMPARE(symbol.pin_count(), 3);
        QCOMPARE(symbol.max_pin_number(), 3);
        QCOMPARE(p1.owner, &symbol);

        // A gate of a multi-gate part counts its partpins, not its placed pins.
        symbol.partcount = 2;
        object_data pp(OBJ_PARTPIN);
        pp.number = 7;
        symbol.append_object(&pp);
        // One partpin plus the ungated pin 3 makes 2; the placed pins 1 and 2 are left out, and
        // the highest number is now the partpin's 7.
        QCOMPARE(symbol.pin_count(), 2);
        QCOMPARE(symbol.max_pin_number(), 7);
        // The pins were declared after symbol and so are destroyed before it; emptying the list
        // first leaves it no pointers to dead objects.
        symbol.objects.clear();
    }

    void matches_footprint_data()
    {
        QTest::addColumn<QList<int>>("pins");
        QTest::addColumn<QString>("ungated");
        QTest::addColumn<QList<int>>("pads");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same pads") << QList<int>{1, 2, 3} << "" << QList<int>{1, 2, 3} << true;
        // The counts agree at 3, so only the highest number, 3 against 4, tells these apart.
        QTest::newRow("other highest") << QList<int>{1, 2, 3} << "" << QList<int>{1, 2, 4} << false;
        QTest::newRow("one pad too many") << QList<int>{1, 2, 3} << "" << QList<int>{1, 2, 3, 3} << false;
        QTest::newRow("ungated pin has a pad") << QList<int>{1, 2} << "3;GND" << QList<int>{1, 2, 3} << true;
        // Pins 1, 3 and the ungated 2 match the pads 1, 3, 3 both in count (3) and in highest
        // number (3). Only a look at the single numbers shows that pin 2 has no pad.
        QTest::newRow("ungated pin without pad") << QList<int>{1, 3} << "2;GND" << QList<int>{1, 3, 3} << false;
        QTest::newRow("gap in pins") << QList<int>{1, 3} << "" << QList<int>{1, 2} << false;
        QTest::newRow("no pins no pads") << QList<int>{} << "" << QList<int>{} << true;
        // A check that kept one slot for each number up to the highest would need two billion of
        // them for this single pin.
        QTest::newRow("huge pin number") << QList<int>{2000000000} << "" << QList<int>{2000000000} << true;
    }

    void matches_footprint()
    {
        QFETCH(QList<int>, pins);
        QFETCH(QString, ungated);
        QFETCH(QList<int>, pads);
        QFETCH(bool, matches);
        // Declared before the components, so the objects they point to are still alive when the
        // components are destroyed.
        std::vector<std::unique_ptr<object_data>> keep;
        myComponent symbol, footprint;
        // With a single part the placed pins are the ones counted, which lets the rows be built
        // from OBJ_PIN objects alone.
        symbol.partcount = footprint.partcount = 1;
        symbol.ungatedpins = ungated;
        for (int n : pins) {
            keep.push_back(std::make_unique<object_data>(OBJ_PIN));
            keep.back()->number = n;
            symbol.append_object(keep.back().get());
        }
        for (int n : pads) {
            keep.push_back(std::make_unique<object_data>(OBJ_PAD));
            keep.back()->number = n;
            footprint.append_object(keep.back().get());
        }
        QCOMPARE(symbol.matches_footprint(&footprint), matches);
    }

    void component_bounds_unite_object_bounds()
    {
        myComponent c;
        object_data a(OBJ_TEXT), b(OBJ_TEXT), empty(OBJ_TEXT);
        c.append_object(&empty);
        c.update_bounds();
        // The only object has null bounds, so the union stays null.
        QVERIFY(c.bounds.isNull());
        a.bounds = QRect(QPoint(0, 0), QPoint(9, 9));
        b.bounds = QRect(QPoint(20, 5), QPoint(19, 30));  // zero width still widens the union in y
        c.append_object(&a);
        c.append_object(&b);
        c.update_bounds();
        // b is not null, since only its width is zero, so it takes part: the right edge is the
        // larger of 9 and 19, the bottom the larger of 9 and 30.
        QCOMPARE(c.bounds, QRect(QPoint(0, 0), QPoint(19, 30)));
        QCOMPARE(c.bounding_rect(), c.bounds);
    }
};

// The moc output has to be included after this, because a class with Q_OBJECT is defined here in a
// .cpp file and not in a header.
OSTREL_TEST_MAIN(test_records)
#include "test_records.moc"
