// Moving, deleting and node editing as the user does them: mouse events sent to the
// viewport of a window's document, the window's own actions and menus, the document
// checked after every step and every undo and redo, and nothing left alive afterwards.
// A symbol dragged with its wires in both modes, a Move-mode drag brought back to where
// it started, a polygon vertex and an ident label dragged, a mixed selection made with
// the rubber band and deleted or cut, a node inserted and deleted through the node-edit
// menu.
#include "support/command_fixtures.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/mouse_events.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/commands/commands.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "editor/view_paint_state.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QAction>
#include <QMenu>

using namespace ostrel_test;

namespace {

// A project of one document of the kind, 1 pixel for 100 units, the scene's origin in
// the middle of the view.
struct mouse_document
{
    test_window w;
    myGraphicsView* v = nullptr;
    explicit mouse_document(int kind)
    {
        vector_font_dir = source_path(QStringLiteral("Internal_Vector_Font"));
        w->load_vector_font();
        open_project(w.window, {kind});
        v = tab_view(w.window, 0);
        set_hundredth_scale(v, false);
    }
};

// The press, two moves with the button held and the release of a drag from one scene
// point to another, hovered over first as the mouse gets there.
void drag_with_mouse(myGraphicsView* v, QPoint from, QPoint to)
{
    mouse_move(v, pixel_of(v, from.x(), from.y()));
    mouse_press(v, pixel_of(v, from.x(), from.y()));
    const QPoint half = (from + to) / 2;
    mouse_move(v, pixel_of(v, half.x(), half.y()), Qt::LeftButton);
    mouse_move(v, pixel_of(v, to.x(), to.y()), Qt::LeftButton);
    mouse_release(v, pixel_of(v, to.x(), to.y()));
}

// The first action of the menu with the text, clicked where the menu shows it.
bool click_menu_entry(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() != text) continue;
        const QRect place = menu->actionGeometry(action);
        if (place.isEmpty()) return false;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, place.center());
        return true;
    }
    return false;
}

} // namespace

