// The editor on its own: a board view whose host is no main window, edited through the
// view's commands, its mouse events and its undo stack. The test links the editor
// library alone, so it builds only while editor/ needs nothing of the window.
#include "editor/commands/commands.h"
#include "editor/editing_commands.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editor/selection.h"
#include "editor/view.h"
#include "model/clearance.h"
#include "model/component.h"
#include "model/live_counter.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/settings_table.h"
#include "model/tables.h"
#include "model/tool_codes.h"
#include "support/document_check.h"
#include "support/test_main.h"
#include "support_editor/windowless_editor_host.h"

#include <QMouseEvent>

namespace {

struct live_records
{
    int objects = 0;
    int nodes = 0;
    int components = 0;
    bool operator==(const live_records& o) const
    {
        return objects == o.objects && nodes == o.nodes && components == o.components;
    }
};

live_records live_now()
{
    live_records r;
#ifdef OSTREL_LIVE_COUNTERS
    r.objects = int(live_counter<object_data>::live);
    r.nodes = int(live_counter<node_data>::live);
    r.components = int(live_counter<myComponent>::live);
#endif
    return r;
}

int count_wires(const myGraphicsView* view)
{
    return ostrel_test::count_kind(view, OBJ_WIRE);
}

} // namespace

class test_view_without_window : public QObject
{
    Q_OBJECT

    ostrel_test::windowless_editor_host host;
    myGraphicsScene* scene = nullptr;
    myGraphicsView* view = nullptr;
    live_records before;

    // A press and a release of the left button at the scene point, as the viewport gets
    // them from the window system.
    void click(QPoint at)
    {
        const QPointF pixel = view->mapFromScene(QPointF(at));
        for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, pixel, view->viewport()->mapToGlobal(pixel.toPoint()), button, held,
                              Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &event);
        }
    }

    // A pad of the board's top copper on a node of its own, through the undo stack.
    node_data* add_pad(QPoint at, int number)
    {
        node_data* n = node_new();
        n->point = at;
        object_data* pad = new object_data(OBJ_PAD);
        pad->layerfrom = LAYER_COPPER_TOP;
        pad->layerto = LAYER_COPPER_BOTTOM;
        pad->point1 = at;
        pad->width = pad->height = 6000;
        pad->drill = 3000;
        pad->number = number;
        pad->text = QString::number(number);
        pad->node1 = n;
        ostrel_test::round_trip(
            view,
            [&] {
                view->undo_stack.beginMacro(QStringLiteral("Pad"));
                view->undo_stack.push(new add_node(n));
                view->undo_stack.push(new add_object(pad));
                view->undo_stack.endMacro();
            },
            true);
        return n;
    }

