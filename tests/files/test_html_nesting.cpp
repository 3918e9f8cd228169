// The depths of an Info document's HTML as Qt's rich-text parser builds it: each rule of
// the parser that opens, closes or moves an element, and texts that look nested but are
// not. The expected depths are those of Qt's own parse of each text. Then the tables of
// the imported document, and the walk's time on long hostile texts.
#include "support/cpu_clock.h"
#include "support/test_main.h"

#include "files/html_nesting.h"

// Checks how deep measure_html_nesting and imported_table_depth find a text's elements and tables
// to lie, by comparing them with fixed expected depths. Qt Test pairs each test slot with the slot
// of the same name ending in _data: that one fills a table, and the test then runs once per row,
// fetching the columns by name. The tests share no state, so they may run in any order. The last
// pair uses the program's own depth limits and also bounds the time taken.
class test_html_nesting : public QObject
{
    Q_OBJECT

private slots:
    void depths_follow_the_parser_data()
    {
        // QFETCH finds these columns by name and type, so a change here must be made in the test
        // slot too.
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("elements");
        QTest::addColumn<int>("tables");
        // The values are streamed in the order of the columns above. Both depths are the greatest
        // reached anywhere in the text, not those left open at its end.
        const auto row = [](const char* name, const char* html, int elements, int tables) {
            QTest::newRow(name) << QString::fromUtf8(html) << elements << tables;
        };
        row("closed elements", "<div><div><div></div></div></div>", 3, 0);
        row("a closing tag closes what it holds", "<div><div><div></div>", 3, 0);
        row("a closing tag without its opening closes nothing", "<b></i><b></i>", 2, 0);
        row("a closing tag of any case", "<P><B></b><I></p><U>", 2, 0);
        // Each <p> closes the open paragraph with the <b> inside it, so the depth goes 1, 2, 1, 2,
        // 1, 2.
        row("a paragraph ends the bold text of the one before", "<p><b><p><b><p><b>", 2, 0);
        row("a paragraph in a block in a paragraph nests", "<p><span><div><p>", 4, 0);
        row("list items do not nest in themselves", "<ul><li><li><li>", 2, 0);
        row("paragraphs and items nest in each other", "<p><li><p><li>", 4, 0);
        row("a cell outside any row gets a table and a row", "<td>x", 3, 1);
        row("a row outside any table gets a table", "<tr>", 2, 1);
        row("a row climbs to its table", "<table><tr><td><tr>", 3, 1);
        // The <th> closes the <div> and stands at depth 1. Unlike the <td> above, it gets no table
        // and no row.
        row("a head cell outside any row climbs to the top", "<div><th>", 1, 0);
        row("a definition climbs to its list", "<dl><dt><dd>", 2, 0);
        row("a body climbs out of the head", "<head><body>", 1, 0);
        row("nested tables", "<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>", 6, 2);
        // Table, caption, then the table and row added for the cell, then the cell: 5 elements, 2
        // of them tables.
        row("a caption's cell gets a table of its own", "<table><caption><td>", 5, 2);
        row("elements written <.../> hold nothing", "<b/><b/><b/>", 1, 0);
        row("empty elements hold nothing", "<br></br><br><img><hr><meta>", 1, 0);
        // The content of <style> is read as markup here, so its table counts. </style> closes
        // both, and <b> is back at depth 1.
        row("a table in a style element", "<style><table></style><b>", 2, 1);
        row("a comment", "<!-- <table> --><b>", 1, 0);
        row("a comment that never ends", "<!-- <table> <b>", 0, 0);
        row("\"<!-\" and two characters open a comment", "<!-xy <table> --> <b>", 1, 0);
        row("a declaration ends at \">\"", "<!x <table> <b>", 1, 0);
        row("a quoted value hides a \">\"", "<a href='x>'><b>", 2, 0);
        // The parser sees one backslash before the second quote. Had that quote ended the value,
        // the tag would end at the next ">" and <table> would count as a table.
        row("a quote after a backslash does not end a value", "<a href='x\\'>' <table>'><b>", 2, 0);
        row("a tag ends at the next \">\"", "<p =<table>><b>", 2, 0);
        row("a tag name after blanks", "< b>< i>", 2, 0);
        row("a quoted tag name", "<\"table\"><tr>", 2, 1);
        row("a tag name spelled with references", "<t&#65;ble><t&#x61;ble>", 2, 2);
        row("a cell spelled with a reference", "<&#116;d>", 3, 1);
        // The closing tag matches and takes <b> with it, leaving <i> at depth 1. Without a match
        // <i> would reach 3.
        row("names with the same references match", "<x&amp;y><b></x&amp;y><i>", 2, 0);
        row("the parser's own reading of a reference", "<p&and;x><p&#8869;x>", 2, 0);
        row("a closing name loses blanks around it", "<b></b&nbsp;><i>", 1, 0);
        row("a blank after \"</\" names nothing", "</ b><b></ b><b>", 2, 0);
        row("a paragraph separator ends a tag's name", "<p\u2029<table>", 1, 0);
        row("a less-than sign in text starts a tag", "<b>1 <2 > 3", 2, 0);
        row("only the marked fragment", "<!--StartFragment--><b><!--EndFragment--><i><u>", 1, 0);
        // Title is third under html and head, and the paragraph is third under html and body, as
        // body closes head.
        row("what the program writes", "<html><head><title>t</title></head><body><p>x</p></body></html>", 3,
            0);
        row("a cell after an unknown element", "<td><&a;></table><table><td><t&#97;ble>", 5, 3);
    }
    void depths_follow_the_parser()
    {
        QFETCH(QString, html);
        QFETCH(int, elements);
        QFETCH(int, tables);
        // Limits far above the deepest row, so that neither of them bears on the depths found.
        const html_nesting found = measure_html_nesting(html, 1000, 1000);
        QCOMPARE(found.elements, elements);
        QCOMPARE(found.tables, tables);
    }

