// What the main window shows the user, read back: the menu bar's titles, the tabs'
// texts, the picture of an icon, and what it shows of the open file.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

class win_main;

namespace ostrel_test {

QStringList menu_bar_titles(win_main* window);
// The document tabs' texts, left to right, with their "*" marks.
QStringList tab_texts(win_main* window);
// Whether the icon shows the picture of the resource (":/Resources/...") at 16 pixels.
bool shows(const QIcon& icon, const QString& resource);

// What the window shows of the open file: title, modified mark, tabs, the histories
// (length and position of every graphic document's undo stack), path, whether it is
// untitled, and the newest recent file. A failed save changes none of it.
struct window_state
{
    QString title;
    bool modified = false;
    QStringList tabs;
    QList<int> histories;
    QString path;
    bool untitled = false;
    QString recent;

    static window_state of(win_main* window);
    bool operator==(const window_state& o) const
    {
        return title == o.title && modified == o.modified && tabs == o.tabs && histories == o.histories &&
               path == o.path && untitled == o.untitled && recent == o.recent;
    }
};
char* toString(const window_state& s); // for QCOMPARE

} // namespace ostrel_test
