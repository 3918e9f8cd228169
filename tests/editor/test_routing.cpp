// Wires and tracks drawn with the connection tool through real clicks on the viewport:
// a schematic wire with two bends ending on a pin, T junctions where a route starts or
// ends inside a straight wire, a board track from pad to pad on both copper layers
// through a via, the live clearance questions answered both ways, and the ways a
// connection ends (on a node, Finish here, Finish on via, Escape), with what a via at a
// free point means to Update Netlist later. After each route the document holds, the
// whole route is one undo step, and redo gives the same document.
// Also the end of polylines, polygons and ground planes.
#include "support/dialog_answers.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/mouse_events.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/clearance.h"
#include "model/component.h"
#include "model/copper_index.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

using namespace ostrel_test;

namespace {

// The document without what a pick or an undo selects.
QString dump(const myGraphicsView* v)
{
    return document_dump(v, without_selection());
}

// A right press at the scene point, as the user opens the routing menu there; the menu
// that came up is closed again, as choosing an entry of it closes it.
QMenu* right_press(myGraphicsView* v, int x, int y)
{
    mouse_press(v, pixel_of(v, x, y), Qt::RightButton);
    mouse_release(v, pixel_of(v, x, y), Qt::RightButton);
    QMenu* shown = nullptr;
    for (QMenu* m : {main_window->connection_menu, main_window->connection_menu_routing})
        if (m->isVisible()) {
            shown = m;
            m->hide();
        }
    return shown;
}

object_data* wire_between(const myGraphicsView* v, QPoint a, QPoint b)
{
    for (object_data* o : v->scene->objects())
        if (o->type == OBJ_WIRE && o->node1 && o->node2 &&
            ((o->node1->point == a && o->node2->point == b) ||
             (o->node1->point == b && o->node2->point == a)))
            return o;
    return nullptr;
}

node_data* node_at(const myGraphicsView* v, QPoint p, quint8 layer)
{
    for (node_data* n : v->nodes)
        if (n->point == p && node_on_layers(n, qint8(layer), qint8(layer))) return n;
    return nullptr;
}

// What every route must leave: one more undo step titled with the wire action's text,
// no macro open, the document sound; undo gives the document of before the route,
// redo the one after it.
void check_route(myGraphicsView* v, int steps_before, const QString& before)
{
    QCOMPARE(v->undo_stack.count(), steps_before + 1);
    QCOMPARE(v->undo_stack.text(steps_before), QStringLiteral("Insert Wire"));
    QVERIFY(!v->route_macro_open);
    QVERIFY(v->undo_stack.canUndo());
    QVERIFY(!main_window->operation_in_progress);
    QVERIFY(!v->pending_wire);
    CHECK_DOCUMENT(v);
    const QString after = dump(v);
    undo_step(v);
    CHECK_DOCUMENT(v);
    COMPARE_DUMPS(before, dump(v));
    redo_step(v);
    CHECK_DOCUMENT(v);
    COMPARE_DUMPS(after, dump(v));
}

// The project's board with round through-hole pads on footprints linked to a schematic
// part, so that the board nets keep the pads' nets.
struct pcb
{
    explicit pcb(win_main* window)
    {
        open_project(window, {DOCUMENT_BOARD});
        view = tab_view(window, 0);
        view->setUpdatesEnabled(true);
        set_hundredth_scale(view, false);
        linked_to.idstamp = 1;
    }
    object_data* pad(int x, int y, qint32 net, int size = 6000)
    {
        document_fixture d(view, view->scene);
        myComponent* footprint =
            d.component(QStringLiteral("U"), QStringLiteral("U%1").arg(++parts), QString());
        footprint->idstamp = parts;
        footprint->link = &linked_to;
        node_data* n = d.node(x, y);
        n->net_id = net;
        object_data* p = d.pad(footprint, n, 1, size, size, 3000);
        footprint->objects = {p};
        p->update_bounds(active_view, file_type);
        footprint->update_bounds();
        return p;
    }
    void route_mode(quint8 layer)
    {
        view->view_set_mode(TOOL_CONNECTION);
        view->active_layer = layer;
    }

    myComponent linked_to; // stands for the schematic gate of every footprint
    myGraphicsView* view = nullptr;
    int parts = 0;
};

} // namespace

