#include "outputs/output_options.h"

#include <QDir>
#include <QFileInfo>

QString default_output_name(const QString& current_path, const QString& current_file_name)
{
    return QFileInfo(current_path.isEmpty() ? current_file_name : current_path).completeBaseName();
}

QString default_output_directory(const QString& current_path, const QString& project_dir)
{
    if (current_path.isEmpty()) return project_dir;
    return QFileInfo(current_path).path();
}

QString output_target_path(const QString& directory, const QString& file_name)
{
    return QDir(directory).filePath(file_name);
}

int existing_file_count(const QStringList& paths)
{
    int n = 0;
    for (const QString& path : paths)
        if (QFileInfo::exists(path)) ++n;
    return n;
}
