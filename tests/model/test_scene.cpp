#include "support/fixtures.h"
#include "support/test_main.h"

#include "model/scene.h"

using namespace ostrel_test;

class test_scene : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void keeps_descending_layer_order_with_insertion_order_inside_a_layer()
    {
        myGraphicsScene scene;
        QList<object_data*> made;
        for (quint8 layer : {5, 7, 7, 3}) {
            object_data* o = new object_data(OBJ_POLYLINE);
            o->layerfrom = o->layerto = layer;
            made.append(o);
            scene.insert_object(o);
        }
        const QVector<object_data*> expected = {made[1], made[2], made[0], made[3]};
        QCOMPARE(scene.objects(), expected);
    }

    void help_comes_first_and_normal_last()
    {
        myGraphicsScene scene;
        object_data* normal = new object_data(OBJ_TEXT);
        normal->layerfrom = normal->layerto = 0;
        object_data* help = new object_data(OBJ_TEXT);
        help->layerfrom = help->layerto = 12;
        object_data* pad = new object_data(OBJ_PAD);  // a through pad sorts with CopperTop
        pad->layerfrom = 7;
        pad->layerto = 8;
        object_data* bottom = new object_data(OBJ_WIRE);
        bottom->layerfrom = bottom->layerto = 8;
        scene.insert_object(normal);
        scene.insert_object(pad);
        scene.insert_object(help);
        scene.insert_object(bottom);
        const QVector<object_data*> expected = {help, bottom, pad, normal};
        QCOMPARE(scene.objects(), expected);
    }

    void remove_counts_every_occurrence()
    {
        myGraphicsScene scene;
        object_data* twice = new object_data(OBJ_WIRE);
        twice->layerfrom = twice->layerto = 7;
        object_data* stranger = new object_data(OBJ_WIRE);
        stranger->layerfrom = stranger->layerto = 7;
        scene.insert_object(twice);
        scene.insert_object(twice);
        QCOMPARE(scene.remove_object(stranger), 0);
        QCOMPARE(scene.objects().size(), 2);
        QCOMPARE(scene.remove_object(twice), 2);
        QVERIFY(scene.objects().isEmpty());
        delete twice;
        delete stranger;
    }

    void remove_finds_an_object_whose_layer_changed()
    {
        myGraphicsScene scene;
        object_data* o = new object_data(OBJ_TEXT);
        o->layerfrom = o->layerto = 5;
        scene.insert_object(o);
        o->layerfrom = o->layerto = 10;
        QCOMPARE(scene.remove_object(o), 1);
        QCOMPARE(scene.object_count(), 0);
        delete o;
    }

    void clear_frees_everything()
    {
        if (!live_counters_enabled()) QSKIP("built without live counters");
        const live_counts before = live_now();
        {
            document_fixture board(document_fixture::BOARD);
            node_data* a = board.node(0, 0);
            node_data* b = board.node(10000, 0);
            board.wire(a, b, 7, 1500);
            board.via(b, 5511, 3149);
            board.text(0, 0, QStringLiteral("hello"), 5);
            board.scene->insert_object(board.scene->objects().first());  // inserted twice: freed once
            QVERIFY(live_now().objects > before.objects);
            board.scene->clear_objects();
            QVERIFY(board.scene->objects().isEmpty());
            QCOMPARE(live_now().objects, before.objects + 1);  // the view's own probe wire
        }
        QCOMPARE(live_now(), before);
    }
};

OSTREL_TEST_MAIN(test_scene)
#include "test_scene.moc"
