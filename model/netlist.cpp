#include "model/netlist.h"

#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"

#include <QHash>
#include <QSet>
#include <QStringList>

QVector<netlist_entry> netlist;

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
void add_terminal_entries(const QList<node_data*>& set, qint32 net, QVector<netlist_entry>& netlist)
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
void add_ungated_entries(myComponent* c, qint32& next_net, QVector<netlist_entry>& netlist)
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

void merge_netlist_names(QVector<netlist_entry>& entries)
{
    // The loops compare names n x n times: as small integers (0 for no name) they cost
    // what the nets cost. A rename changes every entry of one name, so it is a change
    // of number here too.
    const int n = entries.size();
    QHash<QString, int> ids;
    QVector<QString> names{QString()};
    QVector<int> name(n);
    QVector<qint32> net(n);
    for (int k = 0; k < n; ++k) {
        net[k] = entries[k].net_id;
        const QString& s = entries[k].name;
        if (s.isEmpty()) continue;
        auto it = ids.constFind(s);
        if (it == ids.constEnd()) {
            it = ids.insert(s, names.size());
            names.append(s);
        }
        name[k] = *it;
    }

    for (int i = 0; i < n; ++i) {
        const int name_i = name[i];
        if (name_i == 0) continue;
        const qint32 net_i = net[i];
        for (int j = 0; j < n; ++j) {
            const int name_j = name[j];
            const qint32 net_j = net[j];
            if (name_j == name_i) {
                if (net_j != net_i)
                    for (qint32& k : net)
                        if (k == net_j) k = net_i;
            } else if (net_j == net_i && name_j != 0) {
                for (int& k : name)
                    if (k == name_j) k = name_i;
            }
        }
    }

    for (int k = 0; k < n; ++k) {
        entries[k].net_id = net[k];
        if (name[k] != 0) entries[k].name = names[name[k]];
    }
}

qint32 netlist_net_of_name(const QVector<netlist_entry>& entries, const QString& name)
{
    // Gate pins have no name: an unnamed plane belongs to no net, not to the last pin.
    if (name.isEmpty()) return 0;
    qint32 net = 0;
    for (const netlist_entry& e : entries)
        if (e.name == name || e.given_name == name) net = e.net_id;
    return net;
}

void collect_wired_nodes(QList<node_data*>& list, node_data* start)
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

void compute_schematic_netlist(const QVector<sheet_lists>& sheets, QVector<netlist_entry>& netlist)
{
    // Net numbers reach the board as pad nets and are saved there, so every loop below
    // keeps the order of the sheets, node lists, component lists and entries.
    for (const sheet_lists& sheet : sheets)
        for (node_data* n : *sheet.nodes) n->net_id = 0;
    netlist.clear();
    qint32 next_net = 1;

    // Every connected set takes a number, also one whose nodes carry no terminal.
    QList<node_data*> set;
    for (const sheet_lists& sheet : sheets) {
        for (node_data* start : *sheet.nodes) {
            if (start->net_id != 0) continue;
            set.clear();
            collect_wired_nodes(set, start);
            for (node_data* n : set) n->net_id = next_net;
            add_terminal_entries(set, next_net, netlist);
            ++next_net;
        }
    }

    for (const sheet_lists& sheet : sheets)
        for (myComponent* c : *sheet.components)
            if (!c->ungatedpins.isEmpty()) add_ungated_entries(c, next_net, netlist);

    // Node nets keep the numbers of their sets; only the entries merge.
    merge_netlist_names(netlist);
}
