// Switching tools, the cursor of each tool, remembering the tool per document kind, and
// what cancelling the running operation undoes in each tool.
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QAction>
#include <QBitmap>
#include <QLabel>
#include <QStatusBar>
#include <QUndoCommand>

using namespace ostrel_test;

namespace {

// Counts the paint events that reach a widget.
class paint_counter : public QObject
{
public:
    // Counts up from construction and is never reset here, so a test sets it to 0 once the earlier
    // paints have been delivered.
    int paints = 0;
    // Returning false lets the event go on to the widget, so the counter watches the painting
    // without suppressing it.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A widget's update() only posts a paint event, and handling one event can post more. Several
// passes of the event loop deliver these before a count is read. The number of passes is fixed, so
// nothing here waits for time to elapse.
void settle()
{
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

} // namespace

// QtTest runs each slot ending in _data first, then calls the slot of the same name once per row.
// The tests write to program globals such as click_count, net_highlight and the grid settings, so
// init resets that state before every row and none may rely on what another left behind.
class test_tool_modes : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void cursor_and_drag_mode_per_tool_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("shape");
        QTest::newRow("select") << 0 << int(Qt::ArrowCursor);
        QTest::newRow("node edit") << 1 << int(Qt::CrossCursor);
        QTest::newRow("zoom") << 2 << int(Qt::BitmapCursor);
        QTest::newRow("hand") << 3 << int(Qt::OpenHandCursor);
        QTest::newRow("connection") << 4 << int(Qt::CrossCursor);
        QTest::newRow("text") << 9 << int(Qt::CrossCursor);
        QTest::newRow("ruler") << 15 << int(Qt::CrossCursor);
        QTest::newRow("ground plane") << 18 << int(Qt::CrossCursor);
    }

    // In the hand row the second view_set_mode picks the tool that is already current, so that row
    // checks what the first call set up.
    void cursor_and_drag_mode_per_tool()
    {
        QFETCH(int, tool);
        QFETCH(int, shape);
        test_window window;
        document_fixture board(document_fixture::BOARD);
        board.view->view_set_mode(3); // start from the hand, so every row changes drag mode
        board.view->view_set_mode(quint8(tool));
        QCOMPARE(int(board.view->tool_mode), tool);
        QCOMPARE(int(board.view->viewport()->cursor().shape()), shape);
        QCOMPARE(board.view->dragMode(), tool == 3 ? QGraphicsView::ScrollHandDrag : QGraphicsView::NoDrag);
        // The fixture is a board, so only the board's memory follows the tool. The schematic one
        // stays at 0 in every row, which shows that the two kinds don't share a slot.
        QCOMPARE(int(window->last_tool_pcb), tool);
        QCOMPARE(int(window->last_tool_sch), 0);
        QCOMPARE(click_count, 0);
    }

