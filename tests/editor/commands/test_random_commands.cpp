// The example project, opened by the window's own reader, takes 300 random adding,
// deleting and node commands on its sheets and its board, with random undos and redos
// between them, each step followed by the document checks. Undoing everything gives a
// file byte for byte the same as the file saved before the first command; redoing it all
// again gives the file saved before the undoing. The seed is fixed and printed with any
// failure (OSTREL_SEED chooses another).
#include "support/command_fixtures.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/random_seed.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/commands/commands.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/scene.h"

#include <QMap>
#include <QRandomGenerator>
#include <QTabWidget>

namespace {

// Counts only new commands: undos and redos come on top of it. It also sets the limit on tries in
// the test loop, 20 * 300 = 6000.
constexpr int command_count = 300;

// Every view has an undo stack of its own, so the order of steps across views is kept here, in two
// lists of views. One entry stands for one step on that view's stack, which is why a command made
// of several pushes must wrap them in one macro: without it, one undo would take back only part of
// the step and the lists would drift from the stacks.
class random_editor
{
public:
    random_editor(win_main* window, quint32 seed) : w(window), rng(seed) {}

    // One step: usually a command, now and then an undo or a redo. The name of what it
    // did, empty when it found nothing to do.
    QString step()
    {
        // Rolls 0 to 7 undo, 8 to 15 redo and the rest try a command. With nothing done yet, a
        // roll of 5 fails the first test but passes the second, so it redoes if it can.
        const int roll = pick(100);
        if (roll < 8 && !done.isEmpty()) return undo_latest() ? QStringLiteral("undo") : QString();
        if (roll < 16 && !undone.isEmpty()) return redo_latest() ? QStringLiteral("redo") : QString();
        // A push drops the undone steps of its document; it may only when every undone
        // step is of that document, or the history would lose its order.
        if (!undone.isEmpty() && !single_view(undone))
            return redo_latest() ? QStringLiteral("redo") : QString();
        // With undone steps waiting, the command must go to their view, since its push drops them
        // there. A push on another view would leave them on their stack while the list below is
        // cleared. The check above has shown that the entries are one view, so the last serves as
        // well as the first.
        myGraphicsView* v = undone.isEmpty() ? graphic_views.at(pick(graphic_views.size())) : undone.last();
        make_current(v);
        // Starts each command with no selection left from an earlier one; the commands that need a
        // selection make their own.
        v->view_deselect_all();
        const QString name = command(v);
        // A command that returns an empty name must not have pushed anything or opened a macro,
        // because nothing is recorded for it. An empty macro would still be a step on the stack,
        // so the early returns below all come before beginMacro.
        if (name.isEmpty()) return name;
        undone.clear();
        done.append(v);
        return name;
    }

    // Needs a step in done. The tab is switched first because edit_undo is not told which view is
    // meant. The view moves to the end of undone: with done holding A, B, two calls leave undone
    // as B, A, and the next redo takes A first, as it must.
    bool undo_latest()
    {
        myGraphicsView* v = done.takeLast();
        make_current(v);
        w->edit_undo();
        undone.append(v);
        return true;
    }

    // The mirror of undo_latest, and needs a step in undone. Taking from the end replays the steps
    // in the order in which they were first done.
    bool redo_latest()
    {
        myGraphicsView* v = undone.takeLast();
        make_current(v);
        w->edit_redo();
        done.append(v);
        return true;
    }

    // Set by make_current and read by the test to name the view in a failure message; null until
    // the first step that reaches a view.
    myGraphicsView* last_view = nullptr;
    QVector<myGraphicsView*> done;   // the view of every done step, oldest first
    QVector<myGraphicsView*> undone; // of every undone step, latest undone last

private:
    // Gives 0 to n - 1, and 0 for an empty range without drawing a number. That 0 is not a valid
    // index into an empty list, so callers check for emptiness first. All random choices go
    // through here, which lets the seed decide them.
    int pick(int n) { return n > 0 ? int(rng.bounded(quint32(n))) : 0; }
    // Both coordinates are multiples of 5000 from -200000 to 195000. The coarse grid makes it
    // possible for separate commands to land on the same point.
    QPoint point() { return QPoint((pick(80) - 40) * 5000, (pick(80) - 40) * 5000); }

