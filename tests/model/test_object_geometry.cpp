/*
 * Checks how object_data measures itself, takes its texts, turns, mirrors, moves and outlines
 * itself, with expected numbers worked out by hand. The largest part is a static table whose rows
 * each hold a builder and the expected box; one test reads it by index, builds the object in a
 * fresh document, calls update_bounds and compares. Drawn sizes come from a small test font with
 * known strokes, so text boxes can be computed exactly. The calls under test take the globals
 * active_view and file_type, so a document_fixture has to exist before them. The remaining tests
 * build their own documents and compare positions, letters and outline points directly.
 */
#include "support/fixtures.h"
#include "support/test_font.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/settings_table.h"
#include "editor/view.h"
#include "model/object_data.h"

#include <functional>

using namespace ostrel_test;

namespace {

// 'A' as two strokes, advance 10: at height 10 its box is (0, -6000, 6000, 0). Digits
// one stroke each, advance 8; '?' one stroke and a dot, advance 9.
void add_glyphs(test_font& font)
{
    // At height 10 one glyph unit comes out as 600 scene units, so the 10 wide 'A' measures 6000
    // and a digit advance of 8 is 4800. The expected text boxes below rest on these numbers;
    // changing a stroke or an advance means working them out again.
    font.add('A', 10, {{0, 0, 5, -10}, {5, -10, 10, 0}});
    font.add_digits_and_question_mark();
}

// QRect built from two points includes both corners, so its width is x2 - x1 + 1. An object 4000
// wide starting at 0 therefore ends at 3999, which is why many expected boxes look one short on
// the right and bottom.
QRect box(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// The builders store this in the origins before update_bounds runs. A row that expects it back
// proves the call wrote nothing there, as for an empty text.
const QPoint unchanged(-77, -77);     // a text origin that the case must leave alone
const QPoint dont_care(-9999, -9999); // an origin the case does not look at

// One row of the table. It must stay an aggregate, since the rows are brace lists in field order,
// and a row that stops after bounds gets dont_care for both origins.
struct bounds_case
{
    const char* name;
    document_fixture::kind document;
    // A function rather than a finished object: the table is static and outlives the documents, so
    // an object can only be made inside the fixture of the running test.
    std::function<object_data*(document_fixture&)> build;
    // A default QRect() is the null rectangle and stands for an object that has nothing to
    // measure.
    QRect bounds;
    QPoint text_origin = dont_care;
    QPoint number_origin = dont_care;
};

// Makes a text, ident or value without attaching it to a component. Callers that need an owner
// append it themselves, and the ownerless rows depend on its being left out here.
object_data* text_object(document_fixture& d, quint8 kind, char letter, const QString& s, quint8 bold = 0)
{
    object_data* o = d.object(kind, kind == OBJ_TEXT ? 0 : 5);
    o->point1 = QPoint(1000, 2000);
    o->text = s;
    o->font_height = 10;
    // On a sheet 'L' and 'B' push the origin by the inclusive extent of the text, 6001 for an 'A'
    // 6000 wide: 1000 - 6001 = -5001 across, 2000 + 6001 = 8001 down. On a board the text turns
    // about its anchor and the origin stays at (1000, 2000).
    o->textposition = letter;
    // Bold widens the margin around the strokes from 540 to 780, so the bold row starts at 1000 -
    // 780 = 220 instead of 460.
    o->bold = bold;
    o->text_origin = unchanged;
    return o;
}

// The ends are given as nodes, not as point1 and point2. The table test checks that after
// update_bounds both points equal the positions of their nodes.
object_data* wire(document_fixture& d, QPoint a, QPoint b, double pw)
{
    return d.wire(d.node(a.x(), a.y()), d.node(b.x(), b.y()), 7, pw);
}

object_data* shape_object(document_fixture& d, quint8 kind, QVector<QPoint> points, double pw, quint8 filled)
{
    object_data* o = d.object(kind, kind == OBJ_GROUNDPLANE ? 7 : 5);
    o->points = std::move(points);
    // For a ground plane this field holds the spacing, and half of it is added around the points:
    // 2001 gives 1000 on each side.
    o->penwidth = pw;
    o->fillpolygon = filled;
    return o;
}

// A pin at (0, 0) of a component that hides numbers and names unless told otherwise.
object_data* pin(document_fixture& d, qint8 shape, char letter, bool texts = false)
{
    myComponent* c = d.component(QStringLiteral("U"), QStringLiteral("U1"), QString());
    // Off, only the mark and the line count. On, the texts widen the box: for 'R' the name starts
    // at 25000, is 6000 wide and has a margin of 540, which gives 31540. For 'L' it has to end at
    // -25000, so it starts at -31000, and the number, 9600 wide, starts at -9600.
    c->pinnumbervisible = c->pinnamevisible = texts ? 1 : 0;
    object_data* p = d.pin(c, d.node(0, 0), 12, QStringLiteral("A"), letter);
    p->shape = shape;
    p->text_origin = p->number_origin = unchanged;
    return p;
}

// Builds a port or a power symbol at (0, 0). Its position comes from the node, so object and node
// are linked both ways by hand.
object_data* terminal(document_fixture& d, quint8 kind, qint8 shape, char letter, const QString& name,
                      quint8 fill = 0, qint8 f = 10)
{
    object_data* o = d.object(kind, 0);
    node_data* n = d.node(0, 0);
    o->node1 = n;
    n->terminal = o;
    o->shape = shape;
    o->textposition = letter;
    o->text = name;
    // In the power rows 1 makes the name count towards the box. With 'L' the name's baseline lies
    // at 7800 + 7200 = 15000, and the margin takes the bottom to 15540; with 0 the same symbol
    // ends at 6500.
    o->fillpolygon = fill;
    // A port's outline grows with its name. At height 8 the 'A' is 4800 wide, so the 12500 of an
    // unnamed port becomes 17300 in the named row, and the name starts at -(7500 + 4800) = -12300.
    o->font_height = f;
    o->text_origin = unchanged;
    return o;
}

// Makes an ident owned by component U3 with value LM358. The text starts empty because
// update_bounds has to fetch it from the owner: part 2 of 2 gives "U3B", part 1 of 1 gives plain
// "U3".
object_data* ident(document_fixture& d, int partcount, int part)
{
    myComponent* c = d.component(QStringLiteral("U"), QStringLiteral("U3"), QStringLiteral("LM358"));
    c->partcount = partcount;
    c->part = part;
    object_data* o = text_object(d, OBJ_IDENT, 'R', QString());
    o->point1 = QPoint(0, 0);
    // Sets the owner that update_bounds asks for the name. Without this step the object would
    // behave like the ownerless ident rows and get a null box.
    c->append_object(o);
    return o;
}

// Returns the table built on first use. It is the same object on each call, so an index stored by
// the data function still points at the same row in the test.
const QVector<bounds_case>& bounds_cases()
{
    using D = document_fixture;
    static const QVector<bounds_case> cases = {
        // --- wires against polylines: the wire ends at x1 + trunc(dx + pw) - 1 ---
        {"wire", D::BOARD,
         [](D& d) {
             // The pen of 1500 adds 750 before the start, so the box begins at -750. Its right
             // edge is -750 + 11500 - 1 = 10749 and its bottom is -750 + 1500 - 1 = 749.
             return wire(d, {0, 0}, {10000, 0}, 1500);
         },
         box(-750, -750, 10749, 749)},
        {"wire reversed", D::BOARD,
         [](D& d) {
             // The same line drawn from right to left must give the same box, so the smaller
             // coordinate has to be found first rather than taken from the first node.
             return wire(d, {10000, 0}, {0, 0}, 1500);
         },
         box(-750, -750, 10749, 749)},
        {"wire on one point", D::BOARD,
         [](D& d) {
             // Zero length leaves only the pen. Half of 1001 truncates to 500, and -500 + 1001 - 1
             // = 500, so an odd pen comes out symmetric.
             return wire(d, {0, 0}, {0, 0}, 1001);
         },
         box(-500, -500, 500, 500)},
        {"wire vertical", D::SHEET,
         [](D& d) {
             // The smaller y is the second node's: the top is -8000 - 500 = -8500 and the bottom
             // is -8500 + 9000 - 1 = 499.
             return wire(d, {0, 0}, {0, -8000}, 1000);
         },
         box(-500, -8500, 499, 499)},
        {"polyline on the wire's points", D::BOARD,
         [](D& d) {
             // Here the box of the points is grown by 750 at both corners, with no 1 taken off, so
             // it ends at 10750 and 750 where the wire ends at 10749 and 749.
             return shape_object(d, OBJ_POLYLINE, {{0, 0}, {10000, 0}}, 1500, 0);
         },
         box(-750, -750, 10750, 750)},
        {"polygon unfilled", D::BOARD,
         [](D& d) {
             return shape_object(d, OBJ_POLYGON, {{0, 0}, {10000, 0}, {0, 5000}}, 1500, 0);
         },
         box(-750, -750, 10750, 5750)},
        {"polygon filled: no pen around it", D::BOARD,
         [](D& d) {
             // Same points and pen as the unfilled polygon, but the box must be exactly that of
             // the points.
             return shape_object(d, OBJ_POLYGON, {{0, 0}, {10000, 0}, {0, 5000}}, 1500, 1);
         },
         box(0, 0, 10000, 5000)},
        {"ground plane grown by half its spacing", D::BOARD,
         [](D& d) {
             return shape_object(d, OBJ_GROUNDPLANE, {{0, 0}, {10000, 0}, {0, 5000}}, 2001, 0);
         },
         box(-1000, -1000, 11000, 6000)},
        {"ellipse", D::SHEET,
         [](D& d) {
             // Half of the odd pen truncates to 250 on each side. Across that is 100 - 250 = -150
             // and 100 + 3000 - 1 + 250 = 3349; down it is -50 and 2449.
             object_data* o = d.object(OBJ_ELLIPSE, 0);
             o->point1 = QPoint(100, 200);
             o->width = 3000;
             o->height = 2000;
             o->penwidth = 501;
             return o;
         },
         box(-150, -50, 3349, 2449)},
        {"rectangle without pen", D::BOARD,
         [](D& d) {
             object_data* o = d.object(OBJ_RECTANGLE, 5);
             o->width = 4000;
             o->height = 2000;
             return o;
         },
         box(0, 0, 3999, 1999)},

        // --- texts at (1000, 2000), height 10, margin 540 ---
        {"schematic text R",
         D::SHEET,
         [](D& d) { return text_object(d, OBJ_TEXT, 'R', "A"); },
         box(460, -4540, 7540, 2540),
         {1000, 2000}},
        {"schematic text L: left of its anchor",
         D::SHEET,
         [](D& d) { return text_object(d, OBJ_TEXT, 'L', "A"); },
         box(-5541, -4540, 1539, 2540),
         {-5001, 2000}},
        {"schematic text B: below its anchor",
         D::SHEET,
         [](D& d) { return text_object(d, OBJ_TEXT, 'B', "A"); },
         box(-5540, 1461, 1540, 8541),
         {1000, 8001}},
        {"schematic text T",
         D::SHEET,
         [](D& d) { return text_object(d, OBJ_TEXT, 'T', "A"); },
         box(-5540, -4540, 1540, 2540),
         {1000, 2000}},
        {"board text L: upside down, no shift",
         D::BOARD,
         [](D& d) { return text_object(d, OBJ_TEXT, 'L', "A"); },
         box(-5540, 1460, 1540, 8540),
         {1000, 2000}},
        {"bold board text",
         D::BOARD,
         [](D& d) { return text_object(d, OBJ_TEXT, 'R', "A", 1); },
         box(220, -4780, 7780, 2780),
         {1000, 2000}},
        {"empty text", D::SHEET, [](D& d) { return text_object(d, OBJ_TEXT, 'R', QString()); }, QRect(),
         unchanged},
        {"ident of gate B",
         D::SHEET,
         [](D& d) { return ident(d, 2, 2); },
         box(60, -7740, 14940, 540),
         {0, 0}},
        {"ownerless ident in a project", D::SHEET,
         [](D& d) {
             // In a project an ident gets its text from its component. With no owner the preset
             // text must not be measured, so the box is null and the origin stays untouched.
             object_data* o = text_object(d, OBJ_IDENT, 'R', QStringLiteral("stale"));
             return o;
         },
         QRect(), unchanged},
        {"ownerless value in a project", D::BOARD,
         [](D& d) { return text_object(d, OBJ_VALUE, 'R', QStringLiteral("stale")); }, QRect(), unchanged},

        // --- pins at (0, 0), texts hidden: the +-1000 mark and the line by shape and letter ---
        {"pin None", D::SHEET, [](D& d) { return pin(d, PIN_NONE, 'R'); }, box(-1000, -1000, 999, 999)},
        {"pin Line R", D::SHEET, [](D& d) { return pin(d, PIN_LINE, 'R'); }, box(-1000, -1000, 19999, 999)},
        {"pin Line L", D::SHEET, [](D& d) { return pin(d, PIN_LINE, 'L'); }, box(-20000, -1000, 999, 999)},
        {"pin Line T: zero width still counts", D::SHEET, [](D& d) { return pin(d, PIN_LINE, 'T'); },
         box(-1000, -20000, 999, 999)},
        {"pin Line B", D::SHEET, [](D& d) { return pin(d, PIN_LINE, 'B'); }, box(-1000, -1000, 999, 19999)},
        {"pin Dot R", D::SHEET, [](D& d) { return pin(d, PIN_DOT, 'R'); }, box(-1000, -2500, 19999, 2499)},
        {"pin Dot L", D::SHEET, [](D& d) { return pin(d, PIN_DOT, 'L'); }, box(-20000, -2500, 999, 2499)},
        {"pin Dot T", D::SHEET, [](D& d) { return pin(d, PIN_DOT, 'T'); }, box(-2500, -20000, 2499, 999)},
        {"pin Dot B", D::SHEET, [](D& d) { return pin(d, PIN_DOT, 'B'); }, box(-2500, -1000, 2499, 19999)},
        {"pin Clock R", D::SHEET, [](D& d) { return pin(d, PIN_CLOCK, 'R'); },
         box(-1000, -4000, 23999, 3999)},
        {"pin Clock L", D::SHEET, [](D& d) { return pin(d, PIN_CLOCK, 'L'); }, box(-24000, -4000, 999, 3999)},
        {"pin Clock T", D::SHEET, [](D& d) { return pin(d, PIN_CLOCK, 'T'); }, box(-4000, -24000, 3999, 999)},
        {"pin Dot Clock B", D::SHEET, [](D& d) { return pin(d, PIN_DOT_CLOCK, 'B'); },
         box(-4000, -1000, 3999, 23999)},
        // Number 12 (9600 wide) and name "A" (6000 wide) shown.
        {"pin R with texts",
         D::SHEET,
         [](D& d) { return pin(d, PIN_LINE, 'R', true); },
         box(-1000, -9740, 31540, 3040),
         {25000, 2500},
         {0, -2000}},
        {"pin L with texts",
         D::SHEET,
         [](D& d) { return pin(d, PIN_LINE, 'L', true); },
         box(-31540, -9740, 999, 3040),
         {-31000, 2500},
         {-9600, -2000}},
        {"pin T with texts",
         D::SHEET,
         [](D& d) { return pin(d, PIN_LINE, 'T', true); },
         box(-9740, -31540, 3040, 999),
         {2500, -25000},
         {-2000, 0}},
        {"pin B with texts",
         D::SHEET,
         [](D& d) { return pin(d, PIN_LINE, 'B', true); },
         box(-9740, -1000, 3040, 31540),
         {2500, 31000},
         {-2000, 9600}},
        {"ownerless pin shows no texts", D::SHEET,
         [](D& d) {
             // Built without pin(), which would give it a component. With no component there are
             // no visibility flags to ask, and the box is that of the bare line although the pin
             // has a number and a name.
             object_data* p = d.pin(nullptr, d.node(0, 0), 1, QStringLiteral("A"), 'R');
             p->shape = PIN_LINE;
             return p;
         },
         box(-1000, -1000, 19999, 999)},
        {"pin without its node", D::SHEET,
         [](D& d) {
             object_data* p = pin(d, PIN_LINE, 'R');
             // The node's link back has to be cleared first, while p->node1 still leads to it.
             // Without a node the pin has no position, and its box must be null.
             p->node1->terminal = nullptr;
             p->node1 = nullptr;
             return p;
         },
         QRect()},
        {"partpin in a project", D::SHEET,
         [](D& d) {
             // The same kind that is measured in a symbol file gets a null box in a project,
             // whatever its shape and letter say.
             object_data* p = d.object(OBJ_PARTPIN, 0);
             p->shape = PIN_LINE;
             p->textposition = 'R';
             return p;
         },
         QRect()},
        {"partpin in a symbol file", D::SYMBOL_FILE,
         [](D& d) {
             // In a symbol file the part belongs to the view's library component, so its flags
             // decide whether number and name count.
             myComponent* library = d.view->library_component;
             library->pinnumbervisible = library->pinnamevisible = 0;
             object_data* p = d.object(OBJ_PARTPIN, 0);
             // A partpin is placed by point1 instead of a node. The box of "pin Line R" moved by
             // (100, 200) gives -900, -800, 20099 and 1199.
             p->point1 = QPoint(100, 200);
             p->shape = PIN_LINE;
             p->textposition = 'R';
             library->append_object(p);
             return p;
         },
         box(-900, -800, 20099, 1199)},

        // --- pads and vias: the drill square joins a drilled pad ---
        {"through pad with a larger drill", D::BOARD,
         [](D& d) { return d.pad(nullptr, d.node(0, 0), 1, 6000, 4000, 8000); },
         box(-4000, -4000, 3999, 3999)},
        {"one-layer pad", D::BOARD,
         [](D& d) { return d.pad(nullptr, d.node(0, 0), 1, 6000, 4000, 8000, 7, 7); },
         box(-3000, -2000, 2999, 1999)},
        {"odd pad size stays symmetric", D::BOARD,
         [](D& d) { return d.pad(nullptr, d.node(0, 0), 1, 5511, 5511, 0, 8, 8); },
         box(-2755, -2755, 2755, 2755)},
        {"via", D::BOARD, [](D& d) { return d.via(d.node(100, 0), 5000, 2000); },
         box(-2400, -2500, 2599, 2499)},
        {"pad without its node", D::BOARD,
         [](D& d) {
             // A size alone is not enough: a pad is centred on its node, so without one the box is
             // null.
             object_data* p = d.object(OBJ_PAD, 7);
             p->width = p->height = 1000;
             return p;
         },
         QRect()},
        {"wire without its nodes", D::BOARD, [](D& d) { return d.object(OBJ_WIRE, 7); }, QRect()},
        {"polyline without points", D::BOARD, [](D& d) { return shape_object(d, OBJ_POLYLINE, {}, 1000, 0); },
         QRect()},

        // --- ports: the mark and the outline, name placed but not bounded ---
        {"port Generic R unnamed",
         D::SHEET,
         [](D& d) { return terminal(d, OBJ_PORT, PORT_GENERIC, 'R', ""); },
         box(-1000, -5000, 12500, 5000),
         {7500, 2500}},
        {"port Generic L named",
         D::SHEET,
         [](D& d) { return terminal(d, OBJ_PORT, PORT_GENERIC, 'L', "A", 0, 8); },
         box(-17300, -5000, 999, 5000),
         {-12300, 2500}},
        {"port Input T",
         D::SHEET,
         [](D& d) { return terminal(d, OBJ_PORT, PORT_INPUT, 'T', ""); },
         box(-5000, -12500, 5000, 999),
         {2500, -7500}},
        {"port Output B",
         D::SHEET,
         [](D& d) { return terminal(d, OBJ_PORT, PORT_OUTPUT, 'B', ""); },
         box(-5000, -1000, 5000, 12500),
         {2500, 7500}},

        // --- power symbols by shape and letter: 'L' down, 'B' right, 'R' up, 'T' left ---
        {"power P L", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 0, 'L', "A"); },
         box(-6000, -1000, 6000, 6500)},
        {"power P B", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 0, 'B', "A"); },
         box(-1000, -6000, 6500, 6000)},
        {"power P R", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 0, 'R', "A"); },
         box(-6000, -6500, 6000, 999)},
        {"power P T", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 0, 'T', "A"); },
         box(-6500, -6000, 999, 6000)},
        {"power S L", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 1, 'L', "A"); },
         box(-4500, -1000, 4500, 7000)},
        {"power S B", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 1, 'B', "A"); },
         box(-1000, -4500, 7000, 4500)},
        {"power S R", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 1, 'R', "A"); },
         box(-4500, -7000, 4500, 999)},
        {"power S T", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 1, 'T', "A"); },
         box(-7000, -4500, 999, 4500)},
        {"power E L", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 2, 'L', "A"); },
         box(-8000, -1000, 6000, 6500)},
        {"power E B", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 2, 'B', "A"); },
         box(-1000, -8000, 6500, 6000)},
        {"power E R", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 2, 'R', "A"); },
         box(-8000, -6500, 6000, 999)},
        {"power E T", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 2, 'T', "A"); },
         box(-6500, -8000, 999, 6000)},
        {"power C L", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 3, 'L', "A"); },
         box(-2000, -1000, 2000, 7000)},
        {"power C B", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 3, 'B', "A"); },
         box(-1000, -2000, 7000, 2000)},
        {"power C R", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 3, 'R', "A"); },
         box(-2000, -7000, 2000, 999)},
        {"power C T", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 3, 'T', "A"); },
         box(-7000, -2000, 999, 2000)},
        {"power Bar L", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 4, 'L', "A"); },
         box(-5000, -1000, 5000, 5000)},
        {"power Bar B", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 4, 'B', "A"); },
         box(-1000, -5000, 5000, 5000)},
        {"power Bar R", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 4, 'R', "A"); },
         box(-5000, -5000, 5000, 999)},
        {"power Bar T", D::SHEET, [](D& d) { return terminal(d, OBJ_POWER, 4, 'T', "A"); },
         box(-5000, -5000, 999, 5000)},
        // Name "A" (6000 wide, half 3000) shown, f x 720 = 7200.
        {"power P L named",
         D::SHEET,
         [](D& d) { return terminal(d, OBJ_POWER, 0, 'L', "A", 1); },
         box(-6000, -1000, 6000, 15540),
         {-3000, 15000}},
        {"power P R named",
         D::SHEET,
         [](D& d) { return terminal(d, OBJ_POWER, 0, 'R', "A", 1); },
         box(-6000, -14340, 6000, 999),
         {-3000, -7800}},
        {"power P T named",
         D::SHEET,
         [](D& d) { return terminal(d, OBJ_POWER, 0, 'T', "A", 1); },
         box(-14340, -6000, 999, 6000),
         {-7800, 3000}},
        {"power P B named",
         D::SHEET,
         [](D& d) { return terminal(d, OBJ_POWER, 0, 'B', "A", 1); },
         box(-1000, -6000, 15540, 6000),
         {15000, 3000}},
    };
    return cases;
}

