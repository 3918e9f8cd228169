// Bounds, text anchors, moves, quarter turns and mirrors of every kind of object. The
// bounds drive culling, repaints of changed areas, rectangle selection, zoom to fit and
// the quick rejection of far-apart copper pairs, and their off-by-one conventions differ
// by kind on purpose (a wire ends at x1 + trunc(dx + pw) - 1, a polyline grows by half
// its pen on both sides): stored documents and the clearance checks rely on them.
// Rectangles are Qt's, with inclusive corners; unions ignore null rectangles and order
// inverted corners, so a zero-width rectangle still widens a union along its other side.
#include "model/object_data.h"

#include "model/component.h"
#include "model/document_data.h"
#include "model/settings_table.h"
#include "model/gates.h"
#include "model/node_data.h"
#include "model/scene_index.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Geometry never leaves this range, however wild a record is: sizes and unions of the
// results then never overflow. The scene itself spans +-2,000,000.
constexpr qint64 coordinate_limit = 1000000000;

qint32 clamp_coordinate(qint64 v)
{
    return qint32(std::clamp(v, -coordinate_limit, coordinate_limit));
}

// A real length to an integer, toward zero; not-a-number reads 0.
qint64 trunc_length(double v)
{
    if (!(v == v)) return 0;
    const double limit = double(coordinate_limit) * 4;
    return qint64(std::clamp(v, -limit, limit));
}

QRect corners(qint64 x1, qint64 y1, qint64 x2, qint64 y2)
{
    return QRect(QPoint(clamp_coordinate(x1), clamp_coordinate(y1)),
                 QPoint(clamp_coordinate(x2), clamp_coordinate(y2)));
}

// What the bounds of texts and pins read from the document the object stands in.
struct document_layout
{
    bool schematic = false;               // texts laid out as on a sheet
    quint8 file_kind = FILE_NONE;         // a file_type_code
    const myComponent* library = nullptr; // the part of a symbol or footprint file

    document_layout(const document_data* document, quint8 kind)
        : schematic(document && document->is_schematic), file_kind(kind),
          library(document ? document->library_component : nullptr)
    {
    }
};

bool schematic_document(const document_data* document)
{
    return document && document->is_schematic;
}

// Position of a letter in a four-letter column order, -1 for any other letter.
int letter_column(char letter, const char (&order)[5])
{
    for (int i = 0; i < 4; ++i)
        if (order[i] == letter) return i;
    return -1;
}

struct corner_offsets
{
    qint32 x1, y1, x2, y2; // relative to the node, as listed: not ordered
};

// The pin line by pin_shape (rows) and letter (columns 'R', 'L', 'T', 'B'). Shape None
// draws no line and adds nothing.
constexpr char pin_letters[5] = "RLTB";
constexpr bool pin_shape_has_line[5] = {false, true, true, true, true};
constexpr corner_offsets pin_line_rects[5][4] = {
    {},
    // Line
    {{0, 0, 19999, -1}, {-20000, 0, -1, -1}, {0, -20000, -1, -1}, {0, 0, -1, 19999}},
    // Clock
    {{0, -4000, 23999, 3999}, {-24000, -4000, -1, 3999}, {-4000, -24000, 3999, -1}, {-4000, 0, 3999, 23999}},
    // Dot
    {{0, -2500, 19999, 2499}, {-20000, -2500, -1, 2499}, {-2500, -20000, 2499, -1}, {-2500, 0, 2499, 19999}},
    // Dot Clock
    {{0, -4000, 23999, 3999}, {-24000, -4000, -1, 3999}, {-4000, -24000, 3999, -1}, {-4000, 0, 3999, 23999}},
};

