// Choosing the editing tool of the current document, and the two editing modes that
// hold across documents (Drag or Move Mode, node editing on all or on the active layer).
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_documents.h"
#include "support/window_texts.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/tables.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

using namespace ostrel_test;

namespace {

struct tool_slot
{
    const char* name;
    void (win_main::*slot)();
    quint8 tool;
};

// The tool number is written out because it is not the row index: 13 does not occur, so Set Origin
// in row 13 has tool 14, and the rows after it are one ahead as well.
const tool_slot tool_slots[] = {
    {"Select", &win_main::actions_select, 0},
    {"Node Edit", &win_main::actions_edit_node, 1},
    {"Zoom", &win_main::actions_zoom, 2},
    {"Hand", &win_main::actions_hand, 3},
    {"Insert Wire", &win_main::actions_connection, 4},
    {"Insert Polyline", &win_main::actions_polyline, 5},
    {"Insert Polygon", &win_main::actions_polygon, 6},
    {"Insert Circle", &win_main::actions_circle, 7},
    {"Insert Rectangle", &win_main::actions_rectangle, 8},
    {"Insert Text", &win_main::actions_text, 9},
    {"Insert Pin", &win_main::actions_pin, 10},
    {"Insert Pad/Via", &win_main::actions_padvia, 11},
    {"Insert Module Port", &win_main::actions_port, 12},
    {"Set Origin", &win_main::actions_set_origin, 14},
    {"Ruler", &win_main::actions_ruler, 15},
    {"Insert Power", &win_main::actions_add_power, 16},
    {"Component Edit", &win_main::actions_edit_component, 17},
    {"Ground Plane", &win_main::actions_ground_plane, 18},
};

// The tool bar creates the button for the action itself, so it is reached through the action. The
// result is null if the bar holds no QToolButton for it.
QToolButton* select_button(win_main* w)
{
    return qobject_cast<QToolButton*>(w->drawing_tool_bar->widgetForAction(w->action_select));
}

} // namespace

