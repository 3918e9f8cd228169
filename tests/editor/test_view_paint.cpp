// What a document view shows when it repaints, grabbed from a real 400 x 300 viewport:
// page and background fills, origin lines and grid dots by document kind and tool, the
// ratsnest, the tool previews that the click commits; and pictures of a sheet and of a
// board in both pad modes for a person to look at.
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/walk_painter.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "editor/view_paint.h"
#include "editor/view_paint_state.h"
#include "files/glyph_files.h"
#include "model/document_kind.h"
#include "model/paint_digest.h"
#include "model/ratsnest.h"
#include "model/scene.h"
#include "model/settings_table.h"
#include "model/stroke_text.h"
#include "model/tables.h"

#include <QBackingStore>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>

#include <memory>

using namespace ostrel_test;

namespace {

const QColor grid_colour(255, 0, 0);
const QColor sheet_background(100, 100, 100);
const QColor page_colour(250, 250, 250);
const QColor board_background(0, 0, 0);

void paint_colours()
{
    colour_table[COLOUR_SCH_BACKGROUND].colour = sheet_background;
    colour_table[COLOUR_PAGE].colour = page_colour;
    colour_table[COLOUR_SCH_GRID].colour = grid_colour;
    colour_table[COLOUR_PCB_GRID].colour = grid_colour;
    colour_table[COLOUR_PCB_BACKGROUND].colour = board_background;
}

// The view as it is on screen: a viewport of exactly width x height, the scene point
// (cx, cy) at its centre.
void show_at(myGraphicsView* v, double scale, int width = 400, int height = 300, int cx = 0, int cy = 0)
{
    v->setFrameShape(QFrame::NoFrame);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->resize(width, height);
    v->show();
    QVERIFY(QTest::qWaitForWindowExposed(v));
    v->setTransform(QTransform::fromScale(scale, scale));
    v->centerOn(cx, cy);
}

QImage grab(myGraphicsView* v)
{
    return v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool colour_near(const QImage& image, QPoint p, const QColor& colour, int reach = 1)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (image.rect().contains(q) && image.pixelColor(q) == colour) return true;
        }
    return false;
}

int count_colour(const QImage& image, const QColor& colour, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
}

QPoint pixel_of(const myGraphicsView* v, int x, int y)
{
    return v->mapFromScene(QPointF(x, y));
}

document_fixture::kind kind_of(int k)
{
    return document_fixture::kind(k);
}

// The stroke font of the pictures: the shipped glyphs, installed while no window exists.
class shipped_font
{
public:
    shipped_font()
    {
        load_glyph_folder(source_path(QStringLiteral("Internal_Vector_Font")), glyphs);
        set_stroke_font(&glyphs);
    }
    ~shipped_font()
    {
        set_stroke_font(nullptr);
        qDeleteAll(glyphs);
    }
    glyph_font glyphs;
};

object_data* label(document_fixture& doc, myComponent* owner, quint8 kind, quint8 layer, int x, int y,
                   qint8 height)
{
    object_data* t = doc.object(kind, layer);
    t->point1 = QPoint(x, y);
    t->font_height = height;
    t->textposition = POS_RIGHT;
    owner->append_object(t);
    return t;
}

// A resistor: a box between two pins that point into it.
void resistor(document_fixture& doc, const QString& ident, const QString& value, int x, int y,
              node_data*& left, node_data*& right)
{
    myComponent* r = doc.component(QStringLiteral("R"), ident, value);
    object_data* body = doc.object(OBJ_RECTANGLE, LAYER_NORMAL);
    body->point1 = QPoint(x + 20000, y - 4000);
    body->width = 30000;
    body->height = 8000;
    body->penwidth = sch_pen_width_normal;
    r->append_object(body);
    left = doc.node(x, y);
    right = doc.node(x + 70000, y);
    object_data* p1 = doc.pin(r, left, 1, QString(), 'R');
    object_data* p2 = doc.pin(r, right, 2, QString(), 'L');
    p1->shape = p2->shape = PIN_LINE;
    label(doc, r, OBJ_IDENT, LAYER_NORMAL, x + 25000, y - 16000, 10);
    label(doc, r, OBJ_VALUE, LAYER_NORMAL, x + 25000, y + 14000, 10);
}

void bound_all(document_fixture& doc)
{
    doc.make_active();
    for (object_data* o : doc.scene->objects()) o->update_bounds(active_view, file_type);
    for (myComponent* c : doc.view->components) c->update_bounds();
    for (object_data* t : doc.view->title_texts)
        if (t) t->update_bounds(active_view, file_type);
}

void build_sheet(document_fixture& doc)
{
    node_data *a1, *a2, *b1, *b2, *c1, *c2;
    resistor(doc, QStringLiteral("R1"), QStringLiteral("10k"), -200000, -60000, a1, a2);
    resistor(doc, QStringLiteral("R2"), QStringLiteral("4k7"), 0, -60000, b1, b2);
    resistor(doc, QStringLiteral("R3"), QStringLiteral("1k"), -100000, 40000, c1, c2);
    const double pen = sch_pen_width_wire;
    node_data* junction = doc.node(-100000, -60000);
    doc.wire(a2, junction, LAYER_WIRE, pen);
    doc.wire(junction, b1, LAYER_WIRE, pen);
    node_data* bend = doc.node(-100000, 0);
    doc.wire(junction, bend, LAYER_WIRE, pen);
    doc.wire(bend, c1, LAYER_WIRE, pen);
    doc.wire(b2, doc.node(120000, -60000), LAYER_WIRE, pen); // a dangling end: a cross

    object_data* ground = doc.object(OBJ_POWER, LAYER_WIRE);
    node_data* gnd = doc.node(-10000, 40000);
    ground->node1 = gnd;
    gnd->terminal = ground;
    ground->text = QStringLiteral("GND");
    ground->shape = POWER_GROUND;
    ground->textposition = 'L';
    ground->font_height = 10;
    doc.wire(c2, gnd, LAYER_WIRE, pen);

    object_data* port = doc.object(OBJ_PORT, LAYER_WIRE);
    node_data* input = doc.node(-230000, -60000);
    port->node1 = input;
    input->terminal = port;
    doc.wire(input, a1, LAYER_WIRE, pen);
    port->text = QStringLiteral("IN");
    port->shape = PORT_INPUT;
    port->textposition = 'L';
    port->font_height = 10;

    doc.text(-200000, -120000, QStringLiteral("Ostrel: a sheet with a title block"), LAYER_NORMAL, 14);
    object_data* const* t = doc.view->title_texts;
    t[0]->text = QStringLiteral("Ostrel test bench");
    t[1]->text = QStringLiteral("Three resistors");
    t[2]->text = QStringLiteral("TB-001");
    t[3]->text = QStringLiteral("A");
    bound_all(doc);
}