// A power symbol extends down for 'L', right for 'B', up for 'R' and left for 'T':
// the symbol by power_shape (rows) and letter (columns 'L', 'B', 'R', 'T').
constexpr char power_letters[5] = "LBRT";
constexpr corner_offsets power_rects[5][4] = {
    // Power Ground
    {{-6000, 0, 6000, 6500}, {0, -6000, 6500, 6000}, {-6000, 0, 6000, -6500}, {0, -6000, -6500, 6000}},
    // Signal Ground
    {{-4500, 0, 4500, 7000}, {0, -4500, 7000, 4500}, {-4500, 0, 4500, -7000}, {0, -4500, -7000, 4500}},
    // Earth Ground
    {{-8000, 0, 6000, 6500}, {0, -8000, 6500, 6000}, {-8000, 0, 6000, -6500}, {0, -8000, -6500, 6000}},
    // Circle Power
    {{-2000, 0, 2000, 7000}, {0, -2000, 7000, 2000}, {-2000, 0, 2000, -7000}, {0, -2000, -7000, 2000}},
    // Bar Power
    {{-5000, 0, 5000, 5000}, {0, -5000, 5000, 5000}, {-5000, 0, 5000, -5000}, {0, -5000, -5000, 5000}},
};

// Where a label's layout starts: the node plus (dx, dy), plus the label's width (or
// half width) times (wx, wy), plus the text shift f x 720 times (fx, fy).
struct anchor_rule
{
    qint32 dx, dy;
    qint8 wx, wy;
    qint8 fx, fy;
};

// Columns 'R', 'L', 'T', 'B'. Vertical texts read upwards, so a label below its node
// starts its width further down.
constexpr anchor_rule pin_number_anchors[4] = {
    {0, -2000, 0, 0, 0, 0}, {0, -2000, -1, 0, 0, 0}, {-2000, 0, 0, 0, 0, 0}, {-2000, 0, 0, 1, 0, 0}};
constexpr anchor_rule pin_name_anchors[4] = {{25000, 2500, 0, 0, 0, 0},
                                             {-25000, 2500, -1, 0, 0, 0},
                                             {2500, -25000, 0, 0, 0, 0},
                                             {2500, 25000, 0, 1, 0, 0}};
constexpr anchor_rule port_name_anchors[4] = {{7500, 2500, 0, 0, 0, 0},
                                              {-7500, 2500, -1, 0, 0, 0},
                                              {2500, -7500, 0, 0, 0, 0},
                                              {2500, 7500, 0, 1, 0, 0}};
// Columns 'L', 'B', 'R', 'T'; centred on the symbol's axis by half the name's width.
constexpr anchor_rule power_name_anchors[4] = {
    {0, 15000, -1, 0, 0, 0}, {15000, 0, 0, 1, 0, 0}, {0, -15000, -1, 0, 0, 1}, {-15000, 0, 0, 1, 1, 0}};

// Another letter leaves the label on the node.
QPoint anchored(const anchor_rule* rules, int column, QPoint at, qint64 width, qint64 shift)
{
    if (column < 0) return at;
    const anchor_rule& r = rules[column];
    return QPoint(clamp_coordinate(at.x() + qint64(r.dx) + r.wx * width + r.fx * shift),
                  clamp_coordinate(at.y() + qint64(r.dy) + r.wy * width + r.fy * shift));
}

QRect offset_rect(const corner_offsets& c, QPoint at)
{
    return corners(qint64(at.x()) + c.x1, qint64(at.y()) + c.y1, qint64(at.x()) + c.x2,
                   qint64(at.y()) + c.y2);
}

// The box of every terminal's own mark around its node.
QRect node_mark(QPoint at)
{
    return corners(qint64(at.x()) - 1000, qint64(at.y()) - 1000, qint64(at.x()) + 999, qint64(at.y()) + 999);
}

// The box of count points (at least one), grown on every side.
QRect points_box(const QPoint* points, int count, qint64 grow)
{
    qint32 min_x = points[0].x(), max_x = min_x;
    qint32 min_y = points[0].y(), max_y = min_y;
    for (const QPoint* p = points; p != points + count; ++p) {
        min_x = std::min(min_x, p->x());
        max_x = std::max(max_x, p->x());
        min_y = std::min(min_y, p->y());
        max_y = std::max(max_y, p->y());
    }
    return corners(min_x - grow, min_y - grow, max_x + grow, max_y + grow);
}

// The quarter turns of a position letter.
struct letter_turn
{
    char from, clockwise, anticlockwise;
};

