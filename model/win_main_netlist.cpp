// The schematic netlist of the project: nets of wired nodes on each sheet, joined
// across sheets by the names of ports, power symbols and ungated pins. Net numbers
// reach the board as pad nets and are saved there, so every loop below keeps the order
// of the sheets, node lists, component lists and entries.
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/netlist.h"
#include "model/node_data.h"
#include "model/object_data.h"

#include <QSet>
#include <QStringList>

namespace {

// The last pad of the footprint whose number passes the test; footprints may carry a
// pad number twice, and then the last one carries the net.
template <typename Test> object_data* last_pad(const myComponent* footprint, Test matches)
{
    if (!footprint) return nullptr;
    for (auto it = footprint->objects.crbegin(); it != footprint->objects.crend(); ++it)
        if ((*it)->type == OBJ_PAD && matches(**it)) return *it;
    return nullptr;
}

// The entries of the terminals of one connected set, in collection order.
void add_terminal_entries(const QList<node_data*>& set, qint32 net)
{
    for (const node_data* n : set) {
        const object_data* t = n->terminal;
        if (!t) continue;
        netlist_entry e;
        e.net_id = net;
        if (t->type == OBJ_PORT || t->type == OBJ_POWER) {
            e.name = t->text;
        } else if (t->type == OBJ_PIN) {
            // A pin outside any component (only a hand-edited file has one) has no pad.
            e.component = t->owner;
            e.number = t->number;
            const qint32 number = t->number;
            if (t->owner)
                e.pad = last_pad(t->owner->link,
                                 [number](const object_data& pad) { return pad.number == number; });
        } else {
            continue;
        }
        e.given_name = e.name;
        netlist.append(e);
    }
}

// Each pin;net pair of a component's ungated pins is a net of its own until the merge
// joins it by name. An unpaired last item (a hand-edited file) declares nothing.
void add_ungated_entries(myComponent* c, qint32& next_net)
{
    const QStringList items = c->ungatedpins.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = 0; i + 1 < items.size(); i += 2) {
        const QString& pin = items.at(i);
        netlist_entry e;
        e.name = items.at(i + 1);
        e.given_name = e.name;
        e.component = c;
        e.number = pin.toInt(); // 0 when not a number
        e.net_id = next_net++;
        // By the text: "05" is pin 5 but names no pad.
        e.pad =
            last_pad(c->link, [&pin](const object_data& pad) { return QString::number(pad.number) == pin; });
        netlist.append(e);
    }
}

} // namespace

void win_main::collect_connected_nodes(QList<node_data*>& list, node_data* start)
{
    // Depth first, as a recursion would go (per wire node1, then node2), but on a stack
    // of our own: a long chain of wires must not exhaust the call stack. The set answers
    // "already in the list" for large nets.
    struct frame
    {
        node_data* node;
        int wire;
        int end;
    };
    QSet<const node_data*> listed(list.cbegin(), list.cend());
    list.append(start);
    listed.insert(start);
    QVector<frame> stack{{start, 0, 0}};
    while (!stack.isEmpty()) {
        frame& f = stack.last();
        if (f.wire >= f.node->wires.size()) {
            stack.removeLast();
            continue;
        }
        const object_data* w = f.node->wires.at(f.wire);
        node_data* end = nullptr;
        if (w) end = f.end == 0 ? w->node1 : w->node2;
        node_data* here = f.node;
        if (++f.end == 2) {
            f.end = 0;
            ++f.wire;
        }
        if (!end || end == here || listed.contains(end)) continue;
        list.append(end);
        listed.insert(end);
        stack.append({end, 0, 0}); // f is not used past this point
    }
}

void win_main::compute_netlist()
{
    // The pads below are found through the links; links left from before a footprint
    // went away would point at a record an undo command may already have freed.
    link_components();

    for (myGraphicsView* view : schematic_views)
        for (node_data* n : view->nodes) n->net_id = 0;
    netlist.clear();
    qint32 next_net = 1;

    // Every connected set takes a number, also one whose nodes carry no terminal.
    QList<node_data*> set;
    for (myGraphicsView* view : schematic_views) {
        for (node_data* start : view->nodes) {
            if (start->net_id != 0) continue;
            set.clear();
            collect_connected_nodes(set, start);
            for (node_data* n : set) n->net_id = next_net;
            add_terminal_entries(set, next_net);
            ++next_net;
        }
    }

    for (myGraphicsView* view : schematic_views)
        for (myComponent* c : view->components)
            if (!c->ungatedpins.isEmpty()) add_ungated_entries(c, next_net);

    // Node nets keep the numbers of their sets; only the entries merge.
    merge_netlist_names(netlist);
}
