/*
 * Derives names and paths from the text alone; just the count of existing files asks the disk.
 */
#include "outputs/output_options.h"

#include <QDir>
#include <QFileInfo>

QString default_output_name(const QString& file_path, const QString& proposed_name)
{
    // Drops the last suffix only: "amp.v2.brd" gives "amp.v2".
    return QFileInfo(file_path.isEmpty() ? proposed_name : file_path).completeBaseName();
}

QString default_output_directory(const QString& file_path, const QString& project_folder)
{
    if (file_path.isEmpty()) return project_folder;
    return QFileInfo(file_path).path();
}

QString output_target_path(const QString& directory, const QString& file_name)
{
    // An absolute file_name comes back without the directory.
    return QDir(directory).filePath(file_name);
}

int existing_file_count(const QStringList& paths)
{
    int n = 0;
    // A path listed twice counts twice; folders count too.
    for (const QString& path : paths)
        if (QFileInfo::exists(path)) ++n;
    return n;
}
