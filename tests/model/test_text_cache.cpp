// The laid-out texts kept between repaints: inside a drawing pass's scope a text's
// strokes come from the cache, and they must be exactly those a fresh layout gives,
// for random texts, font settings and places (far ones too), in schematics and on
// boards, on the thread that made them and on others, and after a glyph of the font has
// changed between two passes; a board of texts painted through the pass is the same
// image with the cache on and off.
#include "support/fixtures.h"
#include "support/random_seed.h"
#include "support/shipped_font.h"
#include "support/render_compare.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "editor/view.h"
#include "editor/view_paint_state.h"
#include "files/glyph_files.h"
#include "model/layers.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/stroke_text.h"
#include "model/text_cache.h"

#include <QRandomGenerator>

#include <thread>

using namespace ostrel_test;

namespace {

// A text of 1 to 12 characters, most of them in the font, some not (laid out as '?').
QString random_text(QRandomGenerator& random)
{
    static const QString common = QStringLiteral("R10kCnuF+-_./ AZaz09?");
    QString s;
    for (int n = 1 + int(random.bounded(12)); n > 0; --n)
        s += random.bounded(8) == 0 ? QChar(ushort(0x100 + random.bounded(500)))
                                    : common.at(int(random.bounded(common.size())));
    return s;
}

void randomise(object_data& o, QRandomGenerator& random)
{
    static const char letters[] = {'R', 'L', 'T', 'B', 'x'};
    o.font_height = qint8(1 + random.bounded(127));
    o.italic = quint8(random.bounded(2));
    o.bold = quint8(random.bounded(2));
    o.textmirror = quint8(random.bounded(2));
    o.textposition = letters[random.bounded(5)];
}

QPoint random_origin(QRandomGenerator& random)
{
    // Mostly board-sized places, some near the ends of the coordinate range, where the
    // layout holds each character's origin.
    auto any = [&] {
        if (random.bounded(5) == 0) {
            const int far = 990000000 + int(random.bounded(10000000));
            return random.bounded(2) ? far : -far;
        }
        return int(random.bounded(8000001)) - 4000000;
    };
    return QPoint(any(), any());
}

} // namespace

