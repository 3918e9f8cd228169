// The window's commands that act on the current graphic document itself: panning and
// zooming by key, the ground planes' sketch mode and the end of a connection; with
// nothing open or an Info document current they leave everything as it was.
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/document_kind.h"

#include <QAction>
#include <QScrollBar>
#include <QTabWidget>
#include <QUndoCommand>

using namespace ostrel_test;

namespace {

QList<QAction*> key_actions(win_main* w)
{
    return {w->action_pan_up,    w->action_pan_down, w->action_pan_left,
            w->action_pan_right, w->action_zoom_in,  w->action_zoom_out};
}

struct view_place
{
    double scale;
    int h;
    int v;
    bool operator==(const view_place& o) const { return scale == o.scale && h == o.h && v == o.v; }
};

view_place place_of(myGraphicsView* view)
{
    return {view->view_scale(), view->horizontalScrollBar()->value(), view->verticalScrollBar()->value()};
}

} // namespace

class test_view_keys : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void keys_pan_and_zoom_the_current_sheet()
    {
        test_window w;
        w->resize(900, 700);
        w->show();
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_INFO});
        myGraphicsView* sheet = active_view;
        sheet->view_zoom_default();
        QScrollBar* v = sheet->verticalScrollBar();
        QScrollBar* h = sheet->horizontalScrollBar();

        const double scale = sheet->view_scale();
        w->action_zoom_in->trigger();
        QVERIFY(qAbs(sheet->view_scale() - scale * 1.25) < 1e-12);
        w->action_zoom_out->trigger();
        QVERIFY(qAbs(sheet->view_scale() - scale) < 1e-12);

        const int v0 = v->value();
        const int h0 = h->value();
        w->action_pan_down->trigger();
        QCOMPARE(v->value(), v0 + v->pageStep() / 10);
        w->action_pan_up->trigger();
        QCOMPARE(v->value(), v0);
        w->action_pan_right->trigger();
        QCOMPARE(h->value(), h0 + h->pageStep() / 10);
        w->action_pan_left->trigger();
        QCOMPARE(h->value(), h0);

        // With the Info document current, the sheet behind it stays where it is.
        w->document_tabs->setCurrentIndex(1);
        QCOMPARE(active_view, sheet);
        const view_place before = place_of(sheet);
        for (QAction* a : key_actions(w.window)) a->trigger();
        QVERIFY(place_of(sheet) == before);
    }

    void keys_and_commands_without_a_graphic_document()
    {
        test_window w;
        for (QAction* a : key_actions(w.window)) a->trigger();
        w->edit_ground_planes_sketch_mode_on();
        w->connection_exit();
        // A project of Info documents only.
        open_project(w.window, {DOCUMENT_INFO});
        QVERIFY(!active_view);
        for (QAction* a : key_actions(w.window)) a->trigger();
        w->edit_ground_planes_sketch_mode_on();
        w->operation_in_progress = true;
        w->connection_exit();
        w->edit_undo();
        w->edit_redo();
        QVERIFY(!active_view);
    }

    void sketch_mode_of_the_board()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD, DOCUMENT_INFO});
        w->document_tabs->setCurrentIndex(1);
        board_view->ground_plane_sketch_mode = 0;
        w->change_selection();
        QVERIFY(w->action_sketch_mode->isEnabled());
        w->action_sketch_mode->trigger();
        QCOMPARE(board_view->ground_plane_sketch_mode, quint8(1));
        QVERIFY(board_view->updatesEnabled());
        QVERIFY(!w->action_sketch_mode->isEnabled());

        // Not from behind an Info document.
        board_view->ground_plane_sketch_mode = 0;
        w->document_tabs->setCurrentIndex(2);
        w->edit_ground_planes_sketch_mode_on();
        QCOMPARE(board_view->ground_plane_sketch_mode, quint8(0));
    }

    // Exit of the routing menu: highlight and dynamic ratsnest off, the connection
    // ended with its macro closed.
    void connection_exit_ends_the_connection()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        myGraphicsView* board = active_view;
        board->view_set_mode(TOOL_CONNECTION);
        w->operation_in_progress = true;
        board->undo_stack.beginMacro(QStringLiteral("Insert Wire"));
        board->route_macro_open = 1;
        net_highlight = 1;
        dynamic_ratsnest.on = 1;

        w->action_connection_exit->trigger();
        QCOMPARE(net_highlight, quint8(0));
        QCOMPARE(dynamic_ratsnest.on, quint8(0));
        QVERIFY(!w->operation_in_progress);
        QCOMPARE(board->route_macro_open, quint8(0));
        // No macro open any more: a stack composing one can't undo.
        board->undo_stack.push(new QUndoCommand(QStringLiteral("Next")));
        QVERIFY(board->undo_stack.canUndo());
    }
};

OSTREL_TEST_MAIN(test_view_keys)
#include "test_view_keys.moc"
