// The pick test at several zooms: what is hit is what the screen shows in the 7 x 7
// pixel window around the point, with the project's forced fills, and nothing the test
// changes for its rendering survives it.
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/settings_table.h"
#include "model/tables.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/scene.h"
#include "editor/view_paint_state.h"

using namespace ostrel_test;

namespace {

void zoom_columns()
{
    QTest::addColumn<double>("scale");
    // Scales at which 1 pixel is a whole number of length units.
    QTest::newRow("0.004") << 0.004;
    QTest::newRow("0.01") << 0.01;
    QTest::newRow("0.05") << 0.05;
}

// A one-pixel wire through (x, y) in the direction given, long enough to cross any window.
object_data* thin_wire(document_fixture& doc, int x, int y, bool vertical, quint8 layer = LAYER_COPPER_TOP)
{
    const int reach = 200000;
    node_data* a = vertical ? doc.node(x, y - reach) : doc.node(x - reach, y);
    node_data* b = vertical ? doc.node(x, y + reach) : doc.node(x + reach, y);
    return doc.wire(a, b, layer, 0);
}

} // namespace

class test_pick_test : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void objects_on_hidden_layers_are_never_hit_data() { zoom_columns(); }
    void objects_on_hidden_layers_are_never_hit()
    {
        QFETCH(double, scale);
        document_fixture doc(document_fixture::BOARD);
        doc.view->setTransform(QTransform::fromScale(scale, scale));
        object_data* w = thin_wire(doc, 10000, 10000, false);
        object_data* through = doc.pad(nullptr, doc.node(30000, 30000), 1, 6000, 6000, 3000, 7, 8);
        QVERIFY(w->hit_test(10000, 10000, pick_view_of(active_view)));
        QVERIFY(through->hit_test(30000, 30000, pick_view_of(active_view)));
        doc.view->layer_flags[LAYER_COPPER_TOP].visible = 0;
        QVERIFY(!w->hit_test(10000, 10000, pick_view_of(active_view)));
        // A through pad is hit while any of its layers shows.
        QVERIFY(through->hit_test(30000, 30000, pick_view_of(active_view)));
        doc.view->layer_flags[LAYER_COPPER_BOTTOM].visible = 0;
        QVERIFY(!through->hit_test(30000, 30000, pick_view_of(active_view)));
        // An inverted layer range is on no layer.
        doc.view->layer_flags[LAYER_COPPER_TOP].visible = 1;
        through->layerfrom = 8;
        through->layerto = 7;
        QVERIFY(!through->hit_test(30000, 30000, pick_view_of(active_view)));
    }

    void the_window_reaches_four_pixels_before_the_point_and_three_after_data() { zoom_columns(); }
    void the_window_reaches_four_pixels_before_the_point_and_three_after()
    {
        QFETCH(double, scale);
        const int pixel = qRound(1 / scale);
        const int x = 50000, y = -20000;
        struct probe
        {
            int offset; // pixels from the point, positive right or below
            bool hit;
        };
        for (const probe& pr : {probe{-5, false}, probe{-4, true}, probe{0, true}, probe{2, true},
                                probe{3, false}, probe{4, false}, probe{10, false}}) {
            for (bool vertical : {true, false}) {
                document_fixture lines(document_fixture::BOARD);
                lines.view->setTransform(QTransform::fromScale(scale, scale));
                object_data* w = vertical ? thin_wire(lines, x + pr.offset * pixel, y, true)
                                          : thin_wire(lines, x, y + pr.offset * pixel, false);
                QVERIFY2(
                    w->hit_test(x, y, pick_view_of(active_view)) == pr.hit,
                    qPrintable(
                        QStringLiteral("%1 pixels %2").arg(pr.offset).arg(vertical ? "right" : "below")));
            }
        }
    }

    void the_window_shrinks_in_scene_units_as_the_zoom_grows()
    {
        document_fixture doc(document_fixture::BOARD);
        object_data* w = thin_wire(doc, 10000, 0, true);
        // 300 units to the right of the point: 1.2 pixels at 0.004, 15 pixels at 0.05.
        doc.view->setTransform(QTransform::fromScale(0.004, 0.004));
        QVERIFY(w->hit_test(9700, 0, pick_view_of(active_view)));
        doc.view->setTransform(QTransform::fromScale(0.05, 0.05));
        QVERIFY(!w->hit_test(9700, 0, pick_view_of(active_view)));
        QVERIFY(w->hit_test(10000, 0, pick_view_of(active_view)));
    }

    void inside_closed_shapes_hits_only_for_components_in_a_project_data() { zoom_columns(); }
    void inside_closed_shapes_hits_only_for_components_in_a_project()
    {
        QFETCH(double, scale);
        document_fixture doc(document_fixture::SHEET);
        doc.view->setTransform(QTransform::fromScale(scale, scale));
        myComponent* comp = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("x"));
        const auto rectangle = [&](myComponent* owner) {
            object_data* r = doc.object(OBJ_RECTANGLE, LAYER_NORMAL);
            r->point1 = QPoint(0, 0);
            r->width = 40000;
            r->height = 40000;
            if (owner) owner->append_object(r);
            return r;
        };
        object_data* owned = rectangle(comp);
        object_data* free_rect = rectangle(nullptr);
        QVERIFY(owned->hit_test(20000, 20000, pick_view_of(active_view)));
        QVERIFY(!free_rect->hit_test(20000, 20000, pick_view_of(active_view)));
        QVERIFY(free_rect->hit_test(0, 20000, pick_view_of(active_view))); // its outline
        QCOMPARE(owned->fillpolygon, quint8(0));
        QCOMPARE(free_rect->fillpolygon, quint8(0));
        QVERIFY(comp->hit_test(20000, 20000, pick_view_of(active_view)));

        // An owned polygon and an owned ellipse alike.
        object_data* polygon = doc.object(OBJ_POLYGON, LAYER_NORMAL);
        polygon->points = {{0, 0}, {40000, 0}, {20000, 40000}};
        comp->append_object(polygon);
        QVERIFY(polygon->hit_test(20000, 15000, pick_view_of(active_view)));
        QCOMPARE(polygon->fillpolygon, quint8(0));

        // A port's inside hits; its flag is as it was afterwards.
        object_data* port = doc.object(OBJ_PORT, LAYER_WIRE);
        port->node1 = doc.node(100000, 0);
        port->shape = PORT_GENERIC;
        port->textposition = 'R';
        port->font_height = 10;
        port->update_bounds(active_view, file_type);
        const QPoint inside = (port_outline_points[0] + port_outline_points[3]) / 2;
        QVERIFY(port->hit_test(inside.x(), inside.y(), pick_view_of(active_view)));
        QCOMPARE(port->fillpolygon, quint8(0));

        // In a symbol file what is drawn is what hits.
        file_type = FILE_SYMBOL;
        QVERIFY(!owned->hit_test(20000, 20000, pick_view_of(active_view)));
        QVERIFY(!port->hit_test(inside.x(), inside.y(), pick_view_of(active_view)));
    }

    void pads_hit_over_their_area_in_a_project_only_data() { zoom_columns(); }
    void pads_hit_over_their_area_in_a_project_only()
    {
        QFETCH(double, scale);
        document_fixture doc(document_fixture::BOARD);
        doc.view->setTransform(QTransform::fromScale(scale, scale));
        // Large enough to be more than a window across at every zoom.
        object_data* pad = doc.pad(nullptr, doc.node(0, 0), 1, 60000, 40000, 10000, 7, 8, PAD_RECTANGLE);
        object_data* via = doc.via(doc.node(200000, 0), 60000, 10000);
        for (quint8 filled : {quint8(0), quint8(1)}) {
            pcb_pad_via_filled = filled;
            file_type = FILE_PROJECT;
            QVERIFY(pad->hit_test(0, 0, pick_view_of(active_view)));
            QVERIFY(via->hit_test(200000, 0, pick_view_of(active_view)));
            QCOMPARE(pcb_pad_via_filled, filled);
            // A footprint file picks what it shows: the middle of an outline pad misses,
            // its edge hits.
            file_type = FILE_FOOTPRINT;
            QCOMPARE(pad->hit_test(0, 0, pick_view_of(active_view)), bool(filled));
            QVERIFY(pad->hit_test(-30000, 0, pick_view_of(active_view)));
            QCOMPARE(pcb_pad_via_filled, filled);
        }
    }

    void the_edge_variants_see_only_the_edited_edge()
    {
        document_fixture doc(document_fixture::SHEET);
        doc.view->setTransform(QTransform::fromScale(0.01, 0.01));
        myComponent* comp = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("x"));
        object_data* polygon = doc.object(OBJ_POLYGON, LAYER_NORMAL);
        polygon->points = {{0, 0}, {40000, 0}, {40000, 40000}, {0, 40000}};
        comp->append_object(polygon);
        doc.view->edit_vertex = 2; // the edge from vertex 2 back to vertex 1: x = 40000
        QVERIFY(polygon->hit_test_segment(40000, 20000, pick_view_of(active_view)));
        QVERIFY(!polygon->hit_test_segment(20000, 0, pick_view_of(active_view)));
        QVERIFY(!polygon->hit_test_segment(20000, 20000, pick_view_of(active_view))); // no forced fill for an edge
        QCOMPARE(polygon->type, quint8(OBJ_POLYGON));
        doc.view->edit_vertex = 0; // the closing edge, x = 0
        QVERIFY(polygon->hit_test_segment(0, 20000, pick_view_of(active_view)));
        QVERIFY(!polygon->hit_test_segment(40000, 20000, pick_view_of(active_view)));
        QCOMPARE(polygon->type, quint8(OBJ_POLYGON));
        QCOMPARE(polygon->fillpolygon, quint8(0));
    }

    void a_plane_without_hatch_can_still_be_picked()
    {
        document_fixture doc(document_fixture::BOARD);
        doc.view->setTransform(QTransform::fromScale(0.01, 0.01));
        doc.view->ground_plane_sketch_mode = 0;
        object_data* plane = doc.object(OBJ_GROUNDPLANE, LAYER_COPPER_TOP);
        plane->points = {{0, 0}, {40000, 0}, {40000, 40000}, {0, 40000}};
        plane->width = 1000;
        QVERIFY(plane->hit_test(0, 20000, pick_view_of(active_view)));
        QVERIFY(!plane->hit_test(20000, 20000, pick_view_of(active_view)));
    }

    void the_pick_window_is_one_small_image()
    {
        QImage& image = pick_image();
        QCOMPARE(image.size(), QSize(7, 7));
        QCOMPARE(image.format(), QImage::Format_RGB32);
        QCOMPARE(&pick_image(), &image);
        // Without a current document nothing is hit.
        object_data w(OBJ_WIRE);
        QVERIFY(!w.hit_test(0, 0, pick_view_of(active_view)));
    }
};

OSTREL_TEST_MAIN(test_pick_test)
#include "test_pick_test.moc"
