#include "support/file_contents.h"
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/file_saving.h"
#include "app/globals.h"
#include "model/settings_table.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/scene.h"
#include "editor/view_paint_state.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>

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

    // Many objects taken out and put back in one go come out, and go back, exactly as
    // one at a time: the same places, the same list, the same layer index, on random
    // scenes and batches of every kind, odd ones too (an object given twice, one
    // inserted twice, one out of the scene, one whose layer changed behind the scene's
    // back, places past the end or -1). Two scenes with twin objects: one does it one
    // at a time, the other in one go.
    void batched_takes_and_puts_match_one_at_a_time()
    {
        struct twin_scenes
        {
            myGraphicsScene one_by_one;
            myGraphicsScene batched;
            QVector<object_data*> a; // in one_by_one, by number
            QVector<object_data*> b; // their twins in batched
            object_data* make(quint8 kind, quint8 layer)
            {
                const int number = a.size();
                for (QVector<object_data*>* side : {&a, &b}) {
                    object_data* o = new object_data(kind);
                    o->layerfrom = o->layerto = layer;
                    o->number = number;
                    side->append(o);
                }
                return a.last();
            }
            QVector<int> numbers(const myGraphicsScene& s) const
            {
                QVector<int> out;
                for (const object_data* o : s.objects()) out.append(o->number);
                return out;
            }
            void compare_lists()
            {
                QCOMPARE(numbers(batched), numbers(one_by_one));
                QCOMPARE(batched.object_count(), one_by_one.object_count());
                one_by_one.index_layers();
                batched.index_layers();
                for (int layer = 0; layer < 13; ++layer) {
                    QCOMPARE(batched.first_index[layer], one_by_one.first_index[layer]);
                    QCOMPARE(batched.last_index[layer], one_by_one.last_index[layer]);
                }
            }
            ~twin_scenes()
            {
                for (object_data* o : a) one_by_one.remove_object(o);
                for (object_data* o : b) batched.remove_object(o);
                qDeleteAll(a);
                qDeleteAll(b);
            }
        };
        const quint8 layers[] = {3, 5, 7, 7, 8, 8, 10, 12, 0, 200};
        const quint8 kinds[] = {OBJ_WIRE, OBJ_WIRE, OBJ_PAD, OBJ_VIA, OBJ_TEXT, OBJ_POLYGON};
        QRandomGenerator random(4711);
        for (int trial = 0; trial < 400; ++trial) {
            twin_scenes t;
            const int size = int(random.bounded(trial < 40 ? 20 : 400));
            for (int i = 0; i < size; ++i) {
                t.make(kinds[random.bounded(int(sizeof kinds))], layers[random.bounded(int(sizeof layers))]);
                const int n = t.a.size() - 1;
                // Most go in; a few stay out, a few go in twice.
                const quint32 roll = random.bounded(100);
                if (roll < 3) continue;
                t.one_by_one.insert_object(t.a[n]);
                t.batched.insert_object(t.b[n]);
                if (roll > 97) {
                    t.one_by_one.insert_object(t.a[n]);
                    t.batched.insert_object(t.b[n]);
                }
            }
            if (trial % 10 == 3 && size > 0) {
                // A layer changed without the scene being told.
                const int n = int(random.bounded(size));
                t.a[n]->layerfrom = t.b[n]->layerfrom = 9;
            }

            // A batch in random order: all, a run from the front or the back (the orders
            // of Select All and its undo), or any subset; now and then a twin in it.
            QVector<int> batch(size);
            std::iota(batch.begin(), batch.end(), 0);
            const quint32 shape = random.bounded(5);
            if (shape == 0) std::reverse(batch.begin(), batch.end());
            if (shape >= 2) std::shuffle(batch.begin(), batch.end(), std::mt19937(random.generate()));
            if (shape >= 3) batch.resize(int(random.bounded(size + 1)));
            if (trial % 17 == 5 && !batch.isEmpty()) batch.append(batch.first());
            QVector<object_data*> in_a, in_b;
            for (int n : batch) {
                in_a.append(t.a[n]);
                in_b.append(t.b[n]);
            }
            QVector<int> places_a;
            for (object_data* o : in_a) places_a.append(t.one_by_one.take_object(o));
            const QVector<int> places_b = t.batched.take_objects(in_b);
            QCOMPARE(places_b, places_a);
            t.compare_lists();
            if (QTest::currentTestFailed()) return;

            // Something else comes in between, then the batch goes back in the reverse
            // order, as the undo does; now and then with places of any kind.
            for (int i = int(random.bounded(3)); i-- > 0;) {
                t.make(OBJ_WIRE, layers[random.bounded(int(sizeof layers))]);
                t.one_by_one.insert_object(t.a.last());
                t.batched.insert_object(t.b.last());
            }
            QVector<object_data*> back_a, back_b;
            QVector<int> places;
            for (int i = in_a.size(); i-- > 0;) {
                back_a.append(in_a[i]);
                back_b.append(in_b[i]);
                places.append(trial % 7 == 2 ? int(random.bounded(-2, 30)) : places_a[i]);
            }
            for (int i = 0; i < back_a.size(); ++i) t.one_by_one.put_object(back_a[i], places[i]);
            t.batched.put_objects(back_b, places);
            t.compare_lists();
            if (QTest::currentTestFailed()) return;
        }
    }

    // Every object of a scene taken out at once, more than its log holds (Delete of a
    // whole big board): the index is emptied whole, and the scene answers as one whose
    // objects went one at a time; put back, the objects are met where they lie, in list
    // order, and a reader from before the take knows it lost its place.
    void taking_every_object_of_a_big_scene_at_once()
    {
        const int count = int(scene_change_log::capacity) + 4000;
        const quint8 layers[] = {3, 7, 8, 12};
        QRandomGenerator random(1312);
        myGraphicsScene batched, one_by_one;
        std::vector<std::unique_ptr<object_data>> made;
        QVector<object_data*> a, b;
        for (int i = 0; i < count; ++i) {
            const quint8 layer = layers[random.bounded(int(sizeof layers))];
            const QRect box(int(random.bounded(400000)), int(random.bounded(200000)),
                            50 + int(random.bounded(900)), 50 + int(random.bounded(900)));
            for (auto* side : {&a, &b}) {
                made.push_back(std::make_unique<object_data>(OBJ_WIRE));
                object_data* o = made.back().get();
                o->layerfrom = o->layerto = layer;
                o->number = i;
                o->bounds = box;
                side->append(o);
            }
            batched.insert_object(a.last());
            one_by_one.insert_object(b.last());
        }
        const quint64 reader_at = batched.changes().position();
        QVector<object_data*> batch = a, twins = b;
        std::reverse(batch.begin(), batch.end()); // Select All's order on a board
        std::reverse(twins.begin(), twins.end());
        const QVector<int> places = batched.take_objects(batch);
        QVector<int> expected_places;
        for (object_data* o : twins) expected_places.append(one_by_one.take_object(o));
        QCOMPARE(places, expected_places);
        QCOMPARE(batched.object_count(), 0);
        QVERIFY(!batched.changes().holds_shapes_since(reader_at));
        QVector<object_data*> met;
        QVERIFY(batched.objects_meeting(QRect(-1000, -1000, 500000, 300000), 1 << 20, met));
        QVERIFY(met.isEmpty());
        for (const object_data* o : a) QVERIFY(!o->index_link.index);

        // Back in the reverse order, at their places, as the undo puts them.
        QVector<object_data*> back, back_twins;
        QVector<int> at;
        for (int i = batch.size(); i-- > 0;) {
            back.append(batch.at(i));
            back_twins.append(twins.at(i));
            at.append(places.at(i));
        }
        batched.put_objects(back, at);
        one_by_one.put_objects(back_twins, at);
        QVector<int> numbers_batched, numbers_one_by_one;
        for (const object_data* o : batched.objects()) numbers_batched.append(o->number);
        for (const object_data* o : one_by_one.objects()) numbers_one_by_one.append(o->number);
        QCOMPARE(numbers_batched, numbers_one_by_one);
        const QVector<object_data*> list = batched.objects();
        for (int q = 0; q < 20; ++q) {
            const QRect r(int(random.bounded(400000)), int(random.bounded(200000)), 20000, 10000);
            QVector<object_data*> found_batched, found_one_by_one;
            QVERIFY(batched.objects_meeting(r, 1 << 20, found_batched));
            QVERIFY(one_by_one.objects_meeting(r, 1 << 20, found_one_by_one));
            QVector<int> n_batched, n_one_by_one;
            for (const object_data* o : found_batched) n_batched.append(o->number);
            for (const object_data* o : found_one_by_one) n_one_by_one.append(o->number);
            QCOMPARE(n_batched, n_one_by_one);
            const QSet<const object_data*> found(found_batched.begin(), found_batched.end());
            for (const object_data* o : list)
                if (o->bounds.intersects(r)) QVERIFY(found.contains(o));
        }
        for (object_data* o : a) batched.remove_object(o);
        for (object_data* o : b) one_by_one.remove_object(o);
    }

    // A log that runs full starts again: a reader that took everything up to a full log
    // takes everything as changed after the next change; one that passes selections by
    // keeps its place through a log full of selection changes alone, and loses it when
    // a change of a shape that it had not read is dropped.
    void a_full_log_of_changes_tells_its_readers_what_they_lost()
    {
        myGraphicsScene scene;
        object_data* o = new object_data(OBJ_RECTANGLE);
        o->layerfrom = o->layerto = 7;
        o->bounds = QRect(0, 0, 100, 100);
        scene.insert_object(o);
        const scene_change_log& log = scene.changes();
        const auto toggle = [o] { o->set_selected(o->selected ? 0 : 1, nullptr); };
        const auto shape_changes_since = [&log](quint64 from) {
            int n = 0;
            for (const scene_change_log::change* c = log.begin_shapes_at(from); c != log.end(); ++c)
                n += c->selection_only ? 0 : 1;
            return n;
        };

        // Run full once, so that the log starts empty; then full to its last change with
        // a reader caught up with it: the next change is not kept, and the reader takes
        // everything as changed.
        quint64 before = log.position();
        while (log.holds_since(before)) {
            before = log.position();
            toggle();
        }
        const quint64 empty = log.position();
        for (size_t k = 0; k < scene_change_log::capacity; ++k) toggle();
        const quint64 caught_up = log.position();
        QVERIFY(log.holds_since(empty) && log.holds_since(caught_up));
        toggle();
        QVERIFY(!log.holds_since(caught_up));

        // Selection changes alone, past a full log: the shapes reader keeps its place.
        const quint64 shapes_reader = log.position();
        for (size_t k = 0; k < 2 * scene_change_log::capacity + 7; ++k) toggle();
        QVERIFY(!log.holds_since(shapes_reader));
        QVERIFY(log.holds_shapes_since(shapes_reader));
        QCOMPARE(shape_changes_since(shapes_reader), 0);
        scene.take_object(o);
        scene.insert_object(o);
        QVERIFY(log.holds_shapes_since(shapes_reader));
        QCOMPARE(shape_changes_since(shapes_reader), 2);

        // A shape change dropped with the rest: the place of a reader before it is lost,
        // that of one after it is kept.
        const quint64 after_shapes = log.position();
        for (size_t k = 0; k < scene_change_log::capacity; ++k) toggle();
        QVERIFY(!log.holds_shapes_since(shapes_reader));
        QVERIFY(log.holds_shapes_since(after_shapes));
        QCOMPARE(shape_changes_since(after_shapes), 0);
        const quint64 fresh = log.position();
        toggle();
        QVERIFY(log.holds_since(fresh) && log.holds_shapes_since(fresh));
        QCOMPARE(int(log.end() - log.begin_at(fresh)), 1);
        QCOMPARE(shape_changes_since(fresh), 0);
    }

    // The few objects a query meets come in the order of the scene's list, which the
    // scene tells the index by ranks kept with room between them across insertions,
    // removals, takes and puts at any place, batches and layer changes. The reference
    // is the list itself: the objects met, filtered out of it in its order.
    void objects_met_come_in_list_order_after_any_change()
    {
        QRandomGenerator random(90210);
        const quint8 layers[] = {3, 5, 7, 8, 10, 12};
        for (int trial = 0; trial < 12; ++trial) {
            myGraphicsScene scene;
            std::vector<std::unique_ptr<object_data>> made;
            QVector<object_data*> in, out;
            auto fresh = [&]() {
                made.push_back(std::make_unique<object_data>(OBJ_WIRE));
                object_data* o = made.back().get();
                o->layerfrom = o->layerto = layers[random.bounded(int(sizeof layers))];
                // Along a line in the order made, so that neighbours in a run are near
                // each other and a query meets both.
                const QPoint at(int(made.size()) * 60 % 240000, int(random.bounded(2000)));
                o->bounds = QRect(at, QSize(100 + int(random.bounded(400)), 100 + int(random.bounded(400))));
                return o;
            };
            for (int i = 0; i < 3000; ++i) {
                object_data* o = fresh();
                scene.insert_object(o);
                in.append(o);
            }
            object_data* focus = nullptr; // the last object changed
            auto check = [&](int step) {
                const QVector<object_data*> list = scene.objects();
                for (int q = 0; q < 3; ++q) {
                    const QRect r = q == 0 && focus ? focus->bounds.adjusted(-3000, -3000, 3000, 3000)
                                                    : QRect(int(random.bounded(240000)), 0, 6000, 3000);
                    QVector<object_data*> met;
                    QVERIFY(scene.objects_meeting(r, 1 << 20, met));
                    const QSet<object_data*> found(met.begin(), met.end());
                    QVector<object_data*> expected;
                    for (object_data* o : list)
                        if (found.contains(o)) expected.append(o);
                    QVERIFY2(met == expected, qPrintable(QStringLiteral("trial %1, step %2").arg(trial).arg(step)));
                    for (object_data* o : list)
                        if (o->bounds.intersects(r)) QVERIFY(found.contains(o));
                }
            };
            check(-1);
            for (int step = 0; step < 300 && !QTest::currentTestFailed(); ++step) {
                const quint32 roll = random.bounded(100);
                if (roll < 25) {
                    // Out and back at the same place, as a command and its undo.
                    object_data* o = focus = in.at(int(random.bounded(in.size())));
                    const int place = scene.take_object(o);
                    scene.put_object(o, place);
                } else if (roll < 40) {
                    object_data* o = in.takeAt(int(random.bounded(in.size())));
                    scene.take_object(o);
                    out.append(o);
                    focus = nullptr;
                } else if (roll < 55 && !out.isEmpty()) {
                    object_data* o = focus = out.takeAt(int(random.bounded(out.size())));
                    scene.put_object(o, int(random.bounded(-1, 800)));
                    in.append(o);
                } else if (roll < 65) {
                    object_data* o = focus = fresh();
                    scene.insert_object(o);
                    in.append(o);
                } else if (roll < 75) {
                    object_data* o = in.takeAt(int(random.bounded(in.size())));
                    QCOMPARE(scene.remove_object(o), 1);
                    focus = nullptr;
                } else if (roll < 85) {
                    object_data* o = focus = in.at(int(random.bounded(in.size())));
                    const quint8 was = o->layerfrom;
                    o->layerfrom = o->layerto = layers[random.bounded(int(sizeof layers))];
                    const scene_place place = scene.object_layers_changed(o, was);
                    if (random.bounded(2)) {
                        o->layerfrom = o->layerto = was;
                        scene.object_layers_restored(o, place);
                    }
                } else {
                    // A batch out and back in the reverse order, as Select All's change
                    // and its undo; many in one place, so that a run fills up there.
                    QVector<object_data*> batch;
                    const int from = int(random.bounded(in.size()));
                    for (int i = from; i < std::min<int>(in.size(), from + 1 + int(random.bounded(200))); ++i)
                        batch.append(in.at(i));
                    focus = batch.first();
                    const QVector<int> places = scene.take_objects(batch);
                    QVector<object_data*> back;
                    QVector<int> at;
                    for (int i = batch.size(); i-- > 0;) {
                        back.append(batch.at(i));
                        at.append(places.at(i));
                    }
                    scene.put_objects(back, at);
                }
                check(step);
            }
            for (object_data* o : in) scene.remove_object(o);
        }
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
        for (object_data* o : active_scene->objects()) o->update_bounds(active_view, file_type);
        const QString path = dir.filePath(QStringLiteral("pads.pff"));
        QVERIFY(save_design_file(path, FILE_FOOTPRINT, version_string));
        const QByteArray before = unpacked(path);

        // What the property command does: the fields swapped, then the scene told.
        const quint8 old_from = moved->layerfrom;
        moved->layerfrom = moved->layerto = LAYER_COPPER_BOTTOM;
        const scene_place place = active_scene->object_layers_changed(moved, old_from);
        moved->update_bounds(active_view, file_type);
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
            active_scene->draw_document(&painter, &matrix, view_paint_state(active_view));
        }
        QCOMPARE(image.pixelColor(matrix.map(QPoint(-8000, 0))), QColor(255, 0, 0));
        QCOMPARE(image.pixelColor(matrix.map(QPoint(8000, 0))), QColor(0, 0, 0));
        // Picked: on the bottom only.
        QVERIFY(moved->hit_test(-8000, 0, pick_view_of(active_view)));
        QVERIFY(!stays->hit_test(8000, 0, pick_view_of(active_view)));
        d.view->layer_flags[LAYER_COPPER_TOP].visible = 1;
        d.view->layer_flags[LAYER_COPPER_BOTTOM].visible = 0;
        QVERIFY(!moved->hit_test(-8000, 0, pick_view_of(active_view)));
        d.view->layer_flags[LAYER_COPPER_BOTTOM].visible = 1;
        // Written: a bottom pad, among the bottom layer's objects.
        QVERIFY(save_design_file(path, FILE_FOOTPRINT, version_string));
        const QByteArray after = unpacked(path);
        const int bottom_pad = after.indexOf(
            "<pad layerfrom=\"CopperBottom\" layerto=\"CopperBottom\" node1=\"3\" number=\"1\"");
        QVERIFY(bottom_pad > 0);
        QVERIFY(bottom_pad < after.indexOf("number=\"2\""));

        // Undone: the same file again.
        moved->layerfrom = moved->layerto = old_from;
        active_scene->object_layers_restored(moved, place);
        moved->update_bounds(active_view, file_type);
        QVERIFY(save_design_file(path, FILE_FOOTPRINT, version_string));
        QCOMPARE(unpacked(path), before);
    }
};

OSTREL_TEST_MAIN(test_scene)
#include "test_scene.moc"
