// The node-edit menu's Insert Node and Delete Node through the main window: a node in
// the middle of a run deleted leaves one wire from end to end, a junction goes with all
// its wires, a node inserted and deleted again gives the document back, a new node never
// lands on a node that is there already, and outline vertices come and go at the
// hovered edge.
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/commands/commands.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QAction>

using ostrel_test::document_dump;
using ostrel_test::document_fixture;
using ostrel_test::dump_difference;
using ostrel_test::dump_options;
using ostrel_test::live_counts;
using ostrel_test::live_now;
using ostrel_test::tab_view;
using ostrel_test::test_window;
using ostrel_test::bound_all;
using ostrel_test::without_selection;

namespace {

bool in_scene(const myGraphicsView* v, const object_data* o)
{
    return v->scene->objects().contains(const_cast<object_data*>(o));
}

QList<object_data*> scene_wires(const myGraphicsView* v)
{
    QList<object_data*> wires;
    for (object_data* o : v->scene->objects())
        if (o->type == OBJ_WIRE) wires.append(o);
    return wires;
}

// Where the node-edit menu opened: the screen position of a scene point.
void open_menu_at(myGraphicsView* v, QPoint scene_point)
{
    const QPoint global = v->viewport()->mapToGlobal(v->mapFromScene(scene_point));
    v->node_menu_pos[0] = global.x();
    v->node_menu_pos[1] = global.y();
}

struct sheet_window
{
    test_window w;
    myGraphicsView* v = nullptr;
    sheet_window()
    {
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
        v = tab_view(w.window, 0);
        v->resize(800, 600);
        v->view_fit_rect(-100000, -100000, 100000, 100000);
    }
};

} // namespace

class test_node_editing : public QObject
{
    Q_OBJECT

private slots:
    void init() { ostrel_test::reset_program_state(); }

    void deleting_a_node_data()
    {
        QTest::addColumn<int>("wires");
        QTest::addColumn<bool>("on_a_pin");
        QTest::newRow("in the middle of a run") << 2 << false;
        QTest::newRow("a junction") << 3 << false;
        QTest::newRow("on a pin") << 2 << true;
    }
    void deleting_a_node()
    {
        QFETCH(int, wires);
        QFETCH(bool, on_a_pin);
        const live_counts before = live_now();
        {
            sheet_window s;
            myGraphicsView* v = s.v;
            document_fixture doc(v, v->scene);
            node_data* n = doc.node(0, 0);
            if (on_a_pin) {
                myComponent* u1 = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
                doc.pin(u1, n, 1, QStringLiteral("A"), POS_LEFT);
            }
            // Ends to the left, to the right and (third) below; every end has one more
            // wire, so that it stays when its wire to n goes.
            const QPoint ends[3] = {QPoint(-20000, 0), QPoint(20000, 0), QPoint(0, 20000)};
            QList<node_data*> far;
            QList<object_data*> at_n;
            for (int i = 0; i < wires; ++i) {
                node_data* e = doc.node(ends[i].x(), ends[i].y());
                far.append(e);
                at_n.append(i == 0 ? doc.wire(e, n, LAYER_WIRE, 0) : doc.wire(n, e, LAYER_WIRE, 0));
                doc.wire(e, doc.node(ends[i].x(), ends[i].y() - 30000), LAYER_WIRE, 0);
            }
            at_n.first()->penwidth = 1500;
            bound_all(v);
            const QString original = document_dump(v, without_selection());
            const int wires_before = scene_wires(v).size();
            v->edit_wire = at_n.first();
            v->edit_node = n;

            s.w->edit_node_delete();
            CHECK_DOCUMENT(v);
            QCOMPARE(v->undo_stack.count(), 1);
            QCOMPARE(v->undo_stack.text(0), s.w->action_node_delete->text());
            QVERIFY(!v->edit_wire && !v->edit_node);
            for (object_data* o : at_n) QVERIFY(!in_scene(v, o));
            for (node_data* e : far) QVERIFY(commands::is_listed(active_view, e));
            QVERIFY(v->selected_objects.isEmpty());
            if (wires == 2 && !on_a_pin) {
                // One wire from end to end, with the first wire's layer and width.
                QVERIFY(!commands::is_listed(active_view, n));
                QCOMPARE(scene_wires(v).size(), wires_before - 1);
                object_data* merged = far.first()->wires.last();
                QVERIFY(!at_n.contains(merged));
                QCOMPARE(merged->node1, far.at(0));
                QCOMPARE(merged->node2, far.at(1));
                QCOMPARE(merged->penwidth, 1500.0);
                QCOMPARE(int(merged->layerfrom), int(LAYER_WIRE));
            } else {
                QCOMPARE(scene_wires(v).size(), wires_before - wires);
                // The node stays with the pin on it, or goes with its wires.
                QCOMPARE(commands::is_listed(active_view, n), on_a_pin);
            }
            ostrel_test::undo_step(v);
            CHECK_DOCUMENT(v);
            COMPARE_DUMPS(original, document_dump(v, without_selection()));
            ostrel_test::redo_step(v);
            CHECK_DOCUMENT(v);
        }
        QCOMPARE(live_now(), before);
    }

