// Times the object painter on the synthetic board: every object painted once into a
// 1920 x 1080 image, in its layer's colour, with no culling, first zoomed to show the
// whole board and then at a close zoom where most objects fall outside the image.
// Usage: bench_object_painter [footprints=5000] [runs=7] [font folder]
#include "synthetic_board.h"

#include "app/globals.h"
#include "model/settings_table.h"
#include "model/tables.h"
#include "editor/view.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/stroke_text.h"
#include "editor/view_paint_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

struct pass_result
{
    double median = 0;
    int lit = 0; // a check that something was drawn
};

pass_result time_passes(const QVector<object_data*>& objects, const QTransform& matrix, int runs)
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> samples;
    for (int run = 0; run < runs; ++run) {
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setWorldMatrixEnabled(false);
        QElapsedTimer timer;
        timer.start();
        for (object_data* o : objects) {
            const QColor& colour = layer_table[o->layerfrom].colour;
            paint_pen.setColor(colour);
            paint_brush.setColor(colour);
            o->paint(&painter, &matrix, view_paint_state(active_view));
        }
        painter.end();
        samples.push_back(elapsed_ms(timer));
    }
    pass_result r;
    r.median = median_ms(samples);
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) r.lit += (image.pixel(x, y) & 0xffffff) != 0;
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;

    glyph_font font;
    if (!load_bench_font(argc, argv, 3, &font)) return 1;
    myGraphicsScene* scene = nullptr;
    myGraphicsView* view = nullptr;
    synthetic_board_counts counts;
    const QRect board = open_synthetic_board(n, &scene, &view, &counts);
    const QVector<object_data*> objects = scene->objects();

    // Fit: the whole board inside the image with a small margin.
    const double fit = std::min(1900.0 / board.width(), 1060.0 / board.height());
    const QPointF centre = QRectF(board).center();
    const QTransform fit_matrix(fit, 0, 0, fit, 960 - centre.x() * fit, 540 - centre.y() * fit);
    const double close = 0.01;
    const QTransform close_matrix(close, 0, 0, close, 960 - centre.x() * close, 540 - centre.y() * close);

    std::printf(
        "object painter: %d footprints, %d objects (%d pads, %d tracks, %d vias, %d labels), 1920 x 1080\n",
        n, int(objects.size()), counts.pads, counts.tracks, counts.vias, counts.labels);
    for (quint8 solid : {quint8(1), quint8(0)}) {
        pcb_pad_via_filled = solid;
        const pass_result whole = time_passes(objects, fit_matrix, runs);
        const pass_result near = time_passes(objects, close_matrix, runs);
        std::printf(
            "object painter: %s pads: whole board (scale %.5f) median %.2f ms, close (scale %.2f) median "
            "%.2f ms over %d runs (%d, %d lit samples)\n",
            solid ? "solid" : "outline", fit, whole.median, close, near.median, runs, whole.lit, near.lit);
    }

    // Where the time of the whole-board pass goes, kind by kind (solid pads).
    pcb_pad_via_filled = 1;
    const struct
    {
        const char* name;
        quint8 a, b;
    } groups[] = {{"pads and vias", OBJ_PAD, OBJ_VIA},
                  {"tracks", OBJ_WIRE, OBJ_WIRE},
                  {"idents and values", OBJ_IDENT, OBJ_VALUE}};
    for (const auto& g : groups) {
        QVector<object_data*> some;
        for (object_data* o : objects)
            if (o->type == g.a || o->type == g.b) some.append(o);
        std::printf("object painter:   %s (%d): whole board median %.2f ms, close median %.2f ms\n", g.name,
                    int(some.size()), time_passes(some, fit_matrix, runs).median,
                    time_passes(some, close_matrix, runs).median);
    }

    active_view = nullptr;
    active_scene = nullptr;
    delete scene;
    delete view;
    set_stroke_font(nullptr);
    qDeleteAll(font);
    return 0;
}
