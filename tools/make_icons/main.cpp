// Draws Ostrel's own icons and pictures (those the Silk set has no counterpart for)
// into Resources/, plus the window icon Ostrel.ico. The output is committed; run this
// only to change a picture:
//     QT_QPA_PLATFORM=offscreen build/test/tools/make_icons Resources
// Tool icons are 16 x 16 like the Silk icons beside them; the orientation pictures of
// the property dialogs 48 x 48; the page pictures and the glyph editor's mode pictures
// 32 x 32; the about box's pictures fit its 400 x 470 canvas.
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// The colours of the drawn set, chosen to sit well beside the Silk icons.
const QColor outline_dark(40, 48, 64);
const QColor line_blue(38, 84, 160);
const QColor fill_blue(170, 204, 240);
const QColor copper(212, 160, 23);
// Rims shapes filled with copper, so that a pad stays distinct from the copper track running into
// it.
const QColor copper_dark(140, 96, 10);
const QColor board_green(46, 139, 87);
const QColor board_green_dark(24, 88, 52);
const QColor page_fill(252, 252, 250);
const QColor page_edge(120, 120, 128);
// The maker's colour: the about box takes its banner colour from pixel (1, 1) of the
// maker picture, so that picture is filled with it edge to edge.
const QColor brand(31, 110, 106);

// Round caps reach half the pen width beyond each end of a line, so strokes that should stop at an
// edge are usually covered by a shape drawn after them.
QPen pen(const QColor& c, double width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Lets a caller write the points as a braced list where Qt wants a polygon.
QPolygonF poly(std::initializer_list<QPointF> points)
{
    return QPolygonF(QVector<QPointF>(points));
}

// A new QImage holds undefined pixels, so it is cleared before anything is painted; the parts a
// drawing leaves alone stay transparent.
QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Runs the drawing with a prepared painter and gives the picture.
QImage paint(int w, int h, const std::function<void(QPainter&)>& draw)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    draw(p);
    // The painter is ended before the image is handed back, so that no painting is still active on
    // it.
    p.end();
    return image;
}

// Draws a sheet whose top right corner is cut by fold and then the folded flap. For the rectangle
// (2.5, 1.5, 11, 13) and a fold of 3, the cut runs from (10.5, 1.5) to (13.5, 4.5). The painter
// keeps the flap's pen and grey brush afterwards, so callers set their own.
void page_with_corner(QPainter& p, const QRectF& r, double fold)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(pen(page_edge, 1));
    p.setBrush(page_fill);
    p.drawPath(path);
    // The flap is left open: filling closes it by itself, and its slanted side has already been
    // stroked as the cut of the sheet.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(220, 220, 224));
    p.drawPath(corner);
}

// --- 16 x 16 tool icons ---

void draw_cursor(QPainter& p, const QColor& fill, const QColor& edge)
{
    // The tip comes first, then the left edge down and round the tail; drawPolygon joins the last
    // point to the tip.
    const QPointF arrow[] = {{3.5, 1.5},   {3.5, 13.5}, {6.5, 10.5}, {8.7, 15.0},
                             {10.8, 14.0}, {8.6, 9.6},  {12.5, 9.6}};
    p.setPen(pen(edge, 1));
    p.setBrush(fill);
    p.drawPolygon(arrow, 7);
    // A lighter line just inside the left edge, derived from the fill so that it suits either
    // cursor colour.
    p.setPen(pen(fill.lighter(160), 1));
    p.drawLine(QPointF(4.8, 4.2), QPointF(4.8, 9.8));
}

void draw_board(QPainter& p)
{
    p.setPen(pen(board_green_dark, 1));
    p.setBrush(board_green);
    // Edges at half coordinates let a pen one unit wide cover exactly one pixel row or column: the
    // left edge at 1.5 fills the column from 1 to 2. Whole coordinates would smear it over two.
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1.5, 1.5);
    p.setPen(pen(copper, 1.4));
    p.setBrush(Qt::NoBrush);
    const QPointF track[] = {{4, 5.5}, {8, 5.5}, {11, 8.5}, {11, 11}};
    p.drawPolyline(track, 4);
    p.drawLine(QPointF(4, 11), QPointF(8, 11));
    p.setPen(pen(copper_dark, 0.8));
    p.setBrush(copper);
    // The four centres are the ends of the two tracks, drawn last so that the pads cover the round
    // caps.
    for (const QPointF c : {QPointF(4, 5.5), QPointF(11, 11), QPointF(4, 11), QPointF(8, 11)})
        p.drawEllipse(c, 1.5, 1.5);
}

