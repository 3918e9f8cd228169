// Reading a PDF back with poppler's own tools, independent of Qt: the page sizes that
// pdfinfo reports and the pages that pdftoppm draws, and a pixel comparison of a drawn
// page with the program's own painting of it.
#pragma once

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <functional>

class QPainter;

namespace ostrel_test {

// Both tools are there (poppler-utils).
bool have_poppler(); // pdfinfo, pdftoppm and pdfimages

// The size of each page in points, as pdfinfo reports it; empty when the file is no
// PDF that pdfinfo reads.
QList<QSizeF> pdf_page_sizes(const QString& path);

// The first page drawn at the resolution in 32-bit RGB, antialiased (each pixel the
// share of it that is covered) or not; null on failure.
QImage pdf_page_image(const QString& path, int dpi, bool antialiased = false);

// The images the file holds, as pdfimages writes them out (an image's soft mask is an
// image of its own, after it); empty on failure.
QList<QImage> pdf_images(const QString& path);

// A page of out_size pixels painted factor times finer and brought down to out_size
// by taking the colour at the centre of each pixel, or, where that is white, of any
// ink in it: what a rasteriser without antialiasing makes of the same painting, which
// fills the pixels whose centre a shape covers and draws a hairline one pixel wide. paint draws on white
// through shift (fine pixels to the band being painted); the page is painted in bands, so that a fine page of
// any size needs little memory.
QImage painted_finely(const QSize& out_size, int factor,
                      const std::function<void(QPainter&, const QTransform& shift)>& paint);

struct image_agreement
{
    long pixels = 0;         // compared
    long agreeing = 0;       // every channel within the tolerance
    long inked = 0;          // pixels that are not white in either image
    long inked_agreeing = 0; // ...whose colour the other image has there or beside it
    double share() const { return pixels ? double(agreeing) / pixels : 0.0; }
    double inked_share() const { return inked ? double(inked_agreeing) / inked : 1.0; }
};

// Compares two images of equal size pixel by pixel (and the inked pixels within one
// pixel of where they are); with grey set, both are compared as grey levels.
image_agreement compare_pages(const QImage& a, const QImage& b, int tolerance, bool grey = false);

// An image of the pixels where the two differ (red) over a faint copy of the first.
QImage difference_picture(const QImage& a, const QImage& b, int tolerance, bool grey = false);

} // namespace ostrel_test
