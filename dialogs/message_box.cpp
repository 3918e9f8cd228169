/*
 * Shows message boxes from a request that holds texts, buttons and placing, and tells which button
 * was pressed. The short forms only fill such a request and pass it to show_message, which hands
 * it to the installed handler if there is one and otherwise runs a modal QMessageBox. The handler
 * is a single shared variable, so it answers later requests too until it is replaced.
 */
#include "dialogs/message_box.h"

#include <QAbstractButton>
#include <QPushButton>

namespace {
message_handler installed_handler;
}

message_handler set_message_handler(message_handler handler)
{
    // An empty handler brings back the real boxes. Passing the returned handler in again restores
    // the earlier state, so a caller can replace it for a while.
    message_handler previous = std::move(installed_handler);
    installed_handler = std::move(handler);
    return previous;
}

int show_message(const message_request& request)
{
    if (installed_handler) return installed_handler(request);

    QMessageBox box(request.icon, request.title, request.text, QMessageBox::NoButton, request.parent);
    // The plain Ok box ignores the default, escape and geometry settings and gives 0 however it is
    // closed.
    if (request.buttons.isEmpty()) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return 0;
    }
    QList<QAbstractButton*> buttons;
    for (int i = 0; i < request.buttons.size(); ++i)
        buttons.append(box.addButton(request.buttons.at(i), request.roles.value(i, QMessageBox::ActionRole)));
    // The cast holds because addButton with a text creates a QPushButton. An index outside the
    // list is skipped.
    if (request.default_button >= 0 && request.default_button < buttons.size())
        box.setDefaultButton(static_cast<QPushButton*>(buttons.at(request.default_button)));
    if (request.escape_button >= 0 && request.escape_button < buttons.size())
        box.setEscapeButton(buttons.at(request.escape_button));
    // A default-built QRect is not valid, so Qt places the first box of a series; the write-back
    // after exec gives the next one its place.
    if (request.geometry && request.geometry->isValid()) box.setGeometry(*request.geometry);
    box.exec();
    if (request.geometry) *request.geometry = box.geometry();
    // indexOf gives -1 when no listed button was clicked, and escape_button is then the answer.
    const int index = buttons.indexOf(box.clickedButton());
    return index >= 0 ? index : request.escape_button;
}

namespace {
void one_button(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    message_request r;
    r.parent = parent;
    r.icon = icon;
    r.title = title;
    r.text = text;
    show_message(r);
}
} // namespace

void message_information(QWidget* parent, const QString& title, const QString& text)
{
    one_button(parent, QMessageBox::Information, title, text);
}

void message_warning(QWidget* parent, const QString& title, const QString& text)
{
    one_button(parent, QMessageBox::Warning, title, text);
}

void message_critical(QWidget* parent, const QString& title, const QString& text)
{
    one_button(parent, QMessageBox::Critical, title, text);
}

int message_question(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons,
                     int default_button, int escape_button, QMessageBox::Icon icon)
{
    // The roles stay empty here, so each button gets the action role.
    message_request r;
    r.parent = parent;
    r.icon = icon;
    r.title = title;
    r.text = text;
    r.buttons = buttons;
    r.default_button = default_button;
    r.escape_button = escape_button;
    return show_message(r);
}
