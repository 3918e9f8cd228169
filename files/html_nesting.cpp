#include "files/html_nesting.h"

#include <QHash>
#include <QImage>
#include <QLatin1String>
#include <QStringRef>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QVector>

#include <algorithm>

namespace {

// The elements that the parser's rules name; every other name, known to it or not, is
// an ordinary element.
enum element_id : quint8 {
    ELEMENT_OTHER,
    ELEMENT_BODY,
    ELEMENT_HEAD,
    ELEMENT_P,
    ELEMENT_LI,
    ELEMENT_TABLE,
    ELEMENT_TR,
    ELEMENT_TD,
    ELEMENT_TH,
    ELEMENT_THEAD,
    ELEMENT_TBODY,
    ELEMENT_TFOOT,
    ELEMENT_CAPTION,
    ELEMENT_DL,
    ELEMENT_DT,
    ELEMENT_DD,
    ELEMENT_EMPTY, // holds nothing: what follows it is its sibling
};

// How the parser displays an element: only blocks stop the <p> rule, and a hidden
// element hides everything inside it (which then is no block either).
enum display_kind : quint8 { DISPLAY_INLINE, DISPLAY_BLOCK, DISPLAY_TABLE, DISPLAY_HIDDEN };

struct element_row
{
    const char* name;
    element_id id;
    display_kind display;
};

// The names with a rule or a display of their own; any other name is inline. "qt" is
// the parser's other name for the body.
const element_row element_rows[] = {
    {"blockquote", ELEMENT_OTHER, DISPLAY_BLOCK},
    {"body", ELEMENT_BODY, DISPLAY_BLOCK},
    {"br", ELEMENT_EMPTY, DISPLAY_INLINE},
    {"caption", ELEMENT_CAPTION, DISPLAY_BLOCK},
    {"center", ELEMENT_OTHER, DISPLAY_BLOCK},
    {"dd", ELEMENT_DD, DISPLAY_BLOCK},
    {"div", ELEMENT_OTHER, DISPLAY_BLOCK},
    {"dl", ELEMENT_DL, DISPLAY_BLOCK},
    {"dt", ELEMENT_DT, DISPLAY_BLOCK},
    {"h1", ELEMENT_OTHER, DISPLAY_BLOCK},
    {"h2", ELEMENT_OTHER, DISPLAY_BLOCK},
    {"h3", ELEMENT_OTHER, DISPLAY_BLOCK},
    {"h4", ELEMENT_OTHER, DISPLAY_BLOCK},
    {"h5", ELEMENT_OTHER, DISPLAY_BLOCK},
    {"h6", ELEMENT_OTHER, DISPLAY_BLOCK},
    {"head", ELEMENT_HEAD, DISPLAY_HIDDEN},
    {"hr", ELEMENT_EMPTY, DISPLAY_BLOCK},
    {"img", ELEMENT_EMPTY, DISPLAY_INLINE},
    {"li", ELEMENT_LI, DISPLAY_BLOCK},
    {"link", ELEMENT_OTHER, DISPLAY_HIDDEN},
    {"meta", ELEMENT_EMPTY, DISPLAY_HIDDEN},
    {"ol", ELEMENT_OTHER, DISPLAY_BLOCK},
    {"p", ELEMENT_P, DISPLAY_BLOCK},
    {"pre", ELEMENT_OTHER, DISPLAY_BLOCK},
    {"qt", ELEMENT_BODY, DISPLAY_BLOCK},
    {"script", ELEMENT_OTHER, DISPLAY_HIDDEN},
    {"style", ELEMENT_OTHER, DISPLAY_HIDDEN},
    {"table", ELEMENT_TABLE, DISPLAY_TABLE},
    {"tbody", ELEMENT_TBODY, DISPLAY_TABLE},
    {"td", ELEMENT_TD, DISPLAY_BLOCK},
    {"tfoot", ELEMENT_TFOOT, DISPLAY_TABLE},
    {"th", ELEMENT_TH, DISPLAY_BLOCK},
    {"thead", ELEMENT_THEAD, DISPLAY_TABLE},
    {"title", ELEMENT_OTHER, DISPLAY_HIDDEN},
    {"tr", ELEMENT_TR, DISPLAY_TABLE},
    {"ul", ELEMENT_OTHER, DISPLAY_BLOCK},
};

const element_row* known_element(const QString& name)
{
    static const QHash<QString, const element_row*> rows = [] {
        QHash<QString, const element_row*> table;
        for (const element_row& row : element_rows) table.insert(QLatin1String(row.name), &row);
        return table;
    }();
    return rows.value(name, nullptr);
}

// The named character references the parser knows, with the characters it gives them
// (its "and" and "or" are the up and down tacks).
struct named_reference_row
{
    const char* name;
    ushort code;
};
// clang-format off
const named_reference_row named_references[] = {
    {"AElig", 0x00c6}, {"AMP", 0x0026}, {"Aacute", 0x00c1}, {"Acirc", 0x00c2}, {"Agrave", 0x00c0},
    {"Alpha", 0x0391}, {"Aring", 0x00c5}, {"Atilde", 0x00c3}, {"Auml", 0x00c4}, {"Beta", 0x0392},
    {"Ccedil", 0x00c7}, {"Chi", 0x03a7}, {"Dagger", 0x2021}, {"Delta", 0x0394}, {"ETH", 0x00d0},
    {"Eacute", 0x00c9}, {"Ecirc", 0x00ca}, {"Egrave", 0x00c8}, {"Epsilon", 0x0395}, {"Eta", 0x0397},
    {"Euml", 0x00cb}, {"GT", 0x003e}, {"Gamma", 0x0393}, {"Iacute", 0x00cd}, {"Icirc", 0x00ce}, {"Igrave", 0x00cc},
    {"Iota", 0x0399}, {"Iuml", 0x00cf}, {"Kappa", 0x039a}, {"LT", 0x003c}, {"Lambda", 0x039b}, {"Mu", 0x039c},
    {"Ntilde", 0x00d1}, {"Nu", 0x039d}, {"OElig", 0x0152}, {"Oacute", 0x00d3}, {"Ocirc", 0x00d4},
    {"Ograve", 0x00d2}, {"Omega", 0x03a9}, {"Omicron", 0x039f}, {"Oslash", 0x00d8}, {"Otilde", 0x00d5},
    {"Ouml", 0x00d6}, {"Phi", 0x03a6}, {"Pi", 0x03a0}, {"Prime", 0x2033}, {"Psi", 0x03a8}, {"QUOT", 0x0022},
    {"Rho", 0x03a1}, {"Scaron", 0x0160}, {"Sigma", 0x03a3}, {"THORN", 0x00de}, {"Tau", 0x03a4}, {"Theta", 0x0398},
    {"Uacute", 0x00da}, {"Ucirc", 0x00db}, {"Ugrave", 0x00d9}, {"Upsilon", 0x03a5}, {"Uuml", 0x00dc},
    {"Xi", 0x039e}, {"Yacute", 0x00dd}, {"Yuml", 0x0178}, {"Zeta", 0x0396}, {"aacute", 0x00e1}, {"acirc", 0x00e2},
    {"acute", 0x00b4}, {"aelig", 0x00e6}, {"agrave", 0x00e0}, {"alefsym", 0x2135}, {"alpha", 0x03b1},
    {"amp", 0x0026}, {"and", 0x22a5}, {"ang", 0x2220}, {"apos", 0x0027}, {"aring", 0x00e5}, {"asymp", 0x2248},
    {"atilde", 0x00e3}, {"auml", 0x00e4}, {"bdquo", 0x201e}, {"beta", 0x03b2}, {"brvbar", 0x00a6},
    {"bull", 0x2022}, {"cap", 0x2229}, {"ccedil", 0x00e7}, {"cedil", 0x00b8}, {"cent", 0x00a2}, {"chi", 0x03c7},
    {"circ", 0x02c6}, {"clubs", 0x2663}, {"cong", 0x2245}, {"copy", 0x00a9}, {"crarr", 0x21b5}, {"cup", 0x222a},
    {"curren", 0x00a4}, {"dArr", 0x21d3}, {"dagger", 0x2020}, {"darr", 0x2193}, {"deg", 0x00b0}, {"delta", 0x03b4},
    {"diams", 0x2666}, {"divide", 0x00f7}, {"eacute", 0x00e9}, {"ecirc", 0x00ea}, {"egrave", 0x00e8},
    {"empty", 0x2205}, {"emsp", 0x2003}, {"ensp", 0x2002}, {"epsilon", 0x03b5}, {"equiv", 0x2261}, {"eta", 0x03b7},
    {"eth", 0x00f0}, {"euml", 0x00eb}, {"euro", 0x20ac}, {"exist", 0x2203}, {"fnof", 0x0192}, {"forall", 0x2200},
    {"frac12", 0x00bd}, {"frac14", 0x00bc}, {"frac34", 0x00be}, {"frasl", 0x2044}, {"gamma", 0x03b3},
    {"ge", 0x2265}, {"gt", 0x003e}, {"hArr", 0x21d4}, {"harr", 0x2194}, {"hearts", 0x2665}, {"hellip", 0x2026},
    {"iacute", 0x00ed}, {"icirc", 0x00ee}, {"iexcl", 0x00a1}, {"igrave", 0x00ec}, {"image", 0x2111},
    {"infin", 0x221e}, {"int", 0x222b}, {"iota", 0x03b9}, {"iquest", 0x00bf}, {"isin", 0x2208}, {"iuml", 0x00ef},
    {"kappa", 0x03ba}, {"lArr", 0x21d0}, {"lambda", 0x03bb}, {"lang", 0x2329}, {"laquo", 0x00ab}, {"larr", 0x2190},
    {"lceil", 0x2308}, {"ldquo", 0x201c}, {"le", 0x2264}, {"lfloor", 0x230a}, {"lowast", 0x2217}, {"loz", 0x25ca},
    {"lrm", 0x200e}, {"lsaquo", 0x2039}, {"lsquo", 0x2018}, {"lt", 0x003c}, {"macr", 0x00af}, {"mdash", 0x2014},
    {"micro", 0x00b5}, {"middot", 0x00b7}, {"minus", 0x2212}, {"mu", 0x03bc}, {"nabla", 0x2207}, {"nbsp", 0x00a0},
    {"ndash", 0x2013}, {"ne", 0x2260}, {"ni", 0x220b}, {"not", 0x00ac}, {"notin", 0x2209}, {"nsub", 0x2284},
    {"ntilde", 0x00f1}, {"nu", 0x03bd}, {"oacute", 0x00f3}, {"ocirc", 0x00f4}, {"oelig", 0x0153},
    {"ograve", 0x00f2}, {"oline", 0x203e}, {"omega", 0x03c9}, {"omicron", 0x03bf}, {"oplus", 0x2295},
    {"or", 0x22a6}, {"ordf", 0x00aa}, {"ordm", 0x00ba}, {"oslash", 0x00f8}, {"otilde", 0x00f5}, {"otimes", 0x2297},
    {"ouml", 0x00f6}, {"para", 0x00b6}, {"part", 0x2202}, {"percnt", 0x0025}, {"permil", 0x2030}, {"perp", 0x22a5},
    {"phi", 0x03c6}, {"pi", 0x03c0}, {"piv", 0x03d6}, {"plusmn", 0x00b1}, {"pound", 0x00a3}, {"prime", 0x2032},
    {"prod", 0x220f}, {"prop", 0x221d}, {"psi", 0x03c8}, {"quot", 0x0022}, {"rArr", 0x21d2}, {"radic", 0x221a},
    {"rang", 0x232a}, {"raquo", 0x00bb}, {"rarr", 0x2192}, {"rceil", 0x2309}, {"rdquo", 0x201d}, {"real", 0x211c},
    {"reg", 0x00ae}, {"rfloor", 0x230b}, {"rho", 0x03c1}, {"rlm", 0x200f}, {"rsaquo", 0x203a}, {"rsquo", 0x2019},
    {"sbquo", 0x201a}, {"scaron", 0x0161}, {"sdot", 0x22c5}, {"sect", 0x00a7}, {"shy", 0x00ad}, {"sigma", 0x03c3},
    {"sigmaf", 0x03c2}, {"sim", 0x223c}, {"spades", 0x2660}, {"sub", 0x2282}, {"sube", 0x2286}, {"sum", 0x2211},
    {"sup", 0x2283}, {"sup1", 0x00b9}, {"sup2", 0x00b2}, {"sup3", 0x00b3}, {"supe", 0x2287}, {"szlig", 0x00df},
    {"tau", 0x03c4}, {"there4", 0x2234}, {"theta", 0x03b8}, {"thetasym", 0x03d1}, {"thinsp", 0x2009},
    {"thorn", 0x00fe}, {"tilde", 0x02dc}, {"times", 0x00d7}, {"trade", 0x2122}, {"uArr", 0x21d1},
    {"uacute", 0x00fa}, {"uarr", 0x2191}, {"ucirc", 0x00fb}, {"ugrave", 0x00f9}, {"uml", 0x00a8},
    {"upsih", 0x03d2}, {"upsilon", 0x03c5}, {"uuml", 0x00fc}, {"weierp", 0x2118}, {"xi", 0x03be},
    {"yacute", 0x00fd}, {"yen", 0x00a5}, {"yuml", 0x00ff}, {"zeta", 0x03b6}, {"zwj", 0x200d}, {"zwnj", 0x200c},
};
// clang-format on

// The character of a named reference, or 0 when the parser does not know the name.
ushort named_reference(const QStringRef& name)
{
    static const QHash<QString, ushort> codes = [] {
        QHash<QString, ushort> table;
        for (const named_reference_row& row : named_references)
            table.insert(QLatin1String(row.name), row.code);
        return table;
    }();
    return codes.value(name.toString(), 0);
}

// What a numeric character reference from 0x80 to 0x9F stands for: the parser reads
// those codes as Windows-1252.
const ushort windows_1252_high[0x20] = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178,
};

