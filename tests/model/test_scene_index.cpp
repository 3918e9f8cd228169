// The scene's spatial index and the painting that goes through it: after random moves,
// turns, deletions, batch takes and puts and their undos the index finds for any
// rectangle exactly the objects a walk of the list finds, in the list's order; a view
// painted through the index shows the same pixels as one that visits every object (the
// example project, a board of 5000 footprints at three zooms); and a drag step repaints
// only around what moves, leaving the view as a whole repaint leaves it.
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/mouse_events.h"
#include "support/random_seed.h"
#include "support/shipped_font.h"
#include "support/render_compare.h"
#include "support/test_main.h"

#include "gallery.h"
#include "synthetic_board.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/commands/add_delete.h"
#include "editor/commands/commands.h"
#include "editor/commands/move_select.h"
#include "editor/commands/selection_transform.h"
#include "editor/commands/transform.h"
#include "editor/editor_state.h"
#include "editor/selection.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "editor/view_paint_state.h"
#include "files/glyph_files.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/scene.h"
#include "model/scene_changes.h"
#include "model/settings_table.h"
#include "model/stroke_text.h"
#include "model/tables.h"

#include <QPaintEvent>
#include <QRandomGenerator>
#include <QTabWidget>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

using namespace ostrel_test;

namespace {

bool meets(const QRect& a, const QRect& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

bool normal(const QRect& r)
{
    return r.left() <= r.right() && r.top() <= r.bottom();
}

// What a walk of the list finds: the objects whose bounds meet r, in list order.
QVector<object_data*> scanned(const myGraphicsScene* scene, const QRect& r)
{
    QVector<object_data*> found;
    for (object_data* o : scene->objects())
        if (normal(o->bounds) && meets(o->bounds, r)) found.append(o);
    return found;
}

// The index's answer held to the same rule (it also offers what it cannot file).
QVector<object_data*> looked_up(const myGraphicsScene* scene, const QRect& r)
{
    QVector<object_data*> offered;
    if (!scene->objects_meeting(r, INT_MAX, offered)) return {};
    QVector<object_data*> found;
    for (object_data* o : offered)
        if (normal(o->bounds) && meets(o->bounds, r)) found.append(o);
    return found;
}

// The index as plainly as it can be kept: the same cells of 2^15 units (objects across
// 8 or more of them each way, ground planes and unbounded ones kept aside) in the same
// kind of hash table, each cell a list of its objects, an object taken out of a list
// found by a search and replaced by the list's last, and the bounds each object is
// filed under in a table of its own. Its answers hold the index's to the order it hands
// its objects out in, which only its filing and the order of the changes decide.
class plain_index
{
public:
    void insert(object_data* o)
    {
        if (places_.count(o)) {
            ++places_[o];
            return;
        }
        places_[o] = 1;
        filed_[o] = o->bounds;
        file(o);
    }
    void remove(object_data* o, int places)
    {
        const auto at = places_.find(o);
        if (at == places_.end() || (at->second -= places) > 0) return;
        places_.erase(at);
        unfile(o);
        filed_.erase(o);
    }
    // An object held by another index: offered to every look-up after those kept aside,
    // once for each of its places.
    void insert_foreign(object_data* o) { foreign_.push_back(o); }
    void remove_foreign(object_data* o, int places)
    {
        for (int k = 0; k < places; ++k) {
            const auto at = std::find(foreign_.begin(), foreign_.end(), o);
            if (at == foreign_.end()) break;
            foreign_.erase(at);
        }
    }
    void bounds_changed(object_data* o)
    {
        if (!places_.count(o) || filed_[o] == o->bounds) return;
        unfile(o);
        filed_[o] = o->bounds;
        file(o);
    }
    void query(const QRect& r, std::vector<object_data*>& out) const
    {
        out.clear();
        for (object_data* o : wide_) out.push_back(o);
        for (object_data* o : foreign_) out.push_back(o);
        const size_t filed_from = out.size();
        if (normal(r)) {
            const qint64 x0 = cell(r.left()), x1 = cell(r.right()), y0 = cell(r.top()), y1 = cell(r.bottom());
            auto scan = [&](const std::vector<object_data*>& items) {
                for (object_data* o : items)
                    if (meets(filed_.at(o), r) &&
                        std::find(out.begin() + filed_from, out.end(), o) == out.end())
                        out.push_back(o);
            };
            if ((x1 - x0 + 1) * (y1 - y0 + 1) > qint64(cells_.size())) {
                for (const auto& c : cells_) {
                    const qint64 cx = qint32(quint32(c.first >> 32)), cy = qint32(quint32(c.first));
                    if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1) scan(c.second);
                }
            } else {
                for (qint64 cx = x0; cx <= x1; ++cx)
                    for (qint64 cy = y0; cy <= y1; ++cy)
                        if (cells_.count(key(cx, cy))) scan(cells_.at(key(cx, cy)));
            }
        }
    }
    int size() const { return int(places_.size()); }
    // Emptied as the index empties itself: its table of cells keeps the room it had.
    void clear()
    {
        cells_.clear();
        wide_.clear();
        foreign_.clear();
        places_.clear();
        filed_.clear();
    }

private:
    static qint64 cell(int v) { return qint64(v) >> 15; }
    static quint64 key(qint64 cx, qint64 cy)
    {
        return (quint64(quint32(qint32(cx))) << 32) | quint32(qint32(cy));
    }
    bool aside(const object_data* o) const
    {
        const QRect& r = filed_.at(o);
        return !normal(r) || cell(r.right()) - cell(r.left()) >= 8 || cell(r.bottom()) - cell(r.top()) >= 8 ||
               o->type == OBJ_GROUNDPLANE;
    }
    void file(object_data* o)
    {
        if (aside(o)) {
            wide_.push_back(o);
            return;
        }
        const QRect& r = filed_.at(o);
        for (qint64 cx = cell(r.left()); cx <= cell(r.right()); ++cx)
            for (qint64 cy = cell(r.top()); cy <= cell(r.bottom()); ++cy) cells_[key(cx, cy)].push_back(o);
    }
    static void take_out(std::vector<object_data*>& list, object_data* o)
    {
        const auto at = std::find(list.begin(), list.end(), o);
        *at = list.back();
        list.pop_back();
    }
    void unfile(object_data* o)
    {
        if (aside(o)) {
            take_out(wide_, o);
            return;
        }
        const QRect& r = filed_.at(o);
        for (qint64 cx = cell(r.left()); cx <= cell(r.right()); ++cx)
            for (qint64 cy = cell(r.top()); cy <= cell(r.bottom()); ++cy) {
                std::vector<object_data*>& items = cells_[key(cx, cy)];
                take_out(items, o);
                if (items.empty()) cells_.erase(key(cx, cy));
            }
    }

    std::unordered_map<quint64, std::vector<object_data*>> cells_;
    std::vector<object_data*> wide_, foreign_;
    std::map<object_data*, int> places_;
    std::map<const object_data*, QRect> filed_;
};

// Random boxes over a square of cells each way from the origin, for the index alone:
// now and then none, and where asked a track of pen width 0 (its right left of its left).
struct random_boxes
{
    static constexpr int cell = 1 << 15;
    QRandomGenerator random;
    int spread, largest;
    bool zero_width_tracks;
    random_boxes(quint32 seed, int spread, int largest, bool tracks)
        : random(seed), spread(spread), largest(largest), zero_width_tracks(tracks)
    {
    }
    int any(int n) { return int(random.bounded(quint32(n))); }
    QRect some()
    {
        const int x = (any(2 * spread) - spread) * cell + any(cell),
                  y = (any(2 * spread) - spread) * cell + any(cell);
        const int kind = any(20);
        if (kind == 0) return QRect(); // not bounded
        if (kind == 1 && zero_width_tracks) return QRect(QPoint(x, y), QPoint(x - 1, y + any(cell)));
        return QRect(x, y, 1 + any(largest * cell), 1 + any(largest * cell));
    }
};

// A close look about r, a wide one and one past every cell: the index hands out what the
// plain index does (in the same order, or as the same set), and asked for fewer than
// there are, gives up and leaves the list as it was.
void compare_looks(const scene_index& index, const plain_index& plain, const QRect& r, bool same_order,
                   random_boxes& boxes, const QString& where)
{
    constexpr int cell = random_boxes::cell;
    std::vector<object_data*> got, expected;
    for (const QRect& asked : {r, r.adjusted(-8 * cell, -8 * cell, 8 * cell, 8 * cell),
                               QRect(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX))}) {
        got.clear();
        QVERIFY(index.query(asked, INT_MAX, got));
        plain.query(asked, expected);
        if (!same_order) {
            std::sort(got.begin(), got.end());
            std::sort(expected.begin(), expected.end());
        }
        QVERIFY2(got == expected, qPrintable(where));
        if (expected.empty()) continue;
        got.assign(1, nullptr);
        QVERIFY(!index.query(asked, boxes.any(int(expected.size())), got));
        QCOMPARE(got, std::vector<object_data*>(1, nullptr));
    }
}

