// Clicks as the user makes them on widgets that take a click only on part of their
// area.
#pragma once

class QAbstractButton;
class QPushButton;
class QString;
class QWidget;

namespace ostrel_test {

// A left click on the indicator of a radio button or check box: a button stretched by
// its layout does not take a click beyond its label.
void click_button(QAbstractButton* button);

// The push button of the widget whose text, read without its accelerator mark, is the
// text given; null when there is none.
QPushButton* button(QWidget& parent, const QString& text);

} // namespace ostrel_test
