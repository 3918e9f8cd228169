// The one way the program writes a file of the user's: design files, glyph files, the
// XML editor's text and every manufacturing output. The bytes go into a temporary file
// beside the target, and only a temporary file that was written completely, synced to
// the disk and closed without an error is renamed over the target. A full disk, a file
// size limit, an I/O error at the sync or at the close: each is a failure, the previous
// file stays byte for byte as it was and no temporary file is left behind.
//
// Small contents are built in memory and given to write_file_atomically, which gives the
// system's reason of a failure; the window shows the message (app/file_saving.h,
// save_file_atomically). Large ones (design files, manufacturing outputs) open the
// target first (open_save_file), so that a target that cannot be written fails before
// any work is done, write their text through an output_buffer straight onto the
// temporary file and end with commit_save_file, or cancel_save_file after a failure.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QFile;
class QIODevice;
class QSaveFile;

// The two wordings of the failure message: design files, glyph files and the XML
// editor end it with a period, the Gerber, drill and bill-of-materials writers don't.
enum write_message_form : quint8 {
    WRITE_MESSAGE_PERIOD,    // "Cannot write file %1:\n%2."
    WRITE_MESSAGE_NO_PERIOD, // "Cannot write file %1:\n%2"
};

// Writes the content as the file at path. On any failure false with the system's reason
// in error_text; the target is then exactly as it was.
bool write_file_atomically(const QString& path, const QByteArray& content, QString* error_text);

// Files that are used together, such as the layers of one Gerber output, written whole
// or not at all: every content goes to its own temporary file beside its target first,
// and only when all of them were written, synced and closed without an error do they
// replace their targets. A failure before that leaves every target as it was and no
// temporary file. The renames that follow fail only where the folder itself refuses one
// (a target turned into a folder meanwhile, no room left for a name), and then the files
// before it are new already. False
// with the path that failed in failed_path and the system's reason in error_text.
bool write_files_atomically(const QStringList& paths, const QList<QByteArray>& contents, QString* failed_path,
                            QString* error_text);

// The message of a failed write: "Cannot write file %1:\n%2" in the form given, %1 the
// path as given and %2 the system's reason.
QString cannot_write_text(const QString& path, const QString& reason, write_message_form form);

// The two steps of write_file_atomically. open_save_file creates the temporary file
// beside the target (the target itself is not touched); false with the reason.
bool open_save_file(QSaveFile& file, const QString& path, QString* error_text);
// Writes the content into the opened file, syncs and checks it, and renames it over
// the target; false with the reason, the temporary file then removed. A file that
// failed to open gives false with its open error.
bool commit_save_file(QSaveFile& file, const QByteArray& content, QString* error_text);

// Drops the temporary file of a save that failed while it was written; the target is
// not touched.
void cancel_save_file(QSaveFile& file);

// A small buffer in front of a device, for writers that produce their text in many small
// pieces. The first failing write of the device is kept (its reason in error_text) and
// everything after it is dropped, so that a writer goes on to its end and checks once.
// Without a device the bytes are dropped (counted only). The destructor does not flush.
//
// Once a file has been given a quarter of a megabyte, the buffers are written by a thread of its own
// while the writer fills the next ones (a few wait at most; the writer waits when they
// are full), so that the system's copying of a large output into the file runs beside
// the making of it. The device is then written from that thread only, until flush or the
// destructor; failed() may learn of a failed write some buffers late, flush always.
class output_buffer
{
public:
    explicit output_buffer(QIODevice* device, int capacity = 1 << 16);
    ~output_buffer();
    output_buffer(const output_buffer&) = delete;
    output_buffer& operator=(const output_buffer&) = delete;

    void write(const char* data, qint64 size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    void write(const char* text);
    void write(char c)
    {
        if (used_ == capacity_) drain();
        data_[used_++] = c;
    }
    // Room for room bytes at the end of the buffer (grown beyond its capacity for a
    // larger piece); keep(end) keeps the bytes written up to end.
    char* room(int room)
    {
        if (used_ + room > capacity_) drain();
        if (room > capacity_) grow(room);
        return data_.get() + used_;
    }
    void keep(const char* end) { used_ = int(end - data_.get()); }
    // Every buffered byte to the device; false once any write has failed.
    bool flush();
    bool failed() const;
    QString error_text() const;
    // Bytes given to the buffer so far, written or not.
    qint64 written() const { return drained_ + used_; }

private:
    void drain();
    void grow(int room);
    // Writes the bytes onto the device; false, with failed_ and error_ set, when a write
    // fails.
    bool write_through(const char* data, qint64 size);
    struct writer;
    void start_writer();
    void stop_writer();

    QIODevice* device_;
    std::unique_ptr<char[]> data_;
    int capacity_;
    int used_ = 0;
    qint64 drained_ = 0;
    bool failed_ = false;
    QString error_;
    std::unique_ptr<writer> writer_;
};

// Files used together (the layers of one Gerber output) committed as one: each is written
// to its own temporary file beside its target (add, then the caller writes onto device,
// then finish), and commit replaces the targets only after every temporary file was
// written, synced and closed without an error. A failure before the commit leaves every
// target as it was, and the destructor drops the temporary files not committed.
//
// The commit first writes a journal beside the first target that lists each temporary
// file with its target, then renames them, then removes the journal. A process killed
// during the renames leaves the journal: complete_interrupted_file_sets, run before the
// next set is written into that folder and when the Gerber dialog opens on it, renames
// the remaining temporary files, so that the set becomes the new one as a whole.
class atomic_file_set
{
public:
    atomic_file_set();
    ~atomic_file_set();
    atomic_file_set(const atomic_file_set&) = delete;
    atomic_file_set& operator=(const atomic_file_set&) = delete;

    // Creates the temporary file of the target beside it, as open_save_file does; false
    // with the system's reason.
    bool add(const QString& path, QString* error_text);
    // The temporary file added last, open for writing.
    QIODevice* device();
    // Syncs and closes the temporary file added last, checked; false with the reason.
    bool finish(QString* error_text);
    // The same for the file added as the index-th (from 0), so that the files of a set
    // can be written side by side; each device is written by one thread at a time.
    QIODevice* device(int member);
    bool finish(int member, QString* error_text);
    // Replaces every target by its temporary file. False with the path that failed and
    // the reason; a rename refused by the folder (a target turned into a folder) leaves
    // the files before it new, as the message then says.
    bool commit(QString* failed_path, QString* error_text);

private:
    struct member;
    std::vector<std::unique_ptr<member>> members_;
};

// Completes the commits of file sets that a killed process left in the folder (see
// atomic_file_set): gives the number of sets completed.
int complete_interrupted_file_sets(const QString& folder);