constexpr letter_turn letter_turns[] = {
    {'L', 'T', 'B'},
    {'T', 'R', 'L'},
    {'R', 'B', 'T'},
    {'B', 'L', 'R'},
};

char turned(char letter, bool clockwise)
{
    for (const letter_turn& t : letter_turns)
        if (t.from == letter) return clockwise ? t.clockwise : t.anticlockwise;
    return letter;
}

char swapped(char letter, char a, char b)
{
    if (letter == a) return b;
    if (letter == b) return a;
    return letter;
}

bool horizontal_letter(char letter)
{
    return letter == 'L' || letter == 'R';
}

bool vertical_letter(char letter)
{
    return letter == 'T' || letter == 'B';
}

} // namespace

QPoint rotate_point_90(qint32 x, qint32 y, qint32 cx, qint32 cy, bool clockwise)
{
    if (clockwise)
        return QPoint(clamp_coordinate(qint64(cx) + cy - y), clamp_coordinate(qint64(x) + cy - cx));
    return QPoint(clamp_coordinate(qint64(y) + cx - cy), clamp_coordinate(qint64(cx) + cy - x));
}

QPoint mirror_point(qint32 x, qint32 y, qint32 cx, qint32 cy, bool horizontal)
{
    if (horizontal) return QPoint(clamp_coordinate(2 * qint64(cx) - x), y);
    return QPoint(x, clamp_coordinate(2 * qint64(cy) - y));
}

qint32 round_to_int(double value)
{
    if (!(value == value)) return 0;
    const double magnitude = std::min(std::trunc(std::fabs(value) + 0.05), 2147483647.0);
    return value < 0 ? -qint32(magnitude) : qint32(magnitude);
}

QRect object_data::text_margin_rect(qint32 x1, qint32 y1, qint32 x2, qint32 y2) const
{
    const qint64 m = trunc_length(font_height * 60 * (bold ? 1.3 : 0.9));
    return corners(x1 - m, y1 - m, x2 + m, y2 + m);
}