    // True for an empty list too, as the loop then finds nothing that differs.
    static bool single_view(const QVector<myGraphicsView*>& views)
    {
        for (const myGraphicsView* v : views)
            if (v != views.first()) return false;
        return true;
    }

    void make_current(myGraphicsView* v)
    {
        w->document_tabs->setCurrentWidget(v);
        last_view = v;
    }

    // Null for an empty list, which callers use to give up or to fall back on something new.
    template <typename T> T* any(const QList<T*>& list)
    {
        return list.isEmpty() ? nullptr : list.at(pick(list.size()));
    }

    // With free_only, objects owned by a component are left out; a negative kind accepts every
    // type. The result is a list of its own, so later pushes that change the scene do not disturb
    // a loop over it.
    QList<object_data*> scene_objects(myGraphicsView* v, bool free_only, int kind = -1)
    {
        QList<object_data*> out;
        for (object_data* o : v->scene->objects())
            if ((!free_only || !o->owner) && (kind < 0 || o->type == kind)) out.append(o);
        return out;
    }

    // A board wire goes on LAYER_COPPER_TOP or on the layer numbered one above it, at even odds.
    quint8 wire_layer(const myGraphicsView* v)
    {
        return v->is_schematic ? quint8(LAYER_WIRE) : quint8(LAYER_COPPER_TOP + pick(2));
    }

    // The node is not yet part of the document: callers push an add_node for it before any command
    // that refers to it.
    node_data* new_node(const QPoint& at)
    {
        node_data* n = node_new();
        n->point = at;
        return n;
    }

    // The stack takes ownership of the command and runs its redo at once, so the lines after a
    // push already see the changed document. Inside a macro the command becomes part of that one
    // step.
    void push(myGraphicsView* v, QUndoCommand* c) { v->undo_stack.push(c); }

    QString command(myGraphicsView* v)
    {
        // One try in five changes properties; the others are spread evenly over the 13 cases
        // below, the default standing for 12 alone. Some cases suit only a sheet or only a board
        // and give an empty name on the other, which costs a try but no command.
        if (pick(5) == 0) return change_properties(v);
        switch (pick(13)) {
        case 0:
            return add_wire(v);
        case 1:
            return add_terminal(v);
        case 2:
            return add_drawing(v);
        case 3:
            return add_part(v);
        case 4:
            return add_board_footprint(v);
        case 5:
            return delete_some(v, false);
        case 6:
            return delete_some(v, true);
        case 7:
            return clean_up(v);
        case 8:
            return insert_node(v);
        case 9:
            return join(v);
        case 10:
            return split(v);
        case 11:
            return disconnect(v);
        default:
            return vertex(v);
        }
    }

    QString add_wire(myGraphicsView* v)
    {
        node_data* from = any(v->nodes);
        if (!from) return QString();
        v->undo_stack.beginMacro(QStringLiteral("Insert Wire"));
        // Half the time the far end is an existing node. If that turns out to be the starting
        // node, or none was asked for, a new node is made, so a wire never has the same node at
        // both ends.
        node_data* to = pick(2) ? any(v->nodes) : nullptr;
        if (!to || to == from) {
            to = new_node(point());
            push(v, new add_node(to));
        }
        object_data* wire = new object_data(OBJ_WIRE);
        wire->layerfrom = wire->layerto = wire_layer(v);
        wire->penwidth = v->is_schematic ? 0 : 1500;
        wire->node1 = from;
        wire->node2 = to;
        push(v, new add_object(wire));
        v->undo_stack.endMacro();
        return QStringLiteral("add_object wire");
    }

    QString add_terminal(myGraphicsView* v)
    {
        node_data* at = new_node(point());
        object_data* t = new object_data(v->is_schematic ? OBJ_POWER : OBJ_VIA);
        if (v->is_schematic) {
            t->layerfrom = t->layerto = LAYER_WIRE;
            t->text = QStringLiteral("GND");
            t->font_height = 10;
            t->textposition = POS_LEFT;
        } else {
            t->layerfrom = LAYER_COPPER_TOP;
            t->layerto = LAYER_COPPER_BOTTOM;
            t->width = t->height = 5000;
            t->drill = 2000;
        }
        t->node1 = at;
        t->point1 = at->point;
        v->undo_stack.beginMacro(QStringLiteral("Insert"));
        // The node goes in before the object that hangs on it. Undoing a macro runs its parts
        // backwards, so the object is gone again before its node is.
        push(v, new add_node(at));
        push(v, new add_object(t));
        v->undo_stack.endMacro();
        return QStringLiteral("add_object terminal");
    }

