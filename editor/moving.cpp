// Moving the selection: the moving flags that draw it shifted by move_offset while the
// mouse drags, the commit of the offset as undo commands, the "Move" macro that a
// Move-mode drag opens when it cuts the selection loose, and the joining of nodes that
// a move, turn or mirror has put exactly on other nodes of a schematic.
#include "editor/commands/commands.h"
#include "editor/editor_host.h"
#include "editor/selection.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/ratsnest.h"
#include "model/scene.h"

#include "model/pointer_index.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace {

// A node without a terminal goes along only when every wire at it does (a node with no
// wire at all is a free point of the selection and goes too).
bool all_wires_selected(const node_data* node)
{
    for (const object_data* w : node->wires)
        if (!w->selected) return false;
    return true;
}

// Whether the commit moves the node: a terminal carries its node, a free node needs all
// of its wires.
bool node_goes_along(const node_data* node)
{
    if (node->terminal) return node->terminal->moving != 0;
    return all_wires_selected(node);
}

} // namespace

void myGraphicsView::view_set_moving(char letter)
{
    for (node_data* n : qAsConst(nodes)) n->moving = 0;
    moving_objects.clear();
    if (letter == 'R') {
        move_offset = QPoint(0, 0);
        if (scene)
            for (object_data* o : scene->objects()) o->moving = 0;
        // The drag is over, committed or not: a Move macro still open (a release where
        // the press was, a cancel, an undo, a change of tool) is closed here, so that
        // the detach stays one undo step and nothing pushed later falls into it.
        view_close_move_macro();
        return;
    }
    if (letter != 'D' && letter != 'M') return;
    if (scene)
        for (object_data* o : scene->objects()) {
            o->moving = o->selected;
            if (o->moving) moving_objects.append(o);
        }
    // Move Mode is flagged as Drag Mode is: the drawing shows exactly what the commit
    // will move. What makes a Move differ, the detach, has happened or happens at the
    // first step away from the press, which flags again.
    const QList<node_data*> selected = selected_nodes;
    for (node_data* n : selected) n->moving = node_goes_along(n) ? 1 : 0;
    // Wires at a moving node are drawn stretched to its moved point.
    for (node_data* n : selected)
        if (n->moving)
            for (object_data* w : n->wires)
                if (!w->moving) {
                    w->moving = 1;
                    moving_objects.append(w);
                }
}

namespace {

// Pixels around what an object draws that its box may leave out: the outline of a box
// one pixel past its last column, the rounding of the mapping, the diagonal correction.
constexpr int drag_reach_pixels = 4;
// More rectangles than this make the region its bounding rectangle: a region of
// thousands of rectangles costs more to build and to clip by than it saves.
constexpr int drag_region_rects = 64;

// Where the object draws while dragged by the offset: a wire with one end staying
// behind stretches between its box and the shifted box.
QRect drawn_at(const object_data* o, QPoint offset)
{
    const QRect& b = o->bounds;
    if (b.isNull()) return QRect();
    const QRect shifted = b.translated(offset);
    const bool stretched =
        o->type == OBJ_WIRE && !(o->node1 && o->node1->moving && o->node2 && o->node2->moving);
    return stretched ? b.united(shifted) : shifted;
}

QPoint dragged_point(const node_data* n, QPoint offset)
{
    return n->moving ? n->point + offset : n->point;
}

} // namespace

QRegion myGraphicsView::view_drag_step_region(QPoint from) const
{
    const QTransform to_pixels = viewportTransform();
    QVector<QRect> rects;
    auto add = [&](const QRect& scene_rect) {
        if (scene_rect.isNull()) return;
        rects.append(
            to_pixels.mapRect(QRectF(scene_rect))
                .toAlignedRect()
                .adjusted(-drag_reach_pixels, -drag_reach_pixels, drag_reach_pixels, drag_reach_pixels));
    };
    for (const object_data* o : moving_objects) {
        add(drawn_at(o, from));
        add(drawn_at(o, move_offset));
    }
    if (!is_schematic && file_kind() == FILE_PROJECT)
        for (const ratsnest_line& line : ratsnest) {
            if (!line.from || !line.to || !(line.from->moving || line.to->moving)) continue;
            for (QPoint offset : {from, move_offset}) {
                const QPoint a = dragged_point(line.from, offset), b = dragged_point(line.to, offset);
                add(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                          QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))));
            }
        }
    const QRect all = viewport()->rect();
    QRegion region;
    if (rects.size() > drag_region_rects) {
        QRect box;
        for (const QRect& r : qAsConst(rects)) box |= r;
        region = QRegion(box & all);
    } else {
        for (const QRect& r : qAsConst(rects)) region += r & all;
    }
    return region;
}

