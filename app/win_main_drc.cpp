// The board's two design-rule commands: "Realtime DRC" opens the design-rule dialog in
// its settings mode 0, "Insulation Check" in its check mode 1.
#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/win_drc.h"
#include "editor/view.h"

namespace {

void open_drc_dialog(win_main* window, quint8 mode)
{
    myGraphicsView* view = window->current_graphic_view();
    if (!view || view != board_view || file_type != FILE_PROJECT) return;
    view->view_cancel();
    win_drc dialog(window, modal_dialog_flags, mode);
    // The marks of a check are painted at once.
    if (run_dialog(dialog) == QDialog::Accepted && mode) view->viewport()->update();
}

} // namespace

void win_main::documents_realtime_drc()
{
    open_drc_dialog(this, 0);
}

void win_main::documents_insulation_check()
{
    open_drc_dialog(this, 1);
}
