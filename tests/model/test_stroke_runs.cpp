// Replayed pixel runs and filled outline strips against Qt's own strokes: every case is
// drawn both ways into images that must be equal pixel for pixel, and where the fast
// primitives do not apply they must draw nothing and say so.
#include "support/render_compare.h"
#include "support/test_main.h"

#include "model/stroke_runs.h"

#include <QPicture>
#include <QRandomGenerator>

using namespace ostrel_test;

namespace {

constexpr int side = 400;

struct stroke_set
{
    QVector<QPoint> ends; // two per line
    QVector<QPoint> dots;
};

QPen round_pen(int width, const QColor& colour = QColor(255, 255, 255))
{
    return QPen(QBrush(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

stroke_set shifted(const stroke_set& set, QPoint by)
{
    stroke_set out = set;
    for (QPoint& p : out.ends) p += by;
    for (QPoint& p : out.dots) p += by;
    return out;
}

// As the object painter drew before the runs: dots in one call, lines in one call.
void draw_by_qt(QPainter& p, const stroke_set& set)
{
    if (!set.dots.isEmpty()) p.drawPoints(set.dots.constData(), set.dots.size());
    QVector<QLineF> lines;
    for (int i = 0; i + 1 < set.ends.size(); i += 2) lines << QLineF(set.ends[i], set.ends[i + 1]);
    if (!lines.isEmpty()) p.drawLines(lines.constData(), lines.size());
}

bool draw_by_runs(QPainter& p, const stroke_set& set)
{
    return draw_stroke_runs(&p, set.ends.constData(), set.ends.size() / 2, set.dots.constData(),
                            set.dots.size());
}

// A zigzag of strokes each starting where the one before ends, as glyphs are drawn.
QVector<QPoint> zigzag(QPoint from, int count, QPoint step)
{
    QVector<QPoint> ends;
    QPoint at = from;
    for (int i = 0; i < count; ++i) {
        const QPoint next = at + QPoint(step.x(), i % 2 ? -step.y() : step.y());
        ends << at << next;
        at = next;
    }
    return ends;
}

} // namespace

class test_stroke_runs : public QObject
{
    Q_OBJECT

private slots:
    void runs_light_the_pixels_of_qt_strokes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QVector<QPoint>>("ends");
        QTest::addColumn<QVector<QPoint>>("dots");
        const QVector<QPoint> none;
        for (int width : {3, 8, 15, 64}) {
            QTest::addRow("%d: horizontal, vertical, slanted", width)
                << width << QVector<QPoint>{{50, 50}, {120, 50}, {60, 70}, {60, 140}, {80, 80}, {117, 103}}
                << none;
            QTest::addRow("%d: a chain of short strokes", width)
                << width << zigzag(QPoint(40, 100), 20, QPoint(4, 3)) << none;
            QTest::addRow("%d: a closed chain and dots", width)
                << width << QVector<QPoint>{{60, 60}, {80, 60}, {80, 60}, {80, 90}, {80, 90}, {60, 60}}
                << QVector<QPoint>{{100, 100}, {103, 100}};
            QTest::addRow("%d: zero-length stroke and a repeated point", width)
                << width << QVector<QPoint>{{70, 70}, {70, 70}, {70, 70}, {90, 75}, {90, 75}, {90, 75}}
                << none;
            // Many runs: Qt strokes it within the same call.
            QTest::addRow("%d: long and slanted", width)
                << width << QVector<QPoint>{{10, 10}, {180, 150}} << none;
            QTest::addRow("%d: longer than the cache keeps", width)
                << width << QVector<QPoint>{{-300, 40}, {380, 60}} << none;
            QTest::addRow("%d: partly off the image", width)
                << width << QVector<QPoint>{{-5, 30}, {20, -8}, {150, 195}, {150, 230}}
                << QVector<QPoint>{{2, 2}};
        }
    }

    // Drawn twice, the second time from the cache and shifted (the runs are the same at
    // every whole-pixel position), over what Qt draws for both.
    void runs_light_the_pixels_of_qt_strokes()
    {
        QFETCH(int, width);
        QFETCH(QVector<QPoint>, ends);
        QFETCH(QVector<QPoint>, dots);
        const stroke_set first{ends, dots};
        const stroke_set second = shifted(first, QPoint(203, 151));
        QImage by_runs = black_image(side, side);
        {
            QPainter p(&by_runs);
            p.setPen(round_pen(width));
            QVERIFY(draw_by_runs(p, first));
            QVERIFY(draw_by_runs(p, second));
        }
        OSTREL_COMPARE_IMAGES(by_runs, reference(
                                           [&](QPainter& p) {
                                               p.setPen(round_pen(width));
                                               draw_by_qt(p, first);
                                               draw_by_qt(p, second);
                                           },
                                           side, side));
    }

    void random_chains_light_the_pixels_of_qt_strokes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<quint32>("seed");
        for (int width : {3, 4, 7, 12, 25})
            for (quint32 seed : {1u, 2u, 3u})
                QTest::addRow("width %d, seed %u", width, seed) << width << seed;
    }

    // Random glyph-like chains of a wide pen, most of them new to the cache (laid together
    // from their strokes' runs), some shifted copies (replayed), over what Qt strokes for
    // the same calls.
    void random_chains_light_the_pixels_of_qt_strokes()
    {
        QFETCH(int, width);
        QFETCH(quint32, seed);
        QRandomGenerator random(seed * 7919u + quint32(width));
        auto any = [&](int low, int high) { return low + int(random.bounded(quint32(high - low + 1))); };
        QVector<stroke_set> sets;
        for (int k = 0; k < 80; ++k) {
            stroke_set set;
            QPoint at(any(10, side - 10), any(10, side - 10));
            const int reach = k % 8 == 0 ? 40 : 2 + width / 2;
            for (int n = any(1, 14); n > 0; --n) {
                const QPoint next = at + QPoint(any(-reach, reach), any(-reach, reach));
                // Mostly chains; now and then a stroke that starts elsewhere, or none long.
                const QPoint from = any(0, 4) == 0 ? at + QPoint(any(-3, 3), any(-3, 3)) : at;
                set.ends << from << (any(0, 9) == 0 ? from : next);
                at = next;
            }
            sets << set;
            if (k % 3 == 0) sets << shifted(set, QPoint(any(-60, 60), any(-60, 60)));
        }
        QImage by_runs = black_image(side, side);
        {
            QPainter p(&by_runs);
            p.setPen(round_pen(width));
            for (const stroke_set& set : sets) QVERIFY(draw_by_runs(p, set));
        }
        OSTREL_COMPARE_IMAGES(by_runs, reference(
                                           [&](QPainter& p) {
                                               p.setPen(round_pen(width));
                                               for (const stroke_set& set : sets) draw_by_qt(p, set);
                                           },
                                           side, side));
    }

    void thin_runs_light_the_pixels_of_qt_lines_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("clip");
        QTest::addColumn<quint32>("seed");
        const char* clips[] = {"whole image", "clipped", "clipped to two rectangles", "clipped and shifted"};
        for (int width : {0, 1})
            for (int clip = 0; clip < 4; ++clip)
                for (quint32 seed : {1u, 2u, 3u})
                    QTest::addRow("width %d, %s, seed %u", width, clips[clip], seed) << width << clip << seed;
    }