// A synthetic board of n footprints in its own scene and view, current while alive.
struct synthetic
{
    myGraphicsScene* scene = nullptr;
    myGraphicsView* view = nullptr;
    QRect board;
    explicit synthetic(int n)
    {
        board = open_synthetic_board(n, &scene, &view, nullptr);
        for (myComponent* c : view->components) c->update_bounds();
    }
    ~synthetic()
    {
        view->undo_stack.clear();
        active_view = nullptr;
        active_scene = nullptr;
        delete scene;
        delete view;
    }
    // Shown at 800 x 600 pixels with the share of the board's width across the view,
    // centred on the board.
    void show_share(double share)
    {
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        show_view(view);
        const double s = 800.0 / (share * board.width());
        view->setTransform(QTransform::fromScale(s, s));
        view->centerOn(QRectF(board).center());
    }
};

// The view as painted through the index or by visiting every object, small objects
// drawn as dots or in full.
QImage grabbed(myGraphicsView* view, bool through_index, bool dots = false)
{
    myGraphicsScene::painting_uses_index = through_index;
    myGraphicsScene::small_objects_as_dots = dots;
    const QImage image = view->viewport()->grab().toImage();
    myGraphicsScene::painting_uses_index = true;
    myGraphicsScene::small_objects_as_dots = true;
    return image;
}

// The whole view painted afresh on this many threads (1: in one pass, as always).
QImage painted_on(myGraphicsView* view, int threads)
{
    myGraphicsScene::painting_threads = threads;
    myGraphicsScene::objects_for_bands = 0; // however few the view shows
    myGraphicsView::view_pictures_kept = false;
    const QImage image = view->viewport()->grab().toImage();
    myGraphicsView::view_pictures_kept = true;
    return image;
}

// A plane on the bottom copper over the rectangle, hatched in rows of the pitch.
object_data* hatched_plane(myGraphicsView* view, myGraphicsScene* scene, const QRect& r, int pitch)
{
    object_data* plane = new object_data(OBJ_GROUNDPLANE);
    plane->layerfrom = plane->layerto = LAYER_COPPER_BOTTOM;
    plane->points = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    plane->penwidth = 1000;
    plane->width = pitch;
    plane->shape = qint8(PLANE_MEDIUM);
    for (int y = r.top() + pitch / 2; y < r.bottom(); y += pitch)
        plane->lines << QPoint(r.left(), y) << QPoint(r.right(), y);
    plane->update_bounds(view, file_type); // bounded before the index files it
    scene->insert_object(plane);
    return plane;
}

// Collects the regions of the viewport's paint events.
struct paint_regions : QObject
{
    QVector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) regions.append(static_cast<QPaintEvent*>(e)->region());
        return false;
    }
};

} // namespace

