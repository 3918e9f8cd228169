// "Clean Up": each group of free tracks and vias that model/board_cleanup.cpp finds is
// shown and offered for deletion, each deleted group one undo step.
#include "model/board_cleanup.h"

#include "app/globals.h"
#include "app/message_box.h"
#include "app/win_main.h"
#include "editor/commands/add_delete.h"
#include "editor/view.h"
#include "model/object_data.h"

#include <QCoreApplication>

namespace {

// Selects the first candidate and every candidate touching it, directly or through others.
void select_group(const QList<object_data*>& candidates)
{
    for (object_data* c : clean_up_group(candidates)) c->set_selected(1, active_view);
}

void drop_selected(QList<object_data*>& candidates)
{
    for (int i = candidates.size() - 1; i >= 0; --i)
        if (candidates.at(i)->selected) candidates.removeAt(i);
}

void board_clean_up()
{
    if (!active_view || !active_scene) return;
    myGraphicsView* const view = active_view;
    QList<object_data*> candidates = clean_up_candidates(active_scene);
    view->view_deselect_all();

    const QString title = QStringLiteral("Ostrel");
    const QString question = QCoreApplication::translate("win_main", "Clean Up?");
    const QStringList buttons = {QCoreApplication::translate("win_main", "&Delete"),
                                 QCoreApplication::translate("win_main", "&Skip"),
                                 QCoreApplication::translate("win_main", "&Exit")};
    const QString macro_title = QCoreApplication::translate("win_main", "Clean Up");
    enum answer { DELETE_GROUP = 0, SKIP_GROUP = 1, EXIT = 2 };
    QRect box_geometry;

    view->view_deselect_all();
    while (!candidates.isEmpty()) {
        view->setUpdatesEnabled(false);
        select_group(candidates);
        view->view_collect_selected_nodes();
        view->view_zoom_selection();
        view->view_set_scale(0.1);
        view->setUpdatesEnabled(true);

        message_request request;
        request.icon = QMessageBox::Warning;
        request.title = title;
        request.text = question;
        request.buttons = buttons;
        request.roles = {QMessageBox::YesRole, QMessageBox::NoRole, QMessageBox::RejectRole};
        // Return skips: a key pressed by mistake never deletes.
        request.default_button = SKIP_GROUP;
        request.escape_button = EXIT;
        request.geometry = &box_geometry;
        const int chosen = show_message(request);

        if (chosen == DELETE_GROUP) {
            drop_selected(candidates);
            view->undo_stack.beginMacro(macro_title);
            view->undo_stack.push(new delete_selection());
            view->undo_stack.endMacro();
        } else if (chosen == SKIP_GROUP) {
            drop_selected(candidates);
            view->view_deselect_all();
        } else {
            break; // the group stays selected
        }
    }
    view->setUpdatesEnabled(false);
    view->setUpdatesEnabled(true);
}

} // namespace

void win_main::documents_clean_up()
{
    // The board of a project only: a footprint file's document is no board to clean.
    myGraphicsView* view = current_graphic_view();
    if (!view || view != board_view || file_type != FILE_PROJECT) return;
    view->view_cancel();
    view->setUpdatesEnabled(false);
    board_clean_up();
    view->setUpdatesEnabled(true);
}
