// Commands of the main window that act on the current graphic document directly: the
// ground planes' sketch mode, the end of a connection, and panning and zooming with
// the keys. Without a current graphic document (nothing open, an Info document
// current) they do nothing.
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/view.h"

void win_main::edit_ground_planes_sketch_mode_on()
{
    myGraphicsView* view = current_graphic_view();
    if (!view) return;
    view->setUpdatesEnabled(false);
    view->ground_plane_sketch_mode = 1;
    view->setUpdatesEnabled(true);
    // The command is offered only while the planes are filled.
    change_selection();
}

void win_main::connection_exit()
{
    net_highlight = 0;
    dynamic_ratsnest.on = 0;
    end_running_operation();
}

void win_main::mainwindow_panUp()
{
    if (myGraphicsView* view = current_graphic_view()) view->view_pan_up();
}

void win_main::mainwindow_panDown()
{
    if (myGraphicsView* view = current_graphic_view()) view->view_pan_down();
}

void win_main::mainwindow_panLeft()
{
    if (myGraphicsView* view = current_graphic_view()) view->view_pan_left();
}

void win_main::mainwindow_panRight()
{
    if (myGraphicsView* view = current_graphic_view()) view->view_pan_right();
}

void win_main::mainwindow_zoom_in()
{
    if (myGraphicsView* view = current_graphic_view()) view->view_zoom_in();
}

void win_main::mainwindow_zoom_out()
{
    if (myGraphicsView* view = current_graphic_view()) view->view_zoom_out();
}