// The parser's own whitespace test between the parts of a tag: the paragraph
// separator is not skipped there.
bool blank(QChar c)
{
    return c.isSpace() && c != QChar::ParagraphSeparator;
}

struct open_element
{
    QString name; // as closing tags are compared with it: lower case, references decoded
    uint key = 0; // qHash of the name, compared first
    element_id id = ELEMENT_OTHER;
    bool block = false;
    bool hidden = false;
};

class nesting_walk
{
public:
    nesting_walk(const QString& html, int element_limit, int table_limit)
        : text(html), c(html.unicode()), length(html.size()), element_limit(element_limit),
          table_limit(table_limit)
    {
    }

    html_nesting run()
    {
        while (pos < length && !passed()) {
            if (c[pos++] == QLatin1Char('<')) tag();
        }
        return deepest;
    }

private:
    const QString& text;
    const QChar* const c;
    const int length;
    const int element_limit;
    const int table_limit;
    int pos = 0;
    QVector<open_element> open; // the open elements, outermost first
    int tables_open = 0;
    const open_element made_table = made("table", ELEMENT_TABLE);
    const open_element made_row = made("tr", ELEMENT_TR);
    html_nesting deepest;

    bool passed() const { return deepest.elements > element_limit || deepest.tables > table_limit; }
    bool at(QChar ch) const { return pos < length && c[pos] == ch; }
    void skip_blanks()
    {
        while (pos < length && blank(c[pos])) ++pos;
    }

