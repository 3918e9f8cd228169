#include "editor/board_passes.h"
#include "support/fixtures.h"
#include "support/test_font.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "editor/view.h"
#include "model/clearance.h"
#include "model/copper_index.h"
#include "model/scene.h"

#include <memory>
#include <random>
#include <set>
#include <utility>

using namespace ostrel_test;

namespace {

using pair_set = std::set<std::pair<int, int>>;

class random_board
{
public:
    explicit random_board(document_fixture& d, unsigned seed) : d_(d), rng_(seed) {}

    int coordinate(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return coordinate(0, 99) < percent; }
    quint8 copper_layer() { return chance(50) ? 7 : 8; }
    QPoint point_near(QPoint centre, int spread)
    {
        return centre + QPoint(coordinate(-spread, spread), coordinate(-spread, spread));
    }

    // Mostly inside a square of 300000 (dense enough for many violations), some near
    // the scene's edges, a few across most of it.
    QPoint somewhere()
    {
        if (chance(5)) return QPoint(chance(50) ? 1990000 : -1990000, coordinate(-1990000, 1990000));
        return QPoint(coordinate(-150000, 150000), coordinate(-150000, 150000));
    }

    object_data* add_one()
    {
        const QPoint p = somewhere();
        object_data* o = nullptr;
        switch (coordinate(0, 11)) {
        case 0:
        case 1:
        case 2: {
            const QPoint q = chance(10) ? p : point_near(p, chance(2) ? 2000000 : 20000);
            const QPoint e(std::clamp(q.x(), -2000000, 2000000), std::clamp(q.y(), -2000000, 2000000));
            o = d_.wire(d_.node(p.x(), p.y()), d_.node(e.x(), e.y()), copper_layer(), coordinate(0, 3000));
            break;
        }
        case 3:
            o = d_.via(d_.node(p.x(), p.y()), coordinate(2000, 8000), 1000);
            break;
        case 4:
        case 5: {
            const qint8 shape = qint8(coordinate(0, 2));
            const bool through = chance(60);
            const quint8 layer = copper_layer();
            o = d_.pad(nullptr, d_.node(p.x(), p.y()), 1, coordinate(1000, 9000), coordinate(1000, 9000), 800,
                       through ? 7 : layer, through ? 8 : layer, shape);
            if (chance(30)) o->rotate(0, 0, true, active_view);
            break;
        }
        case 6:
        case 7: {
            o = d_.object(chance(70) ? OBJ_POLYGON : OBJ_POLYLINE, copper_layer());
            const int n = coordinate(2, 6);
            const int spread = chance(3) ? 100000 : 8000;
            for (int k = 0; k < n; ++k) o->points.append(point_near(p, spread));
            o->penwidth = coordinate(0, 2000);
            o->fillpolygon = chance(50);
            break;
        }
        case 8:
        case 9:
            o = d_.object(chance(50) ? OBJ_RECTANGLE : OBJ_ELLIPSE, copper_layer());
            o->point1 = p;
            o->width = coordinate(500, 15000);
            o->height = coordinate(500, 15000);
            o->penwidth = coordinate(0, 1500);
            o->fillpolygon = chance(50);
            break;
        case 10:
            o = d_.text(p.x(), p.y(), chance(50) ? QStringLiteral("IX") : QStringLiteral("XI I"),
                        copper_layer(), qint8(coordinate(4, 20)));
            o->bold = chance(30);
            o->textposition = "RLTB"[coordinate(0, 3)];
            o->textmirror = chance(30);
            break;
        default:
            // Not copper, or copper without a shape: never tested, never indexed.
            o = d_.object(chance(50) ? OBJ_POLYLINE : OBJ_IDENT, chance(50) ? 5 : 7);
            o->points = {p, point_near(p, 10000)};
            o->text = QStringLiteral("X");
            o->font_height = 10;
            break;
        }
        o->net_id = coordinate(-1, 6);
        o->update_bounds(active_view, file_type);
        return o;
    }

private:
    document_fixture& d_;
    std::mt19937 rng_;
};

int position(const QVector<object_data*>& list, const object_data* o)
{
    return list.indexOf(const_cast<object_data*>(o));
}

// Every pair (earlier, later) of copper objects of different nets that fails the test,
// the way the board passes define it: by walking the whole list.
pair_set violations_by_walking(const QVector<object_data*>& list)
{
    pair_set found;
    for (int i = 0; i < list.size(); ++i)
        for (int j = i + 1; j < list.size(); ++j) {
            const object_data *a = list[i], *b = list[j];
            if (a->on_layers(7, 8) && b->on_layers(7, 8) && a->net_id != b->net_id &&
                !objects_keep_clearance(a, b))
                found.insert({i, j});
        }
    return found;
}

pair_set violations_by_index(const QVector<object_data*>& list, const copper_index& index)
{
    pair_set found;
    index.for_each([&](object_data* a, int i) {
        index.visit_near(a->bounds, widest_clearance(), [&](object_data* b, int j) {
            if (j > i && a->net_id != b->net_id && !objects_keep_clearance(a, b))
                found.insert({position(list, a), position(list, b)});
            return true;
        });
    });
    return found;
}

struct board_answers
{
    QVector<bool> clear, apart, touches;
    bool operator==(const board_answers& o) const
    {
        return clear == o.clear && apart == o.apart && touches == o.touches;
    }
};

board_answers ask_about_every_object(const QVector<object_data*>& list)
{
    board_answers a;
    for (const object_data* o : list) {
        a.clear.append(object_clear_of_other_nets(active_view, o));
        a.apart.append(object_apart_from_other_nets(active_view, o));
        a.touches.append(object_touches_same_net(active_view, o));
    }
    return a;
}

} // namespace