class test_tool_selection : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before each test and each data row. The modes are globals that outlive a window,
        // and the tests below count on drag_mode being 1 at the start.
        reset_program_state();
        settings_store().clear();
    }

    void each_tool_command_selects_its_tool_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(sizeof tool_slots / sizeof tool_slots[0]); ++i)
            QTest::newRow(tool_slots[i].name) << i;
    }

    void each_tool_command_selects_its_tool()
    {
        QFETCH(int, row);
        const tool_slot& t = tool_slots[row];
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        (w.window->*t.slot)();
        // The slot was called directly, so the state of a menu entry plays no part. The number
        // must reach the view and also last_tool_pcb, which belongs to the window and not to the
        // document.
        QCOMPARE(active_view->tool_mode, t.tool);
        QCOMPARE(w->last_tool_pcb, t.tool);
    }

    void the_tool_already_chosen_does_not_end_the_operation()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        w->action_wire->trigger();
        QCOMPARE(active_view->tool_mode, quint8(TOOL_CONNECTION));
        // Set by hand in place of a line being drawn. Choosing Wire again must leave it running,
        // while Polyline, another tool, must end it.
        w->operation_in_progress = true;
        w->action_wire->trigger();
        QVERIFY(w->operation_in_progress);
        w->action_polyline->trigger();
        QVERIFY(!w->operation_in_progress);
        QCOMPARE(active_view->tool_mode, quint8(TOOL_POLYLINE));
        QVERIFY(w->action_polyline->isChecked());
    }

    void space_toggles_drag_and_move_mode()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        QCOMPARE(select_button(w.window)->menu(), w->drag_move_menu);

        // drag_mode is 1 for Drag and 0 for Move. It starts at 1, so the first trigger gives 0 and
        // the second gives 1; the check marks and the cursor icon must follow each time.
        w->action_select_spacebar->trigger();
        QCOMPARE(drag_mode, quint8(0));
        QVERIFY(w->action_move_mode->isChecked() && !w->action_drag_mode->isChecked());
        QVERIFY(shows(w->action_select->icon(), ":/Resources/cursor_red.png"));

        w->action_select_spacebar->trigger();
        QCOMPARE(drag_mode, quint8(1));
        QVERIFY(w->action_drag_mode->isChecked() && !w->action_move_mode->isChecked());
        QVERIFY(shows(w->action_select->icon(), ":/Resources/cursor_blue.png"));

        // The menu entries themselves.
        w->action_move_mode->trigger();
        QCOMPARE(drag_mode, quint8(0));
        w->action_drag_mode->trigger();
        QCOMPARE(drag_mode, quint8(1));
        QVERIFY(shows(w->action_select->icon(), ":/Resources/cursor_blue.png"));
    }

    void space_is_a_window_key()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        w->show();
        w->activateWindow();
        // Qt matches shortcuts only for the active window, so the key presses have to wait until
        // this one is.
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        QTest::keyClick(w.window, Qt::Key_Space);
        QCOMPARE(drag_mode, quint8(0));
        QTest::keyClick(w.window, Qt::Key_Space);
        QCOMPARE(drag_mode, quint8(1));
    }

    void modes_hold_while_a_selection_moves()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        QCOMPARE(active_view->tool_mode, quint8(TOOL_SELECT));
        // With the Select tool, a running operation is a selection being moved, and changing the
        // mode halfway is refused: drag_mode stays 1.
        w->operation_in_progress = true;
        w->action_select_spacebar->trigger();
        QCOMPARE(drag_mode, quint8(1));
        // Chosen from the menu: refused, and the menu shows the mode that holds.
        w->action_move_mode->trigger();
        // Triggering a checkable action moves its check mark before the slot runs, so a refusal
        // has to put the mark back on Drag.
        QCOMPARE(drag_mode, quint8(1));
        QVERIFY(w->action_drag_mode->isChecked() && !w->action_move_mode->isChecked());
        QVERIFY(shows(w->action_select->icon(), ":/Resources/cursor_blue.png"));

        // Another tool's operation does not hold the modes.
        w->operation_in_progress = false;
        // The tool is changed while no operation is running, then the flag is raised again. With
        // the wire tool, the same trigger takes drag_mode from 1 to 0.
        w->actions_connection();
        w->operation_in_progress = true;
        w->action_select_spacebar->trigger();
        QCOMPARE(drag_mode, quint8(0));
        w->operation_in_progress = false;
    }

    void node_edit_layers_show_on_boards_only()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        w->document_tabs->setCurrentIndex(1);
        w->action_active_layer->trigger();
        QCOMPARE(all_layers_edit, quint8(0));
        QVERIFY(w->action_active_layer->isChecked() && !w->action_all_layers->isChecked());
        QVERIFY(shows(w->action_edit_node->icon(), ":/Resources/chart_line2.png"));

        // On the sheet all_layers_edit stays 0 and only the icon changes. Returning to the board
        // shows the mode again without choosing it anew.
        w->document_tabs->setCurrentIndex(0);
        QVERIFY(shows(w->action_edit_node->icon(), ":/Resources/chart_line.png"));
        QCOMPARE(all_layers_edit, quint8(0));
        w->document_tabs->setCurrentIndex(1);
        QVERIFY(shows(w->action_edit_node->icon(), ":/Resources/chart_line2.png"));

        w->action_all_layers->trigger();
        QCOMPARE(all_layers_edit, quint8(1));
        QVERIFY(shows(w->action_edit_node->icon(), ":/Resources/chart_line.png"));
    }

    void nothing_open_or_an_info_document_current()
    {
        test_window w;
        w->actions_escape();
        w->actions_zoom_to_all();
        w->actions_connection();
        // Without a document the modes change freely.
        w->mainwindow_select_spacebar();
        QCOMPARE(drag_mode, quint8(0));
        w->mainwindow_select_spacebar();

        open_project(w.window, {DOCUMENT_INFO});
        // An Info document leaves active_view null, and each command below must cope with that.
        // The layer mode is global and still changes to 0.
        QVERIFY(!active_view);
        w->actions_escape();
        w->actions_zoom_to_all();
        w->actions_select();
        w->actions_edit_node_active_layer();
        QCOMPARE(all_layers_edit, quint8(0));
        w->close_all_documents();

        // An Info document in front of a sheet whose line is being drawn: Escape and
        // the tool commands leave the sheet alone.
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_INFO});
        // Kept now, while the sheet is current, because active_view follows the current tab.
        myGraphicsView* sheet = active_view;
        w->actions_polyline();
        w->document_tabs->setCurrentIndex(1);
        // Raised only after the tab change, since changing documents ends a running operation and
        // would clear the flag.
        w->operation_in_progress = true;
        w->actions_escape();
        w->actions_select();
        QVERIFY(w->operation_in_progress);
        QCOMPARE(sheet->tool_mode, quint8(TOOL_POLYLINE));
        w->operation_in_progress = false;
    }

    void escape_ends_the_running_operation()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        w->actions_ruler();
        w->operation_in_progress = true;
        // Escape drops the operation but not the tool: the ruler stays chosen.
        w->actions_escape();
        QVERIFY(!w->operation_in_progress);
        QCOMPARE(active_view->tool_mode, quint8(TOOL_RULER));
    }

    void a_document_resumes_the_tool_of_its_kind()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD, DOCUMENT_SCHEMATIC, DOCUMENT_INFO});
        // The tool is remembered by kind, not by document. Tab 2 never has one chosen, yet it
        // takes Text from tab 0; neither the Pad/Via chosen on the board nor the visit to the Info
        // tab in between disturbs that.
        w->actions_text();
        w->document_tabs->setCurrentIndex(1);
        w->actions_padvia();
        w->document_tabs->setCurrentIndex(3);
        w->document_tabs->setCurrentIndex(2);
        // The last tool of any sheet, in another sheet.
        QCOMPARE(tab_view(w.window, 2)->tool_mode, quint8(TOOL_TEXT));
        QVERIFY(w->action_text->isChecked());
        w->document_tabs->setCurrentIndex(1);
        QCOMPARE(board_view->tool_mode, quint8(TOOL_PADVIA));
        QVERIFY(w->action_padvia->isChecked());
    }

    void switching_documents_ends_the_routing_in_the_one_left()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD, DOCUMENT_SCHEMATIC});
        w->actions_connection();
        // Stands for a route in progress: an open undo macro and the flag that records it. Leaving
        // the board must end both, as QUndoStack adds each command pushed later to an open macro
        // and cannot undo until it is closed.
        board_view->undo_stack.beginMacro(QStringLiteral("Insert Wire"));
        board_view->route_macro_open = 1;
        w->operation_in_progress = true;
        w->document_tabs->setCurrentIndex(1);
        QVERIFY(!w->operation_in_progress);
        QVERIFY(!board_view->route_macro_open);
        QCOMPARE(active_view, schematic_views.first());
    }
};

OSTREL_TEST_MAIN(test_tool_selection)
#include "test_tool_selection.moc"
