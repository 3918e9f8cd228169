// The screen and print passes of a whole document, rendered into 400 x 300 images at
// 0.01 pixel per unit with the scene origin at pixel (200, 150): layer order and
// colours, copper compositing, pads, drill holes, selection, highlight and junctions.
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/settings_table.h"
#include "model/tables.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/paint_state.h"
#include "model/scene.h"
#include "editor/view_paint_state.h"

#include <QImage>
#include <QPainter>

using namespace ostrel_test;

namespace {

// Black, as the factory board background: there exclusion leaves copper its own colour.
const QColor background(0, 0, 0);
const QColor top_copper(0, 255, 0);
const QColor bottom_copper(255, 0, 0);
const QColor pad_through(255, 0, 255);
const QColor pad_top(0, 255, 255);
const QColor pad_bottom(255, 128, 0);
const QColor via_colour(128, 128, 255);
const QColor board_colour(0, 0, 255);
const QColor selected(255, 255, 255);
// The selection colour of a paint state that the editor's own does not match.
const QColor selected_colour_of_state(255, 255, 0);

const QTransform matrix(0.01, 0, 0, 0.01, 200, 150);

void board_colours()
{
    colour_table[COLOUR_PCB_BACKGROUND].colour = background;
    colour_table[COLOUR_PAD_THROUGH].colour = pad_through;
    colour_table[COLOUR_PAD_TOP].colour = pad_top;
    colour_table[COLOUR_PAD_BOTTOM].colour = pad_bottom;
    colour_table[COLOUR_VIA].colour = via_colour;
    layer_table[LAYER_COPPER_TOP].colour = top_copper;
    layer_table[LAYER_COPPER_BOTTOM].colour = bottom_copper;
    layer_table[LAYER_BOARD].colour = board_colour;
    selection_colour = selected;
}

void bound_all(document_fixture& doc)
{
    doc.make_active();
    for (object_data* o : doc.scene->objects()) o->update_bounds(active_view, file_type);
}

enum pass { SCREEN, PRINT };

QImage render(document_fixture& doc, pass which = SCREEN, const QColor& fill = background)
{
    doc.make_active();
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    QPainter painter(&image);
    painter.setWorldTransform(matrix);
    if (which == SCREEN)
        doc.scene->draw_document(&painter, &matrix, view_paint_state(doc.view));
    else
        doc.scene->draw_print(&painter, &matrix, view_paint_state(doc.view));
    painter.end();
    return image;
}

QPoint pixel(int x, int y)
{
    return matrix.map(QPoint(x, y));
}

QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(pixel(x, y));
}

// Whether the colour appears within one pixel of the scene point: aliased outlines may
// land one pixel either side of the mapped coordinate.
bool near(const QImage& image, int x, int y, const QColor& colour)
{
    const QPoint p = pixel(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixelColor(p + QPoint(dx, dy)) == colour) return true;
    return false;
}

} // namespace

