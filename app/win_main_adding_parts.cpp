// Insert Component: the window runs the part selector (a gate still missing on every
// sheet) or the library browser, and the editor floats what was chosen in the paste
// buffer (editor/adding_parts.h).
#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/win_add_component.h"
#include "dialogs/win_part_select.h"
#include "editor/adding_parts.h"
#include "editor/view.h"

#include <QComboBox>
#include <QRadioButton>

void win_main::actions_add()
{
    myGraphicsView* view = current_graphic_view();
    if (!view) return;
    set_add_tool(view);
    part_available();

    // The missing gates are schematic symbols: a board is offered footprints only.
    if (view->is_schematic && !unplaced_gates.idents.isEmpty()) {
        win_part_select selector(this, modal_dialog_flags, true);
        const bool accepted = run_dialog(selector) == QDialog::Accepted;
        const int row = selector.combo ? selector.combo->currentIndex() : -1;
        if (accepted && selector.available_part && selector.available_part->isChecked() && row >= 0 &&
            row < unplaced_gates.idstamps.size()) {
            if (!float_missing_gate(view, unplaced_gates.idstamps.at(row), unplaced_gates.gates.at(row)))
                back_to_select(view);
            return;
        }
    }

    add_component_open = true;
    win_add_component browser(this, modal_dialog_flags, false);
    const int result = run_dialog(browser);
    add_component_open = false;
    // A rejected browser floats nothing, and neither does one that took no part: a click
    // of the add tool would then drop a stale buffer.
    if (result != QDialog::Accepted || !operation_in_progress) back_to_select(view);
}
