/*
 * Runs a dialog through the installed handler, or its own exec when none is set; setting one
 * returns the previous.
 */
#include "app/dialog_runner.h"

#include <QDialog>

namespace {
dialog_handler installed_handler;
}

dialog_handler set_dialog_handler(dialog_handler handler)
{
    dialog_handler previous = std::move(installed_handler);
    installed_handler = std::move(handler);
    return previous;
}

int run_dialog(QDialog& dialog)
{
    if (installed_handler) return installed_handler(dialog);
    return dialog.exec();
}
