// The main window's commands that open the settings dialog, each on the page of the
// current graphic document's kind (a symbol file counts as a schematic, a footprint
// file as a board), and the defaults of new documents from the Tools menu.
#include "app/globals.h"
#include "app/win_main.h"
#include "app/win_settings.h"
#include "dialogs/dialog_runner.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/object_data.h"

#include <QToolButton>

namespace {

// Runs the dialog on the current graphic document's settings; false when there is
// none to edit or the dialog was cancelled.
bool run_settings(win_main* window, quint8 schematic_mode, quint8 board_mode)
{
    myGraphicsView* view = active_view;
    if (!view || file_type == FILE_NONE) return false;
    const quint8 mode = view->is_schematic ? schematic_mode : board_mode;
    if (mode == SETTINGS_DEFAULTS) return false;
    window->end_running_operation();
    win_settings dialog(window, modal_dialog_flags, mode);
    return run_dialog(dialog) == QDialog::Accepted;
}

// The status-bar buttons open on press: release them and give the keys back to the
// document.
void release_status_button(QToolButton* button)
{
    if (button) button->setDown(false);
    if (active_view) active_view->setFocus();
}

} // namespace

void win_main::documents_style()
{
    run_settings(this, SETTINGS_SCH_STYLE, SETTINGS_PCB_STYLE);
}

void win_main::documents_artistic_grid()
{
    run_settings(this, SETTINGS_SCH_ARTISTIC_GRID, SETTINGS_SCH_ARTISTIC_GRID);
}

void win_main::documents_colours()
{
    run_settings(this, SETTINGS_SCH_COLOURS, SETTINGS_PCB_COLOURS);
}

void win_main::documents_workspace()
{
    const bool board = active_view && !active_view->is_schematic;
    if (!run_settings(this, SETTINGS_SCH_WORKSPACE, SETTINGS_PCB_WORKSPACE) || !board || !board_view) return;
    // The ident height may have changed: the idents' texts and the footprints' bounds
    // follow it. Bounds are measured in the active view.
    myGraphicsView* const previous_view = active_view;
    myGraphicsScene* const previous_scene = active_scene;
    active_view = board_view;
    active_scene = board_view->scene;
    for (myComponent* component : board_view->components) {
        for (object_data* o : component->objects)
            if (o->type == OBJ_IDENT) o->update_bounds(active_view, file_type);
        component->update_bounds();
    }
    active_view = previous_view;
    active_scene = previous_scene;
}

void win_main::documents_grid()
{
    run_settings(this, SETTINGS_PCB_GRID, SETTINGS_PCB_GRID);
}

void win_main::sb_grid_pressed()
{
    run_settings(this, SETTINGS_SCH_ARTISTIC_GRID, SETTINGS_PCB_GRID);
    release_status_button(grid_button);
}

void win_main::sb_style_pressed()
{
    run_settings(this, SETTINGS_SCH_STYLE, SETTINGS_PCB_STYLE);
    release_status_button(style_button);
}

void win_main::tools_general_default_settings()
{
    end_running_operation();
    win_settings dialog(this, modal_dialog_flags, SETTINGS_DEFAULTS);
    run_dialog(dialog);
}
