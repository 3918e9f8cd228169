// Delete and Cut: the selection taken out of its document as one undo step, cut loose
// first from what stays (schematic pins leave their unselected wires behind, board
// tracks hanging on the selected pads go with it).
#include "editor/clipboard.h"
#include "editor/commands/commands.h"
#include "editor/editing_commands.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editor/selection.h"
#include "editor/snapping.h"
#include "editor/view.h"

#include <QCoreApplication>

namespace {

bool nothing_selected(const myGraphicsView* view)
{
    return view->selected_objects.isEmpty() && view->selected_components.isEmpty();
}

// The detach of the view's kind, the deletion and what follows it, in one macro.
void delete_in_macro(myGraphicsView* view, const QString& title, bool cut)
{
    view->setUpdatesEnabled(false);
    view->undo_stack.beginMacro(title);
    if (view->is_schematic)
        disconnect_selected_pins(view);
    else
        delete_attached_tracks(view);
    view->undo_stack.push(new delete_selection);
    // Undoing a Cut brings the objects back, so the clipboard's copies of them go.
    if (cut) view->undo_stack.push(new clipboard_clear);
    view->undo_stack.endMacro();
    net_highlight = 0;
    view->setUpdatesEnabled(true);
}

} // namespace

void edit_delete(myGraphicsView* view)
{
    if (!view) return;
    if (refuse_ident_or_value(view, QT_TR_NOOP("Can't delete Ident or Value"))) return;
    view->view_cancel();
    // Nothing to take out would still be a step, and mark the file modified.
    if (nothing_selected(view)) return;
    delete_in_macro(view, QCoreApplication::translate("win_main", "Delete"), false);
}

void edit_cut(myGraphicsView* view)
{
    if (!view) return;
    if (refuse_ident_or_value(view, QT_TR_NOOP("Can't cut Ident or Value"))) return;
    // What Copy does: the running operation ends, the select tool is current, and the
    // clipboard takes copies of the selection.
    view->view_cancel();
    view->host->check_tool_action(TOOL_SELECT);
    view->view_set_mode(TOOL_SELECT);
    if (nothing_selected(view)) return;
    clipboard_take_selection(view);
    delete_in_macro(view, QCoreApplication::translate("win_main", "Cut"), true);
}
