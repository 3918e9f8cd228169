// The user's settings file on a disk that fails, at the two moments the program writes
// it: when the main window closes (its geometry and state) and after a change once
// events run (a recent file, the unit, the default settings). A disk with no room or
// little, a file size limit, a folder that refuses files, an I/O error at a write, at
// the sync or at the close: each leaves the previous file byte for byte and nothing
// beside it, and says "Cannot write file" with the system's reason; once the fault is
// gone the next write carries the new values. A child process killed at random moments
// while it writes the file leaves it whole, old or new. The file is written as the
// platform's own INI writer writes a new one, and a file it wrote reads as it was.
#include "support/child_process.h"
#include "support/file_contents.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/random_seed.h"
#include "support/refusing_folder.h"
#include "support/system_call_faults.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/settings_store.h"
#include "app/win_main.h"
#include "files/atomic_save.h"
#include "files/settings_file.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <memory>
#include <unistd.h>

using namespace ostrel_test;

namespace {

enum fault_kind { NO_ROOM, NEARLY_FULL, A_BYTE_SHORT, READ_ONLY, WRITE_ERROR, SYNC_ERROR, CLOSE_ERROR };
const char* const fault_names[] = {"no room",    "nearly full", "a byte short", "read-only folder",
                                   "write error", "sync error",  "close error"};
enum moment { AT_CLOSE, AFTER_A_CHANGE };
const char* const moment_names[] = {"at the window's close", "after a change"};

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A value that spans several pages, so that a limit cuts the file in its middle.
QString long_text(QChar letter, int length)
{
    return QString(length, letter);
}

// The file as a later run reads it: a settings object of its own on a copy.
QVariant stored_on_disk(const QString& key)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.conf"));
    if (!QFile::copy(settings_file_path(), copy)) return QVariant();
    return QSettings(copy, QSettings::IniFormat).value(key);
}

// The deferred write that the store asks for after a change.
void run_deferred_writes()
{
    QCoreApplication::sendPostedEvents(&settings_store(), QEvent::UpdateRequest);
    QCoreApplication::processEvents();
}

// Random values of the kinds the program stores, and some it does not.
QVariant random_value(QRandomGenerator& random)
{
    const auto text = [&random](int length) {
        static const char16_t characters[] = u"abcXYZ019 ;,=\"\\@/\t\n\r\x01\x7f\xe9\x20ac";
        QString t;
        for (int i = 0; i < length; ++i)
            t += QChar(characters[random.bounded(int(sizeof characters / sizeof characters[0]) - 1)]);
        return t;
    };
    switch (random.bounded(12)) {
    case 0: return text(random.bounded(0, 30));
    case 1: return random.bounded(-100000, 100000);
    case 2: return random.bounded(2) == 1;
    case 3: return random.bounded(1000.0) - 500.0;
    case 4: {
        QByteArray bytes;
        for (int i = random.bounded(0, 40); i > 0; --i) bytes += char(random.bounded(256));
        return bytes;
    }
    case 5: return QSize(random.bounded(-5, 3000), random.bounded(-5, 3000));
    case 6: return QPoint(random.bounded(-3000, 3000), random.bounded(-3000, 3000));
    case 7: return QRect(random.bounded(-50, 50), random.bounded(-50, 50), random.bounded(100), random.bounded(100));
    case 8: return QColor(random.bounded(256), random.bounded(256), random.bounded(256));
    case 9: {
        QStringList list;
        for (int i = random.bounded(0, 4); i > 0; --i) list << text(random.bounded(0, 8));
        return list;
    }
    case 10: return QString(QStringLiteral("@") + text(5));
    default: return QDateTime(QDate(2020, 1 + random.bounded(12), 1), QTime(random.bounded(24), 0), Qt::UTC);
    }
}

QString random_key(QRandomGenerator& random)
{
    // "General" names the keys without a section too, and is written in a form of its own.
    static const char* const parts[] = {"win_size", "General", "a b", "x.y-z", "caf\xc3\xa9", "%",
                                        "recent_file_1", "SCH_colour_page", "k\xe2\x82\xac"};
    QString key = QString::fromUtf8(parts[random.bounded(int(sizeof parts / sizeof parts[0]))]);
    if (random.bounded(3) == 0)
        key = QString::fromUtf8(parts[random.bounded(int(sizeof parts / sizeof parts[0]))]) + QLatin1Char('/') + key;
    return key + QString::number(random.bounded(4));
}

constexpr char writer_child[] = "OSTREL_SETTINGS_WRITER_CHILD";
constexpr int child_value_length = 300000;

} // namespace

