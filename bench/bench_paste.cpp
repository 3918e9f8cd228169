// Paste of 1,000 footprints copied from the 5000-footprint board, through the main
// window's own slots and a real click on the viewport: fresh copies of the clipboard,
// new idents for all of them (the board's 5000 idents taken), the buffer brought under
// the cursor, and the drop with its commands, the fresh copy and its renumbering. The
// whole paste and drop stays below 200 ms. Copy and the undo of the paste are timed too.
#include "synthetic_board.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

#include <cstdio>
#include <cstdlib>

namespace {

void click(myGraphicsView* view, QPoint pixel)
{
    QWidget* w = view->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pixel), QPointF(w->mapToGlobal(pixel)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pixel), QPointF(w->mapToGlobal(pixel)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int footprints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int copied = argc > 2 ? std::max(1, std::min(footprints, std::atoi(argv[2]))) : 1000;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 11;

    synthetic_project project;
    if (!build_synthetic_project(0, footprints, shipped_font_folder(), &project)) return 1;
    myGraphicsView* view = project.board;
    view->resize(800, 600);
    for (myComponent* c : view->components) c->update_bounds();
    const int components_before = view->components.size();
    std::printf("board: %d footprints, %d objects, %d nodes; %d footprints copied\n", footprints,
                active_scene->object_count(), int(view->nodes.size()), copied);

    const QPoint drop_pixel(400, 300);
    QCursor::setPos(view->viewport()->mapToGlobal(drop_pixel));
    std::vector<double> copy_ms, paste_ms, drop_ms, total_ms, undo_ms;
    for (int round = 0; round < rounds; ++round) {
        view->view_deselect_all();
        for (int i = 0; i < copied; ++i) view->components.at(i)->set_selected(1, active_view);
        QElapsedTimer t;
        t.start();
        main_window->edit_copy();
        copy_ms.push_back(elapsed_ms(t));

        t.restart();
        main_window->edit_paste();
        const double floated = elapsed_ms(t);
        click(view, drop_pixel);
        const double total = elapsed_ms(t);
        paste_ms.push_back(floated);
        drop_ms.push_back(total - floated);
        total_ms.push_back(total);
        if (view->undo_stack.count() != 1 || view->components.size() != components_before + copied ||
            main_window->operation_in_progress) {
            std::printf("the paste was not dropped as one undo step\n");
            return 1;
        }
        t.restart();
        main_window->edit_undo();
        undo_ms.push_back(elapsed_ms(t));
        view->undo_stack.clear();
    }
    std::printf("copy: median %.2f ms\n", median_ms(copy_ms));
    std::printf("paste (copies, idents, under the cursor): median %.2f ms\n", median_ms(paste_ms));
    std::printf("drop (commands, fresh copy, idents): median %.2f ms\n", median_ms(drop_ms));
    std::printf("paste and drop: median %.2f ms over %d rounds (limit 200 ms)\n", median_ms(total_ms), rounds);
    std::printf("undo of the paste: median %.2f ms\n", median_ms(undo_ms));

    close_synthetic_project();
    return 0;
}
