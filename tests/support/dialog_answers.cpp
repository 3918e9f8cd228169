#include "support/dialog_answers.h"

#include <QMetaObject>
#include <QThread>

namespace {

// Runs the action once the dialog's own loop runs it: showing a splash-screen window
// (the about box) outside the application's loop runs the pending events itself, and
// an action run then would close a dialog whose loop has not started yet.
void act_in_loop(QDialog& dialog, const dialog_answers::action& a, int outer_level)
{
    QMetaObject::invokeMethod(
        &dialog,
        [&dialog, a, outer_level] {
            if (QThread::currentThread()->loopLevel() <= outer_level) {
                act_in_loop(dialog, a, outer_level);
                return;
            }
            a(dialog);
            if (dialog.isVisible()) dialog.reject();
        },
        Qt::QueuedConnection);
}

} // namespace

dialog_answers::dialog_answers()
{
    previous_ = set_dialog_handler([this](QDialog& dialog) {
        titles.append(dialog.windowTitle());
        action a = !script_.isEmpty() ? script_.takeFirst()
                   : otherwise_       ? otherwise_
                                      : action([](QDialog& d) { d.reject(); });
        act_in_loop(dialog, a, QThread::currentThread()->loopLevel());
        const int result = dialog.exec();
        results.append(result);
        return result;
    });
}

dialog_answers::~dialog_answers()
{
    set_dialog_handler(std::move(previous_));
}
