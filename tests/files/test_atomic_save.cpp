// The shared atomic save under the faults a real disk produces: a file size limit just
// below, at and above the content's size (the short write then EFBIG of a full disk),
// an I/O error at the sync and at the close. A failure is always reported with the
// system's reason and false; the previous file stays byte for byte, and nothing is
// left beside it. A save that succeeds replaces the file whole.
#include "support/child_process.h"
#include "support/file_contents.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/system_call_faults.h"
#include "support/test_main.h"

#include "app/file_saving.h"
#include "app/globals.h"
#include "files/atomic_save.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThread>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/stat.h>

using namespace ostrel_test;

namespace {

QByteArray random_bytes(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes) b = char(random.bounded(256));
    return bytes;
}

bool write_plain(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

constexpr int content_size = 40000; // ten pages and a bit
constexpr qint64 page = 4096;

// The set of the commit test: many files, so that the commit's renames take a while.
constexpr int set_files = 48;
constexpr char set_commit_child[] = "OSTREL_SET_COMMIT_CHILD";

QStringList set_paths(const QString& folder)
{
    QStringList paths;
    for (int i = 0; i < set_files; ++i) paths << QDir(folder).filePath(QStringLiteral("board_L%1.gbr").arg(i));
    return paths;
}

QList<QByteArray> set_contents(bool fresh)
{
    QList<QByteArray> contents;
    for (int i = 0; i < set_files; ++i)
        contents << QByteArray(fresh ? "new " : "old ") + QByteArray::number(i) + '\n' +
                        random_bytes(8000 + 97 * i, quint32(fresh ? 1000 + i : i));
    return contents;
}

// What the folder holds for the set: 0 the whole old set, 1 the whole new one, -1 a mix
// or a file that is neither.
int set_state(const QString& folder)
{
    const QStringList paths = set_paths(folder);
    const QList<QByteArray> old_contents = set_contents(false), new_contents = set_contents(true);
    int old_files = 0, new_files = 0;
    for (int i = 0; i < set_files; ++i) {
        const QByteArray bytes = file_bytes(paths.at(i));
        if (bytes == old_contents.at(i)) ++old_files;
        else if (bytes == new_contents.at(i)) ++new_files;
    }
    if (old_files == set_files) return 0;
    if (new_files == set_files) return 1;
    return -1;
}

bool has_journal(const QString& folder)
{
    for (const QString& name : entries(folder))
        if (name.startsWith(QLatin1String(".ostrel-set-")) && !name.endsWith(QLatin1String(".new"))) return true;
    return false;
}

} // namespace