    QString add_drawing(myGraphicsView* v)
    {
        object_data* o = new object_data(pick(2) ? OBJ_TEXT : OBJ_POLYLINE);
        o->layerfrom = o->layerto = v->is_schematic ? LAYER_NORMAL : LAYER_SILK_TOP;
        const QPoint at = point();
        if (o->type == OBJ_TEXT) {
            o->point1 = at;
            o->text = QStringLiteral("T%1").arg(pick(1000));
            o->font_height = 10;
            o->textposition = POS_RIGHT;
        } else {
            // Three points is the fewest from which vertex() will delete one, so a fresh polyline
            // can be shortened once as well as extended.
            o->points = {at, at + QPoint(10000, 0), at + QPoint(10000, 5000)};
            o->penwidth = 1000;
        }
        // A single push is already one step of the stack and needs no macro.
        push(v, new add_object(o));
        return QStringLiteral("add_object drawing");
    }

    QString add_part(myGraphicsView* v)
    {
        myComponent* c = new myComponent;
        c->alias = QStringLiteral("X");
        c->name = QStringLiteral("X%1").arg(pick(1000));
        c->value = QStringLiteral("test");
        c->partcount = c->part = 1;
        // Sheet and board parts draw on one counter but differ in sign: from 7, a sheet part gets
        // 8, and a board part made next gets -9.
        c->idstamp = v->is_schematic ? ++max_part_id : -(++max_part_id);
        const QPoint at = point();
        c->anchorpoint = at;
        node_data* n = new_node(at);
        object_data* t = new object_data(v->is_schematic ? OBJ_PIN : OBJ_PAD);
        if (v->is_schematic) {
            t->number = 1;
            t->text = QStringLiteral("A");
            t->font_height = 10;
            t->textposition = POS_RIGHT;
        } else {
            t->number = 1;
            t->layerfrom = LAYER_COPPER_TOP;
            t->layerto = LAYER_COPPER_BOTTOM;
            t->width = t->height = 6000;
            t->drill = 3000;
        }
        t->node1 = n;
        t->point1 = at;
        // Node and terminal point at each other. join(), split() and the pad search in
        // change_properties() look for the terminal from the node's side, so they depend on this
        // link.
        n->terminal = t;
        c->append_object(t);
        object_data* ident = new object_data(OBJ_IDENT);
        ident->layerfrom = ident->layerto = v->is_schematic ? LAYER_NORMAL : LAYER_SILK_TOP;
        ident->point1 = at + QPoint(0, -5000);
        ident->font_height = 10;
        ident->textposition = POS_RIGHT;
        c->append_object(ident);
        // Bounds are worked out once positions, texts and sizes are filled in; doing it earlier
        // would measure half-built objects.
        for (object_data* o : c->objects) o->update_bounds(active_view, file_type);
        v->undo_stack.beginMacro(QStringLiteral("Paste"));
        push(v, new add_node(n));
        push(v, new add_component(c));
        v->undo_stack.endMacro();
        return QStringLiteral("add_component");
    }

    QString add_board_footprint(myGraphicsView* v)
    {
        // A footprint is made on the board from a part on some sheet, so this needs a board view,
        // at least one sheet and a part on the sheet picked.
        if (v->is_schematic || schematic_views.isEmpty()) return QString();
        myComponent* gate = any(schematic_views.at(pick(schematic_views.size()))->components);
        if (!gate) return QString();
        // The footprint is loaded before the command is built, since add_footprint is handed only
        // the part. A failed load returns while the stack is still untouched.
        if (!ostrel_test::load_footprint_file(
                ostrel_test::source_path(QStringLiteral("Library/PCB/0805.pff"))))
            return QString();
        v->undo_stack.beginMacro(QStringLiteral("Update Netlist"));
        push(v, new add_footprint(gate));
        v->undo_stack.endMacro();
        return QStringLiteral("add_footprint");
    }