void draw_schematic(QPainter& p)
{
    page_with_corner(p, QRectF(2.5, 1.5, 11, 13), 3);
    p.setPen(pen(line_blue, 1));
    p.setBrush(Qt::NoBrush);
    // The zigzag starts and ends on y = 9, so the lead drawn next can drop from its left end at
    // (4, 9) to the dot at (4, 12.5).
    const QPointF resistor[] = {{4, 9},     {6, 9},      {6.7, 7.5}, {7.6, 10.5},
                                {8.5, 7.5}, {9.4, 10.5}, {10, 9},    {12, 9}};
    p.drawPolyline(resistor, 8);
    p.drawLine(QPointF(4, 9), QPointF(4, 12.5));
    p.drawLine(QPointF(4, 12.5), QPointF(12, 12.5));
    p.setPen(pen(page_edge, 0.8));
    p.drawLine(QPointF(4.5, 4.5), QPointF(9, 4.5));
    p.setPen(Qt::NoPen);
    p.setBrush(line_blue);
    p.drawEllipse(QPointF(4, 12.5), 1.1, 1.1);
}

void draw_chip(QPainter& p)
{
    p.setPen(pen(QColor(150, 150, 156), 1.2));
    // The legs run up to the body's sides at x = 4 and x = 12; the body is painted after them and
    // hides their inner caps.
    for (double y : {5.0, 8.0, 11.0}) {
        p.drawLine(QPointF(1.5, y), QPointF(4, y));
        p.drawLine(QPointF(12, y), QPointF(14.5, y));
    }
    p.setPen(pen(QColor(20, 20, 24), 1));
    p.setBrush(QColor(52, 52, 60));
    p.drawRoundedRect(QRectF(4, 2.5, 8, 11), 1, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 120, 130));
    // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at 180 and spanning 180 gives the lower half of the circle, a notch that hangs from the
    // body's top edge.
    p.drawPie(QRectF(6.5, 1.5, 3, 3), 180 * 16, 180 * 16);
    p.setBrush(QColor(200, 200, 205));
    p.drawEllipse(QPointF(6, 11.5), 0.8, 0.8);
}

void draw_circle_tool(QPainter& p)
{
    p.setPen(pen(line_blue, 1.5));
    // An alpha of 90 out of 255 leaves the fill about a third opaque, so what lies behind the icon
    // shows through.
    p.setBrush(QColor(fill_blue.red(), fill_blue.green(), fill_blue.blue(), 90));
    p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
}

void draw_rect_tool(QPainter& p)
{
    p.setPen(pen(line_blue, 1.5));
    p.setBrush(QColor(fill_blue.red(), fill_blue.green(), fill_blue.blue(), 90));
    p.drawRect(QRectF(2.5, 3.5, 11, 9));
}

void draw_polygon_tool(QPainter& p)
{
    // The corners are listed in order round the outline; another order would make the sides cross.
    const QPointF outline[] = {{2, 12.5}, {4.5, 3}, {12, 2}, {14.5, 9}, {8.5, 14.5}};
    p.setPen(pen(line_blue, 1.3));
    p.setBrush(fill_blue);
    p.drawPolygon(outline, 5);
}