    // Random glyph-like chains, short and long lines and dots anywhere on the image, some
    // across its edges and the clip's, drawn twice (the second time mostly from the
    // cache, at other places) over what Qt draws for the same calls.
    void thin_runs_light_the_pixels_of_qt_lines()
    {
        QFETCH(int, width);
        QFETCH(int, clip);
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        auto any = [&](int low, int high) { return low + int(random.bounded(quint32(high - low + 1))); };
        QVector<stroke_set> sets, second;
        for (int k = 0; k < 60; ++k) {
            stroke_set set;
            QPoint at(any(-20, side + 20), any(-20, side + 20));
            const int reach = k % 10 == 0 ? 300 : 6;
            for (int n = any(1, 12); n > 0; --n) {
                const QPoint next = at + QPoint(any(-reach, reach), any(-reach, reach));
                // Mostly chains, as glyphs are; now and then a fresh start.
                const QPoint from = any(0, 3) == 0 ? at + QPoint(any(-3, 3), any(-3, 3)) : at;
                set.ends << from << next;
                at = next;
            }
            for (int n = any(0, 2); n > 0; --n) set.dots << QPoint(any(-5, side + 5), any(-5, side + 5));
            sets << set;
            second << shifted(set, QPoint(any(-40, 40), any(-40, 40)));
        }
        // A clip rectangle, a clip of two (no single rectangle), or a rectangle under a
        // shift of whole pixels.
        const auto set_clip = [clip](QPainter& p) {
            if (clip == 2) p.setClipRegion(QRegion(37, 51, 150, 120) + QRegion(160, 140, 200, 180));
            if (clip == 3) p.translate(13, -7);
            if (clip == 1 || clip == 3) p.setClipRect(QRect(37, 51, 250, 201));
        };
        QImage by_runs = black_image(side, side);
        {
            QPainter p(&by_runs);
            set_clip(p);
            p.setPen(round_pen(width));
            for (const QVector<stroke_set>* pass : {&sets, &second})
                for (const stroke_set& s : *pass)
                    QVERIFY(draw_thin_stroke_runs(&p, s.ends.constData(), s.ends.size() / 2,
                                                  s.dots.constData(), s.dots.size()));
        }
        OSTREL_COMPARE_IMAGES(by_runs, reference(
                                           [&](QPainter& p) {
                                               set_clip(p);
                                               p.setPen(round_pen(width));
                                               for (const stroke_set& set : sets) draw_by_qt(p, set);
                                               for (const stroke_set& set : second) draw_by_qt(p, set);
                                           },
                                           side, side));
    }

