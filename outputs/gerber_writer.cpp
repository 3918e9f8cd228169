#include "outputs/gerber_writer.h"

#include "files/atomic_save.h"
#include "model/tables.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "outputs/plot_numbers.h"

#include <QBuffer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

// The files are text files: the line ends of the platform.
#ifdef Q_OS_WIN
const char line_end[] = "\r\n";
#else
const char line_end[] = "\n";
#endif

// The files of a board side's mask and paste take pads that do not lie on the layer
// itself: a mask opens over every pad and via of its copper side; a stencil opens only
// over pads confined to its side (the through pads of a board are soldered by hand or
// by wave, not pasted).
struct borrowed_pads
{
    quint8 layer;  // the file
    quint8 copper; // the copper side it follows
    bool confined; // only pads on exactly that side, and no vias
};
constexpr borrowed_pads borrowed_pad_rules[] = {
    {LAYER_MASK_TOP, LAYER_COPPER_TOP, false},
    {LAYER_MASK_BOTTOM, LAYER_COPPER_BOTTOM, false},
    {LAYER_PASTE_TOP, LAYER_COPPER_TOP, true},
    {LAYER_PASTE_BOTTOM, LAYER_COPPER_BOTTOM, true},
};

bool borrows_pad(const object_data* o, int layer)
{
    for (const borrowed_pads& rule : borrowed_pad_rules) {
        if (rule.layer != layer) continue;
        if (!rule.confined) return o->on_layers(qint8(rule.copper), qint8(rule.copper));
        return o->type == OBJ_PAD && o->layerfrom == rule.copper && o->layerto == rule.copper;
    }
    return false;
}

// The hatch width of a ground plane by its style: the grid pitch, half or a quarter of it.
constexpr int plane_width_divisor[] = {1, 2, 4};

// A pen width beyond this (from a damaged file) is refused before it is turned into an
// integer, which could not hold it; the format ends far below at 100 inch anyway.
constexpr double length_limit = 1e15;

// The processors this process may run on (a process held to two of them writes on two).
int usable_processors()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, int(CPU_COUNT(&set)));
#endif
    return std::max(1, int(std::thread::hardware_concurrency()));
}

} // namespace

bool gerber_writer::is_region_pad(const object_data* o) const
{
    // In Board and Drills every drilled pad is its drill's circle.
    return (o->type == OBJ_PAD || o->type == OBJ_VIA) && o->shape == PAD_ROUND && o->width != o->height &&
           mode_ == 0;
}

uint qHash(const gerber_writer::aperture_key& key, uint seed)
{
    return qHash(qint64(key.letter) ^ (key.a * 1000003) ^ (key.b * 998244353) ^ qint64(key.fits), seed);
}

gerber_writer::gerber_writer(const myGraphicsScene* scene, quint8 gerber_mode, bool only_selected,
                             const QString& program_version)
    : scene_(scene), mode_(gerber_mode), only_selected_(only_selected), program_version_(program_version)
{
}

bool gerber_writer::passes(const object_data* o, int layer) const
{
    if (only_selected_ && !o->selected) return false;
    switch (o->type) {
    case OBJ_WIRE:
        // A record without its nodes has no ends to draw between.
        return o->layerfrom == layer && o->node1 && o->node2;
    case OBJ_POLYLINE:
    case OBJ_POLYGON:
        return o->layerfrom == layer && !o->points.isEmpty();
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE:
    case OBJ_TEXT:
    case OBJ_IDENT:
    case OBJ_GROUNDPLANE:
        return o->layerfrom == layer;
    case OBJ_PAD:
    case OBJ_VIA:
        if (!o->node1) return false;
        if (mode_ == 1) return o->layerfrom != o->layerto;
        return o->on_layers(qint8(layer), qint8(layer)) || borrows_pad(o, layer);
    default:
        // Values, pins, ports, power symbols and part pins are never written.
        return false;
    }
}

