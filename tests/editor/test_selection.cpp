// Selecting in a document view: the hit candidates under a point and Alt+click cycling
// through them, wire chains (one candidate per track, walks that stop at pins and end
// on rings), the rubber band, the track and net selections, Tab, and the rule that each
// view's selection and selection rectangle are its own.
#include "support/command_fixtures.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/selection.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QAction>
#include <QTabWidget>

using ostrel_test::document_fixture;
using ostrel_test::live_counts;
using ostrel_test::live_now;
using ostrel_test::tab_view;
using ostrel_test::test_window;
using ostrel_test::bound_all;

namespace {

object_data* box(document_fixture& doc, quint8 kind, quint8 layer, int x, int y, int w, int h)
{
    object_data* o = doc.object(kind, layer);
    o->point1 = QPoint(x, y);
    o->width = w;
    o->height = h;
    return o;
}

object_data* polyline(document_fixture& doc, quint8 layer, const QVector<QPoint>& points)
{
    object_data* o = doc.object(OBJ_POLYLINE, layer);
    o->points = points;
    return o;
}

// The press of the select tool at a point, as far as the candidates go.
void pick(win_main* w, myGraphicsView* v, int x, int y)
{
    w->clear_hit_candidates();
    v->view_pick(x, y);
}

// A fixed zoom: 4 pixels are 400 units, so what is 1000 units away is out of reach.
void zoom_to_hundredth(myGraphicsView* v)
{
    v->setTransform(QTransform::fromScale(0.01, 0.01));
}

template <typename T> QList<T*> list(std::initializer_list<T*> items)
{
    return QList<T*>(items);
}

} // namespace

class test_selection : public QObject
{
    Q_OBJECT

private slots:
    void init() { ostrel_test::reset_program_state(); }

    void alt_clicks_cycle_through_the_stacked_candidates()
    {
        const live_counts before = live_now();
        {
            test_window w;
            ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
            myGraphicsView* v = tab_view(w.window, 0);
            document_fixture doc(v, v->scene);
            zoom_to_hundredth(v);
            // Four things under (0, 0): a wire, the left edge of a frame rectangle, a
            // line and the body of a part (closed shapes of parts hit over their area).
            object_data* wire = doc.wire(doc.node(-10000, 0), doc.node(10000, 0), LAYER_WIRE, 0);
            object_data* frame = box(doc, OBJ_RECTANGLE, LAYER_FRAME, 0, -5000, 10000, 10000);
            object_data* line = polyline(doc, LAYER_NORMAL, {QPoint(0, -10000), QPoint(0, 10000)});
            myComponent* part = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
            part->append_object(box(doc, OBJ_RECTANGLE, LAYER_NORMAL, -3000, -3000, 6000, 6000));
            bound_all(v);

            pick(w.window, v, 0, 0);
            // Scene order of discovery (the highest layer first), parts after objects.
            QCOMPARE(w->hit_candidates.objects, list({wire, frame, line}));
            QCOMPARE(w->hit_candidates.components, list({part}));
            QCOMPARE(w->hit_candidate_count(), 4);

            // Each Alt+click deselects everything and selects the next candidate.
            const auto alt_click = [&](int x, int y) {
                pick(w.window, v, x, y);
                v->view_deselect_all();
                w->cycle_hit_candidates();
                CHECK_DOCUMENT(v);
            };
            for (object_data* expected : {wire, frame, line}) {
                alt_click(0, 0);
                QCOMPARE(v->selected_objects, list({expected}));
                QVERIFY(v->selected_components.isEmpty());
            }
            alt_click(0, 0);
            QVERIFY(v->selected_objects.isEmpty());
            QCOMPARE(v->selected_components, list({part}));
            QVERIFY(part->objects.first()->selected);
            alt_click(0, 0);
            QCOMPARE(v->selected_objects, list({wire}));

            // Two candidates where the wire ends on the frame's right edge; the stored
            // index (3) is not below 2, so the cycle starts again at the first.
            alt_click(0, 0);
            alt_click(0, 0);
            QCOMPARE(int(hit_cycle_index), 3);
            pick(w.window, v, 9999, 0);
            QCOMPARE(w->hit_candidates.objects, list({wire, frame}));
            v->view_deselect_all();
            w->cycle_hit_candidates();
            QCOMPARE(v->selected_objects, list({wire}));
            QCOMPARE(int(hit_cycle_index), 1);

            // A plain click takes the first candidate; a lone candidate toggles each time.
            v->view_deselect_all();
            pick(w.window, v, 0, 0);
            w->toggle_hit_candidate();
            QCOMPARE(v->selected_objects, list({wire}));
            QVERIFY(w->any_hit_candidate_selected());
            pick(w.window, v, 0, 8000); // the line alone
            QCOMPARE(w->hit_candidate_count(), 1);
            w->cycle_hit_candidates();
            w->cycle_hit_candidates();
            QVERIFY(!line->selected);
            QCOMPARE(int(hit_cycle_index), 1);
            v->view_toggle_picked();
            QVERIFY(line->selected);

            // Hidden layers are not picked.
            v->layer_flags[LAYER_WIRE].visible = 0;
            pick(w.window, v, 0, 0);
            QCOMPARE(w->hit_candidates.objects, list({frame, line}));
            w->clear_hit_candidates();
        }
        QCOMPARE(live_now(), before);
    }

