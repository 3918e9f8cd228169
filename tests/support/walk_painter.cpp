/*
 * Paints a whole document by one plain walk, counts the pixels in which two pictures differ, and
 * can put that walk in place of the views' own painter. The walk takes the layers in a fixed
 * order, then the terminals or junctions, then the selection and a running paste, so later steps
 * cover earlier ones. The helpers pass colours on through the shared paint_pen and paint_brush, so
 * a colour has to be set before an object is painted. Points are mapped by the matrix handed
 * along, with the painter's own transformation off.
 */
#include "support/walk_painter.h"

#include "editor/view.h"
#include "model/component.h"
#include "model/document_data.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/paint_context.h"
#include "model/paint_state.h"
#include "model/scene.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ostrel_test {

namespace {

// The program's drawing rules, written out again here from what the screen shows
// (layer order, colours, highlight, copper mixing, the one-pixel dot of a tiny object),
// so that the reference shares nothing with the passes but the object painter.
constexpr quint8 sheet_layers[] = {LAYER_WIRE, LAYER_FRAME, LAYER_NORMAL};
constexpr quint8 board_layers[] = {LAYER_HELP,       LAYER_PASTE_BOTTOM, LAYER_SILK_BOTTOM, LAYER_MASK_BOTTOM,
                                   LAYER_COPPER_BOTTOM, LAYER_COPPER_TOP, LAYER_MASK_TOP,  LAYER_SILK_TOP,
                                   LAYER_PASTE_TOP,  LAYER_BOARD};
// A percentage for QColor::lighter: 150 raises the brightness by half.
constexpr int lighter_by = 150;

bool is_terminal(const object_data* o)
{
    return o->type == OBJ_PAD || o->type == OBJ_VIA;
}

// The colour stays in the shared pen and brush until the next call; as_dot reads it back from the
// pen.
void colours(const QColor& c)
{
    paint_pen.setColor(c);
    paint_brush.setColor(c);
}

// A line or text less than a pixel each way on a raster device is shown as the pixel at
// the centre of its box.
bool as_dot(QPainter* painter, const QTransform* matrix, const object_data* o)
{
    if (!myGraphicsScene::small_objects_as_dots || o->moving) return false;
    if (o->type == OBJ_ELLIPSE || o->type == OBJ_RECTANGLE || is_terminal(o) || o->type == OBJ_GROUNDPLANE)
        return false;
    const QRect& b = o->bounds;
    if (b.left() > b.right() || b.top() > b.bottom()) return false;
    // Beyond translation and scaling, m11 and m22 alone no longer give the size on screen, so such
    // a matrix gets the full painting.
    if (matrix->type() > QTransform::TxScale || !painter->paintEngine() ||
        painter->paintEngine()->type() != QPaintEngine::Raster)
        return false;
    // Both sides must be under a pixel: at a scale of 0.0002 a box 4000 by 4000 measures 0.8 and
    // becomes a dot, while one 6000 wide measures 1.2 and is painted in full.
    if (double(b.width()) * std::fabs(matrix->m11()) >= 1.0 || double(b.height()) * std::fabs(matrix->m22()) >= 1.0)
        return false;
    // QRectF keeps the half unit that QRect::center would round away, and floor puts -0.3 in pixel
    // -1 where a plain cast would give 0.
    const QPointF centre = matrix->map(QPointF(QRectF(b).center()));
    painter->fillRect(QRect(int(std::floor(centre.x())), int(std::floor(centre.y())), 1, 1), paint_pen.color());
    return true;
}

// Expects the plain colour to be set already and puts it back after a marked object, so the next
// object in the list does not inherit the lighter one.
void draw(QPainter* painter, const QTransform* matrix, const paint_state& state, const object_data* o,
          const QColor& colour, bool highlight)
{
    const bool lighter = highlight && o->marked;
    if (lighter) colours(colour.lighter(lighter_by));
    if (!as_dot(painter, matrix, o)) o->paint(painter, matrix, state);
    if (lighter) colours(colour);
}

// Differing layer ends make a pad a through pad; a pad on one layer that is neither copper side
// falls through to the via colour.
const QColor& terminal_colour(const object_data* t)
{
    if (t->type == OBJ_PAD) {
        if (t->layerfrom != t->layerto) return colour_table[COLOUR_PAD_THROUGH].colour;
        if (t->layerfrom == LAYER_COPPER_TOP) return colour_table[COLOUR_PAD_TOP].colour;
        if (t->layerfrom == LAYER_COPPER_BOTTOM) return colour_table[COLOUR_PAD_BOTTOM].colour;
    }
    return colour_table[COLOUR_VIA].colour;
}

// Only layerfrom decides the layer here. Terminals have their own pass, and selected objects are
// left for the end of walk_document, where they lie on top.
void draw_layer_objects(QPainter* painter, const QTransform* matrix, const paint_state& state, quint8 layer,
                        bool highlight)
{
    const QColor& colour = layer_table[layer].colour;
    colours(colour);
    for (const object_data* o : state.document->scene->objects())
        if (!is_terminal(o) && o->layerfrom == layer && !o->selected) draw(painter, matrix, state, o, colour, highlight);
}

// A copper layer over what lies below, mixed by exclusion, painted whole onto an image
// of the viewport's size.
void mix_copper_layer(QPainter* painter, const QTransform* matrix, const paint_state& state, quint8 layer)
{
    QImage layer_image(painter->viewport().size(), QImage::Format_ARGB32_Premultiplied);
    // An empty viewport gives a null image, on which no painter can be opened.
    if (layer_image.isNull()) return;
    layer_image.fill(Qt::transparent);
    {
        // The block ends this painter before the image is read below. A new painter starts with
        // its own default hints, so the same ones are switched off again.
        QPainter p(&layer_image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform |
                             QPainter::RenderHint(0x08),
                         false);
        draw_layer_objects(&p, matrix, state, layer, state.net_highlight);
    }
    // Where the colours are all 0 or 255 in every channel the raster engine mixes by xor,
    // which is what exclusion means there (its own rounding misses by a level or two).
    auto pure = [](const QColor& c) {
        const QRgb v = c.rgba();
        return qAlpha(v) == 0xff && (qRed(v) == 0 || qRed(v) == 0xff) && (qGreen(v) == 0 || qGreen(v) == 0xff) &&
               (qBlue(v) == 0 || qBlue(v) == 0xff);
    };
    const QColor& colour = layer_table[layer].colour;
    // With the highlight on, the image also holds the lighter colour, so both must be pure. Pure
    // red lightened turns pink, with green and blue about half way, and then exclusion is used.
    const bool by_xor = painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster &&
                        pure(colour) && (!state.net_highlight || pure(colour.lighter(lighter_by)));
    painter->save();
    // Either mode leaves the picture below unchanged where the layer image is transparent. Where
    // both have a channel at 255 the result is 0; where only one has, it is 255.
    painter->setCompositionMode(by_xor ? QPainter::RasterOp_SourceXorDestination
                                       : QPainter::CompositionMode_Exclusion);
    painter->drawImage(0, 0, layer_image);
    painter->restore();
}

// A layer of 0 or more paints the terminals found on that layer in its colour; a negative one
// paints every unselected terminal once, in its own colour.
void draw_terminals(QPainter* painter, const QTransform* matrix, const paint_state& state, int layer)
{
    for (const node_data* n : state.document->nodes) {
        const object_data* t = n->terminal;
        if (!t || t->selected) continue;
        QColor colour;
        if (layer >= 0) {
            if (!t->on_layers(qint8(layer), qint8(layer))) continue;
            colour = layer_table[layer].colour;
        } else {
            colour = terminal_colour(t);
        }
        // Set anew for each terminal, so no lighter colour has to be undone afterwards.
        colours(state.net_highlight && t->marked ? colour.lighter(lighter_by) : colour);
        t->paint(painter, matrix, state);
    }
}

void draw_holes(QPainter* painter, const QTransform* matrix, const paint_state& state)
{
    // Holes are discs in the background colour laid over the finished layers, so they have to come
    // after the terminals.
    const paint_context c(painter, *matrix);
    const QColor hole = colour_table[COLOUR_PCB_BACKGROUND].colour;
    painter->setPen(no_pen);
    painter->setBrush(QBrush(hole, Qt::SolidPattern));
    for (const node_data* n : state.document->nodes) {
        const object_data* t = n->terminal;
        // A terminal on a single layer has no hole.
        if (!t || t->layerfrom == t->layerto) continue;
        // The drill is a diameter, so half of it is the radius: a drill of 800 gives 400 before
        // the conversion to pixels. The move offset lets the hole follow a terminal being moved.
        c.fill_circle(c.map(moving_point(*t, n->point, state.move_offset)), c.pixels(double(t->drill) * 0.5),
                      hole);
    }
}

// A dot where three wires meet (two at a pin), a cross where one ends at nothing.
void draw_junctions(QPainter* painter, const QTransform* matrix, const document_data& document)
{
    const paint_context c(painter, *matrix);
    paint_pen.setColor(layer_table[LAYER_NORMAL].colour);
    const int dot_width = c.pixels(4000.0);
    const double h = 500.0 * c.s;
    for (const node_data* n : document.nodes) {
        if (n->moving) continue;
        const int wires = n->wires.size();
        // Two wires meeting away from a pin are a plain corner and get no mark, and neither does a
        // single wire at a pin.
        const bool dot = n->terminal ? wires >= 2 : wires >= 3;
        const bool cross = !n->terminal && wires == 1;
        if (!dot && !cross) continue;
        const QPoint p = c.map(n->point);
        if (dot) {
            paint_pen.setWidth(dot_width);
            painter->setPen(paint_pen);
            painter->drawPoint(p);
        } else {
            paint_pen.setWidth(0);
            painter->setPen(paint_pen);
            const double x = p.x(), y = p.y();
            // With h at 10 the two strokes cross at p and reach 10 pixels from it along each axis.
            painter->drawLine(QPoint(int(x - h), int(y - h)), QPoint(int(x + h), int(y + h)));
            painter->drawLine(QPoint(int(x + h), int(y - h)), QPoint(int(x - h), int(y + h)));
        }
    }
}

void (*kept_painter)(QPainter*, const QTransform*, const paint_state&) = nullptr;

} // namespace

