// Times a full repaint of a board view (background, grid, every pass of the document,
// overlays) on the synthetic board in a 1920 x 1080 viewport: zoomed to show the whole
// board, and zoomed in to show 1 % of its area. Both pad modes. A repaint with nothing
// changed lays down the view's kept picture; the same repaints with no picture kept, and
// those right after a zoom step, paint everything, in bands on the painting threads (1:
// in one pass, as on a machine of one core).
// Usage: bench_view_repaint [footprints=5000] [runs=15] [font folder] [modes=outline,solid]
//        [zooms=whole,close] [threads=the program's]
#include "synthetic_board.h"

#include "app/globals.h"
#include "model/settings_table.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/stroke_text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cmath>
#include <cstdio>

namespace {

constexpr int view_width = 1920;
constexpr int view_height = 1080;

double time_repaints(myGraphicsView* view, int runs)
{
    view->viewport()->repaint(); // the copper image and the caches at their size
    std::vector<double> samples;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        view->viewport()->repaint();
        samples.push_back(elapsed_ms(timer));
    }
    return median_ms(samples);
}

// Repaints right after a zoom step of 1.3 %, each at a new scale: what zooming costs
// while whatever the painters keep for a scale is still to be made. direction: 1 zooms
// in, -1 out, so that two series find none of each other's scales.
double time_zoom_steps(myGraphicsView* view, double scale, QPointF centre, int direction)
{
    std::vector<double> samples;
    for (int step = 1; step <= 9; ++step) {
        const double s = scale * (1 + 0.013 * step * direction);
        view->setTransform(QTransform::fromScale(s, s));
        view->centerOn(centre);
        QElapsedTimer timer;
        timer.start();
        view->viewport()->repaint();
        samples.push_back(elapsed_ms(timer));
    }
    return median_ms(samples);
}

// A check that the view showed something: lit pixels of a sparse sample.
int lit_samples(myGraphicsView* view)
{
    const QImage image = view->viewport()->grab().toImage();
    int lit = 0;
    for (int y = 0; y < image.height(); y += 8)
        for (int x = 0; x < image.width(); x += 8) lit += (image.pixel(x, y) & 0xffffff) != 0;
    return lit;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 15;
    const QString modes = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("outline,solid");
    const QString zooms = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QStringLiteral("whole,close");
    if (argc > 6) myGraphicsScene::painting_threads = std::max(1, atoi(argv[6]));

    glyph_font font;
    if (!load_bench_font(argc, argv, 3, &font)) return 1;
    myGraphicsScene* scene = nullptr;
    myGraphicsView* view = nullptr;
    synthetic_board_counts counts;
    const QRect board = open_synthetic_board(n, &scene, &view, &counts);
    for (myComponent* c : view->components) c->update_bounds();

    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->resize(view_width, view_height);
    view->show();
    app.processEvents();

    const double fit = std::min((view_width - 20.0) / board.width(), (view_height - 20.0) / board.height());
    // The viewport's scene area is 1 % of the board's.
    const double close =
        std::sqrt(double(view_width) * view_height / (0.01 * double(board.width()) * double(board.height())));
    const QPointF centre = QRectF(board).center();

    std::printf("view repaint: %d footprints, %d objects (%d pads, %d tracks, %d vias, %d labels), %d x %d, "
                "%d painting threads\n",
                n, scene->object_count(), counts.pads, counts.tracks, counts.vias, counts.labels, view_width,
                view_height, myGraphicsScene::painting_threads);
    double zoom_step_medians[2] = {0, 0};
    for (quint8 solid : {quint8(0), quint8(1)}) {
        if (!modes.contains(solid ? QLatin1String("solid") : QLatin1String("outline"))) continue;
        pcb_pad_via_filled = solid;
        double medians[2];
        double fresh[2] = {0, 0};
        int lit[2];
        const double scales[2] = {fit, close};
        for (int k = 0; k < 2; ++k) {
            medians[k] = 0;
            lit[k] = 0;
            if (!zooms.contains(k ? QLatin1String("close") : QLatin1String("whole"))) continue;
            view->setTransform(QTransform::fromScale(scales[k], scales[k]));
            view->centerOn(centre);
            medians[k] = time_repaints(view, runs);
            lit[k] = lit_samples(view);
            myGraphicsView::view_pictures_kept = false;
            fresh[k] = time_repaints(view, runs);
            myGraphicsView::view_pictures_kept = true;
        }
        if (zooms.contains(QLatin1String("close"))) zoom_step_medians[solid] = time_zoom_steps(view, close, centre, solid ? -1 : 1);
        std::printf("view repaint: %s pads: whole board (scale %.6f) median %.2f ms (target < 100 ms), "
                    "1 %% of it (scale %.5f) median %.2f ms (target < 5 ms), %d runs (%d, %d lit samples)\n",
                    solid ? "solid" : "outline", fit, medians[0], close, medians[1], runs, lit[0], lit[1]);
        std::printf("view repaint: %s pads painted afresh (no kept picture): whole board median %.2f ms, 1 %% of it "
                    "median %.2f ms\n",
                    solid ? "solid" : "outline", fresh[0], fresh[1]);
    }

    std::printf("view repaint: 1 %% of it after each zoom step of 1.3 %%: outline pads median %.2f ms, solid "
                "pads median %.2f ms\n",
                zoom_step_medians[0], zoom_step_medians[1]);

    active_view = nullptr;
    active_scene = nullptr;
    delete scene;
    delete view;
    set_stroke_font(nullptr);
    qDeleteAll(font);
    return 0;
}
