/*
 * Moves or duplicates the current view's selection by coordinates typed into two inputs. The
 * constructor asks update_reference_point whether the selection has a single reference point,
 * since only then is there a choice between an offset and absolute coordinates. Both actions get
 * their scene offset from offset(), have the view carry it out with repainting held back, and then
 * read the reference point again, because it has moved. That refresh lets the dialog stay open and
 * keeps the next absolute step right.
 */
#include "dialogs/win_move_to.h"

#include "dialogs/dialog_host.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/display_unit.h"
#include "dialogs/layout_length.h"
#include "dialogs/message_box.h"
#include "editor/clipboard.h"
#include "editor/editor_state.h"
#include "editor/selection.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QGridLayout* grid_of(QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    return grid;
}

// The scene's extent, which the inputs keep within.
constexpr qint32 scene_limit = 2000000;

const QString label_indent = QStringLiteral("      ");

} // namespace

win_move_to::win_move_to(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    const QString action = dialogs_host().action_text(TITLE_EDIT_POSITION);
    setWindowTitle(!action.isEmpty() ? action : tr("Edit Position"));
    setModal(true);
    // Has to run before the widgets are made: has_reference decides whether the check box exists
    // at all.
    update_reference_point();

    QGridLayout* layout = grid_of(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* group = new QGroupBox(tr("Position"), this);
    QGridLayout* grid = grid_of(group);
    int row = 0;
    if (has_reference) {
        relative_box = new QCheckBox(tr("Relative Position"), group);
        // Checked before the signal is connected, because change_is_relative uses labels and
        // inputs that are only made further down.
        relative_box->setChecked(true);
        connect(relative_box, &QCheckBox::stateChanged, this, &win_move_to::change_is_relative);
        grid->addWidget(relative_box, row++, 0, 1, 2);
    }
    const struct
    {
        QLabel** label;
        layout_length** input;
    } rows[] = {{&x_label, &x_input}, {&y_label, &y_input}};
    // The table holds the addresses of the member pointers, so one loop creates both rows and
    // fills the members.
    for (const auto& r : rows) {
        *r.label = new QLabel(group);
        (*r.label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(*r.label, row, 0);
        *r.input = new layout_length(QString(), 0, -scene_limit, scene_limit, false);
        grid->addLayout(*r.input, row, 1);
        ++row;
    }
    layout->addWidget(group, 0, 0);
    // Writes the first labels and zeros, now that both rows exist; with or without a check box the
    // dialog starts with an offset.
    change_is_relative(1);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    drag_button = new QPushButton(tr("Drag"), this);
    drag_button->setAutoDefault(false);
    // Return after typing the coordinates moves; it does not close the dialog.
    drag_button->setDefault(true);
    connect(drag_button, &QPushButton::clicked, this, &win_move_to::drag_move);
    buttons->addWidget(drag_button);
    duplicate_button = new QPushButton(tr("Duplicate"), this);
    duplicate_button->setAutoDefault(false);
    connect(duplicate_button, &QPushButton::clicked, this, &win_move_to::duplicate);
    buttons->addWidget(duplicate_button);
    buttons->addStretch();
    cancel_button = new QPushButton(tr("Cancel"), this);
    connect(cancel_button, &QPushButton::clicked, this, &win_move_to::reject);
    buttons->addWidget(cancel_button);
    layout->addLayout(buttons, 0, 1);
}

win_move_to::~win_move_to() = default;

// A reference exists for exactly one selected component and no objects, or for exactly one pad or
// via that has a node and no components. All other selections return early and keep the earlier
// has_reference and reference.
void win_move_to::update_reference_point()
{
    const myGraphicsView* view = dialogs_host().current_view();
    if (!view) return;
    QPoint point;
    if (view->selected_components.size() == 1 && view->selected_objects.isEmpty()) {
        point = view->selected_components.first()->anchorpoint;
    } else if (view->selected_components.isEmpty() && view->selected_objects.size() == 1) {
        const object_data* o = view->selected_objects.first();
        if ((o->type != OBJ_PAD && o->type != OBJ_VIA) || !o->node1) return;
        point = o->node1->point;
    } else {
        return;
    }
    has_reference = true;
    reference = QPoint(point.x(), y_axis_is_up ? -point.y() : point.y());
}

void win_move_to::change_is_relative(int new_value)
{
    const QChar delta(0x0394);
    if (new_value) {
        x_label->setText(label_indent + delta + QLatin1Char('X'));
        y_label->setText(label_indent + delta + QLatin1Char('Y'));
        x_input->set_value(0);
        y_input->set_value(0);
    } else {
        x_label->setText(label_indent + QLatin1Char('X'));
        y_label->setText(label_indent + QLatin1Char('Y'));
        x_input->set_value(reference.x());
        y_input->set_value(reference.y());
    }
}

QPoint win_move_to::offset() const
{
    // Worked in 64 bits, so that negating and subtracting cannot overflow. Example with y up: the
    // reference is shown as (100, 200) and the user types (300, 500) as a position. dy becomes
    // -500 and ref_y -200, so the offset is (200, -300), which takes scene y from -200 to -500.
    qint64 dx = x_input->value;
    qint64 dy = y_input->value;
    // Without a check box there is no reference to measure from, so the inputs can only be an
    // offset.
    const bool relative = !relative_box || relative_box->isChecked();
    // The reference is kept as shown; only this copy goes back to scene orientation.
    qint64 ref_y = reference.y();
    if (y_axis_is_up) {
        dy = -dy;
        ref_y = -ref_y;
    }
    if (!relative) {
        dx -= reference.x();
        dy -= ref_y;
    }
    return QPoint(int(dx), int(dy));
}

void win_move_to::drag_move()
{
    myGraphicsView* view = dialogs_host().current_view();
    if (!view) return;
    const QPoint d = offset();
    // Keeps the steps in between from being painted; each path below this line must turn updates
    // on again.
    view->setUpdatesEnabled(false);
    // None of the view calls below takes the offset as an argument; it reaches them through
    // move_offset, which must therefore be set first.
    move_offset = d;
    if (!d.isNull()) {
        const char letter = drag_mode ? 'D' : 'M';
        view->view_collect_selected_nodes();
        // view_set_moving and view_commit_move must get the same letter, which follows drag_mode.
        view->view_set_moving(letter);
        view->view_commit_move(letter);
        view->view_set_moving('R');
    }
    view->setUpdatesEnabled(true);
    update_reference_point();
}

void win_move_to::duplicate()
{
    myGraphicsView* view = dialogs_host().current_view();
    if (!view) return;
    const QPoint d = offset();
    view->setUpdatesEnabled(false);
    view->view_copy_selection();
    paste_renumber(view);
    view->view_deselect_all();
    view->view_set_moving('R');
    paste_move_to(view, d.x(), d.y(), true);

    // Groups what is pushed up to endMacro, on a schematic also the joining of nodes, into one
    // undo step.
    view->undo_stack.beginMacro(QCoreApplication::translate("myGraphicsView", "Duplicate"));
    view->view_commit_paste();
    view->view_copy_selection();
    paste_renumber(view);
    if (view->is_schematic) join_selected_nodes(view);
    view->undo_stack.endMacro();

    // As after placing a duplicate with the mouse.
    delete_copy_lists(clipboard);
    ++clipboard_serial;
    view->view_cancel();
    view->setUpdatesEnabled(true);
    update_reference_point();
    // A zero offset still adds the copy, exactly on top of the first one, hence the notice. It
    // comes after updates are on again, so that the view is not frozen behind the message.
    if (d.isNull()) message_warning(nullptr, tr("Warning"), tr("Duplication at same position."));
}