class test_text_cache : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }
    void cleanup() { text_layouts_cached = true; }

    void cached_layouts_are_fresh_layouts_data()
    {
        QTest::addColumn<bool>("schematic");
        QTest::newRow("board") << false;
        QTest::newRow("schematic") << true;
    }
    void cached_layouts_are_fresh_layouts()
    {
        QFETCH(bool, schematic);
        shipped_font font;
        document_fixture doc(schematic ? document_fixture::SHEET : document_fixture::BOARD);
        const quint32 seed = seed_or_environment(4952);
        QRandomGenerator random(seed);
        object_data o(OBJ_TEXT);
        QVector<QPoint> dots, ends, fresh_dots, fresh_ends;
        // Few texts at many places and settings, so that most come from the cache.
        QVector<QString> texts;
        for (int i = 0; i < 40; ++i) texts.append(random_text(random));
        for (int pass = 0; pass < 6; ++pass) {
            if (pass == 3) {
                // A glyph changes between two passes (a glyph file read again).
                glyph_data* one = font.font.value('1');
                QVERIFY(one);
                one->strokes.append({0, 0, 5, -9});
                one->advance = qint8(one->advance + 3);
            }
            if (pass == 4) {
                // And one is replaced by a new record, as a reader puts it.
                glyph_data* k = new glyph_data(*font.font.value('k'));
                k->dots.append({2, 2});
                delete font.font.value('k');
                font.font['k'] = k;
            }
            // Every other pass on a thread of its own, as the bands are painted: the
            // layouts the other threads made are shared, and must be fresh too.
            QByteArray failure;
            int kept = 0;
            const auto one_pass = [&] {
                const text_layout_scope scope;
                for (int i = 0; i < 400 && failure.isEmpty(); ++i) {
                    const QString& text = texts.at(int(random.bounded(texts.size())));
                    if (random.bounded(3) == 0) randomise(o, random);
                    const QPoint origin = random_origin(random);
                    laid_out_text(o, text, origin, dots, ends, schematic);
                    o.text_to_strokes(text, origin.x(), origin.y(), fresh_dots, fresh_ends, schematic);
                    if (dots != fresh_dots || ends != fresh_ends)
                        failure = QStringLiteral("pass %1, text %2 at %3, %4, %5")
                                      .arg(pass)
                                      .arg(text)
                                      .arg(origin.x())
                                      .arg(origin.y())
                                      .arg(seed_text(seed))
                                      .toUtf8();
                }
                kept = cached_text_layouts();
            };
            if (pass % 2) {
                std::thread painter(one_pass);
                painter.join();
            } else {
                one_pass();
            }
            QVERIFY2(failure.isEmpty(), failure.constData());
            QVERIFY(kept > 0);
        }
    }

    // A board's worth of idents, more than the cache holds: those it holds and those it
    // lays out where they stand give the fresh layout's strokes, pass after pass, and
    // the cache keeps what it took in the first pass instead of starting over.
    void a_full_cache_lays_out_what_it_does_not_hold()
    {
        shipped_font font;
        object_data o(OBJ_IDENT);
        o.font_height = 20;
        QVector<QPoint> dots, ends, fresh_dots, fresh_ends;
        int kept_after_first = -1;
        for (int pass = 0; pass < 2; ++pass) {
            const text_layout_scope scope;
            for (int i = 1; i <= 20000; ++i) {
                const QString text = QStringLiteral("R%1").arg(i);
                const QPoint origin(i * 37 % 100000, i * 53 % 90000);
                laid_out_text(o, text, origin, dots, ends, false);
                o.text_to_strokes(text, origin.x(), origin.y(), fresh_dots, fresh_ends, false);
                QVERIFY2(dots == fresh_dots && ends == fresh_ends, qPrintable(text));
            }
            if (pass == 0) kept_after_first = cached_text_layouts();
        }
        QVERIFY(kept_after_first > 100 && kept_after_first < 20000);
        QCOMPARE(cached_text_layouts(), kept_after_first);
    }

    void a_board_of_texts_paints_the_same_with_the_cache()
    {
        shipped_font font;
        document_fixture doc(document_fixture::BOARD);
        const quint32 seed = seed_or_environment(4953);
        QRandomGenerator random(seed);
        for (int i = 0; i < 300; ++i) {
            object_data* t =
                doc.text(int(random.bounded(400000)), int(random.bounded(300000)), random_text(random),
                         random.bounded(2) ? quint8(LAYER_SILK_TOP) : quint8(LAYER_SILK_BOTTOM));
            randomise(*t, random);
            t->font_height = qint8(4 + random.bounded(30));
            t->update_bounds(doc.view, file_type);
        }
        // Zoomed out (thin pens), and in (wide pens through the stroke runs).
        for (double s : {0.0015, 0.004, 0.02}) {
            QImage images[2];
            for (int cached = 0; cached < 2; ++cached) {
                text_layouts_cached = cached != 0;
                images[cached] = QImage(800, 600, QImage::Format_RGB32);
                images[cached].fill(Qt::black);
                QPainter p(&images[cached]);
                const QTransform m = QTransform::fromScale(s, s);
                // Twice: the second pass finds every layout in the cache.
                doc.scene->draw_document(&p, &m, view_paint_state(doc.view));
                doc.scene->draw_document(&p, &m, view_paint_state(doc.view));
            }
            QVERIFY2(images[0] == images[1],
                     qPrintable(QStringLiteral("scale %1, %2").arg(s).arg(seed_text(seed))));
            QVERIFY(lit_pixels(images[1]) > 1000);
        }
    }
};

OSTREL_TEST_MAIN(test_text_cache)
#include "test_text_cache.moc"
