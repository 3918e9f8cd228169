#include "dialogs/layout_length.h"

#include "dialogs/display_unit.h"
#include "dialogs/message_box.h"
#include "files/encodings.h"
#include "model/tables.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpacerItem>

#include <iterator>

namespace {

// The schematic pen weights, in the chooser's order.
struct pen_weight
{
    const char* name;
    qint32 weight; // 1e-5 inch
};
const pen_weight pen_weights[] = {
    {QT_TRANSLATE_NOOP("layout_length", "Normal"), 1000},
    {QT_TRANSLATE_NOOP("layout_length", "SemiBold"), 1600},
    {QT_TRANSLATE_NOOP("layout_length", "Bold"), 2200},
};

QString unit_name(quint8 unit)
{
    return unit < unit_count ? unit_table[unit].name : QString();
}

} // namespace

layout_length::layout_length(const QString& caption, qint32 v, qint32 low, qint32 high, bool weight_mode)
    : combo_mode(weight_mode)
{
    value = v;
    minimum = low;
    maximum = high;
    valid = true;
    unit = measure_unit;
    setContentsMargins(0, 0, 0, 0);

    if (!caption.isEmpty()) {
        label = widgets.keep(new QLabel(caption));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        addWidget(label);
    }
    unit_label = widgets.keep(new QLabel(unit_name(unit)));

    if (combo_mode) {
        combo = widgets.keep(new QComboBox);
        for (const pen_weight& w : pen_weights) combo->addItem(tr(w.name));
        set_combo_value(value);
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &layout_length::C_changed);
        addWidget(combo);
    } else {
        edit = widgets.keep(new QLineEdit(length_to_text(value, unit)));
        // Connected only now: the text the input starts with is not checked.
        connect(edit, &QLineEdit::textChanged, this, &layout_length::T_changed);
        normal_palette = edit->palette();
        red_palette = normal_palette;
        red_palette.setColor(QPalette::Text, QColor(255, 0, 0));
        validator =
            new QRegularExpressionValidator(minimum < 0 ? re_signed_decimal : re_unsigned_decimal, this);
        edit->setValidator(validator);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        addWidget(edit);
        addWidget(unit_label);
    }
    addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

layout_length::~layout_length() = default;

bool layout_length::warn_if_invalid(const QString& name)
{
    if (valid) return false;
    message_warning(nullptr, tr("Warning"), tr("%1 parameter is not valid.").arg(name));
    return true;
}

void layout_length::set_value(qint32 v)
{
    if (!edit) return;
    value = v;
    // The range is checked only when the shown text changes (T_changed): an input
    // built out of range and given its own value again stays as valid as it was.
    show_value(length_to_text(v, unit));
}

void layout_length::set_combo_value(qint32 v)
{
    if (!combo) return;
    value = v;
    const int entry = v <= 1000 ? 0 : v <= 1600 ? 1 : 2;
    writing_text = true;
    combo->setCurrentIndex(entry);
    writing_text = false;
}

void layout_length::set_unit(quint8 u)
{
    if (!edit || u >= unit_count) return;
    unit = u;
    show_value(length_to_text(value, u));
    unit_label->setText(unit_name(u));
}

void layout_length::set_disabled(bool disabled)
{
    if (label) label->setDisabled(disabled);
    if (combo) {
        combo->setDisabled(disabled);
    } else {
        edit->setDisabled(disabled);
        unit_label->setDisabled(disabled);
    }
}

void layout_length::T_changed(const QString& text)
{
    // The program showed value: its text may round it, the value itself stays.
    if (writing_text) {
        check_range(value);
        return;
    }
    QString checked = text;
    int position = 0;
    if (validator->validate(checked, position) == QValidator::Invalid) {
        // Only the program can put such a text there: the edit refuses it as typed.
        value = minimum;
        valid = false;
        return;
    }
    check_range(text_to_length(text, unit));
}

void layout_length::C_changed(int index)
{
    valid = true;
    // A weight the program set stays as given, also where the chooser rounds it.
    if (writing_text) return;
    if (index >= 0 && index < int(std::size(pen_weights))) value = pen_weights[index].weight;
}

void layout_length::show_value(const QString& text)
{
    writing_text = true;
    edit->setText(text);
    writing_text = false;
}

void layout_length::check_range(qint32 v)
{
    if (v > maximum) {
        value = maximum;
        valid = false;
        edit->setPalette(red_palette);
    } else if (v < minimum) {
        value = minimum;
        valid = false;
        edit->setPalette(red_palette);
    } else {
        value = v;
        valid = true;
        edit->setPalette(normal_palette);
    }
}
