// The Gerber files read back by an independent reader, gerbv: every file of the example
// board and of a board holding every kind of copper loads without a warning; gerbv's own
// export of what it read holds the apertures and points of the board's pads, tracks and
// hatch; and gerbv's picture of each copper layer is the picture Ostrel paints of it
// with solid pads, pad by pad.
#include "editor/board_passes.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_font.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/output_options.h"
#include "dialogs/win_gerber.h"
#include "editor/view.h"
#include "editor/view_paint_state.h"
#include "files/encodings.h"
#include "model/netlist.h"
#include "model/scene.h"
#include "model/tables.h"
#include "outputs/gerber_writer.h"
#include "outputs/output_options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

#include <climits>
#include <cmath>
#include <vector>

using namespace ostrel_test;

namespace {

// --- gerbv ---

struct gerbv_result
{
    int exit_code = -1;
    QByteArray errors; // what it said on stderr: warnings and criticals
    QByteArray output; // the file it exported
};

gerbv_result run_gerbv(const QStringList& arguments, const QString& output)
{
    gerbv_result r;
    QProcess gerbv;
    gerbv.start(QStringLiteral("gerbv"), arguments);
    if (!gerbv.waitForStarted(20000)) {
        r.errors = "gerbv did not start; it is installed by ./dev.sh test";
        return r;
    }
    gerbv.waitForFinished(120000);
    r.exit_code = gerbv.exitStatus() == QProcess::NormalExit ? gerbv.exitCode() : -1;
    r.errors = gerbv.readAllStandardError().trimmed();
    QFile f(output);
    if (f.open(QIODevice::ReadOnly)) r.output = f.readAll();
    return r;
}

// gerbv's normalised RS-274X export of the file.
gerbv_result normalised(const QString& path)
{
    const QString out = path + QStringLiteral(".norm");
    return run_gerbv({QStringLiteral("-x"), QStringLiteral("rs274x"), QStringLiteral("-o"), out, path}, out);
}

// A picture frame in file inches: lower left corner, size, dots per inch.
struct frame
{
    double x0, y0, w, h;
    int dpi;
    int columns() const { return int(std::lround(w * dpi)); }
    int rows() const { return int(std::lround(h * dpi)); }
    // Scene units to pixels: the file's y is the scene's negated, rows grow downwards.
    QTransform matrix() const
    {
        const double s = dpi / 100000.0;
        return QTransform(s, 0, 0, s, -x0 * dpi, (y0 + h) * dpi);
    }
    QPoint pixel(QPoint scene) const { return matrix().map(QPointF(scene)).toPoint(); }
};

// gerbv's picture: white copper on black, no border, no antialiasing.
QImage gerbv_picture(const QString& path, const frame& f, gerbv_result* result)
{
    const QString out = path + QStringLiteral(".png");
    *result =
        run_gerbv({QStringLiteral("-x"), QStringLiteral("png"), QStringLiteral("-B"), QStringLiteral("0"),
                   QStringLiteral("-O"), QStringLiteral("%1x%2").arg(f.x0).arg(f.y0), QStringLiteral("-W"),
                   QStringLiteral("%1x%2").arg(f.w).arg(f.h), QStringLiteral("-D"), QString::number(f.dpi),
                   QStringLiteral("-b"), QStringLiteral("#000000"), QStringLiteral("-f"),
                   QStringLiteral("#FFFFFFFF"), QStringLiteral("-o"), out, path},
                  out);
    return QImage(out).convertToFormat(QImage::Format_RGB32);
}

// The layer as Ostrel prints it with solid pads, in white on black: the print pass,
// with only this layer printed and every copper colour white.
QImage ostrel_picture(int layer, const frame& f)
{
    QImage image(f.columns(), f.rows(), QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int l = 0; l < layer_count; ++l) active_view->layer_flags[l].printable = l == layer;
    layer_table[layer].colour = Qt::white;
    for (int c : {COLOUR_PAD_THROUGH, COLOUR_PAD_TOP, COLOUR_PAD_BOTTOM, COLOUR_VIA, COLOUR_VIA_BURIED})
        colour_table[c].colour = Qt::white;
    active_view->ground_plane_sketch_mode = 0;
    QPainter painter(&image);
    const QTransform m = f.matrix();
    active_scene->draw_print(&painter, &m, view_paint_state(active_view));
    return image;
}

bool lit(const QImage& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) > 127;
}

