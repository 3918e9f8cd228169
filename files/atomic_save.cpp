#include "files/atomic_save.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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
    atomic_file_set set;
    for (int i = 0; i < paths.size(); ++i) {
        QString reason;
        bool written = set.add(paths.at(i), &reason);
        if (written) {
            output_buffer out(set.device());
            if (i < contents.size()) out.write(contents.at(i));
            written = out.flush();
            if (!written) reason = out.error_text();
        }
        if (!written || !set.finish(&reason)) {
            if (failed_path) *failed_path = paths.at(i);
            set_reason(error_text, reason);
            return false;
        }
    }
    return set.commit(failed_path, error_text);
}

void cancel_save_file(QSaveFile& file)
{
    discard(file);
}

// --- output_buffer ---

// The thread that writes a large output's buffers, in the order they were filled.
struct output_buffer::writer
{
    struct block
    {
        std::unique_ptr<char[]> data;
        int size = 0;
        int capacity = 0;
    };
    static constexpr size_t most_waiting = 4;
    std::mutex lock;
    std::condition_variable work, room;
    std::deque<block> waiting;
    std::vector<block> spare; // written, for the buffer to fill again
    bool busy = false;        // a block is being written
    bool closing = false;
    bool dropping = false;           // the destructor: what waits is not written
    std::atomic<bool> failed{false}; // set by the thread at the first failed write
    QString error;                   // its reason
    std::thread thread;
};

