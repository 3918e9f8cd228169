// A connection point: both ends of every wire or track and the connection point of
// every pin, pad, via, port and power symbol. Wires point at two nodes; moving a node
// moves every wire end and terminal on it. The view owns the nodes of its node list.
#pragma once

#include "model/live_counter.h"

#include <QList>
#include <QPoint>
#include <QString>

struct object_data;

struct node_data
{
    QString text;                  // never set, stored or shown
    qint32 net_id = 0;
    QPoint point;
    // Where the node stood in its view's list when the painters last looked: a hint,
    // always checked against the list (model/scene_painter.cpp).
    mutable qint32 list_place = -1;
    object_data* terminal = nullptr;  // the pin, pad, via, port or power symbol on the node
    QList<object_data*> wires;        // wires ending here, each once
    quint8 marked = 0;
    quint8 moving = 0;
    node_data* clone = nullptr;       // the copy made while a selection is copied

    OSTREL_COUNT_LIVE(node_data);
};

node_data* node_new();
// A new node at the same point; the given node's clone is set to it.
node_data* node_clone(node_data* node);
bool node_is_orphan(const node_data* node);
// Layer range: a pin, port or power symbol gives Wire; a pad or via its own range;
// a bare node the layer of its first wire. A node with neither has the empty range
// (from > to), which overlaps nothing.
quint8 node_layer_from(const node_data* node);
quint8 node_layer_to(const node_data* node);
bool node_on_layers(const node_data* node, qint8 a, qint8 b);
