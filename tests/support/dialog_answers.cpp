#include "support/dialog_answers.h"

#include <QTimer>

dialog_answers::dialog_answers()
{
    previous_ = set_dialog_handler([this](QDialog& dialog) {
        titles.append(dialog.windowTitle());
        action a = !script_.isEmpty() ? script_.takeFirst()
                   : otherwise_       ? otherwise_
                                      : action([](QDialog& d) { d.reject(); });
        QTimer::singleShot(0, &dialog, [&dialog, a] {
            a(dialog);
            if (dialog.isVisible()) dialog.reject();
        });
        const int result = dialog.exec();
        results.append(result);
        return result;
    });
}

dialog_answers::~dialog_answers()
{
    set_dialog_handler(std::move(previous_));
}
