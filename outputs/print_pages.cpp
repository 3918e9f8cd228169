#include "outputs/print_pages.h"

#include "model/tables.h"
#include "files/atomic_save.h"
#include "model/object_data.h"
#include "model/paint_state.h"
#include "model/scene.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>

#include <array>
#include <cerrno>
#include <cmath>
#include <limits>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr double units_per_inch = 100000.0;

// Half of v, rounded to the nearest integer with halves going up: the half-size page
// keeps the drawing on whole scene units whatever the sign.
qint64 half_rounded_up(qint64 v)
{
    return qint64(std::floor(double(v) * 0.5 + 0.5));
}

// The colours 'B' mode replaces, saved while it runs; one print at a time (the GUI
// thread prints synchronously).
std::array<QColor, layer_count> saved_layer_colours;
std::array<QColor, colour_count> saved_workspace_colours;

// A printer that prints to a file is pointed at a file in memory while it paints: its
// PDF engine writes only to a file of a name, and it never reports a failed write. What
// it wrote is read back, checked to be a whole document and saved over the file the
// user named by the atomic save, whose temporary file has no name either. Nothing the
// export makes is ever seen beside the target: a failed export, and one ended by a kill
// or a crash, leave the previous file as it was and nothing else.
class printer_file
{
public:
    explicit printer_file(QPrinter* printer) : printer_(printer), target_(printer->outputFileName()) {}
    ~printer_file()
    {
        if (redirected_) printer_->setOutputFileName(target_);
        if (memory_ >= 0) ::close(memory_);
    }
    printer_file(const printer_file&) = delete;
    printer_file& operator=(const printer_file&) = delete;

    bool to_file() const { return !target_.isEmpty(); }
    const QString& target() const { return target_; }

    // Opens the save of the target, so that a folder that can't take the file fails
    // before anything is painted, and points the printer at the file in memory; false
    // with the reason.
    bool redirect(QString* reason)
    {
        if (!open_save_file(save_, target_, reason)) return false;
        memory_ = ::memfd_create("ostrel-print", MFD_CLOEXEC);
        if (memory_ < 0) {
            *reason = qt_error_string(errno);
            return false;
        }
        // The printer opens the file by name; this one names the open file itself.
        printer_->setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(memory_));
        redirected_ = true;
        return true;
    }

    // After the painter ended: the printer's file back to the user's name, and what it
    // wrote saved there. False with the reason.
    bool hand_over(QString* reason)
    {
        printer_->setOutputFileName(target_);
        redirected_ = false;
        QByteArray bytes;
        if (!read_memory(&bytes, reason)) return false;
        if (!is_whole_pdf(bytes)) {
            // The file in memory counts against the file size limit like any file; the
            // printer's write past it failed without a word.
            *reason = at_size_limit(bytes.size()) ? qt_error_string(EFBIG)
                                                  : QObject::tr("The printer wrote an incomplete file.");
            return false;
        }
        return commit_save_file(save_, bytes, reason);
    }

private:
    bool read_memory(QByteArray* bytes, QString* reason) const
    {
        struct stat info;
        if (::fstat(memory_, &info) != 0) {
            *reason = qt_error_string(errno);
            return false;
        }
        if (info.st_size > std::numeric_limits<int>::max()) {
            *reason = qt_error_string(EFBIG);
            return false;
        }
        bytes->resize(int(info.st_size));
        qint64 done = 0;
        while (done < bytes->size()) {
            const ssize_t n = ::pread(memory_, bytes->data() + done, size_t(bytes->size() - done), done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                *reason = n < 0 ? qt_error_string(errno) : qt_error_string(EIO);
                return false;
            }
            done += n;
        }
        return true;
    }

    static bool at_size_limit(qint64 size)
    {
        rlimit limit;
        return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
               rlim_t(size) >= limit.rlim_cur;
    }

    // A document that was written to its end: the header, and the end-of-file marker
    // as the last line.
    static bool is_whole_pdf(const QByteArray& bytes)
    {
        return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
    }

    QPrinter* printer_;
    const QString target_;
    QSaveFile save_;
    int memory_ = -1;
    bool redirected_ = false;
};

print_result not_written(const QString& path, const QString& reason)
{
    print_result r;
    r.outcome = FILE_NOT_WRITTEN;
    r.path = path;
    r.reason = reason;
    return r;
}

print_result not_opened()
{
    print_result r;
    r.outcome = PRINTER_NOT_OPENED;
    return r;
}

} // namespace

QRect drawing_extent(const myGraphicsScene* scene, QPoint drag_offset)
{
    QRect extent;
    if (!scene) return extent;
    for (const object_data* o : scene->objects()) extent |= o->display_rect(drag_offset);
    return extent;
}