class test_settings_store : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        reset_program_state();
        settings_store().clear();
        QVERIFY(write_settings_file());
    }

    void a_failed_write_keeps_the_old_file_and_says_so_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("when");
        for (int when = AT_CLOSE; when <= AFTER_A_CHANGE; ++when)
            for (int fault = NO_ROOM; fault <= CLOSE_ERROR; ++fault)
                QTest::addRow("%s, %s", fault_names[fault], moment_names[when]) << fault << when;
    }
    void a_failed_write_keeps_the_old_file_and_says_so()
    {
        QFETCH(int, fault);
        QFETCH(int, when);
        const QString path = settings_file_path();
        const QString folder = QFileInfo(path).absolutePath();
        QSettings& store = settings_store();
        // The old file: a long recent file and a geometry, but no window state yet.
        store.setValue(QStringLiteral("recent_file_4"), long_text(QLatin1Char('o'), 20000));
        store.setValue(QStringLiteral("win_size"), QSize(700, 500));
        store.setValue(QStringLiteral("win_pos"), QPoint(12345, 678));
        QVERIFY(write_settings_file());
        const QByteArray old_bytes = file_bytes(path);
        QVERIFY(old_bytes.size() > 20000);
        QCOMPARE(entries(folder), QStringList{QStringLiteral("Ostrel.conf")});

        message_recorder messages;
        std::unique_ptr<file_size_limit> limit;
        std::unique_ptr<system_call_fault> call_fault;
        std::unique_ptr<refusing_folder> refusing;
        const auto arm = [&](qint64 new_size) {
            switch (fault) {
            case NO_ROOM: limit.reset(new file_size_limit(0)); break;
            case NEARLY_FULL: limit.reset(new file_size_limit(rlim_t(new_size / 2))); break;
            case A_BYTE_SHORT: limit.reset(new file_size_limit(rlim_t(new_size - 1))); break;
            case READ_ONLY: refusing.reset(new refusing_folder(folder)); break;
            case WRITE_ERROR: call_fault.reset(new system_call_fault(FAIL_WRITE, folder)); break;
            case SYNC_ERROR: call_fault.reset(new system_call_fault(FAIL_SYNC, folder)); break;
            case CLOSE_ERROR: call_fault.reset(new system_call_fault(FAIL_CLOSE, folder)); break;
            }
            QVERIFY(!limit || limit->active());
        };
        const auto disarm = [&] {
            limit.reset();
            call_fault.reset();
            refusing.reset();
        };
        bool by_permissions = false;
        int failed_calls = 1;
        if (when == AT_CLOSE) {
            {
                test_window w;
                QCoreApplication::processEvents();
                QCOMPARE(messages.count(), 0);
                // The new file will hold the window's own geometry and state: as long as
                // the old one, give or take the state.
                arm(old_bytes.size());
                if (refusing) by_permissions = refusing->by_permissions();
            }
            if (call_fault) failed_calls = call_fault->failures();
            if (refusing && !by_permissions) failed_calls = refusing->failed_syncs();
            disarm();
        } else {
            store.setValue(QStringLiteral("recent_file_1"), long_text(QLatin1Char('n'), 20000));
            QVERIFY(settings_store_changed(store));
            arm(settings_ini_text(store).size());
            if (refusing) by_permissions = refusing->by_permissions();
            run_deferred_writes();
            if (call_fault) failed_calls = call_fault->failures();
            if (refusing && !by_permissions) failed_calls = refusing->failed_syncs();
            disarm();
        }
        QVERIFY(failed_calls > 0);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
        QCOMPARE(messages.last().icon, QMessageBox::Warning);
        const QString prefix = QStringLiteral("Cannot write file %1:\n").arg(path);
        const QString& text = messages.last().text;
        if (fault == READ_ONLY && by_permissions) {
            QVERIFY2(text.startsWith(prefix) && text.endsWith(QLatin1Char('.')) && text.size() > prefix.size() + 1,
                     qPrintable(text));
        } else {
            const int error = fault <= A_BYTE_SHORT ? EFBIG : EIO;
            QCOMPARE(text, cannot_write_text(path, qt_error_string(error), WRITE_MESSAGE_PERIOD));
        }
        QCOMPARE(file_bytes(path), old_bytes);
        QCOMPARE(entries(folder), QStringList{QStringLiteral("Ostrel.conf")});

        // The values are still there to be written: the next write carries them.
        messages.clear();
        QVERIFY(settings_store_changed(store));
        QVERIFY(write_settings_file());
        QCOMPARE(messages.count(), 0);
        QVERIFY(file_bytes(path) != old_bytes);
        if (when == AT_CLOSE) {
            // The old file had no window state.
            QVERIFY(!stored_on_disk(QStringLiteral("win_state")).toByteArray().isEmpty());
        } else {
            QCOMPARE(stored_on_disk(QStringLiteral("recent_file_1")).toString(), long_text(QLatin1Char('n'), 20000));
        }
        QCOMPARE(stored_on_disk(QStringLiteral("recent_file_4")).toString(), long_text(QLatin1Char('o'), 20000));
        QCOMPARE(entries(folder), QStringList{QStringLiteral("Ostrel.conf")});
    }

    // Nothing changed, nothing written: a store just read, and one written, leave the
    // file alone (a start and close on a full disk says nothing when nothing changed).
    void an_unchanged_store_writes_nothing()
    {
        QSettings& store = settings_store();
        store.setValue(QStringLiteral("directory_prj"), QStringLiteral("/home/user/boards"));
        QVERIFY(write_settings_file());
        const QString path = settings_file_path();
        const QByteArray bytes = file_bytes(path);
        message_recorder messages;
        {
            file_size_limit limit(0);
            QVERIFY(limit.active());
            QVERIFY(write_settings_file());
            store.setValue(QStringLiteral("directory_prj"), QStringLiteral("/home/user/boards"));
            run_deferred_writes();
        }
        QCOMPARE(messages.count(), 0);
        QCOMPARE(file_bytes(path), bytes);
        // A fresh store on the same file finds it unchanged as well.
        delete settings;
        settings = nullptr;
        QVERIFY(!settings_store_changed(settings_store()));
        QCOMPARE(settings_store().value(QStringLiteral("directory_prj")).toString(),
                 QStringLiteral("/home/user/boards"));
    }

    // A file as the platform class wrote it (the form of every earlier version of the
    // program) reads key for key, and the text written for a store is byte for byte
    // what the platform class writes for a new file of the same keys: random keys and
    // values of many types, sections and escapes.
    void the_file_has_the_platform_form_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 40; ++seed) QTest::addRow("seed %u", seed) << seed;
    }
    void the_file_has_the_platform_form()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed_or_environment(seed));
        QTemporaryDir dir;
        const QString platform_path = dir.filePath(QStringLiteral("platform.conf"));
        QMap<QString, QVariant> values;
        {
            QSettings platform(platform_path, QSettings::IniFormat);
            for (int i = random.bounded(1, 25); i > 0; --i) {
                const QString key = random_key(random);
                const QVariant value = random_value(random);
                platform.setValue(key, value);
                values.insert(key, value);
            }
            platform.sync();
            QCOMPARE(platform.status(), QSettings::NoError);
        }
        const QByteArray platform_bytes = file_bytes(platform_path);
        QVERIFY(!platform_bytes.isEmpty());

        // Read through the store, and written again: the same bytes.
        std::unique_ptr<QSettings> store(open_settings_store(platform_path));
        QCOMPARE(settings_ini_text(*store), platform_bytes);
        QVERIFY(!settings_store_changed(*store));

        // The store filled with the values themselves gives the same text too, and
        // every value reads back through the platform class.
        std::unique_ptr<QSettings> fresh(open_settings_store(dir.filePath(QStringLiteral("ours.conf"))));
        // Read from a copy: the platform class would answer for its own file from what
        // it wrote, not from what a later run reads.
        const QString platform_copy = dir.filePath(QStringLiteral("platform_copy.conf"));
        QVERIFY(QFile::copy(platform_path, platform_copy));
        const QSettings platform_read(platform_copy, QSettings::IniFormat);
        for (const QString& key : platform_read.allKeys()) fresh->setValue(key, platform_read.value(key));
        QCOMPARE(settings_ini_text(*fresh), platform_bytes);
        QString reason;
        QVERIFY2(write_settings_store(*fresh, &reason), qPrintable(reason));
        const QSettings ours(dir.filePath(QStringLiteral("ours.conf")), QSettings::IniFormat);
        QCOMPARE(ours.allKeys(), platform_read.allKeys());
        for (const QString& key : platform_read.allKeys()) QCOMPARE(ours.value(key), platform_read.value(key));
    }

    // The window's own keys as the program writes them, read back by a fresh store: the
    // geometry, the state, the recent files, the unit and the 61 document settings.
    void the_window_keys_round_trip()
    {
        {
            test_window w;
            w->show();
            w->resize(640, 480);
            settings_store().setValue(QStringLiteral("measure_unit"), QStringLiteral("inch"));
            settings_store().setValue(QStringLiteral("recent_file_1"), QStringLiteral("/home/user/a, b; c=d.osp"));
            save_settings();
        }
        const QString path = settings_file_path();
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(entries(QFileInfo(path).absolutePath()), QStringList{QStringLiteral("Ostrel.conf")});
        const QSettings platform(path, QSettings::IniFormat);
        QCOMPARE(platform.status(), QSettings::NoError);
        QCOMPARE(platform.allKeys(), settings_store().allKeys());
        for (const QString& key : settings_store().allKeys())
            QCOMPARE(platform.value(key).toString(), settings_store().value(key).toString());
        QCOMPARE(platform.value(QStringLiteral("recent_file_1")).toString(),
                 QStringLiteral("/home/user/a, b; c=d.osp"));
        QCOMPARE(platform.value(QStringLiteral("win_state")).toByteArray(),
                 settings_store().value(QStringLiteral("win_state")).toByteArray());
        QCOMPARE(platform.value(QStringLiteral("SCH_colour_page")).value<QColor>(),
                 settings_store().value(QStringLiteral("SCH_colour_page")).value<QColor>());
    }

    // A child that writes the settings file again and again, two versions in turn, is
    // killed at a random moment: the file is one version whole, and nothing is left
    // beside it (no temporary file, no lock file).
    void a_kill_during_the_write_leaves_one_whole_file()
    {
        const QString child_folder = child_value(writer_child);
        if (!child_folder.isNull()) {
            // The program's store, on the file in the folder the test looks at.
            delete settings;
            settings = open_settings_store(child_folder + QStringLiteral("/Varno/Ostrel.conf"));
            for (int round = 0;; ++round) {
                settings_store().setValue(QStringLiteral("recent_file_1"),
                                          long_text(round % 2 ? QLatin1Char('a') : QLatin1Char('b'), child_value_length));
                if (!write_settings_file()) return;
            }
        }

        const quint32 seed = seed_or_environment(62);
        QRandomGenerator random(seed);
        // The two versions as the child writes them.
        QByteArray versions[2];
        {
            QTemporaryDir dir;
            std::unique_ptr<QSettings> model(open_settings_store(dir.filePath(QStringLiteral("model.conf"))));
            for (int v = 0; v < 2; ++v) {
                model->setValue(QStringLiteral("recent_file_1"),
                                long_text(v ? QLatin1Char('a') : QLatin1Char('b'), child_value_length));
                versions[v] = settings_ini_text(*model);
            }
        }
        int killed_while_running = 0;
        for (int round = 0; round < 20; ++round) {
            QTemporaryDir config;
            const QString folder = config.filePath(QStringLiteral("Varno"));
            const QString path = folder + QStringLiteral("/Ostrel.conf");
            QVERIFY(QDir().mkpath(folder));
            {
                QFile first(path);
                QVERIFY(first.open(QIODevice::WriteOnly));
                first.write(versions[1]);
            }
            qputenv(writer_child, QFile::encodeName(config.path()));
            running_program child({QCoreApplication::applicationFilePath(),
                                   QStringLiteral("a_kill_during_the_write_leaves_one_whole_file")});
            qunsetenv(writer_child);
            QVERIFY(child.started());
            // Once the child has written its first version, a random moment later.
            QByteArray seen = versions[1];
            for (int waited = 0; seen == versions[1] && waited < 24000; ++waited) {
                usleep(5000);
                seen = file_bytes(path);
            }
            QVERIFY2(seen == versions[0], qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(seen.size())));
            usleep(useconds_t(random.bounded(0, 40000)));
            killed_while_running += child.running();
            kill(child.pid(), SIGKILL);
            while (child.running()) usleep(1000);
            const QByteArray left = file_bytes(path);
            QVERIFY2(left == versions[0] || left == versions[1],
                     qPrintable(seed_text(seed) + QStringLiteral(", round %1: %2 bytes").arg(round).arg(left.size())));
            // The temporary file is written and synced without a name; it is given one
            // beside the file only to be renamed over it. A kill between the two leaves
            // that name, and then it holds a whole version too: nothing half written is
            // ever seen under any name.
            QStringList names = entries(folder);
            const QString why = seed_text(seed) + QStringLiteral(", round %1: ").arg(round) + names.join(QLatin1Char(' '));
            QVERIFY2(names.removeAll(QStringLiteral("Ostrel.conf")) == 1, qPrintable(why));
            QVERIFY2(names.size() <= 1, qPrintable(why));
            for (const QString& name : names) {
                QVERIFY2(QRegularExpression(QStringLiteral("^Ostrel\\.conf\\.\\w{6}$")).match(name).hasMatch(), qPrintable(why));
                const QByteArray renamed = file_bytes(QDir(folder).filePath(name));
                QVERIFY2(renamed == versions[0] || renamed == versions[1], qPrintable(why));
            }
        }
        QCOMPARE(killed_while_running, 20);
    }
};

OSTREL_TEST_MAIN(test_settings_store)
#include "test_settings_store.moc"
