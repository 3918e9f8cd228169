/*
 * Asks for the number and the net of one ungated pin and lets the dialog close with Ok only when
 * both can be used. The validators limit what can be typed, but they do not stop an empty field,
 * so accept() checks again and asks pin_number_is_free last. That function looks for the number in
 * the selected component or in the whole scene, depending on the kind of the current file.
 */
#include "dialogs/win_ungated_pins_edit.h"

#include "dialogs/dialog_host.h"
#include "dialogs/message_box.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/document_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

QGridLayout* grid_of(QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    return grid;
}

// The type is tested as well because the object lists hold other kinds of objects too, whose
// number must not count.
bool is_pin_numbered(const object_data* o, int number)
{
    return o->type == OBJ_PIN && o->number == number;
}

} // namespace

bool pin_number_is_free(int number)
{
    const myGraphicsView* view = dialogs_host().current_view();
    // Where there is nothing to compare with (no view, no selected component, no scene) the number
    // counts as free.
    if (!view) return true;
    if (dialogs_host().file_kind() == FILE_PROJECT) {
        if (view->selected_components.isEmpty()) return true;
        // With several components selected only the first one is searched.
        for (const object_data* o : view->selected_components.first()->objects)
            if (is_pin_numbered(o, number)) return false;
        return true;
    }
    if (!dialogs_host().current_scene()) return true;
    for (const object_data* o : dialogs_host().current_scene()->objects())
        if (is_pin_numbered(o, number)) return false;
    return true;
}

win_ungated_pins_edit::win_ungated_pins_edit(QWidget* parent, Qt::WindowFlags flags, int row,
                                             const QString& pin, const QString& net)
    : QDialog(parent, flags)
{
    setModal(true);
    QGridLayout* layout = grid_of(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* fields = new QGridLayout;
    fields->setSpacing(6);
    fields->addWidget(new QLabel(tr("Pin"), this), 0, 0);
    fields->addWidget(new QLabel(tr("Net"), this), 0, 1);
    pin_edit = new QLineEdit(row < 0 ? QString() : pin, this);
    // The first digit can't be 0, so neither "0" nor "007" can be typed, and four digits at most
    // give 9999.
    pin_edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9]\\d{0,3}")), pin_edit));
    fields->addWidget(pin_edit, 1, 0);
    net_edit = new QLineEdit(row < 0 ? QString() : net, this);
    // A net of blanks alone passes this pattern; accept() catches it by trimming.
    net_edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^;]+")), net_edit));
    fields->addWidget(net_edit, 1, 1);
    fields->setRowStretch(2, 1);
    // A placed part takes its pin numbers from its symbol.
    if (dialogs_host().file_kind() == FILE_PROJECT) pin_edit->setEnabled(false);
    layout->addLayout(fields, 0, 0);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    ok_button = new QPushButton(tr("Ok"), this);
    ok_button->setDefault(true);
    connect(ok_button, &QPushButton::clicked, this, &win_ungated_pins_edit::accept);
    buttons->addWidget(ok_button);
    cancel_button = new QPushButton(tr("Cancel"), this);
    // Otherwise Cancel would become the default button when it gets the focus, and Enter would
    // press it instead of Ok.
    cancel_button->setAutoDefault(false);
    connect(cancel_button, &QPushButton::clicked, this, &win_ungated_pins_edit::reject);
    buttons->addWidget(cancel_button);
    layout->addLayout(buttons, 1, 0);
}

void win_ungated_pins_edit::accept()
{
    // An empty field converts to 0 and so gets the warning for an invalid pin.
    const int pin = pin_edit->text().toInt();
    // The first failing test gives the message: with both fields empty only the pin is named. The
    // search for a duplicate therefore runs only with a number of at least 1.
    const QString warning = pin < 1                                ? tr("Invalid Pin. Change it.")
                            : net_edit->text().trimmed().isEmpty() ? tr("Invalid Net. Change it.")
                            : !pin_number_is_free(pin)             ? tr("Duplicated Pin. Change it.")
                                                                   : QString();
    if (!warning.isEmpty()) {
        message_warning(dialogs_host().window(), QStringLiteral("Ostrel"), warning);
        // Returning without QDialog::accept() keeps the dialog open with the texts as typed.
        return;
    }
    QDialog::accept();
}
