// The commands a committed move pushes: each through push, undo and redo twice with the
// document checked after every step; offsets come back exactly, a ground plane keeps
// its stale hatch in sketch mode, a dragged label marks its component selected without
// its other objects, and what a move selects is selected again after its undo and redo.
#include "support/command_fixtures.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/tables.h"
#include "editor/commands/commands.h"
#include "editor/view.h"
#include "model/scene.h"

using ostrel_test::document_fixture;
using ostrel_test::live_counts;
using ostrel_test::live_now;

namespace {

void bound_all(document_fixture& doc)
{
    for (object_data* o : doc.scene->objects()) o->update_bounds(active_view, file_type);
    for (myComponent* c : doc.view->components) c->update_bounds();
}

} // namespace

class test_move_select : public QObject
{
    Q_OBJECT

private slots:
    void init() { ostrel_test::reset_program_state(); }

    void outlines_move_by_exact_offsets()
    {
        const live_counts before = live_now();
        {
            document_fixture doc(document_fixture::BOARD);
            myGraphicsView* v = doc.view;
            object_data* plane = doc.object(OBJ_GROUNDPLANE, LAYER_COPPER_TOP);
            plane->points = {QPoint(0, 0), QPoint(10000, 0), QPoint(10000, 10000), QPoint(0, 10000)};
            plane->lines = {QPoint(100, 100), QPoint(9900, 100)};
            plane->penwidth = 1000;
            object_data* line = doc.object(OBJ_POLYLINE, LAYER_SILK_TOP);
            line->points = {QPoint(-5, 7), QPoint(3, -9), QPoint(11, 13)};
            bound_all(doc);
            v->ground_plane_sketch_mode = 0;

            ROUND_TRIP(v, [&] { v->undo_stack.push(new move_obj(-1234, 5677, plane)); });
            QCOMPARE(plane->points.at(2), QPoint(10000 - 1234, 10000 + 5677));
            QCOMPARE(plane->lines, QVector<QPoint>({QPoint(100, 100), QPoint(9900, 100)}));
            QVERIFY(v->ground_plane_sketch_mode);
            QVERIFY(plane->selected);

            ROUND_TRIP(v, [&] { v->undo_stack.push(new pol_move_node(3, -4, line, 1)); });
            QCOMPARE(line->points, QVector<QPoint>({QPoint(-5, 7), QPoint(6, -13), QPoint(11, 13)}));
            QVERIFY(!line->selected);
            // An index beyond the outline changes nothing.
            ROUND_TRIP(v, [&] { v->undo_stack.push(new pol_move_node(3, -4, line, 3)); });
            QCOMPARE(line->points.size(), 3);
        }
        QCOMPARE(live_now(), before);
    }

    void a_dragged_label_marks_its_component_only()
    {
        document_fixture doc(document_fixture::SHEET);
        myGraphicsView* v = doc.view;
        myComponent* u1 = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
        object_data* pin = doc.pin(u1, doc.node(0, 0), 1);
        object_data* ident = doc.object(OBJ_IDENT, LAYER_NORMAL);
        ident->point1 = QPoint(0, -5000);
        ident->font_height = 10;
        ident->textposition = POS_RIGHT;
        u1->append_object(ident);
        bound_all(doc);
        ROUND_TRIP(v, [&] { v->undo_stack.push(new move_obj(2000, 0, ident)); });
        QCOMPARE(ident->point1, QPoint(2000, -5000));
        QVERIFY(ident->selected && u1->selected);
        QVERIFY(!pin->selected);
        QCOMPARE(v->selected_components, QList<myComponent*>({u1}));
        QVERIFY(v->selected_objects.isEmpty());
        // Undone, the label is back and its component marked the same way.
        ostrel_test::undo_step(v);
        QCOMPARE(ident->point1, QPoint(0, -5000));
        QCOMPARE(v->selected_components, QList<myComponent*>({u1}));
        QVERIFY(!pin->selected);
        CHECK_DOCUMENT(v);
    }

    void a_component_and_its_nodes_move_and_are_selected_after_undo()
    {
        const live_counts before = live_now();
        {
            document_fixture doc(document_fixture::BOARD);
            myGraphicsView* v = doc.view;
            myComponent* r1 = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
            r1->anchorpoint = QPoint(100, 200);
            node_data* n = doc.node(0, 0);
            object_data* pad = doc.pad(r1, n, 1, 5000, 3000, 2000);
            node_data* far = doc.node(20000, 0);
            object_data* track = doc.wire(n, far, LAYER_COPPER_TOP, 1000);
            bound_all(doc);
            ROUND_TRIP(v, [&] {
                v->undo_stack.beginMacro(QStringLiteral("Drag"));
                v->undo_stack.push(new select_obj(track));
                v->undo_stack.push(new move_comp(500, -700, r1));
                v->undo_stack.push(new connection_move_node(500, -700, n));
                v->undo_stack.endMacro();
            });
            QCOMPARE(r1->anchorpoint, QPoint(600, -500));
            QCOMPARE(n->point, QPoint(500, -700));
            // The pad stands where its node is; the track's end follows the node.
            QCOMPARE(pad->bounds, QRect(QPoint(500 - 2500, -700 - 1500), QPoint(500 + 2499, -700 + 1499)));
            QCOMPARE(track->point1, QPoint(500, -700));
            QCOMPARE(far->point, QPoint(20000, 0));
            QVERIFY(v->selected_nodes_dirty);

            // Undo and redo select the part with all its objects, and the track.
            for (const auto step : {&ostrel_test::undo_step, &ostrel_test::redo_step}) {
                step(v);
                QCOMPARE(v->selected_components, QList<myComponent*>({r1}));
                QVERIFY(pad->selected);
                QCOMPARE(v->selected_objects, QList<object_data*>({track}));
                CHECK_DOCUMENT(v);
            }
        }
        QCOMPARE(live_now(), before);
    }
};

OSTREL_TEST_MAIN(test_move_select)
#include "test_move_select.moc"
