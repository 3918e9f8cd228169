/*
 * Checks the model's constant tables value by value, along with the paper lookup and the patterns
 * for typed input. Each data-driven test gets its rows from the method of the same name ending in
 * _data, which Qt Test runs first. The tables are addressed by index, so a row that has moved
 * fails here. The layer test reads keys and flags before it calls label_colour_and_layer_tables()
 * and labels after it; that order is part of what it checks.
 */
#include "support/fixtures.h"
#include "support/test_main.h"

#include "model/tables.h"

using namespace ostrel_test;

class test_tables : public QObject
{
    Q_OBJECT

private slots:
    void units()
    {
        QCOMPARE(unit_table[0].name, QStringLiteral("mm"));
        QCOMPARE(unit_table[0].factor, 3937.0f);  // the rounded factor, not 3937.007874
        QCOMPARE(unit_table[5].name, QStringLiteral("micron"));
        QCOMPARE(unit_table[5].decimals, 0);
        QCOMPARE(unit_table[3].factor, 1000.0f * unit_table[0].factor);
    }

    void paper_lookup_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("index");
        // Sides are in units of 3937 to the millimetre, so A4 is 1169289 by 826770. Both
        // orientations must give row 3, and -1 stands for a size with no row.
        QTest::newRow("A4 landscape") << 297 * 3937 << 210 * 3937 << 3;
        QTest::newRow("A4 portrait") << 210 * 3937 << 297 * 3937 << 3;
        QTest::newRow("300 x 200 mm") << 300 * 3937 << 200 * 3937 << -1;
        QTest::newRow("Letter") << 1100000 << 850000 << 20;
        QTest::newRow("Ledger before Tabloid") << 1098423 << 1700784 << 18;
    }

    void paper_lookup()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, index);
        QCOMPARE(paper_format_index(width, height), index);
    }

    void every_paper_row_is_landscape()
    {
        for (const paper_format& p : paper_size_table) QVERIFY2(p.width >= p.height, qPrintable(p.name));
    }

    void converter_thou_is_a_single_precision_value()
    {
        // QCOMPARE lets doubles differ by about one part in 10^12. The float nearest 25.4 is off
        // by about 1.5 parts in 10^8, so a table holding 25.4 in double precision would fail.
        QCOMPARE(double(converter_unit_table[7].micrometres), 25.399999618530273);
        QCOMPARE(converter_unit_table[7].name, QStringLiteral("thou"));
    }

    void layer_rows_have_their_keys_and_flags_before_any_window()
    {
        const char* keys[13] = {"Normal",       "Frame",      "Wire",       "Board",       "PasteTop",
                                "SilkTop",      "MaskTop",    "CopperTop",  "CopperBottom", "MaskBottom",
                                "SilkBottom",   "PasteBottom", "Help"};
        // The names above follow the row order, so a reordered table fails here. The array holds
        // 13 of them, and a larger layer_count needs its keys added first.
        for (int i = 0; i < layer_count; ++i) {
            QCOMPARE(layer_table[i].key, QString::fromLatin1(keys[i]));
            QCOMPARE(int(layer_table[i].schematic), i <= 2 ? 1 : 0);
            QCOMPARE(int(layer_table[i].wiring), (i == 2 || i == 7 || i == 8) ? 1 : 0);
        }
        label_colour_and_layer_tables();
        QCOMPARE(layer_table[7].label, QStringLiteral("1 Copper (Top)"));
        QCOMPARE(colour_table[10].label, QStringLiteral("Buried Via"));
        QCOMPARE(colour_table[12].key, QStringLiteral("Dynamic Ratsnest"));
    }

    void input_patterns_match_whole_texts_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("signed with comma") << "signed" << "-12,5" << true;
        QTest::newRow("signed needs a separator") << "signed" << "12" << false;
        QTest::newRow("unsigned refuses minus") << "unsigned" << "-1.0" << false;
        QTest::newRow("count refuses 0") << "count" << "0" << false;
        QTest::newRow("count 9999") << "count" << "9999" << true;
        QTest::newRow("count 10000") << "count" << "10000" << false;
        QTest::newRow("list item refuses ;") << "list" << "a;b" << false;
        QTest::newRow("integer 7 digits") << "integer" << "1234567" << true;
    }

    void input_patterns_match_whole_texts()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        const QRegularExpression& re = pattern == "signed"     ? re_signed_decimal
                                       : pattern == "unsigned" ? re_unsigned_decimal
                                       : pattern == "count"    ? re_count
                                       : pattern == "integer"  ? re_integer
                                                               : re_list_item;
        // Anchored, because a bare pattern can also match inside a longer text; 10000 could then
        // pass as a count on its first four digits.
        const QRegularExpression whole(QRegularExpression::anchoredPattern(re.pattern()));
        QCOMPARE(whole.match(text).hasMatch(), accepted);
    }
};

OSTREL_TEST_MAIN(test_tables)
#include "test_tables.moc"
