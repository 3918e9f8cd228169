// Whether a scene point touches an object is decided by drawing the object, in white,
// into a tiny black image around the point and looking for a lit pixel. The drawing is
// the object painter's, at the view's zoom, so pen widths, text strokes, symbols,
// pads and hatching are hit exactly where they are seen, with no geometry of its own.
#include "model/object_data.h"

#include "model/settings_table.h"
#include "model/tables.h"
#include "model/component.h"
#include "model/document_data.h"
#include "model/paint_state.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {

constexpr int window_size = 7;
// The point lands on this pixel: the window reaches 4 pixels before it, 3 after it.
constexpr double window_centre = 4.0;

// Puts a value back when it goes out of scope, on every path.
template <typename T> class temporary_value
{
public:
    temporary_value(T& variable, T value, bool active)
        : variable_(variable), saved_(variable), active_(active)
    {
        if (active_) variable_ = value;
    }
    ~temporary_value()
    {
        if (active_) variable_ = saved_;
    }
    temporary_value(const temporary_value&) = delete;
    temporary_value& operator=(const temporary_value&) = delete;

private:
    T& variable_;
    T saved_;
    bool active_;
};

bool on_visible_layer(const object_data& o, const document_data& document)
{
    for (int layer = o.layerfrom; layer <= o.layerto && layer < layer_count; ++layer)
        if (document.layer_flags[layer].visible) return true;
    return false;
}

bool closed_shape(quint8 type)
{
    return type == OBJ_ELLIPSE || type == OBJ_RECTANGLE || type == OBJ_POLYGON || type == OBJ_GROUNDPLANE;
}

bool any_red(const QImage& image)
{
    for (int y = 0; y < window_size; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < window_size; ++x)
            if (qRed(line[x]) > 0) return true;
    }
    return false;
}

} // namespace

QImage& pick_image()
{
    static QImage image(window_size, window_size, QImage::Format_RGB32);
    return image;
}

bool object_data::hit_test(qint32 x, qint32 y, const pick_view& view)
{
    const document_data* document = view.state.document;
    if (!document || !on_visible_layer(*this, *document)) return false;

    // The view's own zoom, without its scroll position, shifted so that (x, y) lands on
    // the window's centre pixel.
    QTransform matrix = view.zoom;
    const double sx = matrix.m11(), sy = matrix.m22();
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0) return false;
    matrix.translate(-double(x), -double(y));
    matrix.translate(window_centre / sx, window_centre / sy);

    QImage& image = pick_image();
    image.fill(QColor(0, 0, 0));
    QPainter painter(&image);
    painter.setWorldTransform(matrix);
    painter.setWorldMatrixEnabled(false);
    paint_pen.setColor(QColor(255, 255, 255));
    paint_brush.setColor(QColor(255, 255, 255));
    painter.setPen(paint_pen);
    painter.setBrush(paint_brush);
    {
        // In a project the whole area of closed component shapes, ports, pads and vias
        // counts, even where the screen shows an outline; symbol and footprint files
        // pick what is drawn.
        const bool project = view.state.file_kind == FILE_PROJECT;
        const bool fill = project && ((owner && closed_shape(type)) || type == OBJ_PORT);
        const bool solid_pads = project && (type == OBJ_PAD || type == OBJ_VIA);
        temporary_value<quint8> forced_fill(fillpolygon, 1, fill);
        temporary_value<quint8> forced_solid_pads(pcb_pad_via_filled, 1, solid_pads);
        paint(&painter, &matrix, view.state);
    }
    painter.setWorldMatrixEnabled(true);
    painter.end();
    return any_red(image);
}

bool object_data::hit_test_segment(qint32 x, qint32 y, const pick_view& view)
{
    temporary_value<quint8> edge(type, OBJ_EDGE, true);
    return hit_test(x, y, view);
}

void object_data::paint_segment(QPainter* painter, const QTransform* matrix, const paint_state& state)
{
    temporary_value<quint8> edge(type, OBJ_EDGE, true);
    paint(painter, matrix, state);
}

bool myComponent::hit_test(qint32 x, qint32 y, const pick_view& view) const
{
    if (!is_visible(view.state.document)) return false;
    for (object_data* o : objects)
        if (o->hit_test(x, y, view)) return true;
    return false;
}
