/*
 * Splits and extends paths purely as text, without looking at the disk.
 */
#include "files/paths.h"

QString ensure_extension(const QString& name, const QString& ext)
{
    const QString suffix = QLatin1Char('.') + ext;
    if (name.isEmpty() || name.endsWith(suffix, Qt::CaseSensitive)) return name;
    return name + suffix;
}

QString file_name_of_path(const QString& path)
{
    // With no separator both searches give -1, so mid(0) returns the whole path.
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString directory_of_path(const QString& path)
{
    QString dir = path.left(path.size() - file_name_of_path(path).size());
    // The order matters: "a/\" loses both separators, "a\/" only the slash; "/f" gives an empty
    // folder.
    if (dir.endsWith(QLatin1Char('\\'))) dir.chop(1);
    if (dir.endsWith(QLatin1Char('/'))) dir.chop(1);
    return dir;
}

QString append_extension(const QString& name, const QString& ext)
{
    if (name.endsWith(QLatin1Char('.') + ext, Qt::CaseSensitive)) return name;
    if (name.endsWith(QLatin1Char('.'))) return name + ext;
    return name + QLatin1Char('.') + ext;
}