private slots:
    void init()
    {
        before = live_now();
        scene = new myGraphicsScene;
        view = new myGraphicsView(scene, nullptr, false, QStringLiteral("Board 1"), &host);
        host.views = {view};
        host.current = view;
        view->resize(800, 600);
        view->show();
        view->view_fit_rect(-100000, -60000, 100000, 60000);
    }

    void cleanup()
    {
        host.views.clear();
        host.current = nullptr;
        delete scene;
        delete view;
        scene = nullptr;
        view = nullptr;
        QCOMPARE(live_now(), before);
#ifdef OSTREL_LIVE_COUNTERS
        QCOMPARE(live_counter<object_data>::live, 0);
        QCOMPARE(live_counter<node_data>::live, 0);
        QCOMPARE(live_counter<myComponent>::live, 0);
#endif
    }

    // Two pads, a track routed between them with the connection tool's clicks, the
    // track moved, then deleted; each step undone and redone with the document checked.
    void add_route_move_delete()
    {
        const int drc = realtime_drc;
        realtime_drc = 0;
        node_data* left = add_pad(QPoint(-50000, 0), 1);
        node_data* right = add_pad(QPoint(50000, 0), 2);
        if (QTest::currentTestFailed()) return;
        CHECK_DOCUMENT(view);
        QCOMPARE(ostrel_test::count_kind(view, OBJ_PAD), 2);
        const QString pads_only = ostrel_test::document_dump(view, ostrel_test::without_selection());

        // The route: from the left pad by a bend to the right pad, which ends it.
        view->view_set_mode(TOOL_CONNECTION);
        click(left->point);
        QVERIFY(host.running);
        click(QPoint(0, 20000));
        click(right->point);
        QVERIFY(!host.running);
        QCOMPARE(count_wires(view), 2);
        CHECK_DOCUMENT(view);
        // The bend and the two pads' nodes are joined by the two segments.
        QCOMPARE(left->wires.size(), 1);
        QCOMPARE(right->wires.size(), 1);
        node_data* bend = left->wires.first()->node1 == left ? left->wires.first()->node2 : left->wires.first()->node1;
        QVERIFY(bend != right && !bend->terminal);
        QCOMPARE(bend->wires.size(), 2);
        const QPoint bend_at = bend->point;
        QCOMPARE(view->undo_stack.count(), 3); // two pads, one connection
        // The route's marks are what it computed, and no undo step brings them back.
        clear_marks(view);
        const QString routed = ostrel_test::document_dump(view, ostrel_test::without_selection());
        ostrel_test::check_undo_redo(view, pads_only);
        if (QTest::currentTestFailed()) return;
        COMPARE_DUMPS(routed, ostrel_test::document_dump(view, ostrel_test::without_selection()));

        // The move: the bend's two wires, dragged by the offset as one step.
        view->view_set_mode(TOOL_SELECT);
        view->view_deselect_all();
        for (object_data* w : bend->wires) w->set_selected(1, view);
        view->view_collect_selected_nodes();
        view->view_set_moving('D');
        move_offset = QPoint(0, 10000);
        view->view_commit_move('D');
        view->view_set_moving('R');
        QCOMPARE(bend->point, bend_at + QPoint(0, 10000));
        // Drag Mode: the pads stay, the wires stretch to them.
        QCOMPARE(left->point, QPoint(-50000, 0));
        QCOMPARE(right->point, QPoint(50000, 0));
        CHECK_DOCUMENT(view);
        const QString moved = ostrel_test::document_dump(view, ostrel_test::without_selection());
        ostrel_test::check_undo_redo(view, routed);
        if (QTest::currentTestFailed()) return;
        COMPARE_DUMPS(moved, ostrel_test::document_dump(view, ostrel_test::without_selection()));

        // The delete: the track goes, its bend with it; the pads stay.
        view->view_deselect_all();
        for (object_data* w : scene->objects())
            if (w->type == OBJ_WIRE) w->set_selected(1, view);
        view->view_collect_selected_nodes();
        edit_delete(view);
        QCOMPARE(count_wires(view), 0);
        QCOMPARE(ostrel_test::count_kind(view, OBJ_PAD), 2);
        QVERIFY(!commands::is_listed(view, bend) || bend->wires.isEmpty());
        CHECK_DOCUMENT(view);
        ostrel_test::check_undo_redo(view, moved);
        if (QTest::currentTestFailed()) return;
        COMPARE_DUMPS(pads_only, ostrel_test::document_dump(view, ostrel_test::without_selection()));

        // Back to the empty board, and forward again to the end.
        while (view->undo_stack.canUndo()) {
            ostrel_test::undo_step(view);
            CHECK_DOCUMENT(view);
        }
        QCOMPARE(scene->objects().size(), 0);
        while (view->undo_stack.canRedo()) {
            ostrel_test::redo_step(view);
            CHECK_DOCUMENT(view);
        }
        COMPARE_DUMPS(pads_only, ostrel_test::document_dump(view, ostrel_test::without_selection()));
        QCOMPARE(host.questions, 0);
        realtime_drc = drc;
    }
};

OSTREL_TEST_MAIN(test_view_without_window)
#include "test_view_without_window.moc"