class test_atomic_save : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    // The limit in bytes from the content's size: -1 a byte short, -4096 a page and so on.
    void a_size_limit_fails_below_the_size_and_passes_at_it_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("saved");
        QTest::newRow("nothing may be written") << qint64(0) << false;
        QTest::newRow("half of it") << qint64(content_size / 2) << false;
        QTest::newRow("three pages short") << qint64(content_size - 3 * page) << false;
        QTest::newRow("a page short") << qint64(content_size - page) << false;
        QTest::newRow("a byte short") << qint64(content_size - 1) << false;
        QTest::newRow("exactly the size") << qint64(content_size) << true;
        QTest::newRow("a byte more") << qint64(content_size + 1) << true;
    }

    void a_size_limit_fails_below_the_size_and_passes_at_it()
    {
        QFETCH(qint64, limit);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("board.osp"));
        const QByteArray old_bytes = random_bytes(3000, 1);
        const QByteArray new_bytes = random_bytes(content_size, 2);
        QVERIFY(write_plain(target, old_bytes));
        message_recorder messages;
        bool result;
        {
            file_size_limit limited{rlim_t(limit)};
            QVERIFY(limited.active());
            result = save_file_atomically(target, new_bytes);
        }
        QCOMPARE(result, saved);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("board.osp")});
        if (saved) {
            QCOMPARE(messages.count(), 0);
            QCOMPARE(file_bytes(target), new_bytes);
            return;
        }
        QCOMPARE(file_bytes(target), old_bytes);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
        QCOMPARE(messages.last().icon, QMessageBox::Warning);
        QCOMPARE(messages.last().parent, nullptr); // no main window in this test
        QCOMPARE(messages.last().text,
                 QStringLiteral("Cannot write file %1:\n%2.").arg(target, qt_error_string(EFBIG)));
    }

    // A large output through an output_buffer, in pieces of every size (single bytes,
    // pieces written in place, pieces larger than the buffer), onto a file whose writes
    // fail from a given size on: before the buffers are written by a thread of their
    // own and after. The file is written whole and in order, or the first failure is
    // told with the system's reason and the old file stays.
    void a_large_output_fails_at_its_first_failed_write_data()
    {
        QTest::addColumn<qint64>("limit"); // -1: none
        QTest::addColumn<bool>("failing_writes");
        QTest::addColumn<bool>("saved");
        constexpr qint64 size = 3 << 20;
        QTest::newRow("nothing may be written") << qint64(0) << false << false;
        QTest::newRow("a failed write at once") << qint64(-1) << true << false;
        QTest::newRow("limit before the writing thread") << qint64(100000) << false << false;
        QTest::newRow("limit after the writing thread began") << qint64(900000) << false << false;
        QTest::newRow("limit near the end") << size - 70000 << false << false;
        QTest::newRow("a byte short") << size - 1 << false << false;
        QTest::newRow("exactly the size") << size << false << true;
        QTest::newRow("no limit") << qint64(-1) << false << true;
    }

    void a_large_output_fails_at_its_first_failed_write()
    {
        QFETCH(qint64, limit);
        QFETCH(bool, failing_writes);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("board_Silk.gbr"));
        const QByteArray old_bytes = random_bytes(3000, 1);
        const QByteArray new_bytes = random_bytes(3 << 20, 3);
        QVERIFY(write_plain(target, old_bytes));
        QSaveFile file;
        QString reason;
        QVERIFY(open_save_file(file, target, &reason));
        bool written;
        {
            std::unique_ptr<file_size_limit> limited;
            if (limit >= 0) limited.reset(new file_size_limit(rlim_t(limit)));
            std::unique_ptr<system_call_fault> fault;
            if (failing_writes) fault.reset(new system_call_fault(FAIL_WRITE, dir.path()));
            output_buffer out(&file);
            QRandomGenerator random(7);
            for (int at = 0; at < new_bytes.size();) {
                const int piece = qMin(new_bytes.size() - at, 1 + int(random.bounded(3) == 0 ? random.bounded(150000)
                                                                                              : random.bounded(300)));
                switch (random.bounded(3)) {
                case 0:
                    for (int i = 0; i < qMin(piece, 40); ++i) out.write(new_bytes.at(at++));
                    break;
                case 1: {
                    const int n = qMin(piece, 5000);
                    char* room = out.room(n);
                    std::memcpy(room, new_bytes.constData() + at, size_t(n));
                    out.keep(room + n);
                    at += n;
                    break;
                }
                default:
                    out.write(new_bytes.constData() + at, piece);
                    at += piece;
                    break;
                }
            }
            QCOMPARE(out.written(), qint64(new_bytes.size()));
            written = out.flush();
            QCOMPARE(out.failed(), !written);
            if (!written) reason = out.error_text();
        }
        if (written) written = commit_save_file(file, QByteArray(), &reason);
        else cancel_save_file(file);
        QCOMPARE(written, saved);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("board_Silk.gbr")});
        if (saved) {
            QVERIFY(file_bytes(target) == new_bytes);
            return;
        }
        QVERIFY(file_bytes(target) == old_bytes);
        QCOMPARE(reason, qt_error_string(failing_writes ? EIO : EFBIG));
    }

    void an_error_at_the_sync_or_the_close_is_a_failure_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<bool>("target_exists");
        QTest::newRow("sync, replacing a file") << int(FAIL_SYNC) << true;
        QTest::newRow("sync, new file") << int(FAIL_SYNC) << false;
        QTest::newRow("close, replacing a file") << int(FAIL_CLOSE) << true;
        QTest::newRow("close, new file") << int(FAIL_CLOSE) << false;
    }

    void an_error_at_the_sync_or_the_close_is_a_failure()
    {
        QFETCH(int, call);
        QFETCH(bool, target_exists);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("part.pff"));
        const QByteArray old_bytes = random_bytes(5000, 3);
        if (target_exists) QVERIFY(write_plain(target, old_bytes));
        const QStringList before = entries(dir.path());
        message_recorder messages;
        bool result;
        int failures;
        {
            system_call_fault fault(failing_call(call), dir.path());
            result = save_file_atomically(target, random_bytes(content_size, 4), WRITE_MESSAGE_NO_PERIOD);
            failures = fault.failures();
        }
        QVERIFY(!result);
        QVERIFY(failures > 0);
        QCOMPARE(entries(dir.path()), before);
        if (target_exists) QCOMPARE(file_bytes(target), old_bytes);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, QStringLiteral("Cannot write file %1:\n%2").arg(target, qt_error_string(EIO)));
    }

    // The lower steps report the reason without a box; the two wordings differ only in
    // the final period.
    void the_reason_and_the_two_wordings()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("no/such/folder/bom.txt"));
        message_recorder messages;
        QString reason;
        QVERIFY(!write_file_atomically(missing, "x", &reason));
        QCOMPARE(messages.count(), 0);
        QVERIFY(!reason.isEmpty());
        QCOMPARE(cannot_write_text(missing, reason, WRITE_MESSAGE_PERIOD),
                 QStringLiteral("Cannot write file %1:\n%2.").arg(missing, reason));
        QCOMPARE(cannot_write_text(missing, reason, WRITE_MESSAGE_NO_PERIOD),
                 QStringLiteral("Cannot write file %1:\n%2").arg(missing, reason));
        QVERIFY(!save_file_atomically(missing, "x", WRITE_MESSAGE_NO_PERIOD));
        QCOMPARE(messages.last().text, cannot_write_text(missing, reason, WRITE_MESSAGE_NO_PERIOD));

        // A save file that never opened cannot be committed either.
        QSaveFile never_opened;
        QVERIFY(!commit_save_file(never_opened, "x", &reason));
        QVERIFY(!reason.isEmpty());
    }

    // The files of a set are committed as one: a process killed at any moment of writing
    // a new set over an old one leaves, once the next writer into the folder has
    // completed what was begun, either the whole old set or the whole new one, and no
    // journal. Half the rounds kill at a random moment of the whole write, half at a
    // random moment soon after the first target was replaced, inside the renames.
    void a_killed_set_commit_leaves_a_whole_set()
    {
        const QString child_folder = child_value(set_commit_child);
        if (!child_folder.isNull()) {
            QVERIFY(write_plain(QDir(child_folder).filePath(QStringLiteral("started")), "1"));
            QString failed, reason;
            QVERIFY(write_files_atomically(set_paths(child_folder), set_contents(true), &failed, &reason));
            return;
        }
        const auto start_child = [](const QString& folder) {
            qputenv(set_commit_child, QFile::encodeName(folder));
            auto child = std::make_unique<running_program>(QStringList{
                QCoreApplication::applicationFilePath(), QStringLiteral("a_killed_set_commit_leaves_a_whole_set")});
            qunsetenv(set_commit_child);
            return child;
        };
        const auto prepare = [](const QString& folder) {
            const QStringList paths = set_paths(folder);
            const QList<QByteArray> old_contents = set_contents(false);
            for (int i = 0; i < set_files; ++i) QVERIFY(write_plain(paths.at(i), old_contents.at(i)));
        };
        const QString started = QStringLiteral("started");

        // An uninterrupted write, for how long one takes.
        qint64 write_ns = 0;
        {
            QTemporaryDir dir;
            prepare(dir.path());
            auto child = start_child(dir.path());
            QVERIFY(child->started());
            while (child->running() && !QFile::exists(QDir(dir.path()).filePath(started))) QThread::usleep(100);
            QElapsedTimer t;
            t.start();
            while (child->running()) QThread::usleep(100);
            write_ns = t.nsecsElapsed();
            QCOMPARE(set_state(dir.path()), 1);
            QVERIFY(!has_journal(dir.path()));
        }

        QRandomGenerator random(20);
        int mixed_before_completion = 0, new_sets = 0;
        for (int round = 0; round < 20; ++round) {
            QTemporaryDir dir;
            prepare(dir.path());
            auto child = start_child(dir.path());
            QVERIFY(child->started());
            const bool in_the_renames = round % 2 == 1;
            while (child->running() && !QFile::exists(QDir(dir.path()).filePath(started))) QThread::usleep(50);
            if (in_the_renames) {
                // The first target replaced: the renames have begun.
                const QByteArray first = QFile::encodeName(set_paths(dir.path()).first());
                struct stat old_file;
                QVERIFY(::stat(first.constData(), &old_file) == 0);
                struct stat now = old_file;
                while (child->running() && ::stat(first.constData(), &now) == 0 && now.st_ino == old_file.st_ino) {
                }
                QThread::usleep(random.bounded(300));
            } else {
                QThread::usleep(random.bounded(quint32(write_ns / 1000) + 1));
            }
            ::kill(child->pid(), SIGKILL);
            while (child->running()) QThread::usleep(100);
            QFile::remove(QDir(dir.path()).filePath(started));
            if (set_state(dir.path()) < 0) ++mixed_before_completion;

            // What the next set written into the folder does first.
            complete_interrupted_file_sets(dir.path());
            const int state = set_state(dir.path());
            QVERIFY2(state >= 0, qPrintable(QStringLiteral("round %1: a mixed set").arg(round)));
            new_sets += state;
            QVERIFY(!has_journal(dir.path()));
            // Nothing but the set and the temporary files of a write killed before its
            // commit began.
            for (const QString& name : entries(dir.path()))
                QVERIFY2(name.startsWith(QLatin1String("board_L")), qPrintable(name));
        }
        qInfo("%d of 20 kills left a mixed set that the completion made whole; %d rounds ended with the new set",
              mixed_before_completion, new_sets);
    }

    // A replaced file keeps what the user set on it, and an empty content is a file too.
    void a_save_keeps_the_permissions_and_writes_empty_files()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("glyph.chr"));
        QVERIFY(write_plain(target, "old"));
        const QFile::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(target, kept));
        QVERIFY(save_file_atomically(target, "new"));
        QCOMPARE(file_bytes(target), QByteArray("new"));
        QCOMPARE(QFile::permissions(target) & QFile::Permissions(0x7077), kept);
        QVERIFY(save_file_atomically(target, QByteArray()));
        QVERIFY(QFile::exists(target));
        QCOMPARE(file_bytes(target), QByteArray());
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("glyph.chr")});
    }
};

OSTREL_TEST_MAIN(test_atomic_save)
#include "test_atomic_save.moc"
