/*
 * Lays out the inputs for a pad's or a via's geometry and turns them back into plain numbers. The
 * constructor copies its arguments into the result fields, builds the widgets from them, connects
 * the type chooser and only then selects the layer type, so that the drill input follows. The
 * setters write to the widgets alone; read_widgets carries the widgets' values into the result
 * fields, and warn_if_invalid asks one length input after another. A via has no shape or height
 * widgets, so those pointers stay null and the shared methods test them.
 */
#include "dialogs/layout_pad_via.h"

#include "dialogs/layout_length.h"
#include "model/tables.h"

#include <QComboBox>
#include <QLabel>

#include <iterator>

namespace {

// Sizes and drills from 1e-5 inch to one inch.
constexpr qint32 size_minimum = 1;
constexpr qint32 size_maximum = 100000;

// The type entries and the copper layers they span.
struct layer_type
{
    const char* name;
    quint8 from;
    quint8 to;
};
// The row order is the entry order of type_combo. read_widgets looks up a row by the combo's
// index, while pad_via_set_layer_type uses the entry numbers 0, 1 and 2 directly, so a change of
// order here must be matched there.
const layer_type layer_types[] = {
    {QT_TRANSLATE_NOOP("layout_pad_via", "Through"), LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM},
    {QT_TRANSLATE_NOOP("layout_pad_via", "Top Copper"), LAYER_COPPER_TOP, LAYER_COPPER_TOP},
    {QT_TRANSLATE_NOOP("layout_pad_via", "Bottom Copper"), LAYER_COPPER_BOTTOM, LAYER_COPPER_BOTTOM},
};
constexpr int through_entry = 0;

// The combo index is stored unchanged as the shape, so this order must stay that of the shape
// numbers: choosing "Rounded Rectangle" gives 2.
const char* const shape_names[] = {
    QT_TRANSLATE_NOOP("layout_pad_via", "Round"),
    QT_TRANSLATE_NOOP("layout_pad_via", "Rectangle"),
    QT_TRANSLATE_NOOP("layout_pad_via", "Rounded Rectangle"),
};

QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A value outside the range, such as a drill of 0, is kept as given and counts as valid until its
// text changes.
layout_length* size_input(qint32 value)
{
    return new layout_length(QString(), value, size_minimum, size_maximum, false);
}

} // namespace

layout_pad_via::layout_pad_via(bool pad, qint8 s, qint32 w, qint32 h, quint8 from, quint8 to, qint32 d)
    : is_pad(pad)
{
    shape = s;
    width = w;
    height = h;
    layer_from = from;
    layer_to = to;
    drill = d;
    setContentsMargins(0, 0, 0, 0);
    setSpacing(6);

    if (is_pad) {
        shape_caption = widgets.keep(caption(tr("shape:")));
        shape_combo = widgets.keep(new QComboBox);
        for (const char* name : shape_names) shape_combo->addItem(tr(name));
        shape_combo->setCurrentIndex(shape);
        width_caption = widgets.keep(caption(tr("width:")));
    } else {
        width_caption = widgets.keep(caption(tr("diameter:")));
    }
    width_input = size_input(width);
    if (is_pad) {
        height_caption = widgets.keep(caption(tr("height:")));
        height_input = size_input(height);
    }
    type_caption = widgets.keep(caption(tr("type:")));
    type_combo = widgets.keep(new QComboBox);
    for (const layer_type& type : layer_types) type_combo->addItem(tr(type.name));
    drill_caption = widgets.keep(caption(tr("drill:")));
    drill_input = size_input(drill);

    // The entries are added before this connection, so filling the combo does not run change_type.
    // A two-layer pair leaves the index at 0 and sends no signal; the drill input then stays as it
    // was built.
    connect(type_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &layout_pad_via::change_type);
    // The combo starts on "Through": a pair on one layer switches it, and with it the
    // drill input off.
    pad_via_set_layer_type(from, to);

    if (is_pad) {
        addWidget(shape_caption, 0, 0);
        addWidget(shape_combo, 0, 1);
        addWidget(width_caption, 0, 2);
        addLayout(width_input, 0, 3);
        addWidget(height_caption, 1, 2);
        addLayout(height_input, 1, 3);
        addWidget(type_caption, 2, 0);
        addWidget(type_combo, 2, 1);
        addWidget(drill_caption, 2, 2);
        addLayout(drill_input, 2, 3);
    } else {
        addWidget(width_caption, 0, 0);
        addLayout(width_input, 0, 1);
        addWidget(drill_caption, 1, 0);
        addLayout(drill_input, 1, 1);
        // A via's type is not chosen here: its combo only decides whether the drill
        // can be typed, and goes with the layout.
    }
}

layout_pad_via::~layout_pad_via() = default;

void layout_pad_via::pad_via_set_layer_type(quint8 from, quint8 to)
{
    // Bottom Copper is the fallback for an equal pair that is not the top layer. With 7 for
    // CopperTop and 8 for CopperBottom, the pair 7, 8 gives entry 0, 7, 7 gives 1 and 8, 8 gives
    // 2.
    int entry = 2;
    if (from != to)
        entry = through_entry;
    else if (from == LAYER_COPPER_TOP)
        entry = 1;
    type_combo->setCurrentIndex(entry);
}

void layout_pad_via::set_shape(qint8 s)
{
    if (shape_combo) shape_combo->setCurrentIndex(s);
}

void layout_pad_via::set_width(qint32 w)
{
    width_input->set_value(w);
}

void layout_pad_via::set_height(qint32 h)
{
    if (height_input) height_input->set_value(h);
}

void layout_pad_via::set_drill(qint32 d)
{
    drill_input->set_value(d);
}

void layout_pad_via::change_type(int index)
{
    drill_input->set_enabled(index == through_entry);
}

void layout_pad_via::read_widgets()
{
    // A via returns before the layer fields are touched, and its drill is read whatever entry the
    // type combo is on.
    if (!is_pad) {
        shape = 0;
        width = height = width_input->value;
        drill = drill_input->value;
        return;
    }
    shape = qint8(shape_combo->currentIndex());
    width = width_input->value;
    height = height_input->value;
    const int entry = type_combo->currentIndex();
    // With no entry selected the index is -1, and the layers and drill keep their earlier values,
    // though shape, width and height have already been taken. Without this test the table would be
    // read out of bounds.
    if (entry < 0 || entry >= int(std::size(layer_types))) return;
    // A pad built as Through with drill 3000 and switched to Top Copper gets that layer in both
    // fields, while drill remains 3000.
    layer_from = layer_types[entry].from;
    layer_to = layer_types[entry].to;
    // On one copper layer nothing is drilled: the drill stays as it was.
    if (entry == through_entry) drill = drill_input->value;
    drill_input->set_enabled(entry == through_entry);
}

bool layout_pad_via::warn_if_invalid(const QString& width_name, const QString& height_name,
                                     const QString& drill_name)
{
    if (width_input->warn_if_invalid(width_name)) return true;
    // The checks stop at the first invalid input, so the user sees one warning box at a time.
    if (height_input && height_input->warn_if_invalid(height_name)) return true;
    return drill_input->warn_if_invalid(drill_name);
}