void footprint(document_fixture& doc, const QString& ident, int x, int y, bool smd)
{
    myComponent* c = doc.component(QStringLiteral("R"), ident, QStringLiteral("10k"));
    const quint8 from = LAYER_COPPER_TOP, to = smd ? LAYER_COPPER_TOP : LAYER_COPPER_BOTTOM;
    doc.pad(c, doc.node(x - 10000, y), 1, 6000, 6000, smd ? 0 : 3200, from, to, PAD_RECTANGLE);
    doc.pad(c, doc.node(x + 10000, y), 2, 6000, 6000, smd ? 0 : 3200, from, to, PAD_ROUND);
    object_data* outline = doc.object(OBJ_RECTANGLE, LAYER_SILK_TOP);
    outline->point1 = QPoint(x - 15000, y - 5000);
    outline->width = 30000;
    outline->height = 10000;
    outline->penwidth = 800;
    c->append_object(outline);
    label(doc, c, OBJ_IDENT, LAYER_SILK_TOP, x - 15000, y - 16000, 8);
}

void build_board(document_fixture& doc)
{
    object_data* edge = doc.object(OBJ_POLYGON, LAYER_BOARD);
    edge->points = {QPoint(-90000, -60000), QPoint(90000, -60000), QPoint(90000, 60000),
                    QPoint(-90000, 60000)};
    edge->penwidth = 1000;
    footprint(doc, QStringLiteral("R1"), -50000, -30000, false);
    footprint(doc, QStringLiteral("R2"), 40000, -30000, false);
    footprint(doc, QStringLiteral("R3"), -50000, 30000, true);
    // Tracks of both sides crossing, joined by a via.
    node_data* v = doc.node(0, 10000);
    doc.via(v, 5000, 2500);
    doc.wire(doc.view->nodes.at(1), v, LAYER_COPPER_TOP, 2500);    // R1 pad 2
    doc.wire(v, doc.view->nodes.at(2), LAYER_COPPER_BOTTOM, 2500); // R2 pad 1
    doc.wire(doc.node(-70000, 0), doc.node(70000, 0), LAYER_COPPER_BOTTOM, 2500);
    doc.wire(doc.node(20000, -50000), doc.node(20000, 50000), LAYER_COPPER_TOP, 2500);
    doc.wire(doc.node(25000, -50000), doc.node(25000, 50000), LAYER_COPPER_TOP, 2500);
    doc.text(-80000, 45000, QStringLiteral("OSTREL"), LAYER_SILK_TOP, 12);
    bound_all(doc);
}

// The viewport as the window system last had it painted: its pixels in the window's
// own image.
QImage on_screen(myGraphicsView* v)
{
    QBackingStore* store = v->window()->backingStore();
    if (!store || store->paintDevice()->devType() != QInternal::Image) return QImage();
    const QImage* window_image = static_cast<const QImage*>(store->paintDevice());
    const QPoint at = v->viewport()->mapTo(v->window(), QPoint(0, 0));
    return window_image->copy(QRect(at, v->viewport()->size())).convertToFormat(QImage::Format_RGB32);
}

// Repaints until the view lays down its kept picture: the first repaint at a digest
// paints as always, the next paints the picture, the one after shows it.
QImage grab_kept(myGraphicsView* v)
{
    QImage image;
    for (int i = 0; i < 3; ++i) {
        image = grab(v);
        if (v->view_picture_was_shown()) break;
    }
    return image;
}

// The view grabbed as it is painted with every part drawn afresh, in one pass.
QImage grab_fresh(myGraphicsView* v)
{
    const int threads = myGraphicsScene::painting_threads;
    myGraphicsScene::painting_threads = 1;
    myGraphicsView::view_pictures_kept = false;
    const QImage image = grab(v);
    myGraphicsView::view_pictures_kept = true;
    myGraphicsScene::painting_threads = threads;
    return image;
}

// Every way the view paints its document, against the walk of every object: the view's
// own repaint, the kept picture, the view painted afresh in bands on four threads, and
// a repaint of the part around the scene point alone. Empty when all of them are the
// walk's pixels; else which is not, with the pictures saved under the name.
QString apart_from_the_walk(myGraphicsView* v, QPoint scene_point, const QString& name)
{
    QImage walked;
    {
        const views_paint_by_walk walk;
        walked = grab(v);
    }
    const auto differs = [&](const QImage& image, const QImage& reference, const char* what) {
        if (image == reference) return QString();
        image.save(artifact_path(name + QStringLiteral("_") + QLatin1String(what) + QStringLiteral(".png")), "PNG");
        reference.save(artifact_path(name + QStringLiteral("_walk.png")), "PNG");
        return QStringLiteral("%1: %2 pixels apart").arg(QLatin1String(what)).arg(pixels_apart(image, reference));
    };
    QString apart = differs(grab_fresh(v), walked, "repaint");
    if (apart.isEmpty()) apart = differs(grab_kept(v), walked, "kept");
    if (apart.isEmpty()) {
        const int threads = myGraphicsScene::painting_threads, bands_from = myGraphicsScene::objects_for_bands;
        myGraphicsScene::painting_threads = 4;
        myGraphicsScene::objects_for_bands = 0;
        myGraphicsView::view_pictures_kept = false;
        const QImage banded = grab(v);
        // The same with the bands' lists from the walk of the whole lists, in stretches.
        myGraphicsScene::painting_uses_index = false;
        const QImage walked_bands = grab(v);
        myGraphicsScene::painting_uses_index = true;
        myGraphicsView::view_pictures_kept = true;
        myGraphicsScene::painting_threads = threads;
        myGraphicsScene::objects_for_bands = bands_from;
        apart = differs(banded, walked, "bands");
        if (apart.isEmpty()) apart = differs(walked_bands, walked, "bands_walked");
    }
    if (apart.isEmpty()) {
        const QRect part = QRect(pixel_of(v, scene_point.x(), scene_point.y()) - QPoint(20, 15), QSize(40, 30)) &
                           v->viewport()->rect();
        QImage repainted(part.size(), QImage::Format_RGB32);
        repainted.fill(Qt::transparent);
        v->viewport()->render(&repainted, QPoint(), QRegion(part));
        apart = differs(repainted, walked.copy(part), "part");
    }
    return apart;
}

