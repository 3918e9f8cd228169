// The paste buffer while it floats with the add tool, and its drop into the document as
// undo commands. The buffer's records are in no scene, node list or component list of
// any document until the drop hands them to the commands.
#include "editor/clipboard.h"

#include "editor/commands/commands.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editor/selection.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"

QPoint paste_center()
{
    QRect united;
    for (const object_data* o : qAsConst(paste_buffer.objects)) united |= o->display_rect(move_offset);
    for (const myComponent* c : qAsConst(paste_buffer.components)) united |= c->bounds;
    const qint64 x = (qint64(united.left()) + united.right()) / 2;
    const qint64 y = (qint64(united.top()) + united.bottom()) / 2;
    return QPoint(int(x), int(y));
}

void paste_move_to(const myGraphicsView* view, int x, int y, bool reset)
{
    if (reset) paste_position = QPoint(0, 0);
    const int dx = x - paste_position.x();
    const int dy = y - paste_position.y();
    paste_position = QPoint(x, y);
    if (dx == 0 && dy == 0) return;
    // Nodes first: a wire's bounds are taken from its nodes.
    for (node_data* n : qAsConst(paste_buffer.nodes)) n->point += QPoint(dx, dy);
    for (object_data* o : qAsConst(paste_buffer.objects)) {
        o->move(dx, dy);
        o->update_bounds(view, view->file_kind());
    }
    for (myComponent* c : qAsConst(paste_buffer.components)) {
        c->move(dx, dy);
        for (object_data* o : qAsConst(c->objects)) o->update_bounds(view, view->file_kind());
        c->update_bounds();
    }
}

void paste_discard()
{
    delete_copy_lists(paste_buffer);
}

void myGraphicsView::view_commit_paste()
{
    const view_made_active made(this);
    // From here on the commands hold the records; the buffer lists none of them.
    const copy_lists dropped = paste_buffer;
    paste_buffer = copy_lists();

    for (node_data* n : dropped.nodes) undo_stack.push(new add_node(n));
    const bool library_file = file_kind() != FILE_PROJECT;
    for (object_data* o : dropped.objects) {
        // A pin or pad of a symbol or footprint shows its number.
        if (library_file && (o->type == OBJ_PIN || o->type == OBJ_PAD)) o->text = QString::number(o->number);
        o->update_bounds(this, file_kind());
        undo_stack.push(new add_object(o));
    }
    for (myComponent* c : dropped.components) {
        if (!is_schematic) {
            // A footprint pasted on the board is a part of the board alone.
            c->idstamp = -++host->max_part_id();
        } else if (!adding_part) {
            c->idstamp = ++host->max_part_id();
        } else if (!adding_single_gate) {
            c->idstamp = adding_idstamp;
        }
        undo_stack.push(new add_component(c));
    }

    view_deselect_all();
    for (object_data* o : dropped.objects) o->set_selected(1, this);
    for (myComponent* c : dropped.components) c->set_selected(1, this);
    view_collect_selected_nodes();
}
