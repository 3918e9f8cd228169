#include "model/netlist.h"

#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/prefetch.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <queue>
#include <utility>
#include <vector>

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

namespace {

// The entries of each net and of each name as groups, so that a renumbering or a
// renaming costs the smaller group, and how many entries each pair of a net and a name
// holds, so that a pass that would change nothing is known at once.
class merge_groups
{
public:
    merge_groups(const QVector<qint32>& nets, const QVector<int>& names, int name_count)
        : net_group_(size_t(nets.size())), name_group_(size_t(nets.size()), -1)
    {
        QHash<qint32, int> net_ids;
        for (int k = 0; k < nets.size(); ++k) {
            auto it = net_ids.constFind(nets[k]);
            if (it == net_ids.constEnd()) {
                it = net_ids.insert(nets[k], int(net_members_.size()));
                net_members_.emplace_back();
                net_label_.push_back(nets[k]);
                named_in_net_.push_back(0);
            }
            net_group_[size_t(k)] = *it;
            net_members_[size_t(*it)].push_back(k);
        }
        name_members_.resize(size_t(name_count));
        for (int h = 0; h < name_count; ++h) name_label_.push_back(h);
        for (int k = 0; k < names.size(); ++k) {
            if (names[k] == 0) continue;
            const int h = names[k];
            name_group_[size_t(k)] = h;
            name_members_[size_t(h)].push_back(k);
            ++named_in_net_[size_t(net_group_[size_t(k)])];
            ++pairs_[pair_key(net_group_[size_t(k)], h)];
        }
    }

    int net_of(int k) const { return net_group_[size_t(k)]; }
    int name_of(int k) const { return name_group_[size_t(k)]; }
    qint32 net_label(int g) const { return net_label_[size_t(g)]; }
    int name_label(int h) const { return name_label_[size_t(h)]; }
    const std::vector<int>& net_members(int g) const { return net_members_[size_t(g)]; }
    const std::vector<int>& name_members(int h) const { return name_members_[size_t(h)]; }

    // Whether every entry of the name is on the net and every named entry of the net
    // carries the name.
    bool settled(int g, int h) const
    {
        const int both = pairs_.value(pair_key(g, h));
        return both == int(name_members_[size_t(h)].size()) && both == named_in_net_[size_t(g)];
    }

    // Every entry of net gone onto net keep, which keeps its number; the joint group.
    int join_nets(int keep, int gone)
    {
        const qint32 label = net_label_[size_t(keep)];
        int big = keep, small = gone;
        if (net_members_[size_t(small)].size() > net_members_[size_t(big)].size()) std::swap(big, small);
        for (int k : net_members_[size_t(small)]) {
            net_group_[size_t(k)] = big;
            const int h = name_group_[size_t(k)];
            if (h < 0) continue;
            --pairs_[pair_key(small, h)];
            ++pairs_[pair_key(big, h)];
        }
        move_members(net_members_[size_t(small)], net_members_[size_t(big)]);
        named_in_net_[size_t(big)] += named_in_net_[size_t(small)];
        named_in_net_[size_t(small)] = 0;
        net_label_[size_t(big)] = label;
        return big;
    }

    // Every entry of name gone renamed to name keep; the joint group.
    int join_names(int keep, int gone)
    {
        const int label = name_label_[size_t(keep)];
        int big = keep, small = gone;
        if (name_members_[size_t(small)].size() > name_members_[size_t(big)].size()) std::swap(big, small);
        for (int k : name_members_[size_t(small)]) {
            name_group_[size_t(k)] = big;
            const int g = net_group_[size_t(k)];
            --pairs_[pair_key(g, small)];
            ++pairs_[pair_key(g, big)];
        }
        move_members(name_members_[size_t(small)], name_members_[size_t(big)]);
        name_label_[size_t(big)] = label;
        return big;
    }

private:
    static quint64 pair_key(int g, int h) { return (quint64(quint32(g)) << 32) | quint32(h); }
    static void move_members(std::vector<int>& from, std::vector<int>& to)
    {
        to.insert(to.end(), from.begin(), from.end());
        std::vector<int>().swap(from);
    }

    std::vector<int> net_group_;  // per entry
    std::vector<int> name_group_; // per entry, -1 for no name
    std::vector<std::vector<int>> net_members_, name_members_;
    std::vector<qint32> net_label_;
    std::vector<int> name_label_;
    std::vector<int> named_in_net_;
    QHash<quint64, int> pairs_;
};

} // namespace

