// Reference rendering: an object drawn by the object painter into one image, the
// primitive it should be drawn as with plain QPainter calls into another, and a
// comparison that names the first pixel where they differ.
#pragma once

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <functional>

struct object_data;

namespace ostrel_test {

// Black images in 32-bit RGB, the format of the pick test.
QImage black_image(int width = 200, int height = 200);

// The object painted in white (pen and brush) through the matrix, with the painter's
// world transformation off, as every painting pass calls it.
QImage painted(const object_data& o, const QTransform& matrix, int width = 200, int height = 200);

// The expected drawing: draw receives a painter on a black image, with aliased drawing
// and no transformation. The pens and brushes below are the ones to hand it.
QImage reference(const std::function<void(QPainter&)>& draw, int width = 200, int height = 200);
// A white solid pen of the given width with round caps and round joins (0 cosmetic).
QPen white_pen(int width, Qt::PenStyle style = Qt::SolidLine);
QBrush white_brush();

// Empty when the images are equal, else the first differing pixel and how many differ.
QString image_difference(const QImage& actual, const QImage& expected);
// The number of pixels that are not black.
int lit_pixels(const QImage& image);
// The box of the lit pixels; null when none is lit.
QRect lit_box(const QImage& image);

} // namespace ostrel_test

// Compares two images and saves both below the artifact folder when they differ, so a
// person can look at what went wrong.
#define OSTREL_COMPARE_IMAGES(actual, expected)                                                              \
    do {                                                                                                     \
        const QString difference_ = ostrel_test::image_difference((actual), (expected));                     \
        if (!difference_.isEmpty()) {                                                                        \
            ostrel_test::save_difference(QTest::currentTestFunction(), QTest::currentDataTag(), (actual),    \
                                         (expected));                                                        \
            QFAIL(qPrintable(difference_));                                                                  \
        }                                                                                                    \
    } while (false)

namespace ostrel_test {
void save_difference(const char* function, const char* tag, const QImage& actual, const QImage& expected);
}
