// Builds objects into the active document the way the editor leaves them: in the scene,
// on their nodes, owned by a component or free. A placement puts a part's local
// coordinates at a point of the document, optionally turned a quarter turn clockwise;
// lengths are Ostrel's 1e-5 inch.
#pragma once

#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"

#include <QPoint>
#include <QString>
#include <QVector>

class myGraphicsScene;
class myGraphicsView;

// Millimetres to 1e-5 inch, rounded to the nearest unit.
constexpr qint32 mm(double v)
{
    return qint32(v * 3937.007874 + (v < 0 ? -0.5 : 0.5));
}

// The node at the point in the view's list, made when there is none: wires, pins and
// pads meeting at one point share it.
node_data* node_at(myGraphicsView* view, const QPoint& p);

struct placement
{
    myGraphicsView* view = nullptr;
    myGraphicsScene* scene = nullptr;
    myComponent* owner = nullptr; // null: free objects (a library file's part)
    QPoint at;                    // where the local origin goes
    bool turned = false;          // a quarter turn clockwise on screen
    // Gate of a multi-gate part placed in a project: its pins are made beside the
    // partpins of every gate. 0 in a library file, where only partpins exist.
    int gate = 0;

    QPoint map(qint32 x, qint32 y) const;
    char map_letter(char letter) const;

    object_data* add(quint8 kind, quint8 layer_from, quint8 layer_to);
    object_data* polyline(const QVector<QPoint>& points, quint8 layer, double pen);
    object_data* polygon(const QVector<QPoint>& points, quint8 layer, double pen, bool fill);
    object_data* rectangle(qint32 x, qint32 y, qint32 w, qint32 h, quint8 layer, double pen,
                           bool fill = false);
    object_data* ellipse(qint32 x, qint32 y, qint32 w, qint32 h, quint8 layer, double pen, bool fill = false);
    // Texts and labels stay upright whatever the turn: their anchor moves, not their
    // reading direction.
    object_data* text(qint32 x, qint32 y, const QString& text, quint8 layer, qint8 height, char position);
    object_data* label(quint8 kind, qint32 x, qint32 y, quint8 layer, qint8 height, char position);
    object_data* pin(qint32 x, qint32 y, int number, const QString& name, char letter, qint8 shape);
    // A pin of one gate of a multi-gate part; in a project the placed gate also gets
    // a real pin for each partpin of its own gate.
    object_data* partpin(qint32 x, qint32 y, int number, const QString& name, char letter, qint8 shape,
                         int pin_gate);
    object_data* pad(qint32 x, qint32 y, int number, qint8 shape, qint32 w, qint32 h, qint32 drill,
                     quint8 layer_from, quint8 layer_to);
};

// Every object of the active document bounded, as the reader leaves them.
void bound_everything();