void myGraphicsView::view_commit_move(char letter)
{
    const qint32 dx = move_offset.x();
    const qint32 dy = move_offset.y();
    bool opened = false;
    if (letter == 'D') {
        undo_stack.beginMacro(QCoreApplication::translate("myGraphicsView", "Drag"));
        opened = true;
    } else if (letter == 'M' && !move_macro_open) {
        // A Move without a detach before it (the move-to dialog) takes a macro of its own.
        undo_stack.beginMacro(QCoreApplication::translate("myGraphicsView", "Move"));
        opened = true;
    }

    // The steps are taken from the selection before any of them runs: they add to it as
    // they go (a via's wires, a label's component), and the nodes that move are those
    // that were selected before. Each is what its own command (select_obj, move_obj,
    // move_comp, connection_move_node) would do, in the order they would be pushed.
    auto* step = new selection_transform(selection_transform::MOVE, dx, dy);
    for (object_data* o : selected_objects) {
        if (o->type == OBJ_WIRE) {
            // A wire's shape comes from its nodes; it only stays selected.
            step->add_selection(o);
        } else if (o->type == OBJ_VIA) {
            // The via follows its node; it and its tracks stay selected, in the undo and
            // the redo too.
            step->add_selection(o);
            if (o->node1)
                for (object_data* w : qAsConst(o->node1->wires)) step->add_selection(w);
        } else if (o->moving) {
            step->add_object(o);
        }
    }
    for (myComponent* c : selected_components) step->add_component(c);
    // Whether a node goes along is asked once the steps before have selected what they
    // select (a via's tracks): a free node goes when every wire at it is selected then.
    pointer_index<object_data> selected_by_steps;
    bool steps_listed = false;
    const auto selected_after_steps = [&](const object_data* w) {
        if (w->selected) return true;
        if (!steps_listed) {
            steps_listed = true;
            const std::vector<object_data*> made = step->objects_selected();
            selected_by_steps.reserve(int(made.size()));
            for (const object_data* o : made) selected_by_steps.insert(o, 0);
        }
        return selected_by_steps.contains(w);
    };
    const auto goes_along = [&](const node_data* node) {
        if (node->terminal) return node->terminal->moving != 0;
        for (const object_data* w : node->wires)
            if (!selected_after_steps(w)) return false;
        return true;
    };
    for (node_data* n : qAsConst(selected_nodes))
        if (goes_along(n)) step->add_node(n);
    if (step->is_empty())
        delete step;
    else
        undo_stack.push(step);
    if (is_schematic) join_selected_nodes(this);

    if (opened) undo_stack.endMacro();
    // The macro of the Move-mode detach ends with its move.
    view_close_move_macro();
}

void myGraphicsView::view_detach_for_move()
{
    if (move_macro_open || !host->has_window()) return;
    undo_stack.beginMacro(QCoreApplication::translate("myGraphicsView", "Move"));
    move_macro_open = 1;
    // Cleared first: a track the detach takes out must come back by an undo unflagged.
    view_reset_moving_flags();
    if (is_schematic)
        disconnect_selected_pins(this);
    else
        delete_attached_tracks(this);
    // The detach put wires on new nodes and took tracks out: the flags of the press
    // would draw the selection still pulling at what it left.
    view_set_moving('M');
    // What it cut went into the open macro, which tells nobody.
    host->update_modified_marks();
}