gerber_writer::aperture_key gerber_writer::key_of(const object_data* o) const
{
    aperture_key key;
    auto size = [&key](qint64 length) {
        if (!plot_number_fits(length)) key.fits = false;
        const qint64 n = std::max<qint64>(1, (length < 0 ? -length : length) / 10);
        return length < 0 ? -n : n;
    };
    auto circle = [&](qint64 diameter) {
        key.letter = 'C';
        key.a = size(diameter);
    };
    // A hatch stroke is never written thinner than the fill made it. A Full plane's
    // strokes are one pitch wide and one pitch apart, and the written coordinates of two
    // neighbours lie up to the pitch rounded up to 1e-4 inch apart: a truncated circle
    // would leave slits and pinholes of 1e-4 inch between them.
    auto hatch_circle = [&](qint64 diameter) {
        circle(diameter);
        if (diameter > 10 && diameter % 10 != 0) {
            ++key.a;
            if (!plot_number_fits(key.a * 10)) key.fits = false;
        }
    };

    switch (o->type) {
    case OBJ_WIRE:
    case OBJ_POLYLINE:
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE:
    case OBJ_POLYGON:
        // A pen width read from a damaged file may be no number at all.
        if (!std::isfinite(o->penwidth) || std::fabs(o->penwidth) >= length_limit) {
            key.letter = 'C';
            key.fits = false;
        } else {
            circle(qint64(o->penwidth));
        }
        break;
    case OBJ_TEXT:
    case OBJ_IDENT:
        // The pen the painter strokes the text with, so that the copper or silk text is
        // as wide as on the screen and on paper.
        circle(qint64(o->text_pen_width()));
        break;
    case OBJ_PAD:
    case OBJ_VIA:
        if (mode_ == 1 && o->layerfrom != o->layerto) {
            circle(o->drill);
            break;
        }
        switch (o->shape) {
        case PAD_ROUND:
            // An elliptical pad is a region, which needs no aperture.
            if (o->width == o->height) circle(o->width);
            break;
        case PAD_RECTANGLE:
            key.letter = 'R';
            key.a = size(o->width);
            key.b = size(o->height);
            break;
        case PAD_ROUNDED_RECTANGLE:
            circle(std::min(o->width, o->height));
            break;
        default:
            break;
        }
        break;
    case OBJ_GROUNDPLANE:
        if (o->shape >= 0 && o->shape < qint8(std::size(plane_width_divisor)))
            hatch_circle(o->width / plane_width_divisor[o->shape]);
        break;
    default:
        break;
    }
    return key;
}

QString gerber_writer::text_of(const aperture_key& key)
{
    if (key.letter == 0 || !key.fits) return QString();
    // The key holds the digits; ten times them is a length with the same text.
    QString text = QString(QLatin1Char(key.letter)) + QLatin1Char(',') + gerber_number(key.a * 10, true);
    if (key.letter == 'R') text += QLatin1Char('X') + gerber_number(key.b * 10, true);
    return text;
}

QString gerber_writer::aperture_of(const object_data* o) const
{
    return text_of(key_of(o));
}

void gerber_writer::register_aperture(const QString& text)
{
    if (text.isEmpty() || index_of_text_.contains(text)) return;
    index_of_text_.insert(text, aperture_list.texts.size());
    aperture_list.codes.append(QLatin1Char('D') + QString::number(10 + aperture_list.texts.size()));
    aperture_list.texts.append(text);
}

QString gerber_writer::find_aperture(const QString& text) const
{
    const auto at = index_of_text_.constFind(text);
    return at == index_of_text_.constEnd() ? QString() : aperture_list.codes.at(at.value());
}

int gerber_writer::aperture_index(const aperture_key& key)
{
    if (key.letter == 0) return -1;
    // A board has tens of thousands of objects and a handful of sizes: the text is
    // made once per distinct key. Keys that differ can still give one text (pen widths
    // 1500 and 1509 both write 0.0150); those share the aperture.
    const auto known = index_of_key_.constFind(key);
    if (known != index_of_key_.constEnd()) return known.value();
    const QString text = text_of(key);
    register_aperture(text);
    const int index = index_of_text_.value(text, -1);
    index_of_key_.insert(key, index);
    return index;
}

bool gerber_writer::write_layer(QByteArray& out, int layer)
{
    const int start = out.size();
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    const bool written = write_layer(&buffer, layer);
    buffer.close();
    if (!written) out.truncate(start);
    return written;
}