namespace {

// Every byte onto the device, a short write tried again; false with the device's
// reason.
bool write_all_onto(QIODevice* device, const char* data, qint64 size, QString* reason)
{
    // The device is unbuffered, so that each write reaches the system at once: a short
    // write is tried again and then fails with the system's reason (a full disk, a
    // size limit) here.
    while (size > 0) {
        const qint64 n = device->write(data, size);
        if (n <= 0) {
            *reason = device->errorString();
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

output_buffer::output_buffer(QIODevice* device, int capacity)
    : device_(device), data_(new char[size_t(capacity)]), capacity_(capacity)
{
}

output_buffer::~output_buffer()
{
    if (writer_) {
        {
            std::lock_guard<std::mutex> hold(writer_->lock);
            writer_->dropping = true;
        }
        stop_writer();
    }
}

bool output_buffer::failed() const
{
    return failed_ || (writer_ && writer_->failed.load());
}

QString output_buffer::error_text() const
{
    if (writer_ && !failed_) {
        std::lock_guard<std::mutex> hold(writer_->lock);
        if (writer_->failed.load()) return writer_->error;
    }
    return error_;
}

void output_buffer::write(const char* text)
{
    write(text, qint64(std::strlen(text)));
}

void output_buffer::write(const char* data, qint64 size)
{
    if (used_ + size > capacity_) {
        drain();
        if (size > capacity_) {
            if (writer_) {
                // In order behind the blocks waiting: the piece is written in blocks too.
                while (size > 0) {
                    const int n = int(std::min<qint64>(size, capacity_));
                    std::memcpy(data_.get(), data, size_t(n));
                    used_ = n;
                    drain();
                    data += n;
                    size -= n;
                }
                return;
            }
            // A large piece goes to the device as it is.
            drained_ += size;
            if (failed_ || !device_) return;
            write_through(data, size);
            return;
        }
    }
    std::memcpy(data_.get() + used_, data, size_t(size));
    used_ += int(size);
}

void output_buffer::grow(int room)
{
    std::unique_ptr<char[]> larger(new char[size_t(room)]);
    std::memcpy(larger.get(), data_.get(), size_t(used_));
    data_ = std::move(larger);
    capacity_ = room;
}

bool output_buffer::write_through(const char* data, qint64 size)
{
    if (write_all_onto(device_, data, size, &error_)) return true;
    failed_ = true;
    return false;
}

void output_buffer::drain()
{
    const qint64 size = used_;
    drained_ += used_;
    used_ = 0;
    if (size == 0 || !device_) return;
    if (!writer_) {
        if (failed_) return;
        write_through(data_.get(), size);
        if (!failed_ && drained_ >= (1 << 18) && qobject_cast<QFileDevice*>(device_)) start_writer();
        return;
    }
    writer& w = *writer_;
    writer::block filled;
    filled.data = std::move(data_);
    filled.size = int(size);
    filled.capacity = capacity_;
    {
        std::unique_lock<std::mutex> hold(w.lock);
        w.room.wait(hold, [&w] { return w.waiting.size() < writer::most_waiting; });
        w.waiting.push_back(std::move(filled));
        for (size_t i = 0; i < w.spare.size(); ++i)
            if (w.spare[i].capacity >= capacity_) {
                data_ = std::move(w.spare[i].data);
                capacity_ = w.spare[i].capacity;
                w.spare.erase(w.spare.begin() + std::ptrdiff_t(i));
                break;
            }
    }
    w.work.notify_one();
    if (!data_) data_.reset(new char[size_t(capacity_)]);
}

void output_buffer::start_writer()
{
    writer_.reset(new writer);
    writer& w = *writer_;
    auto* file = qobject_cast<QFileDevice*>(device_);
    const int fd = file ? file->handle() : -1;
    const qint64 start = drained_;
    w.thread = std::thread([this, &w, fd, start] {
        // What has been written is handed to the disk every few megabytes, so that the
        // sync at the end of the file waits for the last of it only. A hint: the sync
        // still checks every byte.
        qint64 at = start, handed = 0;
        std::unique_lock<std::mutex> hold(w.lock);
        for (;;) {
            w.work.wait(hold, [&w] { return !w.waiting.empty() || w.closing; });
            if (w.waiting.empty() || w.dropping) return;
            writer::block b = std::move(w.waiting.front());
            w.waiting.pop_front();
            w.busy = true;
            hold.unlock();
            w.room.notify_one();
            QString reason;
            const bool ok = w.failed.load() || write_all_onto(device_, b.data.get(), b.size, &reason);
            at += b.size;
#ifdef __linux__
            if (ok && fd >= 0 && at - handed >= (8 << 20)) {
                ::sync_file_range(fd, handed, at - handed, SYNC_FILE_RANGE_WRITE);
                handed = at;
            }
#endif
            hold.lock();
            if (!ok) {
                w.error = reason;
                w.failed.store(true);
            }
            w.busy = false;
            w.spare.push_back(std::move(b));
            w.room.notify_one();
        }
    });
}

void output_buffer::stop_writer()
{
    writer& w = *writer_;
    {
        std::lock_guard<std::mutex> hold(w.lock);
        w.closing = true;
    }
    w.work.notify_one();
    w.thread.join();
    w.waiting.clear();
    if (w.failed.load() && !failed_) {
        failed_ = true;
        error_ = w.error;
    }
}

bool output_buffer::flush()
{
    drain();
    if (writer_) {
        // Every block written before the caller goes on with the device.
        writer& w = *writer_;
        std::unique_lock<std::mutex> hold(w.lock);
        w.room.wait(hold, [&w] { return w.waiting.empty() && !w.busy; });
        if (w.failed.load() && !failed_) {
            failed_ = true;
            error_ = w.error;
        }
        return !failed_;
    }
    return !failed_;
}

// --- atomic_file_set ---

namespace {

// The journal of a set being committed: ".ostrel-set-" and six random letters, in the
// folder of the set's first target; written under its name with ".new" appended and
// renamed when complete, so that a journal under its own name is always whole.
const char journal_prefix[] = ".ostrel-set-";
const char journal_first_line[] = "ostrel file set 1";
const char journal_last_line[] = "end";

bool write_whole(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        left -= n;
    }
    return true;
}

QString random_letters()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < 6; ++i) s += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
    return s;
}

// A name beside the target for the complete temporary file behind the descriptor: the
// save file's temporary file may have no name at all (Linux's unnamed temporary files),
// and a journal can only name what has a name. Empty when no link could be made.
QString link_beside(int fd, const QString& target)
{
    char source[64];
    std::snprintf(source, sizeof source, "/proc/self/fd/%d", fd);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = target + QLatin1Char('.') + random_letters();
        if (::linkat(AT_FDCWD, source, AT_FDCWD, QFile::encodeName(name).constData(), AT_SYMLINK_FOLLOW) == 0)
            return name;
        if (errno != EEXIST) break;
    }
    return QString();
}

// Each path percent-encoded on a line of its own: a file name may hold any byte but the
// slash and NUL.
QByteArray journal_line(const QString& path)
{
    return QFile::encodeName(path).toPercentEncoding("/") + '\n';
}

// Writes, syncs and renames the journal into place; its path, or empty when it could not
// be written (the set is then committed without one, as before journals).
QString write_journal(const QString& folder, const QList<QPair<QString, QString>>& renames)
{
    QByteArray text = QByteArray(journal_first_line) + '\n';
    for (const auto& r : renames) text += journal_line(r.first) + journal_line(r.second);
    text += QByteArray(journal_last_line) + '\n';
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString path = QDir(folder).filePath(QLatin1String(journal_prefix) + random_letters());
        const QString fresh = path + QStringLiteral(".new");
        const QByteArray native = QFile::encodeName(fresh);
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return QString();
        }
        bool ok = write_whole(fd, text) && (::fdatasync(fd) == 0 || sync_unsupported(errno));
        ok = ::close(fd) == 0 && ok;
        if (ok && QFileInfo::exists(path)) ok = false;
        if (!ok || ::rename(native.constData(), QFile::encodeName(path).constData()) != 0) {
            ::unlink(native.constData());
            return QString();
        }
        sync_folder(path);
        return path;
    }
    return QString();
}