// Every field that a turn or a mirror may change.
QString geometry_of(const object_data& o)
{
    // Renders the fields as one string so that two states compare in a single step and a failed
    // check can print the result. Bounds and text origins are left out; update_bounds works those
    // out.
    QStringList vertices;
    for (const QPoint& p : o.points) vertices << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    // Each arg call fills the lowest numbered marker still left, so the calls must keep the order
    // of %1 to %9.
    return QStringLiteral("p1 %1,%2 p2 %3,%4 [%5] %6x%7 '%8' m%9")
        .arg(o.point1.x())
        .arg(o.point1.y())
        .arg(o.point2.x())
        .arg(o.point2.y())
        .arg(vertices.join(' '))
        .arg(o.width)
        .arg(o.height)
        .arg(QChar(o.textposition))
        .arg(o.textmirror);
}

// One object of every kind (the edge kind included), with odd values everywhere.
QVector<object_data*> every_kind(document_fixture& d)
{
    QVector<object_data*> all;
    // Relies on the kinds being numbered without gaps from OBJ_WIRE to OBJ_PARTPIN. A kind added
    // after OBJ_PARTPIN is not covered until this limit moves.
    for (quint8 kind = OBJ_WIRE; kind <= OBJ_PARTPIN; ++kind) {
        object_data* o = d.object(kind, 5);
        o->point1 = QPoint(1300, -2700);
        o->point2 = QPoint(-400, 900);
        o->points = {{10, 20}, {-3000, 4100}, {5555, -17}};
        // Width and height differ so that a quarter turn which forgets to swap them, or swaps them
        // once too often, shows up.
        o->width = 4000;
        o->height = 1700;
        o->font_height = 9;
        // Picks the letter by kind number, so neighbouring kinds start from different directions:
        // a remainder of 0 gives 'R', 1 'L', 2 'T' and 3 'B'.
        o->textposition = "RLTB"[kind % 4];
        o->text = QStringLiteral("A");
        all << o;
    }
    return all;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. The two names must therefore change together.
class test_object_geometry : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and before each row of a table, so globals set by one
    // case, such as pcb_ident_height, are dealt with before the next.
    void init() { reset_program_state(); }

    // Passes only the row number. A bounds_case in a column would first have to be declared as a
    // Qt metatype.
    void bounds_and_text_origins_by_kind_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < bounds_cases().size(); ++i) QTest::newRow(bounds_cases().at(i).name) << i;
    }
    void bounds_and_text_origins_by_kind()
    {
        QFETCH(int, index);
        const bounds_case& c = bounds_cases().at(index);
        // The font is not handed to the object, so it has to exist with its glyphs added before
        // update_bounds measures a text, and it stays in scope for the whole case.
        test_font font;
        add_glyphs(font);
        document_fixture d(c.document);
        object_data* o = c.build(d);
        o->update_bounds(active_view, file_type);
        QCOMPARE(o->bounds, c.bounds);
        // Origins are compared only where the row names one; otherwise a changed origin would pass
        // unnoticed.
        if (c.text_origin != dont_care) QCOMPARE(o->text_origin, c.text_origin);
        if (c.number_origin != dont_care) QCOMPARE(o->number_origin, c.number_origin);
        // The row of a wire without nodes reaches this point with node1 null, so the check has to
        // look before following it.
        if (o->type == OBJ_WIRE && o->node1) {
            QCOMPARE(o->point1, o->node1->point);
            QCOMPARE(o->point2, o->node2->point);
        }
        // Holds because the builders put a single object into the component. A row that adds a
        // second one would need the union of both boxes here.
        if (o->owner) QCOMPARE(o->owner->bounds, o->bounds); // the component follows
    }

    void idents_and_values_take_their_texts()
    {
        test_font font;
        add_glyphs(font);
        {
            document_fixture sheet(document_fixture::SHEET);
            object_data* gate = ident(sheet, 2, 2);
            gate->update_bounds(active_view, file_type);
            QCOMPARE(gate->text, QStringLiteral("U3B"));
            object_data* single = ident(sheet, 1, 1);
            single->update_bounds(active_view, file_type);
            QCOMPARE(single->text, QStringLiteral("U3"));
            QCOMPARE(single->font_height, qint8(10)); // schematic idents keep their size
            object_data* value = text_object(sheet, OBJ_VALUE, 'R', QString());
            // The value takes its text from the component it is appended to, here the one that
            // ident() made with LM358.
            single->owner->append_object(value);
            value->update_bounds(active_view, file_type);
            QCOMPARE(value->text, QStringLiteral("LM358"));
        }
        {
            document_fixture board(document_fixture::BOARD);
            // The setting is brought into the range of font_height, a signed byte: 300 becomes
            // 127, its largest value, and -5 becomes 1. A plain cast would turn 300 into 44.
            for (const auto& [setting, height] : {std::pair<int, int>{20, 20}, {300, 127}, {-5, 1}}) {
                pcb_ident_height = setting;
                object_data* o = ident(board, 1, 1);
                // Board idents take the global height, replacing the 10 that text_object stored;
                // sheet idents above keep theirs.
                o->update_bounds(active_view, file_type);
                QCOMPARE(int(o->font_height), height);
            }
        }
        {
            // Without an owner the library part of a symbol or footprint file answers.
            document_fixture footprint(document_fixture::FOOTPRINT_FILE);
            myComponent* library = footprint.view->library_component;
            library->name = QStringLiteral("R?");
            library->value = QStringLiteral("1k");
            // Neither text is appended to a component. In a project that gives a null box, but
            // here the library part steps in as the source.
            object_data* name = text_object(footprint, OBJ_IDENT, 'R', QString());
            object_data* value = text_object(footprint, OBJ_VALUE, 'R', QString());
            name->update_bounds(active_view, file_type);
            value->update_bounds(active_view, file_type);
            QCOMPARE(name->text, QStringLiteral("R?"));
            QCOMPARE(value->text, QStringLiteral("1k"));
            QVERIFY(!name->bounds.isNull());
        }
    }

    void component_bounds_follow_their_objects_and_ignore_empty_labels()
    {
        test_font font;
        add_glyphs(font);
        document_fixture board(document_fixture::BOARD);
        myComponent* c = board.component(QStringLiteral("R"), QString(), QString());
        object_data* pad = board.pad(c, board.node(0, 0), 1, 2000, 2000, 0, 7, 7);
        // The component has an empty name, so this label has no text. It stands at (1000, 2000),
        // outside the pad, so counting it would visibly stretch the component's box.
        object_data* name = text_object(board, OBJ_IDENT, 'R', QString());
        c->append_object(name);
        name->update_bounds(active_view, file_type);
        QVERIFY(name->bounds.isNull());
        pad->update_bounds(active_view, file_type);
        QCOMPARE(c->bounds, box(-1000, -1000, 999, 999));
        // Moving the node and measuring again must replace the old extent. The left edge becomes
        // 9000; had the new box merely been added to the old, it would stay at -1000.
        pad->node1->point = QPoint(10000, 0);
        pad->update_bounds(active_view, file_type);
        QCOMPARE(c->bounds, box(9000, -1000, 10999, 999));

        // The move shifts the anchor and the stored positions, so the name goes from (1000, 2000)
        // to (1500, 1700). A pad is measured from its node, so a caller must also move the nodes
        // before updating bounds.
        c->move(500, -300);
        QCOMPARE(c->anchorpoint, QPoint(500, -300));
        QCOMPARE(pad->point1, QPoint(500, -300));      // the object's position moved...
        QCOMPARE(pad->node1->point, QPoint(10000, 0)); // ...its node is the caller's business
        QCOMPARE(name->point1, QPoint(1500, 1700));
    }

    void quarter_turns_and_mirrors_restore_every_kind_data()
    {
        QTest::addColumn<int>("document");
        QTest::newRow("sheet") << int(document_fixture::SHEET);
        QTest::newRow("board") << int(document_fixture::BOARD);
        QTest::newRow("symbol file") << int(document_fixture::SYMBOL_FILE);
    }
    // Uses exact equality on integers: four turns, a turn and its reverse, or two equal mirrors
    // must cancel without any rounding loss. Texts shift differently on sheets and boards, so the
    // check is repeated per document kind.
    void quarter_turns_and_mirrors_restore_every_kind()
    {
        QFETCH(int, document);
        document_fixture d(static_cast<document_fixture::kind>(document));
        // A centre away from the origin, with odd and even coordinates of both signs, brings out
        // errors in the offset that turning about (0, 0) would hide.
        const QPoint c(1234, -567);
        for (object_data* o : every_kind(d)) {
            const QString before = geometry_of(*o);
            const QByteArray kind = QByteArray::number(o->type);
            for (bool clockwise : {true, false}) {
                // The object is not rebuilt between steps; each check compares with the state
                // before the first one, so a step must fully restore it for the next to start
                // right.
                for (int i = 0; i < 4; ++i) o->rotate(c.x(), c.y(), clockwise, active_view);
                QVERIFY2(geometry_of(*o) == before, kind + " four turns: " + geometry_of(*o).toLatin1());
            }
            o->rotate(c.x(), c.y(), true, active_view);
            o->rotate(c.x(), c.y(), false, active_view);
            QVERIFY2(geometry_of(*o) == before, kind + " turn and back: " + geometry_of(*o).toLatin1());
            for (bool horizontal : {true, false}) {
                o->mirror(c.x(), c.y(), horizontal, active_view);
                o->mirror(c.x(), c.y(), horizontal, active_view);
                QVERIFY2(geometry_of(*o) == before, kind + " two mirrors: " + geometry_of(*o).toLatin1());
            }
        }
    }

    void a_turned_rectangle_is_the_turned_box()
    {
        document_fixture d(document_fixture::BOARD);
        object_data* r = d.object(OBJ_RECTANGLE, 5);
        r->width = 4000;
        r->height = 2000;
        // The clockwise turn sends (x, y) to (-y, x), so the box spans -2000 to 0 across and 0 to
        // 4000 down. point1 must become the new top left corner, not the turned old one, and the
        // size is swapped.
        r->rotate(0, 0, true, active_view);
        QCOMPARE(r->point1, QPoint(-2000, 0));
        QCOMPARE(QSize(r->width, r->height), QSize(2000, 4000));
        r->rotate(0, 0, false, active_view);
        QCOMPARE(r->point1, QPoint(0, 0));
        r->rotate(0, 0, false, active_view);
        QCOMPARE(r->point1, QPoint(0, -4000)); // anticlockwise the far corner is the top
        r->mirror(1000, 0, true, active_view);
        QCOMPARE(r->point1, QPoint(0, -4000)); // 2000 wide, about its own middle
        // About y = 500 each y becomes 1000 - y, so the span from -4000 to 0 turns into 1000 to
        // 5000, and the new top is the image of the old bottom.
        r->mirror(0, 500, false, active_view);
        QCOMPARE(r->point1, QPoint(0, 1000));
    }

    void letters_turn_and_swap()
    {
        document_fixture sheet(document_fixture::SHEET);
        object_data* p = sheet.object(OBJ_PIN, 0);
        QString cycle;
        p->textposition = 'L';
        for (int i = 0; i < 4; ++i) {
            p->rotate(0, 0, true, active_view);
            cycle += p->textposition;
        }
        QCOMPARE(cycle, QStringLiteral("TRBL"));
        cycle.clear();
        // Four clockwise turns have ended on 'L' again, so this loop starts from the same letter
        // and must go round the other way.
        for (int i = 0; i < 4; ++i) {
            p->rotate(0, 0, false, active_view);
            cycle += p->textposition;
        }
        QCOMPARE(cycle, QStringLiteral("BRTL"));
        // A pin swaps 'L' and 'R' only in a left-right mirror; the top-bottom mirror that follows
        // must leave 'R' alone.
        p->mirror(0, 0, true, active_view);
        QCOMPARE(p->textposition, 'R');
        p->mirror(0, 0, false, active_view);
        QCOMPARE(p->textposition, 'R');

        // A ground symbol pointing down ('L') still points down after a left-right mirror;
        // a top-bottom mirror turns it up ('R'); left and right pointing swap left-right.
        object_data* ground = sheet.object(OBJ_POWER, 0);
        ground->textposition = 'L';
        ground->mirror(0, 0, true, active_view);
        QCOMPARE(ground->textposition, 'L');
        ground->mirror(0, 0, false, active_view);
        QCOMPARE(ground->textposition, 'R');
        ground->textposition = 'T';
        ground->mirror(0, 0, true, active_view);
        QCOMPARE(ground->textposition, 'B');
    }

    void texts_shift_in_schematics_and_mirror_on_boards()
    {
        document_fixture sheet(document_fixture::SHEET);
        object_data* t = text_object(sheet, OBJ_TEXT, 'R', "A");
        t->rotate(0, 0, true, active_view); // (1000, 2000) turns to (-2000, 1000), then 10 x 720 right
        QCOMPARE(t->point1, QPoint(5200, 1000));
        QCOMPARE(t->textposition, 'B');
        // Mirrored about x = 0, 5200 becomes -5200, and the shift of 10 x 720 = 7200 brings it to
        // 2000. The letter stays, and so does textmirror: a sheet text is moved, not drawn
        // mirrored.
        t->mirror(0, 0, true, active_view); // a vertical text shifts right when mirrored left-right
        QCOMPARE(t->point1, QPoint(2000, 1000));
        QCOMPARE(t->textposition, 'B');
        QCOMPARE(t->textmirror, quint8(0));

        document_fixture board(document_fixture::BOARD);
        object_data* silk = text_object(board, OBJ_TEXT, 'R', "A");
        // On a board the mirror is recorded in textmirror instead, with the letter kept and the
        // position simply reflected from 1000 to -1000.
        silk->mirror(0, 0, true, active_view);
        QCOMPARE(silk->point1, QPoint(-1000, 2000));
        QCOMPARE(silk->textposition, 'R');
        QCOMPARE(silk->textmirror, quint8(1));
        silk->rotate(0, 0, true, active_view);
        QCOMPARE(silk->point1, QPoint(-2000, -1000)); // no shift on boards
        QCOMPARE(silk->textposition, 'B');
    }

    // Outline and point1 move together, but the hatch lines keep their old coordinates, so after a
    // move they no longer match the outline until they are made again.
    void moving_shifts_positions_but_not_the_hatch()
    {
        document_fixture d(document_fixture::BOARD);
        object_data* plane = d.object(OBJ_GROUNDPLANE, 7);
        plane->points = {{0, 0}, {100, 0}, {0, 100}};
        plane->lines = {{5, 5}, {50, 5}};
        plane->move(10, -20);
        QCOMPARE(plane->points, (QVector<QPoint>{{10, -20}, {110, -20}, {10, 80}}));
        QCOMPARE(plane->lines, (QVector<QPoint>{{5, 5}, {50, 5}}));
        QCOMPARE(plane->point1, QPoint(10, -20));
    }

    // Rows stand on both sides of the two size limits: 20000 still gives 36 points and 20001 gives
    // 72, 40000 still gives 72 and 40001 gives 180. That is one point per 10, 5 and 2 degrees.
    void ellipse_outlines_by_size_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("points");
        QTest::newRow("20000 x 20000") << 20000 << 20000 << 36;
        QTest::newRow("20001 x 100") << 20001 << 100 << 72;
        QTest::newRow("30000 x 10000") << 30000 << 10000 << 72;
        QTest::newRow("40000 x 40000") << 40000 << 40000 << 72;
        QTest::newRow("40001 x 100") << 40001 << 100 << 180;
        QTest::newRow("50000 x 100") << 50000 << 100 << 180;
    }
    void ellipse_outlines_by_size()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, points);
        document_fixture d(document_fixture::SHEET);
        object_data* e = d.object(OBJ_ELLIPSE, 0);
        e->point1 = QPoint(1000, 2000);
        e->width = width;
        e->height = height;
        // Starts with a stray point, so the size and first-point checks fail if ellipse_points
        // appends to the vector instead of replacing its contents.
        QVector<QPoint> outline{{9, 9}};
        e->ellipse_points(outline);
        QCOMPARE(outline.size(), points);
        // Halves are whole numbers: a width of 20001 gives 10000, a centre at 11000 and a first
        // point at 21000, the 0 degree position.
        const QPoint centre(1000 + width / 2, 2000 + height / 2);
        QCOMPARE(outline.first(), QPoint(centre.x() + width / 2, centre.y()));
        QCOMPARE(outline.at(points / 2).x(), centre.x() - width / 2); // 180 degrees
        // Truncation may move a point inwards by a unit, but no point may leave the box of the
        // ellipse.
        for (const QPoint& p : outline) {
            QVERIFY(p.x() >= 1000 && p.x() <= 1000 + width);
            QVERIFY(p.y() >= 2000 && p.y() <= 2000 + height);
        }
    }

    void round_pads_are_outlined_about_their_node()
    {
        document_fixture d(document_fixture::BOARD);
        // A pad is centred on its node, unlike an ellipse, whose point1 is the top left corner.
        // Half of 1000 added to 5 gives the first x of 505, and with 36 points index 9 is the one
        // at 90 degrees.
        object_data* pad = d.pad(nullptr, d.node(5, 5), 1, 1000, 1000, 0);
        QVector<QPoint> outline;
        pad->ellipse_points(outline);
        QCOMPARE(outline.size(), 36);
        QCOMPARE(outline.first(), QPoint(505, 5));
        // 90 degrees, down as scene y grows. In single precision the cosine of the angle
        // is a hair below 0, and x truncates to 4.
        QCOMPARE(outline.at(9), QPoint(4, 505));
    }

    void point_helpers()
    {
        QCOMPARE(rotate_point_90(10, 0, 0, 0, true), QPoint(0, 10)); // right turns down on screen
        QCOMPARE(rotate_point_90(10, 0, 0, 0, false), QPoint(0, -10));
        // About (5, 5) the offset is (5, -5); clockwise it becomes (5, 5), which gives (10, 10).
        QCOMPARE(rotate_point_90(10, 0, 5, 5, true), QPoint(10, 10));
        QCOMPARE(rotate_point_90(10, 10, 5, 5, false), QPoint(10, 0));
        // A left-right mirror uses only the centre's x, 2 x 2 - 10 = -6, and a top-bottom one only
        // its y, 2 x 7 - 3 = 11. The other coordinate passes through.
        QCOMPARE(mirror_point(10, 3, 2, 7, true), QPoint(-6, 3));
        QCOMPARE(mirror_point(10, 3, 2, 7, false), QPoint(10, 11));
        // This is not rounding to the nearest: the fraction is cut off unless it is very close to
        // the next whole number. So 2.5 and 3.94 go down while 2.96 goes up, and negative values
        // mirror this, away from zero.
        QCOMPARE(round_to_int(2.5), 2);
        QCOMPARE(round_to_int(2.96), 3);
        QCOMPARE(round_to_int(3.94), 3);
        QCOMPARE(round_to_int(-0.96), -1);
        QCOMPARE(round_to_int(-3.96), -4);
        // Converting NaN to int is undefined in C++, so the helper has to catch it and return a
        // fixed 0.
        QCOMPARE(round_to_int(qQNaN()), 0);
    }
};

// The Q_OBJECT class is defined in a source file, so the moc output must be included after it;
// without that include its meta-object code would be missing at link time.
OSTREL_TEST_MAIN(test_object_geometry)
#include "test_object_geometry.moc"
