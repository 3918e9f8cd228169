// Clicks as the user makes them on widgets that take a click only on part of their
// area.
#pragma once

class QAbstractButton;

namespace ostrel_test {

// A left click on the indicator of a radio button or check box: a button stretched by
// its layout does not take a click beyond its label.
void click_button(QAbstractButton* button);

} // namespace ostrel_test
