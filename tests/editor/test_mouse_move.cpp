// Moves sent to a document view's viewport: what node and component editing find under
// the cursor (five pixels at any zoom), the node drag they start, the rubber band of the
// select tool, the label drag, and the ruler's reading and where its label goes.
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/mouse_events.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "files/encodings.h"
#include "model/scene.h"
#include "editor/view_paint_state.h"

#include <QLabel>

using namespace ostrel_test;

namespace {

} // namespace

// Each test builds its own window and a small hand-made document, sends mouse events to the
// viewport, and reads the result from the view's hover fields, selection, undo stack or ruler
// label. Positions are given in scene units and turned into pixels, with small pixel offsets added
// where closeness to a target matters. Objects are created and measured first, then the scale and
// the tool are set, and only then does the mouse move. The tests share program-wide globals such
// as the move offset and the layer-editing flag.
class test_mouse_move : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so the globals one run
    // changes are reset before the next.
    void init() { reset_program_state(); }

    // A wire's end is the target within five pixels of the cursor, whatever the zoom;
    // further along, the wire itself.
    void node_edit_hover_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("pixels"); // from the wire's first end, along the wire
        QTest::addColumn<bool>("on_end");
        // The rows rule out a reach fixed in scene units: 3 pixels here are 300 units and must
        // hit, while 8 pixels at 0.04 are only 200 units and must miss.
        QTest::newRow("far out, 3 px") << 0.01 << 3 << true;
        QTest::newRow("far out, 8 px") << 0.01 << 8 << false;
        QTest::newRow("close in, 3 px") << 0.04 << 3 << true;
        QTest::newRow("close in, 8 px") << 0.04 << 8 << false;
    }

    void node_edit_hover()
    {
        QFETCH(double, scale);
        QFETCH(int, pixels);
        QFETCH(bool, on_end);
        test_window window;
        document_fixture doc(document_fixture::SHEET);
        myGraphicsView* v = doc.view;
        node_data* a = doc.node(0, 0);
        node_data* b = doc.node(100000, 0);
        object_data* w = doc.wire(a, b, LAYER_WIRE, 1000);
        bound_all(v);
        set_hundredth_scale(v, false);
        // The row's scale replaces the one just set, and the view is centred again afterwards
        // because a new transform changes which pixels the scene points fall on.
        v->setTransform(QTransform::fromScale(scale, scale));
        v->centerOn(0, 0);
        v->view_set_mode(TOOL_EDIT_NODE);

        mouse_move(v, pixel_of(v, 0, 0) + QPoint(pixels, 0));
        QCOMPARE(v->edit_wire, w);
        // The wire is reported in both cases; being near its end adds the node to it and does not
        // replace it.
        QCOMPARE(v->edit_node, on_end ? a : nullptr);

        // Sliding along the wire away from the end keeps the wire, without its end.
        mouse_move(v, pixel_of(v, 50000, 0));
        QCOMPARE(v->edit_wire, w);
        QVERIFY(!v->edit_node);
        // Off the wire: nothing.
        mouse_move(v, pixel_of(v, 50000, 0) + QPoint(0, 60));
        // The 60 pixels are 6000 units at scale 0.01 and 1500 at 0.04, far beyond the five-pixel
        // reach in both rows.
        QVERIFY(!v->edit_wire);
    }

    void node_edit_offers_vertices_and_edges()
    {
        test_window window;
        document_fixture doc(document_fixture::SHEET);
        myGraphicsView* v = doc.view;
        object_data* triangle = doc.object(OBJ_POLYGON, LAYER_NORMAL);
        triangle->points = {{0, 0}, {100000, 0}, {0, 100000}};
        triangle->penwidth = 500;
        bound_all(v);
        set_hundredth_scale(v, false);
        v->view_set_mode(TOOL_EDIT_NODE);

        // Two pixels left and one down is about 2.2 pixels from the second vertex, within reach
        // without being exactly on it.
        mouse_move(v, pixel_of(v, 100000, 0) + QPoint(-2, 1));
        QCOMPARE(v->edit_poly, triangle);
        QVERIFY(v->edit_on_vertex);
        QCOMPARE(v->edit_vertex, 1);
        // The closing edge from the last vertex back to the first is edge 0.
        mouse_move(v, pixel_of(v, 0, 50000));
        QCOMPARE(v->edit_poly, triangle);
        QVERIFY(!v->edit_on_vertex);
        // The same field holds a vertex index or an edge index, and edit_on_vertex tells which.
        // The cursor is halfway between vertex 2 at (0, 100000) and vertex 0 at (0, 0).
        QCOMPARE(v->edit_vertex, 0);
    }

    void other_copper_layer_is_not_offered()
    {
        test_window window;
        document_fixture doc(document_fixture::BOARD);
        myGraphicsView* v = doc.view;
        doc.wire(doc.node(0, 0), doc.node(100000, 0), LAYER_COPPER_BOTTOM, 1000);
        bound_all(v);
        set_hundredth_scale(v, false);
        // With the flag off and the top copper active, a wire on the bottom copper must not become
        // a target, even with the cursor right on it.
        all_layers_edit = 0;
        v->active_layer = LAYER_COPPER_TOP;
        v->view_set_mode(TOOL_EDIT_NODE);
        mouse_move(v, pixel_of(v, 50000, 0));
        QVERIFY(!v->edit_wire);
        all_layers_edit = 1;
        // The changed flag is tested with a fresh move, one pixel further along and still on the
        // wire.
        mouse_move(v, pixel_of(v, 50000, 0) + QPoint(1, 0));
        QVERIFY(v->edit_wire);
    }

    // The end of a wire dragged onto another node lands exactly on it and is joined with
    // it, in one step.
    void node_drag()
    {
        // Counted before the window and document exist and compared after the inner block has
        // destroyed them, so an object left behind by the drag, the undo or the redo shows up as a
        // difference.
        const live_counts before = live_now();
        {
            test_window window;
            document_fixture doc(document_fixture::SHEET);
            myGraphicsView* v = doc.view;
            node_data* a = doc.node(0, 0);
            node_data* b = doc.node(100000, 0);
            node_data* c = doc.node(30000, 40000);
            doc.wire(a, b, LAYER_WIRE, 1000);
            doc.wire(c, doc.node(30000, 90000), LAYER_WIRE, 1000);
            bound_all(v);
            set_hundredth_scale(v, false);
            v->view_set_mode(TOOL_EDIT_NODE);
            const QString start = document_dump(v);

            mouse_move(v, pixel_of(v, 0, 0));
            QCOMPARE(v->edit_node, a);
            mouse_press(v, pixel_of(v, 0, 0));
            QVERIFY(window->operation_in_progress);
            mouse_move(v, pixel_of(v, 30000, 40000) + QPoint(1, 1), Qt::LeftButton);
            // The cursor is one pixel, or 100 units, past the target both ways, yet the offset is
            // exact. The dragged end started at (0, 0), so the offset equals the position of the
            // node it lands on.
            QCOMPARE(move_offset, QPoint(30000, 40000));
            mouse_release(v, pixel_of(v, 30000, 40000) + QPoint(1, 1));
            QVERIFY(!window->operation_in_progress);
            QCOMPARE(v->undo_stack.count(), 1);
            QCOMPARE(v->undo_stack.text(0), QStringLiteral("Drag Node"));
            CHECK_DOCUMENT(v);
            // The target node now carries its own wire and the dragged one. Of the four nodes at
            // the start, three remain.
            QCOMPARE(c->wires.size(), 2);
            QCOMPARE(v->nodes.size(), 3);

            undo_step(v);
            CHECK_DOCUMENT(v);
            QCOMPARE(dump_difference(start, document_dump(v)), QString());
            redo_step(v);
            CHECK_DOCUMENT(v);
        }
        QCOMPARE(live_now(), before);
    }

    void rubber_band_selects_what_it_encloses()
    {
        test_window window;
        document_fixture doc(document_fixture::SHEET);
        myGraphicsView* v = doc.view;
        object_data* inside = doc.text(10000, 10000, QStringLiteral("A"), LAYER_NORMAL);
        object_data* outside = doc.text(150000, 10000, QStringLiteral("B"), LAYER_NORMAL);
        bound_all(v);
        set_hundredth_scale(v, true);
        v->view_set_mode(TOOL_SELECT);
        mouse_press(v, pixel_of(v, -20000, -20000));
        // The press switches on Qt's own rubber band. The release has to switch it off, or Qt
        // would start another band on a later press.
        QCOMPARE(v->dragMode(), QGraphicsView::RubberBandDrag);
        mouse_move(v, pixel_of(v, 80000, 60000), Qt::LeftButton);
        mouse_release(v, pixel_of(v, 80000, 60000));
        QCOMPARE(v->dragMode(), QGraphicsView::NoDrag);
        QVERIFY(inside->selected);
        QVERIFY(!outside->selected);
        // Selection is kept twice, as a flag on the object and as a list in the view, and both
        // must agree.
        QCOMPARE(v->selected_objects, QList<object_data*>{inside});
        QCOMPARE(v->undo_stack.count(), 0);
        CHECK_DOCUMENT(v);
    }

    void ident_drag()
    {
        vector_font_dir = source_path(QStringLiteral("Internal_Vector_Font"));
        test_window window;
        document_fixture doc(document_fixture::SHEET);
        myGraphicsView* v = doc.view;
        myComponent* part = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("10k"));
        object_data* ident = doc.object(OBJ_IDENT, LAYER_NORMAL);
        ident->point1 = QPoint(10000, 10000);
        ident->font_height = 20;
        ident->textposition = POS_RIGHT;
        part->append_object(ident);
        bound_all(v);
        set_hundredth_scale(v, false);
        v->view_set_mode(TOOL_EDIT_COMPONENT);
        // A point of the label that its pick test hits.
        QPoint on;
        const QRect r = ident->display_rect(move_offset);
        // The search goes in steps of 100 units, one pixel at this scale, and stops at the first
        // hit. A null point stands for nothing found yet, so a hit at (0, 0) would not count; the
        // label is anchored at (10000, 10000).
        for (int y = r.top(); y <= r.bottom() && on.isNull(); y += 100)
            for (int x = r.left(); x <= r.right() && on.isNull(); x += 100)
                if (ident->hit_test(x, y, pick_view_of(active_view))) on = QPoint(x, y);
        QVERIFY(!on.isNull());
        const QPoint before = ident->point1;
        mouse_move(v, pixel_of(v, on.x(), on.y()));
        QCOMPARE(v->edit_ident, ident);
        mouse_press(v, pixel_of(v, on.x(), on.y()));
        // The press alone marks the label as moving, before the cursor has gone anywhere.
        QVERIFY(ident->moving);
        mouse_move(v, pixel_of(v, on.x() + 10000, on.y() + 5000), Qt::LeftButton);
        mouse_release(v, pixel_of(v, on.x() + 10000, on.y() + 5000));
        QCOMPARE(v->undo_stack.count(), 1);
        QCOMPARE(v->undo_stack.text(0), QStringLiteral("Drag Ident"));
        // The label shifts by the distance dragged; its anchor does not jump to the cursor, which
        // took hold of it at some other point.
        QCOMPARE(ident->point1, before + QPoint(10000, 5000));
        QVERIFY(!ident->moving);
        CHECK_DOCUMENT(v);
    }

    void ruler()
    {
        test_window window;
        document_fixture doc(document_fixture::SHEET);
        myGraphicsView* v = doc.view;
        set_hundredth_scale(v, true);
        // One pixel is now 200 units, so the measured end lies 150 pixels right of the start and
        // 200 above it.
        v->setTransform(QTransform::fromScale(0.005, 0.005));
        v->centerOn(0, 0);
        v->view_set_mode(TOOL_RULER);
        mouse_click(v, 0, 0);
        // A click, not a held button, starts the measurement, and it goes on while the mouse moves
        // freely.
        QVERIFY(window->operation_in_progress);
        // A 3-4-5 triangle, so the expected length is exactly 50000 units with no rounding.
        const QPoint end = pixel_of(v, 30000, -40000);
        mouse_move(v, end);
        QLabel* label = v->ruler_label;
        // Scene y grows downward; the reading's grows upward.
        QCOMPARE(label->text(),
                 QStringLiteral("Length = %1\n\nX = %2 \nY = %3")
                     .arg(length_to_text(50000, 0), length_to_text(30000, 0), length_to_text(40000, 0)));
        QCOMPARE(label->pos(), end + QPoint(10, 10));
        // Visibility is checked only after a repaint, both here and once the ruler has ended.
        v->viewport()->repaint();
        QVERIFY(label->isVisible());
        // The picture is only written out for viewing; the test fails if saving fails, not on what
        // it shows.
        QVERIFY(v->grab().save(artifact_path(QStringLiteral("mouse_move_ruler.png"))));

        // Near the bottom right corner it goes above and to the left of the cursor.
        const QPoint corner(v->viewport()->width() - 5, v->viewport()->height() - 5);
        mouse_move(v, corner);
        // This works out as the label's width plus 10 to the left: a label 100 wide starts 110
        // pixels before the cursor and ends 10 short of it. The height works likewise. Five pixels
        // from the edge, the usual offset of 10 would put it outside the viewport.
        QCOMPARE(label->pos(), corner + QPoint(10 - label->width() - 20, 10 - label->height() - 20));

        // The right button ends the measurement, and the label goes with it.
        mouse_press(v, corner, Qt::RightButton);
        QVERIFY(!window->operation_in_progress);
        v->viewport()->repaint();
        QVERIFY(!label->isVisible());
    }
};

// A class with Q_OBJECT declared in a .cpp file needs its moc output included in that same file,
// after the class.
OSTREL_TEST_MAIN(test_mouse_move)
#include "test_mouse_move.moc"
