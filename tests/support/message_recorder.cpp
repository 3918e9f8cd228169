/*
 * Installs a handler for its lifetime that records each request and answers from the queued texts,
 * then the queued indexes, then the chooser; an unmatched text is used up.
 */
#include "support/message_recorder.h"

message_recorder::message_recorder()
{
    previous_ = set_message_handler([this](const message_request& r) {
        messages.append(r);
        if (!answer_texts_.isEmpty()) {
            const int index = r.buttons.indexOf(answer_texts_.takeFirst());
            if (index >= 0) return index;
        }
        if (!answers_.isEmpty()) return answers_.takeFirst();
        if (chooser_) return chooser_(r);
        return r.buttons.isEmpty() ? 0 : r.default_button;
    });
}

message_recorder::~message_recorder()
{
    set_message_handler(std::move(previous_));
}
