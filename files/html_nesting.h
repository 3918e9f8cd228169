// How deep an Info document's HTML nests, found before the Info editor takes it. The
// rich-text import costs time that grows with the square of the element depth (3,000
// nested lists: 2 s), and the layout of the document time exponential in the depth of
// nested tables (20 levels: 21 s), so the reader refuses a document nested too deep.
//
// The element depth comes from a walk that builds the structure Qt's HTML parser builds,
// rule for rule, without building the document: any '<' starts a tag, a tag name may be
// quoted or spelled with character references, a comment ends at the first "-->" (or
// never), quoted attribute values hide what they hold, a closing tag closes everything
// up to its own opening tag (and nothing without one), <p> and <li> do not nest in
// themselves, a <p> ends the inline elements after another <p>, cells, rows and table
// parts climb to the element that may hold them (a cell or row outside any table gets
// one made), and <br>, <img>, <hr>, <meta> and every tag written "<.../>" hold nothing.
// The walk is linear in the text and stops as soon as a depth passes its limit.
//
// The import can nest tables deeper than the HTML does (a table without cells leaves
// the next table inside the one before it), so when the HTML holds more tables than the
// limit, they are also counted in the document that the import makes. That import,
// with the elements known to be shallow, takes time in proportion to the text; the
// document is never laid out.
#pragma once

#include <QString>

struct html_nesting
{
    int elements = 0;    // the deepest element nesting seen
    int tables = 0;      // the deepest nesting of tables seen
    int tables_made = 0; // the tables seen, nested or not
};

// An Info document is refused on reading when its tables nest deeper than this, or any
// of its elements.
constexpr int info_table_depth_limit = 8;
constexpr int info_element_depth_limit = 100;

// True when the HTML nests elements or tables deeper than the limits, as the parser
// builds it or as the imported document holds its tables.
bool info_html_too_deep(const QString& html);

// The depths of the structure that QTextDocument::setHtml parses the HTML into. Once
// the elements pass element_limit or the tables pass table_limit the walk stops, and
// the depths found so far are the result.
html_nesting measure_html_nesting(const QString& html, int element_limit, int table_limit);

// The deepest nesting of tables in the document that QTextDocument::setHtml makes of
// the HTML; the count stops once it passes limit. Only for HTML whose element depth is
// known to be within info_element_depth_limit. Nothing that the HTML names is loaded.
int imported_table_depth(const QString& html, int limit);