    void a_chain_stops_at_a_pin_and_goes_on_through_a_plain_node()
    {
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* v = tab_view(w.window, 0);
        document_fixture doc(v, v->scene);
        zoom_to_hundredth(v);
        // a --w1-- b --w2-- c (pin of U1) --w3-- d
        node_data* a = doc.node(0, 0);
        node_data* b = doc.node(10000, 0);
        node_data* c = doc.node(20000, 0);
        node_data* d = doc.node(30000, 5000);
        object_data* w1 = doc.wire(a, b, LAYER_WIRE, 0);
        object_data* w2 = doc.wire(b, c, LAYER_WIRE, 0);
        object_data* w3 = doc.wire(c, d, LAYER_WIRE, 0);
        myComponent* u1 = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
        doc.pin(u1, c, 1, QString(), 'B');
        bound_all(v);

        QRect rect;
        wire_chain_bounds(w2, rect);
        QVERIFY(w1->marked && w2->marked);
        QVERIFY(!w3->marked);
        QCOMPARE(rect, QRect(QPoint(0, 0), QPoint(20000, 0)));

        // Picking on the joint of w1 and w2 lists the track once; on w3 it is w3's own.
        pick(w.window, v, 10000, 0);
        QCOMPARE(w->hit_candidates.objects, list({w1}));
        pick(w.window, v, 25000, 2500);
        QCOMPARE(w->hit_candidates.objects, list({w3}));
        QVERIFY(!w1->marked); // every pick starts from clear marks
        w->clear_hit_candidates();
    }

    void a_ring_walk_stops_with_every_wire_marked()
    {
        document_fixture doc(document_fixture::BOARD);
        node_data* corners[4] = {doc.node(0, 0), doc.node(10000, 0), doc.node(10000, 10000), doc.node(0, 10000)};
        QList<object_data*> ring;
        for (int i = 0; i < 4; ++i) ring.append(doc.wire(corners[i], corners[(i + 1) % 4], LAYER_COPPER_TOP, 1000));
        QRect rect;
        wire_chain_bounds(ring.at(1), rect);
        for (object_data* o : ring) QVERIFY(o->marked);
        QCOMPARE(rect, QRect(0, 0, 10001, 10001));

        // Selecting the chain around a ring ends too, through nodes of two wires.
        clear_marks(active_view);
        select_wire_chain(active_view, ring.at(2), false);
        QCOMPARE(doc.view->selected_objects.size(), 4);
        CHECK_DOCUMENT(doc.view);
    }