bool gerber_writer::write_layer(QIODevice* device, int layer)
{
    output_buffer out(device);
    out_ = &out;
    fits_ = true;
    device_failed_ = false;
    device_error_.clear();
    aperture_list.clear();
    index_of_key_.clear();
    index_of_text_.clear();

    line(QStringLiteral("*G04 Gerber R-274X file produced by Ostrel %1*")
             .arg(program_version_)
             .toUtf8()
             .constData());
    line("%FSLAX24Y24*%");
    line("%MOIN*%");
    // Linear interpolation, set once before the first draw as the format asks.
    line("G01*");

    // The first pass registers the apertures in the order the scene meets them, and
    // notes for each object that passes the filter its aperture, or that it draws
    // nothing; the second writes those objects. Only the numbers are kept between the
    // passes: the files of a set are written side by side, each noting its own.
    constexpr qint32 draws_nothing = -2;
    std::vector<qint32> apertures_of_passing;
    const QVector<object_data*>& objects = scene_->objects();
    for (const object_data* o : objects) {
        if (!passes(o, layer)) continue;
        const aperture_key key = key_of(o);
        if (!key.fits) {
            out_ = nullptr;
            return false;
        }
        const int aperture = aperture_index(key);
        // A pad of an unknown shape and a plane of an unknown style draw nothing.
        apertures_of_passing.push_back(aperture < 0 && !is_region_pad(o) ? draws_nothing : aperture);
    }
    const bool draws = std::any_of(apertures_of_passing.begin(), apertures_of_passing.end(),
                                   [](qint32 a) { return a != draws_nothing; });

    apertures();
    if (aperture_list.texts.isEmpty() && draws) out.write(line_end);
    // A coordinate that does not fit ends the file: nothing more is worth writing.
    size_t next = 0;
    for (int i = 0; i < objects.size() && fits_ && next < apertures_of_passing.size(); ++i) {
        const object_data* o = objects.at(i);
        if (!passes(o, layer)) continue;
        const qint32 aperture = apertures_of_passing[next++];
        if (aperture != draws_nothing) write_object(o, aperture);
    }
    line("M02*");
    out_ = nullptr;
    if (!fits_) return false;
    if (!out.flush()) {
        device_failed_ = true;
        device_error_ = out.error_text();
    }
    return true;
}

void gerber_writer::line(const char* text)
{
    out_->write(text);
    out_->write(line_end);
}

void gerber_writer::apertures()
{
    // A file without objects still defines one aperture, on the line of the end code.
    if (aperture_list.texts.isEmpty()) {
        out_->write("%ADD10C,0.0550*%");
        return;
    }
    for (int i = 0; i < aperture_list.texts.size(); ++i) {
        out_->write("%AD");
        out_->write(aperture_list.codes.at(i).toLatin1());
        out_->write(aperture_list.texts.at(i).toLatin1());
        line("*%");
    }
}

void gerber_writer::select_aperture(int index)
{
    out_->write(aperture_list.codes.at(index).toLatin1());
    line("*");
}

void gerber_writer::point(QPoint p, const char* operation)
{
    // The line is put together in the buffer itself: a board writes millions of them.
    char* const text = out_->room(2 * plot_number_room + 16);
    int at = 0;
    text[at++] = 'X';
    const int x = write_gerber_number(text + at, p.x(), false);
    if (x < 0) {
        fits_ = false;
        return;
    }
    at += x;
    text[at++] = 'Y';
    const int y = write_gerber_number(text + at, -qint64(p.y()), false);
    if (y < 0) {
        fits_ = false;
        return;
    }
    at += y;
    for (const char* c = operation; *c; ++c) text[at++] = *c;
    for (const char* c = line_end; *c; ++c) text[at++] = *c;
    out_->keep(text + at);
}

void gerber_writer::move(QPoint p)
{
    point(p, "D02*");
}

void gerber_writer::draw(QPoint p)
{
    point(p, "D01*");
}

void gerber_writer::flash(QPoint p)
{
    point(p, "D03*");
}

void gerber_writer::region_begin()
{
    line("G36*");
}

void gerber_writer::region_end()
{
    line("G37*");
}

void gerber_writer::path(const QPoint* points, int count, bool closed)
{
    if (count <= 0) return;
    move(points[0]);
    for (int i = 1; i < count; ++i) draw(points[i]);
    if (closed) draw(points[0]);
}

void gerber_writer::region(const QVector<QPoint>& outline)
{
    region_begin();
    path(outline.constData(), outline.size(), true);
    region_end();
}

void gerber_writer::strokes(const object_data* o)
{
    // Gerber files are made from the board only: its texts are laid out as board texts.
    o->text_to_strokes(o->text, o->text_origin.x(), o->text_origin.y(), dots_, stroke_ends_, false);
    for (const QPoint& dot : qAsConst(dots_)) flash(dot);
    for (int i = 0; i + 1 < stroke_ends_.size(); i += 2) {
        move(stroke_ends_.at(i));
        draw(stroke_ends_.at(i + 1));
    }
}

