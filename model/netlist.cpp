#include "model/netlist.h"

#include <QHash>

QVector<netlist_entry> netlist;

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

qint32 netlist_net_of_name(const QString& name)
{
    // Gate pins have no name: an unnamed plane belongs to no net, not to the last pin.
    if (name.isEmpty()) return 0;
    qint32 net = 0;
    for (const netlist_entry& e : netlist)
        if (e.name == name || e.given_name == name) net = e.net_id;
    return net;
}
