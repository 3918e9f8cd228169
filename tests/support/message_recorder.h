// Captures every message box while alive and answers it with scripted buttons.
#pragma once

#include "dialogs/message_box.h"

#include <QList>

#include <functional>

class message_recorder
{
public:
    message_recorder();
    ~message_recorder();

    message_recorder(const message_recorder&) = delete;
    message_recorder& operator=(const message_recorder&) = delete;

    // The next boxes are answered with these button indexes, in order; once they run
    // out a box is answered with its default button.
    void answer(QList<int> indexes) { answers_ = std::move(indexes); }
    // Answers with the button whose text is given (the next box only).
    void answer_text(const QString& button) { answer_texts_.append(button); }
    // Once the scripted answers run out, boxes are answered by the chooser instead of
    // with their default button.
    void otherwise(std::function<int(const message_request&)> chooser) { chooser_ = std::move(chooser); }

    QList<message_request> messages;

    int count() const { return messages.size(); }
    const message_request& last() const { return messages.last(); }
    void clear() { messages.clear(); }

private:
    QList<int> answers_;
    QStringList answer_texts_;
    std::function<int(const message_request&)> chooser_;
    message_handler previous_;
};