object_data* first_of(myGraphicsView* v, quint8 kind, quint8 layer)
{
    for (object_data* o : v->scene->objects())
        if (o->type == kind && o->layerfrom == layer) return o;
    return nullptr;
}

} // namespace

class test_view_paint : public QObject
{
    Q_OBJECT
    const int painting_threads_before = myGraphicsScene::painting_threads;
    const int objects_for_bands_before = myGraphicsScene::objects_for_bands;

private slots:
    void init()
    {
        reset_program_state();
        paint_colours();
        ratsnest.clear();
        paste_buffer = copy_lists();
    }

    void cleanup()
    {
        ratsnest.clear();
        schematic_views.clear();
        myGraphicsScene::painting_threads = painting_threads_before;
        myGraphicsScene::objects_for_bands = objects_for_bands_before;
    }

    void a_project_sheet_shows_its_page_and_no_grid()
    {
        document_fixture doc(document_fixture::SHEET);
        show_at(doc.view, 0.0003);
        const QImage image = grab(doc.view);
        QCOMPARE(image.pixelColor(2, 2), sheet_background);
        QCOMPARE(image.pixelColor(pixel_of(doc.view, -100000, -100000)), page_colour);
        QCOMPARE(count_colour(image, grid_colour, image.rect()), 0);
        QCOMPARE(selection_colour, colour_table[COLOUR_SCH_SELECTION].colour);
    }

