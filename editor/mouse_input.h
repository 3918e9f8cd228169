// What the view's mouse handlers (editor/mouse_press.cpp, editor/mouse_release.cpp,
// editor/mouse_move.cpp) share.
#pragma once

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/selection.h"
#include "editor/view.h"

#include <QMouseEvent>

class QMenu;

namespace mouse_input {

// The view being moused is the current document for the handler's run: the pick
// tests, the geometry and the commands read active_view and active_scene.
using active_for_event = view_made_active;

// Updates off and on: the whole view is painted again once.
inline void repaint(myGraphicsView* view)
{
    view->setUpdatesEnabled(false);
    view->setUpdatesEnabled(true);
}

inline bool operation_running()
{
    return main_window && main_window->operation_in_progress;
}

inline void set_operation(bool running)
{
    if (main_window) main_window->operation_in_progress = running;
}

// The scene point (internal units) of the event: the viewport position rounded to
// pixels, mapped and rounded.
inline QPoint event_point(const myGraphicsView* view, const QMouseEvent* event)
{
    return view->view_scene_point(event->localPos());
}

// A menu of the main window at the global position of the cursor; none without a window.
void popup(QMenu* menu, const QPoint& global_pos);

} // namespace mouse_input