    QString delete_some(myGraphicsView* v, bool cut)
    {
        QList<object_data*> objects;
        // Only objects without an owner are picked singly; those of a component are reached by
        // choosing the component itself.
        const QList<object_data*> free = scene_objects(v, true);
        // Takes none to three objects, possibly the same one twice, and one time in three a
        // component as well. If both draws come up empty, nothing is pushed.
        for (int i = pick(4); i > 0; --i)
            if (object_data* o = any(free)) objects.append(o);
        QList<myComponent*> parts;
        if (pick(3) == 0)
            if (myComponent* c = any(v->components)) parts.append(c);
        if (objects.isEmpty() && parts.isEmpty()) return QString();
        // delete_selection takes no arguments: what it deletes is what is selected when it is
        // pushed.
        ostrel_test::select_objects(v, objects, parts);
        v->undo_stack.beginMacro(cut ? QStringLiteral("Cut") : QStringLiteral("Delete"));
        push(v, new delete_selection);
        if (cut) {
            // Stands in for the copying half of a cut: the old contents are dropped and one bare
            // node is put in their place. This happens outside the undo stack; only the
            // clipboard_clear pushed after it is part of the step.
            delete_copy_lists(clipboard);
            clipboard.nodes.append(node_new());
            ++clipboard_serial;
            push(v, new clipboard_clear);
        }
        v->undo_stack.endMacro();
        return cut ? QStringLiteral("cut") : QStringLiteral("delete_selection");
    }

    QString clean_up(myGraphicsView* v)
    {
        const QList<object_data*> wires = scene_objects(v, true, OBJ_WIRE);
        if (wires.isEmpty()) return QString();
        // delete_clean_up is given no list, so marks left on other objects are cleared before the
        // chosen wires are marked.
        for (object_data* o : v->scene->objects()) o->marked = 0;
        // Keeps hold of the chosen wires, because after the push they may no longer be found
        // through the scene when their marks have to be cleared. It may list a wire twice, so one
        // to three wires are marked.
        QList<object_data*> marked;
        for (int i = 1 + pick(3); i > 0; --i) {
            marked.append(any(wires));
            marked.last()->marked = 1;
        }
        v->undo_stack.beginMacro(QStringLiteral("Delete"));
        push(v, new delete_clean_up);
        v->undo_stack.endMacro();
        // Marks are a highlight, not part of the drawing: none is left behind, in the
        // document or on what the command holds.
        for (object_data* o : marked) o->marked = 0;
        return QStringLiteral("delete_clean_up");
    }

    QString insert_node(myGraphicsView* v)
    {
        object_data* wire = any(scene_objects(v, true, OBJ_WIRE));
        if (!wire) return QString();
        // The new node need not lie on the wire, so splitting the wire there usually bends it as
        // well.
        node_data* n = new_node(point());
        v->undo_stack.beginMacro(QStringLiteral("Insert Node"));
        push(v, new add_node(n));
        push(v, new connection_insert_node(wire, n));
        v->undo_stack.endMacro();
        return QStringLiteral("connection_insert_node");
    }

    QString join(myGraphicsView* v)
    {
        node_data* a = any(v->nodes);
        if (!a) return QString();
        // A partner at the same point: one there already, or a new one with a wire of
        // its own, as a dropped selection leaves them.
        node_data* b = nullptr;
        // Two nodes that both carry a terminal are passed over as partners. When several nodes
        // fit, the last one found is used.
        for (node_data* n : v->nodes)
            if (n != a && n->point == a->point && !(n->terminal && a->terminal)) b = n;
        v->undo_stack.beginMacro(QStringLiteral("Move"));
        // With no partner in place, one is built at the same point with a wire to a far node, all
        // inside the macro, so undoing the join takes these helpers away too.
        if (!b) {
            b = new_node(a->point);
            push(v, new add_node(b));
            node_data* far = new_node(point());
            push(v, new add_node(far));
            object_data* wire = new object_data(OBJ_WIRE);
            wire->layerfrom = wire->layerto = wire_layer(v);
            wire->node1 = b;
            wire->node2 = far;
            push(v, new add_object(wire));
        }
        push(v, new join_node(a, b));
        // Both asking to join the other: the second finds its node merged away.
        if (pick(2)) push(v, new join_node(b, a));
        v->undo_stack.endMacro();
        return QStringLiteral("join_node");
    }

