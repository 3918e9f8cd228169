// The manufacturing outputs of the current document: the bill of materials, the drill
// files and the Gerber files, each through its dialog (dialogs/win_bill_of_materials.h,
// dialogs/win_drill.h, dialogs/win_gerber.h).
#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/win_bill_of_materials.h"
#include "dialogs/win_drill.h"
#include "dialogs/win_gerber.h"
#include "editor/view.h"

namespace {

void open_gerber_dialog(win_main* window, quint8 mode)
{
    if (!window->current_graphic_view()) return;
    window->end_running_operation();
    if (!win_gerber::confirm_sketched_planes()) return;
    win_gerber dialog(window, modal_dialog_flags, mode);
    run_dialog(dialog);
    if (active_view) active_view->setFocus();
}

} // namespace

void win_main::output_bom()
{
    end_running_operation();
    win_bill_of_materials dialog(this, modal_dialog_flags);
    run_dialog(dialog);
}

void win_main::output_drill()
{
    if (!current_graphic_view()) return;
    end_running_operation();
    win_drill dialog(this, modal_dialog_flags);
    run_dialog(dialog);
    if (active_view) active_view->setFocus();
}

void win_main::output_gerber()
{
    open_gerber_dialog(this, 0);
}

void win_main::output_board_and_drills()
{
    open_gerber_dialog(this, 1);
}