    void a_node_inserted_and_deleted_gives_the_document_back()
    {
        const live_counts before = live_now();
        {
            sheet_window s;
            myGraphicsView* v = s.v;
            document_fixture doc(v, v->scene);
            node_data* a = doc.node(-50000, 0);
            node_data* b = doc.node(50000, 0);
            object_data* wire = doc.wire(a, b, LAYER_WIRE, 0);
            bound_all(v);
            const QString original = document_dump(v, without_selection());

            // The menu opened a little off the grid point (0, 10000): the node goes on it.
            const QPoint grid_point = v->grid_nearest(0, 10000);
            open_menu_at(v, grid_point + QPoint(40, -30));
            v->edit_wire = wire;
            s.w->edit_node_insert();
            CHECK_DOCUMENT(v);
            QCOMPARE(v->undo_stack.count(), 1);
            QCOMPARE(v->undo_stack.text(0), s.w->action_node_insert->text());
            QVERIFY(!in_scene(v, wire) && !v->edit_wire);
            QCOMPARE(a->wires.size(), 1);
            node_data* inserted = a->wires.first()->node2;
            QCOMPARE(inserted->point, grid_point);
            QCOMPARE(inserted->wires.size(), 2);

            v->edit_wire = a->wires.first();
            v->edit_node = inserted;
            s.w->edit_node_delete();
            CHECK_DOCUMENT(v);
            QCOMPARE(v->undo_stack.count(), 2);
            COMPARE_DUMPS(original, document_dump(v, without_selection()));
            ostrel_test::undo_step(v);
            ostrel_test::undo_step(v);
            CHECK_DOCUMENT(v);
            COMPARE_DUMPS(original, document_dump(v, without_selection()));
            QVERIFY(in_scene(v, wire));
        }
        QCOMPARE(live_now(), before);
    }

    void an_inserted_node_finds_a_free_grid_point()
    {
        const live_counts before = live_now();
        {
            sheet_window s;
            myGraphicsView* v = s.v;
            document_fixture doc(v, v->scene);
            node_data* a = doc.node(-50000, 0);
            object_data* wire = doc.wire(a, doc.node(50000, 0), LAYER_WIRE, 0);
            // The grid point under the menu holds a node already, and so do its four
            // neighbours.
            const QPoint taken = v->grid_nearest(0, 20000);
            const double step = v->view_grid_step();
            const int g = int(step);
            QList<QPoint> occupied = {taken};
            for (const QPointF d : {QPointF(step, 0), QPointF(-step, 0), QPointF(0, step), QPointF(0, -step)})
                occupied.append(v->grid_nearest(int(taken.x() + d.x()), int(taken.y() + d.y())));
            for (const QPoint& p : occupied)
                doc.wire(doc.node(p.x(), p.y()), doc.node(p.x() + 90000, p.y()), LAYER_WIRE, 0);
            bound_all(v);
            open_menu_at(v, taken);
            v->edit_wire = wire;
            s.w->edit_node_insert();
            CHECK_DOCUMENT(v);
            QCOMPARE(a->wires.size(), 1);
            node_data* inserted = a->wires.first()->node2;
            QCOMPARE(inserted->wires.size(), 2);
            QVERIFY(!occupied.contains(inserted->point));
            QCOMPARE(inserted->point, v->grid_nearest(inserted->point.x(), inserted->point.y()));
            // Near the menu: within a few grid steps.
            QVERIFY((inserted->point - taken).manhattanLength() <= 20 * g);
        }
        QCOMPARE(live_now(), before);
    }

    void an_outline_vertex_comes_and_goes_data()
    {
        QTest::addColumn<quint8>("kind");
        QTest::addColumn<int>("edge");
        QTest::addColumn<int>("at");
        // A polygon's edge 0 closes it, from the last vertex to the first: the new
        // vertex goes in front of the first. A polyline's edge 2 runs from vertex 1 to 2.
        QTest::newRow("polygon, closing edge") << quint8(OBJ_POLYGON) << 0 << 0;
        QTest::newRow("polyline, edge 2") << quint8(OBJ_POLYLINE) << 2 << 2;
    }
    void an_outline_vertex_comes_and_goes()
    {
        QFETCH(quint8, kind);
        QFETCH(int, edge);
        QFETCH(int, at);
        sheet_window s;
        myGraphicsView* v = s.v;
        document_fixture doc(v, v->scene);
        object_data* outline = doc.object(kind, LAYER_NORMAL);
        outline->points = {QPoint(0, 0), QPoint(40000, 0), QPoint(40000, 40000), QPoint(0, 40000)};
        bound_all(v);
        const QString original = document_dump(v, without_selection());
        const QPoint grid_point = v->grid_nearest(-5000, 20000);
        open_menu_at(v, grid_point);
        v->edit_poly = outline;
        v->edit_on_vertex = 0;
        v->edit_vertex = edge;
        s.w->edit_node_insert();
        CHECK_DOCUMENT(v);
        QCOMPARE(outline->points.size(), 5);
        QCOMPARE(outline->points.at(at), grid_point);
        QVERIFY(!v->edit_poly);

        v->edit_poly = outline;
        v->edit_on_vertex = 1;
        v->edit_vertex = at;
        s.w->edit_node_delete();
        CHECK_DOCUMENT(v);
        QVERIFY(!v->edit_poly);
        QCOMPARE(v->undo_stack.count(), 2);
        QCOMPARE(v->undo_stack.text(1), s.w->action_node_delete->text());
        COMPARE_DUMPS(original, document_dump(v, without_selection()));
        ostrel_test::undo_step(v);
        QCOMPARE(outline->points.at(at), grid_point);
        ostrel_test::undo_step(v);
        COMPARE_DUMPS(original, document_dump(v, without_selection()));
    }
};

OSTREL_TEST_MAIN(test_node_editing)
#include "test_node_editing.moc"
