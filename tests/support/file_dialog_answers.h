// Answers the program's file dialogs with canned paths while alive and records what
// each dialog asked for.
#pragma once

#include "dialogs/file_dialogs.h"

#include <QList>
#include <QStringList>

class file_dialog_answers
{
public:
    file_dialog_answers();
    ~file_dialog_answers();

    file_dialog_answers(const file_dialog_answers&) = delete;
    file_dialog_answers& operator=(const file_dialog_answers&) = delete;

    // The next dialogs are answered with these paths, in order (an empty text cancels);
    // once they run out every dialog is cancelled.
    void answer(const QString& path) { answers_.append(path); }

    QList<file_dialog_request> requests;

    int count() const { return requests.size(); }
    const file_dialog_request& last() const { return requests.last(); }

private:
    QStringList answers_;
    file_dialog_handler previous_;
};