int lit_in(const QImage& image, const QRect& box)
{
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) n += lit(image, x, y);
    return n;
}

// The lit areas (4-connected) of one picture that have no lit pixel in the other: copper
// that one shows and the other lacks altogether, such as an extra or a missing pad. Each
// as its box; specks of a few pixels along an edge are not copper of their own.
QVector<QRect> areas_missing_in(const QImage& from, const QImage& other)
{
    QVector<QRect> missing;
    const int w = from.width(), h = from.height();
    std::vector<bool> seen(size_t(w) * size_t(h), false);
    std::vector<QPoint> stack;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[size_t(y0) * w + x0] || !lit(from, x0, y0)) continue;
            seen[size_t(y0) * w + x0] = true;
            stack.push_back(QPoint(x0, y0));
            QRect box;
            int pixels = 0;
            bool shown = false;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                box |= QRect(p, QSize(1, 1));
                ++pixels;
                shown = shown || lit(other, p.x(), p.y());
                for (const QPoint& d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (!lit(from, q.x(), q.y()) || seen[size_t(q.y()) * w + q.x()]) continue;
                    seen[size_t(q.y()) * w + q.x()] = true;
                    stack.push_back(q);
                }
            }
            if (!shown && pixels > 4) missing.append(box);
        }
    return missing;
}

QString boxes_text(const QVector<QRect>& boxes)
{
    QStringList texts;
    for (const QRect& r : boxes)
        texts << QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    return texts.join(QStringLiteral("; "));
}

// --- Operations of a file: the aperture text in use, the operation and the point in
// millionths of an inch; regions bracketed by G36 and G37 ---

QString aperture_text(const QString& shape, const QString& sizes)
{
    QStringList numbers;
    for (const QString& size : sizes.split(QLatin1Char('X')))
        numbers << QString::number(size.toDouble(), 'f', 4);
    return shape + QLatin1Char(',') + numbers.join(QLatin1Char('X'));
}

// One operation per line, "C,0.0150 D02 X100 Y-200"; regions as "G36" and "G37".
QStringList operations(const QByteArray& file, int digits_scale)
{
    static const QRegularExpression define(QStringLiteral("^%ADD(\\d+)([CRO]),([0-9.X]+)\\*%"));
    static const QRegularExpression select(QStringLiteral("^(?:G54)?D(\\d+)\\*$"));
    static const QRegularExpression point(QStringLiteral("^(?:G01)?X(-?\\d+)Y(-?\\d+)D0([123])\\*$"));
    QHash<QString, QString> apertures;
    QString current;
    QStringList ops;
    QPoint at(INT_MIN, INT_MIN);
    for (const QByteArray& raw : file.split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        QRegularExpressionMatch m;
        if ((m = define.match(line)).hasMatch()) {
            apertures.insert(m.captured(1), aperture_text(m.captured(2), m.captured(3)));
        } else if ((m = select.match(line)).hasMatch()) {
            current = apertures.value(m.captured(1), QStringLiteral("undefined"));
        } else if (line == QLatin1String("G36*") || line == QLatin1String("G37*")) {
            ops << line.left(3);
        } else if ((m = point.match(line)).hasMatch()) {
            const QPoint p(int(m.captured(1).toLongLong() * digits_scale),
                           int(m.captured(2).toLongLong() * digits_scale));
            // gerbv writes every segment as a move and a draw; a move to where the last
            // operation ended changes nothing.
            const bool moves = m.captured(3) == QLatin1String("2");
            if (!(moves && p == at))
                ops << QStringLiteral("%1 D0%2 X%3 Y%4").arg(current, m.captured(3)).arg(p.x()).arg(p.y());
            at = p;
        }
    }
    return ops;
}

