/*
 * Reads back what the main window shows, as plain values a test can compare. window_state::of
 * takes a snapshot from the window, its views and the program's globals, and toString spells it
 * out when a comparison fails.
 */
#include "support/window_texts.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"

#include <QAction>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>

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
    // Compares pixels, not icon objects, so two icons loaded separately can match.
    return icon.pixmap(16).toImage() == QIcon(resource).pixmap(16).toImage();
}

window_state window_state::of(win_main* window)
{
    window_state s;
    s.title = window->windowTitle();
    s.modified = window->isWindowModified();
    if (window->document_tabs) s.tabs = tab_texts(window);
    // Two numbers per view: three commands with one undone give 3, 2.
    for (myGraphicsView* v : graphic_views) s.histories << v->undo_stack.count() << v->undo_stack.index();
    s.path = current_path;
    s.untitled = window->untitled;
    s.recent = recent_files[0];
    return s;
}

char* toString(const window_state& s)
{
    QStringList histories;
    for (int h : s.histories) histories << QString::number(h);
    // QTest::toString returns a newly allocated string, which QCOMPARE frees.
    return QTest::toString(
        QStringLiteral("'%1' modified=%2 tabs=%3 histories=%4 path='%5' untitled=%6 recent='%7'")
            .arg(s.title)
            .arg(s.modified)
            .arg(s.tabs.join(QLatin1Char('|')))
            .arg(histories.join(QLatin1Char(',')))
            .arg(s.path)
            .arg(s.untitled)
            .arg(s.recent));
}

} // namespace ostrel_test