    // After "<". Text outside tags, character references in it included, never changes
    // the structure.
    void tag()
    {
        skip_blanks();
        if (at(QLatin1Char('!')))
            comment_or_declaration();
        else if (at(QLatin1Char('/')))
            end_tag();
        else
            start_tag();
    }

    // "<!--" runs to the first "-->", or to the end of the text without one; the
    // parser takes "<!-" and any two more characters for that opening. Any other
    // "<!" runs to the next ">".
    void comment_or_declaration()
    {
        ++pos;
        if (pos + 2 < length && c[pos] == QLatin1Char('-')) {
            pos += 3;
            const int end = text.indexOf(QLatin1String("-->"), pos);
            pos = end >= 0 ? end + 3 : length;
            return;
        }
        while (pos < length)
            if (c[pos++] == QLatin1Char('>')) break;
    }

    // A word: in double quotes (character references decoded), in single quotes (a
    // quote after a backslash does not end it), or up to a blank, "<", ">", "=" or "/>".
    // A quote without its end runs to the end of the text. Only a tag's name is kept;
    // of an attribute's words it matters only whether they are empty, and a word that
    // takes any character is not.
    QString word(bool keep = true)
    {
        QString w;
        if (at(QLatin1Char('"'))) {
            ++pos;
            while (pos < length) {
                const QChar ch = c[pos++];
                if (ch == QLatin1Char('"')) break;
                if (!keep) {
                    if (w.isEmpty()) w = ch;
                } else if (ch == QLatin1Char('&')) {
                    reference(w);
                } else {
                    w += ch;
                }
            }
        } else if (at(QLatin1Char('\''))) {
            ++pos;
            while (pos < length) {
                const QChar ch = c[pos++];
                if (ch == QLatin1Char('\'') && c[pos - 2] != QLatin1Char('\\')) break;
                if (keep || w.isEmpty()) w += ch;
            }
        } else {
            while (pos < length) {
                const QChar ch = c[pos++];
                if (ch == QLatin1Char('>') ||
                    (ch == QLatin1Char('/') && pos + 1 < length && c[pos] == QLatin1Char('>')) ||
                    ch == QLatin1Char('<') || ch == QLatin1Char('=') || ch.isSpace()) {
                    --pos;
                    break;
                }
                if (!keep) {
                    if (w.isEmpty()) w = ch;
                } else if (ch == QLatin1Char('&')) {
                    reference(w);
                } else {
                    w += ch;
                }
            }
        }
        return w;
    }

