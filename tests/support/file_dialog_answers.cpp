/*
 * Installs a lambda that holds this object's address and later puts the earlier handler back, so
 * instances must nest.
 */
#include "support/file_dialog_answers.h"

file_dialog_answers::file_dialog_answers()
{
    previous_ = set_file_dialog_handler([this](const file_dialog_request& r) {
        requests.append(r);
        return answers_.isEmpty() ? QString() : answers_.takeFirst();
    });
}

file_dialog_answers::~file_dialog_answers()
{
    set_file_dialog_handler(std::move(previous_));
}