// A length in millionths of an inch as the file holds it: 1e-4 inch, truncated, never 0.
qint64 micro_inch(qint64 length)
{
    const qint64 n = std::max<qint64>(1, std::llabs(length) / 10);
    return (length < 0 ? -n : n) * 100;
}

QString op(const QString& aperture, int code, QPoint scene_point)
{
    return QStringLiteral("%1 D0%2 X%3 Y%4")
        .arg(aperture)
        .arg(code)
        .arg(micro_inch(scene_point.x()))
        .arg(micro_inch(-qint64(scene_point.y())));
}

QString circle(qint64 diameter)
{
    return QStringLiteral("C,%1").arg(double(std::max<qint64>(1, diameter / 10)) / 10000.0, 0, 'f', 4);
}

// A hatch stroke's circle: its width rounded up to 1e-4 inch.
QString hatch_circle(qint64 diameter)
{
    return circle(diameter + 9);
}

// What the file of a copper layer must hold, from the board itself: each flashed pad
// and via at its node with an aperture of its size, each rounded rectangle as its
// stroke, each track from node to node with its pen, each hatch segment of a plane.
QList<QStringList> expected_copper(int layer)
{
    QList<QStringList> groups;
    for (const object_data* o : active_scene->objects()) {
        if ((o->type == OBJ_PAD || o->type == OBJ_VIA) && o->node1 &&
            o->on_layers(qint8(layer), qint8(layer))) {
            const QPoint c = o->node1->point;
            const int w = o->width, h = o->height;
            if (o->shape == PAD_ROUND && w == h) groups.append({op(circle(w), 3, c)});
            if (o->shape == PAD_RECTANGLE)
                groups.append({op(QStringLiteral("R,%1X%2")
                                      .arg(double(w / 10) / 10000.0, 0, 'f', 4)
                                      .arg(double(h / 10) / 10000.0, 0, 'f', 4),
                                  3, c)});
            if (o->shape == PAD_ROUNDED_RECTANGLE) {
                const QPoint half = w > h ? QPoint((w - h) / 2, 0) : QPoint(0, (h - w) / 2);
                groups.append({op(circle(std::min(w, h)), 2, w > h ? c - half : c + half),
                               op(circle(std::min(w, h)), 1, w > h ? c + half : c - half)});
            }
        } else if (o->type == OBJ_WIRE && o->layerfrom == layer && o->node1 && o->node2) {
            groups.append({op(circle(qint64(o->penwidth)), 2, o->node1->point),
                           op(circle(qint64(o->penwidth)), 1, o->node2->point)});
        } else if (o->type == OBJ_GROUNDPLANE && o->layerfrom == layer) {
            const int widths[] = {o->width, o->width / 2, o->width / 4};
            for (int i = 0; i + 1 < o->lines.size(); i += 2)
                groups.append({op(hatch_circle(widths[o->shape]), 2, o->lines[i]),
                               op(hatch_circle(widths[o->shape]), 1, o->lines[i + 1])});
        }
    }
    return groups;
}

QString point_of(const QString& operation)
{
    return operation.section(QLatin1Char(' '), 2);
}

// Whether the operations hold the group in order. A group's first move may be missing
// where the operation before ends at its point already.
bool holds_in_order(const QStringList& ops, const QStringList& group)
{
    const int skip = group.size() > 1 && group.first().contains(QLatin1String(" D02 ")) ? 1 : 0;
    for (int at = ops.indexOf(group[skip]); at >= 0; at = ops.indexOf(group[skip], at + 1)) {
        if (skip && (at == 0 || point_of(ops[at - 1]) != point_of(group.first()))) continue;
        bool all = true;
        for (int k = skip + 1; k < group.size() && all; ++k)
            all = at + k - skip < ops.size() && ops[at + k - skip] == group[k];
        if (all) return true;
    }
    return false;
}

