/*
 * Draws an object and its expected shape on equal black images, then compares them pixel by pixel.
 * painted() goes through the object's own paint method, while reference() hands a plain painter to
 * the caller's function. image_difference() reduces the two to one message, empty when they match,
 * and save_difference() writes both pictures out for a failed comparison.
 */
#include "support/render_compare.h"

#include "support/fixtures.h"

#include "app/globals.h"
#include "model/object_data.h"
#include "editor/view_paint_state.h"

#include <QRegularExpression>

namespace ostrel_test {

QImage black_image(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 0));
    return image;
}

QImage painted(const object_data& o, const QTransform& matrix, int width, int height)
{
    QImage image = black_image(width, height);
    QPainter painter(&image);
    // The transformation reaches the object as the matrix argument instead, so the painter must
    // not apply one too.
    painter.setWorldMatrixEnabled(false);
    // paint_pen and paint_brush are shared and keep this white after the call; only their colour
    // is set, so width and style are whatever they held before.
    paint_pen.setColor(QColor(255, 255, 255));
    paint_brush.setColor(QColor(255, 255, 255));
    painter.setPen(paint_pen);
    painter.setBrush(paint_brush);
    // The paint state is taken from active_view, so the result can depend on which view is active
    // at the time of the call.
    o.paint(&painter, &matrix, view_paint_state(active_view));
    painter.end();
    return image;
}

QImage reference(const std::function<void(QPainter&)>& draw, int width, int height)
{
    QImage image = black_image(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    painter.end();
    return image;
}

QPen white_pen(int width, Qt::PenStyle style)
{
    return QPen(QBrush(QColor(255, 255, 255)), width, style, Qt::RoundCap, Qt::RoundJoin);
}

QBrush white_brush()
{
    return QBrush(QColor(255, 255, 255), Qt::SolidPattern);
}

QString image_difference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size()) return QStringLiteral("the images differ in size");
    // One common format on both sides, so that a difference in storage alone is not reported.
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    QPoint first(-1, -1);
    QRgb first_actual = 0, first_expected = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != e.pixel(x, y)) {
                // The scan runs row by row, so this is the topmost differing pixel and the
                // leftmost in its row.
                if (!count) {
                    first = QPoint(x, y);
                    first_actual = a.pixel(x, y);
                    first_expected = e.pixel(x, y);
                }
                ++count;
            }
    if (!count) return QString();
    return QStringLiteral("%1 pixels differ; first at (%2, %3): painted #%4, expected #%5 (painted box %6, "
                          "expected box %7)")
        .arg(count)
        .arg(first.x())
        .arg(first.y())
        .arg(first_actual & 0xffffff, 6, 16, QLatin1Char('0'))
        .arg(first_expected & 0xffffff, 6, 16, QLatin1Char('0'))
        .arg(QStringLiteral("%1,%2 %3x%4")
                 .arg(lit_box(a).x())
                 .arg(lit_box(a).y())
                 .arg(lit_box(a).width())
                 .arg(lit_box(a).height()))
        .arg(QStringLiteral("%1,%2 %3x%4")
                 .arg(lit_box(e).x())
                 .arg(lit_box(e).y())
                 .arg(lit_box(e).width())
                 .arg(lit_box(e).height()));
}

int lit_pixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0) ++n;
    return n;
}

QRect lit_box(const QImage& image)
{
    QRect box;
    // Starts null and grows by one pixel at a time: lit pixels at (3, 4) and (10, 6) give a box at
    // 3,4 of 8 x 3.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0) box |= QRect(x, y, 1, 1);
    return box;
}

void save_difference(const char* function, const char* tag, const QImage& actual, const QImage& expected)
{
    QString name = QString::fromLatin1(function);
    // Qt gives a null tag for a test without data rows.
    if (tag && *tag) name += QLatin1Char('_') + QString::fromLatin1(tag);
    // Each run of other characters becomes one underscore: function lines with tag "45 deg, red"
    // gives lines_45_deg_red.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]+")), QStringLiteral("_"));
    actual.save(artifact_path(name + QStringLiteral("_painted.png")));
    expected.save(artifact_path(name + QStringLiteral("_expected.png")));
}

} // namespace ostrel_test