    // After "&" in a word: up to nine characters to ";" (or the end of the text), no
    // blank among them. A name the parser knows or a number ("#65", "#x41") becomes its
    // character; anything else is a plain "&", and what follows it is read on.
    void reference(QString& w)
    {
        const int recover = pos;
        int n = 0;
        while (pos < length) {
            const QChar ch = c[pos++];
            if (ch.isSpace() || pos - recover > 9) {
                n = 0;
                break;
            }
            if (ch == QLatin1Char(';')) break;
            ++n;
        }
        if (n > 0) {
            const QStringRef name = text.midRef(recover, n);
            if (const ushort code = named_reference(name)) {
                w += QChar(code);
                return;
            }
            if (n > 1 && name.at(0) == QLatin1Char('#') && number_reference(name.mid(1), w)) return;
        }
        pos = recover;
        w += QLatin1Char('&');
    }

    static bool number_reference(QStringRef digits, QString& w)
    {
        int base = 10;
        if (digits.at(0).toLower() == QLatin1Char('x')) {
            digits = digits.mid(1);
            base = 16;
        }
        bool ok = false;
        uint code = digits.toUInt(&ok, base);
        if (!ok) return false;
        if (code >= 0x80 && code < 0xa0) code = windows_1252_high[code - 0x80];
        if (QChar::requiresSurrogates(code)) {
            w += QChar(QChar::highSurrogate(code));
            w += QChar(QChar::lowSurrogate(code));
        } else {
            w += QChar(code);
        }
        return true;
    }

