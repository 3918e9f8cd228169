// The geometry input of a pad or a via: shape, width and height (a via has one
// diameter), layer type and drill. Used by the pad and via properties and by the
// settings dialog for the default pad and via.
//
//   auto* pad = new layout_pad_via(true, o->shape, o->width, o->height, o->layerfrom,
//                                  o->layerto, o->drill);
//   grid->addLayout(pad, 0, 0);
//   ...in accept:
//   pad->read_widgets();
//   if (pad->warn_if_invalid(tr("Pad width"), tr("Pad height"), tr("Drill diameter"))) return;
//   then read pad->shape, width, height, layer_from, layer_to, drill.
//
// The setters change only the widgets; the result fields follow at read_widgets. A
// pad on one copper layer keeps its drill (the drill input is disabled there). A via
// keeps the layer pair it was built with. It never touches a document.
#pragma once

#include "dialogs/input_widgets.h"

#include <QGridLayout>

class QComboBox;
class QLabel;
class layout_length;

class layout_pad_via : public QGridLayout
{
    Q_OBJECT

public:
    layout_pad_via(bool is_pad, qint8 shape, qint32 width, qint32 height, quint8 layer_from, quint8 layer_to,
                   qint32 drill);
    ~layout_pad_via() override;

    const bool is_pad;
    // Results, filled by read_widgets.
    qint8 shape = 0;       // pad_shape: 0 round, 1 rectangle, 2 rounded rectangle; vias 0
    qint32 width = 0;      // pad width or via diameter, 1e-5 inch
    qint32 height = 0;     // a via's equals its width
    quint8 layer_from = 0; // layer_table indices: 7 CopperTop, 8 CopperBottom
    quint8 layer_to = 0;
    qint32 drill = 0;

    QLabel* shape_caption = nullptr;  // pads only
    QComboBox* shape_combo = nullptr; // pads only
    QLabel* width_caption = nullptr;  // "width:" or, for vias, "diameter:"
    layout_length* width_input = nullptr;
    QLabel* height_caption = nullptr;      // pads only
    layout_length* height_input = nullptr; // pads only
    QLabel* type_caption = nullptr;
    QComboBox* type_combo = nullptr; // built for both kinds, shown for pads only
    QLabel* drill_caption = nullptr;
    layout_length* drill_input = nullptr;

    // Type entry for a layer pair: "Through" for two layers, else "Top Copper" or
    // "Bottom Copper".
    void pad_via_set_layer_type(quint8 from, quint8 to);
    void set_shape(qint8 s);
    void set_width(qint32 w);
    void set_height(qint32 h);
    void set_drill(qint32 d);
    // Copies the widgets into the result fields.
    void read_widgets();
    // The inputs checked in their fixed order (pads: width, height, drill; vias:
    // diameter, drill; height_name unused for vias), each under its own name: false
    // when all are valid, otherwise the first invalid one has shown its warning.
    bool warn_if_invalid(const QString& width_name, const QString& height_name, const QString& drill_name);

public slots:
    // The type entry changed: the drill can be typed only for a through hole.
    void change_type(int index);

private:
    input_widgets widgets;
};