void merge_netlist_names(QVector<netlist_entry>& entries)
{
    // Names as small integers (0 for no name). A rename changes every entry of one name,
    // so it is a change of number here too.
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

    // For each named entry i in turn, the walk over every entry j in order: one of i's
    // name on another net brings that whole net onto i's, another name on i's net
    // becomes i's. Only the entries where the walk would change something are visited,
    // in the walk's order: those of i's name off i's net and the named ones of i's net
    // under another name, and, as a change brings a net or a name in, those of it that
    // the walk has still to reach. Every other entry is one the walk passes unchanged.
    merge_groups groups(net, name, names.size());
    std::priority_queue<int, std::vector<int>, std::greater<int>> due;
    for (int i = 0; i < n; ++i) {
        int name_i = groups.name_of(i);
        if (name_i < 0) continue;
        int net_i = groups.net_of(i);
        if (groups.settled(net_i, name_i)) continue;
        for (int k : groups.name_members(name_i))
            if (groups.net_of(k) != net_i) due.push(k);
        for (int k : groups.net_members(net_i))
            if (groups.name_of(k) >= 0 && groups.name_of(k) != name_i) due.push(k);
        int passed = -1;
        while (!due.empty()) {
            const int j = due.top();
            due.pop();
            if (j <= passed) continue;
            passed = j;
            const int name_j = groups.name_of(j);
            const int net_j = groups.net_of(j);
            if (name_j == name_i) {
                if (net_j == net_i) continue;
                for (int k : groups.net_members(net_j))
                    if (k > j && groups.name_of(k) >= 0 && groups.name_of(k) != name_i) due.push(k);
                net_i = groups.join_nets(net_i, net_j);
            } else if (net_j == net_i && name_j >= 0) {
                for (int k : groups.name_members(name_j))
                    if (k > j && groups.net_of(k) != net_i) due.push(k);
                name_i = groups.join_names(name_i, name_j);
            }
        }
    }

    for (int k = 0; k < n; ++k) {
        entries[k].net_id = groups.net_label(groups.net_of(k));
        const int h = groups.name_of(k);
        if (h >= 0) entries[k].name = names[groups.name_label(h)];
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

namespace {

struct wire_walk_frame
{
    node_data* node;
    int wire;
    int end; // 0: the wire's node1 is next, 1: its node2
};

// Lists the nodes joined to start by wires depth first, as a recursion would go (per
// wire node1, then node2), but on a stack of the caller's: a long chain of wires must not
// exhaust the call stack. listed(node) says whether a node is in the list already;
// take(node) puts it there.
template <class Listed, class Take>
void walk_wired_nodes(node_data* start, std::vector<wire_walk_frame>& stack, Listed listed, Take take)
{
    stack.clear();
    take(start);
    stack.push_back({start, 0, 0});
    while (!stack.empty()) {
        wire_walk_frame& f = stack.back();
        if (f.wire >= f.node->wires.size()) {
            stack.pop_back();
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
        if (!end || end == here || listed(end)) continue;
        take(end);
        stack.push_back({end, 0, 0}); // f is not used past this point
    }
}

// The walk for the numbering, where every node not yet numbered has net 0: a node is
// listed once it carries the set's number, which it takes when it is found. A node
// numbered by an earlier set is not joined to this one, or it would be in that set: the
// number alone says "already listed", and no set of addresses is needed.
void collect_set(QList<node_data*>& list, node_data* start, qint32 net, std::vector<wire_walk_frame>& stack)
{
    walk_wired_nodes(
        start, stack, [net](const node_data* n) { return n->net_id == net; },
        [&list, net](node_data* n) {
            list.append(n);
            n->net_id = net;
        });
}

} // namespace

void collect_wired_nodes(QList<node_data*>& list, node_data* start)
{
    // The set answers "already in the list" for large nets.
    QSet<const node_data*> listed(list.cbegin(), list.cend());
    std::vector<wire_walk_frame> stack;
    walk_wired_nodes(
        start, stack, [&listed](const node_data* n) { return listed.contains(n); },
        [&list, &listed](node_data* n) {
            list.append(n);
            listed.insert(n);
        });
}

void compute_schematic_netlist(const QVector<sheet_lists>& sheets, QVector<netlist_entry>& netlist)
{
    // Net numbers reach the board as pad nets and are saved there, so every loop below
    // keeps the order of the sheets, node lists, component lists and entries.
    for (const sheet_lists& sheet : sheets) {
        const QList<node_data*>& nodes = *sheet.nodes;
        const int count = nodes.size();
        for (int i = 0; i < count; ++i) {
            if (i + record_prefetch_distance < count) prefetch_head(nodes.at(i + record_prefetch_distance));
            nodes.at(i)->net_id = 0;
        }
    }
    netlist.clear();
    qint32 next_net = 1;

    // Every connected set takes a number, also one whose nodes carry no terminal.
    QList<node_data*> set;
    std::vector<wire_walk_frame> stack;
    for (const sheet_lists& sheet : sheets) {
        const QList<node_data*>& nodes = *sheet.nodes;
        const int count = nodes.size();
        for (int i = 0; i < count; ++i) {
            // Most sets are a pin alone: its node, its pin and the pin's part are read
            // next, each found through the one before.
            if (i + 3 * record_prefetch_distance < count) prefetch_head(nodes.at(i + 3 * record_prefetch_distance));
            if (i + 2 * record_prefetch_distance < count)
                prefetch_head(nodes.at(i + 2 * record_prefetch_distance)->terminal);
            if (i + record_prefetch_distance < count) {
                const object_data* t = nodes.at(i + record_prefetch_distance)->terminal;
                if (t) prefetch_head(t->owner);
            }
            node_data* start = nodes.at(i);
            if (start->net_id != 0) continue;
            set.clear();
            collect_set(set, start, next_net, stack);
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