    QString split(myGraphicsView* v)
    {
        node_data* n = any(v->nodes);
        // A node with neither wires nor a terminal has nothing to share out between two nodes.
        if (!n || (n->wires.isEmpty() && !n->terminal)) return QString();
        // The flags are drawn separately and must be set before split_node is built. Three wires
        // may get 1, 0, 1, but all set or none set can come up as well. Here w is a wire and hides
        // the window member.
        for (object_data* w : n->wires) w->moving = quint8(pick(2));
        if (n->terminal) n->terminal->moving = quint8(pick(2));
        v->undo_stack.beginMacro(QStringLiteral("Drag"));
        push(v, new split_node(n));
        v->undo_stack.endMacro();
        // The flags belong to a drag in progress, so they are cleared once the command is pushed
        // and cannot leak into the next step.
        v->view_reset_moving_flags();
        for (object_data* o : v->scene->objects()) o->moving = 0;
        return QStringLiteral("split_node");
    }

    QString disconnect(myGraphicsView* v)
    {
        QList<object_data*> pins;
        // Only pins of a component with at least one wire on their node qualify, so the pick from
        // that node's wires below cannot come back null.
        for (object_data* o : v->scene->objects())
            if (o->type == OBJ_PIN && o->owner && o->node1 && !o->node1->wires.isEmpty()) pins.append(o);
        object_data* pin = any(pins);
        if (!pin) return QString();
        QList<object_data*> along;
        if (pick(2)) along.append(any(pin->node1->wires));
        // The part is selected as if it were being moved, and half the time one of the pin's wires
        // goes with it. The selection has to stand before disconnect_pin is built.
        ostrel_test::select_objects(v, along, {pin->owner});
        v->undo_stack.beginMacro(QStringLiteral("Move"));
        push(v, new disconnect_pin(pin));
        v->undo_stack.endMacro();
        return QStringLiteral("disconnect_pin");
    }

    QString vertex(myGraphicsView* v)
    {
        QList<object_data*> outlines;
        for (object_data* o : v->scene->objects())
            if (o->type == OBJ_POLYLINE || o->type == OBJ_POLYGON || o->type == OBJ_GROUNDPLANE)
                outlines.append(o);
        object_data* o = any(outlines);
        if (!o) return QString();
        // The smallest outline that may still lose a point: a polyline of 3 keeps 2, and a polygon
        // or ground plane of 4 keeps 3. Anything smaller can only gain one.
        const int fewest = o->type == OBJ_POLYLINE ? 3 : 4;
        v->undo_stack.beginMacro(QStringLiteral("Node"));
        QString name;
        if (o->points.size() >= fewest && pick(2)) {
            push(v, new pol_del_node(o, pick(o->points.size())));
            name = QStringLiteral("pol_del_node");
        } else {
            // The index runs from 0 up to and including the size, so a point can also be added
            // after the last one.
            push(v, new pol_insert_node(o, pick(o->points.size() + 1), point().x(), point().y()));
            name = QStringLiteral("pol_insert_node");
        }
        v->undo_stack.endMacro();
        return name;
    }