// Writes every layer file and the Board and Drills file of the active board through the
// dialogs, into the folder; the paths written.
QStringList write_all_files(const QString& folder)
{
    QStringList paths;
    for (int layer = LAYER_BOARD; layer <= LAYER_HELP; ++layer) active_view->layer_flags[layer].gerber = 1;
    for (quint8 mode : {0, 1}) {
        win_gerber dialog(main_window, modal_dialog_flags, mode);
        dialog.options->name_edit->setText(QStringLiteral("board"));
        dialog.options->directory_edit->setText(folder);
        for (int layer : dialog.target_layers()) paths << dialog.target_path(layer);
        dialog.accept();
    }
    return paths;
}

// The picture of a copper layer compared: the share of pixels on which both agree, and
// pad by pad (a box around each pad and via of the layer) that both show it.
void compare_pictures(const QString& path, int layer, const frame& f, const QString& name)
{
    gerbv_result result;
    const QImage theirs = gerbv_picture(path, f, &result);
    QVERIFY2(result.exit_code == 0 && result.errors.isEmpty(), result.errors.constData());
    QCOMPARE(theirs.size(), QSize(f.columns(), f.rows()));
    const QImage ours = ostrel_picture(layer, f);
    theirs.save(artifact_path(name + QStringLiteral("_gerbv.png")));
    ours.save(artifact_path(name + QStringLiteral("_ostrel.png")));

    // Where they differ, for people to look at: Ostrel's pixels alone red, gerbv's green.
    // Texts count like all other copper: they are written with the pen they are painted
    // with.
    QImage difference(ours.size(), QImage::Format_RGB32);
    qint64 agree = 0, compared = 0, lit_either = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const bool a = lit(ours, x, y), b = lit(theirs, x, y);
            lit_either += a || b;
            difference.setPixel(x, y, a == b ? (a ? 0x808080 : 0) : a ? 0xff0000 : 0x00ff00);
            agree += a == b;
            ++compared;
        }
    difference.save(artifact_path(name + QStringLiteral("_difference.png")));
    const double share = double(agree) / double(compared);
    qInfo("%s: %.4f of %lld pixels agree, %lld lit", qPrintable(name), share, compared, lit_either);
    QVERIFY2(lit_either > 1000, "the layer shows nearly nothing");
    QVERIFY2(share >= 0.99, qPrintable(QString::number(share)));
    // Nothing that one of them shows is missing altogether from the other.
    const QVector<QRect> extra = areas_missing_in(theirs, ours), missing = areas_missing_in(ours, theirs);
    QVERIFY2(extra.isEmpty(), qPrintable(name + QStringLiteral(" only in gerbv's: ") + boxes_text(extra)));
    QVERIFY2(missing.isEmpty(), qPrintable(name + QStringLiteral(" only in Ostrel's: ") + boxes_text(missing)));

    int pads = 0;
    for (const object_data* o : active_scene->objects()) {
        if ((o->type != OBJ_PAD && o->type != OBJ_VIA) || !o->node1 ||
            !o->on_layers(qint8(layer), qint8(layer)))
            continue;
        const QPoint c = f.pixel(o->node1->point);
        const QPoint half = f.pixel(o->node1->point + QPoint(o->width / 2, o->height / 2)) - c;
        const QRect box(c - half, c + half);
        const int a = lit_in(ours, box), b = lit_in(theirs, box);
        const QString where = QStringLiteral("%1 pad %2 at %3,%4: %5 and %6 pixels")
                                  .arg(name)
                                  .arg(o->number)
                                  .arg(o->node1->point.x())
                                  .arg(o->node1->point.y())
                                  .arg(a)
                                  .arg(b);
        QVERIFY2(lit_in(ours, QRect(c - QPoint(1, 1), QSize(3, 3))) == 9, qPrintable(where));
        QVERIFY2(lit_in(theirs, QRect(c - QPoint(1, 1), QSize(3, 3))) == 9, qPrintable(where));
        // The two pictures may differ along the pad's edge (Ostrel truncates a pad's size
        // to whole pixels), by up to three quarters of a pixel on average: far less than
        // a pad of another shape (an obround for an ellipse) or size would differ.
        QVERIFY2(4 * std::abs(a - b) <= 6 * (box.width() + box.height()) + 32, qPrintable(where));
        ++pads;
    }
    QVERIFY(pads > 0);
}