void draw_polyline_tool(QPainter& p)
{
    const QPointF line[] = {{2, 13.5}, {5, 4.5}, {10.5, 11}, {14, 2.5}};
    p.setPen(pen(line_blue, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(line, 4);
    p.setPen(pen(outline_dark, 0.8));
    p.setBrush(Qt::white);
    // Each vertex gets a square 2.4 wide centred on it, so the first one, at (2, 13.5), covers 0.8
    // to 3.2 across. Drawn after the line, the squares hide its corners.
    for (const QPointF& v : line) p.drawRect(QRectF(v.x() - 1.2, v.y() - 1.2, 2.4, 2.4));
}

void draw_drc(QPainter& p)
{
    p.setPen(pen(copper_dark, 0.8));
    p.setBrush(copper);
    // The tracks span y 1.5 to 4.5 and 11.5 to 14.5, leaving a gap of 7 for the arrow. Moving
    // either track means moving the arrow's ends as well.
    p.drawRoundedRect(QRectF(1, 1.5, 14, 3), 1.5, 1.5);
    p.drawRoundedRect(QRectF(1, 11.5, 14, 3), 1.5, 1.5);
    // The clearance between the two tracks, measured.
    const QColor red(200, 30, 30);
    p.setPen(pen(red, 1.2));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 10.5));
    p.setBrush(red);
    const QPointF up[] = {{8, 5.2}, {6.3, 7.3}, {9.7, 7.3}};
    const QPointF down[] = {{8, 10.8}, {6.3, 8.7}, {9.7, 8.7}};
    // The heads are filled without a pen, since its round joins would blunt and enlarge them.
    p.setPen(Qt::NoPen);
    p.drawPolygon(up, 3);
    p.drawPolygon(down, 3);
}

void draw_grid(QPainter& p)
{
    p.setPen(pen(QColor(150, 160, 180), 1));
    p.setBrush(QColor(245, 248, 252));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(outline_dark);
    // The dots fall at 3.5, 6.5, 9.5 and 12.5 both ways, which leaves the same margin of 2 to the
    // frame on every side.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) p.drawEllipse(QPointF(3.5 + 3 * i, 3.5 + 3 * j), 0.9, 0.9);
}

void draw_ground_plane(QPainter& p)
{
    QPainterPath area;
    area.addPolygon(poly({{1.5, 3.5}, {9.5, 1.5}, {14.5, 5.5}, {13.5, 14.5}, {3.5, 13.5}}));
    area.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(copper.red(), copper.green(), copper.blue(), 70));
    p.drawPath(area);
    // The clip serves the hatching only. Without the restore, the outline drawn below would lose
    // the half of its width that lies outside the area.
    p.save();
    p.setClipPath(area);
    p.setPen(pen(copper, 1.2));
    // Along each line x + y stays at k + 16. The area's corners have sums from 5 to 28, so the
    // range of k covers it with some to spare, and the clip trims the rest.
    for (int k = -16; k < 32; k += 3) p.drawLine(QPointF(k, 16), QPointF(k + 16, 0));
    p.restore();
    p.setPen(pen(copper_dark, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(area);
}

// Palm, fingers and thumb are merged into one path before drawing, so that a single outline runs
// round the hand and no edges show where the pieces overlap. Each finger reaches below the palm's
// top at y = 7, otherwise it would remain a separate piece.
void draw_hand(QPainter& p)
{
    QPainterPath hand;
    hand.addRoundedRect(QRectF(4, 7, 9, 7.5), 2.5, 2.5);
    const QRectF fingers[] = {{4, 3, 2.2, 7}, {6.4, 1.5, 2.2, 8}, {8.8, 2, 2.2, 8}, {11.2, 3.5, 2, 6.5}};
    for (const QRectF& f : fingers) {
        QPainterPath finger;
        finger.addRoundedRect(f, 1.1, 1.1);
        hand = hand.united(finger);
    }
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-1.1, -4, 2.2, 6), 1.1, 1.1);
    // The operation added last is applied first: the thumb is turned about its own origin, leaning
    // to the upper left, and then moved to the palm's side at (3.6, 11).
    thumb = QTransform().translate(3.6, 11).rotate(-40).map(thumb);
    hand = hand.united(thumb).simplified();
    p.setPen(pen(QColor(128, 80, 36), 1));
    p.setBrush(QColor(246, 206, 160));
    p.drawPath(hand);
    p.setPen(pen(QColor(196, 140, 90), 0.7));
    // The creases stand in the gaps between fingers: one finger ends at 6.2 and the next begins at
    // 6.4, hence 6.3. They carry the gaps on into the palm, so they must move with the fingers.
    for (double x : {6.3, 8.7, 11.1}) p.drawLine(QPointF(x, 6.5), QPointF(x, 9));
}

