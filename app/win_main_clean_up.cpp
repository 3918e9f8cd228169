// "Clean Up": each group of free tracks and vias that model/board_cleanup.cpp finds is
// shown and offered for deletion, each deleted group one undo step.
#include "model/board_cleanup.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/message_box.h"
#include "editor/commands/add_delete.h"
#include "editor/view.h"
#include "model/object_data.h"

#include <QCoreApplication>

namespace {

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
    // The groups of all candidates at once; each question takes the first candidate
    // still in the list and its group. Should a question drop other candidates than
    // its group (what the selection holds is dropped), the groups are found again
    // for what is left.
    QVector<int> group_of = clean_up_group_numbers(candidates);
    QVector<QVector<int>> groups; // the candidates of each group, in list order
    QVector<char> dropped(candidates.size(), 0);
    const auto group_lists = [&] {
        groups.clear();
        for (int i = 0; i < candidates.size(); ++i) {
            if (group_of[i] >= groups.size()) groups.resize(group_of[i] + 1);
            groups[group_of[i]].append(i);
        }
        dropped.fill(0, candidates.size());
    };
    group_lists();
    int first = 0;

    const QString title = QStringLiteral("Ostrel");
    const QString question = QCoreApplication::translate("win_main", "Clean Up?");
    const QStringList buttons = {QCoreApplication::translate("win_main", "&Delete"),
                                 QCoreApplication::translate("win_main", "&Skip"),
                                 QCoreApplication::translate("win_main", "&Exit")};
    const QString macro_title = QCoreApplication::translate("win_main", "Clean Up");
    enum answer { DELETE_GROUP = 0, SKIP_GROUP = 1, EXIT = 2 };
    QRect box_geometry;

    view->view_deselect_all();
    while (true) {
        while (first < candidates.size() && dropped[first]) ++first;
        if (first >= candidates.size()) break;
        const QVector<int> members = groups.at(group_of[first]);
        QList<object_data*> group;
        for (int i : members) group.append(candidates.at(i));
        view->setUpdatesEnabled(false);
        mark_clean_up_group(group);
        for (object_data* c : group) c->set_selected(1, active_view);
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

        if (chosen == DELETE_GROUP || chosen == SKIP_GROUP) {
            // Nothing but the group selected: only it leaves the list.
            bool only_group = view->selected_objects.size() == group.size();
            for (int k = 0; only_group && k < group.size(); ++k) only_group = group.at(k)->selected;
            if (only_group) {
                for (int i : members) dropped[i] = 1;
            } else {
                QList<object_data*> left;
                for (int i = first; i < candidates.size(); ++i)
                    if (!dropped[i]) left.append(candidates.at(i));
                candidates = left;
                drop_selected(candidates);
                group_of = clean_up_group_numbers(candidates);
                group_lists();
                first = 0;
            }
        }
        if (chosen == DELETE_GROUP) {
            view->undo_stack.beginMacro(macro_title);
            view->undo_stack.push(new delete_selection());
            view->undo_stack.endMacro();
        } else if (chosen == SKIP_GROUP) {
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
