#include "support/widget_clicks.h"

#include <QAbstractButton>
#include <QTest>

namespace ostrel_test {

void click_button(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                      QPoint(qMin(8, button->width() / 2), button->height() / 2));
}

} // namespace ostrel_test