QPoint rect_centre(const QRect& rect)
{
    if (rect.isNull()) return QPoint(0, 0);
    return QPoint(int((qint64(rect.left()) + rect.right()) / 2),
                  int((qint64(rect.top()) + rect.bottom()) / 2));
}

QRect printer_paper_pixels(const QPrinter* printer)
{
    return printer->paperRect(QPrinter::DevicePixel).toRect();
}

QTransform page_transform(const page_placement& place, double dpi_x, double dpi_y, const QRect& paper,
                          const QPoint& c)
{
    const double sx = dpi_x / units_per_inch;
    const double sy = dpi_y / units_per_inch;
    const QPoint centre = rect_centre(paper);
    const double k = place.scale;
    switch (place.kind) {
    case PAGE_PROJECT_SCHEMATIC:
        return QTransform(k * sx, 0, 0, k * sy, centre.x(), centre.y());
    case PAGE_SYMBOL:
        // The drawing's centre is scaled with the drawing, so that it lands on the
        // paper's centre at any fit scale.
        return QTransform(k * sx, 0, 0, k * sy, centre.x() - k * sx * c.x(), centre.y() - k * sy * c.y());
    case PAGE_BOARD:
        break;
    }
    // k c and k o: exact for 1 and 2, rounded to whole units at one half.
    double shift_x, shift_y;
    if (k == 0.5) {
        shift_x = double(half_rounded_up(place.offset.x()) - half_rounded_up(c.x()));
        shift_y = double(half_rounded_up(place.offset.y()) - half_rounded_up(c.y()));
    } else {
        shift_x = k * place.offset.x() - k * c.x();
        shift_y = k * place.offset.y() - k * c.y();
    }
    const double mx = place.mirror_x ? -sx : sx;
    return QTransform(mx * k, 0, 0, sy * k, centre.x() + mx * shift_x, centre.y() + sy * shift_y);
}

double fit_scale(qint32 page_width, qint32 page_height, double dpi_x, double dpi_y, const QSize& paper)
{
    const double pw = page_width * dpi_x / units_per_inch;
    const double ph = page_height * dpi_y / units_per_inch;
    if (pw <= 0 || ph <= 0) return 1.0;
    const bool page_portrait = page_height >= page_width;
    const bool paper_portrait = paper.height() >= paper.width();
    if (page_portrait == paper_portrait) return std::min(paper.width() / pw, paper.height() / ph);
    return std::min(paper.width() / ph, paper.height() / pw);
}

QString fit_scale_percent(double scale)
{
    const double r = std::trunc(100.0 * scale + 0.05);
    if (r >= 99 && r <= 101) return QStringLiteral("100%");
    return QString::number(qint64(r)) + QLatin1Char('%');
}

print_colours::print_colours(char colour_mode)
{
    if (colour_mode != 'B') return;
    swapped_ = true;
    for (int i = 0; i < layer_count; ++i) {
        saved_layer_colours[i] = layer_table[i].colour;
        layer_table[i].colour = QColor(0, 0, 0);
    }
    for (int i = 0; i < colour_count; ++i) {
        saved_workspace_colours[i] = colour_table[i].colour;
        colour_table[i].colour = QColor(0, 0, 0);
    }
    colour_table[COLOUR_PCB_BACKGROUND].colour = QColor(255, 255, 255);
}

print_colours::~print_colours()
{
    if (!swapped_) return;
    for (int i = 0; i < layer_count; ++i) layer_table[i].colour = saved_layer_colours[i];
    for (int i = 0; i < colour_count; ++i) colour_table[i].colour = saved_workspace_colours[i];
}

print_result print_page(QPrinter* printer, myGraphicsScene* scene, const QTransform& matrix, char colour_mode,
                        bool raster, const paint_state& state)
{
    printer_file file(printer);
    QString reason;
    if (file.to_file() && !file.redirect(&reason)) return not_written(file.target(), reason);

    const print_colours colours(colour_mode);
    QPainter painter;
    if (raster) {
        // The whole page at the printer's resolution, drawn onto it in one call.
        QImage page(printer->width(), printer->height(), QImage::Format_ARGB32_Premultiplied);
        if (page.isNull()) return not_opened();
        page.fill(Qt::transparent);
        {
            QPainter on_page(&page);
            if (scene) scene->draw_print(&on_page, &matrix, state);
        }
        if (!painter.begin(printer)) return not_opened();
        // Line art: a lossy image would smear thin strokes and their colours.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        painter.drawImage(0, 0, page);
    } else {
        if (!painter.begin(printer)) return not_opened();
        if (scene) scene->draw_print(&painter, &matrix, state);
    }
    const bool ended = painter.end();
    if (file.to_file()) {
        if (!file.hand_over(&reason)) return not_written(file.target(), reason);
    } else if (!ended) {
        return not_opened();
    }
    return print_result();
}