    void small_ellipses_light_the_pixels_of_qt_ellipses_data()
    {
        QTest::addColumn<bool>("outline");
        QTest::addColumn<int>("clip");
        QTest::addColumn<quint32>("seed");
        const char* clips[] = {"whole image", "clipped", "clipped to two rectangles", "clipped and shifted"};
        for (bool outline : {false, true})
            for (int clip = 0; clip < 4; ++clip)
                for (quint32 seed : {1u, 2u})
                    QTest::addRow("%s, %s, seed %u", outline ? "thin pen" : "filled", clips[clip], seed)
                        << outline << clip << seed;
    }

    // Ellipses of every small size, some of them larger than the kept ones and some across
    // the image's and the clip's edges, each size drawn at several places in two colours,
    // over what Qt's drawEllipse draws for the same boxes.
    void small_ellipses_light_the_pixels_of_qt_ellipses()
    {
        QFETCH(bool, outline);
        QFETCH(int, clip);
        QFETCH(quint32, seed);
        QRandomGenerator random(seed * 104729u + quint32(clip) * 31u + quint32(outline));
        auto any = [&](int low, int high) { return low + int(random.bounded(quint32(high - low + 1))); };
        QVector<QRect> boxes;
        for (int k = 0; k < 300; ++k) {
            const int w = k % 10 == 0 ? any(60, 90) : any(1, 20), h = k % 7 == 0 ? w : any(1, 20);
            boxes << QRect(any(-30, side + 10), any(-30, side + 10), w, h);
        }
        const QColor colours[] = {QColor(230, 40, 10), QColor(20, 180, 250)};
        const auto set_clip = [clip](QPainter& p) {
            if (clip == 2) p.setClipRegion(QRegion(37, 51, 150, 120) + QRegion(160, 140, 200, 180));
            if (clip == 3) p.translate(13, -7);
            if (clip == 1 || clip == 3) p.setClipRect(QRect(37, 51, 250, 201));
        };
        const auto set_colour = [outline](QPainter& p, const QColor& c) {
            if (outline) {
                p.setPen(QPen(QBrush(c), 0));
                p.setBrush(Qt::NoBrush);
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(QBrush(c, Qt::SolidPattern));
            }
        };
        QImage by_runs = black_image(side, side);
        int kept = 0;
        {
            QPainter p(&by_runs);
            set_clip(p);
            for (int k = 0; k < boxes.size(); ++k) {
                set_colour(p, colours[k % 2]);
                if (draw_small_ellipse(&p, boxes[k]))
                    ++kept;
                else
                    p.drawEllipse(boxes[k]);
            }
        }
        // (Where the clip is no rectangle Qt draws them all.)
        if (clip != 2) QVERIFY(kept > boxes.size() / 2);
        OSTREL_COMPARE_IMAGES(by_runs, reference(
                                           [&](QPainter& p) {
                                               set_clip(p);
                                               for (int k = 0; k < boxes.size(); ++k) {
                                                   set_colour(p, colours[k % 2]);
                                                   p.drawEllipse(boxes[k]);
                                               }
                                           },
                                           side, side));
    }

