/*
 * Runs poppler's command line tools on a PDF, then parses their text or loads the images they
 * leave in a temporary folder; a failed tool yields an empty list or a null image. Apart from
 * that, painted_finely makes a page from a paint callback without any PDF. compare_pages and
 * difference_picture take two pages and judge pixels by the same channel tolerance, one counting
 * agreement and the other showing where it is missing.
 */
#include "support/pdf_pages.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ostrel_test {

namespace {

bool run_tool(const QString& program, const QStringList& arguments, QByteArray* output)
{
    QProcess p;
    p.start(program, arguments);
    // waitForFinished is also false when the program could not start. After two minutes the wait
    // is given up, and the QProcess destructor kills what still runs.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (output) *output = p.readAllStandardOutput();
    return true;
}

int grey_of(QRgb c)
{
    return qGray(c);
}

bool channels_agree(QRgb a, QRgb b, int tolerance, bool grey)
{
    // In grey mode only the brightness counts, so two different hues of equal grey level agree.
    if (grey) return std::abs(grey_of(a) - grey_of(b)) <= tolerance;
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

bool is_white(QRgb c, int tolerance)
{
    return qRed(c) >= 255 - tolerance && qGreen(c) >= 255 - tolerance && qBlue(c) >= 255 - tolerance;
}

} // namespace

bool have_poppler()
{
    for (const char* tool : {"pdfinfo", "pdftoppm", "pdfimages"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) return false;
    return true;
}

QList<QSizeF> pdf_page_sizes(const QString& path)
{
    QByteArray out;
    QList<QSizeF> sizes;
    // pdfinfo prints a size line for each page only when given a page range; the high last page
    // stands for the end of the document.
    if (!run_tool(
            QStringLiteral("pdfinfo"),
            {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("9999"), path},
            &out))
        return sizes;
    // "Page    1 size: 595.276 x 841.89 pts (A4)"
    static const QRegularExpression line(
        QStringLiteral("Page\\s+\\d+\\s+size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    auto it = line.globalMatch(QString::fromUtf8(out));
    while (it.hasNext()) {
        const auto m = it.next();
        sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

QImage pdf_page_image(const QString& path, int dpi, bool antialiased)
{
    const QString aa = antialiased ? QStringLiteral("yes") : QStringLiteral("no");
    QTemporaryDir dir;
    if (!dir.isValid()) return QImage();
    const QString stem = dir.filePath(QStringLiteral("page"));
    // With -singlefile the output is named exactly page.png, without a page number to work out.
    if (!run_tool(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"),
                   QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                   QStringLiteral("-aa"), aa, QStringLiteral("-aaVector"), aa, QStringLiteral("-png"), path,
                   stem},
                  nullptr))
        return QImage();
    // The picture is read into memory here, before the temporary folder is deleted on return. A
    // file that cannot be loaded stays a null image through the conversion.
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

QList<QImage> pdf_images(const QString& path)
{
    QList<QImage> images;
    QTemporaryDir dir;
    if (!dir.isValid()) return images;
    if (!run_tool(QStringLiteral("pdfimages"),
                  {QStringLiteral("-png"), path, dir.filePath(QStringLiteral("image"))}, nullptr))
        return images;
    // pdfimages numbers its files in the order it finds the images, so sorting by name keeps a
    // soft mask behind its image.
    for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        images << QImage(dir.filePath(name));
    return images;
}

QImage painted_finely(const QSize& out_size, int factor,
                      const std::function<void(QPainter&, const QTransform& shift)>& paint)
{
    QImage out(out_size, QImage::Format_RGB32);
    // Keeps a band near six million fine pixels, but at least one output row high. For a width of
    // 800 and factor 10 this gives 6000000 / 80000 = 75 rows, a band of 8000 x 750.
    const int band_rows = std::max(1, 6000000 / std::max(1, out_size.width() * factor * factor));
    QImage band(out_size.width() * factor, band_rows * factor, QImage::Format_RGB32);
    for (int top = 0; top < out_size.height(); top += band_rows) {
        // One band image is used again for each strip, so what the strip before left in it has to
        // go first.
        band.fill(Qt::white);
        {
            // The inner scope ends the painter before the band's pixels are read and before the
            // next fill.
            QPainter painter(&band);
            // Moves the page up by the fine rows already done: with factor 10 the band starting at
            // row 75 is shifted by -750.
            paint(painter, QTransform::fromTranslate(0, -double(top) * factor));
        }
        for (int row = top; row < std::min(top + band_rows, out_size.height()); ++row) {
            const int first = (row - top) * factor;
            QRgb* q = reinterpret_cast<QRgb*>(out.scanLine(row));
            for (int x = 0; x < out.width(); ++x) {
                // Starts from the fine pixel at the block's centre, offset 5 across and down for
                // factor 10. The mask used below drops the unused top byte of RGB32, leaving white
                // as 0xffffff.
                QRgb colour = reinterpret_cast<const QRgb*>(
                    band.constScanLine(first + factor / 2))[x * factor + factor / 2];
                // Runs only while the colour is still white, so a covered centre wins over ink at
                // the edge. Otherwise the topmost row with ink decides, at its leftmost inked
                // pixel, and the loop condition then ends the search.
                for (int fine = 0; fine < factor && (colour & 0xffffff) == 0xffffff; ++fine) {
                    const QRgb* p =
                        reinterpret_cast<const QRgb*>(band.constScanLine(first + fine)) + x * factor;
                    for (int k = 0; k < factor; ++k)
                        if ((p[k] & 0xffffff) != 0xffffff) {
                            colour = p[k];
                            break;
                        }
                }
                q[x] = colour;
            }
        }
    }
    return out;
}

namespace {

// The other page has the colour at the pixel or at one of its eight neighbours: a
// stroke that one rasteriser snapped to the next pixel still counts as drawn alike.
bool found_near(const QImage& other, int x, int y, QRgb colour, int tolerance, bool grey)
{
    for (int dy = -1; dy <= 1; ++dy) {
        const int row = y + dy;
        if (row < 0 || row >= other.height()) continue;
        const QRgb* q = reinterpret_cast<const QRgb*>(other.constScanLine(row));
        for (int dx = -1; dx <= 1; ++dx) {
            const int col = x + dx;
            if (col >= 0 && col < other.width() && channels_agree(colour, q[col], tolerance, grey))
                return true;
        }
    }
    return false;
}

} // namespace

image_agreement compare_pages(const QImage& a, const QImage& b, int tolerance, bool grey)
{
    image_agreement r;
    // Pages of different size are not compared: all counts stay zero, so share() gives 0 but
    // inked_share() gives 1.
    if (a.size() != b.size()) return r;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            ++r.pixels;
            r.agreeing += channels_agree(p[col], q[col], tolerance, grey);
            const bool ink_a = !is_white(p[col], tolerance), ink_b = !is_white(q[col], tolerance);
            if (!ink_a && !ink_b) continue;
            ++r.inked;
            // Ink is looked for in both directions: a stroke present only in a must turn up near
            // the same place in b, and the reverse. Where both have ink, both searches must
            // succeed for the pixel to count.
            r.inked_agreeing += (!ink_a || found_near(y, col, row, p[col], tolerance, grey)) &&
                                (!ink_b || found_near(x, col, row, q[col], tolerance, grey));
        }
    }
    return r;
}

QImage difference_picture(const QImage& a, const QImage& b, int tolerance, bool grey)
{
    QImage out = a.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size()) return out;
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < out.height(); ++row) {
        QRgb* p = reinterpret_cast<QRgb*>(out.scanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < out.width(); ++col) {
            if (!channels_agree(p[col], q[col], tolerance, grey)) {
                p[col] = qRgb(255, 0, 0);
            } else {
                // Keeps a quarter of the distance from white, so black becomes 255 - 63 = 192 and
                // white stays 255, leaving the red pixels easy to see.
                const int g = 255 - (255 - grey_of(p[col])) / 4;
                p[col] = qRgb(g, g, g);
            }
        }
    }
    return out;
}

} // namespace ostrel_test