    // A QCursor made of bitmaps holds two one-bit images, the picture and the mask. Set in both is
    // black, set in the mask alone is white, set in neither is transparent. The pattern writes
    // these as x, space and -. In row 1, column 3 is x (both bits), column 5 is a space (mask
    // only) and column 0 is - (neither).
    void zoom_cursor_is_the_magnifier()
    {
        document_fixture sheet(document_fixture::SHEET);
        const QCursor& c = sheet.view->zoom_cursor;
        // Row 8, column 8 of the pattern is a transparent pixel inside the lens, so the point
        // being zoomed stays visible.
        QCOMPARE(c.hotSpot(), QPoint(8, 8));
        const QImage image = c.bitmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage mask = c.mask(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(16, 16));
        const char* rows[16] = {
            "-----xxxx-------", "---xx    xx-----", "--x  xxxx  x----", "-x xx----xx x---",
            "-x x------x x---", "x x--------x x--", "x x--------x x--", "x x--------x x--",
            "x x--------x x--", "-x x------x x---", "-x xx----xx x---", "--x  xxxx   x---",
            "---xx    xxx x--", "-----xxxx---x x-", "-------------x x", "--------------x-"};
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const char c = rows[y][x];
                // A set bit of a QBitmap converts to black and a clear one to white, hence a dark
                // pixel means 1 in the picture and in the mask alike.
                const bool black = qGray(image.pixel(x, y)) < 128; // bit 1
                const bool opaque = qGray(mask.pixel(x, y)) < 128; // bit 1
                QCOMPARE(black, c == 'x');
                QCOMPARE(opaque, c != '-');
            }
        }
    }

    void choosing_the_current_tool_changes_nothing()
    {
        test_window window;
        document_fixture sheet(document_fixture::SHEET);
        sheet.view->view_set_mode(4);
        // These values are planted after the first switch to tool 4, because a real change of tool
        // would clear them. They survive only if the repeated choice returns before it cancels
        // anything.
        window->operation_in_progress = true;
        click_count = 3;
        sheet.view->adding_part = 1;
        sheet.view->view_set_mode(4);
        QVERIFY(window->operation_in_progress);
        QCOMPARE(click_count, 3);
        QCOMPARE(int(sheet.view->adding_part), 1);

        // Going from 4 to 5 is a real change, so the running operation is cancelled and the
        // sheet's remembered tool becomes 5.
        sheet.view->view_set_mode(5);
        QVERIFY(!window->operation_in_progress);
        QCOMPARE(click_count, 0);
        QCOMPARE(int(sheet.view->adding_part), 0);
        QCOMPARE(int(window->last_tool_sch), 5);
    }

    // The last column is the expected loss of selection. A wire target clears the selection when
    // node editing is left (1 to 0) but not between two drawing tools (4 to 5), so the outcome
    // depends on the tools as well as on the target.
    void edit_tools_drop_their_targets_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("deselects");
        // Entering or leaving node or component editing drops every target; the
        // selection goes only with a wire, a label or an outline under the cursor.
        QTest::newRow("leaving node edit on a wire") << 1 << 0 << "wire" << true;
        QTest::newRow("leaving node edit on an outline") << 1 << 4 << "poly" << true;
        QTest::newRow("leaving node edit on a node") << 1 << 0 << "node" << false;
        QTest::newRow("leaving component edit on a pad") << 17 << 0 << "pad" << false;
        QTest::newRow("leaving component edit on a value") << 17 << 0 << "value" << true;
        QTest::newRow("entering component edit") << 0 << 17 << "ident" << true;
        QTest::newRow("node edit to component edit") << 1 << 17 << "node" << false;
        // Any other change of tool cancels, which drops the targets too.
        QTest::newRow("between drawing tools") << 4 << 5 << "wire" << false;
    }

    void edit_tools_drop_their_targets()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, target);
        QFETCH(bool, deselects);
        test_window window;
        document_fixture board(document_fixture::BOARD);
        myGraphicsView* v = board.view;
        // The starting tool comes first: switching to it after the targets were set would already
        // drop them.
        v->view_set_mode(quint8(from));
        object_data* track = board.wire(board.node(0, 0), board.node(10000, 0), LAYER_COPPER_TOP, 1000);
        object_data* other = board.object(OBJ_POLYLINE, LAYER_SILK_TOP);
        other->set_selected(1, active_view);
        myComponent* c = board.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
        object_data* pad = board.pad(c, board.node(50000, 0), 1, 6000, 4000, 3000);
        // Only the component is selected here. The later check of pad->selected relies on the
        // selection being passed on to the component's pad.
        c->set_selected(1, active_view);
        if (target == QLatin1String("wire")) v->edit_wire = track;
        if (target == QLatin1String("poly")) v->edit_poly = other;
        if (target == QLatin1String("pad")) v->edit_pad = pad;
        if (target == QLatin1String("ident")) v->edit_ident = other;
        if (target == QLatin1String("value")) v->edit_value = other;
        if (target == QLatin1String("node")) v->edit_node = track->node1;
        // Non-zero values, so that the zeros expected afterwards can only come from the switch.
        v->edit_on_vertex = 1;
        v->edit_vertex = 2;

        v->view_set_mode(quint8(to));
        // Each row sets one target, yet all six are checked, since a switch must leave none behind
        // whichever was set.
        QVERIFY(!v->edit_wire && !v->edit_node && !v->edit_ident && !v->edit_value && !v->edit_pad &&
                !v->edit_poly);
        QCOMPARE(int(v->edit_on_vertex), 0);
        QCOMPARE(v->edit_vertex, 0);
        // An object and a component were both selected, so each list is empty exactly when the row
        // expects deselection. The two flags below confirm that the records themselves agree with
        // the lists.
        QCOMPARE(v->selected_objects.isEmpty(), deselects);
        QCOMPARE(v->selected_components.isEmpty(), deselects);
        QCOMPARE(int(other->selected), deselects ? 0 : 1);
        QCOMPARE(int(pad->selected), deselects ? 0 : 1);
    }

    // Cancel, undo and redo forget what was under the cursor: the record may have left
    // the document with the step, and a press must not find it again.
    void cancel_undo_and_redo_forget_the_edit_targets_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("escape") << "escape";
        QTest::newRow("undo") << "undo";
        QTest::newRow("redo") << "redo";
    }

    void cancel_undo_and_redo_forget_the_edit_targets()
    {
        QFETCH(QString, path);
        test_window window;
        open_project(window.window, {DOCUMENT_BOARD});
        myGraphicsView* v = active_view;
        QVERIFY(v);
        v->view_set_mode(TOOL_EDIT_NODE);
        object_data* track = add_wire(v, LAYER_COPPER_TOP);
        object_data* outline = add_object(v, OBJ_POLYLINE, LAYER_SILK_TOP);
        myComponent* c = add_component(v, OBJ_PAD, LAYER_COPPER_TOP);
        edit(v);
        // Redo needs a step that has been undone. That undo happens before the targets are
        // planted, so their clearing can be credited to the redo alone.
        if (path == QLatin1String("redo")) {
            v->undo_stack.undo();
            QVERIFY(v->undo_stack.canRedo());
        }
        v->edit_wire = track;
        v->edit_node = track->node2;
        v->edit_poly = outline;
        v->edit_on_vertex = 1;
        v->edit_vertex = 1;
        v->edit_ident = outline;
        v->edit_value = outline;
        v->edit_pad = c->objects.first();

        // Taken after the preparatory undo of the redo row. Undo must then move the index back by
        // one and redo forward by one, which proves that the action really ran a step and did not
        // just clear the targets.
        const int index = v->undo_stack.index();
        if (path == QLatin1String("cancel")) {
            v->view_cancel();
        } else if (path == QLatin1String("escape")) {
            window->action_escape->trigger();
        } else if (path == QLatin1String("undo")) {
            QVERIFY(window->action_undo->isEnabled());
            window->action_undo->trigger();
            QCOMPARE(v->undo_stack.index(), index - 1);
        } else {
            QVERIFY(window->action_redo->isEnabled());
            window->action_redo->trigger();
            QCOMPARE(v->undo_stack.index(), index + 1);
        }
        QVERIFY(!v->edit_wire);
        QVERIFY(!v->edit_node);
        QVERIFY(!v->edit_poly);
        QVERIFY(!v->edit_ident);
        QVERIFY(!v->edit_value);
        QVERIFY(!v->edit_pad);
        QCOMPARE(int(v->edit_on_vertex), 0);
        QCOMPARE(v->edit_vertex, 0);
        QCOMPARE(int(v->tool_mode), int(TOOL_EDIT_NODE)); // the tool stays
    }

    // The flag says whether cancelling puts the moving marks of objects and nodes back to 0. Tools
    // 0, 1, 17 and 13 do so, and the other four leave the marks alone.
    void cancel_per_tool_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("resets_moving");
        for (int tool : {0, 1, 17, 13})
            QTest::newRow(qPrintable(QStringLiteral("moving %1").arg(tool))) << tool << true;
        for (int tool : {2, 4, 9, 15})
            QTest::newRow(qPrintable(QStringLiteral("tool %1").arg(tool))) << tool << false;
    }

    void cancel_per_tool()
    {
        QFETCH(int, tool);
        QFETCH(bool, resets_moving);
        test_window window;
        document_fixture board(document_fixture::BOARD);
        myGraphicsView* v = board.view;
        v->view_set_mode(quint8(tool));
        node_data* n = board.node(0, 0);
        object_data* track = board.wire(n, board.node(10000, 0), LAYER_COPPER_TOP, 1000);
        // All state is planted after the tool is chosen, since a change of tool cancels and would
        // wipe part of it. Each value is the opposite of what a clearing cancel leaves, so an
        // untouched field can be told from a reset one.
        track->moving = 1;
        n->moving = 1;
        // Without this flag view_cancel leaves the click count and the tool as they are, and the
        // checks below would fail.
        window->operation_in_progress = true;
        click_count = 2;
        v->adding_part = 1;
        net_highlight = 1;
        dynamic_ratsnest.on = 1;
        v->ratsnest_dirty = 0;
        v->ruler_label->show();
        window->status_bar->showMessage(QStringLiteral("Placing"));

        v->view_cancel();

        QVERIFY(!window->operation_in_progress);
        QCOMPARE(click_count, 0);
        QCOMPARE(int(v->adding_part), 0);
        QVERIFY(window->status_bar->currentMessage().isEmpty());
        QCOMPARE(int(track->moving), resets_moving ? 0 : 1);
        QCOMPARE(int(n->moving), resets_moving ? 0 : 1);
        // Ending a connection (tool 4) turns off the net highlight and the dynamic ratsnest and
        // marks the ratsnest for rebuilding, so its dirty flag goes from 0 to 1. Under every other
        // tool in the table these three keep their planted values.
        QCOMPARE(int(net_highlight), tool == 4 ? 0 : 1);
        QCOMPARE(int(dynamic_ratsnest.on), tool == 4 ? 0 : 1);
        QCOMPARE(int(v->ratsnest_dirty), tool == 4 ? 1 : 0);
        // The view is never shown in this test, so isVisible would be false throughout. isHidden
        // reports the label's own explicit state and can tell that only the ruler's cancel hid it.
        QCOMPARE(v->ruler_label->isHidden(), tool == 15);
        if (tool == 13) {
            // Placing ends in the select tool, which becomes the tool of boards.
            QCOMPARE(int(v->tool_mode), 0);
            QCOMPARE(int(window->last_tool_pcb), 0);
            QCOMPARE(int(v->viewport()->cursor().shape()), int(Qt::ArrowCursor));
        } else {
            QCOMPARE(int(v->tool_mode), tool);
        }
    }

    void cancelling_a_connection_closes_its_macro_and_frees_the_rubber_band()
    {
        // The leak check compares counts of live records, which means nothing in a build that
        // doesn't count them.
        if (!live_counters_enabled()) QSKIP("built without live counters");
        test_window window;
        document_fixture board(document_fixture::BOARD);
        myGraphicsView* v = board.view;
        v->view_set_mode(4);
        // Taken before the pending wire is allocated, so equal counts after the cancel require
        // that wire to have been deleted, not merely forgotten.
        const live_counts before = live_now();
        v->pending_wire = new object_data(OBJ_WIRE);
        v->undo_stack.beginMacro(QStringLiteral("Insert Wire"));
        v->undo_stack.push(new QUndoCommand(QStringLiteral("segment")));
        // The view's own note that beginMacro still awaits its endMacro. It is set by hand to
        // match the stack, and the cancel closes the macro and clears it.
        v->route_macro_open = 1;
        QVERIFY(!v->undo_stack.canUndo()); // a macro is being composed
        window->operation_in_progress = true;

        v->view_cancel();
        QVERIFY(v->undo_stack.canUndo());
        QCOMPARE(v->undo_stack.undoText(), QStringLiteral("Insert Wire"));
        QCOMPARE(int(v->route_macro_open), 0);
        QVERIFY(!v->pending_wire);
        QCOMPARE(live_now(), before);

        // A second cancel has no macro left to close.
        window->operation_in_progress = true;
        // The flag is 0 by now, so this cancel must leave the stack at the single command that the
        // closed macro became.
        v->view_cancel();
        QCOMPARE(v->undo_stack.count(), 1);
    }

    // No operation is marked as running, so tool 13 stays current and the click count stays at 4,
    // whereas cancelling a running placement returns to tool 0 and zeroes the count. The adding
    // flag and the status message go in either case.
    void cancel_with_nothing_running_only_clears_the_adding_flag()
    {
        test_window window;
        document_fixture sheet(document_fixture::SHEET);
        sheet.view->view_set_mode(13);
        sheet.view->adding_part = 1;
        click_count = 4;
        window->status_bar->showMessage(QStringLiteral("Placing"));
        sheet.view->view_cancel();
        QCOMPARE(int(sheet.view->tool_mode), 13);
        QCOMPARE(click_count, 4);
        QCOMPARE(int(sheet.view->adding_part), 0);
        QVERIFY(window->status_bar->currentMessage().isEmpty());
    }

    void restore_mode_takes_the_tool_of_the_kind()
    {
        test_window window;
        document_fixture sheet(document_fixture::SHEET);
        document_fixture board(document_fixture::BOARD);
        // Two different values, so a view that read the other kind's slot would end up in the
        // wrong tool.
        window->last_tool_sch = 9;
        window->last_tool_pcb = 18;
        sheet.view->view_restore_mode();
        QCOMPARE(int(sheet.view->tool_mode), 9);
        QVERIFY(window->action_text->isChecked());
        board.view->view_restore_mode();
        QCOMPARE(int(board.view->tool_mode), 18);
        // The ground plane is shown as the polygon tool.
        QVERIFY(window->action_polygon->isChecked());
        QVERIFY(!window->action_ground_plane->isChecked());
        // The add tool has no action: the checked one stays.
        window->last_tool_pcb = 13;
        board.view->view_restore_mode();
        QCOMPARE(int(board.view->tool_mode), 13);
        QVERIFY(window->action_polygon->isChecked());
        // Cancelling the placing returns to the select tool and checks it.
        window->operation_in_progress = true;
        board.view->view_cancel();
        QCOMPARE(int(board.view->tool_mode), 0);
        QVERIFY(window->action_select->isChecked());
        // Without a main window (the part preview) the select tool is the only memory.
        main_window = nullptr;
        // Created with main_window already null, so the view has no remembered tool to read: it is
        // put in tool 5 and restoring still gives 0.
        document_fixture lone(document_fixture::SHEET);
        lone.view->view_set_mode(5);
        lone.view->view_restore_mode();
        QCOMPARE(int(lone.view->tool_mode), 0);
        // The fixtures and the window are destroyed after this line, with the global pointing at
        // the live window again.
        main_window = window.window;
    }

    void a_fractional_board_grid_repaints_on_every_tool_change()
    {
        test_window window;
        document_fixture board(document_fixture::BOARD);
        myGraphicsView* v = board.view;
        v->resize(400, 300);
        v->show();
        // A widget that isn't on screen gets no paint events, and the counts of 0 below would then
        // prove nothing.
        QVERIFY(QTest::qWaitForWindowExposed(v));
        paint_counter counter;
        // A graphics view draws its scene on the viewport, so the filter sits there and not on the
        // view.
        v->viewport()->installEventFilter(&counter);

        pcb_grid_thou = 1;
        pcb_grid_size = 50.0;
        settle();
        // Drops the paints caused by showing the window and by settling, leaving only those of the
        // tool changes.
        counter.paints = 0;
        v->view_set_mode(4);
        v->view_set_mode(5);
        settle();
        QCOMPARE(counter.paints, 0);

        pcb_grid_thou = 0;
        pcb_grid_size = 0.5;
        // The tool was 5, so this is a real change. Choosing the current tool again would be
        // ignored and no repaint would follow even with the grid at 0.5.
        v->view_set_mode(4);
        settle();
        QVERIFY(counter.paints > 0);

        // The set-origin tool repaints whatever the grid.
        pcb_grid_thou = 1;
        // Back to the whole-number grid that caused no repaint above, so a paint now can only be
        // due to the tool.
        pcb_grid_size = 50.0;
        counter.paints = 0;
        v->view_set_mode(14);
        settle();
        QVERIFY(counter.paints > 0);
        // The counter is declared after the board and so is destroyed before it. The filter is
        // taken off while both still exist.
        v->viewport()->removeEventFilter(&counter);
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated meta-object code is
// included below, after the full definition. QtTest finds the private slots through that
// meta-object.
OSTREL_TEST_MAIN(test_tool_modes)
#include "test_tool_modes.moc"