    void pen_and_brush_are_kept()
    {
        QImage image = black_image(side, side);
        QPainter p(&image);
        const QPen pen = round_pen(9, QColor(10, 200, 30));
        const QBrush brush(QColor(1, 2, 3), Qt::Dense4Pattern);
        p.setPen(pen);
        p.setBrush(brush);
        const stroke_set set{zigzag(QPoint(50, 50), 6, QPoint(5, 5)), {QPoint(20, 20)}};
        QVERIFY(draw_by_runs(p, set));
        QCOMPARE(p.pen(), pen);
        QCOMPARE(p.brush(), brush);
    }

    void painters_the_runs_do_not_serve_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change :
             {"translucent", "cosmetic", "two pixels", "wider than 64", "flat cap", "dashed", "antialiased",
              "xor", "half opacity", "scaled", "device pixel ratio 2", "picture"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }

    // Whatever the runs could get wrong is left to Qt: nothing drawn, false returned.
    void painters_the_runs_do_not_serve()
    {
        QFETCH(QString, change);
        QImage image = black_image(side, side);
        if (change == QLatin1String("device pixel ratio 2")) image.setDevicePixelRatio(2);
        QPicture picture;
        QPainter p;
        if (change == QLatin1String("picture"))
            p.begin(&picture);
        else
            p.begin(&image);
        QPen pen = round_pen(9);
        if (change == QLatin1String("translucent")) pen.setColor(QColor(255, 255, 255, 128));
        if (change == QLatin1String("cosmetic")) pen.setWidth(0);
        if (change == QLatin1String("two pixels")) pen.setWidth(2);
        if (change == QLatin1String("wider than 64")) pen.setWidth(65);
        if (change == QLatin1String("flat cap")) pen.setCapStyle(Qt::FlatCap);
        if (change == QLatin1String("dashed")) pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        if (change == QLatin1String("antialiased")) p.setRenderHint(QPainter::Antialiasing);
        if (change == QLatin1String("xor")) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        if (change == QLatin1String("half opacity")) p.setOpacity(0.5);
        if (change == QLatin1String("scaled")) p.scale(2, 2);
        QVERIFY(!draw_by_runs(p, {{QPoint(50, 50), QPoint(100, 80)}, {QPoint(20, 20)}}));
        p.end();
        QCOMPARE(lit_pixels(image), 0);
    }

    void box_outlines_are_the_strips_of_qt_outlines_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<bool>("as_strips");
        QTest::newRow("inside") << QRect(20, 30, 60, 40) << 255 << true;
        QTest::newRow("inside, translucent") << QRect(20, 30, 60, 40) << 128 << true;
        QTest::newRow("2 x 2") << QRect(5, 5, 2, 2) << 128 << true;
        QTest::newRow("against the far edges") << QRect(340, 350, 59, 49) << 255 << true;
        QTest::newRow("one pixel wide") << QRect(20, 30, 1, 40) << 128 << false;
        QTest::newRow("no height") << QRect(20, 30, 40, 0) << 255 << false;
        QTest::newRow("over the left edge") << QRect(-10, 30, 40, 40) << 255 << true;
        QTest::newRow("over the right edge") << QRect(380, 30, 20, 40) << 255 << true;
        QTest::newRow("over the bottom edge") << QRect(20, 390, 40, 10) << 255 << true;
    }

    void box_outlines_are_the_strips_of_qt_outlines()
    {
        QFETCH(QRect, box);
        QFETCH(int, alpha);
        QFETCH(bool, as_strips);
        const QPen pen(QBrush(QColor(255, 255, 255, alpha)), 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        QImage image = black_image(side, side);
        QPainter p(&image);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const bool drawn = draw_box_outline(&p, box);
        QCOMPARE(drawn, as_strips);
        if (!drawn) {
            p.end();
            QCOMPARE(lit_pixels(image), 0);
            return;
        }
        QCOMPARE(p.pen(), pen);
        p.end();
        // A box over the image's edge is its whole outline cut at the edge: Qt's stroker
        // clips to the device first and may drop a corner pixel there, so the reference
        // outline is drawn on a larger image and cut.
        constexpr int margin = 64;
        const QImage whole = reference(
            [&](QPainter& q) {
                q.setPen(pen);
                q.translate(margin, margin);
                q.drawRect(box);
            },
            side + 2 * margin, side + 2 * margin);
        OSTREL_COMPARE_IMAGES(image, whole.copy(margin, margin, side, side));
    }
};

OSTREL_TEST_MAIN(test_stroke_runs)
#include "test_stroke_runs.moc"
