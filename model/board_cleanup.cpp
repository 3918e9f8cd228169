// A free track or via serves no connection when its copper island joins fewer than two
// pads, or when every pad of its island stays joined without it. Pieces already found
// count as removed for the pieces tested after them: of two parallel tracks between the
// same pads the first met is offered and the second kept.
#include "model/board_cleanup.h"

#include "app/globals.h"
#include "app/message_box.h"
#include "app/win_main.h"
#include "editor/commands/add_delete.h"
#include "editor/view.h"
#include "model/board_nets.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace {

// The island number that marks the group being offered.
constexpr qint32 group_mark = 10;

bool is_free_track_or_via(const object_data* o)
{
    return !o->owner && (o->type == OBJ_WIRE || o->type == OBJ_VIA);
}

// Whether every pad of the island stays joined to the others without the piece.
bool island_holds_without(object_data* piece, const QVector<object_data*>& island_objects)
{
    QVector<object_data*> working;
    working.reserve(island_objects.size());
    object_data* last_pad = nullptr;
    for (object_data* o : island_objects) {
        if (o == piece) continue;
        working.append(o);
        if (o->type == OBJ_PAD) last_pad = o;
    }
    const qint32 island = piece->island;
    for (object_data* o : working) o->island = -1;
    last_pad->island = island;
    flood_copper_island_in(working, last_pad);
    bool joined = true;
    for (const object_data* o : working)
        if (o->type == OBJ_PAD && o->island != island) joined = false;
    for (object_data* o : working) o->island = island;
    return joined;
}

QList<object_data*> find_candidates()
{
    number_copper_islands();
    active_view->view_deselect_all();

    const QVector<object_data*>& objects = active_scene->objects();
    // The copper of each island in list order, so that a piece is weighed against its own
    // island only.
    QHash<qint32, QVector<object_data*>> islands;
    for (object_data* o : objects)
        if (o->island != -1) islands[o->island].append(o);

    QList<object_data*> candidates;
    QSet<const object_data*> found;
    for (object_data* o : objects) {
        if (!is_free_track_or_via(o)) continue;
        bool useless = o->island == -1;
        if (!useless) {
            QVector<object_data*> island_objects;
            int pads = 0;
            for (object_data* p : islands.value(o->island)) {
                if (found.contains(p)) continue;
                island_objects.append(p);
                if (p->type == OBJ_PAD) ++pads;
            }
            useless = pads < 2 || island_holds_without(o, island_objects);
        }
        if (useless) {
            candidates.append(o);
            found.insert(o);
        }
    }
    return candidates;
}

// Selects the first candidate and every candidate touching it, directly or through others.
void select_group(const QList<object_data*>& candidates)
{
    const QVector<object_data*> list(candidates.begin(), candidates.end());
    for (object_data* c : list) c->island = -1;
    list.first()->island = group_mark;
    flood_copper_island_in(list, list.first());
    for (object_data* c : list)
        if (c->island == group_mark) c->set_selected(1);
}

void drop_selected(QList<object_data*>& candidates)
{
    for (int i = candidates.size() - 1; i >= 0; --i)
        if (candidates.at(i)->selected) candidates.removeAt(i);
}

} // namespace

void board_clean_up()
{
    if (!active_view || !active_scene) return;
    myGraphicsView* const view = active_view;
    QList<object_data*> candidates = find_candidates();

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
