/*
 * Asks one question in one of two layouts, chosen by the constructor's mode flag, and hands the
 * answer back through public widgets and the host's part count. The constructor fills a single
 * combo box, either with the host's unplaced gates or with a fixed list of gate counts. Ok and
 * closing both write the part count before the base class ends the dialog, so the opener finds it
 * set when the dialog returns.
 */
#include "dialogs/win_part_select.h"

#include "dialogs/dialog_host.h"
#include "model/gates.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The order carries meaning: row i stands for i + 1 gates, and accept works from the index alone.
// The macro only marks the texts for translation; tr(item) looks them up later under the same
// context, the class name.
const char* const part_count_items[] = {
    QT_TRANSLATE_NOOP("win_part_select", "Single Body"),
    QT_TRANSLATE_NOOP("win_part_select", "2 part (A-B)"),
    QT_TRANSLATE_NOOP("win_part_select", "3 part (A-C)"),
    QT_TRANSLATE_NOOP("win_part_select", "4 part (A-D)"),
    QT_TRANSLATE_NOOP("win_part_select", "5 part (A-E)"),
    QT_TRANSLATE_NOOP("win_part_select", "6 part (A-F)"),
    QT_TRANSLATE_NOOP("win_part_select", "7 part (A-G)"),
    QT_TRANSLATE_NOOP("win_part_select", "8 part (A-H)"),
    QT_TRANSLATE_NOOP("win_part_select", "9 part (A-I)"),
    QT_TRANSLATE_NOOP("win_part_select", "10 part (A-J)"),
    QT_TRANSLATE_NOOP("win_part_select", "11 part (A-K)"),
    QT_TRANSLATE_NOOP("win_part_select", "12 part (A-L)"),
    QT_TRANSLATE_NOOP("win_part_select", "13 part (A-M)"),
    QT_TRANSLATE_NOOP("win_part_select", "14 part (A-N)"),
    QT_TRANSLATE_NOOP("win_part_select", "15 part (A-O)"),
    QT_TRANSLATE_NOOP("win_part_select", "16 part (A-P)"),
};

QGridLayout* grid_of(QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    return grid;
}

} // namespace

win_part_select::win_part_select(QWidget* parent, Qt::WindowFlags flags, bool mode) : QDialog(parent, flags)
{
    part_select_mode = mode ? 1 : 0;
    setWindowTitle(mode ? tr("Add") : tr("New SSF"));
    setModal(true);

    QGridLayout* layout = grid_of(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    combo = new QComboBox(this);
    combo->setEditable(false);
    if (mode) {
        auto* group = new QGroupBox(tr("Add"), this);
        QGridLayout* grid = grid_of(group);
        available_part = new QRadioButton(tr("Available part of used component"), group);
        new_component = new QRadioButton(tr("New component"), group);
        available_part->setChecked(true);
        new_component->setChecked(false);
        // Connected after the first choice is set, so the slot does not run during construction.
        // One click toggles both buttons and runs it twice, with the same result.
        connect(available_part, &QRadioButton::toggled, this, &win_part_select::change_add_type);
        connect(new_component, &QRadioButton::toggled, this, &win_part_select::change_add_type);
        grid->addWidget(available_part, 0, 0);
        grid->addWidget(combo, 0, 1);
        grid->addWidget(new_component, 1, 0);
        if (const unplaced_gate_lists* unplaced = dialogs_host().unplaced_gates()) {
            const unplaced_gate_lists& gates = *unplaced;
            // The two lists run in parallel; if their lengths differ, the shorter one sets the
            // limit. Ident U2 with gate 3 gives 3 + 64 = 67, the letter C, so the row reads U2C.
            const int rows = qMin(gates.idents.size(), gates.gates.size());
            // Gate 1 is A: the letter's code is the gate number plus 64.
            for (int i = 0; i < rows; ++i)
                combo->addItem(gates.idents.at(i) + QChar(ushort(gates.gates.at(i) + 64)));
        }
        layout->addWidget(group, 0, 0, 1, -1);
    } else {
        auto* group = new QGroupBox(tr("Number of parts"), this);
        QGridLayout* grid = grid_of(group);
        grid->addWidget(new QLabel(tr("Number of parts:"), group), 0, 0);
        for (const char* item : part_count_items) combo->addItem(tr(item));
        combo->setCurrentIndex(0);
        grid->addWidget(combo, 0, 1);
        layout->addWidget(group, 0, 0, 1, -1);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    ok_button = new QPushButton(tr("Ok"), this);
    ok_button->setAutoDefault(true);
    ok_button->setDefault(true);
    connect(ok_button, &QPushButton::clicked, this, &win_part_select::accept);
    buttons->addWidget(ok_button);
    layout->addLayout(buttons, 1, 0, 1, -1);
}

void win_part_select::accept()
{
    // Row 3, "4 part (A-D)", gives 4. An empty combo has index -1 and gives 0.
    dialogs_host().set_part_count(combo->currentIndex() + 1);
    QDialog::accept();
}

void win_part_select::reject()
{
    dialogs_host().set_part_count(0);
    QDialog::reject();
}

void win_part_select::change_add_type(bool)
{
    // Reads the button, not the signal's argument, because both radio buttons call this slot.
    // available_part is null in the New SSF layout.
    combo->setEnabled(available_part && available_part->isChecked());
}
