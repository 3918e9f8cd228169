// What the Gerber and drill outputs take from their options: the proposed file name and
// folder, the path of a file in the chosen folder, and how many of the files to be
// written are there already. The entries themselves are the dialogs' own
// (dialogs/output_options.h).
#pragma once

#include <QString>
#include <QStringList>

// The defaults of the entries, from the open file's path and its proposed name: the
// name of the file without its extension, and its folder; for a file that has no path
// yet (an empty path) its proposed name and the project folder.
QString default_output_name(const QString& file_path, const QString& proposed_name);
QString default_output_directory(const QString& file_path, const QString& project_folder);

// The path of a file of that name in the folder.
QString output_target_path(const QString& directory, const QString& file_name);

// How many of the paths name existing files.
int existing_file_count(const QStringList& paths);