// The renames of a journal: pairs of temporary file and target; false for one that is
// not whole.
bool read_journal(const QString& path, QList<QPair<QString, QString>>* renames)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The first line, the pairs, the last line and the empty rest after its line feed.
    if (lines.size() < 3 || lines.first() != journal_first_line || !lines.last().isEmpty() ||
        lines.at(lines.size() - 2) != journal_last_line || (lines.size() - 3) % 2 != 0)
        return false;
    for (int i = 1; i + 1 < lines.size() - 2; i += 2)
        renames->append({QFile::decodeName(QByteArray::fromPercentEncoding(lines.at(i))),
                         QFile::decodeName(QByteArray::fromPercentEncoding(lines.at(i + 1)))});
    return true;
}

} // namespace

namespace {

// The targets a commit replaces, kept open across their renames and closed by a thread
// of its own afterwards: the last close of a large file frees its pages, which would
// otherwise hold up its rename by tens of milliseconds. Only regular files of a
// megabyte or more are kept (a FIFO is never waited for).
class replaced_targets
{
public:
    void keep(const QString& path)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st{};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= (1 << 20))
            fds_.push_back(fd);
        else
            ::close(fd);
    }
    ~replaced_targets()
    {
        if (fds_.empty()) return;
        std::thread([fds = std::move(fds_)] {
            for (int fd : fds) ::close(fd);
        }).detach();
    }

private:
    std::vector<int> fds_;
};

} // namespace

struct atomic_file_set::member
{
    QString path;
    QSaveFile file;
    bool finished = false;
    QString linked; // the complete temporary file's name beside the target, at the commit
};

atomic_file_set::atomic_file_set() = default;
// The members' save files drop their temporary files unless they were committed.
atomic_file_set::~atomic_file_set() = default;

bool atomic_file_set::add(const QString& path, QString* error_text)
{
    // A set that a killed process left half-committed in a folder is completed before a
    // new one is written there (the folders of further targets at the commit).
    if (members_.empty()) complete_interrupted_file_sets(QFileInfo(path).absolutePath());
    members_.push_back(std::make_unique<member>());
    member& m = *members_.back();
    m.path = path;
    return open_save_file(m.file, path, error_text);
}

QIODevice* atomic_file_set::device()
{
    return device(int(members_.size()) - 1);
}

bool atomic_file_set::finish(QString* error_text)
{
    return finish(int(members_.size()) - 1, error_text);
}

QIODevice* atomic_file_set::device(int index)
{
    return index >= 0 && size_t(index) < members_.size() ? &members_[size_t(index)]->file : nullptr;
}

