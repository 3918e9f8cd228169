// The parts of the document checker that reach the main window and the program's list
// of documents; a test that links the editor alone has its own
// (support_editor/document_check_alone.cpp).
#include "support/document_check.h"

#include "app/globals.h"
#include "app/win_main.h"

namespace ostrel_test {

QStringList project_problems()
{
    return project_problems(graphic_views);
}

bool window_undo_step(myGraphicsView* view, bool undo)
{
    if (!main_window || main_window->current_graphic_view() != view) return false;
    if (undo)
        main_window->edit_undo();
    else
        main_window->edit_redo();
    return true;
}

} // namespace ostrel_test
