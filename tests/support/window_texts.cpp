#include "support/window_texts.h"

#include "app/win_main.h"

#include <QAction>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QTabWidget>

namespace ostrel_test {

QStringList menu_bar_titles(win_main* window)
{
    QStringList titles;
    for (QAction* a : window->menuBar()->actions()) titles << a->text();
    return titles;
}

QStringList tab_texts(win_main* window)
{
    QStringList texts;
    for (int i = 0; i < window->document_tabs->count(); ++i) texts << window->document_tabs->tabText(i);
    return texts;
}

bool shows(const QIcon& icon, const QString& resource)
{
    return icon.pixmap(16).toImage() == QIcon(resource).pixmap(16).toImage();
}

} // namespace ostrel_test