class test_scene_index : public QObject
{
    Q_OBJECT
    const int painting_threads_before = myGraphicsScene::painting_threads;
    const int objects_for_bands_before = myGraphicsScene::objects_for_bands;

private slots:
    void init() { reset_program_state(); }
    void cleanup()
    {
        myGraphicsScene::painting_uses_index = true;
        myGraphicsScene::small_objects_as_dots = true;
        myGraphicsScene::painting_threads = painting_threads_before;
        myGraphicsScene::objects_for_bands = objects_for_bands_before;
        myGraphicsView::view_pictures_kept = true;
        net_highlight = 0;
    }

    void the_index_finds_what_a_walk_finds_after_random_edits_and_undos()
    {
        const live_counts before = live_now();
        {
            test_window w;
            // The window's own font: with none, the labels lay out no glyph and are
            // offered to every look-up, and no view would be a small one.
            load_glyph_folder(source_path(QStringLiteral("Internal_Vector_Font")), w->vector_font);
            synthetic doc(400);
            const quint32 seed = seed_or_environment(4911);
            QRandomGenerator random(seed);
            const QRect& board = doc.board;
            auto any = [&](int n) { return int(random.bounded(quint32(n))); };
            auto some_rect = [&] {
                const int x = board.left() + any(board.width()), y = board.top() + any(board.height());
                return QRect(x, y, 1 + any(board.width() / 3), 1 + any(board.height() / 3));
            };
            view_undo_stack& undo = doc.view->undo_stack;
            for (int step = 0; step < 300; ++step) {
                QList<myComponent*>& parts = doc.view->components;
                const int choice = any(12);
                if (choice == 0 && !parts.isEmpty()) {
                    undo.push(
                        new move_comp(any(60001) - 30000, any(60001) - 30000, parts.at(any(parts.size()))));
                } else if (choice == 1 && !parts.isEmpty()) {
                    const QPoint c = parts.at(any(parts.size()))->anchorpoint;
                    undo.push(new rotate_comp(c.x(), c.y(), parts.at(any(parts.size())), quint8(any(2))));
                } else if (choice == 2 && !doc.view->nodes.isEmpty()) {
                    undo.push(new connection_move_node(any(20001) - 10000, any(20001) - 10000,
                                                       doc.view->nodes.at(any(doc.view->nodes.size()))));
                } else if (choice == 3 && !parts.isEmpty()) {
                    doc.view->view_deselect_all();
                    for (int k = 1 + any(12); k > 0; --k)
                        parts.at(any(parts.size()))->set_selected(1, active_view);
                    doc.view->view_collect_selected_nodes();
                    undo.push(new delete_selection());
                } else if (choice == 4 && undo.canUndo()) {
                    for (int k = 1 + any(4); k > 0 && undo.canUndo(); --k) undo.undo();
                } else if (choice == 5 && undo.canRedo()) {
                    undo.redo();
                } else if (choice == 6) {
                    // Out in one batch and back, as a delete and its undo take them; now
                    // and then most of the board, which the index files again at once.
                    QVector<object_data*> batch;
                    const QVector<object_data*>& all = doc.scene->objects();
                    for (int k = any(6) ? 9 + any(40) : all.size() * 3 / 4; k > 0; --k) {
                        object_data* o = all.at(any(all.size()));
                        if (!batch.contains(o)) batch.append(o);
                    }
                    const QVector<int> places = doc.scene->take_objects(batch);
                    QCOMPARE(looked_up(doc.scene, board), scanned(doc.scene, board));
                    QVector<object_data*> back(batch.rbegin(), batch.rend());
                    QVector<int> back_places(places.rbegin(), places.rend());
                    doc.scene->put_objects(back, back_places);
                } else if (choice == 7) {
                    // One object changed behind every command's back, then bounded.
                    const QVector<object_data*>& all = doc.scene->objects();
                    object_data* o = all.at(any(all.size()));
                    if (o->type != OBJ_WIRE && o->type != OBJ_PAD && o->type != OBJ_VIA) {
                        o->move(any(100001) - 50000, any(100001) - 50000);
                        o->update_bounds(active_view, file_type);
                    }
                } else if (choice == 8) {
                    // A new line at the end of its layer, as a drawing tool adds one.
                    object_data* line = new object_data(OBJ_POLYLINE);
                    line->layerfrom = line->layerto = any(2) ? LAYER_SILK_TOP : LAYER_COPPER_BOTTOM;
                    line->penwidth = 1000;
                    const QRect at = some_rect();
                    line->points = {at.topLeft(), at.topLeft() + QPoint(any(30000), any(30000))};
                    line->update_bounds(active_view, file_type);
                    doc.scene->insert_object(line);
                } else if (choice == 9) {
                    // A line moved to another layer, and half the time back.
                    const QVector<object_data*>& all = doc.scene->objects();
                    object_data* o = all.at(any(all.size()));
                    if (o->type == OBJ_WIRE || o->type == OBJ_POLYLINE) {
                        const quint8 old = o->layerfrom;
                        o->layerfrom = o->layerto =
                            old == LAYER_COPPER_TOP ? LAYER_COPPER_BOTTOM : LAYER_COPPER_TOP;
                        const scene_place place = doc.scene->object_layers_changed(o, old);
                        if (any(2)) {
                            QCOMPARE(looked_up(doc.scene, o->bounds), scanned(doc.scene, o->bounds));
                            o->layerfrom = o->layerto = old;
                            doc.scene->object_layers_restored(o, place);
                        }
                    }
                } else if (choice == 10) {
                    // Most of the board turned or shifted in one step, as Rotate or a
                    // drag of everything does it: the index files it all again at once.
                    auto* t = any(2) ? new selection_transform(selection_transform::TURN, board.center().x(),
                                                               board.center().y(), quint8(any(2)))
                                     : new selection_transform(selection_transform::MOVE,
                                                               any(200001) - 100000, any(200001) - 100000);
                    for (node_data* n : doc.view->nodes)
                        if (any(10)) t->add_node(n);
                    for (object_data* o : doc.scene->objects())
                        if (!o->owner && o->type != OBJ_WIRE && any(10)) t->add_object(o);
                    for (myComponent* c : parts)
                        if (any(10)) t->add_component(c);
                    undo.push(t);
                } else if (!parts.isEmpty()) {
                    // One object out and back at its place.
                    const QVector<object_data*>& all = doc.scene->objects();
                    object_data* o = all.at(any(all.size()));
                    const int place = doc.scene->take_object(o);
                    QVERIFY(!looked_up(doc.scene, board).contains(o));
                    doc.scene->put_object(o, place);
                }
                // Each listed object held once: nothing taken out stays behind.
                QCOMPARE(doc.scene->spatial_index().size(), doc.scene->object_count());
                for (int k = 0; k < 6; ++k) {
                    // The whole board, large parts and small ones (a close view's few
                    // candidates are ordered another way than many).
                    const QRect big = some_rect();
                    const QRect r =
                        k == 0  ? board
                        : k < 4 ? big
                                : QRect(big.topLeft(), QSize(1 + big.width() / 12, 1 + big.height() / 12));
                    const QVector<object_data*> expected = scanned(doc.scene, r);
                    QVERIFY2(looked_up(doc.scene, r) == expected,
                             qPrintable(QStringLiteral("step %1, %2").arg(step).arg(seed_text(seed))));
                }
            }
            CHECK_DOCUMENT(doc.view);
        }
        QCOMPARE(live_now(), before);
    }

