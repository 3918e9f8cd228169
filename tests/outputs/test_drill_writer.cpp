// The drill writer's text: numbers, tools, spans and holes, byte for byte on small
// boards built here.
#include "support/fixtures.h"
#include "support/random_seed.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "editor/view.h"
#include "model/scene.h"
#include "outputs/drill_writer.h"
#include "outputs/plot_numbers.h"

#include <QRandomGenerator>

using namespace ostrel_test;

namespace {

// A span packs its two layers into one number, the first layer times 256 plus the last, so this
// one is 1800. Pads and vias added without layer arguments land in it, as the boards below show.
constexpr drill_span through = 7 * 256 + 8;

// Collects and writes with a fresh tool list on each call, so tool numbers start at T1 for every
// text. A failed write gives the word "refused" instead of whatever text was produced up to then,
// which no expected file can match by accident.
QByteArray file_text(const document_fixture& doc, drill_span span, bool only_selected = false)
{
    drill_tool_list tools;
    QByteArray text;
    if (!drill_write_span(text, doc.scene, only_selected, span, tools)) return QByteArray("refused");
    return text;
}

// The tool definitions of a file, "T1C0.0314" and so on.
QStringList tool_lines(const QByteArray& text)
{
    QStringList tools;
    // The C tells a definition such as "T1C0.0314" from the lines that select a tool, "T1" and
    // "T00", which also start with T.
    for (const QByteArray& line : text.split('\n'))
        if (line.startsWith('T') && line.contains('C')) tools.append(QString::fromLatin1(line));
    return tools;
}

// The number text digit by digit, right to left, as the format describes it: the
// reference for the writer's, which puts two digits at a time.
QByteArray reference_number(qint64 length, bool with_point)
{
    // Empty text stands for a refusal. The limit itself is still a valid length: 9999999 gives
    // 99.9999, while 10000000 gives nothing.
    if (length < -plot_number_limit || length > plot_number_limit) return QByteArray();
    // Lengths are in 1e-5 inch and the text in 1e-4 inch. The sign is taken off before the
    // division and put back later, so both signs truncate toward zero: 3149 becomes 314, and -5
    // becomes 0.
    qint64 n = (length < 0 ? -length : length) / 10;
    // A length too short for one unit is written as one unit, never as zero; with the sign kept
    // apart, -5 ends up as "-0.0001".
    if (n == 0) n = 1;
    QByteArray digits; // from the right
    for (; n > 0; n /= 10) digits.append(char('0' + n % 10));
    // Positions past the last digit read as zeros, which pads short numbers: 314 is held as 4, 1,
    // 3, and position 3 yields the 0 in "0.0314".
    const auto digit = [&digits](int i) { return i < digits.size() ? digits.at(i) : '0'; };
    QByteArray text;
    if (length < 0) text.append('-');
    if (with_point) {
        // The four rightmost digits are the decimals and the rest is the whole part. For 82677
        // only the 8 is left before the point, giving "8.2677"; with four digits or fewer a single
        // 0 takes that place.
        if (digits.size() > 4)
            for (int i = digits.size() - 1; i >= 4; --i) text.append(digits.at(i));
        else
            text.append('0');
        text.append('.');
        for (int i = 3; i >= 0; --i) text.append(digit(i));
    } else {
        // Without a point the width is five places for up to three digits and six beyond that: 314
        // gives "00314", 1234 gives "001234". Six are enough, as the limit keeps the number at
        // 999999 or below.
        for (int i = (digits.size() <= 3 ? 5 : 6) - 1; i >= 0; --i) text.append(digit(i));
    }
    return text;
}

} // namespace