// Every file loads without a word from gerbv; the ones with objects are exported again,
// and gerbv's export holds the same operations with the same apertures as the file.
void every_file_reads_back(const QStringList& paths)
{
    for (const QString& path : paths) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray text = file.readAll();
        const QStringList ours = operations(text, 100);
        if (ours.isEmpty()) {
            // gerbv's export of a file without objects fails in gerbv itself; its picture
            // shows that it reads the file.
            QVERIFY(text.endsWith("%ADD10C,0.0550*%M02*\n"));
            gerbv_result result;
            gerbv_picture(path, {0, 0, 0.1, 0.1, 100}, &result);
            QVERIFY2(result.exit_code == 0 && result.errors.isEmpty(),
                     qPrintable(path + ": " + result.errors));
            continue;
        }
        const gerbv_result result = normalised(path);
        QVERIFY2(result.exit_code == 0 && result.errors.isEmpty(), qPrintable(path + ": " + result.errors));
        const QStringList theirs = operations(result.output, 1);
        if (theirs != ours) {
            QFile dump(artifact_path(QFileInfo(path).fileName() + QStringLiteral(".operations.txt")));
            if (dump.open(QIODevice::WriteOnly))
                dump.write((ours.join('\n') + "\n-- gerbv --\n" + theirs.join('\n') + "\n--\n").toUtf8() +
                           text + "\n-- gerbv file --\n" + result.output);
        }
        QCOMPARE(theirs, ours);
    }
}

void check_copper_operations(const QString& path, int layer)
{
    const QStringList ops = operations(normalised(path).output, 1);
    const QList<QStringList> expected = expected_copper(layer);
    QVERIFY(!expected.isEmpty());
    for (const QStringList& group : expected)
        QVERIFY2(holds_in_order(ops, group), qPrintable(path + ": " + group.join(QStringLiteral(" / "))));
}

// The frame around everything on the board, with a margin, in file inches.
frame frame_around_board(int dpi)
{
    QRect all;
    for (const object_data* o : active_scene->objects())
        if (o->layerfrom >= LAYER_BOARD) all |= o->bounds;
    // On a grid of an eighth of an inch, which binary fractions and both programs'
    // pixel counts hold exactly.
    const double margin = 0.05, step = 0.125;
    const double x0 = std::floor((all.left() / 1e5 - margin) / step) * step;
    const double y0 = std::floor((-all.bottom() / 1e5 - margin) / step) * step;
    const double x1 = std::ceil((all.right() / 1e5 + margin) / step) * step;
    const double y1 = std::ceil((-all.top() / 1e5 + margin) / step) * step;
    return {x0, y0, x1 - x0, y1 - y0, dpi};
}

} // namespace