    void origin_lines_and_grid_dots_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("grid_visible");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("step"); // 0: no dots expected
        QTest::addColumn<bool>("origin_lines");
        using d = document_fixture;
        QTest::newRow("symbol file, zoomed in")
            << int(d::SYMBOL_FILE) << 0 << false << 0.002 << 10000 << true;
        QTest::newRow("symbol file, dots 9 px apart")
            << int(d::SYMBOL_FILE) << 0 << false << 0.0009 << 0 << true;
        QTest::newRow("footprint file") << int(d::FOOTPRINT_FILE) << 0 << true << 0.004 << 5000 << true;
        QTest::newRow("board, select tool") << int(d::BOARD) << 0 << true << 0.004 << 5000 << false;
        QTest::newRow("board, set-origin tool")
            << int(d::BOARD) << int(TOOL_SET_ORIGIN) << true << 0.004 << 5000 << true;
        QTest::newRow("board, grid hidden") << int(d::BOARD) << 0 << false << 0.004 << 0 << false;
        QTest::newRow("board, dots 9.5 px apart") << int(d::BOARD) << 0 << true << 0.0019 << 0 << false;
        QTest::newRow("board, dots 10.5 px apart") << int(d::BOARD) << 0 << true << 0.0021 << 5000 << false;
    }

    void origin_lines_and_grid_dots()
    {
        QFETCH(int, kind);
        QFETCH(int, tool);
        QFETCH(bool, grid_visible);
        QFETCH(double, scale);
        QFETCH(int, step);
        QFETCH(bool, origin_lines);
        pcb_grid_visible = grid_visible ? 1 : 0;
        document_fixture doc(kind_of(kind));
        doc.view->tool_mode = quint8(tool);
        // The origin off the grid, so that its lines cross no dot.
        doc.view->origin[0] = 2500;
        doc.view->origin[1] = -2500;
        show_at(doc.view, scale);
        const QImage image = grab(doc.view);

        // Bands of three pixels: an aliased line lands within a pixel of the mapped point.
        const QPoint o = pixel_of(doc.view, 2500, -2500);
        const int column = count_colour(image, grid_colour, QRect(o.x() - 1, 0, 3, image.height()));
        const int row = count_colour(image, grid_colour, QRect(0, o.y() - 1, image.width(), 3));
        if (origin_lines) {
            QVERIFY2(column > image.height() / 4 && row > image.width() / 4,
                     qPrintable(QString("%1 %2").arg(column).arg(row)));
        } else {
            QCOMPARE(column, 0);
            QCOMPARE(row, 0);
        }
        // Dots: one near each grid point, none halfway between (away from the origin lines).
        const int g = step ? step : (kind == document_fixture::SYMBOL_FILE ? 10000 : 5000);
        for (int i : {-3, -2, 2, 3}) {
            const QPoint dot = pixel_of(doc.view, i * g, 2 * g);
            const QPoint between = pixel_of(doc.view, i * g + g / 2, 2 * g + g / 2);
            QCOMPARE(colour_near(image, dot, grid_colour), step != 0);
            QVERIFY(!colour_near(image, between, grid_colour));
        }
        // The dots reach the viewport's edges.
        if (step) {
            const int edge = count_colour(image, grid_colour, QRect(0, 0, 400, 2)) +
                             count_colour(image, grid_colour, QRect(0, 0, 2, 300));
            QVERIFY(edge > 0);
        }
    }

    // Zoomed out until the scene's edges lie in the view, the origin lines end there,
    // their first dash starting up to a period before the edge. A repaint of any part
    // of the view, one ending just past that edge among them, draws the dashes of a
    // whole repaint.
    void origin_lines_end_at_the_scene_edges_in_any_repaint()
    {
        document_fixture doc(document_fixture::SYMBOL_FILE);
        myGraphicsView* v = doc.view;
        show_at(v, 0.0000613, 400, 300);
        const QPoint edge = pixel_of(v, -2000000, -2000000);
        QVERIFY(edge.x() > 10 && edge.y() > 10);
        const QImage whole = grab_fresh(v);
        QVERIFY(count_colour(whole, grid_colour, whole.rect()) > 200);
        // Each part painted afresh, as the window system asks for it.
        myGraphicsView::view_pictures_kept = false;
        for (int horizontal = 0; horizontal < 2; ++horizontal)
            for (int end = -8; end <= 8; ++end) {
                const QRect part = horizontal ? QRect(QPoint(edge.x() - 20, 0), QPoint(edge.x() + end, 299))
                                              : QRect(QPoint(0, edge.y() - 20), QPoint(399, edge.y() + end));
                QImage repainted(part.size(), QImage::Format_RGB32);
                repainted.fill(Qt::transparent);
                v->viewport()->render(&repainted, QPoint(), QRegion(part));
                if (repainted != whole.copy(part)) {
                    repainted.save(artifact_path(QStringLiteral("view_origin_lines_part.png")), "PNG");
                    whole.save(artifact_path(QStringLiteral("view_origin_lines_whole.png")), "PNG");
                }
                QVERIFY2(repainted == whole.copy(part),
                         qPrintable(QStringLiteral("%1 pixels apart in %2,%3 %4x%5")
                                        .arg(pixels_apart(repainted, whole.copy(part)))
                                        .arg(part.x())
                                        .arg(part.y())
                                        .arg(part.width())
                                        .arg(part.height())));
            }
        myGraphicsView::view_pictures_kept = true;
    }

    void the_ratsnest_shows_on_the_project_board_only_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("shown");
        QTest::newRow("board") << int(document_fixture::BOARD) << true;
        QTest::newRow("footprint file") << int(document_fixture::FOOTPRINT_FILE) << false;
    }

    void the_ratsnest_shows_on_the_project_board_only()
    {
        QFETCH(int, kind);
        QFETCH(bool, shown);
        test_window window;
        const QColor line(0, 255, 255), dynamic(255, 0, 255);
        colour_table[COLOUR_RATSNEST].colour = line;
        colour_table[COLOUR_DYNAMIC_RATSNEST].colour = dynamic;
        pcb_grid_visible = 0;
        document_fixture doc(kind_of(kind));
        // Two pads of net 1 on islands of their own.
        node_data* a = doc.node(-10000, -5000);
        node_data* b = doc.node(10000, -5000);
        for (node_data* n : {a, b}) {
            n->net_id = 1;
            doc.pad(nullptr, n, 1, 2000, 2000, 0)->update_bounds(active_view, file_type);
        }
        ratsnest.append({1, a, b});
        dynamic_ratsnest.on = 1;
        dynamic_ratsnest.x = -10000;
        dynamic_ratsnest.y = 5000;
        cursor_point.x = 10000;
        cursor_point.y = 5000;
        show_at(doc.view, 0.01);
        const QImage image = grab(doc.view);
        QCOMPARE(colour_near(image, pixel_of(doc.view, 0, -5000), line), shown);
        QCOMPARE(colour_near(image, pixel_of(doc.view, 0, 5000), dynamic), shown);
        // The dirty flag is consumed by the board's paint, which rebuilds the line: from
        // the pad that joins the tree to the first pad.
        QCOMPARE(doc.view->ratsnest_dirty, quint8(shown ? 0 : 1));
        QCOMPARE(ratsnest.size(), 1);
        QCOMPARE(ratsnest[0].from, shown ? b : a);

        // Ends on nodes that move follow the drag.
        b->moving = 1;
        move_offset = QPoint(0, 5000);
        doc.view->viewport()->repaint();
        const QImage moved = grab(doc.view);
        QCOMPARE(colour_near(moved, pixel_of(doc.view, 10000, 0), line), shown);
    }

    void drag_box_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("corner");
        QTest::addColumn<int>("size");
        QTest::newRow("to the left") << 1000 << 0 << 1 << 999;
        QTest::newRow("to the right") << 0 << 1000 << 0 << 1001;
        QTest::newRow("one unit left") << 0 << -1 << 0 << 0;
        QTest::newRow("two units left") << 0 << -2 << -1 << 1;
        QTest::newRow("at the anchor") << 500 << 500 << 500 << 1;
        QTest::newRow("across the whole range") << 2147483647 << -2147483647 - 1 << -2147483647 << 2147483647;
    }

    void drag_box()
    {
        QFETCH(int, anchor);
        QFETCH(int, cursor);
        QFETCH(int, corner);
        QFETCH(int, size);
        qint32 c = 0, s = 0;
        drag_box_axis(anchor, cursor, c, s);
        QCOMPARE(c, corner);
        QCOMPARE(s, size);
    }

    void the_preview_and_the_commit_share_the_box()
    {
        test_window window;
        document_fixture doc(document_fixture::SHEET);
        doc.view->tool_mode = TOOL_RECTANGLE;
        doc.view->pending_shape = new object_data(OBJ_RECTANGLE);
        doc.view->pending_shape->layerfrom = doc.view->pending_shape->layerto = LAYER_NORMAL;
        anchor_point = {nullptr, 1000, 2000};
        cursor_point = {nullptr, 0, 5000};

        // Without a paint, the shared computation gives the box at once.
        doc.view->view_update_pending(cursor_point);
        QCOMPARE(doc.view->pending_shape->point1, QPoint(1, 2000));
        QCOMPARE(doc.view->pending_shape->width, 999);
        QCOMPARE(doc.view->pending_shape->height, 3001);

        // The foreground writes the same box, and only while the drag runs.
        window->operation_in_progress = true;
        doc.view->mouse_moved = 1;
        cursor_point = {nullptr, 3000, 1000};
        show_at(doc.view, 0.01);
        grab(doc.view);
        QCOMPARE(doc.view->pending_shape->point1, QPoint(1000, 1001));
        QCOMPARE(doc.view->pending_shape->width, 2001);
        QCOMPARE(doc.view->pending_shape->height, 999);
        window->operation_in_progress = false;
    }

    void the_polyline_follows_the_cursor()
    {
        test_window window;
        document_fixture doc(document_fixture::BOARD);
        doc.view->tool_mode = TOOL_POLYLINE;
        object_data* line = new object_data(OBJ_POLYLINE);
        line->layerfrom = line->layerto = LAYER_SILK_TOP;
        line->points = {QPoint(-10000, 0), QPoint(-10000, 0)};
        line->penwidth = 1000;
        doc.view->pending_polyline = line;
        cursor_point = {nullptr, 10000, 0};
        window->operation_in_progress = true;
        pcb_grid_visible = 0;
        show_at(doc.view, 0.01);
        // Before the mouse has moved there is no preview, and the vertex stays.
        QImage image = grab(doc.view);
        QCOMPARE(line->points.last(), QPoint(-10000, 0));
        QCOMPARE(image.pixelColor(pixel_of(doc.view, 0, 0)), board_background);
        doc.view->mouse_moved = 1;
        image = grab(doc.view);
        QCOMPARE(line->points.last(), QPoint(10000, 0));
        QCOMPARE(line->points.first(), QPoint(-10000, 0));
        QVERIFY(image.pixelColor(pixel_of(doc.view, 0, 0)) != board_background);
        window->operation_in_progress = false;
    }

    void the_ruler_label_shows_while_measuring()
    {
        test_window window;
        document_fixture doc(document_fixture::BOARD);
        doc.view->tool_mode = TOOL_RULER;
        show_at(doc.view, 0.01);
        window->operation_in_progress = true;
        grab(doc.view);
        QVERIFY(!doc.view->ruler_label->isHidden());
        window->operation_in_progress = false;
        grab(doc.view);
        QVERIFY(doc.view->ruler_label->isHidden());
    }

    // A repaint with a grid collects the selected nodes in its background, and the
    // selection rectangle it measures later takes those; a measure outside a repaint
    // collects them itself, from the selection as it is then.
    void a_repaint_collects_the_nodes_of_what_is_selected()
    {
        pcb_grid_visible = 1;
        document_fixture doc(document_fixture::BOARD);
        myGraphicsView* v = doc.view;
        node_data* a = doc.node(0, 0);
        node_data* b = doc.node(20000, 0);
        node_data* c = doc.node(40000, 0);
        object_data* ab = doc.wire(a, b, LAYER_COPPER_TOP, 1000);
        object_data* bc = doc.wire(b, c, LAYER_COPPER_TOP, 1000);
        show_at(v, 0.004);
        grab(v);
        ab->set_selected(1, v);
        v->selected_nodes_dirty = 1;
        grab(v);
        QCOMPARE(v->selected_nodes, (QList<node_data*>{a, b}));
        QCOMPARE(int(v->selection_rect_dirty), 0);
        QCOMPARE(int(v->selected_nodes_dirty), 0);
        bc->set_selected(1, v);
        v->view_selection_rect(true);
        QCOMPARE(v->selected_nodes, (QList<node_data*>{a, b, c}));
        // Changed again with only the rectangle stale: the repaint's measure collects.
        ab->set_selected(0, v);
        grab(v);
        QCOMPARE(v->selected_nodes, (QList<node_data*>{b, c}));
    }

    void handles_lie_just_outside_the_selection()
    {
        // A pixel rectangle as view_pixel_rect gives it: the lower screen edge (B = 200)
        // as top, the upper (T = 100) as bottom.
        const QRect r(QPoint(100, 200), QPoint(300, 100));
        QRect squares[8];
        selection_handle_squares(r, squares);
        const QRect expected[8] = {
            QRect(QPoint(300, 200), QPoint(304, 204)), QRect(QPoint(300, 95), QPoint(304, 99)),
            QRect(QPoint(95, 200), QPoint(99, 204)),   QRect(QPoint(95, 95), QPoint(99, 99)),
            QRect(QPoint(197, 95), QPoint(201, 99)),   QRect(QPoint(197, 200), QPoint(201, 204)),
            QRect(QPoint(300, 147), QPoint(304, 151)), QRect(QPoint(95, 147), QPoint(99, 151)),
        };
        for (int i = 0; i < 8; ++i) QCOMPARE(squares[i], expected[i]);
    }

    void pictures_of_a_sheet()
    {
        shipped_font font;
        document_fixture doc(document_fixture::SHEET);
        schematic_views = {doc.view};
        colour_table[COLOUR_SCH_BACKGROUND].colour = QColor(0x64, 0x64, 0x64);
        colour_table[COLOUR_PAGE].colour = Qt::white;
        build_sheet(doc);

        show_at(doc.view, 0.001, 1200, 850);
        QImage image = grab(doc.view);
        QVERIFY(image.save(artifact_path(QStringLiteral("view_sheet.png")), "PNG"));
        // The frame in the Frame colour and the page text of the only sheet.
        QCOMPARE(doc.view->title_texts[5]->text, QStringLiteral("Page 1/1"));
        QVERIFY(count_colour(image, layer_table[LAYER_FRAME].colour, image.rect()) > 2000);

        show_at(doc.view, 0.0028, 1200, 600, -60000, -40000);
        image = grab(doc.view);
        QVERIFY(image.save(artifact_path(QStringLiteral("view_sheet_symbols.png")), "PNG"));
        // A junction dot where three wires meet, in the Normal colour.
        const QPoint j = pixel_of(doc.view, -100000, -60000);
        QCOMPARE(image.pixelColor(j + QPoint(3, -3)), layer_table[LAYER_NORMAL].colour);
    }

    void the_sheets_of_a_project_number_their_pages()
    {
        test_window window;
        vector_font_dir = source_path(QStringLiteral("Internal_Vector_Font"));
        window->load_vector_font();
        vector_font_dir.clear();
        open_project(window.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        window->resize(1000, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.window));
        window->document_tabs->setCurrentIndex(1);
        myGraphicsView* second = tab_view(window.window, 1);
        QCOMPARE(active_view, second);
        second->view_zoom_page();
        second->viewport()->repaint();
        QCOMPARE(second->title_texts[5]->text, QStringLiteral("Page 2/2"));
        QVERIFY(window->grab().save(artifact_path(QStringLiteral("view_window_sheet.png")), "PNG"));

        window->remove_document(0);
        myGraphicsView* now_first = tab_view(window.window, 0);
        QCOMPARE(now_first, second);
        now_first->viewport()->repaint();
        QCOMPARE(second->title_texts[5]->text, QStringLiteral("Page 1/1"));
    }

    // Every change below is made to the records as the program makes it, behind the view's
    // back: the record refiled under its bounds, selected through its setter, listed with
    // its bounds known. The kept picture is shown again only while nothing it was painted
    // from has changed.
    void the_kept_picture_goes_with_any_change_data()
    {
        QTest::addColumn<QString>("change");
        // Whether the change is one of a few small records, which the picture takes in
        // the tiles they painted and paint; else (the view, a setting, a track that
        // crosses much of the view) the whole picture is painted again.
        QTest::addColumn<bool>("in_tiles");
        for (const char* change : {"text edited in place", "pad's node moved", "object selected", "object added",
                                   "object taken out", "text made bold"})
            QTest::newRow(change) << QString::fromLatin1(change) << true;
        for (const char* change : {"track widened", "layer hidden", "layer colour", "background colour", "pads filled",
                                   "net highlighted", "glyph changed", "scrolled", "zoomed", "resized",
                                   "grid hidden", "origin tool", "drag offset"})
            QTest::newRow(change) << QString::fromLatin1(change) << false;
    }

    void the_kept_picture_goes_with_any_change()
    {
        QFETCH(QString, change);
        QFETCH(bool, in_tiles);
        shipped_font font;
        reset_program_state();
        document_fixture doc(document_fixture::BOARD);
        build_board(doc);
        myGraphicsView* v = doc.view;
        show_at(v, 0.004, 400, 300);
        const QImage before = grab_kept(v);
        QVERIFY(v->view_picture_was_shown());
        QCOMPARE(before, grab_fresh(v));

        object_data* text = first_of(v, OBJ_TEXT, LAYER_SILK_TOP);
        object_data* track = first_of(v, OBJ_WIRE, LAYER_COPPER_TOP);
        // The pad nearest the centre of the view.
        object_data* pad = nullptr;
        for (object_data* o : v->scene->objects())
            if (o->type == OBJ_PAD && o->node1 &&
                (!pad || o->node1->point.manhattanLength() < pad->node1->point.manhattanLength()))
                pad = o;
        QVERIFY(text && track && pad && pad->node1);
        object_data* added = nullptr;
        bool taken = false;
        if (change == QLatin1String("text edited in place")) {
            text->text[0] = QLatin1Char('X');
            text->update_bounds(v, file_type); // as the text's dialog leaves it
        } else if (change == QLatin1String("track widened")) {
            track->penwidth += 4000;
            track->update_bounds(v, file_type); // as a command leaves it
        } else if (change == QLatin1String("pad's node moved")) {
            pad->node1->point += QPoint(3000, 2000);
            pad->update_bounds(v, file_type);
        } else if (change == QLatin1String("layer hidden")) {
            v->layer_flags[LAYER_SILK_TOP].visible = 0;
        } else if (change == QLatin1String("layer colour")) {
            layer_table[LAYER_COPPER_TOP].colour = QColor(10, 200, 30);
        } else if (change == QLatin1String("background colour")) {
            colour_table[COLOUR_PCB_BACKGROUND].colour = QColor(20, 20, 60);
        } else if (change == QLatin1String("pads filled")) {
            pcb_pad_via_filled ^= 1;
        } else if (change == QLatin1String("object selected")) {
            text->set_selected(1, v);
        } else if (change == QLatin1String("net highlighted")) {
            net_highlight = 1;
            track->marked = 1;
        } else if (change == QLatin1String("glyph changed")) {
            glyph_data* o = font.glyphs.value(QLatin1Char('L').unicode());
            QVERIFY(o && !o->strokes.isEmpty());
            for (glyph_stroke& stroke : o->strokes) stroke.y1 = qint8(stroke.y1 / 2);
        } else if (change == QLatin1String("scrolled")) {
            v->centerOn(3000, 0);
        } else if (change == QLatin1String("zoomed")) {
            v->setTransform(QTransform::fromScale(0.0041, 0.0041));
        } else if (change == QLatin1String("resized")) {
            v->resize(410, 300);
            QCOMPARE(v->viewport()->width(), 410);
        } else if (change == QLatin1String("object added")) {
            // With its bounds known before it is listed, as a command adds it.
            added = new object_data(OBJ_TEXT);
            added->layerfrom = added->layerto = LAYER_SILK_TOP;
            added->point1 = QPoint(-30000, -20000);
            added->text = QStringLiteral("NEW");
            added->font_height = 12;
            added->textposition = POS_RIGHT;
            added->update_bounds(v, file_type);
            v->scene->insert_object(added);
        } else if (change == QLatin1String("object taken out")) {
            QCOMPARE(v->scene->remove_object(text), 1);
            taken = true;
        } else if (change == QLatin1String("grid hidden")) {
            pcb_grid_visible = 0;
        } else if (change == QLatin1String("origin tool")) {
            v->tool_mode = TOOL_SET_ORIGIN;
        } else if (change == QLatin1String("drag offset")) {
            track->moving = 1;
            track->node1->moving = 1;
            move_offset = QPoint(5000, 5000);
        } else if (change == QLatin1String("text made bold")) {
            text->bold = 1;
            text->update_bounds(v, file_type);
        }

        const QImage kept = grab(v);
        const bool shown = v->view_picture_was_shown();
        const bool patched = v->view_picture_was_patched();
        const QImage fresh = grab_fresh(v);
        QImage walked;
        {
            const views_paint_by_walk walk;
            walked = grab(v);
        }
        if (kept != fresh || kept != walked) {
            kept.save(artifact_path(QStringLiteral("view_picture_kept.png")), "PNG");
            fresh.save(artifact_path(QStringLiteral("view_picture_fresh.png")), "PNG");
            walked.save(artifact_path(QStringLiteral("view_picture_walked.png")), "PNG");
        }
        QCOMPARE(kept, fresh);
        QCOMPARE(kept, walked);
        QCOMPARE(patched, in_tiles);
        QCOMPARE(shown, in_tiles);
        QVERIFY(fresh != before); // the change shows
        // And the new picture is kept.
        QCOMPARE(grab_kept(v), fresh);
        QVERIFY(v->view_picture_was_shown());

        move_offset = QPoint();
        net_highlight = 0;
        track->node1->moving = 0;
        if (taken) delete text;
    }

    // A background colour that is not opaque lets the viewport's own fill show, laid by
    // the repaint as the window system lays it for a viewport that asks for it.
    void a_background_that_is_not_opaque_shows_the_viewport_fill()
    {
        shipped_font font;
        reset_program_state();
        colour_table[COLOUR_PCB_BACKGROUND].colour = QColor(200, 40, 40, 100);
        document_fixture doc(document_fixture::BOARD);
        build_board(doc);
        myGraphicsView* v = doc.view;
        show_at(v, 0.004, 400, 300);
        const QImage laid_by_the_view = grab_fresh(v);
        QCOMPARE(grab_kept(v), laid_by_the_view);
        v->viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
        const QImage laid_by_the_toolkit = grab_fresh(v);
        v->viewport()->setAttribute(Qt::WA_OpaquePaintEvent, true);
        QCOMPARE(laid_by_the_view, laid_by_the_toolkit);
        QVERIFY(laid_by_the_view.pixelColor(1, 1) != QColor(200, 40, 40));
    }

    // What the window system gets: the kept picture laid down for a whole repaint and for
    // part of the view is the same as every part painted afresh, in both pad modes.
    void the_kept_picture_on_screen_is_what_the_view_paints_data() { pictures_of_a_board_data(); }

    void the_kept_picture_on_screen_is_what_the_view_paints()
    {
        QFETCH(int, filled);
        shipped_font font;
        reset_program_state();
        pcb_pad_via_filled = quint8(filled);
        document_fixture doc(document_fixture::BOARD);
        build_board(doc);
        myGraphicsView* v = doc.view;
        myGraphicsScene::painting_threads = 4;
        myGraphicsScene::objects_for_bands = 0; // the board is small
        show_at(v, 0.004, 800, 560);
        for (int i = 0; i < 3; ++i) v->viewport()->repaint();
        QVERIFY(v->view_picture_was_shown());
        const QImage kept = on_screen(v);
        QVERIFY(!kept.isNull());

        // Against the window's own painting of every part, in one pass: the picture was
        // painted in bands.
        QCOMPARE(v->scene->band_threads(view_paint_state(v), v->viewport()->size()), 4);
        myGraphicsScene::painting_threads = 1;
        myGraphicsView::view_pictures_kept = false;
        v->viewport()->repaint();
        myGraphicsView::view_pictures_kept = true;
        myGraphicsScene::painting_threads = 4;
        QVERIFY(!v->view_picture_was_shown());
        const QImage fresh = on_screen(v);
        QCOMPARE(kept, fresh);

        // Part of the view, over what the fresh repaint left.
        v->viewport()->repaint(QRect(100, 80, 300, 200));
        QVERIFY(v->view_picture_was_shown());
        QCOMPARE(on_screen(v), fresh);
    }

    // Objects whose boxes do not say where they draw are drawn wherever they are, by
    // every way of painting, as the walk of every object draws them: a wire of no length
    // with a pen under a unit wide, whose box has no width and no height, lights the
    // pixel of its point, on a sheet and on a board (selected or not, its copper mixed).
    void what_a_box_does_not_place_is_drawn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("selected");
        QTest::newRow("symbol file") << int(document_fixture::SYMBOL_FILE) << false;
        QTest::newRow("symbol file, selected") << int(document_fixture::SYMBOL_FILE) << true;
        QTest::newRow("footprint file") << int(document_fixture::FOOTPRINT_FILE) << false;
        QTest::newRow("footprint file, selected") << int(document_fixture::FOOTPRINT_FILE) << true;
    }

    void what_a_box_does_not_place_is_drawn()
    {
        QFETCH(int, kind);
        QFETCH(bool, selected);
        shipped_font font;
        document_fixture doc(kind_of(kind));
        myGraphicsView* v = doc.view;
        const bool sheet = kind == document_fixture::SYMBOL_FILE;
        const QPoint at(-75000, -35000);
        object_data* dot = doc.wire(doc.node(at.x(), at.y()), doc.node(at.x(), at.y()),
                                    sheet ? LAYER_WIRE : LAYER_COPPER_TOP, 0.0);
        // Something else to draw, away from it.
        doc.text(20000, 30000, QStringLiteral("R1"), sheet ? LAYER_NORMAL : LAYER_SILK_TOP, 12);
        bound_all(doc);
        QVERIFY(dot->bounds.isNull());
        if (selected) dot->set_selected(1, v);
        show_at(v, 0.002, 400, 300);
        const QString apart = apart_from_the_walk(v, at, QStringLiteral("view_box_places_nothing"));
        QVERIFY2(apart.isEmpty(), qPrintable(apart));
        // And it shows (on a sheet the crosses of its two loose ends lie over it, until
        // the selection is drawn over them).
        const QColor colour = selected ? colour_table[sheet ? COLOUR_SCH_SELECTION : COLOUR_PCB_SELECTION].colour
                              : sheet  ? layer_table[LAYER_NORMAL].colour
                                       : layer_table[dot->layerfrom].colour;
        QCOMPARE(grab(v).pixelColor(pixel_of(v, at.x(), at.y())), colour);
    }

    // At a deep zoom a via far off screen lies tens of thousands of pixels away. Qt 5's
    // raster engine draws a small aliased ellipse with a thin pen or none through 16-bit
    // spans, so one that far off wrapped round onto the device: the via's outline lit the
    // whole view, and a click anywhere there picked it. It draws nothing there, and an
    // ellipse whose box reaches the device from beyond that range is still drawn.
    void a_far_off_ellipse_draws_nothing_on_screen_data()
    {
        QTest::addColumn<int>("filled");
        QTest::newRow("outlines") << 0;
        QTest::newRow("solid") << 1;
    }

    void a_far_off_ellipse_draws_nothing_on_screen()
    {
        QFETCH(int, filled);
        shipped_font font;
        pcb_pad_via_filled = quint8(filled);
        document_fixture doc(document_fixture::FOOTPRINT_FILE);
        myGraphicsView* v = doc.view;
        const QPoint centre(20000, 10000);
        object_data* via = doc.via(doc.node(-45000, -55000), 5511, 2500);
        object_data* circle = doc.object(OBJ_ELLIPSE, LAYER_SILK_TOP);
        show_at(v, 1.0, 780, 489, centre.x(), centre.y());
        // The circle's box begins 700 pixels right of the view's left edge and ends 33,466
        // pixels right of it, its left side crossing the view.
        const QPoint corner = v->mapToScene(QPoint(700, 244 - 16383)).toPoint();
        circle->point1 = corner;
        circle->width = circle->height = 32766;
        bound_all(doc);
        QVERIFY(!via->hit_test(centre.x(), centre.y(), pick_view_of(v)));
        const QString apart = apart_from_the_walk(v, centre, QStringLiteral("view_far_off_ellipse"));
        QVERIFY2(apart.isEmpty(), qPrintable(apart));
        const QImage image = grab(v);
        QCOMPARE(count_colour(image, colour_table[COLOUR_VIA].colour, image.rect()), 0);
        QCOMPARE(count_colour(image, layer_table[LAYER_COPPER_TOP].colour, image.rect()), 0);
        QVERIFY(count_colour(image, layer_table[LAYER_SILK_TOP].colour, QRect(690, 0, 90, 489)) >= 489);
    }

    // A zoom, a scroll or a resize of a board painted in bands paints it once and reads
    // none of its records again: the picture follows the scene's log of changes, the
    // repaint after lays it down, and an edit then paints only its tiles, as a walk
    // paints them.
    void a_zoomed_board_in_bands_is_painted_without_a_digest()
    {
        shipped_font font;
        reset_program_state();
        document_fixture doc(document_fixture::BOARD);
        build_board(doc);
        myGraphicsView* v = doc.view;
        myGraphicsScene::painting_threads = 4;
        myGraphicsScene::objects_for_bands = 0; // the board is small
        show_at(v, 0.004, 800, 560);
        for (int i = 0; i < 3; ++i) v->viewport()->repaint();
        QVERIFY(v->view_picture_was_shown());
        object_data* pad = first_of(v, OBJ_PAD, LAYER_COPPER_TOP);
        QVERIFY(pad && pad->node1);
        for (const char* change : {"zoomed", "scrolled", "resized"}) {
            if (qstrcmp(change, "zoomed") == 0)
                v->setTransform(QTransform::fromScale(0.0041, 0.0041));
            else if (qstrcmp(change, "scrolled") == 0)
                v->centerOn(3000, 0);
            else
                v->resize(v->width() + 10, v->height());
            const quint64 before = screen_pass_digests_made();
            v->viewport()->repaint();
            QCOMPARE(screen_pass_digests_made() - before, quint64(0));
            QVERIFY(!v->view_picture_was_shown());
            const QImage painted = on_screen(v);
            v->viewport()->repaint();
            QVERIFY2(v->view_picture_was_shown(), change);
            QCOMPARE(on_screen(v), painted);
            QCOMPARE(painted, grab_fresh(v));

            pad->node1->point += QPoint(3000, 2000);
            pad->update_bounds(v, file_type);
            v->viewport()->repaint();
            QVERIFY2(v->view_picture_was_patched(), change);
            const QImage patched = on_screen(v);
            QImage walked;
            {
                const views_paint_by_walk walk;
                walked = grab(v);
            }
            QCOMPARE(patched, walked);
            QVERIFY(patched != painted);
        }
    }

    void pictures_of_a_board_data()
    {
        QTest::addColumn<int>("filled");
        QTest::newRow("outlines") << 0;
        QTest::newRow("solid") << 1;
    }

    void pictures_of_a_board()
    {
        QFETCH(int, filled);
        shipped_font font;
        reset_program_state(); // the factory colours
        pcb_pad_via_filled = quint8(filled);
        document_fixture doc(document_fixture::BOARD);
        build_board(doc);
        show_at(doc.view, 0.004, 800, 560);
        const QImage image = grab(doc.view);
        QVERIFY(image.save(artifact_path(filled ? QStringLiteral("view_board_solid.png")
                                                : QStringLiteral("view_board_outlines.png")),
                           "PNG"));
        // Top over bottom copper shows yellow at the crossing when composited (sampled
        // beside the grid dot on the crossing's centre).
        const QColor crossing = image.pixelColor(pixel_of(doc.view, 20000, 1000));
        QCOMPARE(crossing, filled ? layer_table[LAYER_COPPER_TOP].colour : QColor(255, 255, 0));
        // A through pad's centre: its hole in solid mode, the background in outline mode.
        QCOMPARE(image.pixelColor(pixel_of(doc.view, -60000 + 500, -30000 + 500)),
                 colour_table[COLOUR_PCB_BACKGROUND].colour);
    }
};

OSTREL_TEST_MAIN(test_view_paint)
#include "test_view_paint.moc"