class test_clearance_index : public QObject
{
    Q_OBJECT

    test_font font;

private slots:
    void initTestCase()
    {
        font.add('X', 12, {{0, 0, 10, 10}, {10, 0, 0, 10}}, {{5, 12}});
        font.add('I', 6, {{0, -10, 0, 0}});
        font.add(' ', 6, {});
    }

    void init() { reset_program_state(); }

    void index_and_walk_agree_on_a_random_board_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("via");
        QTest::addColumn<int>("via_via");
        QTest::newRow("5000 each") << 5000 << 5000 << 5000;
        QTest::newRow("mixed") << 1500 << 9000 << 3000;
        QTest::newRow("touch") << 0 << 0 << 0;
    }

    // 2,000 objects of every copper kind, with a fixed seed: the index gives the same
    // violating pairs, the same marks and the same answers about each object as walking
    // the list.
    void index_and_walk_agree_on_a_random_board()
    {
        QFETCH(int, line);
        QFETCH(int, via);
        QFETCH(int, via_via);
        document_fixture board(document_fixture::BOARD);
        random_board maker(board, 1107);
        for (int k = 0; k < 2000; ++k) maker.add_one();
        line_to_line = line, line_to_via = via, via_to_via = via_via;
        const QVector<object_data*> list = board.scene->objects();

        const pair_set walked = violations_by_walking(list);
        QVERIFY(walked.size() > 100); // the board is dense enough to mean something
        const copper_index index(board.scene);
        QVERIFY(index.ordered());
        QCOMPARE(violations_by_index(list, index), walked);

        drc_mark_violations(active_view);
        QSet<int> marked, expected;
        for (int i = 0; i < list.size(); ++i)
            if (list[i]->marked) marked.insert(i);
        for (const auto& p : walked) expected << p.first << p.second;
        QCOMPARE(marked, expected);

        const board_answers walking = ask_about_every_object(list);
        board_answers indexed;
        {
            copper_index_scope scope(board.scene);
            QCOMPARE(scoped_copper_index(board.scene), &scope.index());
            indexed = ask_about_every_object(list);
        }
        QVERIFY(!scoped_copper_index(board.scene));
        QVERIFY(indexed == walking);
        QCOMPARE(line_to_line, line);
    }

    // Moving, adding and removing objects while a scope is alive: the index told of each
    // change answers as walking the list does.
    void a_scoped_index_follows_the_changes_it_is_told()
    {
        std::vector<std::unique_ptr<object_data>> removed; // outlive the board's nodes
        document_fixture board(document_fixture::BOARD);
        random_board maker(board, 21);
        for (int k = 0; k < 600; ++k) maker.add_one();

        QVector<object_data*> list = board.scene->objects();
        board_answers indexed;
        {
            copper_index_scope scope(board.scene);
            copper_index& index = scope.index();
            for (int round = 0; round < 400; ++round) {
                const int what = maker.coordinate(0, 2);
                if (what == 0) {
                    index.insert(maker.add_one()); // already in the scene
                } else if (what == 1) {
                    object_data* o = list[maker.coordinate(0, list.size() - 1)];
                    board.scene->remove_object(o);
                    index.remove(o);
                    removed.emplace_back(o);
                } else {
                    object_data* o = list[maker.coordinate(0, list.size() - 1)];
                    const QPoint by(maker.coordinate(-30000, 30000), maker.coordinate(-30000, 30000));
                    if (o->node1) {
                        o->node1->point += by;
                        if (o->node2) o->node2->point += by;
                    } else {
                        o->move(by.x(), by.y());
                    }
                    if (maker.chance(10)) o->layerfrom = o->layerto = quint8(maker.chance(50) ? 5 : 8);
                    o->update_bounds(active_view, file_type);
                    index.update(o);
                }
                list = board.scene->objects();
            }
            QVERIFY(index.in_step());
            QVERIFY(!index.ordered());
            indexed = ask_about_every_object(list);

            // Marking needs the list's order, which an index that took objects in no
            // longer knows: it makes its own.
            drc_mark_violations(active_view);
            QSet<object_data*> marked, expected;
            for (object_data* o : list)
                if (o->marked) marked.insert(o);
            for (const auto& p : violations_by_walking(list)) expected << list[p.first] << list[p.second];
            QCOMPARE(marked, expected);

            {
                copper_index_scope inner(board.scene);
                QCOMPARE(scoped_copper_index(board.scene), &inner.index());
            }
            QCOMPARE(scoped_copper_index(board.scene), &index);
        }
        QVERIFY(!scoped_copper_index(board.scene));
        QVERIFY(indexed == ask_about_every_object(list));
    }

    // A scene that changed behind the index's back (another object count) is indexed
    // again before the next question.
    void an_index_out_of_step_builds_itself_again()
    {
        document_fixture board(document_fixture::BOARD);
        object_data* far = board.wire(board.node(0, 0), board.node(10000, 0), 7, 1000);
        far->update_bounds(active_view, file_type);
        far->net_id = 1;
        copper_index_scope scope(board.scene);
        QCOMPARE(scope.index().size(), 1);

        object_data* near = board.wire(board.node(0, 3000), board.node(10000, 3000), 7, 1000);
        near->update_bounds(active_view, file_type);
        near->net_id = 2;
        QVERIFY(!scope.index().in_step());
        QVERIFY(!object_clear_of_other_nets(active_view, far));
        QVERIFY(scope.index().in_step());
        QCOMPARE(scope.index().size(), 2);
    }

    // The index hands out exactly the copper objects whose bounds the pair test's
    // rejection would not clear, in the list's order, for any rectangle: inverted and
    // null ones too, and reaches below zero.
    void near_objects_are_exactly_those_the_bounds_keep()
    {
        document_fixture board(document_fixture::BOARD);
        random_board maker(board, 7);
        for (int k = 0; k < 1500; ++k) maker.add_one();
        object_data* unbounded = board.object(OBJ_POLYGON, 7); // null bounds
        Q_UNUSED(unbounded);
        const QVector<object_data*> list = board.scene->objects();
        const copper_index index(board.scene);

        QVector<object_data*> copper;
        for (object_data* o : list)
            if (o->on_layers(7, 8)) copper.append(o);
        const auto gap = [](const QRect& area, const QRect& r) {
            return std::max({qint64(area.left()) - r.right(), qint64(r.left()) - area.right(),
                             qint64(area.top()) - r.bottom(), qint64(r.top()) - area.bottom()});
        };
        for (int round = 0; round < 600; ++round) {
            QRect area;
            qint64 reach = maker.coordinate(-3000, 12000);
            if (round % 10 == 0) {
                area = QRect(); // null
            } else if (round % 2) {
                // An object's own bounds, reaching exactly to another one, or one short.
                const object_data* b = copper[maker.coordinate(0, copper.size() - 1)];
                area = copper[maker.coordinate(0, copper.size() - 1)]->bounds;
                reach = gap(area, b->bounds) - (round % 4 == 1 ? 0 : 1);
            } else {
                const QPoint a = maker.somewhere(), b = maker.point_near(a, 40000);
                area = QRect(a, b); // corners as they come: sometimes inverted
            }
            QVector<object_data*> expected;
            for (object_data* b : copper)
                if (gap(area, b->bounds) <= reach) expected.append(b);
            QVector<object_data*> got;
            int last = -1;
            index.visit_near(area, reach, [&](object_data* b, int order) {
                if (order <= last) return false;
                last = order;
                got.append(b);
                return true;
            });
            QCOMPARE(got, expected);
        }
    }

    // A hairline track's bounds end one unit before they start across it (so that with
    // no clearance at all the bounds rejection clears it even from itself); wherever the
    // cells of the grid fall, every such track is found from its own bounds at a reach
    // of 1.
    void hairline_tracks_are_found_wherever_the_cells_fall()
    {
        document_fixture board(document_fixture::BOARD);
        for (int x = 0; x < 3000; ++x) {
            object_data* w = board.wire(board.node(x, 0), board.node(x, 10), 7, 0);
            w->update_bounds(active_view, file_type);
            QCOMPARE(w->bounds.right(), x - 1);
        }
        const copper_index index(board.scene);
        for (const object_data* w : board.scene->objects()) {
            bool found = false;
            index.visit_near(w->bounds, 1, [&](object_data* o, int) { return !(found = o == w); });
            QVERIFY2(found, qPrintable(QString::number(w->point1.x())));
        }
    }

    // What stands at a point goes by extent: a track of pen width 0, or of pen width 1 on
    // the positive side, has bounds a unit beside its own line, yet is found on that line
    // wherever the cells of the grid fall, while the look-up by bounds keeps the bounds.
    void thin_tracks_are_found_on_their_own_line_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("from");
        for (const bool vertical : {false, true})
            for (const double width : {0.0, 1.0, 2.0})
                for (const int from : {-3000, 1})
                    QTest::addRow("%s width %g from %d", vertical ? "vertical" : "horizontal", width, from)
                        << width << vertical << from;
    }

    void thin_tracks_are_found_on_their_own_line()
    {
        QFETCH(double, width);
        QFETCH(bool, vertical);
        QFETCH(int, from);
        document_fixture board(document_fixture::BOARD);
        const auto at = [&](int along, int line) {
            return vertical ? QPoint(line, along) : QPoint(along, line);
        };
        QVector<object_data*> tracks;
        for (int line = from; line < from + 3000; ++line) {
            const QPoint a = at(0, line), b = at(10, line);
            object_data* w = board.wire(board.node(a.x(), a.y()), board.node(b.x(), b.y()), 7, width);
            w->update_bounds(active_view, file_type);
            tracks.append(w);
        }
        const copper_index index(board.scene);
        int beside = 0;
        for (object_data* w : tracks) {
            const QPoint middle = (w->point1 + w->point2) / 2;
            bool here = false;
            index.visit_at(middle, [&](object_data* o, int) { return !(here = o == w); });
            QVERIFY2(here, qPrintable(QString::number(vertical ? middle.x() : middle.y())));
            bool by_bounds = false;
            index.visit_near(QRect(middle, middle), 0,
                             [&](object_data* o, int) { return !(by_bounds = o == w); });
            beside += !by_bounds;
        }
        // By the bounds alone, width 0 misses every line and width 1 those on the positive side.
        QCOMPARE(beside, width == 0 ? 3000 : width == 1 && from > 0 ? 3000 : 0);
    }
};

OSTREL_TEST_MAIN(test_clearance_index)
#include "test_clearance_index.moc"
