// The shared atomic save under the faults a real disk produces: a file size limit just
// below, at and above the content's size (the short write then EFBIG of a full disk),
// an I/O error at the sync and at the close. A failure is always reported with the
// system's reason and false; the previous file stays byte for byte, and nothing is
// left beside it. A save that succeeds replaces the file whole.
#include "support/file_contents.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/system_call_faults.h"
#include "support/test_main.h"

#include "app/file_saving.h"
#include "app/globals.h"
#include "files/atomic_save.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>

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