    // The index alone, its records inserted (some twice), taken out, moved, grown and
    // shrunk across cells and out of the grid at random, slots used again after a
    // clear: every look-up hands out what the plain index does, in the same order, and
    // gives up past the same limits.
    void the_index_answers_as_a_plain_one_in_the_same_order_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("spread");  // cells each way the records lie in
        QTest::addColumn<int>("largest"); // largest size, in cells
        QTest::newRow("a pile in a few cells") << 300 << 3 << 1;
        QTest::newRow("spread, some across many cells") << 1500 << 60 << 10;
        QTest::newRow("more records than a block of slots") << 1300 << 30 << 2;
    }
    void the_index_answers_as_a_plain_one_in_the_same_order()
    {
        QFETCH(int, records);
        QFETCH(int, spread);
        QFETCH(int, largest);
        const quint32 seed = seed_or_environment(6161);
        random_boxes boxes(seed, spread, largest, true);
        auto any = [&](int n) { return boxes.any(n); };
        auto some_rect = [&] { return boxes.some(); };
        constexpr int cell = random_boxes::cell;
        scene_index index, other;
        plain_index plain;
        // Its own records, and records another index holds that it lists too.
        std::vector<std::unique_ptr<object_data>> objects, theirs;
        for (int round = 0; round < 2; ++round) {
            for (int step = 0; step < 4 * records; ++step) {
                const int choice = objects.empty() ? 0 : any(12);
                object_data* o = objects.empty() ? nullptr : objects[size_t(any(int(objects.size())))].get();
                const int places = 1 + any(2);
                if (choice <= 3 && int(objects.size()) < records) {
                    objects.emplace_back(new object_data(any(30) ? OBJ_POLYLINE : OBJ_GROUNDPLANE));
                    o = objects.back().get();
                    o->bounds = some_rect();
                    index.insert(o);
                    plain.insert(o);
                } else if (choice <= 4) {
                    index.insert(o);
                    plain.insert(o);
                } else if (choice <= 6) {
                    index.remove(o, places);
                    plain.remove(o, places);
                } else if (choice <= 9) {
                    o->bounds = any(4) ? o->bounds.translated(any(2 * cell) - cell, any(2 * cell) - cell)
                                       : some_rect();
                    index.bounds_changed(o);
                    plain.bounds_changed(o);
                } else if (choice == 10 || theirs.empty()) {
                    theirs.emplace_back(new object_data(OBJ_POLYLINE));
                    theirs.back()->bounds = some_rect();
                    other.insert(theirs.back().get());
                    index.insert(theirs.back().get());
                    plain.insert_foreign(theirs.back().get());
                } else {
                    object_data* t = theirs[size_t(any(int(theirs.size())))].get();
                    index.remove(t, places);
                    plain.remove_foreign(t, places);
                }
                // Looked at often enough to see each kind of change, seldom enough that
                // the look (every record, twice) does not take the test over.
                if (step % std::max(7, records / 40) == 0) {
                    QCOMPARE(index.size(), plain.size());
                    compare_looks(index, plain, some_rect(), true, boxes,
                                  QStringLiteral("step %1, %2").arg(step).arg(seed_text(seed)));
                    if (QTest::currentTestFailed()) return;
                }
            }
            // Every slot free again, and filled anew.
            index.clear();
            plain.clear();
            objects.clear();
        }
    }

    // Refiled at once after many changes of bounds (a turn of everything), ended by its
    // end or by any other use of the index in between: every look-up hands out what the
    // plain index does, in an order of its own, and gives up past the same limits.
    void a_refiled_index_answers_as_a_plain_one_data()
    {
        the_index_answers_as_a_plain_one_in_the_same_order_data();
    }
    void a_refiled_index_answers_as_a_plain_one()
    {
        QFETCH(int, records);
        QFETCH(int, spread);
        QFETCH(int, largest);
        const quint32 seed = seed_or_environment(7177);
        random_boxes boxes(seed, spread, largest, false);
        auto any = [&](int n) { return boxes.any(n); };
        auto some_rect = [&] { return boxes.some(); };
        constexpr int cell = random_boxes::cell;
        scene_index index;
        plain_index plain;
        std::vector<std::unique_ptr<object_data>> objects;
        for (int k = 0; k < records; ++k) {
            objects.emplace_back(new object_data(any(30) ? OBJ_POLYLINE : OBJ_GROUNDPLANE));
            objects.back()->bounds = some_rect();
            index.insert(objects.back().get());
            plain.insert(objects.back().get());
        }
        for (int round = 0; round < 40; ++round) {
            index.begin_refiling();
            // Most of the records changed, some of them twice, some not at all; new ones
            // come in unfiled, as a batch put back comes.
            for (int k = 0; k < records; ++k) {
                if (any(10) == 0) {
                    objects.emplace_back(new object_data(any(30) ? OBJ_POLYLINE : OBJ_GROUNDPLANE));
                    objects.back()->bounds = some_rect();
                    index.insert(objects.back().get());
                    plain.insert(objects.back().get());
                }
                object_data* o = objects[size_t(any(int(objects.size())))].get();
                o->bounds = any(3) ? o->bounds.translated(any(4 * cell) - 2 * cell, any(4 * cell) - 2 * cell)
                                   : some_rect();
                index.bounds_changed(o);
                plain.bounds_changed(o);
                // Now and then something else comes between.
                if (any(4 * records) == 0) {
                    object_data* other = objects[size_t(any(int(objects.size())))].get();
                    index.remove(other, 1);
                    plain.remove(other, 1);
                    index.insert(other);
                    plain.insert(other);
                }
            }
            if (any(3)) index.end_refiling();
            QCOMPARE(index.size(), plain.size());
            compare_looks(index, plain, some_rect(), false, boxes,
                          QStringLiteral("round %1, %2").arg(round).arg(seed_text(seed)));
            if (QTest::currentTestFailed()) return;
        }
    }

    // A refiling tells the log what the same changes one at a time tell it, entry for
    // entry: records growing out of the grid and back, losing their bounds, coming in
    // and changing where they stand, all in one refiling.
    void a_refiling_logs_what_changes_one_at_a_time_log()
    {
        random_boxes boxes(seed_or_environment(8191), 20, 12, true);
        scene_change_log refiled_log, plain_log;
        scene_index refiled, plain;
        refiled.set_change_log(&refiled_log);
        plain.set_change_log(&plain_log);
        std::vector<std::unique_ptr<object_data>> ours, theirs;
        auto add = [&] {
            const quint8 kind = boxes.any(20) ? OBJ_POLYLINE : OBJ_GROUNDPLANE;
            ours.emplace_back(new object_data(kind));
            theirs.emplace_back(new object_data(kind));
            ours.back()->bounds = theirs.back()->bounds = boxes.some();
            refiled.insert(ours.back().get());
            plain.insert(theirs.back().get());
        };
        for (int k = 0; k < 200; ++k) add();
        const quint64 refiled_from = refiled_log.position(), plain_from = plain_log.position();
        refiled.begin_refiling();
        for (int step = 0; step < 2000; ++step) {
            const int choice = boxes.any(10);
            if (choice == 0) {
                add();
                continue;
            }
            const size_t k = size_t(boxes.any(int(ours.size())));
            if (choice == 1) {
                const bool selection = boxes.any(2) != 0;
                refiled.note_in_place(ours[k].get(), selection);
                plain.note_in_place(theirs[k].get(), selection);
                continue;
            }
            ours[k]->bounds = theirs[k]->bounds = boxes.some();
            refiled.bounds_changed(ours[k].get());
            plain.bounds_changed(theirs[k].get());
        }
        refiled.end_refiling();
        QCOMPARE(refiled_log.position() - refiled_from, plain_log.position() - plain_from);
        QVERIFY(refiled_log.holds_since(refiled_from) && plain_log.holds_since(plain_from));
        std::map<const object_data*, size_t> number;
        for (size_t k = 0; k < ours.size(); ++k) number[ours[k].get()] = number[theirs[k].get()] = k;
        const scene_change_log::change* a = refiled_log.begin_at(refiled_from);
        const scene_change_log::change* b = plain_log.begin_at(plain_from);
        int everywhere = 0;
        for (int i = 0; a != refiled_log.end(); ++a, ++b, ++i) {
            const QString at = QStringLiteral("entry %1").arg(i);
            QVERIFY2(number.at(a->object) == number.at(b->object), qPrintable(at));
            QVERIFY2(a->was == b->was && a->now == b->now, qPrintable(at));
            QVERIFY2(a->everywhere == b->everywhere && a->selection_only == b->selection_only,
                     qPrintable(at));
            everywhere += a->everywhere;
        }
        QVERIFY(everywhere > 50);
        std::vector<object_data*> got, expected;
        QVERIFY(refiled.query(QRect(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX)), INT_MAX, got));
        QCOMPARE(got.size(), ours.size());
    }

    void painting_through_the_index_changes_no_pixel_data()
    {
        QTest::addColumn<double>("share"); // of the board's width across the view
        QTest::addColumn<int>("solid");
        for (int solid : {0, 1}) {
            const char* mode = solid ? "solid pads" : "outline pads";
            QTest::addRow("whole board, %s", mode) << 1.05 << solid;
            QTest::addRow("a third, %s", mode) << 0.33 << solid;
            QTest::addRow("a tenth, %s", mode) << 0.1 << solid;
        }
    }
    void painting_through_the_index_changes_no_pixel()
    {
        QFETCH(double, share);
        QFETCH(int, solid);
        shipped_font font;
        synthetic doc(5000);
        pcb_pad_via_filled = quint8(solid);
        // A few selected footprints, drawn in the selection colour over the layers.
        for (int i = 0; i < doc.view->components.size(); i += 397)
            doc.view->components.at(i)->set_selected(1, active_view);
        doc.show_share(share);
        const QImage walked = grabbed(doc.view, false);
        QVERIFY(lit_pixels(walked) > 1000);
        OSTREL_COMPARE_IMAGES(grabbed(doc.view, true), walked);
        // Every object of the board is a pixel or more across in these views: the dots
        // for smaller ones change nothing.
        OSTREL_COMPARE_IMAGES(grabbed(doc.view, true, true), walked);
    }

    void the_example_paints_the_same_through_the_index_data()
    {
        QTest::addColumn<int>("solid");
        QTest::addColumn<double>("zoom"); // of the view after zooming to fit
        QTest::addRow("outline pads, fitted") << 0 << 1.0;
        QTest::addRow("solid pads, fitted") << 1 << 1.0;
        QTest::addRow("outline pads, close") << 0 << 6.0;
        QTest::addRow("solid pads, close") << 1 << 6.0;
    }
    void the_example_paints_the_same_through_the_index()
    {
        QFETCH(int, solid);
        QFETCH(double, zoom);
        test_window w;
        QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
        pcb_pad_via_filled = quint8(solid);
        int documents = 0;
        for (myGraphicsView* v : graphic_views) {
            view_made_active made(v);
            QRect all;
            for (const object_data* o : v->scene->objects()) all |= o->bounds;
            v->view_fit_rect(all.left(), all.top(), all.right(), all.bottom());
            v->scale(zoom, zoom);
            const QImage walked = grabbed(v, false);
            QVERIFY(lit_pixels(walked) > 100);
            OSTREL_COMPARE_IMAGES(grabbed(v, true), walked);
            ++documents;
        }
        QVERIFY(documents >= 2);
    }

    void the_gallery_paints_the_same_through_the_index()
    {
        shipped_font font;
        int documents = 0;
        int lit = 0;
        visit_gallery_documents([&](const QString& caption, myGraphicsScene* scene, const QRect& content) {
            ++documents;
            // The gallery's two zooms, and one that shows a corner of the document.
            for (double zoom : {0.0025, 0.005, 0.02}) {
                const QPointF centre = QRectF(content).center();
                const QTransform m(zoom, 0, 0, zoom, 120 - centre.x() * zoom, 120 - centre.y() * zoom);
                QImage pictures[2];
                for (int through_index : {0, 1}) {
                    myGraphicsScene::painting_uses_index = through_index;
                    myGraphicsScene::small_objects_as_dots = false;
                    QImage image(240, 240, QImage::Format_RGB32);
                    image.fill(QColor(128, 128, 128));
                    QPainter painter(&image);
                    scene->draw_document(&painter, &m, view_paint_state(active_view));
                    painter.end();
                    pictures[through_index] = image;
                }
                myGraphicsScene::painting_uses_index = true;
                myGraphicsScene::small_objects_as_dots = true;
                if (zoom == 0.005) {
                    int drawn = 0;
                    for (int y = 0; y < 240; ++y)
                        for (int x = 0; x < 240; ++x) drawn += pictures[0].pixel(x, y) != qRgb(128, 128, 128);
                    lit += drawn > 50;
                }
                const QString difference = image_difference(pictures[1], pictures[0]);
                QVERIFY2(difference.isEmpty(),
                         qPrintable(QStringLiteral("%1 at %2: %3").arg(caption).arg(zoom).arg(difference)));
            }
        });
        QVERIFY(documents >= 40);
        QVERIFY2(lit >= 30, qPrintable(QString::number(lit)));
    }

    void overlapping_terminals_keep_the_order_of_the_node_list_data()
    {
        QTest::addColumn<int>("solid");
        QTest::addRow("outline pads") << 0;
        QTest::addRow("solid pads") << 1;
    }
    void overlapping_terminals_keep_the_order_of_the_node_list()
    {
        QFETCH(int, solid);
        pcb_pad_via_filled = quint8(solid);
        document_fixture doc(document_fixture::BOARD);
        // The pad's node comes first in the node list, the via first in the scene's list:
        // terminals are drawn in the order of their nodes, so the via covers the pad.
        node_data* under = doc.node(0, 0);
        node_data* over = doc.node(3000, 1000);
        doc.via(over, 8000, 3000);
        myComponent* part = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
        doc.pad(part, under, 1, 9000, 7000, 0, LAYER_COPPER_TOP, LAYER_COPPER_TOP, PAD_RECTANGLE);
        for (object_data* o : doc.scene->objects()) o->update_bounds(active_view, file_type);
        show_view(doc.view);
        doc.view->setTransform(QTransform::fromScale(0.02, 0.02));
        doc.view->centerOn(1500, 500);
        const QImage walked = grabbed(doc.view, false);
        QVERIFY(lit_pixels(walked) > 100);
        OSTREL_COMPARE_IMAGES(grabbed(doc.view, true), walked);
    }

    void an_object_smaller_than_a_pixel_is_one_pixel_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("pixels"); // that it lights
        QTest::addRow("text") << int(OBJ_TEXT) << 1;
        QTest::addRow("track") << int(OBJ_WIRE) << 1;
        // A box sized to no pixel draws nothing, as in full.
        QTest::addRow("rectangle") << int(OBJ_RECTANGLE) << 0;
    }
    void an_object_smaller_than_a_pixel_is_one_pixel()
    {
        QFETCH(int, kind);
        QFETCH(int, pixels);
        shipped_font font;
        document_fixture doc(document_fixture::BOARD);
        object_data* o = nullptr;
        if (kind == OBJ_TEXT) {
            o = doc.text(100000, 50000, QStringLiteral("R17"), LAYER_SILK_TOP, 8);
        } else if (kind == OBJ_WIRE) {
            o = doc.wire(doc.node(100000, 50000), doc.node(110000, 52000), LAYER_COPPER_TOP, 1500);
        } else {
            o = doc.object(OBJ_RECTANGLE, LAYER_SILK_TOP);
            o->point1 = QPoint(100000, 50000);
            o->width = 8000;
            o->height = 5000;
            o->penwidth = 500;
        }
        o->update_bounds(active_view, file_type);
        show_view(doc.view);
        // The box is 0.9 pixel across its longer side.
        const double s = 0.9 / std::max(o->bounds.width(), o->bounds.height());
        doc.view->setTransform(QTransform::fromScale(s, s));
        doc.view->centerOn(QRectF(o->bounds).center());
        const QImage dot = grabbed(doc.view, true, true);
        const QImage full = grabbed(doc.view, true, false);
        doc.scene->take_object(o);
        const QImage none = grabbed(doc.view, true, true);
        doc.scene->insert_object(o);

        int differing = 0;
        QPoint at;
        for (int y = 0; y < dot.height(); ++y)
            for (int x = 0; x < dot.width(); ++x)
                if (dot.pixel(x, y) != none.pixel(x, y)) {
                    ++differing;
                    at = QPoint(x, y);
                }
        QCOMPARE(differing, pixels);
        if (!pixels) {
            OSTREL_COMPARE_IMAGES(dot, full);
            return;
        }
        const QPointF centre = doc.view->viewportTransform().map(QRectF(o->bounds).center());
        QVERIFY(std::abs(at.x() - centre.x()) <= 1 && std::abs(at.y() - centre.y()) <= 1);
        QCOMPARE(QColor(dot.pixel(at)), layer_table[o->layerfrom].colour);
        // Drawn in full, it lights a pixel or a few.
        QVERIFY(full != none);
    }

    void a_repaint_of_part_of_the_view_is_that_part_of_the_whole_data()
    {
        QTest::addColumn<double>("share");
        QTest::addColumn<int>("solid");
        // Thin pens for labels and tracks across the whole board; wide ones closer in.
        for (double share : {1.0, 0.5, 0.1})
            for (int solid : {0, 1})
                QTest::addRow("%.1f of the board, %s pads", share, solid ? "solid" : "outline")
                    << share << solid;
    }

    // Random rectangles and unions of them repainted alone (the painter then clips to
    // them, and the strokes that cross their edges are cut by Qt's stroker) must give
    // the pixels the whole repaint gave there.
    void a_repaint_of_part_of_the_view_is_that_part_of_the_whole()
    {
        QFETCH(double, share);
        QFETCH(int, solid);
        shipped_font font;
        synthetic doc(900);
        pcb_pad_via_filled = quint8(solid);
        doc.show_share(share);
        const QImage whole = doc.view->viewport()->grab().toImage();
        QVERIFY(lit_pixels(whole) > 1000);
        const quint32 seed = seed_or_environment(4954);
        QRandomGenerator random(seed);
        QImage shown = whole;
        const QRect all = doc.view->viewport()->rect();
        for (int k = 0; k < 24; ++k) {
            QRegion region;
            for (int n = 1 + int(random.bounded(3)); n > 0; --n) {
                const int w = 1 + int(random.bounded(quint32(all.width() / 2)));
                const int h = 1 + int(random.bounded(quint32(all.height() / 2)));
                region += QRect(int(random.bounded(quint32(all.width() - w + 1))),
                                int(random.bounded(quint32(all.height() - h + 1))), w, h);
            }
            doc.view->viewport()->render(&shown, region.boundingRect().topLeft(), region);
        }
        OSTREL_COMPARE_IMAGES(shown, whole);
    }

    void a_view_painted_in_bands_is_the_view_painted_in_one_pass_data()
    {
        QTest::addColumn<double>("share");
        QTest::addColumn<int>("solid");
        QTest::addColumn<int>("threads");
        // Thin pens for labels and tracks across the whole board; wide ones closer in.
        // Each thread paints two bands; the rows do not divide evenly among them.
        for (int solid : {0, 1}) {
            const char* mode = solid ? "solid" : "outline";
            QTest::addRow("whole board, %s pads, 8 threads", mode) << 1.05 << solid << 8;
            QTest::addRow("a third, %s pads, 3 threads", mode) << 0.33 << solid << 3;
            QTest::addRow("a tenth, %s pads, 2 threads", mode) << 0.1 << solid << 2;
        }
    }

    // The bands meet and overlap in objects cut by their edges, pads outlined by
    // composited copper, selected footprints, a highlighted net and a hatched plane
    // across many bands (all of them in the closer views).
    void a_view_painted_in_bands_is_the_view_painted_in_one_pass()
    {
        QFETCH(double, share);
        QFETCH(int, solid);
        QFETCH(int, threads);
        shipped_font font;
        synthetic doc(2000);
        pcb_pad_via_filled = quint8(solid);
        const quint32 seed = seed_or_environment(4987);
        QRandomGenerator random(seed);
        for (myComponent* c : doc.view->components)
            if (random.bounded(40) == 0) c->set_selected(1, active_view);
        net_highlight = 1;
        for (object_data* o : doc.scene->objects())
            if (o->type == OBJ_WIRE && random.bounded(5) == 0) o->marked = 1;
        const QRect& b = doc.board;
        object_data* plane = hatched_plane(
            doc.view, doc.scene,
            QRect(b.left() + b.width() / 5, b.top() + b.height() / 6, b.width() / 2, b.height() / 2),
            b.height() / 150);
        doc.view->ground_plane_sketch_mode = 0; // the plane's hatch, not its outline
        doc.show_share(share);
        doc.view->resize(797, 613);
        myGraphicsScene::painting_threads = threads;
        QCOMPARE(doc.scene->band_threads(view_paint_state(doc.view), doc.view->viewport()->size()), threads);
        const QImage one = painted_on(doc.view, 1);
        QVERIFY(lit_pixels(one) > 1000);
        // The plane shows.
        QCOMPARE(doc.scene->remove_object(plane), 1);
        const QImage no_plane = painted_on(doc.view, 1);
        doc.scene->insert_object(plane);
        QVERIFY(no_plane != one);
        if (share > 1 && !solid) one.save(artifact_path(QStringLiteral("view_bands_board.png")), "PNG");
        OSTREL_COMPARE_IMAGES(painted_on(doc.view, threads), one);
        // And the picture kept from the bands is what is shown again.
        myGraphicsScene::painting_threads = threads;
        QImage kept;
        for (int i = 0; i < 2; ++i) kept = doc.view->viewport()->grab().toImage();
        QVERIFY(doc.view->view_picture_was_shown());
        OSTREL_COMPARE_IMAGES(kept, one);
    }

    // The example's board, shown in the window at the size of its tab.
    void the_example_paints_the_same_in_bands_data() { the_example_paints_the_same_through_the_index_data(); }
    void the_example_paints_the_same_in_bands()
    {
        QFETCH(int, solid);
        QFETCH(double, zoom);
        test_window w;
        QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
        pcb_pad_via_filled = quint8(solid);
        w->resize(1200, 900);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        int boards = 0;
        for (myGraphicsView* v : graphic_views) {
            if (v->is_schematic) continue;
            QVERIFY(w->document_tabs);
            w->document_tabs->setCurrentWidget(v);
            QCoreApplication::processEvents();
            view_made_active made(v);
            QRect all;
            for (const object_data* o : v->scene->objects()) all |= o->bounds;
            v->view_fit_rect(all.left(), all.top(), all.right(), all.bottom());
            v->scale(zoom, zoom);
            const QImage one = painted_on(v, 1);
            QVERIFY(lit_pixels(one) > 100);
            myGraphicsScene::painting_threads = 4;
            QCOMPARE(v->scene->band_threads(view_paint_state(v), v->viewport()->size()), 4);
            OSTREL_COMPARE_IMAGES(painted_on(v, 4), one);
            ++boards;
        }
        QVERIFY(boards >= 1);
    }

    void a_drag_step_repaints_only_around_what_moves_data()
    {
        QTest::addColumn<int>("mode"); // drag_mode: 1 Drag Mode, 0 Move Mode
        QTest::addColumn<int>("solid");
        QTest::addRow("drag mode, outline pads") << 1 << 0;
        QTest::addRow("drag mode, solid pads") << 1 << 1;
        QTest::addRow("move mode, outline pads") << 0 << 0;
    }
    void a_drag_step_repaints_only_around_what_moves()
    {
        QFETCH(int, mode);
        QFETCH(int, solid);
        const live_counts before = live_now();
        {
            test_window w;
            shipped_font font;
            // The window's own font, as the program reads it: the labels are drawn too.
            vector_font_dir = source_path(QStringLiteral("Internal_Vector_Font"));
            w->load_vector_font();
            QVERIFY(!w->vector_font.isEmpty());
            synthetic doc(900);
            pcb_pad_via_filled = quint8(solid);
            doc.show_share(0.3);
            // The three footprints nearest the middle of the view.
            QList<myComponent*> parts = doc.view->components;
            const QPoint middle = doc.board.center();
            std::sort(parts.begin(), parts.end(), [&](const myComponent* a, const myComponent* b) {
                return (a->anchorpoint - middle).manhattanLength() <
                       (b->anchorpoint - middle).manhattanLength();
            });
            for (int i = 0; i < 3; ++i) parts.at(i)->set_selected(1, active_view);
            // And one beyond the left edge, which the drag brings into sight.
            const QRectF seen = doc.view->mapToScene(doc.view->viewport()->rect()).boundingRect();
            for (myComponent* c : parts)
                if (c->anchorpoint.x() < seen.left() - 12000 && c->anchorpoint.x() > seen.left() - 40000 &&
                    std::abs(c->anchorpoint.y() - middle.y()) < 20000) {
                    c->set_selected(1, active_view);
                    break;
                }
            doc.view->view_collect_selected_nodes();
            drag_mode = quint8(mode);
            doc.view->view_set_mode(TOOL_SELECT);

            const QPoint from = parts.at(0)->anchorpoint + QPoint(-5000, 0); // on its first pad
            const QPoint press = pixel_of(doc.view, from.x(), from.y());
            mouse_move(doc.view, press);
            mouse_press(doc.view, press);
            QVERIFY(main_window->operation_in_progress);
            // The first step repaints the whole view; the image is then what is shown.
            mouse_move(doc.view, press + QPoint(30, 14), Qt::LeftButton);
            QApplication::processEvents();
            QVERIFY(!move_offset.isNull());
            QImage shown = doc.view->viewport()->grab().toImage();

            paint_regions painted;
            doc.view->viewport()->installEventFilter(&painted);
            const QRect all = doc.view->viewport()->rect();
            for (int step = 2; step <= 12; ++step) {
                painted.regions.clear();
                mouse_move(doc.view, press + QPoint(30 * step, 14 * step - (step % 3) * 25), Qt::LeftButton);
                QApplication::processEvents();
                QVERIFY2(!painted.regions.isEmpty(), "the step was not painted");
                for (const QRegion& region : qAsConst(painted.regions)) {
                    const QRect box = region.boundingRect();
                    qint64 area = 0;
                    for (const QRect& r : region) area += qint64(r.width()) * r.height();
                    QVERIFY2(area * 2 < qint64(all.width()) * all.height(),
                             qPrintable(QStringLiteral("step %1 repainted %2 pixels").arg(step).arg(area)));
                    // The region is drawn with its corner at the offset given.
                    doc.view->viewport()->render(&shown, box.topLeft(), region);
                }
                const QImage whole = doc.view->viewport()->grab().toImage();
                OSTREL_COMPARE_IMAGES(shown, whole);
                OSTREL_COMPARE_IMAGES(whole, grabbed(doc.view, false));
            }
            doc.view->viewport()->removeEventFilter(&painted);
            const QPoint last = press + QPoint(30 * 12, 14 * 12);
            mouse_release(doc.view, last);
            QVERIFY(!main_window->operation_in_progress);
            CHECK_DOCUMENT(doc.view);
            doc.view->undo_stack.undo();
            CHECK_DOCUMENT(doc.view);
            doc.view->undo_stack.redo();
            CHECK_DOCUMENT(doc.view);
        }
        QCOMPARE(live_now(), before);
    }
};

OSTREL_TEST_MAIN(test_scene_index)
#include "test_scene_index.moc"