    void the_rubber_band_toggles_what_lies_inside_its_border_included_data()
    {
        QTest::addColumn<QRect>("band");
        QTest::addColumn<bool>("inside");
        // The rectangle's display rectangle is (0, 0) to (9999, 9999).
        QTest::newRow("exactly its rectangle") << QRect(QPoint(0, 0), QPoint(9999, 9999)) << true;
        QTest::newRow("corners given the other way") << QRect(QPoint(9999, 9999), QPoint(0, 0)) << true;
        QTest::newRow("one unit short on the left") << QRect(QPoint(1, 0), QPoint(9999, 9999)) << false;
        QTest::newRow("one unit short at the bottom") << QRect(QPoint(0, 0), QPoint(9999, 9998)) << false;
    }
    void the_rubber_band_toggles_what_lies_inside_its_border_included()
    {
        QFETCH(QRect, band);
        QFETCH(bool, inside);
        document_fixture doc(document_fixture::SHEET);
        myGraphicsView* v = doc.view;
        object_data* r = box(doc, OBJ_RECTANGLE, LAYER_NORMAL, 0, 0, 10000, 10000);
        // Already selected, inside every band: toggled off.
        object_data* selected_before = box(doc, OBJ_RECTANGLE, LAYER_NORMAL, 2000, 2000, 1000, 1000);
        object_data* hidden = box(doc, OBJ_RECTANGLE, LAYER_FRAME, 3000, 3000, 1000, 1000);
        myComponent* part = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
        part->append_object(box(doc, OBJ_RECTANGLE, LAYER_NORMAL, 4000, 4000, 2000, 2000));
        v->layer_flags[LAYER_FRAME].visible = 0;
        bound_all(v);
        QCOMPARE(r->bounds, QRect(QPoint(0, 0), QPoint(9999, 9999)));
        ostrel_test::select_objects(v, {selected_before});

        v->view_rubber_band_toggle(band);
        QCOMPARE(bool(r->selected), inside);
        QVERIFY(!selected_before->selected);
        QVERIFY(!hidden->selected);
        QVERIFY(part->selected && part->objects.first()->selected);
        QCOMPARE(v->selected_components, list({part}));
        CHECK_DOCUMENT(v);

        // A second band over the same place toggles everything back.
        v->view_rubber_band_toggle(band);
        QVERIFY(!r->selected && !part->selected);
        QVERIFY(selected_before->selected);
        QCOMPARE(v->selected_objects, list({selected_before}));
        CHECK_DOCUMENT(v);
    }

    void partpins_of_other_gates_are_neither_picked_nor_banded()
    {
        test_window w;
        ostrel_test::open_symbol_file(w.window, 2);
        myGraphicsView* v = active_view;
        document_fixture doc(v, v->scene);
        zoom_to_hundredth(v);
        QCOMPARE(v->library_component->part, 1);
        QList<object_data*> partpins;
        for (int gate : {1, 2}) {
            object_data* p = doc.object(OBJ_PARTPIN, LAYER_NORMAL);
            p->point1 = QPoint(0, 0);
            p->drill = gate;
            p->textposition = POS_RIGHT;
            p->shape = PIN_LINE;
            partpins.append(p);
        }
        bound_all(v);
        pick(w.window, v, 5000, 0);
        QCOMPARE(w->hit_candidates.objects, list({partpins.at(0)}));
        v->view_rubber_band_toggle(QRect(-50000, -50000, 100000, 100000));
        QCOMPARE(v->selected_objects, list({partpins.at(0)}));
        w->clear_hit_candidates();
    }

