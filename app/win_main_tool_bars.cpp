// The three tool bars. Their object names key the stored window state ("win_state"),
// so they must not change.
#include "app/win_main.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace {

// A click triggers the button's tool; a press held opens the mode menu.
void give_delayed_menu(QToolBar* bar, QAction* action, QMenu* menu)
{
    // The bar creates its tool button when the action is added, so this has to run after
    // addAction. For an action that is not on the bar the lookup gives null and nothing happens.
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::DelayedPopup);
    }
}

} // namespace

// Needs the actions and the two mode menus to exist already. The order of the addAction calls is
// the order of the buttons, and the order of the addToolBar calls is the order of the bars until a
// stored state rearranges them.
void win_main::create_tool_bars()
{
    standard_tool_bar = new QToolBar(tr("Standard"), this);
    standard_tool_bar->setObjectName(QStringLiteral("S"));
    standard_tool_bar->addAction(action_new_project_tool);
    standard_tool_bar->addAction(action_open_project_tool);
    standard_tool_bar->addAction(action_save);
    standard_tool_bar->addAction(action_print);
    addToolBar(Qt::TopToolBarArea, standard_tool_bar);

    zoom_tool_bar = new QToolBar(tr("Zoom"), this);
    zoom_tool_bar->setObjectName(QStringLiteral("Z"));
    zoom_tool_bar->addAction(action_zoom);
    zoom_tool_bar->addAction(action_zoom_all);
    zoom_tool_bar->addAction(action_hand);
    zoom_tool_bar->addAction(action_set_origin);
    zoom_tool_bar->addAction(action_ruler);
    addToolBar(Qt::TopToolBarArea, zoom_tool_bar);

    drawing_tool_bar = new QToolBar(tr("Drawing"), this);
    drawing_tool_bar->setObjectName(QStringLiteral("D"));
    for (QAction* action :
         {action_select, action_edit_node, action_wire, action_text, action_polyline, action_circle,
          action_rectangle, action_polygon, action_ground_plane, action_pin, action_padvia,
          action_add_component, action_port, action_power, action_edit_component, action_update_netlist})
        drawing_tool_bar->addAction(action);
    addToolBar(Qt::TopToolBarArea, drawing_tool_bar);

    // The menus hang on the buttons, not on the actions, so the same action shown elsewhere gets
    // no submenu from here.
    give_delayed_menu(drawing_tool_bar, action_select, drag_move_menu);
    give_delayed_menu(drawing_tool_bar, action_edit_node, node_layer_menu);
}
