/*
 * Edits the three copper clearances, either as settings for routing or as the input of one check
 * of the board. check_mode is fixed before anything is built and decides which groups, captions
 * and starting values the constructor uses. In settings mode the two switches call enable_disable,
 * which greys the rows they make useless. The values leave the dialog only through accept, so
 * "Cancel" changes no setting and starts no check.
 */
#include "dialogs/win_drc.h"

#include "dialogs/dialog_host.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/layout_length.h"
#include "editor/board_passes.h"
#include "editor/view.h"
#include "model/clearance.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

win_drc::win_drc(QWidget* parent, Qt::WindowFlags flags, quint8 mode)
    : QDialog(parent, flags), check_mode(mode)
{
    setWindowTitle(check_mode ? tr("Insulation Check") : tr("Realtime DRC"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    int row = 0;
    if (!check_mode) grid->addWidget(general_group(), row++, 0);
    grid->addWidget(insulation_group(), row++, 0);
    grid->addLayout(button_row(), row, 0);
    // Must wait until both groups are built, since it reaches the two switches and all three
    // inputs. It brings the greying in line with the stored switches.
    if (!check_mode) enable_disable(0);
}

win_drc::~win_drc() = default;

QWidget* win_drc::general_group()
{
    auto* group = new QGroupBox(tr("General"), this);
    auto* grid = new QGridLayout(group);
    realtime_box = new QCheckBox(tr("Enable Realtime Design Rule Checking (DRC)"), group);
    // Set before the signal is connected, so the starting state does not call enable_disable while
    // the distance inputs are still missing.
    realtime_box->setChecked(realtime_drc);
    grid->addWidget(realtime_box, 0, 0);
    grid->setRowStretch(1, 1);
    connect(realtime_box, &QCheckBox::stateChanged, this, &win_drc::enable_disable);
    return group;
}

QWidget* win_drc::insulation_group()
{
    auto* group = new QGroupBox(tr("Insulation"), this);
    auto* grid = new QGridLayout(group);
    if (!check_mode) {
        insulation_box = new QCheckBox(tr("Check low insulation"), group);
        insulation_box->setChecked(insulation_check);
        grid->addWidget(insulation_box, 0, 0, 1, 3);
        connect(insulation_box, &QCheckBox::stateChanged, this, &win_drc::enable_disable);
    }
    struct distance_row
    {
        const char* caption;
        qint32 value;
        // A pointer to a member lets the loop below store each new input in its own field.
        layout_length* win_drc::*input;
    };
    // QT_TR_NOOP only marks a caption for translation; tr() in the loop translates it. The two
    // modes start from separate sets of distances.
    const distance_row rows[3] = {
        {QT_TR_NOOP("Line to Line:"), check_mode ? check_line_to_line : line_to_line,
         &win_drc::line_to_line_input},
        {QT_TR_NOOP("Line to Via:"), check_mode ? check_line_to_via : line_to_via,
         &win_drc::line_to_via_input},
        {QT_TR_NOOP("Via to Via:"), check_mode ? check_via_to_via : via_to_via, &win_drc::via_to_via_input},
    };
    for (int i = 0; i < 3; ++i) {
        // The fixed spacer indents the distances beneath the switch. Row 0 belongs to that switch,
        // hence i + 1, and stays empty in check mode.
        grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Fixed), i + 1, 0);
        auto* label = new QLabel(tr(rows[i].caption), group);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, i + 1, 1);
        auto* input = new layout_length(QString(), rows[i].value, 1, 100000, false);
        grid->addLayout(input, i + 1, 2);
        // The caption stands in its own column; it greys with the row.
        input->label = label;
        this->*rows[i].input = input;
    }
    grid->setRowStretch(4, 1);
    return group;
}

QHBoxLayout* win_drc::button_row()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    accept_button = new QPushButton(check_mode ? tr("Check") : tr("Ok"), this);
    accept_button->setAutoDefault(true);
    accept_button->setDefault(true);
    connect(accept_button, &QPushButton::clicked, this, &win_drc::accept);
    row->addWidget(accept_button);
    cancel_button = new QPushButton(tr("Cancel"), this);
    cancel_button->setAutoDefault(false);
    connect(cancel_button, &QPushButton::clicked, this, &win_drc::reject);
    row->addWidget(cancel_button);
    return row;
}

void win_drc::enable_disable(int)
{
    // In check mode neither switch exists, and the rows are left as they are.
    if (!realtime_box || !insulation_box) return;
    const bool realtime = realtime_box->isChecked();
    insulation_box->setEnabled(realtime);
    // The second switch counts only under the first. With realtime off and insulation ticked, the
    // three rows are grey, but the tick is kept and accept still stores it.
    const bool rows = realtime && insulation_box->isChecked();
    for (layout_length* input : {line_to_line_input, line_to_via_input, via_to_via_input})
        input->set_enabled(rows);
}

void win_drc::accept()
{
    // The typed distances go straight to the check, and this branch writes none of the settings
    // itself. The check runs before the dialog closes.
    if (check_mode) {
        run_insulation_check(dialogs_host().current_view(), line_to_line_input->value,
                             line_to_via_input->value, via_to_via_input->value);
    } else {
        realtime_drc = realtime_box->isChecked();
        insulation_check = insulation_box->isChecked();
        // Each distance goes into both sets. The check mode reads the check_ values as its
        // starting point, so distances saved here carry over to it.
        line_to_line = check_line_to_line = line_to_line_input->value;
        line_to_via = check_line_to_via = line_to_via_input->value;
        via_to_via = check_via_to_via = via_to_via_input->value;
    }
    // Qualified with the base class, since a plain accept() would call this method again without
    // end.
    QDialog::accept();
}
