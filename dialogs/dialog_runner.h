// Every modal dialog of the program runs through run_dialog, so that tests can run a
// dialog headless and answer it in place of the user.
#pragma once

#include <QtCore/qnamespace.h>

#include <functional>

class QDialog;

// Runs the dialog modally and gives its result (QDialog::exec's value).
int run_dialog(QDialog& dialog);

// While set, called with the dialog in place of exec (tests); returns the one replaced.
using dialog_handler = std::function<int(QDialog&)>;
dialog_handler set_dialog_handler(dialog_handler handler);

// The flags that openers give every modal dialog: a fixed-size dialog window with title
// bar, system menu and close button, and no context-help button.
constexpr Qt::WindowFlags modal_dialog_flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                               Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                               Qt::WindowCloseButtonHint;
