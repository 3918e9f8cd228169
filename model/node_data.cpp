/*
 * Makes and copies connection points, and derives a point's layers afresh on each call from its
 * terminal or else its first wire.
 */
#include "model/node_data.h"

#include "model/layers.h"
#include "model/object_data.h"

node_data* node_new()
{
    return new node_data;
}

node_data* node_clone(node_data* node)
{
    node_data* copy = node_new();
    // Net, terminal and wires stay at their defaults, so the copy is an orphan until something is
    // attached.
    copy->point = node->point;
    node->clone = copy;
    return copy;
}

bool node_is_orphan(const node_data* node)
{
    return !node->terminal && node->wires.isEmpty();
}

namespace {

struct layer_range
{
    quint8 from;
    quint8 to;
};

// Empty: from above to, so that no range test can succeed.
constexpr layer_range empty_range{1, 0};

layer_range range_of(const node_data* node)
{
    if (const object_data* t = node->terminal) {
        if (t->type == OBJ_PAD || t->type == OBJ_VIA) return {t->layerfrom, t->layerto};
        return {LAYER_WIRE, LAYER_WIRE};
    }
    if (!node->wires.isEmpty()) {
        const quint8 layer = node->wires.first()->layerfrom;
        return {layer, layer};
    }
    return empty_range;
}

}  // namespace

quint8 node_layer_from(const node_data* node)
{
    return range_of(node).from;
}

quint8 node_layer_to(const node_data* node)
{
    return range_of(node).to;
}

bool node_on_layers(const node_data* node, qint8 a, qint8 b)
{
    const layer_range r = range_of(node);
    // Without this test the empty range 1 to 0 would match a query of 0 to 1.
    if (r.from > r.to) return false;
    const qint8 from = static_cast<qint8>(r.from);
    const qint8 to = static_cast<qint8>(r.to);
    // A range 3 to 5 meets 1 to 4 since 3 <= 4; the other case ignores b, so a must not exceed b.
    if (from > a) return from <= b;
    return a <= to;
}