    // The attributes after a tag's name: each a word, optionally "=" and a word; they
    // end at ">", "/" or anything that is no word.
    void attributes()
    {
        while (pos < length) {
            skip_blanks();
            if (at(QLatin1Char('>')) || at(QLatin1Char('/'))) break;
            if (word(false).isEmpty()) break;
            skip_blanks();
            if (at(QLatin1Char('='))) {
                ++pos;
                skip_blanks();
                word(false);
            }
        }
    }

    // The tag ends at the next ">", whatever stands before it; a "/" there means
    // "<.../>", an element that holds nothing.
    bool finish_tag()
    {
        bool closed = false;
        while (pos < length && c[pos] != QLatin1Char('>')) {
            if (c[pos] == QLatin1Char('/')) closed = true;
            ++pos;
        }
        ++pos;
        return closed;
    }

    void start_tag()
    {
        open_element e;
        e.name = word().toLower();
        if (pos < length && c[pos].isSpace()) attributes();
        const bool closed = finish_tag();
        // A tag without a name is never anything's parent.
        if (e.name.isEmpty()) return;
        e.key = qHash(e.name);
        display_kind display = DISPLAY_INLINE;
        if (const element_row* row = known_element(e.name)) {
            e.id = row->id;
            display = row->display;
        }
        place(e, display, !closed && e.id != ELEMENT_EMPTY);
    }

