// Undo and redo of the current document: an Info document's own text history, or one
// command of a graphic document's stack.
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/document_kind.h"

#include <QTextEdit>

namespace {

void step(win_main* window, bool undo)
{
    if (window->current_document_kind() == DOCUMENT_INFO) {
        if (!active_editor) return;
        if (undo)
            active_editor->undo();
        else
            active_editor->redo();
        return;
    }
    myGraphicsView* view = window->current_graphic_view();
    if (!view) return;
    // A connection's macro is closed first, so the step takes back the whole of it.
    window->end_running_operation();
    view->setUpdatesEnabled(false);
    // The commands select what they change; nothing selected before may stay so.
    view->view_deselect_all();
    if (undo)
        view->undo_stack.undo();
    else
        view->undo_stack.redo();
    view->setUpdatesEnabled(true);
    window->change_selection();
}

} // namespace

void win_main::edit_undo()
{
    step(this, true);
}

void win_main::edit_redo()
{
    step(this, false);
}
