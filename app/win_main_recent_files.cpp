// The four files opened or saved last, newest first, kept in the settings store. A file
// stands in the list once, however it was named: the same file reached through another
// spelling of its path or through a symbolic link is recognised by its canonical path.
// Files that no longer exist drop out at the next open or save.
#include "app/globals.h"
#include "app/win_main.h"
#include "files/paths.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

bool same_file(const QFileInfo& a, const QFileInfo& b)
{
    if (a.exists() && b.exists()) return a.canonicalFilePath() == b.canonicalFilePath();
    return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

} // namespace

void win_main::add_recent_file(const QString& path)
{
    QList<QFileInfo> entries;
    entries.append(QFileInfo(path));
    for (const QString& recent : recent_files) {
        if (recent.isEmpty()) continue;
        const QFileInfo info(recent);
        if (!info.exists()) continue;
        bool listed = false;
        for (const QFileInfo& entry : entries)
            if (same_file(entry, info)) listed = true;
        if (!listed) entries.append(info);
    }

    QSettings& store = settings_store();
    for (int i = 0; i < 4; ++i) {
        recent_files[i] =
            i < entries.size() ? QDir::toNativeSeparators(entries.at(i).absoluteFilePath()) : QString();
        store.setValue(QStringLiteral("recent_file_%1").arg(i + 1), recent_files[i]);
    }
    update_recent_file_actions();
}

void win_main::update_recent_file_actions()
{
    QAction* const actions[4] = {action_recent_1, action_recent_2, action_recent_3, action_recent_4};
    for (int i = 0; i < 4; ++i) actions[i]->setText(file_name_of_path(recent_files[i]));
}

void win_main::menu_file_open()
{
    QAction* const actions[4] = {action_recent_1, action_recent_2, action_recent_3, action_recent_4};
    for (int i = 0; i < 4; ++i) actions[i]->setVisible(!recent_files[i].isEmpty());
}

void win_main::file_recent_1()
{
    open_recent_file(0);
}

void win_main::file_recent_2()
{
    open_recent_file(1);
}

void win_main::file_recent_3()
{
    open_recent_file(2);
}

void win_main::file_recent_4()
{
    open_recent_file(3);
}

void win_main::open_recent_file(int index)
{
    // A copy: opening rewrites the list.
    const QString path = recent_files[index];
    if (!path.isEmpty() && maybe_save()) open_file(path);
}
