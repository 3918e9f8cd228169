#include "files/atomic_save.h"

#include <QSaveFile>

bool open_save_file(QSaveFile& file, const QString& path, QString* error_text)
{
    file.setFileName(path);
    if (file.open(QIODevice::WriteOnly)) return true;
    if (error_text) *error_text = file.errorString();
    return false;
}

bool commit_save_file(QSaveFile& file, const QByteArray& bytes, QString* error_text)
{
    if (!file.isOpen()) {
        if (error_text) *error_text = file.errorString();
        return false;
    }
    // A short write is tried again, so that the system names the reason (a full disk,
    // a size limit). That first reason is the one worth showing: after a failed write,
    // commit only says that it discarded the temporary file.
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) break;
        done += n;
    }
    const bool written = done == bytes.size();
    const QString write_error = written ? QString() : file.errorString();
    if (!written) file.cancelWriting();
    if (file.commit() && written) return true;
    if (error_text) *error_text = written ? file.errorString() : write_error;
    return false;
}

bool save_file_atomically(const QString& path, const QByteArray& bytes, QString* error_text)
{
    QSaveFile file;
    return open_save_file(file, path, error_text) && commit_save_file(file, bytes, error_text);
}
