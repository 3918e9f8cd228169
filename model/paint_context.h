// What the object painter (model/object_painter.cpp) and the symbol painter
// (model/symbol_painter.cpp) share: the mapping of scene points to device pixels and the
// pen rules. Painting is aliased and in whole device pixels; colours are the caller's.
#pragma once

#include "model/object_data.h"
#include "model/paint_state.h"

#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QTransform>

struct paint_context
{
    // A context that only maps and sets pens may leave the state out.
    paint_context(QPainter* p, const QTransform& m, const paint_state& st = idle_paint_state);

    QPainter* painter;
    const QTransform& matrix;
    const paint_state& state; // the editing around the painted document
    double s; // pixels per length unit: the absolute horizontal scale of the matrix
    bool affine;
    bool to_pdf;       // the painter writes a PDF page
    QRect device_area; // the device in pixels; null when the painter maps its own way

    // A scene point to device pixels, rounded as Qt rounds the mapping of an integer
    // point. Far-off points are held to a range that stays clear of integer overflow.
    QPoint map(QPoint p) const;
    QPoint map(qint64 x, qint64 y) const;
    // A length to a whole number of pixels, toward zero; 0 is the cosmetic pen.
    int pixels(double length) const;
    // paint_pen with the width, handed to the painter.
    void use_pen(int width) const;
    // The pen of a text of this object: a stroke of 2 pixels or less is drawn cosmetic.
    void use_text_pen(const object_data& o) const;
    // Lays the text out at the origin (scene units) with the object's font settings and
    // strokes it with the current pen: dots as points, strokes as lines.
    void draw_text(const object_data& o, const QString& text, QPoint origin) const;
    // drawEllipse of the box (device pixels) with the painter's pen and brush, left out
    // where it cannot touch a raster device. Qt 5's raster engine draws a small aliased
    // ellipse with a thin pen or none in spans of 16-bit coordinates: one that lies
    // beyond 32767 pixels of the device's origin wraps round and may light pixels on the
    // device far from where it is (a via off screen at a deep zoom lit the whole view).
    void draw_ellipse(const QRect& box) const;
    // A filled circle of the radius (pixels) about the centre, with no edge, the caller
    // having set no pen and a solid brush of the colour: drawEllipse of its square, or
    // on a PDF page the same circle written as one dot (the pen is then left changed).
    void fill_circle(QPoint centre, int radius, const QColor& colour) const;
};

// Device coordinates stay inside this range, far beyond any viewport and far from the
// ends of int, whatever a record or a zoom holds; Qt clips what lies outside the device.
constexpr double paint_pixel_limit = double(1 << 30);

inline qint32 rounded_pixel(double v)
{
    if (!(v == v)) return 0;
    return qRound(v < -paint_pixel_limit ? -paint_pixel_limit : v > paint_pixel_limit ? paint_pixel_limit : v);
}

inline QPoint paint_context::map(QPoint p) const
{
    // The affine mapping written out, as Qt computes it for an integer point; a
    // projective matrix (never a view's) goes through Qt.
    if (affine) {
        const double x = p.x(), y = p.y();
        return QPoint(rounded_pixel(matrix.m11() * x + matrix.m21() * y + matrix.dx()),
                      rounded_pixel(matrix.m12() * x + matrix.m22() * y + matrix.dy()));
    }
    const QPointF f = matrix.map(QPointF(p));
    return QPoint(rounded_pixel(f.x()), rounded_pixel(f.y()));
}

// Texts of more characters than this are laid out, on a raster device, only where they
// can touch it (paint_context::draw_text); shorter ones whole.
// Tests set it to paint both ways.
extern int culled_text_length;

// The point as drawn: shifted by the drag's offset while the object is being dragged.
QPoint moving_point(const object_data& o, QPoint p, QPoint offset);

// Every smoothing hint of the painter off: the passes and what is drawn over them are
// aliased (model/scene_painter.cpp).
void aliased(QPainter* painter);
// A rectangle and the same one shifted back by the drag offset, as one: what meets it
// holds every object whose box, or shifted box while it moves, meets the rectangle.
QRect with_drag_origin(const QRect& r, QPoint offset);

// Kinds 8 (pin), 11 (port), 12 (power symbol) and 15 (partpin).
void paint_symbol(const paint_context& c, const object_data& o);