namespace {

// The box of a text laid out at an origin with the object's settings, grown by its margin.
QRect text_box_at(const object_data& o, const QRect& layout_box, QPoint origin)
{
    return o.text_margin_rect(clamp_coordinate(qint64(origin.x()) + layout_box.left()),
                              clamp_coordinate(qint64(origin.y()) + layout_box.top()),
                              clamp_coordinate(qint64(origin.x()) + layout_box.right()),
                              clamp_coordinate(qint64(origin.y()) + layout_box.bottom()));
}

QRect text_box_at(const object_data& o, const QString& s, QPoint origin, bool schematic)
{
    return text_box_at(o, o.text_bounds(s, schematic), origin);
}

// Texts, idents and values: an ident or value takes its text (and on boards an ident its
// size) first; an empty text has null bounds and keeps its origin.
void update_text_bounds(object_data& o, const document_layout& doc)
{
    const bool schematic = doc.schematic;
    if (o.type == OBJ_IDENT) {
        // pcb_ident_height is a 32-bit setting; a font height outside 1..127 would turn
        // the text over or wrap it.
        if (!schematic) o.font_height = qint8(std::clamp(pcb_ident_height, 1, 127));
        if (o.owner) {
            o.text = o.owner->name;
            if (o.owner->partcount > 1) o.text += gate_letter(o.owner->part);
        } else {
            // Only symbol and footprint files have a library component; an ownerless
            // ident elsewhere has no text.
            const myComponent* library = doc.library;
            o.text = library ? library->name : QString();
        }
    } else if (o.type == OBJ_VALUE) {
        const myComponent* source = o.owner ? o.owner : doc.library;
        o.text = source ? source->value : QString();
    }
    if (o.text.isEmpty()) {
        o.bounds = null_rect();
        return;
    }
    const QRect box = o.text_bounds(o.text, schematic);
    o.text_origin = o.point1;
    if (schematic) {
        // 'B' puts the text below its anchor and 'L' to its left.
        if (o.textposition == 'B')
            o.text_origin.ry() = clamp_coordinate(qint64(o.point1.y()) + box.bottom() - box.top() + 1);
        if (o.textposition == 'L')
            o.text_origin.rx() = clamp_coordinate(qint64(o.point1.x()) - (box.right() - box.left()) - 1);
    }
    o.bounds = text_box_at(o, box, o.text_origin);
}

// Pins, and the partpins of the symbol being edited: the mark, the line, and the number
// and name when the component shows them.
void update_pin_bounds(object_data& o, const document_layout& doc)
{
    if (o.type == OBJ_PARTPIN && doc.file_kind != FILE_SYMBOL) {
        o.bounds = null_rect();
        return;
    }
    if (o.type == OBJ_PIN && !o.node1) {
        o.bounds = null_rect();
        return;
    }
    const QPoint at = o.type == OBJ_PIN ? o.node1->point : o.point1;
    QRect box = node_mark(at);
    const int column = letter_column(o.textposition, pin_letters);
    if (o.shape >= 0 && o.shape < 5 && pin_shape_has_line[o.shape] && column >= 0)
        box |= offset_rect(pin_line_rects[o.shape][column], at);

    // A pin without a component to say what is shown shows neither number nor name.
    // A text not shown has no origin: the bounds and origins follow from the fields
    // alone, so that hiding a number again (an undo) gives back the record it was.
    const myComponent* flags = doc.file_kind == FILE_SYMBOL ? doc.library : o.owner;
    o.number_origin = QPoint();
    o.text_origin = QPoint();
    if (flags && flags->pinnumbervisible) {
        const QString number = QString::number(o.number);
        o.number_origin = anchored(pin_number_anchors, column, at, o.text_width(number), 0);
        box |= text_box_at(o, number, o.number_origin, doc.schematic);
    }
    if (flags && flags->pinnamevisible && !o.text.isEmpty()) {
        o.text_origin = anchored(pin_name_anchors, column, at, o.text_width(o.text), 0);
        box |= text_box_at(o, o.text, o.text_origin, doc.schematic);
    }
    o.bounds = box;
}

void update_port_bounds(object_data& o)
{
    const QPoint at = o.node1->point;
    o.port_outline(at.x(), at.y());
    o.bounds = node_mark(at) | points_box(port_outline_points, 6, 0);
    o.text_origin =
        anchored(port_name_anchors, letter_column(o.textposition, pin_letters), at, o.text_width(o.text), 0);
}

void update_power_bounds(object_data& o, const document_layout& doc)
{
    const QPoint at = o.node1->point;
    QRect box = node_mark(at);
    const int column = letter_column(o.textposition, power_letters);
    if (o.shape >= 0 && o.shape < 5 && column >= 0) box |= offset_rect(power_rects[o.shape][column], at);
    o.text_origin = QPoint(); // none while the name is hidden, as for pins
    if (o.fillpolygon) {      // the name is shown
        const qint64 half_width = o.text_width(o.text) / 2;
        o.text_origin = anchored(power_name_anchors, column, at, half_width, qint64(o.font_height) * 720);
        box |= text_box_at(o, o.text, o.text_origin, doc.schematic);
    }
    o.bounds = box;
}

} // namespace

QRect object_data::extent() const
{
    if (type != OBJ_WIRE || bounds == null_rect()) return bounds;
    const auto [x_lo, x_hi] = std::minmax({bounds.left(), bounds.right(), point1.x(), point2.x()});
    const auto [y_lo, y_hi] = std::minmax({bounds.top(), bounds.bottom(), point1.y(), point2.y()});
    return QRect(QPoint(x_lo, y_lo), QPoint(x_hi, y_hi));
}

QRect wire_bounds(QPoint a, QPoint b, double pw)
{
    const qint64 x_min = std::min(a.x(), b.x()), x_max = std::max(a.x(), b.x());
    const qint64 y_min = std::min(a.y(), b.y()), y_max = std::max(a.y(), b.y());
    const qint64 x1 = trunc_length(double(x_min) - pw / 2);
    const qint64 y1 = trunc_length(double(y_min) - pw / 2);
    return corners(x1, y1, x1 + trunc_length(double(x_max - x_min) + pw) - 1,
                   y1 + trunc_length(double(y_max - y_min) + pw) - 1);
}