class test_gerber_files : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void the_example_board()
    {
        test_window w;
        vector_font_dir = source_path(QStringLiteral("Internal_Vector_Font"));
        w->load_vector_font();
        message_recorder messages;
        QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
        for (int tab = 0; tab < w->document_tabs->count(); ++tab)
            if (w->document_tabs->widget(tab) == board_view) w->document_tabs->setCurrentIndex(tab);
        QCOMPARE(active_view, board_view);

        QTemporaryDir folder;
        const QStringList paths = write_all_files(folder.path());
        QCOMPARE(messages.count(), 0);
        QCOMPARE(paths.size(), 11);
        every_file_reads_back(paths);
        for (int layer : {LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM}) {
            const QString path = paths[layer - LAYER_BOARD];
            check_copper_operations(path, layer);
            compare_pictures(path, layer, frame_around_board(1000),
                             QStringLiteral("gerber_example_") + layer_key_name(layer));
        }
        vector_font_dir.clear();
    }

    // A Full plane is solid copper inside, whatever its pitch: gerbv's picture of pieces
    // of a filled plane at 20000 dpi (a pixel is 1/200 of the 1e-4 inch step of the
    // format) shows no slit and no pinhole between the strokes, around the origin, where
    // the written coordinates change their sign, nor away from it.
    void a_full_plane_is_solid_data()
    {
        QTest::addColumn<int>("grid");
        QTest::newRow("grid 1969") << 1969;
        QTest::newRow("grid 1999") << 1999;
        QTest::newRow("grid 2501") << 2501;
    }
    void a_full_plane_is_solid()
    {
        QFETCH(int, grid);
        document_fixture d(document_fixture::BOARD);
        netlist.clear();
        // Net 0 all through: the pad in a corner holds the whole hatch, which avoids
        // nothing.
        object_data* plane = d.object(OBJ_GROUNDPLANE, LAYER_COPPER_BOTTOM);
        plane->points = {{-60000, -60000}, {60000, -60000}, {60000, 60000}, {-60000, 60000}};
        plane->width = grid;
        plane->penwidth = 1000;
        plane->shape = PLANE_FULL;
        plane->update_bounds(active_view, file_type);
        d.pad(nullptr, d.node(-50000, 50000), 1, 4000, 4000, 0, LAYER_COPPER_BOTTOM, LAYER_COPPER_BOTTOM)
            ->update_bounds(active_view, file_type);
        plane->fill_groundplane(current_fill_board(active_view));
        QVERIFY(plane->lines.size() > 100);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("plane.gbr"));
        gerber_writer writer(active_scene, 0, false, version_string);
        QByteArray text;
        QVERIFY(writer.write_layer(text, LAYER_COPPER_BOTTOM));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();

        // Pieces of a tenth of an inch, in file inches: the origin in the middle, and
        // one far from both axes.
        const frame pieces[] = {{-0.05, -0.05, 0.1, 0.1, 20000}, {0.3, -0.45, 0.1, 0.1, 20000}};
        for (const frame& f : pieces) {
            gerbv_result result;
            const QImage picture = gerbv_picture(path, f, &result);
            QVERIFY2(result.exit_code == 0 && result.errors.isEmpty(), result.errors.constData());
            QCOMPARE(picture.size(), QSize(f.columns(), f.rows()));
            QRect holes;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (!lit(picture, x, y)) holes |= QRect(x, y, 1, 1);
            const QString name =
                QStringLiteral("gerber_full_plane_%1_at_%2_%3").arg(grid).arg(f.x0).arg(f.y0);
            picture.save(artifact_path(name + QStringLiteral(".png")));
            QVERIFY2(holes.isNull(), qPrintable(QStringLiteral("%1: holes within %2x%3 pixels at %4,%5")
                                                    .arg(name)
                                                    .arg(holes.width())
                                                    .arg(holes.height())
                                                    .arg(holes.x())
                                                    .arg(holes.y())));
        }
    }

    // A board with every kind of copper, apart from each other: tracks, pads of every
    // shape through the board and on one side, vias, lines, shapes filled and not, a
    // text and a hatched plane.
    void every_kind_of_copper()
    {
        test_font font;
        font.add('A', 10, {{0, 0, 4, -12}, {4, -12, 8, 0}, {2, -5, 6, -5}});
        font.add('?', 9, {{1, -10, 7, -10}}, {{4, 0}});
        document_fixture d(document_fixture::BOARD);
        for (int side : {LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM}) {
            const int y = side == LAYER_COPPER_TOP ? 0 : 60000;
            d.wire(d.node(0, y), d.node(40000, y), quint8(side), 1500);
            d.wire(d.node(0, y + 5000), d.node(30000, y + 25000), quint8(side), 2500);
            object_data* line = d.object(OBJ_POLYLINE, quint8(side));
            line->points = {{50000, y}, {60000, y + 10000}, {70000, y}};
            line->penwidth = 1000;
            const int shapes[][2] = {{0, 0}, {1, 1}};
            for (const auto& s : shapes) {
                object_data* r = d.object(OBJ_RECTANGLE, quint8(side));
                r->point1 = QPoint(80000 + s[0] * 25000, y);
                r->width = 20000;
                r->height = 12000;
                r->penwidth = 800;
                r->fillpolygon = quint8(s[1]);
                object_data* e = d.object(OBJ_ELLIPSE, quint8(side));
                e->point1 = QPoint(130000 + s[0] * 25000, y);
                e->width = 20000;
                e->height = 12000;
                e->penwidth = 800;
                e->fillpolygon = quint8(s[1]);
                object_data* p = d.object(OBJ_POLYGON, quint8(side));
                p->points = {{180000 + s[0] * 25000, y},
                             {200000 + s[0] * 25000, y + 4000},
                             {185000 + s[0] * 25000, y + 14000}};
                p->penwidth = 800;
                p->fillpolygon = quint8(s[1]);
            }
            d.text(0, y + 45000, QStringLiteral("A?A"), quint8(side), 15);
            const quint8 one = quint8(side);
            d.pad(nullptr, d.node(100000, y + 35000), 1, 6000, 6000, 0, one, one, PAD_ROUND);
            d.pad(nullptr, d.node(115000, y + 35000), 2, 8000, 4000, 0, one, one, PAD_ROUND);
            d.pad(nullptr, d.node(130000, y + 35000), 3, 8000, 5000, 0, one, one, PAD_RECTANGLE);
            d.pad(nullptr, d.node(145000, y + 35000), 4, 9000, 4000, 0, one, one, PAD_ROUNDED_RECTANGLE);
            d.pad(nullptr, d.node(160000, y + 35000), 5, 4000, 9000, 0, one, one, PAD_ROUNDED_RECTANGLE);
        }
        d.pad(nullptr, d.node(50000, 130000), 6, 7000, 7000, 3937, 7, 8, PAD_ROUND);
        d.pad(nullptr, d.node(65000, 130000), 7, 7000, 5000, 3149, 7, 8, PAD_RECTANGLE);
        d.pad(nullptr, d.node(80000, 130000), 8, 5000, 8000, 3149, 7, 8, PAD_ROUND);
        d.pad(nullptr, d.node(95000, 130000), 9, 8000, 5000, 3149, 7, 8, PAD_ROUNDED_RECTANGLE);
        d.via(d.node(110000, 130000), 5511, 3149);
        d.via(d.node(125000, 130000), 4000, 2000, 8, 8);
        for (int side : {LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM}) {
            object_data* plane = d.object(OBJ_GROUNDPLANE, quint8(side));
            plane->points = {{150000, 110000}, {230000, 110000}, {230000, 150000}, {150000, 150000}};
            plane->width = 2500;
            plane->shape = side == LAYER_COPPER_TOP ? PLANE_THIN : PLANE_FULL;
            for (int k = 0; k < 8; ++k) {
                plane->lines << QPoint(150000, 112500 + 5000 * k) << QPoint(230000, 112500 + 5000 * k);
                plane->lines << QPoint(152500 + 10000 * k, 110000) << QPoint(152500 + 10000 * k, 150000);
            }
        }
        for (object_data* o : active_scene->objects()) o->update_bounds(active_view, file_type);

        QTemporaryDir folder;
        message_recorder messages;
        const QStringList paths = write_all_files(folder.path());
        QCOMPARE(messages.count(), 0);
        every_file_reads_back(paths);
        for (int layer : {LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM}) {
            const QString path = paths[layer - LAYER_BOARD];
            check_copper_operations(path, layer);
            compare_pictures(path, layer, frame_around_board(1000),
                             QStringLiteral("gerber_copper_kinds_") + layer_key_name(layer));
        }
    }
};

OSTREL_TEST_MAIN(test_gerber_files)
#include "test_gerber_files.moc"
