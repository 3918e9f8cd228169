/*
 * Builds the modal layer table for the current graphic document and, on Ok, refreshes the main
 * window's layer tool actions before closing.
 */
#include "app/win_edit_layers.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/my_layers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

win_edit_layers::win_edit_layers(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Layers"));
    setModal(true);

    auto* layout = new QGridLayout(this);
    // Holds the dialog at its size hint, so it follows the table's fitted height and can't be
    // resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    table = new My_Layers;
    table->mode_letter = 'V';
    table->fill();
    table->fit_height();
    layout->addWidget(table, 0, 0);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    ok_button = new QPushButton(tr("Ok"), this);
    ok_button->setDefault(true);
    connect(ok_button, &QPushButton::clicked, this, &win_edit_layers::accept);
    buttons->addWidget(ok_button);
    layout->addLayout(buttons, 1, 0, 1, -1);

    layout->setSpacing(6);
    layout->setContentsMargins(8, 8, 8, 8);
}

// Escape and the window's close button go through reject() instead and skip this refresh.
void win_edit_layers::accept()
{
    if (main_window) main_window->update_layer_tool_actions();
    QDialog::accept();
}

void win_main::documents_layers()
{
    // The flags belong to the document on screen; with none there is nothing to show.
    if (!current_graphic_view()) return;
    // Ended before the dialog opens, so no layer switch lands in the middle of a running
    // operation.
    end_running_operation();
    win_edit_layers dialog(this, modal_dialog_flags);
    run_dialog(dialog);
}