class test_scene_painter : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        reset_program_state();
        board_colours();
        paste_buffer = copy_lists();
    }

    void empty_layers_index_to_nothing()
    {
        document_fixture doc(document_fixture::BOARD);
        object_data* silk = doc.object(OBJ_POLYLINE, LAYER_SILK_TOP);
        silk->points = {QPoint(0, 0), QPoint(1000, 0)};
        doc.object(OBJ_POLYLINE, LAYER_SILK_TOP)->points = {QPoint(0, 0), QPoint(1000, 0)};
        // A damaged record on a layer beyond the table is left out of the index.
        doc.object(OBJ_TEXT, 13);
        node_data* n = doc.node(0, 0);
        doc.pad(nullptr, n, 1, 1000, 1000, 0);
        doc.scene->index_layers();
        for (int layer = 0; layer < layer_count; ++layer) {
            if (layer == LAYER_SILK_TOP) continue;
            QCOMPARE(doc.scene->first_index[layer], -1);
            QCOMPARE(doc.scene->last_index[layer], -2);
        }
        const QVector<object_data*>& list = doc.scene->objects();
        QCOMPARE(list.at(doc.scene->first_index[LAYER_SILK_TOP]), silk);
        QCOMPARE(doc.scene->last_index[LAYER_SILK_TOP] - doc.scene->first_index[LAYER_SILK_TOP], 1);
        render(doc); // nothing of the above may reach outside its arrays
    }

    void outline_mode_composites_the_copper_layers()
    {
        document_fixture doc(document_fixture::BOARD);
        doc.wire(doc.node(-10000, 0), doc.node(10000, 0), LAYER_COPPER_TOP, 2000);
        doc.wire(doc.node(0, -10000), doc.node(0, 10000), LAYER_COPPER_BOTTOM, 2000);
        doc.wire(doc.node(-5000, -5000), doc.node(-5000, 5000), LAYER_COPPER_TOP, 2000);
        bound_all(doc);
        const QImage image = render(doc);
        QCOMPARE(at(image, 0, 0), QColor(255, 255, 0));
        QCOMPARE(at(image, -5000, 0), top_copper); // two top tracks: plain green
        QCOMPARE(at(image, 0, 5000), bottom_copper);
        QCOMPARE(at(image, 9000, 9000), background);

        // Over a grey background the colours combine by exclusion: s + d - 2 s d.
        QImage grey(400, 300, QImage::Format_ARGB32_Premultiplied);
        grey.fill(QColor(51, 51, 51));
        QPainter painter(&grey);
        painter.setWorldTransform(matrix);
        doc.scene->draw_document(&painter, &matrix, view_paint_state(doc.view));
        painter.end();
        const QColor mixed = grey.pixelColor(pixel(0, 5000));
        QVERIFY(qAbs(mixed.red() - 204) <= 1); // 255 + 51 - 2 x 51
        QVERIFY(qAbs(mixed.green() - 51) <= 1);
        QCOMPARE(grey.pixelColor(pixel(9000, 9000)), QColor(51, 51, 51));
    }

    void copper_combines_by_exclusion_in_any_colour_data()
    {
        QTest::addColumn<QColor>("copper");
        QTest::addColumn<bool>("highlight");
        QTest::newRow("factory green") << QColor(0, 255, 0) << false;
        QTest::newRow("white") << QColor(255, 255, 255) << false;
        QTest::newRow("orange") << QColor(230, 120, 20) << false;
        QTest::newRow("green, a marked track lighter") << QColor(0, 255, 0) << true;
    }

    // The exclusion s + d - 2 s d of each channel over a background that is neither 0 nor
    // 255, for colours it takes different ways to reach.
    void copper_combines_by_exclusion_in_any_colour()
    {
        QFETCH(QColor, copper);
        QFETCH(bool, highlight);
        document_fixture doc(document_fixture::BOARD);
        layer_table[LAYER_COPPER_TOP].colour = copper;
        object_data* track = doc.wire(doc.node(-10000, 0), doc.node(10000, 0), LAYER_COPPER_TOP, 2000);
        track->marked = highlight;
        net_highlight = highlight ? 1 : 0;
        bound_all(doc);
        const QColor under(51, 102, 204);
        const QImage image = render(doc, SCREEN, under);
        const QColor drawn = highlight ? copper.lighter(150) : copper;
        const QColor mixed = at(image, 0, 0);
        const auto exclusion = [](int s, int d) { return s + d - 2 * s * d / 255; };
        QVERIFY2(qAbs(mixed.red() - exclusion(drawn.red(), under.red())) <= 2, qPrintable(mixed.name()));
        QVERIFY2(qAbs(mixed.green() - exclusion(drawn.green(), under.green())) <= 2,
                 qPrintable(mixed.name()));
        QVERIFY2(qAbs(mixed.blue() - exclusion(drawn.blue(), under.blue())) <= 2, qPrintable(mixed.name()));
        QCOMPARE(at(image, 0, 9000), under);
    }

    void outline_mode_pads_are_outlines_in_their_pad_colours()
    {
        document_fixture doc(document_fixture::BOARD);
        // A through pad sits on a top track: its outline is drawn over the copper.
        doc.wire(doc.node(-12000, -8000), doc.node(-4000, -8000), LAYER_COPPER_TOP, 1000);
        doc.pad(nullptr, doc.node(-8000, -8000), 1, 4000, 4000, 1000, 7, 8, PAD_RECTANGLE);
        doc.pad(nullptr, doc.node(0, -8000), 2, 4000, 4000, 0, 7, 7, PAD_RECTANGLE);
        doc.pad(nullptr, doc.node(8000, -8000), 3, 4000, 4000, 0, 8, 8, PAD_RECTANGLE);
        doc.via(doc.node(0, 8000), 4000, 1000);
        bound_all(doc);
        const QImage image = render(doc);
        QVERIFY(near(image, -10000, -8000, pad_through)); // left edge, over the track
        QVERIFY(near(image, -10000, -9000, pad_through));
        QVERIFY(near(image, -2000, -9000, pad_top));
        QVERIFY(near(image, 6000, -9000, pad_bottom));
        QVERIFY(near(image, -2000, 8000, via_colour));
        // Outlines only: the insides show what lies beneath.
        QCOMPARE(at(image, 0, -8500), background);
        QCOMPARE(at(image, 0, 8000), background);
        QCOMPARE(at(image, -9000, -8000), top_copper);
    }

    void copper_image_keeps_nothing_of_the_last_repaint()
    {
        document_fixture doc(document_fixture::BOARD);
        node_data* a = doc.node(-10000, -5000);
        node_data* b = doc.node(10000, -5000);
        object_data* track = doc.wire(a, b, LAYER_COPPER_TOP, 2000);
        bound_all(doc);
        QCOMPARE(at(render(doc), 0, -5000), top_copper);
        a->point.ry() = b->point.ry() = 5000;
        track->update_bounds(active_view, file_type);
        const QImage moved = render(doc);
        QCOMPARE(at(moved, 0, -5000), background);
        QCOMPARE(at(moved, 0, 5000), top_copper);
    }

    void copper_drawn_past_stale_bounds_leaves_no_trace()
    {
        document_fixture doc(document_fixture::BOARD);
        object_data* track = doc.wire(doc.node(-10000, 0), doc.node(10000, 0), LAYER_COPPER_TOP, 2000);
        bound_all(doc);
        // The track grew without being bounded again: only what its box allows is drawn.
        track->point1 = QPoint(-18000, 0);
        track->node1->point = QPoint(-18000, 0);
        const QImage first = render(doc);
        QCOMPARE(at(first, 0, 0), top_copper);
        QCOMPARE(at(first, -16000, 0), background);
        doc.scene->remove_object(track);
        const QImage second = render(doc);
        QCOMPARE(at(second, 0, 0), background);
        QCOMPARE(at(second, -16000, 0), background);
        delete track;
    }

    void terminals_painted_outside_a_pass()
    {
        document_fixture doc(document_fixture::BOARD);
        doc.pad(nullptr, doc.node(0, 0), 1, 4000, 4000, 1000, 7, 7, PAD_RECTANGLE);
        bound_all(doc);
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        QPainter painter(&image);
        paint_terminals(view_paint_state(doc.view), &painter, &matrix, false);
        painter.end();
        QVERIFY(near(image, -2000, 1000, pad_top));
    }

    // At the closest zoom a unit is a pixel. A pad whose box ends one unit left of the
    // visible area still draws its outline, one pixel past the box, into the first
    // column, and a round via whose box ends just above the area draws its top row.
    void a_terminal_just_off_screen_still_draws_its_edge()
    {
        pcb_pad_via_filled = 0;
        document_fixture doc(document_fixture::BOARD);
        // The visible area starts at scene x = -10000 and y = -150.
        const QTransform close(1.0, 0, 0, 1.0, 10000, 150);
        object_data* pad = doc.pad(nullptr, doc.node(-12000, 0), 1, 4000, 4000, 0, 7, 7, PAD_RECTANGLE);
        object_data* via = doc.via(doc.node(-9800, -350), 400, 100);
        bound_all(doc);
        QCOMPARE(pad->bounds.right(), -10001);
        QCOMPARE(via->bounds.bottom(), -151);
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        {
            QPainter painter(&image);
            painter.setWorldTransform(close);
            doc.scene->draw_document(&painter, &close, view_paint_state(doc.view));
        }
        QCOMPARE(image.pixelColor(0, 150), pad_top);
        QCOMPARE(image.pixelColor(1, 150), background);
        // The via's outline reaches one row past its box: the top row of the view.
        QCOMPARE(image.pixelColor(200, 0), via_colour);
        // Far off screen a terminal is still left out of the pass.
        doc.pad(nullptr, doc.node(-40000, 0), 2, 4000, 4000, 0, 7, 7, PAD_RECTANGLE)
            ->update_bounds(active_view, file_type);
        QImage again(400, 300, QImage::Format_ARGB32_Premultiplied);
        again.fill(background);
        {
            QPainter painter(&again);
            painter.setWorldTransform(close);
            doc.scene->draw_document(&painter, &close, view_paint_state(doc.view));
        }
        QCOMPARE(again, image);
    }

    void a_dragged_wire_is_drawn_while_half_of_it_stays_on_screen()
    {
        document_fixture doc(document_fixture::BOARD);
        node_data* stays = doc.node(-10000, 0);
        node_data* goes = doc.node(10000, 0);
        object_data* track = doc.wire(stays, goes, LAYER_COPPER_TOP, 2000);
        bound_all(doc);
        track->moving = 1;
        goes->moving = 1;
        move_offset = QPoint(1000000, 0); // the shifted box lies far right of the view
        QCOMPARE(at(render(doc), -5000, 0), top_copper);
    }

    void solid_mode_drill_holes_and_pad_colours()
    {
        pcb_pad_via_filled = 1;
        const QColor board_background(10, 20, 30);
        colour_table[COLOUR_PCB_BACKGROUND].colour = board_background;
        document_fixture doc(document_fixture::BOARD);
        object_data* through = doc.pad(nullptr, doc.node(-8000, 0), 1, 6000, 6000, 2000, 7, 8, PAD_ROUND);
        doc.pad(nullptr, doc.node(8000, 0), 2, 6000, 6000, 0, 8, 8, PAD_ROUND);
        // The board outline runs through the hole.
        object_data* outline = doc.object(OBJ_POLYLINE, LAYER_BOARD);
        outline->points = {QPoint(-15000, 0), QPoint(15000, 0)};
        outline->penwidth = 500;
        bound_all(doc);

        QImage image = render(doc, SCREEN, board_background);
        QCOMPARE(at(image, -8000, 0), board_background); // the hole, over the board outline
        QCOMPARE(at(image, -8000, 2000), top_copper);    // painted with 8, then on top with 7
        QCOMPARE(at(image, 8000, 2000), bottom_copper);
        QCOMPARE(at(image, 0, 0), board_colour);

        // Selected, the pad is drawn after the holes and covers its own.
        through->selected = 1;
        image = render(doc, SCREEN, board_background);
        QCOMPARE(at(image, -8000, 0), selected);
        QCOMPARE(at(image, -8000, 2000), selected);
    }

    void selection_ignores_the_layer_flags()
    {
        document_fixture doc(document_fixture::BOARD);
        object_data* silk = doc.object(OBJ_POLYLINE, LAYER_SILK_TOP);
        silk->points = {QPoint(-10000, 0), QPoint(10000, 0)};
        silk->penwidth = 1000;
        doc.view->layer_flags[LAYER_SILK_TOP].visible = 0;
        bound_all(doc);
        QCOMPARE(at(render(doc), 0, 0), background);
        silk->selected = 1;
        QCOMPARE(at(render(doc), 0, 0), selected);
    }

    void marked_objects_are_lighter_only_on_boards_while_highlighting_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("highlight");
        QTest::addColumn<bool>("lighter");
        QTest::newRow("board, highlight on") << int(document_fixture::BOARD) << true << true;
        QTest::newRow("board, highlight off") << int(document_fixture::BOARD) << false << false;
        QTest::newRow("sheet, highlight on") << int(document_fixture::SHEET) << true << false;
    }

    void marked_objects_are_lighter_only_on_boards_while_highlighting()
    {
        QFETCH(int, kind);
        QFETCH(bool, highlight);
        QFETCH(bool, lighter);
        const QColor normal(0, 160, 0);
        layer_table[LAYER_COPPER_TOP].colour = normal;
        layer_table[LAYER_WIRE].colour = normal;
        pcb_pad_via_filled = 1; // no compositing: the colour reaches the image as it is
        document_fixture doc{document_fixture::kind(kind)};
        const quint8 layer = kind == document_fixture::BOARD ? LAYER_COPPER_TOP : LAYER_WIRE;
        object_data* w = doc.wire(doc.node(-10000, 0), doc.node(10000, 0), layer, 2000);
        node_data* pad_node = doc.node(0, 8000);
        object_data* via = doc.via(pad_node, 4000, 0, 7, 7);
        w->marked = 1;
        via->marked = 1;
        net_highlight = highlight ? 1 : 0;
        bound_all(doc);
        const QImage image = render(doc);
        QCOMPARE(at(image, 5000, 0), lighter ? normal.lighter(150) : normal);
        if (kind == document_fixture::BOARD)
            QCOMPARE(at(image, 0, 8000), lighter ? normal.lighter(150) : normal);
    }

    void junctions_data()
    {
        QTest::addColumn<bool>("with_pin");
        QTest::addColumn<int>("wires");
        QTest::addColumn<bool>("moving");
        QTest::addColumn<QString>("mark"); // "dot", "cross" or "none"
        QTest::newRow("pin and one wire") << true << 1 << false << "none";
        QTest::newRow("pin and two wires") << true << 2 << false << "dot";
        QTest::newRow("bare node, one wire") << false << 1 << false << "cross";
        QTest::newRow("bare node, two wires") << false << 2 << false << "none";
        QTest::newRow("bare node, three wires") << false << 3 << false << "dot";
        QTest::newRow("moving node, three wires") << false << 3 << true << "none";
    }

    void junctions()
    {
        QFETCH(bool, with_pin);
        QFETCH(int, wires);
        QFETCH(bool, moving);
        QFETCH(QString, mark);
        const QColor normal(255, 0, 255);
        const QColor wire_colour(0, 0, 255);
        layer_table[LAYER_NORMAL].colour = normal;
        layer_table[LAYER_WIRE].colour = wire_colour;
        // The frame colour is what the title block leaves in the pen: junctions must not
        // take it.
        layer_table[LAYER_FRAME].colour = QColor(0, 128, 0);
        document_fixture doc(document_fixture::SHEET);
        node_data* n = doc.node(0, 0);
        if (with_pin) {
            object_data* p = doc.pin(nullptr, n, 1, QString(), 'L');
            p->shape = PIN_NONE;
        }
        // Wires leave to the right, down and to the left: none passes up and right.
        const QPoint ends[3] = {QPoint(10000, 0), QPoint(0, 10000), QPoint(-10000, 0)};
        for (int i = 0; i < wires; ++i) doc.wire(n, doc.node(ends[i].x(), ends[i].y()), LAYER_WIRE, 0);
        n->moving = moving ? 1 : 0;
        bound_all(doc);
        // Only the Normal layer is hidden: the dot's colour is still the Normal colour.
        doc.view->layer_flags[LAYER_NORMAL].visible = 0;
        const QImage image = render(doc, SCREEN, Qt::white);
        const bool far = at(image, 1000, -1000) == normal; // 10 px up and right: inside a dot only
        const bool close = at(image, 300, -300) == normal; // 3 px: on a cross's diagonal too
        QCOMPARE(far ? QString("dot") : close ? QString("cross") : QString("none"), mark);
    }

    void print_pass_prints_solid_pads_with_white_holes()
    {
        pcb_pad_via_filled = 0;
        document_fixture doc(document_fixture::BOARD);
        object_data* pad = doc.pad(nullptr, doc.node(-8000, 0), 1, 6000, 6000, 2000, 7, 8, PAD_ROUND);
        pad->selected = 1;
        object_data* track = doc.wire(doc.node(0, -10000), doc.node(0, 10000), LAYER_COPPER_BOTTOM, 2000);
        track->selected = 1;
        object_data* help = doc.object(OBJ_POLYLINE, LAYER_HELP);
        help->points = {QPoint(5000, -10000), QPoint(5000, 10000)};
        help->penwidth = 1000;
        layer_table[LAYER_HELP].colour = QColor(200, 200, 0);
        object_data* silk = doc.object(OBJ_POLYLINE, LAYER_SILK_TOP);
        silk->points = {QPoint(10000, -10000), QPoint(10000, 10000)};
        silk->penwidth = 1000;
        layer_table[LAYER_SILK_TOP].colour = QColor(0, 200, 200);
        doc.view->layer_flags[LAYER_HELP].visible = 0;       // hidden but printable
        doc.view->layer_flags[LAYER_SILK_TOP].printable = 0; // shown but not printed
        bound_all(doc);

        const QImage image = render(doc, PRINT, Qt::white);
        QCOMPARE(at(image, -8000, 0), QColor(Qt::white));
        QCOMPARE(at(image, -8000, 2000), top_copper); // solid, in its layer colour though selected
        QCOMPARE(at(image, 0, 5000), bottom_copper);  // selected track in its layer colour
        QCOMPARE(at(image, 5000, 5000), QColor(200, 200, 0));
        QCOMPARE(at(image, 10000, 5000), QColor(Qt::white));
        QCOMPARE(pcb_pad_via_filled, quint8(0));
        QCOMPARE(colour_table[COLOUR_PCB_BACKGROUND].colour, background);
    }

    // The screen pass of a document that has no view and is no current document: what it
    // draws of the drag, the highlight, the selection and the paste buffer comes from the
    // state handed in, and the program-wide editor state, set otherwise, changes nothing.
    void a_document_without_a_view_paints_from_its_state()
    {
        document_fixture doc(document_fixture::BOARD);
        node_data* a = doc.node(-10000, -5000);
        node_data* b = doc.node(10000, -5000);
        object_data* dragged = doc.wire(a, b, LAYER_COPPER_TOP, 2000);
        object_data* marked = doc.wire(doc.node(-10000, 8000), doc.node(10000, 8000), LAYER_COPPER_TOP, 2000);
        object_data* selected =
            doc.wire(doc.node(-8000, 2000), doc.node(-8000, 6000), LAYER_COPPER_BOTTOM, 2000);
        bound_all(doc);
        dragged->moving = a->moving = b->moving = 1;
        marked->marked = 1;
        selected->selected = 1;
        object_data floating(OBJ_WIRE);
        floating.layerfrom = floating.layerto = LAYER_COPPER_TOP;
        floating.point1 = QPoint(8000, 2000);
        floating.point2 = QPoint(8000, 6000);
        floating.penwidth = 2000;
        const QList<object_data*> pasted{&floating};

        document_data plain;
        plain.scene = doc.scene;
        plain.nodes = doc.view->nodes;
        std::copy(std::begin(doc.view->layer_flags), std::end(doc.view->layer_flags), plain.layer_flags);
        // What the view and the editor say is not what this picture is of.
        doc.view->layer_flags[LAYER_COPPER_TOP].visible = 0;
        active_view = nullptr;
        active_scene = nullptr;
        move_offset = QPoint(0, -3000);
        net_highlight = 0;
        selection_colour = QColor(90, 90, 90);

        paint_state state;
        state.document = &plain;
        state.file_kind = FILE_PROJECT;
        state.move_offset = QPoint(0, 5000);
        state.net_highlight = true;
        state.selection_colour = selected_colour_of_state;
        state.tool_mode = TOOL_ADD;
        state.operation_in_progress = true;
        state.paste_objects = &pasted;
        for (bool through_index : {false, true}) {
            myGraphicsScene::painting_uses_index = through_index;
            QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
            image.fill(background);
            QPainter painter(&image);
            painter.setWorldTransform(matrix);
            doc.scene->draw_document(&painter, &matrix, state);
            painter.end();
            QCOMPARE(at(image, 0, 0), top_copper); // the dragged track, 5000 lower
            QCOMPARE(at(image, 0, -5000), background);
            QCOMPARE(at(image, 0, 2000), background);
            QCOMPARE(at(image, 0, 8000).rgba(), top_copper.lighter(150).rgba());
            QCOMPARE(at(image, -8000, 4000), selected_colour_of_state);
            QCOMPARE(at(image, 8000, 4000), selected_colour_of_state); // the paste buffer
        }
        myGraphicsScene::painting_uses_index = true;
        doc.make_active();
    }

    void layer_icon_is_the_size_less_four()
    {
        const QIcon icon = layer_colour_icon(LAYER_COPPER_BOTTOM, 20);
        QCOMPARE(icon.availableSizes().value(0), QSize(16, 16));
        QCOMPARE(icon.pixmap(16, 16).toImage().pixelColor(8, 8), bottom_copper);
    }
};

OSTREL_TEST_MAIN(test_scene_painter)
#include "test_scene_painter.moc"
