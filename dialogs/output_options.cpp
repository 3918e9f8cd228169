/*
 * Builds the options group and the Ok / Cancel row of an output dialog, and turns the two typed
 * texts into a target path. The directory edit is its centre: typed text and a folder picked in
 * the chooser both arrive through its textChanged signal, which refits the width and the tool tip.
 * entries_complete belongs before target_path, as the latter passes the folder text on unchecked.
 * The folder reaches dialogs_host when the dialog is accepted, so a cancelled dialog leaves the
 * remembered one as it was.
 */
#include "dialogs/output_options.h"

#include "dialogs/dialog_host.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/message_box.h"
#include "files/library_folders.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>

namespace {

// Widens the edit to show its whole text, up to three quarters of its screen; a longer
// text keeps its end in view, as the cursor stands there. Never narrower than before.
void fit_to_text(QLineEdit* edit)
{
    const QScreen* screen = edit->screen() ? edit->screen() : QGuiApplication::primaryScreen();
    // Integer arithmetic on the available screen width: 1920 pixels give a limit of 1440. With no
    // screen at all, 800 takes its place.
    const int limit = screen ? screen->availableGeometry().width() * 3 / 4 : 800;
    QStyleOptionFrame frame;
    frame.initFrom(edit);
    frame.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit) : 0;
    const QMargins margins = edit->textMargins();
    // The line edit's own inner margin of 2 pixels on each side, and its cursor.
    const int text = edit->fontMetrics().horizontalAdvance(edit->text()) + 2 * 2 + 1 + margins.left() + margins.right();
    // The style adds its frame and padding around the bare text; a width taken from the text alone
    // could cut off its last characters.
    const int wanted =
        edit->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, QSize(text, edit->fontMetrics().height()), edit).width();
    // The minimum width doubles as the memory of the widest fit so far. With a minimum of 500, a
    // text wanting 300 leaves 500 and returns below; one wanting 1600 under a limit of 1440 gives
    // 1440.
    const int width = std::max(edit->minimumWidth(), std::min(wanted, limit));
    if (width == edit->minimumWidth()) return;
    edit->setMinimumWidth(width);
    // A dialog on screen grows at once, as the folder is chosen: the layout requests
    // of the edit's group and then of the dialog, handed over now.
    QWidget* window = edit->window();
    if (window == edit || !window->isVisible()) return;
    // Goes from the inside outwards: handling the layout request of one widget can post the next
    // one to its parent, so the opposite order could leave requests waiting for the event loop.
    for (QWidget* w = edit->parentWidget(); w; w = w->parentWidget()) {
        QCoreApplication::sendPostedEvents(w, QEvent::LayoutRequest);
        if (w == window) break;
    }
}

// An edit indented by 30 pixels under its label.
QHBoxLayout* indented_row(QWidget* edit)
{
    auto* row = new QHBoxLayout;
    row->addSpacing(30);
    row->addWidget(edit);
    return row;
}

} // namespace

output_options::output_options(QWidget* parent, const QString& name_label)
    : QGroupBox(tr("Options"), parent)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(name_label, this), 0, 0);
    name_edit =
        new QLineEdit(default_output_name(dialogs_host().file_path(), dialogs_host().file_name()), this);
    grid->addLayout(indented_row(name_edit), 1, 0);
    grid->addItem(new QSpacerItem(20, 20), 2, 0);

    grid->addWidget(new QLabel(tr("Enter Directory Path:"), this), 3, 0);
    const QString folder = !dialogs_host().output_folder().isEmpty()
                               ? dialogs_host().output_folder()
                               : default_output_directory(dialogs_host().file_path(), project_dir);
    directory_edit = new QLineEdit(folder, this);
    // Called once by hand, because the first text is set before textChanged is connected.
    fit_to_text(directory_edit);
    directory_edit->setToolTip(folder);
    connect(directory_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        fit_to_text(directory_edit);
        directory_edit->setToolTip(text);
    });
    // With a parent that is no QDialog the cast gives null and the folder is not remembered.
    if (auto* dialog = qobject_cast<QDialog*>(parent))
        connect(dialog, &QDialog::accepted, this,
                [this] { dialogs_host().set_output_folder(directory_edit->text()); });
    QHBoxLayout* directory_row = indented_row(directory_edit);
    folder_button = new QToolButton(this);
    folder_button->setAutoRaise(true);
    folder_button->setCheckable(false);
    folder_button->setIcon(QIcon(QStringLiteral(":/Resources/folder.png")));
    directory_row->addWidget(folder_button);
    grid->addLayout(directory_row, 4, 0);
    grid->addItem(new QSpacerItem(20, 20), 5, 0);

    only_selected = new QCheckBox(tr("Only selected?"), this);
    only_selected->setChecked(false);
    grid->addWidget(only_selected, 6, 0);
    grid->setRowStretch(6, 1);
}

void output_options::choose_directory(QWidget* dialog)
{
    const QString folder = choose_directory_dialog(dialog, tr("Choose Directory Path"), directory_edit->text());
    // setText emits textChanged, so the width and the tool tip follow without further calls.
    if (!folder.isEmpty()) directory_edit->setText(folder);
}

bool output_options::entries_complete(QWidget* dialog) const
{
    QString missing;
    // The name is checked first: with both texts empty the warning names the file name alone, and
    // the directory comes up at the next try.
    if (name_edit->text().isEmpty())
        missing = tr("Enter a file name.");
    else if (directory_edit->text().isEmpty())
        missing = tr("Enter a directory path.");
    if (missing.isEmpty()) return true;
    message_warning(dialog, QStringLiteral("Ostrel"), missing);
    return false;
}

QString output_options::target_path(const QString& file_name) const
{
    return output_target_path(directory_edit->text(), file_name);
}

QBoxLayout* output_button_row(QDialog* dialog)
{
    // The buttons belong to the dialog at once, but the row has no parent yet: the caller must add
    // it to a layout.
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto* ok = new QPushButton(output_options::tr("Ok"), dialog);
    ok->setDefault(true);
    auto* cancel = new QPushButton(output_options::tr("Cancel"), dialog);
    cancel->setDefault(false);
    // In a dialog a push button is auto-default unless told otherwise; with that left on, Cancel
    // would take over the Return key when it gets the focus.
    cancel->setAutoDefault(false);
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

bool confirm_replacing(QWidget* dialog, const QString& question)
{
    return message_question(dialog, QStringLiteral("Ostrel"), question,
                            {output_options::tr("&Yes"), output_options::tr("&No")}, 0, -1) == 0;
}
