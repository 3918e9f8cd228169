// The model library on its own: a document's data and its scene with no view, no main
// window and no toolkit widget linked in. Records keep the selection of the document they
// are given and lay texts and pins out as it says; the clearance test, the board nets,
// the ratsnest and the ground-plane fill work on the scene and netlist they are handed.
#include "support/test_font.h"
#include "support_model/model_document.h"
#include "support_model/model_test_main.h"

#include "model/board_nets.h"
#include "model/clearance.h"
#include "model/ground_plane_fill.h"
#include "model/layers.h"
#include "model/netlist.h"
#include "model/ratsnest.h"

using ostrel_model_test::model_document;

namespace {

object_data* round_pad(model_document& d, int x, int y, int diameter, qint32 net)
{
    node_data* at = d.node(x, y);
    at->net_id = net;
    object_data* p = d.pad(nullptr, at, 1, diameter, diameter, 0, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
    p->net_id = net;
    p->update_bounds(&d.data, FILE_PROJECT);
    return p;
}

QVector<QPoint> box(int x1, int y1, int x2, int y2)
{
    return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

// The probe a fill lays along its rows and columns: a wire between two nodes of its own.
struct fill_probe
{
    object_data wire{OBJ_WIRE};
    node_data node1, node2;
};

} // namespace

class test_design_without_window : public QObject
{
    Q_OBJECT

    ostrel_test::test_font font;

private slots:
    void initTestCase()
    {
        // A glyph one stroke along the reading direction, and a wider one for layouts.
        font.add('A', 10, {{0, 0, 10, 0}});
        font.add('X', 12, {{0, 0, 10, 10}, {10, 0, 0, 10}}, {{5, 12}});
    }

    void init() { reset_clearance_settings(); }

    // A free object goes into the selection list of the document it is given, and marks
    // that document's selection box stale; an owned object only takes the flag, and a
    // component selects its objects with it. A symbol or footprint file's own part is
    // never selected. Without a document only the flag changes.
    void selection_is_kept_in_the_given_document()
    {
        model_document d(false);
        object_data* free_line = d.object(OBJ_POLYLINE, LAYER_SILK_TOP);
        myComponent* part = d.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
        object_data* body = d.object(OBJ_RECTANGLE, LAYER_SILK_TOP);
        part->append_object(body);

        free_line->set_selected(1, &d.data);
        QCOMPARE(d.data.selected_objects.size(), 1);
        QVERIFY(d.data.selected_objects.contains(free_line));
        QCOMPARE(int(d.data.selection_rect_dirty), 1);

        d.data.selection_rect_dirty = 0;
        part->set_selected(1, &d.data);
        QCOMPARE(d.data.selected_components.size(), 1);
        QCOMPARE(int(body->selected), 1);
        QCOMPARE(d.data.selected_objects.size(), 1); // the owned body is not listed
        QCOMPARE(int(d.data.selection_rect_dirty), 1);

        free_line->set_selected(0, &d.data);
        part->set_selected(0, &d.data);
        QVERIFY(d.data.selected_objects.isEmpty());
        QVERIFY(d.data.selected_components.isEmpty());
        QCOMPARE(int(body->selected), 0);

        d.data.library_component = part;
        part->set_selected(1, &d.data);
        QCOMPARE(int(part->selected), 0);
        QVERIFY(d.data.selected_components.isEmpty());
        d.data.library_component = nullptr;

        d.data.selection_rect_dirty = 0;
        free_line->set_selected(1, nullptr);
        QCOMPARE(int(free_line->selected), 1);
        QVERIFY(d.data.selected_objects.isEmpty());
        QCOMPARE(int(d.data.selection_rect_dirty), 0);
    }

    // Visibility is the given document's layer flags: the first visible layer of the
    // object's range, 0 when none is or without a document.
    void visibility_follows_the_given_document()
    {
        model_document d(false);
        object_data* through = d.object(OBJ_VIA, LAYER_COPPER_TOP);
        through->layerto = LAYER_COPPER_BOTTOM;
        myComponent* part = d.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
        part->append_object(through);
        QCOMPARE(int(through->is_visible(&d.data)), 1);
        d.data.layer_flags[LAYER_COPPER_TOP].visible = 0;
        QCOMPARE(int(through->is_visible(&d.data)), 1);
        d.data.layer_flags[LAYER_COPPER_BOTTOM].visible = 0;
        QCOMPARE(int(through->is_visible(&d.data)), 0);
        QCOMPARE(int(part->is_visible(&d.data)), 0);
        QCOMPARE(int(through->is_visible(nullptr)), 0);
    }

    // The letter 'L' reads the other way on a board (turned half round) than on a sheet
    // (left to right, the text put left of its anchor by its bounds).
    void texts_are_laid_out_as_their_document_says()
    {
        model_document sheet(true), board(false);
        for (model_document* d : {&sheet, &board}) {
            object_data* t = d->object(OBJ_TEXT, d == &sheet ? LAYER_NORMAL : LAYER_SILK_TOP);
            t->text = QStringLiteral("A");
            t->font_height = 10; // one glyph unit is 600 length units
            t->textposition = POS_LEFT;
            t->point1 = QPoint(100000, 50000);
            QVector<QPoint> dots, ends;
            t->text_to_strokes(t->text, 0, 0, dots, ends, d->data.is_schematic);
            const QVector<QPoint> expected =
                d == &sheet ? QVector<QPoint>{{0, 0}, {6000, 0}} : QVector<QPoint>{{0, 0}, {-6000, 0}};
            QCOMPARE(ends, expected);
            t->update_bounds(&d->data, FILE_PROJECT);
            // On the sheet the text lies left of its anchor; on the board it runs left
            // from it: both end at or before the anchor, but only the sheet's starts a
            // text width before it.
            QVERIFY2(t->bounds.right() <= 100000 + 1000, qPrintable(QString::number(t->bounds.right())));
            QVERIFY(t->bounds.left() < 100000 - 5000);
            if (d == &sheet)
                QCOMPARE(t->text_origin, QPoint(100000 - (6000 + 1), 50000));
            else
                QCOMPARE(t->text_origin, QPoint(100000, 50000));
        }
    }

    // A gate's partpins have bounds only in the symbol file that edits the gate; a
    // quarter turn of a sheet text keeps it where its box was, a board text's does not.
    void pins_and_turns_follow_the_file_kind_and_the_document()
    {
        model_document symbol(true);
        myComponent* part =
            symbol.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
        symbol.data.library_component = part;
        object_data* partpin = symbol.object(OBJ_PARTPIN, LAYER_NORMAL);
        partpin->point1 = QPoint(0, 0);
        partpin->textposition = POS_RIGHT;
        partpin->shape = PIN_LINE;
        partpin->number = 1;
        partpin->update_bounds(&symbol.data, FILE_PROJECT);
        QCOMPARE(partpin->bounds, QRect());
        partpin->update_bounds(&symbol.data, FILE_SYMBOL);
        QVERIFY(!partpin->bounds.isNull());
        QVERIFY(partpin->bounds.right() >= 19999); // the pin line

        model_document board(false);
        for (model_document* d : {&symbol, &board}) {
            object_data* t = d->object(OBJ_TEXT, LAYER_NORMAL);
            t->text = QStringLiteral("X");
            t->font_height = 10;
            t->textposition = POS_RIGHT;
            t->point1 = QPoint(1000, 2000);
            t->rotate(0, 0, true, &d->data);
            // (1000, 2000) turns to (-2000, 1000); on a sheet then 10 x 720 to the right.
            QCOMPARE(t->point1, d == &symbol ? QPoint(-2000 + 7200, 1000) : QPoint(-2000, 1000));
        }
    }

    // Two pads of different nets 6000 apart (edge to edge) keep a pad clearance of 6000
    // but not one of 6001; the pass over the scene marks both of a failing pair.
    void the_clearance_test_works_on_the_given_scene()
    {
        model_document d(false);
        object_data* a = round_pad(d, 0, 0, 4000, 1);
        object_data* b = round_pad(d, 10000, 0, 4000, 2);
        via_to_via = 6000;
        QVERIFY(objects_keep_clearance(a, b));
        QVERIFY(object_clear_of_other_nets(&d.scene, a));
        mark_clearance_violations(&d.scene, d.data.nodes);
        QCOMPARE(int(a->marked) + int(b->marked), 0);
        via_to_via = 6001;
        QVERIFY(!objects_keep_clearance(a, b));
        QVERIFY(!object_clear_of_other_nets(&d.scene, a));
        mark_clearance_violations(&d.scene, d.data.nodes);
        QCOMPARE(int(a->marked), 1);
        QCOMPARE(int(b->marked), 1);
    }

    // A track from a pad's node takes the pad's net, copper it touches takes it too, and
    // each connected piece is one island; two pads of one net on separate islands are
    // joined by one ratsnest line.
    void nets_islands_and_ratsnest_work_on_the_given_scene()
    {
        model_document d(false);
        object_data* a = round_pad(d, 0, 0, 4000, 5);
        object_data* b = round_pad(d, 50000, 0, 4000, 5);
        node_data* end = d.node(20000, 0);
        object_data* track = d.wire(a->node1, end, LAYER_COPPER_TOP, 1000);
        track->update_bounds(&d.data, FILE_PROJECT);
        object_data* touching = d.object(OBJ_RECTANGLE, LAYER_COPPER_TOP);
        touching->point1 = QPoint(19000, -1000);
        touching->width = touching->height = 4000;
        touching->fillpolygon = 1;
        touching->update_bounds(&d.data, FILE_PROJECT);

        assign_copper_nets(&d.scene);
        QCOMPARE(track->net_id, 5);
        QCOMPARE(touching->net_id, 5);
        QCOMPARE(b->net_id, 5);

        number_copper_islands(&d.scene);
        QCOMPARE(track->island, a->island);
        QCOMPARE(touching->island, a->island);
        QVERIFY(b->island != a->island);
        QVERIFY(a->island > 0 && b->island > 0);

        QVector<ratsnest_line> lines;
        compute_net_ratsnest(&d.scene, 5, lines);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).net_id, 5);
        const QSet<node_data*> ends{lines.at(0).from, lines.at(0).to};
        QCOMPARE(ends, (QSet<node_data*>{a->node1, b->node1}));
    }