void walk_document(QPainter* painter, const QTransform* matrix, const paint_state& state)
{
    const document_data* document = state.document;
    if (!painter || !matrix || !document || !document->scene) return;
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                QPainter::SmoothPixmapTransform | QPainter::RenderHint(0x08),
                            false);
    const bool sheet = document->is_schematic;
    // The title block comes first, while the painter's own transformation is still as the caller
    // left it.
    if (sheet && state.file_kind == FILE_PROJECT && state.title_block) state.title_block(painter, matrix);
    // The painting below maps points by the matrix itself; with the world transformation on they
    // would be transformed twice.
    painter->setWorldMatrixEnabled(false);

    const bool filled = pcb_pad_via_filled;
    const quint8* order = sheet ? sheet_layers : board_layers;
    const int count = sheet ? int(std::size(sheet_layers)) : int(std::size(board_layers));
    for (int k = 0; k < count; ++k) {
        const quint8 layer = order[k];
        if (!document->layer_flags[layer].visible) continue;
        // On a board with unfilled pads the wiring layers are mixed with what lies below; other
        // layers are painted straight over it.
        if (!sheet && !filled && layer_table[layer].wiring) {
            mix_copper_layer(painter, matrix, state, layer);
            continue;
        }
        // Filled terminals go beneath the other objects of their copper layer.
        if (filled && (layer == LAYER_COPPER_TOP || layer == LAYER_COPPER_BOTTOM))
            draw_terminals(painter, matrix, state, layer);
        draw_layer_objects(painter, matrix, state, layer, !sheet && state.net_highlight);
    }
    if (sheet) {
        draw_junctions(painter, matrix, *document);
    } else {
        // Unfilled terminals lie above every layer, whichever layers are visible.
        if (!filled) draw_terminals(painter, matrix, state, -1);
        if (filled) draw_holes(painter, matrix, state);
    }

    // One colour serves the selection and the paste preview alike, and layer visibility is not
    // asked for either.
    colours(state.selection_colour);
    for (const object_data* o : document->scene->objects())
        if (o->selected) o->paint(painter, matrix, state);
    if (state.tool_mode == TOOL_ADD && state.operation_in_progress) {
        if (state.paste_components)
            for (const myComponent* c : *state.paste_components)
                for (const object_data* o : c->objects) o->paint(painter, matrix, state);
        if (state.paste_objects)
            for (const object_data* o : *state.paste_objects) o->paint(painter, matrix, state);
    }
    painter->setWorldMatrixEnabled(true);
}

int pixels_apart(const QImage& a, const QImage& b)
{
    // Pictures of different sizes count as wholly different, by the area of the larger.
    if (a.size() != b.size()) return std::max(a.width() * a.height(), b.width() * b.height());
    // One common format lets a pixel be compared as a single 32-bit value; a difference in one
    // channel, alpha included, counts the pixel once.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int apart = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) apart += p[column] != q[column];
    }
    return apart;
}

views_paint_by_walk::views_paint_by_walk() : was_kept_(myGraphicsView::view_pictures_kept)
{
    // The painter and the flag are static members, so the change reaches views that already exist;
    // the destructor puts both back.
    kept_painter = myGraphicsView::view_document_painter;
    myGraphicsView::view_document_painter = &walk_document;
    myGraphicsView::view_pictures_kept = false;
}

views_paint_by_walk::~views_paint_by_walk()
{
    myGraphicsView::view_document_painter = kept_painter;
    myGraphicsView::view_pictures_kept = was_kept_;
}

} // namespace ostrel_test