// Qt Test runs the private slots as tests, except init, which it calls before each test and each
// data row, and the slots ending in _data, which supply the rows for the slot of the same name.
class test_drill_writer : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void numbers_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QString>("with_point");
        QTest::addColumn<QString>("without_point");
        QTest::newRow("drill") << qint64(3149) << "0.0314"
                               << "00314";
        QTest::newRow("zero is one unit") << qint64(0) << "0.0001"
                                          << "00001";
        QTest::newRow("below one unit") << qint64(9) << "0.0001"
                                        << "00001";
        QTest::newRow("negative below one unit") << qint64(-5) << "-0.0001"
                                                 << "-00001";
        QTest::newRow("page height negated") << qint64(-826770) << "-8.2677"
                                             << "-082677";
        QTest::newRow("two integer digits") << qint64(1169289) << "11.6928"
                                            << "116928";
        QTest::newRow("four digits") << qint64(12340) << "0.1234"
                                     << "001234";
        QTest::newRow("three digits") << qint64(5511) << "0.0551"
                                      << "00551";
        QTest::newRow("largest") << qint64(9999999) << "99.9999"
                                 << "999999";
        QTest::newRow("100 inch") << qint64(10000000) << ""
                                  << "";
        QTest::newRow("minus 100 inch") << qint64(-10000000) << ""
                                        << "";
        // Negating this value doesn't fit in 32 bits, so the range check has to hold for it
        // without relying on a 32-bit absolute value.
        QTest::newRow("lowest 32-bit") << qint64(-2147483648LL) << ""
                                       << "";
    }
    void numbers()
    {
        QFETCH(qint64, length);
        QFETCH(QString, with_point);
        QFETCH(QString, without_point);
        QCOMPARE(gerber_number(length, true), with_point);
        QCOMPARE(gerber_number(length, false), without_point);
        // Drill files use the form with the point, so the drill number must equal that column,
        // including the empty text for refused lengths.
        QCOMPARE(drill_number(length), with_point);
    }

    // Every length around each change of the text's form (a digit more, the sign, the
    // limit) and random ones over the whole range, written as the reference writes them.
    void numbers_as_the_reference_writes_them()
    {
        const quint32 seed = seed_or_environment(61);
        QRandomGenerator random(seed);
        QVector<qint64> lengths;
        // One written unit is ten lengths, so 12 to either side covers more than a full unit
        // around each edge. At 10000 the form without a point grows from five places to six; at
        // 100000 the whole part becomes 1. The last edge is the first refused length.
        for (qint64 edge : {qint64(0), qint64(10), qint64(100), qint64(1000), qint64(10000), qint64(100000),
                            qint64(1000000), plot_number_limit + 1})
            for (qint64 d = -12; d <= 12; ++d) lengths << edge + d << -(edge + d);
        for (int i = 0; i < 200000; ++i) {
            // Every magnitude as often as the next: short numbers too.
            const int scale = 1 << random.bounded(25);
            // The upper bound is exclusive, hence the + 1. The largest scale is 2^24, or 16777216,
            // which lies beyond the limit, so refusals are drawn as well.
            lengths << qint64(random.bounded(-scale, scale + 1));
        }
        for (const qint64 length : qAsConst(lengths))
            for (const bool with_point : {false, true}) {
                char text[plot_number_room];
                const int n = write_gerber_number(text, length, with_point);
                const QByteArray expected = reference_number(length, with_point);
                // The return value is the number of bytes written, or negative for a refusal, so
                // the text is taken by length and needs no terminator.
                const QByteArray written = n < 0 ? QByteArray() : QByteArray(text, n);
                QVERIFY2(written == expected, qPrintable(seed_text(seed) + QStringLiteral(": %1 %2 gives %3, not %4")
                                                             .arg(length)
                                                             .arg(with_point)
                                                             .arg(QString::fromLatin1(written),
                                                                  QString::fromLatin1(expected))));
                // The comparison of bytes can't tell a refusal from a text of no length, as both
                // are empty here; this demands a negative result exactly when the reference
                // refuses.
                QCOMPARE(n < 0, expected.isEmpty());
            }
    }

    // Two vias of one size, then a pad of another: tools in the order the scene meets
    // the sizes, holes grouped by tool in scene order, y turned upwards.
    void a_through_hole_file_byte_for_byte()
    {
        document_fixture doc(document_fixture::BOARD);
        doc.via(doc.node(0, 0), 6000, 3149);
        doc.via(doc.node(100000, -50000), 6000, 3149);
        myComponent* c = doc.component("J", "J1", "HDR");
        doc.pad(c, doc.node(-25000, 25000), 1, 7000, 7000, 3937);
        doc.via(doc.node(300, 400), 6000, 3149);
        QCOMPARE(drill_collect_spans(doc.scene, false), QList<drill_span>{through});
        // The last via, at 300,400, comes after the pad in the scene but is written under T1 with
        // the others of its size, as X0.0030Y-0.0040. The coordinate 0 follows the rule for
        // lengths and is written as 0.0001.
        QCOMPARE(file_text(doc, through), QByteArray("M48\nINCH\nT1C0.0314\nT2C0.0393\n%\nG05\n"
                                                     "T1\nX0.0001Y0.0001\nX1.0000Y0.5000\nX0.0030Y-0.0040\n"
                                                     "T2\nX-0.2500Y-0.2500\nT00\nM30\n"));
    }

    void tools_data()
    {
        QTest::addColumn<QList<int>>("drills");
        QTest::addColumn<QStringList>("tools");
        QTest::newRow("one size shares one tool") << QList<int>{3149, 3149, 3149} << QStringList{"T1C0.0314"};
        QTest::newRow("sizes in order met")
            << QList<int>{3937, 3149, 3937, 2000} << QStringList{"T1C0.0393", "T2C0.0314", "T3C0.0200"};
        // Sizes that write the same text are one tool: the format can't tell them apart.
        QTest::newRow("equal texts") << QList<int>{3140, 3149, 3145} << QStringList{"T1C0.0314"};
        // 0, 5 and 10 all come out as one unit, so a drill of 0 is still a tool and shares it with
        // the others.
        QTest::newRow("drill 0") << QList<int>{0, 5, 10} << QStringList{"T1C0.0001"};
        QTest::newRow("ten tools") << QList<int>{1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900}
                                   << QStringList{"T1C0.0100", "T2C0.0110", "T3C0.0120", "T4C0.0130",
                                                  "T5C0.0140", "T6C0.0150", "T7C0.0160", "T8C0.0170",
                                                  "T9C0.0180", "T10C0.0190"};
    }
    void tools()
    {
        QFETCH(QList<int>, drills);
        QFETCH(QStringList, tools);
        document_fixture doc(document_fixture::BOARD);
        for (int i = 0; i < drills.size(); ++i) doc.via(doc.node(i * 10000, 0), 8000, drills.at(i));
        const QByteArray text = file_text(doc, through);
        QCOMPARE(tool_lines(text), tools);
        // Every hole once, under its own tool.
        QCOMPARE(text.count("\nX"), drills.size());
    }

    void tool_registry()
    {
        drill_tool_list tools;
        drill_register_tool(tools, "C0.0314");
        // An empty text takes no number: the next new size still becomes T2. Registering a known
        // text again adds nothing either.
        drill_register_tool(tools, QString());
        drill_register_tool(tools, "C0.0393");
        drill_register_tool(tools, "C0.0314");
        QCOMPARE(tools.codes, (QStringList{"T1", "T2"}));
        QCOMPARE(tools.texts, (QStringList{"C0.0314", "C0.0393"}));
        QCOMPARE(drill_find_tool(tools, "C0.0393"), QString("T2"));
        QCOMPARE(drill_find_tool(tools, "C0.0500"), QString());
    }

    // Only pads and vias through more than one layer are drilled; each span is a file
    // of its own, listed in scene order (higher first layers first), with its own tools.
    void spans_and_their_files()
    {
        document_fixture doc(document_fixture::BOARD);
        myComponent* c = doc.component("U", "U1", "SOIC");
        doc.pad(c, doc.node(0, 0), 1, 5000, 2000, 0, 7, 7);
        doc.pad(c, doc.node(5000, 0), 2, 5000, 2000, 0, 8, 8);
        // This via has a drill size but stays on one layer, so it shows that the layers decide
        // what is drilled, not the size.
        doc.via(doc.node(9000, 0), 5000, 2500, 7, 7);
        doc.via(doc.node(10000, 0), 5000, 2000, 6, 9);
        doc.via(doc.node(20000, 0), 5000, 3000, 7, 8);
        doc.via(doc.node(30000, 0), 5000, 2000, 7, 8);
        const drill_span other = 6 * 256 + 9;
        QCOMPARE(drill_collect_spans(doc.scene, false), (QList<drill_span>{through, other}));
        // Tools are numbered per file: 0.0200 is T2 here, but T1 in the other span's file below.
        QCOMPARE(tool_lines(file_text(doc, through)), (QStringList{"T1C0.0300", "T2C0.0200"}));
        QCOMPARE(file_text(doc, other),
                 QByteArray("M48\nINCH\nT1C0.0200\n%\nG05\nT1\nX0.1000Y0.0001\nT00\nM30\n"));

        document_fixture smd(document_fixture::BOARD);
        myComponent* r = smd.component("R", "R1", "1k");
        smd.pad(r, smd.node(0, 0), 1, 5000, 2000, 0, 7, 7);
        QVERIFY(drill_collect_spans(smd.scene, false).isEmpty());
    }

    void only_selected_holes()
    {
        document_fixture doc(document_fixture::BOARD);
        myComponent* a = doc.component("J", "J1", "HDR");
        doc.pad(a, doc.node(0, 0), 1, 6000, 6000, 3200);
        doc.pad(a, doc.node(10000, 0), 2, 6000, 6000, 3200);
        myComponent* b = doc.component("J", "J2", "HDR");
        doc.pad(b, doc.node(0, 50000), 1, 6000, 6000, 4000);
        doc.via(doc.node(70000, 0), 5000, 2000, 6, 9);
        b->set_selected(1, active_view);
        QCOMPARE(drill_collect_spans(doc.scene, true), QList<drill_span>{through});
        // The unselected holes of 3200 use up no tool number, so the selected pad's 0.0400 is T1.
        // The via from 6 to 9 isn't selected, and its span is missing from the list above.
        QCOMPARE(file_text(doc, through, true),
                 QByteArray("M48\nINCH\nT1C0.0400\n%\nG05\nT1\nX0.0001Y-0.5000\nT00\nM30\n"));
        b->set_selected(0, active_view);
        QVERIFY(drill_collect_spans(doc.scene, true).isEmpty());
        QCOMPARE(drill_collect_spans(doc.scene, false).size(), 2);
    }

    // What the format can't hold refuses the file instead of writing a wrong number.
    void out_of_range_refused_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("drill");
        QTest::newRow("drill of 100 inch") << 0 << 10000000;
        QTest::newRow("hole 100 inch away") << 10000000 << 3000;
        QTest::newRow("hole far to the left") << -20000000 << 3000;
    }
    void out_of_range_refused()
    {
        QFETCH(int, x);
        QFETCH(int, drill);
        document_fixture doc(document_fixture::BOARD);
        // This hole is within range by itself; one bad hole beside it is enough to refuse the
        // whole file.
        doc.via(doc.node(0, 0), 5000, 3000);
        doc.via(doc.node(x, 0), 5000, drill);
        QCOMPARE(file_text(doc, through), QByteArray("refused"));
    }

    // A record that lost its node (a damaged file) has no place to be drilled at.
    void a_hole_without_node_is_left_out()
    {
        document_fixture doc(document_fixture::BOARD);
        doc.via(doc.node(0, 0), 5000, 3000);
        object_data* lost = doc.via(doc.node(10000, 0), 5000, 2000);
        // The node's link back must be cleared first, since it is reached through node1.
        lost->node1->terminal = nullptr;
        lost->node1 = nullptr;
        // The lost via leaves no trace, not even a definition for its size of 0.0200.
        QCOMPARE(file_text(doc, through),
                 QByteArray("M48\nINCH\nT1C0.0300\n%\nG05\nT1\nX0.0001Y0.0001\nT00\nM30\n"));
    }
};

OSTREL_TEST_MAIN(test_drill_writer)
#include "test_drill_writer.moc"