    // The property commands, as their dialogs and the netlist update push them.
    QString change_properties(myGraphicsView* v)
    {
        switch (pick(5)) {
        case 0: {
            object_data* o = any(scene_objects(v, false));
            if (!o) return QString();
            // Starting from the object's present values leaves every field not changed below as it
            // was. The same holds for the component and page results further down.
            object_prop_result r = object_prop_result::of(o);
            // The copper and silk sides swap; a pad keeps a span across both.
            const auto other_side = [](quint8 layer) {
                return layer == LAYER_COPPER_TOP      ? quint8(LAYER_COPPER_BOTTOM)
                       : layer == LAYER_COPPER_BOTTOM ? quint8(LAYER_COPPER_TOP)
                       : layer == LAYER_SILK_TOP      ? quint8(LAYER_SILK_BOTTOM)
                       : layer == LAYER_SILK_BOTTOM   ? quint8(LAYER_SILK_TOP)
                                                      : layer;
            };
            // Only objects on a single layer change sides; a via from top to bottom has two
            // different layers and is left alone.
            if (!v->is_schematic && r.layerfrom == r.layerto)
                r.layerfrom = r.layerto = other_side(r.layerfrom);
            if (o->type == OBJ_TEXT || o->type == OBJ_PORT || o->type == OBJ_POWER)
                r.text = QStringLiteral("P%1").arg(pick(1000));
            r.font_height = qint8(6 + pick(10));
            // Board widths run from 500 to 2250 in steps of 250; a ground plane keeps the width it
            // has.
            if (o->type != OBJ_GROUNDPLANE) r.penwidth = v->is_schematic ? 0 : 500 + 250 * pick(8);
            v->undo_stack.beginMacro(QStringLiteral("Change Object Properties"));
            push(v, new change_obj_prop(o, r));
            v->undo_stack.endMacro();
            return QStringLiteral("change_obj_prop");
        }
        case 1: {
            myComponent* c = any(v->components);
            if (!c) return QString();
            component_prop_result r = component_prop_result::of(c);
            r.ident = c->alias + QString::number(100 + pick(900));
            r.value = QStringLiteral("V%1").arg(pick(1000));
            r.pinnumbervisible = quint8(pick(2));
            push(v, new change_component_prop(r));
            return QStringLiteral("change_component_prop");
        }
        case 2: {
            // The one case with a form for each kind of view: a board renames a part, a sheet
            // changes its page.
            if (!v->is_schematic) {
                myComponent* c = any(v->components);
                if (!c) return QString();
                v->undo_stack.beginMacro(QStringLiteral("Update Netlist"));
                push(v, new change_component_ident_and_value(c, c->alias + QString::number(pick(1000)),
                                                             QStringLiteral("W%1").arg(pick(100))));
                v->undo_stack.endMacro();
                return QStringLiteral("change_component_ident_and_value");
            }
            page_result r = page_result::of(v);
            // Shifts the width by -100000 to 90000 from its current value, so repeated changes add
            // up until they are undone.
            r.page_width += 10000 * (pick(20) - 10);
            r.title = QStringLiteral("Sheet %1").arg(pick(1000));
            r.revision = pick(2) ? QString() : QStringLiteral("B");
            push(v, new change_page_and_labelling(r));
            return QStringLiteral("change_page_and_labelling");
        }
        case 3: {
            QList<node_data*> pads;
            for (node_data* n : v->nodes)
                if (n->terminal && n->terminal->type == OBJ_PAD) pads.append(n);
            node_data* n = any(pads);
            if (!n || v->is_schematic) return QString();
            v->undo_stack.beginMacro(QStringLiteral("Update Netlist"));
            // Two changes to the same node in one step: first to 0, then to a number from 1 to 20.
            // Undo has to take them back in reverse order to reach the first value.
            push(v, new change_pad_net_id(0, n));
            push(v, new change_pad_net_id(1 + pick(20), n));
            v->undo_stack.endMacro();
            return QStringLiteral("change_pad_net_id");
        }
        default: {
            QList<object_data*> wires = scene_objects(v, true, OBJ_WIRE);
            if (wires.isEmpty() || v->is_schematic) return QString();
            v->undo_stack.beginMacro(QStringLiteral("Wire Width"));
            // The same wire may be picked twice within the macro, so its undo may have to pass
            // through a width that was set only in between.
            for (int i = 1 + pick(3); i > 0; --i)
                push(v, new change_wire_width(any(wires), 500 + 250 * pick(8)));
            v->undo_stack.endMacro();
            return QStringLiteral("change_wire_width");
        }
        }
    }

    win_main* w;
    QRandomGenerator rng;
};

QStringList dumps()
{
    QStringList out;
    ostrel_test::dump_options options;
    // Selection is left out because the steps change it outside the undo stack, so undoing could
    // not be expected to bring it back.
    options.selection = false;
    for (const myGraphicsView* v : graphic_views) out << ostrel_test::document_dump(v, options);
    return out;
}

// A failing check here returns from this function only, not from the test. The caller therefore
// has to ask QTest::currentTestFailed() before it goes on.
void compare_dumps(const QStringList& expected, const QStringList& actual, const QString& when)
{
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QString difference = ostrel_test::dump_difference(expected.at(i), actual.at(i));
        QVERIFY2(difference.isEmpty(), qPrintable(when + QStringLiteral(": ") + difference));
    }
}

} // namespace

class test_random_commands : public QObject
{
    Q_OBJECT

private slots:
    void init() { ostrel_test::reset_program_state(); }
    // Qt Test runs this after a failed test as well, so the node that a cut leaves on the
    // clipboard is removed either way.
    void cleanup() { delete_copy_lists(clipboard); }

