// The two reports about connections: the counts of the update report's summary, and
// the pins of a sheet that no wire joins to another component ("Report NC").
#include "model/reports.h"

#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/prefetch.h"
#include "model/scene.h"

#include <QHash>
#include <QPair>

#include <algorithm>
#include <vector>

board_report_counts count_board_connections(const myGraphicsScene* scene, const QList<node_data*>& nodes)
{
    board_report_counts counts;
    if (!scene) return counts;
    // Pads per net, over the nets actually present in ascending order: a stored net may
    // be any number. A net of one pad is no net and needs no connection.
    // The pads' nets sorted: each run of one net is its pads.
    const QVector<object_data*>& objects = scene->objects();
    for (int i = 0, count = objects.size(); i < count; ++i) {
        if (i + record_prefetch_distance < count) prefetch_head(objects.at(i + record_prefetch_distance));
        const object_data* o = objects.at(i);
        counts.pads += o->type == OBJ_PAD;
        counts.vias += o->type == OBJ_VIA;
    }
    std::vector<qint32> pad_nets;
    for (int i = 0, count = nodes.size(); i < count; ++i) {
        if (i + 2 * record_prefetch_distance < count) prefetch_head(nodes.at(i + 2 * record_prefetch_distance));
        if (i + record_prefetch_distance < count) prefetch_head(nodes.at(i + record_prefetch_distance)->terminal);
        const node_data* n = nodes.at(i);
        if (n->terminal && n->terminal->type == OBJ_PAD && n->net_id >= 1) pad_nets.push_back(n->net_id);
    }
    std::sort(pad_nets.begin(), pad_nets.end());
    for (size_t first = 0; first < pad_nets.size();) {
        size_t end = first + 1;
        while (end < pad_nets.size() && pad_nets[end] == pad_nets[first]) ++end;
        const qint32 k = qint32(end - first);
        if (k >= 2) {
            ++counts.nets;
            counts.connections += k - 1;
        }
        first = end;
    }
    return counts;
}

namespace {

// The numbers that the component has as a pin, partpin or ungated pin, each once,
// ascending. A stored number may be any 32-bit number, negative ones too, which a file
// keeps as they are: every one of them is listed, and the numbers that exist are
// walked, never every number up to the highest.
QVector<qint32> examined_pin_numbers(const myComponent* c)
{
    QVector<qint32> numbers;
    for (const object_data* o : c->objects)
        if (o->type == OBJ_PIN || o->type == OBJ_PARTPIN) numbers.append(o->number);
    for (const int n : c->ungated_pin_numbers()) numbers.append(n);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

} // namespace

QStringList unconnected_pin_lines(const QList<myComponent*>& components,
                                  const QVector<netlist_entry>& netlist)
{
    // The net of each pin (its last entry), and the pins of components on each net.
    struct pin_key
    {
        const myComponent* component;
        qint32 number;
        bool operator==(const pin_key& o) const { return component == o.component && number == o.number; }
    };
    QHash<QPair<const myComponent*, qint32>, qint32> net_of_pin;
    QHash<qint32, QVector<pin_key>> pins_of_net;
    for (const netlist_entry& e : netlist) {
        if (!e.component) continue; // ports and power symbols join no component
        net_of_pin.insert(qMakePair(static_cast<const myComponent*>(e.component), e.number), e.net_id);
        pins_of_net[e.net_id].append({e.component, e.number});
    }

    QStringList lines;
    for (const myComponent* c : components) {
        QStringList open;
        for (const qint32 number : examined_pin_numbers(c)) {
            const auto found = net_of_pin.constFind(qMakePair(c, number));
            // A number of this gate without an entry is a pin of a sister gate (the
            // partpins every gate carries): that gate reports it, where it stands.
            if (found == net_of_pin.constEnd()) continue;
            bool connected = false;
            const pin_key self{c, number};
            for (const pin_key& other : pins_of_net.value(found.value()))
                if (!(other == self)) {
                    connected = true;
                    break;
                }
            if (!connected) open.append(QString::number(number));
        }
        if (!open.isEmpty())
            lines.append(c->name + QStringLiteral(" (") + open.join(QLatin1Char(',')) +
                         QStringLiteral(")\n"));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}
