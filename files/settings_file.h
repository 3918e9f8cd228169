// The user's settings file (the recent files, the project folder, the window's state and
// the default document settings), written by the program itself rather than by the
// platform's settings class: that class rewrites the file through a buffered file whose
// failed flush it does not see, so that a full disk leaves an empty file, a file size
// limit a cut one, and it reports neither. The file keeps the platform's INI form, key
// for key, so that a file written before is read as it was, and this one by any reader
// of that form.
//
// The store is a settings object that holds its values in memory only (it names a path
// no file can have, so the platform class never writes anything of its own, no lock
// file either); it is filled from the file once, when it is made. Writing it lays the
// keys out as INI text in memory and saves that through the atomic save
// (files/atomic_save.h): a failed write leaves the file as it was and gives the reason.
#pragma once

#include <QByteArray>
#include <QString>

class QSettings;

// A store, owned by the caller, holding every key of the INI file at path (none when the
// file is missing or unreadable); it writes to that path through write_settings_store.
QSettings* open_settings_store(const QString& path);

// The file that a store of open_settings_store writes; empty for any other settings object.
QString settings_store_path(const QSettings& store);

// Whether the store's keys differ from what its file was last read or written with.
bool settings_store_changed(const QSettings& store);

// Writes the store's keys as its file when they differ from what the file was last read
// or written with (nothing to do is a success); its folder is made when it is missing.
// False with the system's reason in error_text; the file is then exactly as it was.
bool write_settings_store(QSettings& store, QString* error_text);

// Every key of the store as the platform's INI writer lays out a new file: the keys
// without a group in "[General]" first, then one section per first key part, sections
// and keys in ascending order, values encoded and escaped as that writer does.
QByteArray settings_ini_text(const QSettings& store);
