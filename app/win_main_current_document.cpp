// What is open and which document is current decide the enabled commands, the menus
// of the menu bar and the globals naming the current document.
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/zoom_box.h"

#include <QAction>
#include <QComboBox>
#include <QMenuBar>
#include <QToolButton>

namespace {

// What can't be used while nothing is open. "&Save" is decided by the file commands
// and the modified state, never enabled here.
QAction* win_main::*const closed_file_actions[] = {
    &win_main::action_close,
    &win_main::action_save,
    &win_main::action_save_as,
    &win_main::action_print,
    &win_main::action_print_to_pdf,
    &win_main::action_update_netlist,
    &win_main::action_realtime_drc,
    &win_main::action_insulation_check,
    &win_main::action_zoom,
    &win_main::action_zoom_all,
    &win_main::action_select,
    &win_main::action_hand,
    &win_main::action_wire,
    &win_main::action_ground_plane,
    &win_main::action_edit_node,
    &win_main::action_polyline,
    &win_main::action_circle,
    &win_main::action_rectangle,
    &win_main::action_polygon,
    &win_main::action_text,
    &win_main::action_pin,
    &win_main::action_padvia,
    &win_main::action_add_component,
    &win_main::action_port,
    &win_main::action_edit_component,
    &win_main::action_power,
    &win_main::action_set_origin,
    &win_main::action_ruler,
};

} // namespace

void win_main::change_file_type(char new_file_type)
{
    file_type = quint8(new_file_type);
    if (file_type != FILE_NONE) {
        // Pending: the commands and status-bar controls of an open file are enabled
        // with the file commands.
        return;
    }

    setWindowTitle(QStringLiteral("Ostrel"));
    setWindowModified(false);
    for (QAction* win_main::*action : closed_file_actions) (this->*action)->setEnabled(false);
    grid_button->setEnabled(false);
    style_button->setEnabled(false);
    unit_combo->setEnabled(false);
    zoom_box->setEnabled(false);

    QMenuBar* bar = menuBar();
    bar->clear();
    bar->addMenu(file_menu);
    bar->addMenu(tools_menu);
    bar->addMenu(help_menu);

    // The tab widget itself has been deleted by whoever closed the documents.
    document_tabs = nullptr;
    active_view = nullptr;
    active_scene = nullptr;
}

// Pending: switching documents comes with the documents and tabs.
void win_main::change_document(int) {}

// Pending: enabling by selection comes with the editor's selection.
void win_main::change_selection() {}
