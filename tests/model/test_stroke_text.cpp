/*
 * Checks how a text is turned into strokes and dots, how wide it is, which box it fills, and where
 * the corners of a port outline fall. A test puts glyphs into a font, opens a sheet or a board and
 * compares exact integer coordinates. lay_out() wraps one call of text_to_strokes() in a
 * comparable value, and mapped() derives the expected layout for another direction or mirror from
 * a plain one. The font and the active view are shared program state, so both have to be in place
 * before a text is laid out.
 */
#include "support/fixtures.h"
#include "support/test_font.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/object_data.h"

#include <QRandomGenerator>

#include <algorithm>

using namespace ostrel_test;

namespace {

// 'F': an upright with a bar at the top and a dot in the middle, advance 11; 'G': one
// slanted stroke reaching below the baseline, advance 7. Neither is symmetric, so every
// turn and mirror of the layout shows.
void add_letters(test_font& font)
{
    font.add('F', 11, {{0, 0, 0, -12}, {0, -12, 6, -12}}, {{3, -6}});
    font.add('G', 7, {{1, 2, 4, -3}});
}

// The points of one layout call in scene coordinates. ends holds the strokes as consecutive pairs,
// entries 2k and 2k + 1 being the two ends of one stroke: "FG" gives six entries, with G's stroke
// at 4 and 5.
struct layout
{
    QVector<QPoint> dots;
    QVector<QPoint> ends;
    bool operator==(const layout& o) const { return dots == o.dots && ends == o.ends; }
};

// Uses a fresh text object, so no setting carries over from an earlier call. Sheet or board is
// read from the global active_view at the moment of the call: a fixture has to be open first, and
// with no view the text is laid out as on a board.
layout lay_out(const QString& s, char letter, bool mirror = false, bool italic = false, qint8 f = 10,
               QPoint at = QPoint(1000, 2000))
{
    object_data text(OBJ_TEXT);
    text.font_height = f;
    text.textposition = letter;
    text.textmirror = mirror ? 1 : 0;
    text.italic = italic ? 1 : 0;
    layout l;
    text.text_to_strokes(s, at.x(), at.y(), l.dots, l.ends, active_view && active_view->is_schematic);
    return l;
}

// Every point of the layout through a map.
template <typename F> layout mapped(layout l, F f)
{
    for (QPoint& p : l.dots) p = f(p);
    for (QPoint& p : l.ends) p = f(p);
    return l;
}

QString points_text(const QPoint* points, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i) out << QStringLiteral("%1,%2").arg(points[i].x()).arg(points[i].y());
    return out.join(' ');
}

} // namespace

