// Runs the program's modal dialogs headless while alive. Each dialog runs its real
// exec; once its event loop is running, the scripted action fills it in and closes it
// (accept() runs the dialog's own validation). A dialog the action leaves open is
// rejected, so no test can hang on a modal loop.
#pragma once

#include "dialogs/dialog_runner.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class dialog_answers
{
public:
    using action = std::function<void(QDialog&)>;

    dialog_answers();
    ~dialog_answers();

    dialog_answers(const dialog_answers&) = delete;
    dialog_answers& operator=(const dialog_answers&) = delete;

    // Scripts the next dialogs, in order; when the script runs out, dialogs are rejected.
    void then(action a) { script_.append(std::move(a)); }
    void then_accept() { then([](QDialog& d) { d.accept(); }); }
    void then_reject() { then([](QDialog& d) { d.reject(); }); }
    // What the dialogs get once the script has run out (else they are rejected).
    void otherwise(action a) { otherwise_ = std::move(a); }

    QStringList titles;  // window titles of the dialogs run, in order
    QList<int> results;  // their results

private:
    QList<action> script_;
    action otherwise_;
    dialog_handler previous_;
};