    // A thin plane about a pad of its net keeps rows through the whole plane, cut
    // around another net's pad; named after no net of the netlist it keeps nothing. The
    // board is what the fill is given: the scene, a probe and the netlist.
    void the_fill_works_on_the_given_board()
    {
        model_document d(false);
        object_data* plane = d.object(OBJ_GROUNDPLANE, LAYER_COPPER_BOTTOM);
        plane->points = box(-31234, -31234, 31234, 31234);
        plane->text = QStringLiteral("GND");
        plane->width = 5000;
        plane->penwidth = 1000;
        plane->shape = PLANE_THIN;
        plane->update_bounds(&d.data, FILE_PROJECT);
        round_pad(d, 2500, 2500, 5000, 1);
        round_pad(d, -17500, -17500, 2000, 2);

        QVector<netlist_entry> entries(2);
        entries[0].name = entries[0].given_name = QStringLiteral("GND");
        entries[0].net_id = 1;
        entries[1].name = entries[1].given_name = QStringLiteral("VCC");
        entries[1].net_id = 2;
        fill_probe probe;
        fill_context board;
        board.scene = &d.scene;
        board.probe = &probe.wire;
        board.probe_node1 = &probe.node1;
        board.probe_node2 = &probe.node2;
        board.netlist = &entries;

        plane->fill_groundplane(board);
        QVERIFY(plane->lines.contains(QPoint(-30000, 0)));
        QVERIFY(plane->lines.contains(QPoint(30000, 0)));
        bool cut = false;
        for (int k = 0; k + 1 < plane->lines.size(); k += 2)
            cut |= plane->lines[k] == QPoint(-30000, -15000) && plane->lines[k + 1] == QPoint(-20000, -15000);
        QVERIFY(cut);

        plane->text = QStringLiteral("missing");
        plane->fill_groundplane(board);
        QVERIFY(plane->lines.isEmpty());
    }
};

OSTREL_MODEL_TEST_MAIN(test_design_without_window)
#include "test_design_without_window.moc"