bool atomic_file_set::finish(int index, QString* error_text)
{
    if (index < 0 || size_t(index) >= members_.size()) return false;
    member& m = *members_[size_t(index)];
    if (!fill_save_file(m.file, QByteArray(), error_text)) return false;
    m.finished = true;
    return true;
}

bool atomic_file_set::commit(QString* failed_path, QString* error_text)
{
    QStringList folders;
    for (const auto& m : members_) {
        if (!m->finished) {
            if (failed_path) *failed_path = m->path;
            set_reason(error_text, m->file.errorString());
            return false;
        }
        const QString folder = QFileInfo(m->path).absolutePath();
        if (!folders.contains(folder)) {
            folders.append(folder);
            if (folders.size() > 1) complete_interrupted_file_sets(folder);
        }
    }

    // Every temporary file under a name beside its target, then the journal of the
    // renames. Without it (no name could be made, or no journal written) the files are
    // replaced all the same, only a kill during the renames is then not completed.
    QList<QPair<QString, QString>> renames;
    for (const auto& m : members_) {
        m->linked = link_beside(int(m->file.handle()), m->path);
        if (m->linked.isEmpty()) break;
        renames.append({m->linked, QFileInfo(m->path).absoluteFilePath()});
    }
    const QString journal =
        renames.size() == int(members_.size()) && !members_.empty() ? write_journal(folders.first(), renames) : QString();
    const auto drop_links = [this] {
        for (const auto& m : members_)
            if (!m->linked.isEmpty()) ::unlink(QFile::encodeName(m->linked).constData());
    };

    // A temporary file that got its name is renamed under it: an unnamed one cannot be
    // linked a second time, as its save file's commit would. The others commit as the
    // save files do.
    replaced_targets replaced;
    for (const auto& m : members_) replaced.keep(m->path);
    for (const auto& m : members_) {
        bool replaced;
        QString reason;
        if (!m->linked.isEmpty()) {
            replaced = ::rename(QFile::encodeName(m->linked).constData(), QFile::encodeName(m->path).constData()) == 0;
            if (replaced) m->linked.clear();
            else reason = qt_error_string(errno);
        } else {
            replaced = m->file.commit();
            if (!replaced) reason = m->file.errorString();
        }
        if (!replaced) {
            if (failed_path) *failed_path = m->path;
            set_reason(error_text, reason);
            // The targets before it are new already; the rest keep their old files.
            drop_links();
            if (!journal.isEmpty()) ::unlink(QFile::encodeName(journal).constData());
            return false;
        }
    }
    // The save files still hold their temporary files, which their destructors drop:
    // unnamed ones vanish, named ones lose only their second name.
    for (const QString& folder : folders) sync_folder(QDir(folder).filePath(QStringLiteral(".")));
    if (!journal.isEmpty()) {
        ::unlink(QFile::encodeName(journal).constData());
        sync_folder(journal);
    }
    return true;
}

int complete_interrupted_file_sets(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QLatin1String(journal_prefix) + QStringLiteral("*")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    int completed = 0;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        if (name.endsWith(QLatin1String(".new"))) {
            // A journal that was still being written: no rename had begun, and the
            // temporary files it names were dropped or are orphans of a killed process.
            ::unlink(native.constData());
            continue;
        }
        QList<QPair<QString, QString>> renames;
        if (read_journal(path, &renames)) {
            QStringList folders;
            for (const auto& r : renames) {
                struct stat st;
                if (::lstat(QFile::encodeName(r.first).constData(), &st) != 0 || !S_ISREG(st.st_mode))
                    continue; // renamed already
                ::rename(QFile::encodeName(r.first).constData(), QFile::encodeName(r.second).constData());
                const QString target_folder = QFileInfo(r.second).absolutePath();
                if (!folders.contains(target_folder)) folders.append(target_folder);
            }
            for (const QString& f : folders) sync_folder(QDir(f).filePath(QStringLiteral(".")));
            ++completed;
        }
        ::unlink(native.constData());
        sync_folder(path);
    }
    return completed;
}
