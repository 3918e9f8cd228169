/*
 * Keeps a typed number and a chosen unit, and turns them into a label text for each unit of
 * converter_unit_table. Every change goes to recompute, which converts the input to micrometres
 * and divides by each unit's own size. The row number in that table ties the parts together: it is
 * the index in the unit box and the index of the label arrays, so the box must be filled in table
 * order. The groups only decide where a label is placed.
 */
#include "dialogs/win_converter.h"

#include "dialogs/dialog_runner.h"
#include "dialogs/display_unit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// The two groups and the units they show, by name, in the order shown.
struct unit_group
{
    // The title is marked under the context "win_converter" and translated later by the class's
    // tr, so the context must match the class name.
    const char* title;
    const char* units[5];
    // The imperial group has four names, which leaves the fifth pointer null; the count ends the
    // loop before it.
    int count;
};
const unit_group unit_groups[] = {
    {QT_TRANSLATE_NOOP("win_converter", "Metric System"), {"cm", "dm", "metre", "micron", "mm"}, 5},
    {QT_TRANSLATE_NOOP("win_converter", "Imperial System"), {"feet", "inch", "thou", "yards"}, 4},
};

// Finds a unit by name, so the groups can show the units in an order of their own. An unknown name
// gives -1.
int converter_row(const char* name)
{
    for (int row = 0; row < converter_unit_count; ++row)
        if (converter_unit_table[row].name == QLatin1String(name)) return row;
    return -1;
}

} // namespace

win_converter::win_converter(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Length Unit Converter"));
    setModal(true);
    auto* layout = new QGridLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    value_edit = new QLineEdit(QStringLiteral("1"), this);
    value_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value_edit->setValidator(new QRegularExpressionValidator(re_long_decimal, value_edit));
    // textEdited and activated report user actions only, so setting the fields from code does not
    // recalculate.
    connect(value_edit, &QLineEdit::textEdited, this, &win_converter::T_edited);
    layout->addWidget(value_edit, 0, 0);
    unit_box = new QComboBox(this);
    for (const converter_unit& unit : converter_unit_table) unit_box->addItem(unit.name);
    // Starts with the program's measuring unit. If the converter table lacks that name, findText
    // gives -1, no unit is selected and the results show 0.
    if (measure_unit < unit_count)
        unit_box->setCurrentIndex(unit_box->findText(unit_table[measure_unit].name));
    connect(unit_box, QOverload<int>::of(&QComboBox::activated), this, &win_converter::U_change);
    layout->addWidget(unit_box, 0, 1);

    int layout_row = 2;
    for (const unit_group& group : unit_groups) {
        auto* box = new QGroupBox(tr(group.title), this);
        auto* grid = new QGridLayout(box);
        grid->setSpacing(6);
        grid->setContentsMargins(8, 8, 8, 8);
        for (int i = 0; i < group.count; ++i) {
            const int row = converter_row(group.units[i]);
            // A name missing from the table gets no label; its pointers stay null, and recompute
            // passes over them.
            if (row < 0) continue;
            value_labels[row] = new QLabel(box);
            value_labels[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(value_labels[row], i, 0);
            name_labels[row] = new QLabel(converter_unit_table[row].name, box);
            name_labels[row]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            grid->addWidget(name_labels[row], i, 1);
        }
        grid->setColumnStretch(0, 1);
        layout->addWidget(box, layout_row++, 0, 1, 2);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    ok_button = new QPushButton(tr("Ok"), this);
    ok_button->setDefault(true);
    connect(ok_button, &QPushButton::clicked, this, &win_converter::accept);
    buttons->addWidget(ok_button);
    layout->addLayout(buttons, 5, 0, 1, 2);

    // The signals have not fired yet, so the first results are calculated here, once the labels
    // and the unit box exist.
    recompute();
}

void win_converter::T_edited(const QString&)
{
    recompute();
}

void win_converter::U_change(int)
{
    // The typed number stays and is read in the new unit: 1 inch becomes 1 mm, not 25.4 mm.
    recompute();
}

void win_converter::recompute()
{
    QString text = value_edit->text();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double number = text.toDouble(&ok);
    if (!ok) number = 0;
    const int unit = unit_box->currentIndex();
    const float factor =
        unit >= 0 && unit < converter_unit_count ? converter_unit_table[unit].micrometres : 0.0f;
    const float micrometres = float(number) * factor;
    // With 25400 micrometres to the inch and 1000 to the millimetre, 2 inch is 50800 and shows as
    // 50.8. Six significant digits are kept, so a million appears as 1e+06.
    for (int row = 0; row < converter_unit_count; ++row)
        if (value_labels[row])
            value_labels[row]->setText(
                QString::number(micrometres / converter_unit_table[row].micrometres, 'g', 6));
}