class test_mouse_drag : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    // Pressed on its body and dragged: in Drag Mode the wires stay joined to the pins
    // and stretch to their unmoved far ends; in Move Mode they are cut loose at the
    // pins and stay where they were. Either way one step.
    void a_symbol_dragged_by_the_mouse_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("Drag Mode") << 1;
        QTest::newRow("Move Mode") << 0;
    }
    void a_symbol_dragged_by_the_mouse()
    {
        QFETCH(int, mode);
        const live_counts before = live_now();
        {
            mouse_document d(DOCUMENT_SCHEMATIC);
            myGraphicsView* v = d.v;
            document_fixture doc(v, v->scene);
            const symbol_with_wires s = add_symbol_with_wires(doc);
            bound_all(v);
            select_objects(v, {}, {s.u1});
            const QString original = document_dump(v, without_selection());
            drag_mode = quint8(mode);
            v->view_set_mode(TOOL_SELECT);

            mouse_move(v, pixel_of(v, 10000, 10000));
            mouse_press(v, pixel_of(v, 10000, 10000));
            QVERIFY(d.w->operation_in_progress);
            QVERIFY(s.n1->moving && s.n2->moving);
            mouse_move(v, pixel_of(v, 20000, 15000), Qt::LeftButton);
            mouse_move(v, pixel_of(v, 30000, 20000), Qt::LeftButton);
            QCOMPARE(move_offset, QPoint(20000, 10000));
            // In Move Mode the first step away cut the wires loose inside the open macro.
            QCOMPARE(bool(v->move_macro_open), mode == 0);
            mouse_release(v, pixel_of(v, 30000, 20000));
            QVERIFY(!d.w->operation_in_progress);
            QVERIFY(!v->move_macro_open);
            CHECK_DOCUMENT(v);

            QCOMPARE(v->undo_stack.count(), 1);
            QCOMPARE(v->undo_stack.text(0), mode ? QStringLiteral("Drag") : QStringLiteral("Move"));
            QCOMPARE(s.u1->anchorpoint, QPoint(30000, 20000));
            QCOMPARE(s.n1->point, QPoint(20000, 10000));
            QCOMPARE(s.n2->point, QPoint(20000, 30000));
            QCOMPARE(s.a->point, QPoint(-30000, 0));
            QCOMPARE(s.b->point, QPoint(-30000, 20000));
            if (mode) {
                QCOMPARE(s.n1->wires, QList<object_data*>({s.to_a}));
                QCOMPARE(s.n2->wires, QList<object_data*>({s.to_b}));
            } else {
                QVERIFY(s.n1->wires.isEmpty() && s.n2->wires.isEmpty());
                node_data* left = s.to_a->node1 == s.a ? s.to_a->node2 : s.to_a->node1;
                QCOMPARE(left->point, QPoint(0, 0));
            }
            for (object_data* o : v->scene->objects()) QVERIFY(!o->moving);
            QVERIFY(move_offset.isNull());
            check_undo_redo(v, original);
        }
        QCOMPARE(live_now(), before);
    }

    // A Move-mode drag that cut the wires loose and came back to the press: the release
    // closes the macro, the detach stays one step that can be undone, and the next
    // command is a step of its own.
    void a_move_brought_back_leaves_no_macro_open()
    {
        const live_counts before = live_now();
        {
            mouse_document d(DOCUMENT_SCHEMATIC);
            myGraphicsView* v = d.v;
            document_fixture doc(v, v->scene);
            const symbol_with_wires s = add_symbol_with_wires(doc);
            bound_all(v);
            select_objects(v, {}, {s.u1});
            const QString original = document_dump(v, without_selection());
            drag_mode = 0;
            v->view_set_mode(TOOL_SELECT);

            const QPoint press = pixel_of(v, 10000, 10000);
            mouse_move(v, press);
            mouse_press(v, press);
            mouse_move(v, pixel_of(v, 20000, 10000), Qt::LeftButton);
            QVERIFY(v->move_macro_open);
            QVERIFY(!v->undo_stack.canUndo());
            mouse_move(v, press, Qt::LeftButton);
            QVERIFY(move_offset.isNull());
            mouse_release(v, press);
            QVERIFY(!v->move_macro_open);
            QVERIFY(!d.w->operation_in_progress);
            CHECK_DOCUMENT(v);
            for (object_data* o : v->scene->objects()) QVERIFY(!o->moving);

            QVERIFY(v->undo_stack.canUndo());
            QCOMPARE(v->undo_stack.count(), 1);
            QCOMPARE(v->undo_stack.text(0), QStringLiteral("Move"));
            // Cut loose where they were: the symbol did not move.
            QCOMPARE(s.u1->anchorpoint, QPoint(10000, 10000));
            QVERIFY(s.n1->wires.isEmpty() && s.n2->wires.isEmpty());
            const QString detached = document_dump(v, without_selection());

            edit(v);
            QCOMPARE(v->undo_stack.count(), 2);
            undo_step(v);
            CHECK_DOCUMENT(v);
            COMPARE_DUMPS(detached, document_dump(v, without_selection()));
            undo_step(v);
            CHECK_DOCUMENT(v);
            COMPARE_DUMPS(original, document_dump(v, without_selection()));
            redo_step(v);
            CHECK_DOCUMENT(v);
            COMPARE_DUMPS(detached, document_dump(v, without_selection()));
        }
        QCOMPARE(live_now(), before);
    }

    // A handle that node or component editing finds under the cursor, dragged by the
    // mouse: one step with the tool's title, the handle moved by the drag.
    void a_dragged_handle_is_one_step_data()
    {
        QTest::addColumn<QString>("handle");
        QTest::newRow("polygon vertex") << QStringLiteral("vertex");
        QTest::newRow("ident label") << QStringLiteral("ident");
    }
    void a_dragged_handle_is_one_step()
    {
        QFETCH(QString, handle);
        const live_counts before = live_now();
        {
            mouse_document d(DOCUMENT_SCHEMATIC);
            myGraphicsView* v = d.v;
            document_fixture doc(v, v->scene);
            object_data* moved = nullptr;
            QPoint from;
            if (handle == QLatin1String("vertex")) {
                moved = doc.object(OBJ_POLYGON, LAYER_NORMAL);
                moved->points = {{0, 0}, {30000, 0}, {0, 20000}};
                moved->penwidth = 500;
                from = QPoint(30000, 0);
                v->view_set_mode(TOOL_EDIT_NODE);
            } else {
                myComponent* part =
                    doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("10k"));
                moved = doc.object(OBJ_IDENT, LAYER_NORMAL);
                moved->point1 = QPoint(10000, 10000);
                moved->font_height = 20;
                moved->textposition = POS_RIGHT;
                moved->text = QStringLiteral("R1");
                part->append_object(moved);
                v->view_set_mode(TOOL_EDIT_COMPONENT);
            }
            bound_all(v);
            if (handle == QLatin1String("ident")) {
                // A point of the label that its pick test hits.
                const QRect r = moved->display_rect(move_offset);
                for (int y = r.top(); y <= r.bottom() && from.isNull(); y += 100)
                    for (int x = r.left(); x <= r.right() && from.isNull(); x += 100)
                        if (moved->hit_test(x, y, pick_view_of(active_view))) from = QPoint(x, y);
                QVERIFY(!from.isNull());
            }
            const QString original = document_dump(v, without_selection());

            mouse_move(v, pixel_of(v, from.x(), from.y()));
            if (handle == QLatin1String("vertex")) {
                QCOMPARE(v->edit_poly, moved);
                QVERIFY(v->edit_on_vertex);
                QCOMPARE(v->edit_vertex, 1);
            } else {
                QCOMPARE(v->edit_ident, moved);
            }
            drag_with_mouse(v, from, from + QPoint(10000, 5000));
            QVERIFY(!d.w->operation_in_progress);
            QCOMPARE(v->undo_stack.count(), 1);
            QCOMPARE(v->undo_stack.text(0), handle == QLatin1String("vertex") ? QStringLiteral("Drag Node")
                                                                              : QStringLiteral("Drag Ident"));
            if (handle == QLatin1String("vertex"))
                QCOMPARE(moved->points, QVector<QPoint>({{0, 0}, {40000, 5000}, {0, 20000}}));
            else
                QCOMPARE(moved->point1, QPoint(20000, 15000));
            QVERIFY(!moved->moving);
            check_undo_redo(v, original);
        }
        QCOMPARE(live_now(), before);
    }

    // What the rubber band encloses: the symbol, the wire between its pin and the
    // junction, a text, and a free wire; the wire that leaves the band stays, its end at
    // the junction with it. Delete and Cut through the window's actions take it all in
    // one step that undo gives back.
    void a_rubber_band_selection_deleted_or_cut_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::newRow("Delete") << false;
        QTest::newRow("Cut") << true;
    }
    void a_rubber_band_selection_deleted_or_cut()
    {
        QFETCH(bool, cut);
        const live_counts before = live_now();
        {
            mouse_document d(DOCUMENT_SCHEMATIC);
            myGraphicsView* v = d.v;
            document_fixture doc(v, v->scene);
            myComponent* u1 =
                doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
            u1->anchorpoint = QPoint(0, 0);
            node_data* pin_node = doc.node(0, 0);
            doc.pin(u1, pin_node, 1, QStringLiteral("A"), POS_LEFT);
            object_data* body = doc.object(OBJ_RECTANGLE, LAYER_NORMAL);
            body->point1 = QPoint(0, -5000);
            body->width = 10000;
            body->height = 10000;
            u1->append_object(body);
            node_data* junction = doc.node(-10000, 0);
            object_data* inside = doc.wire(pin_node, junction, LAYER_WIRE, 0);
            node_data* outside_end = doc.node(-10000, 40000);
            object_data* leaving = doc.wire(junction, outside_end, LAYER_WIRE, 0);
            object_data* note = doc.text(-25000, 15000, QStringLiteral("note"), LAYER_NORMAL);
            object_data* loose = doc.wire(doc.node(-15000, -10000), doc.node(10000, -10000), LAYER_WIRE, 0);
            bound_all(v);
            const QString original = document_dump(v, without_selection());
            v->view_set_mode(TOOL_SELECT);

            // From an empty place above left to one below right, with nothing under
            // either corner.
            drag_with_mouse(v, QPoint(-36000, -15000), QPoint(20000, 20000));
            QCOMPARE(v->undo_stack.count(), 0);
            QVERIFY(u1->selected);
            QVERIFY(inside->selected);
            QVERIFY(note->selected);
            QVERIFY(loose->selected);
            QVERIFY(!leaving->selected);
            CHECK_DOCUMENT(v);

            (cut ? d.w->action_cut : d.w->action_delete)->trigger();
            CHECK_DOCUMENT(v);
            QCOMPARE(v->undo_stack.count(), 1);
            QCOMPARE(v->undo_stack.text(0), cut ? QStringLiteral("Cut") : QStringLiteral("Delete"));
            QVERIFY(!v->components.contains(u1));
            const auto left = v->scene->objects();
            QVERIFY(!left.contains(inside) && !left.contains(note) && !left.contains(loose));
            QVERIFY(left.contains(leaving));
            QCOMPARE(leaving->node1, junction);
            QVERIFY(commands::is_listed(active_view, junction) && commands::is_listed(active_view, outside_end));
            QVERIFY(!commands::is_listed(active_view, pin_node));
            check_undo_redo(v, original);
            undo_step(v);
            CHECK_DOCUMENT(v);
            COMPARE_DUMPS(original, document_dump(v, without_selection()));
        }
        QCOMPARE(live_now(), before);
    }

    // Node editing: the right button on a wire opens the node-edit menu with Insert
    // Node, which puts a node on the grid point where the menu opened; the right button
    // on that node offers Delete Node, which joins the two wires again: the document
    // is back as it was, and both steps undo.
    void a_node_inserted_and_deleted_through_the_menu()
    {
        const live_counts before = live_now();
        {
            mouse_document d(DOCUMENT_SCHEMATIC);
            myGraphicsView* v = d.v;
            document_fixture doc(v, v->scene);
            node_data* a = doc.node(-30000, 0);
            node_data* b = doc.node(30000, 0);
            object_data* wire = doc.wire(a, b, LAYER_WIRE, 0);
            bound_all(v);
            const QString original = document_dump(v, without_selection());
            v->view_set_mode(TOOL_EDIT_NODE);
            QMenu* menu = d.w->node_edit_menu;

            const QPoint on_wire = pixel_of(v, 0, 0);
            mouse_move(v, on_wire);
            QCOMPARE(v->edit_wire, wire);
            QVERIFY(!v->edit_node);
            mouse_press(v, on_wire, Qt::RightButton);
            QTRY_VERIFY(menu->isVisible());
            QCOMPARE(menu->actions(), QList<QAction*>({d.w->action_node_insert}));
            QVERIFY(click_menu_entry(menu, d.w->action_node_insert->text()));
            QTRY_VERIFY(!menu->isVisible());
            CHECK_DOCUMENT(v);
            QCOMPARE(v->undo_stack.count(), 1);
            QCOMPARE(a->wires.size(), 1);
            node_data* inserted =
                a->wires.first()->node1 == a ? a->wires.first()->node2 : a->wires.first()->node1;
            QCOMPARE(inserted->point, v->grid_nearest(0, 0));
            QCOMPARE(inserted->wires.size(), 2);
            const QString split = document_dump(v, without_selection());

            const QPoint on_node = pixel_of(v, inserted->point.x(), inserted->point.y());
            mouse_move(v, on_node + QPoint(1, 0));
            mouse_move(v, on_node);
            QCOMPARE(v->edit_node, inserted);
            mouse_press(v, on_node, Qt::RightButton);
            QTRY_VERIFY(menu->isVisible());
            QCOMPARE(menu->actions(), QList<QAction*>({d.w->action_node_delete}));
            QVERIFY(click_menu_entry(menu, d.w->action_node_delete->text()));
            QTRY_VERIFY(!menu->isVisible());
            CHECK_DOCUMENT(v);
            QCOMPARE(v->undo_stack.count(), 2);
            COMPARE_DUMPS(original, document_dump(v, without_selection()));

            undo_step(v);
            CHECK_DOCUMENT(v);
            COMPARE_DUMPS(split, document_dump(v, without_selection()));
            undo_step(v);
            CHECK_DOCUMENT(v);
            COMPARE_DUMPS(original, document_dump(v, without_selection()));
            QVERIFY(v->scene->objects().contains(wire));
            redo_step(v);
            CHECK_DOCUMENT(v);
            COMPARE_DUMPS(split, document_dump(v, without_selection()));
            redo_step(v);
            CHECK_DOCUMENT(v);
            COMPARE_DUMPS(original, document_dump(v, without_selection()));
        }
        QCOMPARE(live_now(), before);
    }
};

OSTREL_TEST_MAIN(test_mouse_drag)
#include "test_mouse_drag.moc"