    static bool allowed_in(element_id child, element_id parent)
    {
        switch (child) {
        case ELEMENT_DD:
        case ELEMENT_DT:
            return parent == ELEMENT_DL;
        case ELEMENT_TR:
            return parent == ELEMENT_TABLE || parent == ELEMENT_THEAD || parent == ELEMENT_TBODY ||
                   parent == ELEMENT_TFOOT;
        case ELEMENT_TD:
        case ELEMENT_TH:
            return parent == ELEMENT_TR;
        case ELEMENT_THEAD:
        case ELEMENT_TBODY:
        case ELEMENT_TFOOT:
        case ELEMENT_CAPTION:
            return parent == ELEMENT_TABLE;
        case ELEMENT_BODY:
            return parent != ELEMENT_HEAD;
        default:
            return true;
        }
    }

    int innermost(element_id id) const
    {
        const open_element* const entries = open.constData();
        int i = open.size() - 1;
        while (i >= 0 && entries[i].id != id) --i;
        return i;
    }

    // The parent the parser gives the new element, as an index into the open elements
    // (-1: the document); then the element itself stays open unless it holds nothing.
    void place(open_element& e, display_kind display, bool stays_open)
    {
        // A cell outside any row, or a row outside any table, gets them made.
        if (e.id == ELEMENT_TD && innermost(ELEMENT_TR) < 0) {
            push(made_table);
            push(made_row);
        } else if (e.id == ELEMENT_TR && innermost(ELEMENT_TABLE) < 0) {
            push(made_table);
        }
        int p = open.size() - 1;
        // A paragraph whose nearest block is a paragraph ends the inline elements
        // between them, and then that paragraph too.
        if (e.id == ELEMENT_P) {
            int q = p;
            while (q >= 0 && !open[q].block) --q;
            if (q >= 0 && open[q].id == ELEMENT_P) p = q;
        }
        if ((e.id == ELEMENT_P || e.id == ELEMENT_LI) && p >= 0 && open[p].id == e.id) --p;
        while (p >= 0 && !allowed_in(e.id, open[p].id)) --p;
        close_down_to(p + 1);
        e.hidden = display == DISPLAY_HIDDEN || (p >= 0 && open[p].hidden);
        e.block = display == DISPLAY_BLOCK && !e.hidden;
        if (stays_open) {
            push(e);
            return;
        }
        // An element that holds nothing still stands at its depth.
        deepest.elements = std::max(deepest.elements, p + 2);
        if (e.id == ELEMENT_TABLE) {
            deepest.tables = std::max(deepest.tables, tables_open + 1);
            ++deepest.tables_made;
        }
    }