void gerber_writer::write_object(const object_data* o, int aperture)
{
    // An elliptical pad is a region and selects no aperture.
    const bool elliptical_pad = is_region_pad(o);
    if (aperture >= 0) select_aperture(aperture);

    switch (o->type) {
    case OBJ_WIRE:
        move(o->node1->point);
        draw(o->node2->point);
        break;
    case OBJ_POLYLINE:
        path(o->points.constData(), o->points.size(), false);
        break;
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE:
        if (o->type == OBJ_ELLIPSE) {
            o->ellipse_points(outline_);
        } else {
            // Corners in 64 bits, so that a box reaching past the format is refused
            // rather than wrapped.
            const qint64 x = o->point1.x(), y = o->point1.y(), w = o->width, h = o->height;
            const qint64 corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
            outline_.resize(4);
            for (int i = 0; i < 4; ++i) {
                if (!plot_number_fits(corners[i][0]) || !plot_number_fits(corners[i][1])) fits_ = false;
                outline_[i] =
                    QPoint(int(std::clamp<qint64>(corners[i][0], -plot_number_limit, plot_number_limit)),
                           int(std::clamp<qint64>(corners[i][1], -plot_number_limit, plot_number_limit)));
            }
        }
        // Filled: the area, and its edge drawn with the pen as the painter draws it.
        if (o->fillpolygon) region(outline_);
        path(outline_.constData(), outline_.size(), true);
        break;
    case OBJ_POLYGON:
        // A region needs an area; a filled polygon of fewer than three points is only
        // its outline.
        if (o->fillpolygon && o->points.size() >= 3)
            region(o->points);
        else
            path(o->points.constData(), o->points.size(), true);
        break;
    case OBJ_TEXT:
    case OBJ_IDENT:
        strokes(o);
        break;
    case OBJ_PAD:
    case OBJ_VIA: {
        const QPoint c = o->node1->point;
        if (elliptical_pad) {
            o->ellipse_points(outline_);
            region(outline_);
        } else if (mode_ == 1 || o->shape == PAD_ROUND || o->shape == PAD_RECTANGLE) {
            flash(c);
        } else {
            // The circle of the short side drawn along the long one gives the width by
            // height outline.
            const qint64 w = o->width, h = o->height;
            if (w > h) {
                const qint64 x = c.x() - (w - h) / 2;
                move(QPoint(int(x), c.y()));
                draw(QPoint(int(x + (w - h)), c.y()));
            } else {
                const qint64 y = c.y() + (h - w) / 2;
                move(QPoint(c.x(), int(y)));
                draw(QPoint(c.x(), int(y - (h - w))));
            }
        }
        break;
    }
    case OBJ_GROUNDPLANE:
        // The hatch as it stands; an unpaired last entry draws nothing.
        for (int i = 0; i + 1 < o->lines.size(); i += 2) {
            move(o->lines.at(i));
            draw(o->lines.at(i + 1));
        }
        break;
    default:
        break;
    }
}

std::vector<gerber_file_result>
write_gerber_files(const myGraphicsScene* scene, quint8 gerber_mode, bool only_selected,
                   const QString& program_version, const QList<int>& layers, const std::vector<QIODevice*>& devices,
                   const std::function<bool(int index, QString* error_text)>& finish)
{
    const int count = layers.size();
    std::vector<gerber_file_result> results(static_cast<size_t>(count));
    std::atomic<int> next{0};
    // Each thread takes the next file not yet begun; the files are independent, and each
    // one's bytes are those its own writer gives, whichever thread writes it.
    const auto work = [&] {
        gerber_writer writer(scene, gerber_mode, only_selected, program_version);
        for (int i = next++; i < count; i = next++) {
            QIODevice* device = size_t(i) < devices.size() ? devices[size_t(i)] : nullptr;
            gerber_file_result& r = results[size_t(i)];
            r.fits = writer.write_layer(device, layers.at(i));
            r.device_failed = writer.device_failed();
            r.device_error = writer.device_error();
            r.apertures = writer.aperture_list;
            if (finish && device && r.fits && !r.device_failed) r.finished = finish(i, &r.finish_error);
        }
    };
    // The scene makes its list in layer order when first asked after a change: asked
    // here once, the threads only read it.
    if (scene) scene->objects();
    std::vector<std::thread> helpers;
    for (int t = 1; t < std::min(count, usable_processors()); ++t) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
    return results;
}