class test_stroke_text : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test and each data row. The tests work through globals such as
    // active_view and port_outline_points, which would otherwise carry over.
    void init() { reset_program_state(); }

    void glyph_points_scale_and_advance_by_the_running_sum()
    {
        test_font font;
        add_letters(font);
        document_fixture board(document_fixture::BOARD);
        const layout l = lay_out(QStringLiteral("FG"), 'R');
        // u = 600 at height 10; the second glyph starts trunc(600 x 11) further on.
        QCOMPARE(l.dots, (QVector<QPoint>{{1000 + 1800, 2000 - 3600}}));
        // G starts at 1000 + 6600 = 7600. Its stroke from (1, 2) to (4, -3) then gives 7600 + 600
        // and 2000 + 1200 for the first end, 7600 + 2400 and 2000 - 1800 for the second.
        QCOMPARE(l.ends, (QVector<QPoint>{{1000, 2000},
                                          {1000, 2000 - 7200},
                                          {1000, 2000 - 7200},
                                          {1000 + 3600, 2000 - 7200},
                                          {1000 + 6600 + 600, 2000 + 1200},
                                          {1000 + 6600 + 2400, 2000 - 1800}}));
    }

    void schematic_letters_only_choose_the_side()
    {
        test_font font;
        add_letters(font);
        document_fixture sheet(document_fixture::SHEET);
        // On a sheet 'L' gives the same points as 'R' and 'B' the same as 'T', where a board would
        // turn the text. Both slants are tried, since the shear must not tell the letters of a
        // pair apart either.
        for (bool italic : {false, true}) {
            QCOMPARE(lay_out(QStringLiteral("FGF"), 'L', false, italic),
                     lay_out(QStringLiteral("FGF"), 'R', false, italic));
            QCOMPARE(lay_out(QStringLiteral("FGF"), 'B', false, italic),
                     lay_out(QStringLiteral("FGF"), 'T', false, italic));
        }
        // 'T' reads upwards: the horizontal layout turned a quarter anticlockwise on screen.
        const QPoint o(1000, 2000);
        // A point dx, dy from the anchor goes to dy, -dx. The start of G's stroke, 7200 right and
        // 1200 below, lands 1200 right and 7200 above the anchor, at (2200, -5200).
        QCOMPARE(lay_out(QStringLiteral("FG"), 'T'),
                 mapped(lay_out(QStringLiteral("FG"), 'R'),
                        [o](QPoint p) { return QPoint(o.x() + (p.y() - o.y()), o.y() - (p.x() - o.x())); }));
    }

    void board_letters_are_four_reading_directions()
    {
        test_font font;
        add_letters(font);
        document_fixture board(document_fixture::BOARD);
        const QPoint o(1000, 2000);
        const layout right = lay_out(QStringLiteral("FG"), 'R');
        // A half turn about the anchor, not a mirror: both coordinates change sign, so the text is
        // upside down as well as running to the left.
        QCOMPARE(lay_out(QStringLiteral("FG"), 'L'),
                 mapped(right, [o](QPoint p) { return QPoint(2 * o.x() - p.x(), 2 * o.y() - p.y()); }));
        QCOMPARE(lay_out(QStringLiteral("FG"), 'L').ends.at(4), QPoint(1000 - 6600 - 600, 2000 - 1200));
        QCOMPARE(lay_out(QStringLiteral("FG"), 'T'), mapped(right, [o](QPoint p) {
                     return QPoint(o.x() + (p.y() - o.y()), o.y() - (p.x() - o.x()));
                 }));
        QCOMPARE(lay_out(QStringLiteral("FG"), 'B'), mapped(right, [o](QPoint p) {
                     return QPoint(o.x() - (p.y() - o.y()), o.y() + (p.x() - o.x()));
                 }));
        // Any other letter puts everything on the anchor.
        const layout odd = lay_out(QStringLiteral("FG"), 'X');
        QCOMPARE(odd.ends.size(), 6);
        for (const QPoint& p : odd.ends) QCOMPARE(p, o);
    }

    void mirror_reflects_along_the_reading_direction_data()
    {
        QTest::addColumn<char>("letter");
        QTest::addColumn<bool>("across_x"); // reading direction along x: reflected about x = 1000
        QTest::newRow("R") << 'R' << true;
        QTest::newRow("L") << 'L' << true;
        QTest::newRow("T") << 'T' << false;
        QTest::newRow("B") << 'B' << false;
    }
    void mirror_reflects_along_the_reading_direction()
    {
        QFETCH(char, letter);
        QFETCH(bool, across_x);
        test_font font;
        add_letters(font);
        document_fixture board(document_fixture::BOARD);
        const QPoint o(1000, 2000);
        // Italic is on in both layouts so that the reflection has to cover the slant too.
        // Mirroring the positions but not the shear would leave the letters leaning the wrong way.
        const layout plain = lay_out(QStringLiteral("FGF"), letter, false, true);
        QCOMPARE(lay_out(QStringLiteral("FGF"), letter, true, true), mapped(plain, [o, across_x](QPoint p) {
                     return across_x ? QPoint(2 * o.x() - p.x(), p.y()) : QPoint(p.x(), 2 * o.y() - p.y());
                 }));
    }

    void italic_shears_by_a_quarter_of_the_height()
    {
        test_font font;
        font.add('I', 6, {{0, -12, 0, 0}, {2, 3, 2, 0}});
        document_fixture sheet(document_fixture::SHEET);
        const layout upright = lay_out(QStringLiteral("I"), 'R', false, false, 10, QPoint(0, 0));
        const layout slanted = lay_out(QStringLiteral("I"), 'R', false, true, 10, QPoint(0, 0));
        // The shift is minus a quarter of the scaled y: 12 x 600 / 4 = 1800 to the right at the
        // top, and 3 x 600 / 4 = 450 to the left for the descender.
        QCOMPARE(slanted.ends.at(0) - upright.ends.at(0), QPoint(1800, 0)); // glyph y -12
        QCOMPARE(slanted.ends.at(1) - upright.ends.at(1), QPoint(0, 0));    // on the baseline
        QCOMPARE(slanted.ends.at(2) - upright.ends.at(2), QPoint(-450, 0)); // descender, y 3
    }

    void missing_glyphs_become_the_question_mark_or_nothing()
    {
        test_font font;
        add_letters(font);
        font.add(' ', 5, {}); // a space: an advance and no strokes
        font.add('Z', 0, {}); // empty: counts as missing
        font.add('?', 9, {{1, -10, 7, -10}});
        document_fixture board(document_fixture::BOARD);
        object_data text(OBJ_TEXT);
        text.font_height = 10;
        text.textposition = 'R';
        // Taken after the last add(), to check later that looking up an absent character does not
        // insert an empty entry.
        const int glyphs = font.glyphs.size();

        QCOMPARE(text.text_width(QStringLiteral("F F")), 600 * (11 + 5 + 11));
        // Z, which has neither advance nor strokes, and the euro sign, which is not in the font,
        // each take the 9 units of '?': 600 x 29 = 17400.
        QCOMPARE(text.text_width(QStringLiteral("FZ\u20ac")), 600 * (11 + 9 + 9));
        const layout l = lay_out(QStringLiteral("Z F"), 'R', false, false, 10, QPoint(0, 0));
        QCOMPARE(l.ends.first(), QPoint(600, -6000));     // '?' in place of Z
        QCOMPARE(l.ends.at(2), QPoint(600 * (9 + 5), 0)); // F after '?' and the space
        QCOMPARE(font.glyphs.size(), glyphs);             // lookups never add entries

        // Without '?' a missing character is skipped: no points and no advance.
        delete font.glyphs.take('?');
        QCOMPARE(text.text_width(QStringLiteral("FZ\u20acF")), 600 * 22);
        const layout skipped = lay_out(QStringLiteral("ZF"), 'R', false, false, 10, QPoint(0, 0));
        QCOMPARE(skipped.ends.first(), QPoint(0, 0));
        QCOMPARE(skipped.ends.size(), 4);
        QCOMPARE(font.glyphs.size(), glyphs - 1);
    }

    // The smallest x starts at 10000 and the other three edges at 0. A text without points
    // therefore gives a box whose left edge lies beyond its right edge, which is not a valid
    // rectangle in Qt's sense.
    void text_box_starts_its_minimum_x_at_10000()
    {
        test_font font;
        add_letters(font);
        font.add(' ', 5, {});
        document_fixture board(document_fixture::BOARD);
        object_data text(OBJ_TEXT);
        text.font_height = 10;
        text.textposition = 'R';
        QCOMPARE(text.text_bounds(QString(), active_view && active_view->is_schematic),
                 QRect(QPoint(10000, 0), QPoint(0, 0)));
        QCOMPARE(text.text_bounds(QStringLiteral("   "), active_view && active_view->is_schematic),
                 QRect(QPoint(10000, 0), QPoint(0, 0)));
        QCOMPARE(text.text_bounds(QStringLiteral("F"), active_view && active_view->is_schematic),
                 QRect(QPoint(0, -7200), QPoint(3600, 0)));
        // The right edge is the end of G's stroke, 6600 + 2400 = 9000, not the advance width of 18
        // x 600 = 10800.
        QCOMPARE(text.text_bounds(QStringLiteral("FG"), active_view && active_view->is_schematic),
                 QRect(QPoint(0, -7200), QPoint(9000, 1200)));
        QCOMPARE(text.text_width(QString()), 0);
        layout empty = lay_out(QString(), 'R');
        QVERIFY(empty.dots.isEmpty() && empty.ends.isEmpty());
    }

    // The box is the box of every point the layout gives, found without laying the
    // text out: compared with laying it out, on random fonts (missing glyphs, spaces,
    // a '?' or none, codes beyond 127), random settings (every position letter, mirror,
    // italic, heights of both signs, sheets and boards) and random texts, some long
    // enough that their far characters are clamped to the coordinate limit.
    void the_box_is_the_box_of_the_laid_out_points_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 60; ++seed) QTest::addRow("seed %u", seed) << seed;
    }
    void the_box_is_the_box_of_the_laid_out_points()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        test_font font;
        const int codes[] = {'A', 'B', 'C', ' ', '?', 'x', 0x7f, 0xe9, 0x20ac, 0x3042};
        for (const int code : codes) {
            const int kind = random.bounded(5);
            if (kind == 0) continue; // missing
            const auto v = [&random] { return qint8(random.bounded(-128, 128)); };
            glyph_data* g = font.add(code, qint8(random.bounded(kind == 1 ? 0 : -5, 40)), {});
            if (kind == 1) continue; // a space, or with advance 0 a missing glyph
            // The braces matter: a braced list is evaluated left to right, so the four draws go to
            // the same coordinates with every compiler and a seed keeps its meaning.
            for (int i = random.bounded(0, 6); i > 0; --i) g->strokes.append(glyph_stroke{v(), v(), v(), v()});
            for (int i = random.bounded(0, 3); i > 0; --i) g->dots.append(glyph_dot{v(), v()});
        }
        for (int round = 0; round < 20; ++round) {
            object_data text(OBJ_TEXT);
            text.font_height = qint8(random.bounded(-128, 128));
            const char letters[] = {'R', 'L', 'T', 'B', 'X'};
            // The bound has to match the number of letters above. 'X' is the case that puts the
            // whole text on the anchor.
            text.textposition = letters[random.bounded(5)];
            text.textmirror = quint8(random.bounded(2));
            text.italic = quint8(random.bounded(2));
            const bool schematic = random.bounded(2) == 1;
            // One text in eight has 20000 to 59999 characters. At 60 scene units per step of
            // height, 30000 characters of advance 20 at height 100 would reach 3600000000, beyond
            // 32 bits, which brings the clamping into play.
            const int length = random.bounded(8) == 0 ? random.bounded(20000, 60000) : random.bounded(0, 40);
            QString s;
            for (int i = 0; i < length; ++i) s += QChar(codes[random.bounded(int(sizeof codes / sizeof codes[0]))]);
            QVector<QPoint> dots, ends;
            text.text_to_strokes(s, 0, 0, dots, ends, schematic);
            // These have to be the starting values of the box under test. They show in the result
            // when there are no points, or when all points lie on one side: with every x below 0
            // the right edge stays 0.
            qint32 min_x = 10000, min_y = 0, max_x = 0, max_y = 0;
            for (const QVector<QPoint>* points : {&dots, &ends})
                for (const QPoint& p : *points) {
                    min_x = std::min(min_x, p.x());
                    min_y = std::min(min_y, p.y());
                    max_x = std::max(max_x, p.x());
                    max_y = std::max(max_y, p.y());
                }
            QCOMPARE(text.text_bounds(s, schematic), QRect(QPoint(min_x, min_y), QPoint(max_x, max_y)));
        }
    }

    void no_font_lays_out_nothing()
    {
        document_fixture board(document_fixture::BOARD);
        object_data text(OBJ_TEXT);
        text.font_height = 10;
        text.textposition = 'R';
        QCOMPARE(text.text_width(QStringLiteral("ABC")), 0);
        // Filled beforehand, so that the check below shows the lists being cleared and not just
        // left alone.
        QVector<QPoint> dots{{1, 1}}, ends{{2, 2}};
        text.text_to_strokes(QStringLiteral("ABC"), 0, 0, dots, ends,
                             active_view && active_view->is_schematic);
        QVERIFY(dots.isEmpty() && ends.isEmpty());
    }

    void the_main_window_font_is_the_one_used()
    {
        test_font installed;
        // Same character, different advance: the window's glyph gives 2 x 4 x 600 = 4800, this one
        // would give 2 x 20 x 600 = 24000, so the width tells which font was read.
        installed.add('A', 20, {{0, 0, 1, 1}});
        test_window window;
        auto* g = new glyph_data;
        g->code = 'A';
        g->advance = 4;
        g->strokes = {{0, 0, 2, -12}};
        window->vector_font.insert('A', g);
        document_fixture board(document_fixture::BOARD);
        object_data text(OBJ_TEXT);
        text.font_height = 10;
        text.textposition = 'R';
        QCOMPARE(text.text_width(QStringLiteral("AA")), 600 * 8);
    }

    void reused_point_lists_keep_their_storage()
    {
        test_font font;
        add_letters(font);
        document_fixture board(document_fixture::BOARD);
        object_data text(OBJ_TEXT);
        text.font_height = 10;
        text.textposition = 'R';
        QVector<QPoint> dots, ends;
        const QString s = QStringLiteral("FGFGFGFGFGFGFGFGFGFG");
        text.text_to_strokes(s, 0, 0, dots, ends, active_view && active_view->is_schematic);
        // constData() does not detach, so it reports the actual buffer. The text and its number of
        // points stay the same below, so a changed address would mean that a list was reallocated
        // or replaced.
        const QPoint* dots_storage = dots.constData();
        const QPoint* ends_storage = ends.constData();
        for (int i = 0; i < 100; ++i)
            text.text_to_strokes(s, i, i, dots, ends, active_view && active_view->is_schematic);
        QCOMPARE(dots.constData(), dots_storage);
        QCOMPARE(ends.constData(), ends_storage);
        QCOMPARE(ends.size(), 10 * 4 + 10 * 2);
    }

    void port_outline_by_shape_and_letter_data()
    {
        QTest::addColumn<qint8>("shape");
        QTest::addColumn<char>("letter");
        QTest::addColumn<QString>("name");
        // With 'R' the lead ends at 2500 and the body reaches 12500. P0 and P2 are the far
        // corners, P1 and P3 the near ones, P4 and P5 the far and near points on the axis. A
        // pointed end draws its corners back to 7500 and leaves the axis point as the tip.
        QTest::addColumn<QString>("vertices"); // P0..P5 with the node at (0, 0)
        QTest::newRow("Generic R") << qint8(PORT_GENERIC) << 'R' << QString()
                                   << "12500,-5000 2500,-5000 12500,5000 2500,5000 12500,0 2500,0";
        QTest::newRow("Input R") << qint8(PORT_INPUT) << 'R' << QString()
                                 << "12500,-5000 7500,-5000 12500,5000 7500,5000 12500,0 2500,0";
        QTest::newRow("Output R") << qint8(PORT_OUTPUT) << 'R' << QString()
                                  << "7500,-5000 2500,-5000 7500,5000 2500,5000 12500,0 2500,0";
        QTest::newRow("Bidirectional R") << qint8(PORT_BIDIRECTIONAL) << 'R' << QString()
                                         << "7500,-5000 7500,-5000 7500,5000 7500,5000 12500,0 2500,0";
        QTest::newRow("Generic L") << qint8(PORT_GENERIC) << 'L' << QString()
                                   << "-12500,-5000 -2500,-5000 -12500,5000 -2500,5000 -12500,0 -2500,0";
        QTest::newRow("Generic T") << qint8(PORT_GENERIC) << 'T' << QString()
                                   << "-5000,-12500 -5000,-2500 5000,-12500 5000,-2500 0,-12500 0,-2500";
        // 'B' exchanges x and y of the 'R' outline, so a corner at (12500, -5000) goes to (-5000,
        // 12500). 'T' also negates the new y, and 'L' negates x only.
        QTest::newRow("Input B") << qint8(PORT_INPUT) << 'B' << QString()
                                 << "-5000,12500 -5000,7500 5000,12500 5000,7500 0,12500 0,2500";
        // "FG" is 18 glyph units at height 8: 8640 longer.
        QTest::newRow("Output L named") << qint8(PORT_OUTPUT) << 'L' << QStringLiteral("FG")
                                        << "-16140,-5000 -2500,-5000 -16140,5000 -2500,5000 -21140,0 -2500,0";
        QTest::newRow("unknown letter")
            << qint8(PORT_GENERIC) << 'X' << QString() << "0,0 0,0 0,0 0,0 0,0 0,0";
    }
    void port_outline_by_shape_and_letter()
    {
        QFETCH(qint8, shape);
        QFETCH(char, letter);
        QFETCH(QString, name);
        QFETCH(QString, vertices);
        test_font font;
        add_letters(font);
        document_fixture sheet(document_fixture::SHEET);
        object_data port(OBJ_PORT);
        port.shape = shape;
        port.textposition = letter;
        port.font_height = 8;
        port.text = name;
        // port_outline() leaves its result in this shared array. The odd value makes a corner that
        // was not written show up, also for the unknown letter, whose corners must all be set to
        // the node.
        std::fill(std::begin(port_outline_points), std::end(port_outline_points), QPoint(777, 777));
        port.port_outline(0, 0);
        QCOMPARE(points_text(port_outline_points, 6), vertices);

        // The outline moves with the node.
        port.port_outline(3000, -4000);
        for (int i = 0; i < 6; ++i) port_outline_points[i] -= QPoint(3000, -4000);
        QCOMPARE(points_text(port_outline_points, 6), vertices);
    }
};

OSTREL_TEST_MAIN(test_stroke_text)
#include "test_stroke_text.moc"
