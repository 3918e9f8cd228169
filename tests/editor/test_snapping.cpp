// Grid steps, rounding, the direction constraints of the drawing tools, snapping to
// nodes and what a click or a mouse move records in the editor state.
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/settings_table.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "files/encodings.h"

#include <QLabel>

#include <cmath>
#include <limits>

using namespace ostrel_test;

// Qt Test calls init() before each test and again before each data row, so the globals and
// settings that a test writes start from the reset state. The checks climb from free rounding and
// constraint functions, through the view's step and snap letter, to clicks and cursor moves, whose
// results are read from globals such as anchor_point, cursor_point and route_state. The slots
// share no members; what they have in common is that global state.
class test_snapping : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    // Qt Test pairs this with pure_helpers() by the _data suffix. The function column picks the
    // helper; step matters to the two rounding helpers and from to the two constraints, so the
    // other kind of row carries a dummy there.
    void pure_helpers_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<double>("step");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("expected");
        const QPoint o(0, 0);
        // 15000 / 10000 is 1.5 and goes to 2, and -1.5 goes to -2, so ties are symmetric about
        // zero. The "round" rows further down differ exactly here.
        QTest::newRow("nearest tie away from zero +")
            << "nearest" << 10000.0 << o << QPoint(15000, 0) << QPoint(20000, 0);
        QTest::newRow("nearest tie away from zero -")
            << "nearest" << 10000.0 << o << QPoint(-15000, 0) << QPoint(-20000, 0);
        QTest::newRow("nearest keeps 0") << "nearest" << 10000.0 << o << QPoint(0, 0) << QPoint(0, 0);
        QTest::newRow("nearest below half")
            << "nearest" << 10000.0 << o << QPoint(14999, -4999) << QPoint(10000, 0);
        // The index is rounded first and the product is then cut to an integer: 2000 / 1968.503937
        // gives index 1 and 1968.5 becomes 1968, not 1969; 3000 gives index 2 and 3937.007874
        // becomes 3937.
        QTest::newRow("nearest 0.5 mm truncates")
            << "nearest" << 1968.503937 << o << QPoint(2000, 3000) << QPoint(1968, 3937);
        // Here a tie goes toward the larger value: -1.5 becomes -1 and gives -10000, where
        // grid_nearest gives -20000 for the same input.
        QTest::newRow("round tie upward -")
            << "round" << 10000.0 << o << QPoint(-15000, 0) << QPoint(-10000, 0);
        QTest::newRow("round tie upward +")
            << "round" << 10000.0 << o << QPoint(15000, 25000) << QPoint(20000, 30000);
        // r is |dx| / |dy|. The sector borders are the tangents of 67.5 and 22.5 degrees, about
        // 2.4142 and 0.4142; 1000 / 400 = 2.5 lies above the upper one, so y returns to the start.
        QTest::newRow("45 horizontal r 2.5") << "45" << 0.0 << o << QPoint(1000, 400) << QPoint(1000, 0);
        // The diagonal keeps the length of the drag: the square root of 1000² + 500² is 1118.03,
        // divided by the square root of 2 is 790.57, and that is cut to 790 on both axes.
        QTest::newRow("45 diagonal r 2") << "45" << 0.0 << o << QPoint(1000, 500) << QPoint(790, 790);
        // The borders are not treated alike. A ratio of exactly 2.4142 already counts as
        // horizontal, while exactly 0.4142, in the next row, still counts as diagonal.
        QTest::newRow("45 r exactly 2.4142") << "45" << 0.0 << o << QPoint(12071, 5000) << QPoint(12071, 0);
        QTest::newRow("45 r exactly 0.4142") << "45" << 0.0 << o << QPoint(2071, 5000) << QPoint(3826, 3826);
        QTest::newRow("45 vertical") << "45" << 0.0 << QPoint(100, 100) << QPoint(300, -5000)
                                     << QPoint(100, -5000);
        QTest::newRow("45 dx 0") << "45" << 0.0 << QPoint(7, 7) << QPoint(7, 9) << QPoint(7, 9);
        // With dy at 0 the ratio has no finite value, so this row pins that a level move comes
        // back unchanged instead of failing on the division.
        QTest::newRow("45 dy 0") << "45" << 0.0 << QPoint(7, 7) << QPoint(-3, 7) << QPoint(-3, 7);
        QTest::newRow("45 diagonal up left")
            << "45" << 0.0 << o << QPoint(-1000, -1000) << QPoint(-1000, -1000);
        // The longer leg, 500, is used on both axes. When one leg is zero there is no sign to copy
        // for it, and these four rows fix the outcome: the expected y is positive in each, for the
        // upward move too.
        QTest::newRow("diagonal straight up")
            << "diagonal" << 0.0 << o << QPoint(0, -500) << QPoint(-500, 500);
        QTest::newRow("diagonal straight down")
            << "diagonal" << 0.0 << o << QPoint(0, 500) << QPoint(500, 500);
        QTest::newRow("diagonal straight left")
            << "diagonal" << 0.0 << o << QPoint(-300, 0) << QPoint(-300, 300);
        QTest::newRow("diagonal straight right")
            << "diagonal" << 0.0 << o << QPoint(300, 0) << QPoint(300, 300);
        // With both legs non-zero each axis keeps its own sign and takes the longer length, so
        // (200, -700) becomes (700, -700).
        QTest::newRow("diagonal up right")
            << "diagonal" << 0.0 << o << QPoint(200, -700) << QPoint(700, -700);
        // The leg is 4000000000 units, more than a 32-bit int holds. x still lands on -2000000000,
        // but y would be 4000000000 and must stop at 2147483647 instead of wrapping round.
        QTest::newRow("diagonal at limit clamps")
            << "diagonal" << 0.0 << QPoint(2000000000, 0) << QPoint(-2000000000, 0)
            << QPoint(-2000000000, std::numeric_limits<qint32>::max());
    }

    void pure_helpers()
    {
        QFETCH(QString, function);
        QFETCH(double, step);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QPoint, expected);
        // Starts as (0, 0), so a function name that matches none of the branches fails in the rows
        // that expect another point, but would go unnoticed in "nearest keeps 0".
        QPoint got;
        if (function == QLatin1String("nearest")) got = grid_nearest(step, to.x(), to.y());
        if (function == QLatin1String("round")) got = grid_round(step, to.x(), to.y());
        if (function == QLatin1String("45")) got = constrain_45(from.x(), from.y(), to.x(), to.y());
        if (function == QLatin1String("diagonal"))
            got = constrain_diagonal(from.x(), from.y(), to.x(), to.y());
        QCOMPARE(got, expected);
    }

    void l_route_follows_the_cursor_through_its_states()
    {
        // One cursor position with the state letter and corner expected after it. R and L stand
        // for a horizontal first leg to the right or left, T and B for a vertical one toward
        // larger or smaller y.
        struct step_case
        {
            QPoint cursor;
            char state;
            QPoint corner;
        };
        // Start on the grid at the origin; the state carries over from row to row.
        const step_case rows[] = {
            {{3000, 8000}, 'T', {0, 8000}},       // within one step: vertical by the larger leg
            {{5000, 8000}, 'R', {5000, 0}},       // a tie picks the horizontal leg
            {{25000, 30000}, 'R', {25000, 0}},    // far away: the leg sticks while on its side
            {{-25000, 30000}, 'T', {0, 30000}},   // crossing to the left turns it vertical
            {{-25000, -30000}, 'L', {-25000, 0}}, // crossing upward turns it horizontal
            {{2000, -30000}, 'B', {0, -30000}},   // level with the start counts as crossed
        };
        // route_l_shape reads this letter and writes the new one back, so the rows depend on their
        // order: (25000, 30000) yields 'R' just because the row before left 'R' there, although
        // the vertical leg is longer.
        char state = '?';
        for (const step_case& r : rows) {
            // The corner keeps the raw cursor coordinate, as in (5000, 0), while the choice of leg
            // works in grid steps: 5000 and 8000 both round to 10000, which makes the tie of the
            // second row.
            const QPoint corner = route_l_shape(0, 0, r.cursor.x(), r.cursor.y(), 10000.0, state);
            QCOMPARE(state, r.state);
            QCOMPARE(corner, r.corner);
        }
        // An undecided state always chooses afresh, far from the start too.
        state = '?';
        // This must run before the state is compared, since the call itself replaces '?'. The
        // vertical leg of 90000 beats 4000, and negative y gives 'B'.
        QCOMPARE(route_l_shape(0, 0, 4000, -90000, 10000.0, state), QPoint(0, -90000));
        QCOMPARE(state, 'B');
    }

    void grid_step_by_tool_and_setting_data()
    {
        QTest::addColumn<bool>("schematic");
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("wire_under_cursor");
        QTest::addColumn<double>("pcb_size");
        QTest::addColumn<bool>("thou");
        QTest::addColumn<double>("artistic");
        QTest::addColumn<double>("step");
        // NaN compares false with everything, so a plain "size <= 0" test would let it through;
        // its row makes sure that the fallback step covers it.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // A thou is 100 units, so 50 thou gives 5000. The millimetre row below gives 0.5 *
        // 3937.007874 = 1968.503937. Zero, negative and NaN sizes fall back to 5000.
        QTest::newRow("board 50 thou") << false << 0 << false << 50.0 << true << 2500.0 << 5000.0;
        QTest::newRow("board 0.5 mm") << false << 4 << false << 0.5 << false << 2500.0 << 1968.503937;
        QTest::newRow("board size 0") << false << 4 << false << 0.0 << false << 2500.0 << 5000.0;
        QTest::newRow("board size negative") << false << 4 << false << -2.0 << true << 2500.0 << 5000.0;
        QTest::newRow("board size NaN") << false << 4 << false << nan << true << 2500.0 << 5000.0;
        // On a sheet the board size plays no part: the step is 10000 for these tools, and the
        // artistic grid for tools 5, 9 and 17.
        QTest::newRow("sheet select") << true << 0 << false << 50.0 << true << 2500.0 << 10000.0;
        QTest::newRow("sheet wire") << true << 4 << false << 50.0 << true << 2500.0 << 10000.0;
        QTest::newRow("sheet polyline") << true << 5 << false << 50.0 << true << 2500.0 << 2500.0;
        QTest::newRow("sheet text") << true << 9 << false << 50.0 << true << 1000.0 << 1000.0;
        QTest::newRow("sheet component edit") << true << 17 << false << 50.0 << true << 2500.0 << 2500.0;
        // Tool 1 depends on what is being edited: the artistic grid normally, but the full 10000
        // once edit_wire is set, as the next row shows.
        QTest::newRow("sheet node edit on a vertex")
            << true << 1 << false << 50.0 << true << 2500.0 << 2500.0;
        QTest::newRow("sheet node edit on a wire") << true << 1 << true << 50.0 << true << 2500.0 << 10000.0;
        QTest::newRow("sheet artistic 0") << true << 5 << false << 50.0 << true << 0.0 << 2500.0;
    }

    void grid_step_by_tool_and_setting()
    {
        QFETCH(bool, schematic);
        QFETCH(int, tool);
        QFETCH(bool, wire_under_cursor);
        QFETCH(double, pcb_size);
        QFETCH(bool, thou);
        QFETCH(double, artistic);
        QFETCH(double, step);
        pcb_grid_size = pcb_size;
        pcb_grid_thou = thou ? 1 : 0;
        sch_artistic_grid = artistic;
        document_fixture doc(schematic ? document_fixture::SHEET : document_fixture::BOARD);
        doc.view->tool_mode = quint8(tool);
        // Lives on the stack and is destroyed before doc, so the view's pointer to it is cleared
        // again before this function ends.
        object_data wire(OBJ_WIRE);
        if (wire_under_cursor) doc.view->edit_wire = &wire;
        // Compared with a tolerance because the millimetre step is a product of doubles.
        QVERIFY(std::fabs(doc.view->view_grid_step() - step) < 1e-9);
        doc.view->edit_wire = nullptr;
        // Whatever the settings hold, rounding never divides by nothing.
        const QPoint p = doc.view->grid_nearest(123456, -98765);
        // One whole step is a loose bound on purpose of rounding, which moves a point by about
        // half a step. It also holds for the wire row, where edit_wire is already cleared and the
        // rounding uses 2500 instead of 10000.
        QVERIFY(std::abs(p.x() - 123456) <= step && std::abs(p.y() + 98765) <= step);
    }

    // The view may override the board setting: with 'I' set, tools 0, 5 and 17 get 'G' while the
    // other listed tools keep 'I'. 'N' passes through for tool 0, and a sheet answers 'G' even
    // while the board setting is 'N'.
    void snap_letter_by_tool()
    {
        document_fixture board(document_fixture::BOARD);
        pcb_grid_snap = 'I';
        const struct
        {
            int tool;
            char letter;
        } rows[] = {{0, 'G'}, {1, 'I'}, {4, 'I'}, {5, 'G'}, {11, 'I'}, {14, 'I'}, {15, 'I'}, {17, 'G'}};
        for (const auto& r : rows) {
            board.view->tool_mode = quint8(r.tool);
            QCOMPARE(board.view->view_snap_letter(), r.letter);
        }
        pcb_grid_snap = 'N';
        board.view->tool_mode = 0;
        QCOMPARE(board.view->view_snap_letter(), 'N');
        document_fixture sheet(document_fixture::SHEET);
        sheet.view->tool_mode = 4;
        QCOMPARE(sheet.view->view_snap_letter(), 'G');
    }

    // Positions are chosen so that a node hit and a grid hit give different points on the 5000
    // grid. view_snap_point returns through p and n, which are reused from call to call, so a miss
    // must actively reset n to null.
    void snap_to_nodes_by_radius()
    {
        document_fixture board(document_fixture::BOARD);
        myGraphicsView* v = board.view;
        v->tool_mode = 4; // connection: snap 'I' as set
        pcb_grid_snap = 'I';
        node_data* pad_node = board.node(1000, 0);
        board.pad(nullptr, pad_node, 1, 6000, 4000, 3000); // through-hole, 7..8
        node_data* a = board.node(51000, 0);
        node_data* b = board.node(71000, 0);
        board.wire(a, b, LAYER_COPPER_TOP, 3000.0);
        node_data* bottom_a = board.node(101000, 0);
        node_data* bottom_b = board.node(121000, 0);
        board.wire(bottom_a, bottom_b, LAYER_COPPER_BOTTOM, 3000.0);

        QPoint p;
        node_data* n = nullptr;
        // Half the smaller pad side: 2000 catches, 2001 does not.
        v->view_snap_point(3000, 0, p, n);
        // The node wins over the grid: 3000 would round to 5000, yet p becomes the node's own
        // position, 1000.
        QCOMPARE(n, pad_node);
        QCOMPARE(p, QPoint(1000, 0));
        v->view_snap_point(1000, -2000, p, n);
        QCOMPARE(n, pad_node);
        v->view_snap_point(3001, 0, p, n);
        // n still held pad_node from the call before, so this also proves that a miss clears it.
        // 3001 / 5000 rounds to 1, hence the grid point 5000.
        QCOMPARE(n, static_cast<node_data*>(nullptr));
        QCOMPARE(p, QPoint(5000, 0));
        // A track end catches within half its width.
        v->view_snap_point(52500, 0, p, n);
        QCOMPARE(n, a);
        v->view_snap_point(52501, 0, p, n);
        QCOMPARE(n, static_cast<node_data*>(nullptr));
        QCOMPARE(p, QPoint(55000, 0));
        // A node on the other copper layer never catches a tool on the active layer,
        // not even exactly on it.
        v->view_snap_point(101000, 0, p, n);
        QCOMPARE(n, static_cast<node_data*>(nullptr));
        QCOMPARE(p, QPoint(100000, 0));
        v->active_layer = LAYER_COPPER_BOTTOM;
        v->view_snap_point(101000, 0, p, n);
        QCOMPARE(n, bottom_a);
        // The pad-via tool works on both copper layers.
        v->active_layer = LAYER_COPPER_TOP;
        v->tool_mode = 11;
        // The cursor is 500 from bottom_a, within half of the 3000 track width, and the active
        // layer is the top one, so the layer rule is what this call tests.
        v->view_snap_point(100500, 0, p, n);
        QCOMPARE(n, bottom_a);

        // Outside every radius the grid point is taken and no node, not even one lying
        // exactly on that grid point.
        node_data* on_grid = board.node(200000, 0);
        // A width of 1000 gives a catch radius of 500: 200800 is outside it and 200500 exactly on
        // its edge. Both round to grid point 200000.
        board.wire(on_grid, board.node(220000, 0), LAYER_COPPER_TOP, 1000.0);
        v->tool_mode = 4;
        v->view_snap_point(200800, 0, p, n);
        QCOMPARE(p, QPoint(200000, 0));
        QCOMPARE(n, static_cast<node_data*>(nullptr));
        // Within its radius the same node catches.
        v->view_snap_point(200500, 0, p, n);
        QCOMPARE(n, on_grid);

        // 'G' takes the grid point; 'N' the raw point; each with a node exactly there.
        pcb_grid_snap = 'G';
        v->view_snap_point(3000, 0, p, n);
        QCOMPARE(p, QPoint(5000, 0));
        QCOMPARE(n, static_cast<node_data*>(nullptr));
        // Rounds to (200000, 0), where on_grid lies. The raw point is far outside that node's
        // radius of 500, so under 'G' the node is looked up at the rounded point.
        v->view_snap_point(199000, 1000, p, n);
        QCOMPARE(n, on_grid);
        pcb_grid_snap = 'N';
        v->view_snap_point(1000, 0, p, n);
        QCOMPARE(p, QPoint(1000, 0));
        QCOMPARE(n, pad_node);
        // One unit off the node is a miss under 'N', although the pad's radius of 2000 would have
        // caught it under 'I'.
        v->view_snap_point(1001, 0, p, n);
        QCOMPARE(p, QPoint(1001, 0));
        QCOMPARE(n, static_cast<node_data*>(nullptr));
    }

    void clicks_record_the_anchor()
    {
        document_fixture sheet(document_fixture::SHEET);
        myGraphicsView* v = sheet.view;
        node_data* n = sheet.node(10000, 0);
        sheet.wire(n, sheet.node(30000, 0), LAYER_WIRE, 0);

        // The select, zoom and hand tools take the point under the mouse, first click too.
        for (quint8 tool : {quint8(0), quint8(2), quint8(3)}) {
            v->tool_mode = tool;
            click_count = 0;
            v->view_click_point(12345, -678);
            QCOMPARE(click_count, 1);
            QCOMPARE(QPoint(anchor_point.x, anchor_point.y), QPoint(12345, -678));
            QVERIFY(!anchor_point.node);
        }

        // A drawing tool snaps its first click and takes the node there; later clicks
        // commit the cursor point that the preview showed.
        v->tool_mode = 4;
        // A count of zero makes the next click a first click, which is snapped. The anchor is
        // cleared as well, so that values left by the loop above cannot pass for a result.
        click_count = 0;
        anchor_point = click_point();
        // On the sheet's 10000 grid, 12000 rounds to 10000 and 3000 to 0, which is where node n
        // sits.
        v->view_click_point(12000, 3000);
        QCOMPARE(QPoint(anchor_point.x, anchor_point.y), QPoint(10000, 0));
        QCOMPARE(anchor_point.node, n);
        cursor_point.node = nullptr;
        cursor_point.x = 10000;
        cursor_point.y = 40000;
        // The coordinates are deliberately far from cursor_point: if the second click used them,
        // the anchor would not be (10000, 40000). The old anchor moves to previous_anchor together
        // with its node.
        v->view_click_point(99999, 99999);
        QCOMPARE(click_count, 2);
        QCOMPARE(QPoint(previous_anchor.x, previous_anchor.y), QPoint(10000, 0));
        QCOMPARE(previous_anchor.node, n);
        QCOMPARE(QPoint(anchor_point.x, anchor_point.y), QPoint(10000, 40000));
        QVERIFY(!anchor_point.node);
    }

    // The direction constraint comes first and the grid second. For tool 7, (0, -7000) becomes
    // (-7000, 7000) and then (-5000, 5000) on the 5000 grid; for tool 5, (10000, 9000) becomes
    // about (9513, 9513) and then (10000, 10000).
    void cursor_tracking_by_tool()
    {
        document_fixture board(document_fixture::BOARD);
        myGraphicsView* v = board.view;
        pcb_grid_snap = 'G';
        anchor_point.x = 0;
        anchor_point.y = 0;
        const struct
        {
            int tool;
            bool ctrl;
            QPoint raw;
            QPoint expected;
        } rows[] = {
            {0, false, {1234, 567}, {1234, 567}}, // raw, never snapped
            {3, false, {1234, 567}, {1234, 567}},
            {4, false, {10000, 4000}, {10000, 0}},     // 45-degree, then the grid
            {4, true, {10000, 4000}, {10000, 5000}},   // Ctrl: only the grid
            {5, false, {10000, 9000}, {10000, 10000}}, // diagonal band
            {7, false, {0, -7000}, {-5000, 5000}},     // square corner below left
            {8, true, {0, -7000}, {0, -5000}},
            {9, false, {7600, 7400}, {10000, 5000}}, // plain grid
        };
        for (const auto& r : rows) {
            v->tool_mode = quint8(r.tool);
            v->modifier_ctrl = r.ctrl ? 1 : 0;
            v->view_track_cursor(r.raw.x(), r.raw.y());
            QCOMPARE(QPoint(cursor_point.x, cursor_point.y), r.expected);
        }

        // Schematic wiring: the cursor point ends the first leg, route_end the second.
        document_fixture sheet(document_fixture::SHEET);
        sheet.view->tool_mode = 4;
        // route_state is a global that survives between moves, so it is set to undecided here; the
        // longer horizontal leg then gives 'R'.
        route_state = '?';
        anchor_point.x = 0;
        anchor_point.y = 0;
        sheet.view->view_track_cursor(52000, 18000);
        QCOMPARE(route_state, 'R');
        QCOMPARE(QPoint(cursor_point.x, cursor_point.y), QPoint(50000, 0));
        QCOMPARE(route_end, QPoint(50000, 20000));
        // Ctrl drops the L-shaped route: cursor_point goes straight to the rounded cursor and
        // coincides with route_end.
        sheet.view->modifier_ctrl = 1;
        sheet.view->view_track_cursor(52000, 18000);
        QCOMPARE(QPoint(cursor_point.x, cursor_point.y), QPoint(50000, 20000));
        QCOMPARE(route_end, QPoint(50000, 20000));
    }

    void coordinate_readout()
    {
        // Holds the four labels that the view writes to, in the order X, Y, DX, DY, and so must
        // exist before the first readout.
        test_window window;
        QLabel* const* labels = window->coordinate_labels;
        QVERIFY(labels[0] && labels[1] && labels[2] && labels[3]);
        document_fixture board(document_fixture::BOARD);
        myGraphicsView* v = board.view;
        v->origin[0] = 1000;
        v->origin[1] = 1000;
        measure_unit = 0;  // mm, 3937 units each
        y_axis_is_up = 1;
        // The readout is relative to the origin. Scene y grows downward, so 3937 units above the
        // origin is -3937 in the scene and reads as +3937 while y_axis_is_up is set.
        v->view_show_coordinates(1000 + 2 * 3937, 1000 - 3937);
        QCOMPARE(labels[0]->text(), QStringLiteral("X = %1").arg(length_to_text(2 * 3937, 0)));
        QCOMPARE(labels[1]->text(), QStringLiteral("Y = %1").arg(length_to_text(3937, 0)));
        y_axis_is_up = 0;
        v->view_show_coordinates(1000, 1000 - 3937);
        QCOMPARE(labels[1]->text(), QStringLiteral("Y = %1").arg(length_to_text(-3937, 0)));

        // While a line is drawn: how far the cursor is from the last click.
        window->operation_in_progress = true;
        v->tool_mode = 5;
        anchor_point.x = 0;
        anchor_point.y = 0;
        cursor_point.x = 7874;
        cursor_point.y = 3937;
        y_axis_is_up = 1;
        // The mouse position passed here does not affect DX and DY; they come from cursor_point
        // minus anchor_point, with the y difference negated for an upward axis.
        v->view_show_coordinates(0, 0);
        QCOMPARE(labels[2]->text(), QStringLiteral("DX = %1").arg(length_to_text(7874, 0)));
        QCOMPARE(labels[3]->text(), QStringLiteral("DY = %1").arg(length_to_text(-3937, 0)));
        // Other tools' operations leave the offsets as they were; no operation empties them.
        v->tool_mode = 0;
        // Moves the cursor so that a recomputed DX would read 0; the unchanged text then proves
        // that the label was left alone.
        cursor_point.x = 0;
        v->view_show_coordinates(0, 0);
        QCOMPARE(labels[2]->text(), QStringLiteral("DX = %1").arg(length_to_text(7874, 0)));
        window->operation_in_progress = false;
        v->view_show_coordinates(0, 0);
        QVERIFY(labels[2]->text().isEmpty() && labels[3]->text().isEmpty());
        // Far outside the scene the readout still reads a clamped length.
        v->origin[0] = -2147483647;
        // The true distance is 4294967294, twice what a 32-bit int can hold, so the subtraction
        // has to be done wider and then clamped.
        v->view_show_coordinates(2147483647, 0);
        QCOMPARE(labels[0]->text(), QStringLiteral("X = %1").arg(length_to_text(2147483647, 0)));
    }

    void page_format_either_orientation()
    {
        document_fixture sheet(document_fixture::SHEET);
        const int a4 = paper_format_index(1169289, 826770);
        // Guards the comparisons below, which would mean little if the table had no entry for this
        // size.
        QVERIFY(a4 >= 0);
        QCOMPARE(sheet.view->view_page_format_index(), a4);
        sheet.view->page_width = 826770;
        sheet.view->page_height = 1169289;
        QCOMPARE(sheet.view->view_page_format_index(), a4);
        sheet.view->page_width = 123457;
        // With a width of 123457 no format fits in either orientation, and the view answers 30 for
        // that case.
        QCOMPARE(sheet.view->view_page_format_index(), 30);
    }
};

// The class with Q_OBJECT sits in a .cpp file, so the moc output has to be included after it, or
// its meta-object code would be missing at link time.
OSTREL_TEST_MAIN(test_snapping)
#include "test_snapping.moc"
