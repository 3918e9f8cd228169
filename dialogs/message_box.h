// Every message box of the program goes through show_message, so that the texts stand
// in one place per feature and the behaviour can be driven headless: a handler that
// is installed answers in place of the user.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

struct message_request
{
    QWidget* parent = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QStringList buttons; // texts, the first the default unless said otherwise; empty: one Ok
    // The role of each button, in the order of buttons; a button without one here has
    // the action role. The platform's button layout then orders them on screen by role;
    // the answer is still the index in buttons.
    QList<QMessageBox::ButtonRole> roles;
    int default_button = 0;
    int escape_button = -1; // -1: no Escape button
    // When set: the box opens at this frame geometry if it is valid, and the geometry it
    // had when it closed is written back, so a series of questions keeps its place.
    QRect* geometry = nullptr;
};

// Shows the box and gives the index of the button pressed (0 for the plain Ok box).
// Escape or closing the window gives escape_button, or -1 when there is none.
int show_message(const message_request& request);

// Short forms for one-button boxes.
void message_information(QWidget* parent, const QString& title, const QString& text);
void message_warning(QWidget* parent, const QString& title, const QString& text);
void message_critical(QWidget* parent, const QString& title, const QString& text);
// A question with text buttons; gives the index of the button pressed.
int message_question(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons,
                     int default_button = 0, int escape_button = -1,
                     QMessageBox::Icon icon = QMessageBox::Question);

// Replaces the real box while set (tests); returns the handler it replaced.
using message_handler = std::function<int(const message_request&)>;
message_handler set_message_handler(message_handler handler);
