// Update Netlist: the project's schematics carried over to its board in one undo step.
// Footprints whose part is gone or whose footprint file changed go, idents and values
// follow the schematic, the footprints of new parts are loaded from the footprint
// library and placed in rows above the board's content, every pad takes the net of its
// pin, the ground planes are filled again, copper that now joins two nets goes, and the
// report lists every finding.
#include "app/globals.h"
#include "app/part_preview.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/win_report.h"
#include "editor/commands/add_delete.h"
#include "editor/commands/properties.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/netlist.h"
#include "model/object_data.h"
#include "model/prefetch.h"
#include "model/scene.h"
#include "model/settings_table.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// Placement, in 1e-5 inch: rows end past 4 inch, 50 thou between footprints and rows.
constexpr qint32 row_width_limit = 400000;
constexpr qint32 placement_gap = 5000;

// A coordinate on a multiple of the board grid setting taken as a plain number (a grid
// of 50 thou gives multiples of 50 units), halves rounded up, twice: with mm grids the
// product is not whole.
qint32 round_to_grid_setting(qint32 v)
{
    const double g = pcb_grid_size;
    if (!(g > 0.0) || !std::isfinite(g)) return v;
    const double on_grid = std::floor(double(v) / g + 0.5) * g;
    return qint32(std::floor(on_grid + 0.5));
}

// Moves a footprint that no document lists a move command for: its anchor, its
// objects' points and vertices, and each of its nodes once (two pads may share one).
void move_footprint(myComponent* footprint, qint32 dx, qint32 dy)
{
    footprint->anchorpoint += QPoint(dx, dy);
    QSet<node_data*> moved;
    const auto move_node = [&](node_data* n) {
        if (!n || moved.contains(n)) return;
        moved.insert(n);
        n->point += QPoint(dx, dy);
    };
    for (object_data* o : footprint->objects) {
        o->move(dx, dy);
        move_node(o->node1);
        move_node(o->node2);
    }
    for (object_data* o : footprint->objects) o->update_bounds(active_view, file_type);
    footprint->update_bounds();
}

// The footprints added by this update, tallest first, placed in rows from the base
// point upwards. With content on the board the first row keeps the gap above it too:
// new copper must not touch what is there.
void place_footprints(QList<myComponent*> added, QPoint base, bool board_has_content)
{
    const auto height = [](const myComponent* c) {
        const QRect r = c->bounding_rect();
        return r.bottom() - r.top();
    };
    // Tallest first, equal heights in the order they were added: what a stable exchange
    // sort gives (one that swaps only when the next is strictly taller), in n log n.
    std::stable_sort(added.begin(), added.end(),
                     [&height](const myComponent* a, const myComponent* b) { return height(a) > height(b); });

    qint32 cx = 0;
    qint32 cy = board_has_content ? -(placement_gap + 1) : 0;
    qint32 h = 0;
    for (myComponent* footprint : added) {
        const QRect r = footprint->bounding_rect();
        if (cx > row_width_limit) {
            cy -= h + placement_gap;
            cx = 0;
            h = 0;
        }
        QPoint offset = active_view->grid_nearest(cx - r.left(), cy - r.bottom()) + base;
        offset = QPoint(round_to_grid_setting(offset.x()), round_to_grid_setting(offset.y()));
        move_footprint(footprint, offset.x(), offset.y());
        cx += (r.right() - r.left()) + placement_gap + 1;
        h = qMax(h, r.bottom() - r.top() + 1);
    }
}

} // namespace

