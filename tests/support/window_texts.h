// What the main window shows the user, read back: the menu bar's titles, the tabs'
// texts and the picture of an icon.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

class win_main;

namespace ostrel_test {

QStringList menu_bar_titles(win_main* window);
// The document tabs' texts, left to right, with their "*" marks.
QStringList tab_texts(win_main* window);
// Whether the icon shows the picture of the resource (":/Resources/...") at 16 pixels.
bool shows(const QIcon& icon, const QString& resource);

} // namespace ostrel_test