// All sizes follow from the radius, so the glass can be scaled freely. The handle starts 0.72 of
// the radius along both axes, about 1.02 radii from the centre, which is just at the rim. For
// radius 3.2 at (7, 7) it runs from about 9.3 to 12.3 on both axes, with a pen 2.4 wide.
void draw_magnifier(QPainter& p, const QPointF& centre, double radius)
{
    const QPointF handle_from = centre + QPointF(radius * 0.72, radius * 0.72);
    p.setPen(pen(QColor(120, 76, 30), radius * 0.75));
    p.drawLine(handle_from, handle_from + QPointF(radius * 0.95, radius * 0.95));
    p.setPen(pen(QColor(90, 90, 100), 1.1));
    p.setBrush(QColor(200, 224, 250));
    // The glass comes after the handle, to cover the cap that reaches inside the rim.
    p.drawEllipse(centre, radius, radius);
}

void draw_magnifier_all(QPainter& p)
{
    p.setPen(pen(outline_dark, 1.2));
    p.setBrush(Qt::NoBrush);
    // a and b are the outer edges of the frame and l the arm length, so the brackets reach from
    // 1.5 to 5 and from 11 to 14.5.
    const double a = 1.5, b = 14.5, l = 3.5;
    p.drawPolyline(poly({{a, a + l}, {a, a}, {a + l, a}}));
    p.drawPolyline(poly({{b - l, a}, {b, a}, {b, a + l}}));
    p.drawPolyline(poly({{a, b - l}, {a, b}, {a + l, b}}));
    p.drawPolyline(poly({{b - l, b}, {b, b}, {b, b - l}}));
    draw_magnifier(p, QPointF(7, 7), 3.2);
}

void draw_pad(QPainter& p)
{
    p.setPen(pen(copper_dark, 1));
    p.setBrush(copper);
    p.drawEllipse(QPointF(8, 8), 6.3, 6.3);
    // The hole is painted white, not cut out, so it stays white on a coloured background.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 2.4, 2.4);
}

void draw_power(QPainter& p)
{
    const QColor red(186, 30, 30);
    p.setPen(pen(red, 1.6));
    p.drawLine(QPointF(8, 4.5), QPointF(8, 13));
    p.setPen(pen(red, 2.2));
    p.drawLine(QPointF(3, 3.5), QPointF(13, 3.5));
    p.setPen(pen(outline_dark, 0.8));
    p.setBrush(Qt::white);
    // The circle is drawn last and covers the lower end of the stem.
    p.drawEllipse(QPointF(8, 13.5), 1.4, 1.4);
}

void draw_ruler(QPainter& p)
{
    // From here on the ruler is drawn lying flat round the origin. The turned axes need no
    // undoing, because paint gives each picture a painter of its own.
    p.translate(8, 8);
    p.rotate(-40);
    p.setPen(pen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(250, 212, 90));
    p.drawRect(QRectF(-8, -2.8, 16, 5.6));
    p.setPen(pen(QColor(90, 60, 10), 0.8));
    for (int i = 0; i < 7; ++i) {
        const double x = -6 + 2 * i;
        // Even ticks are 2.6 long and odd ones 1.5, so the long ones stand at x = -6, -2, 2 and 6.
        p.drawLine(QPointF(x, -2.8), QPointF(x, i % 2 ? -1.3 : -0.2));
    }
}

