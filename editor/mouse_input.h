// What the view's mouse handlers (editor/mouse_press.cpp, editor/mouse_release.cpp,
// editor/mouse_move.cpp) share.
#pragma once

#include "editor/editor_host.h"
#include "editor/selection.h"
#include "editor/view.h"

#include <QMouseEvent>

class QMenu;

namespace mouse_input {

// The view being moused is the host's current document for the handler's run: what
// the handler asks of the host is about that view.
using active_for_event = view_made_active;

// Updates off and on: the whole view is painted again once.
inline void repaint(myGraphicsView* view)
{
    view->setUpdatesEnabled(false);
    view->setUpdatesEnabled(true);
}

inline bool operation_running(const myGraphicsView* view)
{
    return view->host->operation_in_progress();
}

inline void set_operation(myGraphicsView* view, bool running)
{
    view->host->set_operation_in_progress(running);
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