void myGraphicsView::view_close_move_macro()
{
    if (!move_macro_open) return;
    move_macro_open = 0;
    undo_stack.endMacro();
    // A detach that found nothing to cut loose, ended without a move, is no step: it
    // would only mark the document modified.
    const int last = undo_stack.index() - 1;
    if (last < 0) return;
    QUndoCommand* macro = const_cast<QUndoCommand*>(undo_stack.command(last));
    if (macro->childCount() != 0) return;
    macro->setObsolete(true);
    undo_stack.undo(); // an obsolete command leaves the stack instead
}

void myGraphicsView::view_join_node(node_data* node)
{
    // A node that an earlier join of the same walk merged away is out of the list and
    // joins nothing any more.
    if (!node || !commands::is_listed(this, node)) return;
    const quint8 from = node_layer_from(node);
    const quint8 to = node_layer_to(node);
    node_data* partner = nullptr;
    for (node_data* other : qAsConst(nodes)) {
        if (other == node || other->point != node->point) continue;
        // Two terminals on one node would leave one of them without its own.
        if (other->terminal && node->terminal) continue;
        if (!node_on_layers(other, qint8(from), qint8(to))) continue;
        partner = other;
        break;
    }
    if (partner) undo_stack.push(new join_node(node, partner));
}

void join_selected_nodes(myGraphicsView* view)
{
    if (!view) return;
    const QList<node_data*> selected = view->selected_nodes;
    // A few nodes look at the list each; many ask an index of the nodes standing on their
    // points, which keeps the list's order there, so that each finds the partner the
    // walk of the list would find. A join only takes a node out of the list (the one it
    // merges away): no node moves or comes in while the selection is joined.
    if (selected.size() < 16) {
        for (node_data* n : selected) view->view_join_node(n);
        return;
    }
    const auto key = [](QPoint p) { return (quint64(quint32(p.x())) << 32) | quint32(p.y()); };
    // The points of the selection, and the listed nodes standing on them by point and,
    // on each point, in list order: the order in which the walk of the list meets them.
    std::vector<quint64> points;
    points.reserve(size_t(selected.size()));
    for (const node_data* n : selected)
        if (n) points.push_back(key(n->point));
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    const QList<node_data*> list = view->nodes;
    struct standing
    {
        quint64 point;
        int index;
    };
    std::vector<standing> on_points;
    for (int i = 0; i < list.size(); ++i) {
        const quint64 k = key(list.at(i)->point);
        if (std::binary_search(points.begin(), points.end(), k)) on_points.push_back({k, i});
    }
    std::stable_sort(on_points.begin(), on_points.end(),
                     [](const standing& a, const standing& b) { return a.point < b.point; });
    // Where each node stands in the list (its first place), and which of them a join has
    // merged away.
    pointer_index<node_data> place(list.size());
    for (int i = 0; i < list.size(); ++i) place.insert(list.at(i), i);
    std::vector<char> merged_away(size_t(list.size()), 0);
    const auto listed = [&](const node_data* n) {
        const int i = place.value(n);
        return i >= 0 && !merged_away[size_t(i)];
    };
    for (node_data* node : selected) {
        if (!node || !listed(node)) continue;
        const quint8 from = node_layer_from(node);
        const quint8 to = node_layer_to(node);
        const quint64 k = key(node->point);
        auto at = std::lower_bound(on_points.begin(), on_points.end(), k,
                                   [](const standing& s, quint64 p) { return s.point < p; });
        node_data* partner = nullptr;
        for (; at != on_points.end() && at->point == k; ++at) {
            node_data* other = list.at(at->index);
            if (other == node || !listed(other)) continue;
            if (other->terminal && node->terminal) continue;
            if (!node_on_layers(other, qint8(from), qint8(to))) continue;
            partner = other;
            break;
        }
        if (!partner) continue;
        auto* join = new join_node(node, partner);
        view->undo_stack.push(join);
        // Chosen at the push: the node that went.
        node_data* const merged = join->merged_node();
        const int gone = place.value(merged);
        if (gone >= 0) merged_away[size_t(gone)] = 1;
    }
}
