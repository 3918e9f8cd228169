// Path helpers of the file dialogs. Both "/" and "\" separate folders, so that paths
// typed or stored on either kind of system split the same way.
#pragma once

#include <QString>

// The name with ".ext" added unless it is empty or already ends in exactly ".ext"
// (case-sensitive): the rule the save dialogs apply.
QString ensure_extension(const QString& name, const QString& ext);
// The part after the last "/" or "\"; the whole path when it has neither.
QString file_name_of_path(const QString& path);
// The path less its file name, then less one trailing "\" and one trailing "/".
QString directory_of_path(const QString& path);
// The name unchanged when it ends in ".ext", name + ext when it ends in ".", otherwise
// name + "." + ext.
QString append_extension(const QString& name, const QString& ext);