    // The tables of the document: a table without cells is none, and one left without
    // cells keeps the tables after it inside the last one.
    void tables_of_the_imported_document_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("tables");
        QTest::newRow("two nested")
            << QStringLiteral("<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>") << 2;
        // Twelve tables are more than the limit of 8 used below, yet none holds another, so
        // counting tables instead of nesting would fail here.
        QTest::newRow("side by side")
            << QStringLiteral("<table><tr><td>x</td></tr></table>").repeated(12) << 1;
        QTest::newRow("without cells") << QStringLiteral("<table><table><table>") << 0;
        // Here every repetition adds one to the depth, while the row above stays at 1 with as many
        // tables.
        QTest::newRow("cells outside rows")
            << QStringLiteral("<table>") + QStringLiteral("<td></table>").repeated(12) << 12;
        QTest::newRow("counted to just past the limit")
            << QStringLiteral("<table>") + QStringLiteral("<td></table>").repeated(500) << 9;
    }
    void tables_of_the_imported_document()
    {
        QFETCH(QString, html);
        QFETCH(int, tables);
        // With a limit of 8 the answer goes no higher than 9, so the expected 12 is compared as 9.
        QCOMPARE(imported_table_depth(html, 8), std::min(tables, 9));
    }

    // Long hostile texts: each answered at once, and too deep ones without a walk to the
    // end.
    void the_walk_takes_time_in_proportion_to_the_text_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("too_deep");
        // Finding that a closing tag matches nothing can mean passing all 100 open elements, some
        // 2 million steps for the 20000 tags. The row also needs an element limit of at least 100.
        QTest::newRow("closing tags that match nothing, 100 deep")
            << QStringLiteral("<div>").repeated(100) + QStringLiteral("</nothing>").repeated(20000) << false;
        QTest::newRow("comments") << QStringLiteral("<b><!-- <table> --></b>").repeated(20000) << false;
        QTest::newRow("references in tag names")
            << QStringLiteral("<a&amp&lt&#x&#9999999999;>").repeated(50000) << true;
        QTest::newRow("unclosed elements") << QStringLiteral("<b>").repeated(1000000) << true;
        // Long but flat: each <p> closes the one before, so the depth never passes 2.
        QTest::newRow("paragraphs after bold text") << QStringLiteral("<p><b>x").repeated(20000) << false;
        QTest::newRow("cells outside rows") << QStringLiteral("<td>").repeated(20000) << false;
    }
    void the_walk_takes_time_in_proportion_to_the_text()
    {
        QFETCH(QString, html);
        QFETCH(bool, too_deep);
        // Started once the text is fetched, so that building a row of up to 3 million characters
        // is not timed.
        const ostrel_test::thread_cpu_clock clock;
        const html_nesting found =
            measure_html_nesting(html, info_element_depth_limit, info_table_depth_limit);
        QVERIFY2(clock.elapsed_ms() < 1000, qPrintable(QString::number(clock.elapsed_ms())));
        // Passing either limit makes a text too deep. Only that verdict is compared, as a walk
        // that stops early does not give the full depth.
        QCOMPARE(found.elements > info_element_depth_limit || found.tables > info_table_depth_limit,
                 too_deep);
    }
};

// The moc output must be included after the class, since a Q_OBJECT class defined in a .cpp file
// has no header from which its meta-object code could be built.
OSTREL_TEST_MAIN(test_html_nesting)
#include "test_html_nesting.moc"