    static open_element made(const char* name, element_id id)
    {
        open_element e;
        e.name = QLatin1String(name);
        e.key = qHash(e.name);
        e.id = id;
        return e;
    }

    void push(const open_element& e)
    {
        open.append(e);
        if (e.id == ELEMENT_TABLE) {
            ++tables_open;
            ++deepest.tables_made;
        }
        deepest.elements = std::max(deepest.elements, int(open.size()));
        deepest.tables = std::max(deepest.tables, tables_open);
    }

    void close_down_to(int size)
    {
        while (open.size() > size) {
            if (open.last().id == ELEMENT_TABLE) --tables_open;
            open.removeLast();
        }
    }

    // "</name>" closes the innermost open element of that name and everything inside
    // it; without one it closes nothing.
    void end_tag()
    {
        ++pos;
        const QString name = word().toLower().trimmed();
        while (pos < length)
            if (c[pos++] == QLatin1Char('>')) break;
        if (name.isEmpty()) return;
        const uint key = qHash(name);
        const open_element* const entries = open.constData();
        for (int i = open.size() - 1; i >= 0; --i)
            if (entries[i].key == key && entries[i].name == name) {
                close_down_to(i);
                return;
            }
    }
};

// The part of the text that the import reads: between the fragment marks when there
// are any, with the rich-text mark kept in front.
QString imported_part(const QString& html)
{
    const int start = html.indexOf(QLatin1String("<!--StartFragment-->"));
    if (start < 0) return html;
    const QLatin1String rich_text_mark("<meta name=\"qrichtext\" content=\"1\" />");
    const bool marked = html.contains(rich_text_mark);
    const int end = html.indexOf(QLatin1String("<!--EndFragment-->"));
    QString part = start < end ? html.mid(start, end - start) : html.mid(start);
    if (marked) part.prepend(rich_text_mark);
    return part;
}

// A document that loads nothing: importing a file's HTML into it must not make the
// program open anything else (a style sheet it names may be a pipe or a device).
class inert_document : public QTextDocument
{
protected:
    QVariant loadResource(int type, const QUrl&) override
    {
        switch (type) {
        case QTextDocument::ImageResource:
            return QImage(1, 1, QImage::Format_ARGB32);
        case QTextDocument::StyleSheetResource:
            return QString(QLatin1String("")); // empty, but not null
        default:
            return QByteArray("");
        }
    }
};

} // namespace

int imported_table_depth(const QString& html, int limit)
{
    inert_document document;
    document.setHtml(html);
    // Frames of other kinds cost the layout nothing much; only tables count. The walk
    // keeps its own list rather than recursing: the nesting may be as deep as the text
    // is long.
    struct frame_at
    {
        QTextFrame* frame;
        int tables;
    };
    QVector<frame_at> pending{{document.rootFrame(), 0}};
    int deepest = 0;
    while (!pending.isEmpty()) {
        const frame_at at = pending.takeLast();
        for (QTextFrame* child : at.frame->childFrames()) {
            const int tables = at.tables + (qobject_cast<QTextTable*>(child) ? 1 : 0);
            deepest = std::max(deepest, tables);
            if (deepest > limit) return deepest;
            pending.append({child, tables});
        }
    }
    return deepest;
}

bool info_html_too_deep(const QString& html)
{
    const html_nesting parsed = measure_html_nesting(html, info_element_depth_limit, info_table_depth_limit);
    if (parsed.elements > info_element_depth_limit || parsed.tables > info_table_depth_limit) return true;
    // Each table of the document comes from a table of the parse: with few of them, no
    // import can nest them too deep.
    if (parsed.tables_made <= info_table_depth_limit) return false;
    return imported_table_depth(html, info_table_depth_limit) > info_table_depth_limit;
}

html_nesting measure_html_nesting(const QString& html, int element_limit, int table_limit)
{
    const QString part = imported_part(html);
    return nesting_walk(part, element_limit, table_limit).run();
}