void win_main::documents_update_netlist()
{
    myGraphicsView* const view = active_view;
    myGraphicsScene* const scene = active_scene;
    // Only a project's board, current, is updated.
    if (!view || !scene || view != board_view || file_type != FILE_PROJECT) return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    win_report report(this, modal_dialog_flags);
    if (operation_in_progress) view->view_cancel();

    view->undo_stack.beginMacro(action_update_netlist->text());
    view->setUpdatesEnabled(false);
    view->view_deselect_all();
    view->view_reset_moving_flags();
    // The update takes footprints and tracks out: nothing hovered may point at them.
    view->view_clear_edit_targets();
    link_components();

    // Footprints whose part is gone, or whose part names another footprint file now;
    // footprints of the board alone (idstamp 0 or less) are never touched.
    const QList<myComponent*> footprints = view->components;
    for (myComponent* c : footprints) {
        if (c->idstamp <= 0) continue;
        if (!c->link) {
            c->set_selected(1, active_view);
        } else if (c->link->footprintlink != c->footprintlink) {
            // The part gets a new footprint below: its gates lose their link to this one
            // when the deletion takes it out, undoably.
            c->set_selected(1, active_view);
        }
    }
    if (!view->selected_components.isEmpty()) {
        for (const myComponent* c : view->selected_components)
            report.add_line(tr("Removed %1.").arg(c->name), 'W');
        view->view_collect_selected_nodes();
        delete_attached_tracks();
        view->undo_stack.push(new delete_selection);
    }

    // Idents and values follow the schematic.
    for (myComponent* c : view->components) {
        if (c->idstamp <= 0 || !c->link) continue;
        if (c->name != c->link->name || c->value != c->link->value)
            view->undo_stack.push(new change_component_ident_and_value(c, c->link->name, c->link->value));
    }

    // New footprints go above the top-left corner of what the board holds.
    QRect content;
    {
        const QVector<object_data*>& objects = scene->objects();
        const int count = objects.size();
        for (int i = 0; i < count; ++i) {
            if (i + record_prefetch_distance < count) {
                const object_data* ahead = objects.at(i + record_prefetch_distance);
                prefetch_field(ahead, &object_data::moving);
                prefetch_field(ahead, &object_data::bounds);
            }
            content = content.united(objects.at(i)->display_rect(move_offset));
        }
    }
    const bool has_content = !content.isNull();
    const QPoint base =
        has_content ? view->grid_nearest(content.left(), content.top()) : view->grid_nearest(0, 0);

    QList<myComponent*> added;
    // Each footprint file is looked for and read once in an update, however many parts
    // name it.
    QHash<QString, bool> file_exists;
    part_file_cache footprint_files;
    for (myGraphicsView* sheet : schematic_views) {
        const QList<myComponent*> parts = sheet->components;
        for (myComponent* part : parts) {
            // Tested when its turn comes: a sister gate of a part added just now is linked.
            if (part->link) continue;
            if (part->footprintlink.isEmpty()) {
                report.add_line(tr("Component %1 has no footprint.").arg(part->name), 'W');
                continue;
            }
            const QString path = pcb_library_dir + QLatin1Char('/') + part->footprintlink;
            auto exists = file_exists.find(path);
            if (exists == file_exists.end()) exists = file_exists.insert(path, QFileInfo(path).isFile());
            if (!exists.value()) {
                report.add_line(tr("Footprint of component %1 not found.").arg(part->name), 'E');
                continue;
            }
            // A file that cannot be read has said so in the reader's own message.
            if (!load_part_file(path, file_type, false, &footprint_files)) continue;
            myComponent* const loaded =
                part_preview_view->components.isEmpty() ? nullptr : part_preview_view->components.first();
            // A file that holds no component fits no part either.
            if (!loaded || !part->matches_footprint(loaded)) {
                report.add_line(
                    tr("Component %1 has a wrong footprint: pad numbers incompatible.").arg(part->name), 'E');
                continue;
            }
            added.append(loaded);
            view->undo_stack.push(new add_footprint(part));
            report.add_line(tr("Added %1.").arg(part->name), 'W');
            if (part->partcount > 1) part_update_all(part);
        }
    }
    // Placement moves no command: the add_footprint commands keep the footprints where
    // they are placed, and an undo takes them away with their coordinates.
    place_footprints(added, base, has_content);

    compute_netlist();
    apply_pad_nets();
    rebuild_board_nets();
    fill_ground_planes();

    // Copper that joins two nets now: free copper goes, footprints are only reported.
    const QVector<object_data*>& objects = scene->objects();
    for (int i = 0, count = objects.size(); i < count; ++i) {
        if (i + record_prefetch_distance < count) prefetch_head(objects.at(i + record_prefetch_distance));
        object_data* o = objects.at(i);
        if (o->net_id >= 0) continue;
        if (!o->owner)
            o->set_selected(1, active_view);
        else
            o->owner->set_selected(1, active_view);
    }
    if (!view->selected_objects.isEmpty())
        report.add_line(tr("DRC error. Removed %1 object(s).").arg(view->selected_objects.size()), 'W');
    if (!view->selected_components.isEmpty()) {
        const QList<myComponent*> colliding = view->selected_components;
        for (const myComponent* c : colliding)
            report.add_line(tr("DRC error. %1 collision.").arg(c->name), 'W');
        for (myComponent* c : colliding) c->set_selected(0, active_view);
    }
    view->view_collect_selected_nodes();
    delete_attached_tracks();
    view->undo_stack.push(new delete_selection);
    // The detaching above belongs to this macro alone; no later move may join it.
    move_detached = false;

    rebuild_ratsnest();
    view->ground_plane_sketch_mode = 0;
    view->view_zoom_all();
    view->setUpdatesEnabled(true);
    view->undo_stack.endMacro();

    report.write_summary();
    run_dialog(report);
}