void object_data::update_bounds(const document_data* document, quint8 file_kind)
{
    update_own_bounds(document, file_kind);
    if (owner) owner->update_bounds();
}

void object_data::update_own_bounds(const document_data* document, quint8 file_kind)
{
    const document_layout doc(document, file_kind);
    const double pw = penwidth;
    switch (type) {
    case OBJ_WIRE: {
        if (!node1 || !node2) {
            bounds = null_rect();
            break;
        }
        point1 = node1->point;
        point2 = node2->point;
        bounds = wire_bounds(point1, point2, pw);
        break;
    }
    case OBJ_POLYLINE:
    case OBJ_POLYGON:
    case OBJ_GROUNDPLANE: {
        if (points.isEmpty()) {
            bounds = null_rect();
            break;
        }
        // A filled polygon is drawn without its pen around it. For a ground plane pw is
        // the spacing it keeps.
        const bool grown = type == OBJ_POLYLINE || !fillpolygon;
        bounds = points_box(points.constData(), points.size(), grown ? trunc_length(0.5 * pw) : 0);
        break;
    }
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE: {
        const qint64 g = trunc_length(pw / 2);
        bounds = corners(point1.x() - g, point1.y() - g, qint64(point1.x()) + width + g - 1,
                         qint64(point1.y()) + height + g - 1);
        break;
    }
    case OBJ_TEXT:
    case OBJ_IDENT:
    case OBJ_VALUE:
        update_text_bounds(*this, doc);
        break;
    case OBJ_PIN:
    case OBJ_PARTPIN:
        update_pin_bounds(*this, doc);
        break;
    case OBJ_PAD:
    case OBJ_VIA: {
        if (!node1) {
            bounds = null_rect();
            break;
        }
        const qint64 x = node1->point.x(), y = node1->point.y();
        const qint64 left = x - width / 2, top = y - height / 2;
        bounds = corners(left, top, left + width - 1, top + height - 1);
        if (layerfrom != layerto) { // drilled through: the hole may be the larger
            const qint64 d_left = x - drill / 2, d_top = y - drill / 2;
            bounds |= corners(d_left, d_top, d_left + drill - 1, d_top + drill - 1);
        }
        break;
    }
    case OBJ_PORT:
        if (node1)
            update_port_bounds(*this);
        else
            bounds = null_rect();
        break;
    case OBJ_POWER:
        if (node1)
            update_power_bounds(*this, doc);
        else
            bounds = null_rect();
        break;
    default:
        break; // the edge being node-edited and unknown kinds keep their bounds
    }
    if (index_link.index) index_link.index->bounds_changed(this);
}

void object_data::move(qint32 dx, qint32 dy)
{
    const QPoint d(dx, dy);
    point1 += d;
    point2 += d;
    for (QPoint& p : points) p += d;
}

void object_data::rotate(qint32 cx, qint32 cy, bool clockwise, const document_data* document)
{
    const auto r = [&](QPoint p) { return rotate_point_90(p.x(), p.y(), cx, cy, clockwise); };
    switch (type) {
    case OBJ_POLYLINE:
    case OBJ_POLYGON:
    case OBJ_GROUNDPLANE:
        for (QPoint& p : points) p = r(p);
        break;
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE:
        // The turned corner is a corner of the turned box; step to its top left.
        point1 = r(point1);
        if (clockwise)
            point1.rx() -= height;
        else
            point1.ry() -= width;
        std::swap(width, height);
        break;
    case OBJ_PAD:
        std::swap(width, height);
        break;
    case OBJ_PARTPIN:
        // A partpin has no node that the caller could turn; it turns its own position,
        // so that the pins of every gate stay with the symbol.
        point1 = r(point1);
        textposition = turned(textposition, clockwise);
        break;
    case OBJ_PIN:
    case OBJ_PORT:
    case OBJ_POWER:
        textposition = turned(textposition, clockwise);
        break;
    case OBJ_TEXT:
    case OBJ_IDENT:
    case OBJ_VALUE: {
        const char before = textposition;
        point1 = r(point1);
        textposition = turned(before, clockwise);
        // Schematic text only lies horizontal or vertical reading upwards; the shift
        // keeps the turned text where the turned box of the old one was.
        if (schematic_document(document)) {
            const qint32 shift = font_height * 720;
            if (clockwise && horizontal_letter(before)) point1.rx() += shift;
            if (!clockwise && vertical_letter(before)) point1.ry() += shift;
        }
        break;
    }
    default:
        break; // wires and vias stand on nodes, which the caller turns
    }
}

