#include "support/file_contents.h"
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/settings_table.h"
#include "app/tables.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "files/xml_writer.h"
#include "model/scene.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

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

    // A property change that gives an object other layers in place: the object goes
    // behind its new layer's objects, later insertions find their places as ever, and
    // the undo of the change puts it back exactly where it was.
    void a_layer_change_in_place_moves_the_object_and_its_undo_returns_it()
    {
        myGraphicsScene scene;
        auto make = [&scene](quint8 layer) {
            object_data* o = new object_data(OBJ_POLYLINE);
            o->layerfrom = o->layerto = layer;
            scene.insert_object(o);
            return o;
        };
        object_data* a = make(7);
        object_data* b = make(5);
        object_data* c = make(5);
        b->layerfrom = b->layerto = 3;
        const scene_place place = scene.object_layers_changed(b, 5);
        object_data* d = make(5);
        QCOMPARE(scene.objects(), (QVector<object_data*>{a, c, d, b}));
        // Each layer's objects stand together: the index runs over its own layer only.
        scene.index_layers();
        QCOMPARE(scene.first_index[5], 1);
        QCOMPARE(scene.last_index[5], 2);
        QCOMPARE(scene.first_index[3], 3);
        QCOMPARE(scene.last_index[3], 3);

        // Undone in the order of a stack: the insertion of d, then the change of b.
        QCOMPARE(scene.remove_object(d), 1);
        delete d;
        b->layerfrom = b->layerto = 5;
        scene.object_layers_restored(b, place);
        QCOMPARE(scene.objects(), (QVector<object_data*>{a, b, c}));
        // Redone, undone again: the same two orders every time.
        b->layerfrom = b->layerto = 3;
        const scene_place again = scene.object_layers_changed(b, 5);
        QCOMPARE(scene.objects(), (QVector<object_data*>{a, c, b}));
        b->layerfrom = b->layerto = 5;
        scene.object_layers_restored(b, again);
        QCOMPARE(scene.objects(), (QVector<object_data*>{a, b, c}));

        // A change of layerto alone leaves the object where it is, and so does its undo.
        b->layerto = 6;
        const scene_place same = scene.object_layers_changed(b, 5);
        QCOMPARE(same.rank, -1);
        object_data* e = make(5);
        b->layerto = 5;
        scene.object_layers_restored(b, same);
        QCOMPARE(scene.objects(), (QVector<object_data*>{a, b, c, e}));
        // A removed object's place is a layer change of nothing.
        QCOMPARE(scene.remove_object(e), 1);
        e->layerfrom = 9;
        QCOMPARE(scene.object_layers_changed(e, 5).rank, -1);
        QCOMPARE(scene.object_count(), 3);
        delete e;
    }

    // A pad of a footprint moved from CopperTop to CopperBottom by a change of its layers
    // is drawn, picked and written as a bottom pad, and the undo gives back the file
    // byte for byte.
    void a_pad_moved_to_the_bottom_is_drawn_picked_and_written_there()
    {
        QTemporaryDir dir;
        test_window w;
        file_type = FILE_FOOTPRINT;
        w->add_document(1, QStringLiteral("Pads"));
        document_fixture d(active_view, active_scene);
        object_data* bottom_track =
            d.wire(d.node(-20000, 10000), d.node(20000, 10000), LAYER_COPPER_BOTTOM, 1000);
        object_data* stays = d.pad(nullptr, d.node(8000, 0), 2, 4000, 4000, 0, 7, 7, PAD_RECTANGLE);
        object_data* moved = d.pad(nullptr, d.node(-8000, 0), 1, 4000, 4000, 0, 7, 7, PAD_RECTANGLE);
        object_data* top_track =
            d.wire(d.node(-20000, -10000), d.node(20000, -10000), LAYER_COPPER_TOP, 1000);
        for (object_data* o : active_scene->objects()) o->update_bounds();
        const QString path = dir.filePath(QStringLiteral("pads.pff"));
        QVERIFY(xml_writer().save_file(path, FILE_FOOTPRINT, version_string));
        const QByteArray before = unpacked(path);

        // What the property command does: the fields swapped, then the scene told.
        const quint8 old_from = moved->layerfrom;
        moved->layerfrom = moved->layerto = LAYER_COPPER_BOTTOM;
        const scene_place place = active_scene->object_layers_changed(moved, old_from);
        moved->update_bounds();
        QCOMPARE(active_scene->objects(), (QVector<object_data*>{bottom_track, moved, stays, top_track}));

        // Drawn: with CopperTop hidden and solid pads, the pad shows in CopperBottom.
        pcb_pad_via_filled = 1;
        layer_table[LAYER_COPPER_BOTTOM].colour = QColor(255, 0, 0);
        colour_table[COLOUR_PCB_BACKGROUND].colour = QColor(0, 0, 0);
        d.view->layer_flags[LAYER_COPPER_TOP].visible = 0;
        const QTransform matrix(0.01, 0, 0, 0.01, 200, 150);
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            painter.setWorldTransform(matrix);
            active_scene->draw_document(&painter, &matrix);
        }
        QCOMPARE(image.pixelColor(matrix.map(QPoint(-8000, 0))), QColor(255, 0, 0));
        QCOMPARE(image.pixelColor(matrix.map(QPoint(8000, 0))), QColor(0, 0, 0));
        // Picked: on the bottom only.
        QVERIFY(moved->hit_test(-8000, 0));
        QVERIFY(!stays->hit_test(8000, 0));
        d.view->layer_flags[LAYER_COPPER_TOP].visible = 1;
        d.view->layer_flags[LAYER_COPPER_BOTTOM].visible = 0;
        QVERIFY(!moved->hit_test(-8000, 0));
        d.view->layer_flags[LAYER_COPPER_BOTTOM].visible = 1;
        // Written: a bottom pad, among the bottom layer's objects.
        QVERIFY(xml_writer().save_file(path, FILE_FOOTPRINT, version_string));
        const QByteArray after = unpacked(path);
        const int bottom_pad = after.indexOf(
            "<pad layerfrom=\"CopperBottom\" layerto=\"CopperBottom\" node1=\"3\" number=\"1\"");
        QVERIFY(bottom_pad > 0);
        QVERIFY(bottom_pad < after.indexOf("number=\"2\""));

        // Undone: the same file again.
        moved->layerfrom = moved->layerto = old_from;
        active_scene->object_layers_restored(moved, place);
        moved->update_bounds();
        QVERIFY(xml_writer().save_file(path, FILE_FOOTPRINT, version_string));
        QCOMPARE(unpacked(path), before);
    }
};

OSTREL_TEST_MAIN(test_scene)
#include "test_scene.moc"
