#include "files/atomic_save.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

void set_reason(QString* error_text, const QString& reason)
{
    // A failure is never shown without a reason, even if the system gave none.
    if (error_text) *error_text = reason.isEmpty() ? qt_error_string(EIO) : reason;
}

// Every byte into the file. It is open unbuffered, so each write reaches the system at
// once: a short write is tried again and then fails with the system's reason (a full
// disk, a size limit) here, rather than inside the commit, which would ignore it.
bool write_all(QSaveFile& file, const QByteArray& content, QString* error_text)
{
    const char* data = content.constData();
    qint64 left = content.size();
    while (left > 0) {
        const qint64 n = file.write(data, left);
        if (n <= 0) {
            set_reason(error_text, file.errorString());
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// A file system that cannot sync at all says so; its data was written all the same.
bool sync_unsupported(int error)
{
    return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP;
}

// The data must be on the disk before the rename makes it the file: otherwise a crash
// or an I/O error found later could leave an empty or partial file under the name.
bool sync_data(int fd, QString* error_text)
{
    int result;
    do {
        result = ::fdatasync(fd);
    } while (result != 0 && errno == EINTR);
    if (result == 0 || sync_unsupported(errno)) return true;
    set_reason(error_text, qt_error_string(errno));
    return false;
}

// What a close can report comes from the file system's flush, which runs at the close
// of every descriptor of the file. The commit closes the file itself and ignores that
// result, so a duplicate is closed here, while the temporary file can still be dropped.
bool close_checked(int fd, QString* error_text)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0 || ::close(copy) != 0) {
        set_reason(error_text, qt_error_string(errno));
        return false;
    }
    return true;
}

// After the rename the new name lives in the folder's entries; syncing the folder makes
// the rename itself survive a crash. The file is already complete under its name, so a
// folder that cannot be synced does not undo the save.
void sync_folder(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Drops the temporary file of a save that failed; the target is not touched.
void discard(QSaveFile& file)
{
    file.cancelWriting();
    file.commit();
}

} // namespace

QString cannot_write_text(const QString& path, const QString& reason, write_message_form form)
{
    const char* text = form == WRITE_MESSAGE_NO_PERIOD ? QT_TRANSLATE_NOOP("atomic_save", "Cannot write file %1:\n%2")
                                                       : QT_TRANSLATE_NOOP("atomic_save", "Cannot write file %1:\n%2.");
    return QCoreApplication::translate("atomic_save", text).arg(path, reason);
}

bool open_save_file(QSaveFile& file, const QString& path, QString* error_text)
{
    file.setFileName(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return true;
    set_reason(error_text, file.errorString());
    return false;
}

namespace {

// Everything of a save but the rename: the content written, synced and closed checked;
// on a failure the temporary file is dropped.
bool fill_save_file(QSaveFile& file, const QByteArray& content, QString* error_text)
{
    if (!file.isOpen()) {
        set_reason(error_text, file.errorString());
        return false;
    }
    if (!write_all(file, content, error_text) || !sync_data(int(file.handle()), error_text) ||
        !close_checked(int(file.handle()), error_text)) {
        discard(file);
        return false;
    }
    return true;
}

} // namespace

bool commit_save_file(QSaveFile& file, const QByteArray& content, QString* error_text)
{
    if (!fill_save_file(file, content, error_text)) return false;
    if (!file.commit()) {
        set_reason(error_text, file.errorString());
        return false;
    }
    sync_folder(file.fileName());
    return true;
}

bool write_file_atomically(const QString& path, const QByteArray& content, QString* error_text)
{
    QSaveFile file;
    return open_save_file(file, path, error_text) && commit_save_file(file, content, error_text);
}

bool write_files_atomically(const QStringList& paths, const QList<QByteArray>& contents, QString* failed_path,
                            QString* error_text)
{
    // Dropped unwritten by their destructors on any return before the renames.
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (int i = 0; i < paths.size(); ++i) {
        files.push_back(std::make_unique<QSaveFile>());
        if (!open_save_file(*files.back(), paths.at(i), error_text) ||
            !fill_save_file(*files.back(), i < contents.size() ? contents.at(i) : QByteArray(), error_text)) {
            if (failed_path) *failed_path = paths.at(i);
            return false;
        }
    }
    for (int i = 0; i < paths.size(); ++i) {
        if (!files[size_t(i)]->commit()) {
            if (failed_path) *failed_path = paths.at(i);
            set_reason(error_text, files[size_t(i)]->errorString());
            return false;
        }
    }
    QStringList folders;
    for (const QString& path : paths) {
        const QString folder = QFileInfo(path).absolutePath();
        if (folders.contains(folder)) continue;
        folders.append(folder);
        sync_folder(path);
    }
    return true;
}
