#include "dialogs/layout_size.h"

#include "dialogs/layout_length.h"
#include "model/tables.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>

namespace {

// Page sizes in 1e-5 inch: a hundredth of an inch up to a hundred inches.
constexpr qint32 page_side_minimum = 1000;
constexpr qint32 page_side_maximum = 10000000;
constexpr qint32 page_side_start = 10000;

// The two Custom rows, the only ones whose size can be typed.
constexpr int first_custom_row = 22;

bool is_paper_row(int index)
{
    return index >= 0 && index < paper_format_count;
}

QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QGridLayout* group_grid(QGroupBox* group)
{
    auto* grid = new QGridLayout(group);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    return grid;
}

} // namespace

layout_size::layout_size(qint32 index, qint32 width, qint32 height, bool show_orientation)
    : initial_paper_index(index), initial_width(width), initial_height(height)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(6);

    auto* size_group = widgets.keep(new QGroupBox(tr("Size")));
    paper_combo = new QComboBox;
    for (const paper_format& row : paper_size_table) paper_combo->addItem(row.name);
    paper_combo->setCurrentIndex(is_paper_row(index) ? index : -1);
    width_input = new layout_length(QString(), page_side_start, page_side_minimum, page_side_maximum, false);
    height_input = new layout_length(QString(), page_side_start, page_side_minimum, page_side_maximum, false);
    QGridLayout* size_grid = group_grid(size_group);
    size_grid->addWidget(paper_combo, 0, 0, 1, 2);
    size_grid->addWidget(caption(tr("Width:")), 1, 0);
    size_grid->addLayout(width_input, 1, 1);
    size_grid->addWidget(caption(tr("Height:")), 2, 0);
    size_grid->addLayout(height_input, 2, 1);
    connect(paper_combo, QOverload<int>::of(&QComboBox::activated), this, &layout_size::change_page_size);

    auto* orientation_group = widgets.keep(new QGroupBox(tr("Orientation")));
    portrait_button = new QRadioButton(tr("Portrait"));
    landscape_button = new QRadioButton(tr("Landscape"));
    picture = new QLabel;
    QGridLayout* orientation_grid = group_grid(orientation_group);
    orientation_grid->addWidget(picture, 0, 0, 2, 1);
    orientation_grid->addWidget(portrait_button, 0, 1);
    orientation_grid->addWidget(landscape_button, 1, 1);
    // The buttons stand beside the picture; the group's spare width goes after them.
    orientation_grid->setColumnStretch(1, 1);
    connect(portrait_button, &QRadioButton::toggled, this, &layout_size::change_page_orientation);
    connect(landscape_button, &QRadioButton::toggled, this, &layout_size::change_page_orientation);

    // No button is checked yet, so the row's sides go in portrait-wise.
    change_page_size(index);
    width_input->set_value(width);
    height_input->set_value(height);
    if (is_paper_row(index)) {
        width_input->set_unit(quint8(paper_size_table[index].unit));
        height_input->set_unit(quint8(paper_size_table[index].unit));
    }
    // A square page counts as portrait.
    if (height < width)
        landscape_button->setChecked(true);
    else
        portrait_button->setChecked(true);

    addWidget(size_group, 0, 0);
    if (show_orientation) addWidget(orientation_group, 1, 0);
}

layout_size::~layout_size() = default;

void layout_size::swap_width_height()
{
    const qint32 old_width = width_input->value;
    const qint32 old_height = height_input->value;
    width_input->set_value(old_height);
    height_input->set_value(old_width);
}

void layout_size::change_page_size(int index)
{
    paper_index = index;
    // No row past the table is ever read: such an index shows no format.
    if (!is_paper_row(index)) {
        paper_combo->setCurrentIndex(-1);
        return;
    }
    paper_combo->setCurrentIndex(index);
    const paper_format& row = paper_size_table[index];
    width_input->set_unit(quint8(row.unit));
    height_input->set_unit(quint8(row.unit));
    // Rows keep the longer side as the width.
    if (landscape_button->isChecked()) {
        width_input->set_value(row.width);
        height_input->set_value(row.height);
    } else {
        width_input->set_value(row.height);
        height_input->set_value(row.width);
    }
    const bool typed = index >= first_custom_row;
    width_input->set_enabled(typed);
    height_input->set_enabled(typed);
}

void layout_size::change_page_orientation(bool)
{
    landscape = landscape_button->isChecked();
    picture->setPixmap(QPixmap(landscape ? QStringLiteral(":/Resources/landscape.png")
                                         : QStringLiteral(":/Resources/portrait.png")));
    // Both buttons report a change, so this runs twice; the second run finds the
    // sides already in order.
    const qint32 w = width_input->value;
    const qint32 h = height_input->value;
    if ((landscape && w < h) || (!landscape && h < w)) swap_width_height();
}