void object_data::mirror(qint32 cx, qint32 cy, bool horizontal, const document_data* document)
{
    const auto m = [&](QPoint p) { return mirror_point(p.x(), p.y(), cx, cy, horizontal); };
    switch (type) {
    case OBJ_POLYLINE:
    case OBJ_POLYGON:
    case OBJ_GROUNDPLANE:
        for (QPoint& p : points) p = m(p);
        break;
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE:
        point1 = m(point1);
        if (horizontal)
            point1.rx() -= width;
        else
            point1.ry() -= height;
        break;
    case OBJ_PARTPIN:
        point1 = m(point1); // as for rotation: no node carries it
        textposition = horizontal ? swapped(textposition, 'L', 'R') : swapped(textposition, 'T', 'B');
        break;
    case OBJ_PIN:
    case OBJ_PORT:
        textposition = horizontal ? swapped(textposition, 'L', 'R') : swapped(textposition, 'T', 'B');
        break;
    case OBJ_POWER:
        // A power symbol's letter is not the direction it points ('L' points down, 'R'
        // up, 'T' left, 'B' right): a left-right mirror swaps 'T' and 'B' and leaves a
        // ground symbol pointing down; a top-bottom mirror swaps 'L' and 'R'.
        textposition = horizontal ? swapped(textposition, 'T', 'B') : swapped(textposition, 'L', 'R');
        break;
    case OBJ_TEXT:
    case OBJ_IDENT:
    case OBJ_VALUE:
        point1 = m(point1);
        if (!schematic_document(document)) {
            textmirror ^= 1;
        } else {
            const qint32 shift = font_height * 720;
            if (horizontal) {
                textposition = swapped(textposition, 'L', 'R');
                if (vertical_letter(textposition)) point1.rx() += shift;
            } else {
                textposition = swapped(textposition, 'T', 'B');
                if (horizontal_letter(textposition)) point1.ry() += shift;
            }
        }
        break;
    default:
        break; // wires, pads and vias stand on nodes, which the caller mirrors
    }
}

void object_data::ellipse_points(QVector<QPoint>& polygon) const
{
    polygon.clear();
    const qint32 hw = width / 2, hh = height / 2;
    QPoint centre = point1 + QPoint(hw, hh);
    if (type == OBJ_PAD || type == OBJ_VIA) centre = node1 ? node1->point : point1;

    // Finer outlines for larger shapes. The angle step is a whole number of degrees, so
    // the finest outline has 180 points (a step of 2), not 144.
    const int steps = width <= 20000 && height <= 20000 ? 36 : width <= 40000 && height <= 40000 ? 72 : 144;
    const int step = 360 / steps;
    polygon.reserve(360 / step);
    // Single precision throughout, as the outline has always been computed: the angle,
    // its cosine and sine, the half sizes and the centre.
    const float fhw = float(hw), fhh = float(hh);
    const float fcx = float(centre.x()), fcy = float(centre.y());
    const auto to_int = [](float v) { return clamp_coordinate(qint64(std::clamp(v, -4e9f, 4e9f))); };
    for (int a = 0; a < 360; a += step) {
        const float radians = float(a * M_PI / 180.0);
        const float c = std::cos(radians), s = std::sin(radians);
        polygon.append(QPoint(to_int(c * fhw + fcx), to_int(s * fhh + fcy)));
    }
}

void myComponent::move(qint32 dx, qint32 dy)
{
    anchorpoint += QPoint(dx, dy);
    for (object_data* o : objects) o->move(dx, dy);
}