    void random_commands_on_the_example_project_undo_to_the_same_file()
    {
        const quint32 seed = ostrel_test::seed_or_environment(1812u);
        const QString seed_text = ostrel_test::seed_text(seed);
        ostrel_test::test_window w;
        vector_font_dir = ostrel_test::source_path(QStringLiteral("Internal_Vector_Font"));
        w->load_vector_font();
        // Made before the project is opened, so that messages raised while reading are counted
        // too. The count must still be 0 at the very end.
        message_recorder messages;
        QVERIFY(w->open_file(ostrel_test::source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
        QCOMPARE(messages.count(), 0);
        QVERIFY(graphic_views.size() >= 3);
        // The reference is what the program itself saves right after opening, not the file on
        // disk, so a difference in layout between the two cannot be mistaken for a failed undo.
        const QByteArray original = ostrel_test::project_bytes(QStringLiteral("original.osp"));
        QVERIFY(!original.isEmpty());
        // Kept beside the saved bytes, so that the open views are compared as well as the file
        // they produce.
        const QStringList original_dumps = dumps();

        random_editor editor(w.window, seed);
        int commands = 0;
        QMap<QString, int> taken;
        // Tries that find nothing to do are not counted as commands, so the second limit keeps the
        // loop from running forever. Reaching it shows up in the count check after the loop.
        for (int attempt = 0; commands < command_count && attempt < 20 * command_count; ++attempt) {
            const QString name = editor.step();
            if (name.isEmpty()) continue;
            ++taken[name];
            if (name != QLatin1String("undo") && name != QLatin1String("redo")) ++commands;
            // Checking after every step ties a problem to the step that caused it. The number
            // reported is that of the try, empty ones included, so it can be higher than the
            // number of commands done.
            const QStringList problems = ostrel_test::project_problems();
            QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1, step %2 (%3 on %4):\n")
                                                        .arg(seed_text)
                                                        .arg(attempt)
                                                        .arg(name, editor.last_view->name) +
                                                    problems.join(QLatin1Char('\n'))));
        }
        QCOMPARE(commands, command_count);
        QStringList counts;
        for (auto i = taken.cbegin(); i != taken.cend(); ++i)
            counts << QStringLiteral("%1 %2").arg(i.value()).arg(i.key());
        qInfo("%s: %s", qPrintable(seed_text), qPrintable(counts.join(QStringLiteral(", "))));

        const QByteArray before_undoing = ostrel_test::project_bytes(QStringLiteral("before_undoing.osp"));
        // If the commands had changed nothing in the saved file, the comparison after undoing
        // would pass without proving anything.
        QVERIFY(before_undoing != original);
        const QStringList dumps_before_undoing = dumps();
        // The loop ended on a command, which clears undone, so that list is empty here. Undoing
        // all of done and then redoing this many steps therefore replays exactly the same history.
        const int steps = editor.done.size();
        while (!editor.done.isEmpty()) {
            editor.undo_latest();
            const QStringList problems = ostrel_test::project_problems();
            QVERIFY2(problems.isEmpty(),
                     qPrintable(seed_text + QStringLiteral(", undoing all:\n") + problems.join('\n')));
        }
        QVERIFY2(ostrel_test::project_bytes(QStringLiteral("undone.osp")) == original, qPrintable(seed_text));
        compare_dumps(original_dumps, dumps(), seed_text + QStringLiteral(", all undone"));
        if (QTest::currentTestFailed()) return;

        for (int i = 0; i < steps; ++i) {
            editor.redo_latest();
            // The document is checked between redos too, so a broken state halfway is caught even
            // if later steps would cover it up.
            const QStringList problems = ostrel_test::project_problems();
            QVERIFY2(problems.isEmpty(),
                     qPrintable(seed_text + QStringLiteral(", redoing all:\n") + problems.join('\n')));
        }
        QVERIFY2(ostrel_test::project_bytes(QStringLiteral("redone.osp")) == before_undoing,
                 qPrintable(seed_text));
        compare_dumps(dumps_before_undoing, dumps(), seed_text + QStringLiteral(", all redone"));
        if (QTest::currentTestFailed()) return;
        QCOMPARE(messages.count(), 0);
        vector_font_dir.clear();
    }
};

// The test class is declared with Q_OBJECT in a source file, so its generated moc code has to be
// included at the end, after the class is complete.
OSTREL_TEST_MAIN(test_random_commands)
#include "test_random_commands.moc"
