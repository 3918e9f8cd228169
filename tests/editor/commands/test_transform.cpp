// The rotate, mirror and board-side commands: each through push, undo and redo twice
// with the document checked after every step; four quarter turns and two mirrors give
// back every coordinate exactly; a footprint moved to the other side has its layers
// swapped and its drawing mirrored, and moved twice it is back as it was, in its old
// places in the scene.
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/tables.h"
#include "editor/commands/commands.h"
#include "editor/view.h"
#include "model/scene.h"

using ostrel_test::document_dump;
using ostrel_test::document_fixture;
using ostrel_test::dump_difference;
using ostrel_test::dump_options;
using ostrel_test::live_counts;
using ostrel_test::live_now;
using ostrel_test::without_selection;

namespace {

// A pivot away from the origin and different in x and y, so a command that dropped the pivot or
// swapped its coordinates would move points to the wrong place.
constexpr qint32 cx = 1234, cy = -567; // off every grid

// Fixture objects get their fields by direct assignment, so bounds are computed here before the
// first dump is taken. Objects go first because a component's bounds are the union of its objects'
// bounds, as the footprint test checks.
void bound_all(document_fixture& doc)
{
    for (object_data* o : doc.scene->objects()) o->update_bounds(active_view, file_type);
    for (myComponent* c : doc.view->components) c->update_bounds();
}

// The commands of one turn or mirror of the object, and of the node it stands on.
void push_step(myGraphicsView* v, object_data* o, bool mirror, quint8 flag)
{
    // The macro makes node and object one undo step, so a single undo can't leave a terminal
    // turned while its node stays behind.
    v->undo_stack.beginMacro(QStringLiteral("Step"));
    // Shapes and texts have no node1 and get just the object command. The flag is passed through
    // unchanged: for a turn it is the direction, for a mirror the axis.
    if (o->node1 && o->type != OBJ_WIRE)
        v->undo_stack.push(mirror ? static_cast<QUndoCommand*>(new mirror_node(cx, cy, o->node1, flag))
                                  : new rotate_node(cx, cy, o->node1, flag));
    v->undo_stack.push(mirror ? static_cast<QUndoCommand*>(new mirror_obj(cx, cy, o, flag))
                              : new rotate_obj(cx, cy, o, flag));
    v->undo_stack.endMacro();
}

} // namespace

