// The window's undo and redo of a graphic document: the running operation ends first
// (a connection's open macro with it), updates are off and nothing is selected while the
// step runs, one step is taken, and afterwards exactly what the step selected is.
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/commands/commands.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QTabWidget>

namespace {

// What the view looked like while a step ran.
struct step_seen
{
    bool updates = true;
    int selected = -1;
    bool operation = true;
    bool active = false;
};

class probe : public QUndoCommand
{
public:
    probe(myGraphicsView* v, object_data* o, step_seen* s) : view(v), object(o), seen(s) {}
    void undo() override { look(); }
    void redo() override { look(); }

private:
    void look()
    {
        seen->updates = view->updatesEnabled();
        seen->selected =
            view->selected_objects.size() + view->selected_components.size() + view->selected_nodes.size();
        seen->operation = main_window->operation_in_progress;
        seen->active = active_view == view;
        object->set_selected(1, active_view);
    }
    myGraphicsView* view;
    object_data* object;
    step_seen* seen;
};

} // namespace

class test_win_main_undo : public QObject
{
    Q_OBJECT

private slots:
    void init() { ostrel_test::reset_program_state(); }

    void a_step_runs_on_a_quiet_view_data()
    {
        QTest::addColumn<bool>("undo");
        QTest::newRow("undo") << true;
        QTest::newRow("redo") << false;
    }
    void a_step_runs_on_a_quiet_view()
    {
        QFETCH(bool, undo);
        ostrel_test::test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_BOARD});
        myGraphicsView* v = active_view;
        object_data* other = ostrel_test::add_object(v, OBJ_TEXT, LAYER_SILK_TOP);
        object_data* target = ostrel_test::add_object(v, OBJ_TEXT, LAYER_SILK_TOP);
        step_seen seen;
        v->undo_stack.push(new probe(v, target, &seen));
        if (!undo) v->undo_stack.undo();
        target->set_selected(0, active_view);
        other->set_selected(1, active_view);
        v->selected_nodes.append(ostrel_test::add_node(v, 0, 0));
        w->operation_in_progress = true;

        if (undo)
            w->edit_undo();
        else
            w->edit_redo();
        QVERIFY(!seen.updates);
        QCOMPARE(seen.selected, 0);
        QVERIFY(!seen.operation);
        QVERIFY(seen.active);
        QVERIFY(v->updatesEnabled());
        QCOMPARE(v->selected_objects, QList<object_data*>({target}));
        QVERIFY(!other->selected);
        QCOMPARE(v->undo_stack.index(), undo ? 0 : 1);
    }

    // A connection being routed has its macro open; the undo closes it first and takes
    // back the whole connection.
    void undo_during_a_connection_takes_back_the_connection()
    {
        ostrel_test::test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* v = active_view;
        w->set_tool(TOOL_CONNECTION);
        v->undo_stack.beginMacro(QStringLiteral("Insert Wire"));
        v->route_macro_open = 1;
        w->operation_in_progress = true;
        node_data* a = node_new();
        node_data* b = node_new();
        b->point = QPoint(10000, 0);
        v->undo_stack.push(new add_node(a));
        v->undo_stack.push(new add_node(b));
        object_data* wire = new object_data(OBJ_WIRE);
        wire->layerfrom = wire->layerto = LAYER_WIRE;
        wire->node1 = a;
        wire->node2 = b;
        v->undo_stack.push(new add_object(wire));
        CHECK_DOCUMENT(v);

        w->edit_undo();
        QVERIFY(!v->route_macro_open);
        QCOMPARE(v->undo_stack.count(), 1);
        QCOMPARE(v->undo_stack.index(), 0);
        QVERIFY(v->nodes.isEmpty());
        QCOMPARE(v->scene->object_count(), 0);
        CHECK_DOCUMENT(v);
        w->edit_redo();
        QCOMPARE(v->nodes.size(), 2);
        QCOMPARE(v->selected_objects, QList<object_data*>({wire}));
        CHECK_DOCUMENT(v);
    }
};

OSTREL_TEST_MAIN(test_win_main_undo)
#include "test_win_main_undo.moc"
