/*
 * Finds a push button by its visible text and clicks buttons near their left edge.
 */
#include "support/widget_clicks.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QString>
#include <QTest>

namespace ostrel_test {

void click_button(QAbstractButton* button)
{
    // A button 10 wide is clicked at 5, one 200 wide at 8.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                      QPoint(qMin(8, button->width() / 2), button->height() / 2));
}

QPushButton* button(QWidget& parent, const QString& text)
{
    for (QPushButton* b : parent.findChildren<QPushButton*>())
        if (QString(b->text()).remove(QLatin1Char('&')) == text) return b;
    return nullptr;
}

} // namespace ostrel_test
