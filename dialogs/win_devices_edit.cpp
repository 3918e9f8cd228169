/*
 * Edits one device name and its footprint link, and offers the footprint browser and pad check
 * that the properties dialog uses as well. The button runs choose_footprint, then footprint_fits,
 * and only a fitting file reaches the field. The dialog stores nothing: after an accepted run the
 * caller reads the two edit fields. For the check it depends on its caller, which must have
 * brought the current view's library_component up to date before the dialog opens.
 */
#include "dialogs/win_devices_edit.h"

#include "dialogs/dialog_host.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/message_box.h"
#include "dialogs/win_add_component.h"
#include "editor/view.h"
#include "files/library_folders.h"
#include "model/component.h"
#include "model/document_data.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {

QGridLayout* grid_of(QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    return grid;
}

} // namespace

// The browser opens on the present link. Empty text tells the caller that nothing was chosen, so
// it needs no separate flag for Cancel.
QString choose_footprint(QWidget* parent, const QString& link)
{
    win_add_component browser(parent, modal_dialog_flags, true);
    browser.library_select_file(link);
    if (run_dialog(browser) != QDialog::Accepted) return QString();
    return browser.library_current_file();
}

bool footprint_fits(const QString& link, quint8 type, const myComponent* part)
{
    // A footprint that can't be read is no link either: the reader has said why.
    if (!dialogs_host().load_part_file(pcb_library_dir + QLatin1Char('/') + link, type, false)) return false;
    // The loaded part is looked up in the preview view, and its first component is taken as the
    // footprint. It is null if there is no preview view or the view holds no component.
    const myComponent* footprint =
        dialogs_host().part_preview_view() && !dialogs_host().part_preview_view()->components.isEmpty()
            ? dialogs_host().part_preview_view()->components.first()
            : nullptr;
    // Without a part there is nothing to compare with, which counts as a mismatch and brings up
    // the same warning.
    if (part && part->matches_footprint(footprint)) return true;
    message_warning(nullptr, QObject::tr("Warning"),
                    QObject::tr("Wrong footprint: pad numbers incompatible."));
    return false;
}

win_devices_edit::win_devices_edit(QWidget* parent, Qt::WindowFlags flags, int row, const QString& device,
                                   const QString& footprint)
    : QDialog(parent, flags)
{
    setModal(true);
    QGridLayout* layout = grid_of(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* fields = new QGridLayout;
    fields->setSpacing(6);
    fields->addWidget(new QLabel(tr("Device"), this), 0, 0);
    fields->addWidget(new QLabel(tr("Footprint"), this), 0, 1);
    // A semicolon separates the entries in the stored device text. Device "A;B" with footprint "C"
    // would be read back as the pair A and B, with C dropped.
    const QRegularExpression no_separator(QStringLiteral("[^;]+"));
    // A negative row means a new device, so the fields start empty whatever texts were passed.
    device_edit = new QLineEdit(row < 0 ? QString() : device, this);
    device_edit->setValidator(new QRegularExpressionValidator(no_separator, device_edit));
    fields->addWidget(device_edit, 1, 0);
    footprint_edit = new QLineEdit(row < 0 ? QString() : footprint, this);
    footprint_edit->setValidator(new QRegularExpressionValidator(no_separator, footprint_edit));
    footprint_edit->setMinimumWidth(200);
    fields->addWidget(footprint_edit, 1, 1);
    footprint_button = new QToolButton(this);
    footprint_button->setIcon(QIcon(QStringLiteral(":/Resources/folder.png")));
    footprint_button->setAutoRaise(true);
    footprint_button->setCheckable(false);
    connect(footprint_button, &QToolButton::clicked, this, &win_devices_edit::change_footprint);
    fields->addWidget(footprint_button, 1, 2);
    fields->setRowStretch(2, 1);
    layout->addLayout(fields, 0, 0);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    ok_button = new QPushButton(tr("Ok"), this);
    ok_button->setDefault(true);
    connect(ok_button, &QPushButton::clicked, this, &win_devices_edit::accept);
    buttons->addWidget(ok_button);
    cancel_button = new QPushButton(tr("Cancel"), this);
    cancel_button->setAutoDefault(false);
    connect(cancel_button, &QPushButton::clicked, this, &win_devices_edit::reject);
    buttons->addWidget(cancel_button);
    layout->addLayout(buttons, 1, 0);

    // textChanged also fires for setText, so a footprint taken from the browser enables Ok just as
    // typing does. The first state is set by the direct call below, as the fields were filled
    // before the connections.
    connect(device_edit, &QLineEdit::textChanged, this, &win_devices_edit::update_ok);
    connect(footprint_edit, &QLineEdit::textChanged, this, &win_devices_edit::update_ok);
    update_ok();
}

void win_devices_edit::update_ok()
{
    // Both fields are required, and blanks alone count as empty. The trimming is for this test
    // only; the fields keep the text as typed.
    ok_button->setEnabled(!device_edit->text().trimmed().isEmpty() &&
                          !footprint_edit->text().trimmed().isEmpty());
}

void win_devices_edit::accept()
{
    // The slot can be called without a click on Ok, so the button's state is checked again, and an
    // incomplete device keeps the dialog open.
    if (!ok_button->isEnabled()) return;
    QDialog::accept();
}

void win_devices_edit::change_footprint()
{
    // Cancelling the browser or failing the check leaves the old link in the field.
    const QString file = choose_footprint(this, footprint_edit->text());
    if (file.isEmpty()) return;
    // A project's file type: the footprint's pads then join its component, which the
    // check counts, although the open file is a symbol.
    const myComponent* symbol =
        dialogs_host().current_view() ? dialogs_host().current_view()->library_component : nullptr;
    // The symbol's objects are those that run_device_editor put in for as long as this dialog is
    // open, so the pads are compared with the pins now in the scene.
    if (footprint_fits(file, FILE_PROJECT, symbol)) footprint_edit->setText(file);
}
