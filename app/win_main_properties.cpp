// The main window's property commands: Properties of the one selected object, the pad
// properties of component editing and Wire Width. The dialog only collects the values;
// these commands turn an accepted change into undo steps, with the view's repainting
// suspended while they push.
#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/win_component_prop.h"
#include "dialogs/win_object_prop.h"
#include "editor/commands/properties.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/object_data.h"

#include <QAction>

namespace {

// The dialog on the object; an accepted change goes in as one change_obj_prop inside a
// macro of the title.
void edit_object(win_main* window, myGraphicsView* view, object_data* object, const QString& macro_title)
{
    win_object_prop dialog(window, modal_dialog_flags, object);
    if (run_dialog(dialog) != QDialog::Accepted || !dialog.is_changed()) return;
    view->setUpdatesEnabled(false);
    view->undo_stack.beginMacro(macro_title);
    view->undo_stack.push(new change_obj_prop(object, dialog.values));
    view->undo_stack.endMacro();
    view->setUpdatesEnabled(true);
}

} // namespace

void win_main::edit_properties()
{
    myGraphicsView* view = current_graphic_view();
    if (!view) return;
    // Properties opens a dialog like the other document commands: the running operation
    // (and with it an open routing macro) ends first.
    view->view_cancel();
    // A lone component opens the component dialog: one change_component_prop, no macro.
    if (view->selected_components.size() == 1 && view->selected_objects.isEmpty()) {
        win_component_prop dialog(this, modal_dialog_flags, view->selected_components.first(), false);
        if (run_dialog(dialog) != QDialog::Accepted || !dialog.is_changed()) return;
        view->setUpdatesEnabled(false);
        view->undo_stack.push(new change_component_prop(dialog.result));
        view->setUpdatesEnabled(true);
        return;
    }
    if (view->selected_objects.size() != 1 || !view->selected_components.isEmpty()) return;
    edit_object(this, view, view->selected_objects.first(), tr("Change Object Properties"));
}

void win_main::edit_component_pad()
{
    // Component editing keeps running: the pad is edited in place, under its menu.
    myGraphicsView* view = current_graphic_view();
    if (!view || !view->edit_pad) return;
    edit_object(this, view, view->edit_pad, tr("Change Pad Properties"));
}

void win_main::actions_wire_width()
{
    myGraphicsView* view = current_graphic_view();
    if (!view) return;
    const bool routing = view->tool_mode == TOOL_CONNECTION && operation_in_progress && view->pending_wire;
    // With nothing routed and nothing selected there is no width to show or to set.
    object_data* target = routing                           ? view->pending_wire
                          : view->selected_objects.isEmpty() ? nullptr
                                                             : view->selected_objects.first();
    if (!target) return;
    win_object_prop dialog(this, modal_dialog_flags, target);
    if (run_dialog(dialog) != QDialog::Accepted) return;
    if (routing) {
        // The segment under the cursor is not in the document yet: no undo step; the
        // segments that follow take its width.
        target->penwidth = dialog.values.penwidth;
        return;
    }
    // Several wires all take the first one's width, even when it did not change.
    if (!dialog.is_changed() && view->selected_objects.size() <= 1) return;
    const QList<object_data*> wires = view->selected_objects;
    view->setUpdatesEnabled(false);
    view->undo_stack.beginMacro(action_wire_width->text());
    for (object_data* wire : wires) view->undo_stack.push(new change_wire_width(wire, dialog.values.penwidth));
    view->undo_stack.endMacro();
    view->setUpdatesEnabled(true);
}