class test_routing : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void schematic_wire_with_two_bends_ends_on_a_pin()
    {
        const live_counts before_all = live_now();
        {
            test_window w;
            document_fixture doc(document_fixture::SHEET);
            myGraphicsView* v = doc.view;
            set_hundredth_scale(v, false);
            myComponent* r = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
            node_data* pin_node = doc.node(40000, 20000);
            doc.pin(r, pin_node, 1, QStringLiteral("1"), 'L');
            bound_all(v);
            const QString before = dump(v);
            v->view_set_mode(TOOL_CONNECTION);

            // Each click is where the L of the preview turns: right, down, right onto the pin.
            const QPoint a(0, 0), b(20000, 0), c(20000, 20000), p(40000, 20000);
            for (const QPoint& at : {a, b, c}) {
                mouse_move(v, pixel_of(v, at.x(), at.y()));
                mouse_click(v, at.x(), at.y());
                QVERIFY(w->operation_in_progress);
            }
            mouse_move(v, pixel_of(v, p.x(), p.y()));
            mouse_click(v, p.x(), p.y());

            QCOMPARE(count_kind(v, OBJ_WIRE), 3);
            QVERIFY(wire_between(v, a, b) && wire_between(v, b, c));
            object_data* last = wire_between(v, c, p);
            QVERIFY(last);
            QCOMPARE(last->node2, pin_node);
            QCOMPARE(pin_node->wires, QList<object_data*>{last});
            QCOMPARE(v->nodes.size(), 4);
            for (const object_data* o : v->scene->objects())
                if (o->type == OBJ_WIRE) QCOMPARE(o->penwidth, double(sch_pen_width_wire));
            check_route(v, 0, before);
        }
        QCOMPARE(live_now(), before_all);
    }

    // A route that starts or ends strictly inside a straight wire splits it there; one
    // that meets a diagonal wire or a wire's end does not. A first segment refused once
    // (two clicks on one point) still makes the start junction, in the one macro.
    void junctions_data()
    {
        QTest::addColumn<QPoint>("wire_a");
        QTest::addColumn<QPoint>("wire_b");
        QTest::addColumn<QVector<QPoint>>("clicks");
        QTest::addColumn<bool>("split");
        QTest::addColumn<bool>("ends_at_last_click");
        using P = QVector<QPoint>;
        const QPoint l(0, 20000), r(60000, 20000);
        QTest::newRow("ends inside") << l << r << P{{30000, 60000}, {30000, 20000}} << true << true;
        QTest::newRow("ends inside vertical")
            << QPoint(30000, 0) << QPoint(30000, 60000) << P{{0, 30000}, {30000, 30000}} << true << true;
        QTest::newRow("starts inside") << l << r << P{{30000, 20000}, {30000, 60000}} << true << false;
        QTest::newRow("starts inside after a refusal")
            << l << r << P{{30000, 20000}, {30000, 20000}, {30000, 60000}} << true << false;
        QTest::newRow("starts on a diagonal")
            << QPoint(0, 0) << QPoint(60000, 60000) << P{{30000, 30000}, {30000, 60000}} << false << false;
        QTest::newRow("ends on a wire end") << l << r << P{{0, 60000}, {0, 20000}} << false << true;
    }

    void junctions()
    {
        QFETCH(QPoint, wire_a);
        QFETCH(QPoint, wire_b);
        QFETCH(QVector<QPoint>, clicks);
        QFETCH(bool, split);
        QFETCH(bool, ends_at_last_click);
        const live_counts before_all = live_now();
        {
            test_window w;
            document_fixture doc(document_fixture::SHEET);
            myGraphicsView* v = doc.view;
            set_hundredth_scale(v, false);
            object_data* existing = doc.wire(doc.node(wire_a.x(), wire_a.y()),
                                             doc.node(wire_b.x(), wire_b.y()), LAYER_WIRE, 1000);
            bound_all(v);
            const QString before = dump(v);
            v->view_set_mode(TOOL_CONNECTION);
            for (const QPoint& at : clicks) {
                mouse_move(v, pixel_of(v, at.x(), at.y()));
                mouse_click(v, at.x(), at.y());
            }
            QCOMPARE(w->operation_in_progress, !ends_at_last_click);
            if (w->operation_in_progress) w->action_connection_exit->trigger();

            const QPoint meeting = ends_at_last_click ? clicks.last() : clicks.first();
            QCOMPARE(v->scene->objects().contains(existing), !split);
            QCOMPARE(count_kind(v, OBJ_WIRE), split ? 3 : 2);
            node_data* junction = node_at(v, meeting, LAYER_WIRE);
            QVERIFY(junction);
            QCOMPARE(junction->wires.size(), split ? 3 : (meeting == wire_a ? 2 : 1));
            if (split) {
                QVERIFY(wire_between(v, wire_a, meeting));
                QVERIFY(wire_between(v, meeting, wire_b));
            }
            check_route(v, 0, before);
        }
        QCOMPARE(live_now(), before_all);
    }

    // The dot that a T junction shows, on the screen.
    void junction_dot_is_painted()
    {
        test_window w;
        document_fixture doc(document_fixture::SHEET);
        myGraphicsView* v = doc.view;
        set_hundredth_scale(v, true);
        doc.wire(doc.node(-30000, 0), doc.node(30000, 0), LAYER_WIRE, 1000);
        bound_all(v);
        QVERIFY(layer_table[LAYER_NORMAL].colour != layer_table[LAYER_WIRE].colour);
        const auto colour_at_junction = [&] {
            return v->viewport()->grab().toImage().pixelColor(pixel_of(v, 0, 0));
        };
        QCOMPARE(colour_at_junction(), layer_table[LAYER_WIRE].colour);

        v->view_set_mode(TOOL_CONNECTION);
        mouse_click(v, 0, 20000);
        mouse_move(v, pixel_of(v, 0, 0));
        mouse_click(v, 0, 0);
        QVERIFY(!w->operation_in_progress);
        v->viewport()->grab().save(artifact_path(QStringLiteral("routing_junction.png")));
        QCOMPARE(colour_at_junction(), layer_table[LAYER_NORMAL].colour);
    }

    // Pad A on the top layer to a via, then on the bottom layer from the via to pad B:
    // two routes, each one undo step; the pads keep their stored nets.
    void board_track_on_two_layers_through_a_via()
    {
        const live_counts before_all = live_now();
        {
            test_window w;
            pcb board(w.window);
            myGraphicsView* v = board.view;
            object_data* pad_a = board.pad(0, 0, 1);
            object_data* pad_b = board.pad(60000, 40000, 1);
            message_recorder messages;

            board.route_mode(LAYER_COPPER_TOP);
            mouse_click(v, 0, 0);
            QCOMPARE(v->routed_net, 1);
            QVERIFY(dynamic_ratsnest.on);
            QCOMPARE(QPoint(dynamic_ratsnest.x, dynamic_ratsnest.y), QPoint(60000, 40000));
            const QString before_top = dump(v);
            mouse_move(v, pixel_of(v, 20000, 0));
            mouse_click(v, 20000, 0);
            QCOMPARE(right_press(v, 30000, 0), w->connection_menu_routing);
            w->action_finish_on_via->trigger();
            QCOMPARE(messages.count(), 0);
            QCOMPARE(net_highlight, quint8(0));
            QCOMPARE(dynamic_ratsnest.on, quint8(0));

            QCOMPARE(count_kind(v, OBJ_VIA), 1);
            object_data* via = nullptr;
            for (object_data* o : v->scene->objects())
                if (o->type == OBJ_VIA) via = o;
            QCOMPARE(via->node1->point, QPoint(30000, 0));
            QCOMPARE(via->node1->terminal, via);
            QCOMPARE(via->width, pcb_via_width);
            QCOMPARE(via->drill, pcb_via_drill);
            QCOMPARE(via->text, QStringLiteral("0"));
            QCOMPARE(int(via->layerfrom), int(pcb_via_layer_from));
            QCOMPARE(int(via->layerto), int(pcb_via_layer_to));
            object_data* top_end = wire_between(v, QPoint(20000, 0), QPoint(30000, 0));
            QVERIFY(top_end);
            QCOMPARE(int(top_end->layerfrom), int(LAYER_COPPER_TOP));
            check_route(v, 0, before_top);

            // The layer changes (the status bar's list ends the running tool first); the
            // next route starts on the via, the only node there on the bottom layer.
            v->active_layer = LAYER_COPPER_BOTTOM;
            mouse_click(v, 30000, 0);
            QCOMPARE(anchor_point.node, via->node1);
            QCOMPARE(v->routed_net, 1);
            const QString before_bottom = dump(v);
            mouse_move(v, pixel_of(v, 30000, 40000));
            mouse_click(v, 30000, 40000);
            mouse_move(v, pixel_of(v, 60000, 40000));
            mouse_click(v, 60000, 40000);
            QCOMPARE(messages.count(), 0);
            object_data* bottom_end = wire_between(v, QPoint(30000, 40000), QPoint(60000, 40000));
            QVERIFY(bottom_end);
            QCOMPARE(bottom_end->node2, pad_b->node1);
            QCOMPARE(int(bottom_end->layerfrom), int(LAYER_COPPER_BOTTOM));
            QCOMPARE(pad_a->node1->net_id, 1);
            QCOMPARE(pad_b->node1->net_id, 1);
            check_route(v, 1, before_bottom);

            // The board joins both pads now: no pad of the net is left to point at.
            v->view_set_mode(TOOL_SELECT);
            board.route_mode(LAYER_COPPER_TOP);
            mouse_click(v, 0, 0);
            QCOMPARE(dynamic_ratsnest.on, quint8(0));
            w->action_connection_exit->trigger();
        }
        QCOMPARE(live_now(), before_all);
    }

    // A track that passes a pad of another net: touching it is a net crossing, passing
    // within the clearance low insulation. "&Step Backward." refuses the segment and
    // the route goes on from the point before; "&Accept" commits it and silences the
    // rest of the connection.
    void clearance_questions_data()
    {
        QTest::addColumn<int>("offset"); // of the foreign pad from the track's line
        QTest::addColumn<bool>("insulation_on");
        QTest::addColumn<int>("answer"); // 0 accept, 1 step backward; -1 no question
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        const QString crossing =
            QStringLiteral("DRC error: net crossing\nAccept (Enter) or Step Backward (Esc)");
        const QString low =
            QStringLiteral("DRC error: low insulation\nAccept (Enter) or Step Backward (Esc)");
        const int critical = int(QMessageBox::Critical), warning = int(QMessageBox::Warning);
        QTest::newRow("crossing accepted") << 3000 << true << 0 << crossing << critical;
        QTest::newRow("crossing stepped back") << 3000 << true << 1 << crossing << critical;
        QTest::newRow("insulation accepted") << 5500 << true << 0 << low << warning;
        QTest::newRow("insulation stepped back") << 5500 << true << 1 << low << warning;
        QTest::newRow("insulation not checked") << 5500 << false << -1 << QString() << 0;
        QTest::newRow("clear") << 12000 << true << -1 << QString() << 0;
    }

    void clearance_questions()
    {
        QFETCH(int, offset);
        QFETCH(bool, insulation_on);
        QFETCH(int, answer);
        QFETCH(QString, text);
        QFETCH(int, icon);
        const live_counts before_all = live_now();
        {
            test_window w;
            pcb board(w.window);
            myGraphicsView* v = board.view;
            board.pad(0, 0, 1);
            board.pad(20000, offset, 2);
            board.pad(40000, offset, 2);
            insulation_check = insulation_on;
            message_recorder messages;
            if (answer >= 0) messages.answer({answer});

            board.route_mode(LAYER_COPPER_TOP);
            mouse_click(v, 0, 0);
            const QString before = dump(v);
            mouse_move(v, pixel_of(v, 30000, 0));
            mouse_click(v, 30000, 0);
            QCOMPARE(messages.count(), answer >= 0 ? 1 : 0);
            if (answer >= 0) {
                QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
                QCOMPARE(messages.last().text, text);
                QCOMPARE(int(messages.last().icon), icon);
                QCOMPARE(messages.last().buttons, QStringList({"&Accept", "&Step Backward."}));
                QCOMPARE(messages.last().default_button, 0);
                QCOMPARE(messages.last().escape_button, 1);
            }
            QVERIFY(w->operation_in_progress);
            if (answer == 1) {
                // Nothing of the refused segment stays; the rubber band starts where it did.
                QCOMPARE(v->undo_stack.count(), 0);
                QVERIFY(!v->route_macro_open);
                COMPARE_DUMPS(before, dump(v));
                QCOMPARE(QPoint(anchor_point.x, anchor_point.y), QPoint(0, 0));
                // The route goes round the pads instead, without a question.
                mouse_move(v, pixel_of(v, 0, -20000));
                mouse_click(v, 0, -20000);
                QCOMPARE(messages.count(), 1);
            } else {
                QCOMPARE(count_kind(v, OBJ_WIRE), 1);
                // Past the second pad: asked only while nothing was accepted.
                mouse_move(v, pixel_of(v, 50000, 0));
                mouse_click(v, 50000, 0);
                QCOMPARE(messages.count(), answer >= 0 ? 1 : 0);
                QCOMPARE(count_kind(v, OBJ_WIRE), 2);
            }
            QCOMPARE(right_press(v, 50000, -20000), w->connection_menu_routing);
            w->action_finish_here->trigger();
            check_route(v, 0, before);

            // A new connection asks again.
            if (answer == 0) {
                messages.clear();
                messages.answer({1});
                mouse_click(v, 0, 0);
                mouse_move(v, pixel_of(v, 30000, 0));
                mouse_click(v, 30000, 0);
                QCOMPARE(messages.count(), 1);
                w->action_connection_exit->trigger();
                QCOMPARE(v->undo_stack.count(), 1);
            }
        }
        QCOMPARE(live_now(), before_all);
    }

    // Routing onto a pad of another net, accepting the crossing: the pad's stored net
    // stays, and undo leaves every net as it was.
    void ending_on_another_net_keeps_its_net()
    {
        test_window w;
        pcb board(w.window);
        myGraphicsView* v = board.view;
        board.pad(0, 0, 1);
        object_data* other = board.pad(40000, 0, 2);
        message_recorder messages;
        board.route_mode(LAYER_COPPER_TOP);
        mouse_click(v, 0, 0);
        const QString before = dump(v);
        mouse_move(v, pixel_of(v, 40000, 0));
        mouse_click(v, 40000, 0);
        QCOMPARE(messages.count(), 1);
        QVERIFY(!w->operation_in_progress);
        QCOMPARE(other->node1->net_id, 2);
        check_route(v, 0, before);
    }

    // A route ended in the middle, by Escape, by another tool or by undo: what was
    // committed is one undo step (Undo takes it back at once), no macro stays open, the
    // rubber band and the copper index are gone.
    void ended_in_the_middle_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("escape") << "escape";
        QTest::newRow("tool change") << "tool";
        QTest::newRow("undo") << "undo";
    }

    void ended_in_the_middle()
    {
        QFETCH(QString, how);
        const live_counts before_all = live_now();
        {
            test_window w;
            pcb board(w.window);
            myGraphicsView* v = board.view;
            board.pad(0, 0, 1);
            board.pad(60000, 40000, 1);
            board.route_mode(LAYER_COPPER_TOP);
            mouse_click(v, 0, 0);
            const QString before = dump(v);
            mouse_move(v, pixel_of(v, 20000, 0));
            mouse_click(v, 20000, 0);
            mouse_move(v, pixel_of(v, 40000, 20000));
            mouse_click(v, 40000, 20000);
            QVERIFY(v->route_macro_open);
            QVERIFY(v->pending_wire);
            QVERIFY(scoped_copper_index(v->scene));
            if (how == QLatin1String("escape"))
                w->action_escape->trigger();
            else if (how == QLatin1String("tool"))
                w->action_select->trigger();
            else
                w->edit_undo(); // the Undo action is disabled while the route's macro is open
            QVERIFY(!scoped_copper_index(v->scene));
            QCOMPARE(net_highlight, quint8(0));
            QCOMPARE(dynamic_ratsnest.on, quint8(0));
            if (how == QLatin1String("undo")) {
                QVERIFY(!v->route_macro_open);
                QVERIFY(!v->pending_wire);
                QVERIFY(!w->operation_in_progress);
                QCOMPARE(v->undo_stack.count(), 1);
                QCOMPARE(v->undo_stack.index(), 0);
                CHECK_DOCUMENT(v);
                COMPARE_DUMPS(before, dump(v));
                redo_step(v);
                QCOMPARE(count_kind(v, OBJ_WIRE), 2);
                CHECK_DOCUMENT(v);
            } else {
                QCOMPARE(count_kind(v, OBJ_WIRE), 2);
                check_route(v, 0, before);
            }
            // The next push is a step of its own.
            edit(v);
            QCOMPARE(v->undo_stack.count(), 2);
        }
        QCOMPARE(live_now(), before_all);
    }

    // A route that starts or ends in the middle of a track joins it there and routes the
    // track's net, whatever the track's width and wherever it lies: a track of pen width 0,
    // or of pen width 1 on the positive side of the axis, has bounds a unit beside its line.
    // When it starts there, the net's copper is highlighted; either way the track is split
    // where the route meets it, the route is one net with it and nothing is asked.
    void joining_a_track_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("line"); // y of a horizontal track, x of a vertical one
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("starts_on_it");
        for (const bool starts : {true, false})
            for (const double width : {0.0, 1.0, 1000.0})
                for (const int line : {-20000, 0, 20000})
                    QTest::addRow("%s on width %g at y %d", starts ? "starting" : "ending", width, line)
                        << width << line << false << starts;
        for (const bool starts : {true, false})
            for (const double width : {0.0, 1.0})
                for (const int line : {-20000, 20000})
                    QTest::addRow("%s on vertical width %g at x %d", starts ? "starting" : "ending", width,
                                  line)
                        << width << line << true << starts;
        QTest::newRow("starting on width 1500 at y 0") << 1500.0 << 0 << false << true;
    }

    void joining_a_track()
    {
        QFETCH(double, width);
        QFETCH(int, line);
        QFETCH(bool, vertical);
        QFETCH(bool, starts_on_it);
        const live_counts before_all = live_now();
        {
            test_window w;
            pcb board(w.window);
            myGraphicsView* v = board.view;
            // along: position on the track, off: distance from its line, towards the
            // middle of the view.
            const auto at = [&](int along, int off) {
                return vertical ? QPoint(line + off, along) : QPoint(along, line + off);
            };
            const int away = line > 0 ? -10000 : 10000;
            object_data* a = board.pad(at(0, 0).x(), at(0, 0).y(), 1);
            object_data* b = board.pad(at(40000, 0).x(), at(40000, 0).y(), 1);
            object_data* other = board.pad(at(0, 2 * away).x(), at(0, 2 * away).y(), 2);
            object_data* from =
                starts_on_it ? nullptr : board.pad(at(20000, away).x(), at(20000, away).y(), 1);
            document_fixture d(v, v->scene);
            object_data* track = d.wire(a->node1, b->node1, LAYER_COPPER_TOP, width);
            track->update_bounds(active_view, file_type);
            message_recorder messages;
            board.route_mode(LAYER_COPPER_TOP);

            const QPoint meeting = at(20000, 0), off_track = at(20000, away);
            const QPoint first = starts_on_it ? meeting : off_track;
            const QPoint second = starts_on_it ? off_track : meeting;
            mouse_click(v, first.x(), first.y());
            QCOMPARE(v->routed_net, 1);
            if (starts_on_it) {
                QVERIFY(!anchor_point.node);
                QCOMPARE(net_highlight, quint8(1));
                QVERIFY(track->marked && a->marked && b->marked);
                QVERIFY(!other->marked);
            } else {
                QCOMPARE(anchor_point.node, from->node1);
            }
            const QString before = dump(v);
            mouse_move(v, pixel_of(v, second.x(), second.y()));
            mouse_click(v, second.x(), second.y());
            QCOMPARE(messages.count(), 0);
            // Ending on the track ends the connection.
            QCOMPARE(w->operation_in_progress, starts_on_it);
            if (starts_on_it) w->action_connection_exit->trigger();

            QVERIFY(!v->scene->objects().contains(track));
            QCOMPARE(count_kind(v, OBJ_WIRE), 3);
            QVERIFY(wire_between(v, at(0, 0), meeting));
            QVERIFY(wire_between(v, meeting, at(40000, 0)));
            QVERIFY(wire_between(v, meeting, off_track));
            node_data* junction = node_at(v, meeting, LAYER_COPPER_TOP);
            QVERIFY(junction);
            QCOMPARE(junction->wires.size(), 3);
            w->rebuild_board_nets();
            QCOMPARE(junction->net_id, 1);
            for (const object_data* o : v->scene->objects())
                if (o->type == OBJ_WIRE) QCOMPARE(o->net_id, 1);
            check_route(v, 0, before);
        }
        QCOMPARE(live_now(), before_all);
    }

    // "Finish on via" stands the via on the node where the final segment ends: a new one
    // at a free point, the junction where it splits a track. A pad there keeps its node
    // to itself, and the via gets a node of its own beside it.
    void finish_on_via_stands_on_the_end_node_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("at a free point") << "free";
        QTest::newRow("inside a track") << "track";
        QTest::newRow("on a pad") << "pad";
    }

    void finish_on_via_stands_on_the_end_node()
    {
        QFETCH(QString, ending);
        const live_counts before_all = live_now();
        {
            test_window w;
            pcb board(w.window);
            myGraphicsView* v = board.view;
            board.pad(0, 0, 1);
            const QPoint end = ending == QLatin1String("pad") ? QPoint(40000, 0) : QPoint(20000, 0);
            object_data* pad = ending == QLatin1String("pad") ? board.pad(end.x(), end.y(), 1) : nullptr;
            if (ending == QLatin1String("track")) {
                document_fixture d(v, v->scene);
                d.wire(board.pad(20000, -20000, 1)->node1, board.pad(20000, 20000, 1)->node1,
                       LAYER_COPPER_TOP, 1000)
                    ->update_bounds(active_view, file_type);
            }
            message_recorder messages;
            board.route_mode(LAYER_COPPER_TOP);
            mouse_click(v, 0, 0);
            const QString before = dump(v);
            mouse_move(v, pixel_of(v, end.x(), end.y()));
            QCOMPARE(right_press(v, end.x(), end.y()), w->connection_menu_routing);
            w->action_finish_on_via->trigger();
            QCOMPARE(messages.count(), 0);
            QVERIFY(!w->operation_in_progress);

            object_data* via = nullptr;
            for (object_data* o : v->scene->objects())
                if (o->type == OBJ_VIA) via = o;
            QVERIFY(via);
            object_data* last = wire_between(v, QPoint(0, 0), end);
            QVERIFY(last);
            QCOMPARE(via->node1->point, end);
            QCOMPARE(via->node1->terminal, via);
            if (pad) {
                QCOMPARE(last->node2, pad->node1);
                QCOMPARE(pad->node1->terminal, pad);
                QVERIFY(via->node1 != pad->node1);
                QVERIFY(via->node1->wires.isEmpty());
            } else {
                QCOMPARE(via->node1, last->node2);
                QCOMPARE(via->node1->wires.size(), ending == QLatin1String("track") ? 3 : 1);
                int nodes_there = 0;
                for (const node_data* n : v->nodes) nodes_there += n->point == end;
                QCOMPARE(nodes_there, 1);
            }
            check_route(v, 0, before);
        }
        QCOMPARE(live_now(), before_all);
    }

    // A route from R3's pad that ends on a via at a free point, continued from there on
    // the same layer to D1's pad: the via stands on the end node of the first route, so
    // the track from R3 is a chain that ends at the via. When R3 goes from the schematic,
    // Update Netlist deletes only that chain; the via and the track beyond it stay, with
    // D1's net.
    void finishing_on_a_via_at_a_free_point_stops_the_chain_there()
    {
        const live_counts before_all = live_now();
        {
            test_window w;
            pcb_library_dir = source_path(QStringLiteral("Library/PCB"));
            {
                message_recorder opening;
                QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
                QCOMPARE(opening.count(), 0);
            }
            myGraphicsView* v = board_view;
            QVERIFY(v);
            const auto make_current = [&](myGraphicsView* view) {
                for (int i = 0; i < w->document_tabs->count(); ++i)
                    if (w->document_tabs->widget(i) == view) w->change_document(i);
                w->document_tabs->setCurrentWidget(view);
                active_view = view;
                active_scene = view->scene;
            };
            const auto pad_of = [&](const QString& ident, qint32 number) -> object_data* {
                for (object_data* o : v->scene->objects())
                    if (o->type == OBJ_PAD && o->owner && o->owner->name == ident && o->number == number)
                        return o;
                return nullptr;
            };
            make_current(v);
            object_data* r3 = pad_of(QStringLiteral("R3"), 2);
            object_data* d1 = pad_of(QStringLiteral("D1"), 1);
            QVERIFY(r3 && d1);
            QCOMPARE(int(r3->layerto), int(LAYER_COPPER_TOP));
            v->resize(800, 600);
            v->setTransform(QTransform::fromScale(0.01, 0.01));
            v->centerOn(63000, 18000);
            // The pads of the example's resistor and diode lie closer together than the
            // clearance and half a track allow: only net crossings are asked about here.
            insulation_check = 0;
            message_recorder messages;

            // Down from R3's pad, and along to a via.
            v->view_set_mode(TOOL_CONNECTION);
            v->active_layer = LAYER_COPPER_TOP;
            const QPoint start = r3->node1->point, target = d1->node1->point;
            mouse_click(v, start.x(), start.y());
            QCOMPARE(anchor_point.node, r3->node1);
            const int steps = v->undo_stack.count();
            const QString before_first = dump(v);
            QList<object_data*> vias_before;
            for (object_data* o : v->scene->objects())
                if (o->type == OBJ_VIA) vias_before.append(o);
            mouse_move(v, pixel_of(v, start.x(), 12000));
            mouse_click(v, start.x(), 12000);
            const QPoint corner(anchor_point.x, anchor_point.y);
            QCOMPARE(right_press(v, 63000, corner.y()), w->connection_menu_routing);
            w->action_finish_on_via->trigger();
            QCOMPARE(messages.count(), 0);
            object_data* via = nullptr;
            for (object_data* o : v->scene->objects())
                if (o->type == OBJ_VIA && !vias_before.contains(o)) via = o;
            QVERIFY(via);
            const QPoint at = via->node1->point;
            object_data* to_via = wire_between(v, corner, at);
            QVERIFY(to_via);
            QCOMPARE(via->node1, to_via->node2);
            QCOMPARE(via->node1->terminal, via);
            QCOMPARE(via->node1->wires, QList<object_data*>{to_via});
            check_route(v, steps, before_first);

            // From the via on the same layer to D1's pad.
            mouse_click(v, at.x(), at.y());
            QCOMPARE(anchor_point.node, via->node1);
            const QString before_second = dump(v);
            mouse_move(v, pixel_of(v, target.x(), at.y()));
            mouse_click(v, target.x(), at.y());
            const QPoint bend(anchor_point.x, anchor_point.y);
            mouse_move(v, pixel_of(v, target.x(), target.y()));
            mouse_click(v, target.x(), target.y());
            QVERIFY(!w->operation_in_progress);
            QCOMPARE(messages.count(), 0);
            object_data* from_via = wire_between(v, at, bend);
            object_data* onto_d1 = wire_between(v, bend, target);
            QVERIFY(from_via && onto_d1);
            QCOMPARE(onto_d1->node2, d1->node1);
            check_route(v, steps + 1, before_second);

            // R3 leaves the schematic, and the board follows.
            myGraphicsView* sheet = nullptr;
            myComponent* part = nullptr;
            for (myGraphicsView* s : schematic_views)
                for (myComponent* c : s->components)
                    if (!part && c->name == QStringLiteral("R3")) {
                        part = c;
                        sheet = s;
                    }
            QVERIFY(part);
            make_current(sheet);
            sheet->view_deselect_all();
            part->set_selected(1, active_view);
            sheet->view_collect_selected_nodes();
            w->edit_delete();
            make_current(v);
            {
                dialog_answers answers;
                answers.then_accept(); // the report
                w->documents_update_netlist();
                QCOMPARE(answers.titles.size(), 1);
            }
            QVERIFY(!pad_of(QStringLiteral("R3"), 2));
            QVERIFY(!wire_between(v, start, corner));
            QVERIFY(!v->scene->objects().contains(to_via));
            for (object_data* o : {via, from_via, onto_d1}) QVERIFY(v->scene->objects().contains(o));
            QCOMPARE(via->node1->terminal, via);
            const qint32 net = d1->node1->net_id;
            QVERIFY(net > 0);
            for (const object_data* o : {via, from_via, onto_d1}) QCOMPARE(o->net_id, net);
            CHECK_DOCUMENT(v);
            CHECK_PROJECT();
            const QString after_update = dump(v);
            undo_step(v);
            CHECK_DOCUMENT(v);
            QVERIFY(wire_between(v, start, corner) && v->scene->objects().contains(to_via));
            redo_step(v);
            CHECK_DOCUMENT(v);
            COMPARE_DUMPS(after_update, dump(v));
        }
        QCOMPARE(live_now(), before_all);
    }

    // A pad without a net routes as -1 and has no pads to point the rubber line at.
    void no_dynamic_ratsnest_without_a_net()
    {
        test_window w;
        pcb board(w.window);
        myGraphicsView* v = board.view;
        board.pad(0, 0, 0);
        board.pad(40000, 0, 0);
        board.route_mode(LAYER_COPPER_TOP);
        mouse_click(v, 0, 0);
        QCOMPARE(v->routed_net, -1);
        QCOMPARE(dynamic_ratsnest.on, quint8(0));
        QVERIFY(dynamic_ratsnest_targets.isEmpty());
        w->action_connection_exit->trigger();
    }

    // Finish here on the point of the last click ends the connection without a segment;
    // Exit before any segment leaves no undo step at all.
    void ends_without_a_segment_data()
    {
        QTest::addColumn<bool>("finish_here");
        QTest::newRow("finish here on the last click") << true;
        QTest::newRow("exit") << false;
    }

    void ends_without_a_segment()
    {
        QFETCH(bool, finish_here);
        const live_counts before_all = live_now();
        {
            test_window w;
            document_fixture doc(document_fixture::SHEET);
            myGraphicsView* v = doc.view;
            set_hundredth_scale(v, false);
            v->view_set_mode(TOOL_CONNECTION);
            mouse_click(v, 10000, 10000);
            QCOMPARE(right_press(v, 10000, 10000), w->connection_menu);
            (finish_here ? w->action_finish_here : w->action_connection_exit)->trigger();
            QVERIFY(!w->operation_in_progress);
            QVERIFY(!v->pending_wire);
            QCOMPARE(v->undo_stack.count(), 0);
            QVERIFY(v->scene->objects().isEmpty());
            QVERIFY(v->nodes.isEmpty());
        }
        QCOMPARE(live_now(), before_all);
    }

    // A continued segment takes the previous pen width cut to whole units.
    void continued_width_is_truncated()
    {
        test_window w;
        document_fixture doc(document_fixture::SHEET);
        myGraphicsView* v = doc.view;
        set_hundredth_scale(v, false);
        v->view_set_mode(TOOL_CONNECTION);
        mouse_click(v, 0, 0);
        v->pending_wire->penwidth = 1500.7;
        mouse_move(v, pixel_of(v, 20000, 0));
        mouse_click(v, 20000, 0);
        QVERIFY(v->pending_wire);
        QCOMPARE(v->pending_wire->penwidth, 1500.0);
        QCOMPARE(v->pending_wire->point1, QPoint(20000, 0));
        w->action_connection_exit->trigger();
    }

    // Escape ends a polyline, polygon or ground plane: added in its macro when it has
    // enough fixed points, dropped (and freed) otherwise.
    void outlines_end_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("fixed_points");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("title");
        QTest::newRow("polyline of one point") << int(TOOL_POLYLINE) << 1 << false << QString();
        QTest::newRow("polyline") << int(TOOL_POLYLINE) << 2 << true << QStringLiteral("Insert Polyline");
        QTest::newRow("polygon of two points") << int(TOOL_POLYGON) << 2 << false << QString();
        QTest::newRow("polygon") << int(TOOL_POLYGON) << 3 << true << QStringLiteral("Insert Polygon");
        QTest::newRow("ground plane")
            << int(TOOL_GROUND_PLANE) << 3 << true << QStringLiteral("Insert Polygon");
    }

    void outlines_end()
    {
        QFETCH(int, tool);
        QFETCH(int, fixed_points);
        QFETCH(bool, added);
        QFETCH(QString, title);
        const live_counts before_all = live_now();
        {
            test_window w;
            pcb board(w.window);
            myGraphicsView* v = board.view;
            v->active_layer = LAYER_COPPER_TOP;
            v->view_set_mode(quint8(tool));
            const QVector<QPoint> corners = {{0, 0}, {40000, 0}, {40000, 40000}};
            for (int i = 0; i < fixed_points; ++i) {
                mouse_move(v, pixel_of(v, corners[i].x(), corners[i].y()));
                mouse_click(v, corners[i].x(), corners[i].y());
            }
            mouse_move(v, pixel_of(v, 10000, 30000));
            const QString before = dump(v);
            w->action_escape->trigger();
            QVERIFY(!w->operation_in_progress);
            QVERIFY(!v->pending_polyline && !v->pending_polygon);
            QCOMPARE(v->undo_stack.count(), added ? 1 : 0);
            CHECK_DOCUMENT(v);
            if (added) {
                QCOMPARE(v->undo_stack.text(0), title);
                const object_data* outline = v->scene->objects().last();
                QCOMPARE(outline->points, corners.mid(0, fixed_points));
                QCOMPARE(int(outline->type), tool == TOOL_POLYLINE  ? int(OBJ_POLYLINE)
                                             : tool == TOOL_POLYGON ? int(OBJ_POLYGON)
                                                                    : int(OBJ_GROUNDPLANE));
                // Ending it again adds nothing more.
                w->line_exit();
                QCOMPARE(v->undo_stack.count(), 1);
                undo_step(v);
                CHECK_DOCUMENT(v);
                COMPARE_DUMPS(before, dump(v));
            }
        }
        QCOMPARE(live_now(), before_all);
    }
};

OSTREL_TEST_MAIN(test_routing)
#include "test_routing.moc"