// Each slot builds its own document. The commands are judged by comparing text dumps of the whole
// document, with a few direct checks of values where a dump that merely returns to its start would
// prove too little.
class test_transform : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row
    // starts from the program state left by the one before.
    void init() { ostrel_test::reset_program_state(); }

    void turns_and_mirrors_give_every_coordinate_back_data()
    {
        // The column types must match the QFETCH types exactly, hence the int casts in the rows.
        // The letter becomes the text position of pins, power symbols and texts; the other kinds
        // ignore it.
        QTest::addColumn<bool>("board");
        QTest::addColumn<int>("kind");
        QTest::addColumn<char>("letter");
        QTest::newRow("rectangle") << false << int(OBJ_RECTANGLE) << 'R';
        QTest::newRow("ellipse on a board") << true << int(OBJ_ELLIPSE) << 'R';
        QTest::newRow("polygon") << false << int(OBJ_POLYGON) << 'R';
        QTest::newRow("sheet text to the left") << false << int(OBJ_TEXT) << 'L';
        QTest::newRow("sheet text on top") << false << int(OBJ_TEXT) << 'T';
        QTest::newRow("board text") << true << int(OBJ_TEXT) << 'B';
        QTest::newRow("pin") << false << int(OBJ_PIN) << 'R';
        QTest::newRow("power symbol") << false << int(OBJ_POWER) << 'L';
        QTest::newRow("pad") << true << int(OBJ_PAD) << 'R';
    }
    void turns_and_mirrors_give_every_coordinate_back()
    {
        QFETCH(bool, board);
        QFETCH(int, kind);
        QFETCH(char, letter);
        const live_counts before = live_now();
        {
            // The fixture lives in an inner block so that it is destroyed, with its undo stack's
            // document, before the live counts are compared at the end.
            document_fixture doc(board ? document_fixture::BOARD : document_fixture::SHEET);
            myGraphicsView* v = doc.view;
            const quint8 layer = board ? LAYER_SILK_TOP : LAYER_NORMAL;
            object_data* o = nullptr;
            node_data* n = doc.node(7000, 3000);
            switch (kind) {
            case OBJ_PIN:
                o = doc.pin(nullptr, n, 1, QStringLiteral("A"), letter);
                break;
            case OBJ_POWER:
                o = doc.terminal(OBJ_POWER, n, QStringLiteral("GND"));
                o->textposition = letter;
                break;
            case OBJ_PAD:
                o = doc.pad(nullptr, n, 1, 6000, 3000, 2000);
                break;
            case OBJ_TEXT:
                o = doc.text(7000, 3000, QString(), layer);
                o->textposition = letter;
                break;
            default:
                o = doc.object(quint8(kind), layer);
                o->point1 = QPoint(7000, 3000);
                // Width and height differ, so a quarter turn that forgot to exchange them would
                // show up.
                o->width = 4000;
                o->height = 2000;
                o->points = {QPoint(0, 0), QPoint(5000, 1000), QPoint(2000, 7000)};
                break;
            }
            o->font_height = 10;
            bound_all(doc);
            // The selection is left out because a turn may select what it turns, which the
            // component test below expects; coordinates and other fields still have to match.
            const QString original = document_dump(v, without_selection());

            for (quint8 direction : {quint8(1), quint8(0)}) {
                ROUND_TRIP(v, [&] { push_step(v, o, false, direction); });
                // ROUND_TRIP leaves its step applied and so counts as the first turn; three more
                // complete the circle. Direction 0 then starts from the restored document.
                for (int turn = 1; turn < 4; ++turn) push_step(v, o, false, direction);
                CHECK_DOCUMENT(v);
                COMPARE_DUMPS(original, document_dump(v, without_selection()));
            }
            for (quint8 axis : {quint8(1), quint8(0)}) {
                ROUND_TRIP(v, [&] { push_step(v, o, true, axis); });
                // Checked between the two mirrors, where the flag must be set for either axis; the
                // dump after the second mirror proves that it is cleared again.
                if (kind == OBJ_TEXT && board) QCOMPARE(int(o->textmirror), 1);
                push_step(v, o, true, axis);
                CHECK_DOCUMENT(v);
                COMPARE_DUMPS(original, document_dump(v, without_selection()));
            }
            // A quarter turn of a terminal's node is the one of the point rules.
            if (o->node1) {
                // The node is back at (7000, 3000) here. Direction 1 takes it to x = 1234 - 3567 =
                // -2333 and y = -567 + 5766 = 5199.
                push_step(v, o, false, 1);
                QCOMPARE(n->point, QPoint(cx - (3000 - cy), cy + (7000 - cx)));
            }
        }
        QCOMPARE(live_now(), before);
    }

    void a_component_turns_with_its_anchor_and_is_selected()
    {
        document_fixture doc(document_fixture::SHEET);
        myGraphicsView* v = doc.view;
        myComponent* u1 = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
        u1->anchorpoint = QPoint(2000, 2000);
        // The node lies on the pivot (0, 0), so turning it leaves it in place and the later
        // mirrors need no command for it.
        node_data* n = doc.node(0, 0);
        object_data* pin = doc.pin(u1, n, 1, QStringLiteral("A"), 'L');
        bound_all(doc);
        const QString original = document_dump(v, without_selection());
        ROUND_TRIP(v, [&] {
            v->undo_stack.beginMacro(QStringLiteral("Rotate Right"));
            v->undo_stack.push(new rotate_node(0, 0, n, 1));
            v->undo_stack.push(new rotate_comp(0, 0, u1, 1));
            v->undo_stack.endMacro();
        });
        // With y pointing down, direction 1 maps (x, y) to (-y, x): the anchor (2000, 2000) goes
        // to (-2000, 2000), and a text position on the left goes to the top.
        QCOMPARE(u1->anchorpoint, QPoint(-2000, 2000));
        QCOMPARE(pin->textposition, POS_TOP);
        QVERIFY(u1->selected && pin->selected);
        QCOMPARE(v->selected_components, QList<myComponent*>({u1}));
        QVERIFY(v->selection_rect_dirty);
        ROUND_TRIP(v, [&] { v->undo_stack.push(new mirror_comp(0, 0, u1, 1)); });
        // The second mirror cancels the first before the turn back. With one mirror still in
        // effect, direction 0 would not undo the earlier turn.
        v->undo_stack.push(new mirror_comp(0, 0, u1, 1));
        v->undo_stack.push(new rotate_node(0, 0, n, 0));
        v->undo_stack.push(new rotate_comp(0, 0, u1, 0));
        COMPARE_DUMPS(original, document_dump(v, without_selection()));
    }

    void layers_have_their_counterparts_across_the_board()
    {
        // Layers 4 to 11 swap so that each pair adds up to 15, for example 4 with 11 and 7 with 8;
        // 0 to 3 and 12 map to themselves. A layer added to layer_count needs an entry here, as
        // missing ones are filled with 0.
        const int expected[layer_count] = {0, 1, 2, 3, 11, 10, 9, 8, 7, 6, 5, 4, 12};
        for (int layer = 0; layer < layer_count; ++layer) QCOMPARE(int(layer_flip(quint8(layer))), expected[layer]);
    }

    void a_footprint_changes_side_and_back()
    {
        const live_counts before = live_now();
        {
            document_fixture doc(document_fixture::BOARD);
            myGraphicsView* v = doc.view;
            // Texts made before and after the footprint give its objects neighbours on both silk
            // layers, so their place in the scene's order can be checked after the move.
            doc.text(0, 0, QStringLiteral("before"), LAYER_SILK_BOTTOM);
            myComponent* r1 = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
            r1->anchorpoint = QPoint(1000, 500);
            node_data* through = doc.node(-4000, 0);
            node_data* top = doc.node(6000, 2000);
            object_data* through_pad = doc.pad(r1, through, 1, 5000, 5000, 2000);
            object_data* top_pad = doc.pad(r1, top, 2, 6000, 3000, 0, LAYER_COPPER_TOP, LAYER_COPPER_TOP, PAD_RECTANGLE);
            object_data* ident = doc.object(OBJ_IDENT, LAYER_SILK_TOP);
            ident->point1 = QPoint(-4000, -6000);
            ident->font_height = 8;
            ident->textposition = POS_RIGHT;
            r1->append_object(ident);
            object_data* outline = doc.object(OBJ_POLYLINE, LAYER_SILK_TOP);
            outline->points = {QPoint(-6000, -3000), QPoint(8000, -3000)};
            r1->append_object(outline);
            // This rectangle runs from x = -7000 to 9000, symmetric about the anchor's x of 1000,
            // so mirroring must leave its corner where it is.
            object_data* help = doc.object(OBJ_RECTANGLE, LAYER_HELP);
            help->point1 = QPoint(-7000, -4000);
            help->width = 16000;
            help->height = 8000;
            r1->append_object(help);
            object_data* after = doc.text(0, 0, QStringLiteral("after"), LAYER_SILK_BOTTOM);
            doc.text(0, 0, QStringLiteral("after on top"), LAYER_SILK_TOP);
            bound_all(doc);
            // This dump includes the selection and the order of objects, and is matched after
            // undo. The unordered one is for the second move, which restores the fields but not
            // the order.
            const QString original = document_dump(v);
            dump_options unordered;
            unordered.object_order = false;
            const QString original_fields = document_dump(v, unordered);

            ROUND_TRIP(v, [&] { v->undo_stack.push(new change_footprint_side(r1)); });
            // A pad through the board still runs from top to bottom; swapping both of its layers
            // without reordering them would give bottom to top. The pad on top alone changes both
            // ends.
            QCOMPARE(int(through_pad->layerfrom), int(LAYER_COPPER_TOP));
            QCOMPARE(int(through_pad->layerto), int(LAYER_COPPER_BOTTOM));
            QCOMPARE(int(top_pad->layerfrom), int(LAYER_COPPER_BOTTOM));
            QCOMPARE(int(top_pad->layerto), int(LAYER_COPPER_BOTTOM));
            QCOMPARE(int(ident->layerfrom), int(LAYER_SILK_BOTTOM));
            QCOMPARE(int(ident->textmirror), 1);
            QCOMPARE(int(help->layerfrom), int(LAYER_HELP));
            // Mirrored left to right about the anchor's x (1000); the anchor stays.
            QCOMPARE(through->point, QPoint(6000, 0));
            // A point's new x is 2000 - x: 6000 becomes -4000, and the ident's -4000 becomes 6000.
            // The outline's points keep their order in the list, so its ends trade places.
            QCOMPARE(top->point, QPoint(-4000, 2000));
            QCOMPARE(ident->point1, QPoint(6000, -6000));
            QCOMPARE(outline->points, QVector<QPoint>({QPoint(8000, -3000), QPoint(-6000, -3000)}));
            QCOMPARE(help->point1, QPoint(-7000, -4000));
            QCOMPARE(r1->anchorpoint, QPoint(1000, 500));
            QCOMPARE(r1->bounds, through_pad->bounds | top_pad->bounds | ident->bounds | outline->bounds | help->bounds);
            // The scene places them by their new layers; the selection is untouched.
            QVERIFY(v->selected_objects.isEmpty() && v->selected_components.isEmpty());
            // The ident went behind the other objects of the bottom silk screen.
            const QVector<object_data*> objects = doc.scene->objects();
            QCOMPARE(objects.indexOf(ident), objects.indexOf(after) + 1);

            v->undo_stack.push(new change_footprint_side(r1));
            CHECK_DOCUMENT(v);
            QCOMPARE(int(top_pad->layerfrom), int(LAYER_COPPER_TOP));
            QCOMPARE(int(ident->textmirror), 0);
            // Twice over: every field as it was. Undoing both: the scene's order too.
            COMPARE_DUMPS(original_fields, document_dump(v, unordered));
            // Two undos, one for each move, must also put the objects back between their old
            // neighbours, which the second move by itself does not promise.
            v->undo_stack.undo();
            v->undo_stack.undo();
            CHECK_DOCUMENT(v);
            COMPARE_DUMPS(original, document_dump(v));
        }
        QCOMPARE(live_now(), before);
    }
};

OSTREL_TEST_MAIN(test_transform)
#include "test_transform.moc"