void draw_set_origin(QPainter& p)
{
    // Cross, ring and dot share the centre (8, 8), the middle of the picture; move them together.
    p.setPen(pen(outline_dark, 1));
    p.drawLine(QPointF(8, 1), QPointF(8, 15));
    p.drawLine(QPointF(1, 8), QPointF(15, 8));
    p.setPen(pen(QColor(200, 30, 30), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 4.5, 4.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(QPointF(8, 8), 1.3, 1.3);
}

void draw_wire(QPainter& p)
{
    const QColor green(20, 120, 40);
    p.setPen(pen(green, 1.6));
    // The segments run only across or down, and the dots below take the first and last points from
    // this list.
    const QPointF wire[] = {{2.5, 12.5}, {7.5, 12.5}, {7.5, 3.5}, {13.5, 3.5}};
    p.drawPolyline(wire, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawEllipse(wire[0], 1.8, 1.8);
    p.drawEllipse(wire[3], 1.8, 1.8);
}

// --- larger pictures ---

// A pin or port that leaves its node to the right; the other directions are turns of it.
void draw_pin_right(QPainter& p)
{
    // Everything is symmetrical about y = 24, the middle of the 48 x 48 picture, so that the
    // turned versions stay centred as well.
    p.setPen(pen(page_edge, 1));
    p.setBrush(QColor(236, 238, 242));
    p.drawRect(QRectF(32.5, 8.5, 12, 31));
    p.setPen(pen(QColor(150, 20, 20), 2));
    p.drawLine(QPointF(9, 24), QPointF(32.5, 24));
    p.setPen(pen(outline_dark, 1));
    p.setBrush(Qt::white);
    // The node circle reaches from x = 4 to 10 and is drawn last, hiding the start of the line at
    // x = 9.
    p.drawEllipse(QPointF(7, 24), 3, 3);
}

void draw_port_right(QPainter& p)
{
    p.setPen(pen(QColor(150, 20, 20), 2));
    p.drawLine(QPointF(9, 24), QPointF(16, 24));
    // The flag's point lies at (43, 24), level with the line, and its flat back at x = 16 is where
    // the line ends.
    const QPointF flag[] = {{16, 16.5}, {35, 16.5}, {43, 24}, {35, 31.5}, {16, 31.5}};
    p.setPen(pen(outline_dark, 1.5));
    p.setBrush(QColor(255, 244, 190));
    p.drawPolygon(flag, 5);
    p.setPen(pen(outline_dark, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(7, 24), 3, 3);
}

// angle: 0 right, -90 up (top), 90 down (bottom), 180 left.
QImage turned(int size, double angle, void (*draw)(QPainter&))
{
    // The painter's steps act on a point in reverse order: the picture's centre goes to the
    // origin, the turn happens there, and the centre goes back. With size 48 and angle 90 the node
    // at (7, 24) moves to (24, 7), so the pin hangs down from the top. Without the two moves the
    // picture would swing about its corner and out of the canvas.
    return paint(size, size, [&](QPainter& p) {
        p.translate(size / 2.0, size / 2.0);
        p.rotate(angle);
        p.translate(-size / 2.0, -size / 2.0);
        draw(p);
    });
}

void draw_page(QPainter& p, bool landscape)
{
    // The same 27 x 18 sheet lying or standing, centred in the 32 x 32 picture.
    const QRectF r = landscape ? QRectF(2.5, 7.5, 27, 18) : QRectF(7.5, 2.5, 18, 27);
    page_with_corner(p, r, 5);
    p.setPen(pen(QColor(160, 170, 190), 1));
    const double right = r.right() - 3;
    // The lines begin 8 below the top to clear the fold of 5, and stop before the last 2 units.
    // The upright page gets six, from 10.5 to 25.5, the lying one three, from 15.5 to 21.5.
    for (double y = r.top() + 8; y < r.bottom() - 2; y += 3)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(right, y));
}

void draw_glyph_cells(QPainter& p)
{
    p.setPen(pen(QColor(200, 205, 215), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 29, 29));
    // Five inner lines each way split the 29 units into six cells of about 4.83; the frame
    // supplies the outer lines, so i skips 0 and 6.
    for (int i = 1; i < 6; ++i) {
        p.drawLine(QPointF(1.5 + i * 29.0 / 6, 1.5), QPointF(1.5 + i * 29.0 / 6, 30.5));
        p.drawLine(QPointF(1.5, 1.5 + i * 29.0 / 6), QPointF(30.5, 1.5 + i * 29.0 / 6));
    }
}

void draw_mode_draw(QPainter& p)
{
    draw_glyph_cells(p);
    p.setPen(pen(Qt::black, 2.4));
    p.drawLine(QPointF(5, 26), QPointF(17, 14));
    // The pencil that draws the stroke.
    p.translate(17, 14);
    // In these axes the pencil is a simple row: tip from 0 to 3, shaft from 3 to 16, end piece
    // from 16 to 19. Its point at (0, 0) therefore touches the stroke at any angle chosen here.
    p.rotate(-45);
    p.setPen(pen(QColor(120, 80, 20), 1));
    p.setBrush(QColor(250, 200, 60));
    p.drawRect(QRectF(3, -3, 13, 6));
    p.setBrush(QColor(240, 210, 170));
    const QPointF tip[] = {{0, 0}, {3, -3}, {3, 3}};
    p.drawPolygon(tip, 3);
    p.setBrush(QColor(230, 120, 140));
    p.drawRect(QRectF(16, -3, 3, 6));
}

void draw_mode_erase(QPainter& p)
{
    draw_glyph_cells(p);
    p.setPen(pen(Qt::black, 2.4));
    p.drawLine(QPointF(5, 26), QPointF(11, 20));
    // The dotted line continues the solid one to (17, 14), the end of the stroke in
    // draw_mode_draw, so the two pictures show the same stroke. It needs its own QPen, as the
    // helper makes solid ones only.
    p.setPen(QPen(QColor(170, 170, 170), 1.4, Qt::DotLine));
    p.drawLine(QPointF(11, 20), QPointF(17, 14));
    p.translate(19, 15);
    p.rotate(-45);
    p.setPen(pen(QColor(110, 60, 70), 1));
    p.setBrush(QColor(240, 150, 165));
    p.drawRoundedRect(QRectF(-5, -5, 16, 10), 2, 2);
    p.setBrush(QColor(80, 110, 190));
    // The sleeve covers the last 6 of the eraser's 16 units and squares off the rounded corners at
    // that end.
    p.drawRect(QRectF(5, -5, 6, 10));
}

// The product's mark: a chip with its traces inside a rounded square.
void draw_emblem(QPainter& p, const QRectF& r, const QColor& ink, const QColor& back)
{
    // The mark is laid out on a 64 x 64 grid and scaled by the width alone, so r should be square.
    // Pen widths scale too: at 66 pixels a width of 3 becomes about 3.1. The save and restore let
    // the caller go on in its own coordinates.
    const double s = r.width();
    p.save();
    p.translate(r.topLeft());
    p.scale(s / 64.0, s / 64.0);
    // With a fully transparent back colour the plate is left out and only the ink is drawn, as
    // product_picture wants it.
    if (back.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(back);
        p.drawRoundedRect(QRectF(1, 1, 62, 62), 12, 12);
    }
    p.setPen(pen(ink, 3));
    p.setBrush(Qt::NoBrush);
    // The legs stop at the body's sides, x = 20 and x = 44, and the two upright ones at its top
    // and bottom, y = 14 and y = 50. Changing the body's rectangle means changing these too.
    for (double y : {22.0, 32.0, 42.0}) {
        p.drawLine(QPointF(9, y), QPointF(20, y));
        p.drawLine(QPointF(44, y), QPointF(55, y));
    }
    p.drawLine(QPointF(32, 14), QPointF(32, 6));
    p.drawLine(QPointF(32, 50), QPointF(32, 58));
    p.setBrush(ink);
    p.drawEllipse(QPointF(9, 22), 3, 3);
    p.drawEllipse(QPointF(55, 42), 3, 3);
    p.setPen(pen(ink, 3));
    // The body is only outlined, so the plate or the ground shows through it.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(20, 14, 24, 36), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(26, 20), 2.2, 2.2);
    p.restore();
}

// Sizes are in pixels, since point sizes would depend on the resolution Qt assumes. Where DejaVu
// Sans is not installed Qt picks another font, and the pictures with text come out different.
QFont font_px(int px, int weight, bool italic = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setWeight(weight);
    f.setItalic(italic);
    return f;
}

// Drawn in white on a transparent ground: it stands on the about box's banner.
QImage product_picture()
{
    return paint(400, 90, [](QPainter& p) {
        // The mark ends at x = 81, and the text boxes start to the right of it.
        draw_emblem(p, QRectF(15, 12, 66, 66), Qt::white, Qt::transparent);
        p.setPen(Qt::white);
        p.setFont(font_px(50, QFont::Bold));
        p.drawText(QRectF(96, 4, 300, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ostrel"));
        p.setFont(font_px(15, QFont::Normal));
        p.drawText(QRectF(99, 60, 300, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("schematics \u00b7 boards \u00b7 Gerber"));
    });
}

// A small board, drawn for the white canvas of the splash and the about box.
QImage logo_picture()
{
    return paint(300, 175, [](QPainter& p) {
        const QRectF board(12, 10, 276, 155);
        p.setPen(pen(board_green_dark, 3));
        p.setBrush(board_green);
        p.drawRoundedRect(board, 12, 12);
        p.setPen(pen(QColor(200, 200, 200), 1.5));
        p.setBrush(Qt::white);
        for (const QPointF c : {QPointF(30, 28), QPointF(270, 28), QPointF(30, 147), QPointF(270, 147)})
            p.drawEllipse(c, 6, 6);

        // Tracks first, then the copper they end on.
        p.setPen(pen(copper, 4));
        p.setBrush(Qt::NoBrush);
        // The inner end of each track is the tip of a chip leg: x = 110 or 190 at y = 65, 80 or
        // 95, and (150, 125) for the lower leg. The outer ends are the centres of the pads. A
        // change to either end has to be made in the lists below as well.
        const QVector<QPolygonF> tracks = {
            poly({{60, 50}, {95, 50}, {110, 65}}),
            poly({{60, 80}, {110, 80}}),
            poly({{60, 110}, {90, 110}, {110, 95}}),
            poly({{190, 65}, {210, 45}, {245, 45}}),
            poly({{190, 80}, {245, 80}}),
            poly({{190, 95}, {215, 120}, {245, 120}}),
            poly({{150, 125}, {150, 140}, {200, 140}}),
        };
        for (const QPolygonF& t : tracks) p.drawPolyline(t);

        p.setPen(pen(copper_dark, 1.5));
        p.setBrush(copper);
        for (const QPointF c : {QPointF(60, 50), QPointF(60, 80), QPointF(60, 110), QPointF(245, 45),
                                QPointF(245, 80), QPointF(245, 120)}) {
            p.drawEllipse(c, 7, 7);
        }
        // The end of the lower track gets a smaller disc than the pads, with the same pen and
        // brush.
        p.drawEllipse(QPointF(200, 140), 5, 5);
        p.setBrush(Qt::white);
        // The holes repeat the six pad centres and add the small disc. The dark copper pen is
        // still set, so each hole gets a rim.
        for (const QPointF c : {QPointF(60, 50), QPointF(60, 80), QPointF(60, 110), QPointF(245, 45),
                                QPointF(245, 80), QPointF(245, 120), QPointF(200, 140)}) {
            p.drawEllipse(c, 2.2, 2.2);
        }

        // The chip and its legs.
        p.setPen(pen(QColor(190, 190, 196), 3));
        // The legs go over the track ends, and the body then covers their inner ends at x = 120
        // and x = 180.
        for (double y : {65.0, 80.0, 95.0}) {
            p.drawLine(QPointF(110, y), QPointF(120, y));
            p.drawLine(QPointF(180, y), QPointF(190, y));
        }
        p.drawLine(QPointF(150, 115), QPointF(150, 125));
        p.setPen(pen(QColor(20, 20, 24), 2));
        p.setBrush(QColor(45, 45, 52));
        p.drawRoundedRect(QRectF(120, 50, 60, 65), 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(110, 110, 120));
        p.drawEllipse(QPointF(131, 61), 3.5, 3.5);

        p.setPen(Qt::white);
        p.setFont(font_px(16, QFont::Bold));
        p.drawText(QRectF(46, 128, 110, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("OSTREL"));
    });
}

// The maker's picture: the maker's name in white on the brand colour.
QImage maker_picture()
{
    // This picture does not go through paint, which would start from a transparent canvas; it is
    // filled first and so sets its own rendering hints.
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(brand);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(pen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    // The two strokes meet at (30, 68) and form the first letter; the text takes up the rest from
    // x = 52. All of it keeps well away from the corner pixel that sets the banner colour.
    p.drawLine(QPointF(16, 32), QPointF(30, 68));
    p.drawLine(QPointF(30, 68), QPointF(44, 32));
    p.setPen(Qt::white);
    p.setFont(font_px(38, QFont::Bold, true));
    p.drawText(QRectF(52, 20, 148, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("arno"));
    p.end();
    return image;
}

// Writes one picture and reports success. The format is passed on explicitly, not left to the file
// name. A failure is printed with its path and Qt's reason, and the caller decides whether to go
// on.
bool save(const QImage& image, const QString& dir, const QString& name, const char* format = "PNG")
{
    const QString path = dir + QLatin1Char('/') + name;
    QImageWriter writer(path, format);
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which chooses its platform while being constructed.
    // A value already set by the user is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed although no window opens: drawing text uses the font system that QGuiApplication sets
    // up.
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources");
    // Creates missing parent directories too and accepts one that already exists.
    QDir().mkpath(dir);

    struct small_icon
    {
        const char* name;
        // A std::function, since the table mixes plain drawing functions with lambdas that supply
        // the cursor colours.
        std::function<void(QPainter&)> draw;
    };
    const small_icon small[] = {
        {"board", draw_board},
        {"chip", draw_chip},
        {"cursor_blue", [](QPainter& p) { draw_cursor(p, QColor(58, 111, 216), QColor(16, 40, 100)); }},
        {"cursor_red", [](QPainter& p) { draw_cursor(p, QColor(216, 58, 58), QColor(100, 16, 16)); }},
        {"draw_circle", draw_circle_tool},
        {"draw_polygon", draw_polygon_tool},
        {"draw_polyline", draw_polyline_tool},
        {"draw_rect", draw_rect_tool},
        {"drc", draw_drc},
        {"grid", draw_grid},
        {"ground_plane", draw_ground_plane},
        {"hand", draw_hand},
        {"magnifier_all", draw_magnifier_all},
        {"pad", draw_pad},
        {"power", draw_power},
        {"ruler", draw_ruler},
        {"schematic", draw_schematic},
        {"set_origin", draw_set_origin},
        {"wire", draw_wire},
    };
    bool ok = true;
    // The result is gathered with &=, which still evaluates its right side after a failure, so one
    // file that can't be written doesn't keep the others from being made.
    for (const small_icon& icon : small)
        ok &= save(paint(16, 16, icon.draw), dir, QLatin1String(icon.name) + QStringLiteral(".png"));

    struct turn
    {
        const char* suffix;
        double angle;
    };
    // The suffix names the side the pin or port points to, and the angle turns the right-hand
    // drawing there. For t, -90 takes the node from (7, 24) to (24, 41), with the pin rising from
    // it. Each entry yields two files, such as pin_t.png and port_t.png.
    const turn turns[] = {{"t", -90}, {"b", 90}, {"l", 180}, {"r", 0}};
    for (const turn& t : turns) {
        ok &= save(turned(48, t.angle, draw_pin_right), dir,
                   QStringLiteral("pin_%1.png").arg(QLatin1String(t.suffix)));
        ok &= save(turned(48, t.angle, draw_port_right), dir,
                   QStringLiteral("port_%1.png").arg(QLatin1String(t.suffix)));
    }

    // The lambdas fix the orientation, as paint calls its drawing with the painter alone.
    ok &= save(paint(32, 32, [](QPainter& p) { draw_page(p, true); }), dir, QStringLiteral("landscape.png"));
    ok &= save(paint(32, 32, [](QPainter& p) { draw_page(p, false); }), dir, QStringLiteral("portrait.png"));
    ok &= save(paint(32, 32, draw_mode_draw), dir, QStringLiteral("mode_draw.png"));
    ok &= save(paint(32, 32, draw_mode_erase), dir, QStringLiteral("mode_erase.png"));

    ok &= save(product_picture(), dir, QStringLiteral("ostrel.png"));
    ok &= save(logo_picture(), dir, QStringLiteral("ostrel_logo.png"));
    ok &= save(maker_picture(), dir, QStringLiteral("varno.png"));

    // At 64 x 64 the mark is drawn at its natural scale, here with the brand plate, because white
    // ink alone would vanish on a light background.
    const QImage window_icon =
        paint(64, 64, [](QPainter& p) { draw_emblem(p, QRectF(0, 0, 64, 64), Qt::white, brand); });
    // This format comes from a Qt image plugin; if it is not available, the write fails and is
    // reported like the others.
    ok &= save(window_icon, dir, QStringLiteral("Ostrel.ico"), "ico");
    // A single failed file is enough for exit status 1, so a calling script can notice it.
    return ok ? 0 : 1;
}