    void track_selections_stop_where_the_part_says()
    {
        myComponent part; // stands for R1's schematic part, so that its pads keep their net
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_BOARD});
        myGraphicsView* v = tab_view(w.window, 0);
        document_fixture doc(v, v->scene);
        // pad p1 -t1- b -t2- junction j -t3- via -t5- pad p2, and j -t4- a free end.
        myComponent* r1 = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
        r1->idstamp = 1;
        r1->link = &part;
        node_data* a = doc.node(0, 0);
        node_data* b = doc.node(10000, 0);
        node_data* j = doc.node(20000, 0);
        node_data* via_node = doc.node(30000, 0);
        node_data* e = doc.node(20000, 10000);
        node_data* c = doc.node(40000, 0);
        doc.pad(r1, a, 1, 5000, 5000, 2000);
        doc.pad(r1, c, 2, 5000, 5000, 2000);
        doc.via(via_node, 4000, 2000);
        object_data* t1 = doc.wire(a, b, LAYER_COPPER_TOP, 1000);
        object_data* t2 = doc.wire(b, j, LAYER_COPPER_TOP, 1000);
        object_data* t3 = doc.wire(j, via_node, LAYER_COPPER_TOP, 1000);
        object_data* t4 = doc.wire(j, e, LAYER_COPPER_TOP, 1000);
        object_data* t5 = doc.wire(via_node, c, LAYER_COPPER_BOTTOM, 1000);
        object_data* loose = doc.wire(doc.node(0, 30000), doc.node(10000, 30000), LAYER_COPPER_TOP, 1000);
        // Nets as the board nets give them: the pads' stored net along its copper.
        for (node_data* n : {a, b, j, via_node, e, c}) n->net_id = 5;
        for (object_data* t : {t1, t2, t3, t4, t5}) t->net_id = 5;
        bound_all(v);

        ostrel_test::select_objects(v, {t1});
        w->edit_select_t();
        QCOMPARE(v->selected_objects, list({t1, t2}));
        v->view_deselect_all();
        ostrel_test::select_objects(v, {t3});
        w->edit_select_t(); // between a junction and a via it is the wire and what the via passes to
        QCOMPARE(v->selected_objects, list({t3, t5}));
        v->view_deselect_all();
        ostrel_test::select_objects(v, {t1});
        w->edit_select_c();
        // Depth first: through the junction to the via and beyond, then the branch.
        QCOMPARE(v->selected_objects, list({t1, t2, t3, t4, t5}));
        QVERIFY(v->selection_rect_dirty);
        CHECK_DOCUMENT(v);

        v->view_deselect_all();
        ostrel_test::select_objects(v, {t4});
        w->edit_select_n();
        QCOMPARE(v->selected_objects.size(), 5);
        QVERIFY(!loose->selected);
        // A track whose start has no net selects nothing more.
        v->view_deselect_all();
        ostrel_test::select_objects(v, {loose});
        w->edit_select_n();
        QCOMPARE(v->selected_objects, list({loose}));
        CHECK_DOCUMENT(v);
    }

    void select_all_takes_free_objects_parts_and_nodes()
    {
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_BOARD});
        myGraphicsView* v = tab_view(w.window, 0);
        document_fixture doc(v, v->scene);
        myComponent* r1 = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
        node_data* a = doc.node(0, 0);
        doc.pad(r1, a, 1, 5000, 5000, 2000);
        object_data* t = doc.wire(a, doc.node(10000, 0), LAYER_COPPER_TOP, 1000);
        node_data* orphan = doc.node(50000, 50000);
        bound_all(v);
        w->edit_select_all();
        QCOMPARE(v->selected_objects, list({t}));
        QCOMPARE(v->selected_components, list({r1}));
        QCOMPARE(v->selected_nodes, v->nodes);
        QVERIFY(v->selected_nodes.contains(orphan));
        CHECK_DOCUMENT(v);
        // Measuring the selection collects the nodes that move with it.
        QCOMPARE(v->view_selection_rect(false), t->bounds | r1->bounds);
        QVERIFY(!v->selected_nodes.contains(orphan));
        QVERIFY(w->action_rotate_r->isEnabled());
        QVERIFY(w->action_change_side->isEnabled() == false); // a free track is selected too
    }

    void tab_steps_through_the_items_in_sight()
    {
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
        w->resize(1000, 800);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        myGraphicsView* v = tab_view(w.window, 0);
        document_fixture doc(v, v->scene);
        v->setTransform(QTransform::fromScale(0.001, 0.001));
        v->centerOn(0, 0);

        myComponent* part = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
        part->append_object(box(doc, OBJ_RECTANGLE, LAYER_NORMAL, 0, 0, 5000, 5000));
        object_data* hidden = box(doc, OBJ_RECTANGLE, LAYER_FRAME, 10000, 0, 5000, 5000);
        object_data* first = box(doc, OBJ_RECTANGLE, LAYER_NORMAL, 20000, 0, 5000, 5000);
        object_data* far = box(doc, OBJ_RECTANGLE, LAYER_NORMAL, 1900000, 1900000, 5000, 5000);
        object_data* second = box(doc, OBJ_RECTANGLE, LAYER_NORMAL, -20000, 0, 5000, 5000);
        v->layer_flags[LAYER_FRAME].visible = 0;
        bound_all(v);

        const auto tab = [&] {
            w->mainwindow_select_tab();
            return int(ostrel_test::document_problems(v).size() * 100 + v->selected_objects.size() +
                       v->selected_components.size());
        };
        QCOMPARE(tab(), 1);
        QCOMPARE(v->selected_components, list({part}));
        QCOMPARE(tab(), 1);
        QCOMPARE(v->selected_objects, list({first}));
        QCOMPARE(tab(), 1);
        QCOMPARE(v->selected_objects, list({second}));
        QCOMPARE(tab(), 1);
        QCOMPARE(v->selected_components, list({part})); // round again
        QVERIFY(!hidden->selected && !far->selected);

        // Nothing in sight: nothing selected.
        v->centerOn(-1900000, -1900000);
        QCOMPARE(tab(), 0);
        QCOMPARE(tab(), 0);
    }

    void each_view_keeps_its_own_selection_and_rectangle()
    {
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC});
        myGraphicsView* v1 = tab_view(w.window, 0);
        myGraphicsView* v2 = tab_view(w.window, 1);
        document_fixture doc1(v1, v1->scene);
        document_fixture doc2(v2, v2->scene);
        object_data* a = box(doc1, OBJ_RECTANGLE, LAYER_NORMAL, 100000, 100000, 10000, 10000);
        object_data* b = box(doc1, OBJ_RECTANGLE, LAYER_NORMAL, 300000, 100000, 10000, 10000);
        object_data* c = box(doc2, OBJ_RECTANGLE, LAYER_NORMAL, -50000, -50000, 2000, 2000);
        bound_all(v1);
        bound_all(v2);

        ostrel_test::select_objects(v1, {a});
        QCOMPARE(v1->view_selection_rect(true), a->bounds);
        w->change_document(1);
        QCOMPARE(active_view, v2);
        // The second sheet has nothing selected, whatever the first measured.
        QVERIFY(v2->view_selection_rect(false).isNull());
        QVERIFY(!w->action_rotate_r->isEnabled());

        // Operations on a view that is not current stay within its lists.
        v1->view_select_all();
        QCOMPARE(v1->selected_objects, list({a, b}));
        QVERIFY(v2->selected_objects.isEmpty());
        v2->view_select_all();
        QCOMPARE(v2->selected_objects, list({c}));
        v1->view_deselect_all();
        QVERIFY(v1->selected_objects.isEmpty() && !a->selected && !b->selected);
        QCOMPARE(v2->selected_objects, list({c}));
        v1->view_rubber_band_toggle(QRect(QPoint(0, 0), QPoint(400000, 400000)));
        QCOMPARE(v1->selected_objects, list({a, b}));
        QCOMPARE(v2->selected_objects, list({c}));
        QCOMPARE(active_view, v2);
        CHECK_DOCUMENT(v1);
        CHECK_DOCUMENT(v2);

        // A selection changed since the last measure is measured again, with no paint:
        // the first sheet's rectangle and centre follow its own selection.
        w->change_document(0);
        v1->view_selection_rect(true);
        b->set_selected(0, active_view);
        QCOMPARE(v1->view_selection_rect(false), a->bounds);
        QCOMPARE(v1->view_rotation_center(), v1->grid_nearest(104999, 104999));
        QCOMPARE(v2->view_selection_rect(false), c->bounds);
    }
};

OSTREL_TEST_MAIN(test_selection)
#include "test_selection.moc"
