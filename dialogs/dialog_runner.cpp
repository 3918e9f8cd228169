#include "dialogs/dialog_runner.h"

#include "dialogs/dialog_host.h"
#include "editor/view.h"

#include <QDialog>

namespace {
dialog_handler installed_handler;

// A dialog may have changed what the document views show (colours, layers, grid,
// workspace, a text style, the page): nothing tells a view of a change, and a window
// system that keeps the window's pixels under a dialog asks for no repaint. Every view
// repaints once the dialog is closed; one whose picture still stands only lays it down.
void repaint_views()
{
    for (myGraphicsView* view : dialogs_host().graphic_views())
        if (view) view->viewport()->update();
    if (dialogs_host().part_preview_view()) dialogs_host().part_preview_view()->viewport()->update();
}
} // namespace

dialog_handler set_dialog_handler(dialog_handler handler)
{
    dialog_handler previous = std::move(installed_handler);
    installed_handler = std::move(handler);
    return previous;
}

int run_dialog(QDialog& dialog)
{
    const int result = installed_handler ? installed_handler(dialog) : dialog.exec();
    repaint_views();
    return result;
}
