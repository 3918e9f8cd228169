// Every writer of the program on a disk that fails: a file size limit around the size
// of what is being written (no room at all, half, three pages, one page or one byte
// short: the short write then EFBIG of a full disk), and an I/O error at the sync and
// at the close. Each gives its message with the system's reason and false, leaves the
// previous file byte for byte and nothing beside it, and leaves the window as it was:
// path, title, modified marks and histories. The projects, symbols and footprints go
// through win_main::save_file, the path that Save and Save As take.
#include "support/child_process.h"
#include "support/dialog_answers.h"
#include "support/file_contents.h"
#include "support/file_dialog_answers.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/system_call_faults.h"
#include "support/test_main.h"
#include "support/window_documents.h"
#include "support/window_texts.h"

#include "app/file_saving.h"
#include "app/globals.h"
#include "app/process_start.h"
#include "app/win_main.h"
#include "dialogs/output_options.h"
#include "dialogs/win_drill.h"
#include "dialogs/win_gerber.h"
#include "dialogs/win_print.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/glyph_data.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace ostrel_test;

namespace {

enum writer_kind {
    PROJECT, SYMBOL, FOOTPRINT, GLYPH, XML_EDITOR_TEXT, INFO_PDF, GERBER, DRILL, BOARD_PDF, BOARD_AND_DRILLS
};
const char* const writer_names[] = {"project",  "symbol", "footprint", "glyph file", "XML editor text",
                                    "Info PDF", "Gerber", "drill",     "board PDF",  "Board and Drills"};
// The file each writer writes in a folder; the outputs name theirs from a root "work".
const char* const target_names[] = {
    "work.osp", "work.ssf", "work.pff",           "work.chr",
    "work.osp", "work.pdf", "work_CopperTop.gbr", "work_from_Top_to_Bottom.drl",
    "work.pdf", "work.gbr"};
// The design files, glyph files and the XML editor end the message with a period.
bool message_ends_with_period(writer_kind kind)
{
    return kind <= XML_EDITOR_TEXT;
}

enum fault_kind { NO_ROOM, HALF, THREE_PAGES_SHORT, A_PAGE_SHORT, A_BYTE_SHORT, SYNC_ERROR, CLOSE_ERROR };
const char* const fault_names[] = {"no room",     "half the size", "three pages short", "a page short",
                                   "a byte short", "sync error",    "close error"};

constexpr qint64 page = 4096;

// Text that does not compress, so that the files span many pages.
QString random_text(QRandomGenerator& random, int length)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-+";
    QString text(length, Qt::Uninitialized);
    for (QChar& c : text) c = QLatin1Char(letters[random.bounded(64)]);
    return text;
}

// Texts around the origin (so that a part's anchor lies inside it) in the active document.
void fill_with_texts(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    document_fixture d(active_view, active_scene);
    const quint8 layer = active_view->is_schematic ? LAYER_NORMAL : LAYER_SILK_TOP;
    for (int i = 0; i < count; ++i)
        d.text(random.bounded(-50000, 50000), random.bounded(-50000, 50000), random_text(random, 30), layer);
}

glyph_data many_strokes(quint32 seed)
{
    QRandomGenerator random(seed);
    glyph_data g;
    g.advance = 12;
    const auto v = [&random] { return qint8(random.bounded(-128, 128)); };
    for (int i = 0; i < 400; ++i) g.strokes.append(glyph_stroke{v(), v(), v(), v()});
    return g;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Tracks and through vias on a board, for the outputs to write: different ones for
// each seed, more for a higher one.
void fill_with_copper(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    document_fixture d(active_view, active_scene);
    for (int i = 0; i < count; ++i) {
        const int x = random.bounded(-50000, 50000), y = random.bounded(-50000, 50000);
        d.wire(d.node(x, y), d.node(x + random.bounded(1000, 20000), y), LAYER_COPPER_TOP, 1500);
        d.via(d.node(x, y), 5511, 2000 + random.bounded(0, 8) * 200)->update_bounds(active_view, file_type);
    }
}

// The messages that report a failed write.
int write_failures(const message_recorder& messages)
{
    int n = 0;
    for (const message_request& m : messages.messages)
        if (m.text.startsWith(QLatin1String("Cannot write file "))) ++n;
    return n;
}

// The file size limit of the process lowered while alive, and nothing else: unlike the
// test support's, it leaves SIGXFSZ as it is.
class lowered_size_limit
{
public:
    explicit lowered_size_limit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit lowered = previous_;
        lowered.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~lowered_size_limit()
    {
        if (active_) setrlimit(RLIMIT_FSIZE, &previous_);
    }
    lowered_size_limit(const lowered_size_limit&) = delete;
    lowered_size_limit& operator=(const lowered_size_limit&) = delete;
    bool active() const { return active_; }

private:
    rlimit previous_{};
    bool active_ = false;
};

constexpr char size_limit_child[] = "OSTREL_SIZE_LIMIT_CHILD";

} // namespace

class test_save_failures : public QObject
{
    Q_OBJECT

    // One writer at work in a window: it writes a first version of its file, then has
    // something new to write and knows how to write it.
    struct writer_at_work
    {
        writer_at_work(writer_kind k, win_main* window, const QString& path, file_dialog_answers& d,
                       message_recorder& m)
            : kind(k), w(window), target(path), dialogs(d), messages(m)
        {
        }
        writer_kind kind;
        win_main* w;
        QString target;
        file_dialog_answers& dialogs;
        message_recorder& messages;
        QTextEdit editor; // the XML editor's text
        glyph_data glyph;

        bool write()
        {
            switch (kind) {
            case PROJECT:
            case SYMBOL:
            case FOOTPRINT:
                return w->save_file(target);
            case GLYPH:
                return w->write_glyph_file(target, glyph);
            case XML_EDITOR_TEXT:
                return save_xml_text(target, &editor);
            case INFO_PDF: {
                // The command says nothing when it succeeds.
                const int before = messages.count();
                dialogs.answer(target);
                w->file_print_to_pdf();
                return messages.count() == before && QFileInfo::exists(target);
            }
            case GERBER:
            case DRILL:
            case BOARD_PDF:
            case BOARD_AND_DRILLS:
                return write_output();
            }
            return false;
        }

        // The outputs through their dialogs, asked before an old file is replaced (the
        // default answer "&Yes"): written when no failure was reported.
        bool write_output()
        {
            const int failures_before = write_failures(messages);
            const QString folder = QFileInfo(target).path();
            if (kind == BOARD_PDF) {
                dialog_answers answers;
                answers.then([](QDialog& d) { static_cast<win_print&>(d).ok_button->click(); });
                dialogs.answer(target);
                w->file_print_to_pdf();
            } else if (kind == GERBER || kind == BOARD_AND_DRILLS) {
                win_gerber dialog(w, modal_dialog_flags, kind == GERBER ? 0 : 1);
                dialog.options->name_edit->setText(QStringLiteral("work"));
                dialog.options->directory_edit->setText(folder);
                dialog.accept();
            } else {
                win_drill dialog(w, modal_dialog_flags);
                dialog.options->name_edit->setText(QStringLiteral("work"));
                dialog.options->directory_edit->setText(folder);
                dialog.accept();
            }
            return write_failures(messages) == failures_before && QFileInfo::exists(target);
        }

        // The next version of the content, as it will be written.
        void change(quint32 seed)
        {
            QRandomGenerator random(seed);
            switch (kind) {
            case PROJECT:
            case SYMBOL:
            case FOOTPRINT:
                edit(active_view, 20000 + int(seed));
                fill_with_texts(50, seed);
                break;
            case GLYPH:
                glyph = many_strokes(seed);
                break;
            case XML_EDITOR_TEXT:
            case INFO_PDF:
                editor.setPlainText(random_text(random, 60000));
                if (active_editor) active_editor->setPlainText(random_text(random, 20000));
                break;
            case GERBER:
            case DRILL:
            case BOARD_PDF:
            case BOARD_AND_DRILLS:
                fill_with_copper(100 * int(seed), seed);
                break;
            }
        }
    };

    void prepare(writer_at_work& writer)
    {
        win_main* w = writer.w;
        switch (writer.kind) {
        case PROJECT:
            open_project(w, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD, DOCUMENT_INFO});
            fill_with_texts(1500, 1);
            break;
        case SYMBOL:
            open_symbol_file(w, 2);
            fill_with_texts(1500, 1);
            break;
        case FOOTPRINT:
            open_footprint_file(w);
            fill_with_texts(1500, 1);
            break;
        case INFO_PDF:
            open_project(w, {DOCUMENT_SCHEMATIC, DOCUMENT_INFO});
            w->document_tabs->setCurrentIndex(1);
            break;
        case GERBER:
        case DRILL:
        case BOARD_PDF:
        case BOARD_AND_DRILLS:
            open_project(w, {DOCUMENT_BOARD});
            for (int layer = 0; layer < layer_count; ++layer)
                active_view->layer_flags[layer].gerber = layer == LAYER_COPPER_TOP;
            break;
        default:
            break;
        }
    }

    // The child's part of a_size_limit_does_not_end_the_program: the program's start-up,
    // then a first version of the file written, and the next one under a limit it
    // passes. In <folder>/work the writer's file, in <folder>/old what it held before.
    void save_under_a_size_limit(writer_kind kind, const QString& folder)
    {
        // Started as from a shell, the signal would end the process: nothing but the
        // program's own start-up stands between the write and that end.
        struct sigaction started;
        QVERIFY(sigaction(SIGXFSZ, nullptr, &started) == 0);
        QVERIFY(started.sa_handler == SIG_DFL);
        prepare_program_process();

        test_window w;
        file_dialog_answers dialogs;
        message_recorder messages;
        const QString work_folder = folder + QStringLiteral("/work");
        QVERIFY(QDir().mkpath(work_folder));
        QTemporaryDir scratch_dir;
        const QString name = QLatin1String(target_names[kind]);
        writer_at_work work(kind, w.window, work_folder + QLatin1Char('/') + name, dialogs, messages);
        prepare(work);
        work.change(1);
        QVERIFY(work.write());
        QCOMPARE(write_failures(messages), 0);
        const QByteArray old_bytes = file_bytes(work.target);
        QVERIFY(!old_bytes.isEmpty());
        QFile old(folder + QStringLiteral("/old"));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(old_bytes) == old_bytes.size());
        old.close();

        // The next version, written elsewhere first to know its size.
        work.change(2);
        const QString target = work.target;
        work.target = scratch_dir.filePath(name);
        QVERIFY(work.write());
        const qint64 size = QFileInfo(work.target).size();
        work.target = target;
        QVERIFY(size > 2);

        messages.clear();
        bool saved = true;
        {
            // A page, as "prlimit --fsize=4096" gives, or less for a small file.
            lowered_size_limit limit(rlim_t(std::min<qint64>(4096, size / 2)));
            if (limit.active()) saved = work.write();
            QVERIFY(limit.active());
        }
        QVERIFY(!saved);
        QCOMPARE(write_failures(messages), 1);
        const QString period = message_ends_with_period(kind) ? QStringLiteral(".") : QString();
        QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
        QCOMPARE(messages.last().text,
                 QStringLiteral("Cannot write file %1:\n%2").arg(target, qt_error_string(EFBIG)) + period);
        QCOMPARE(file_bytes(target), old_bytes);
        QCOMPARE(entries(work_folder), QStringList{name});
    }

private slots:
    void init()
    {
        reset_program_state();
        current_path.clear();
        for (QString& r : recent_files) r.clear();
    }

    void a_failed_save_changes_nothing_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<int>("fault");
        // Every writer but the board PDF's, whose printer is the same for the whole run.
        for (int writer = PROJECT; writer <= BOARD_AND_DRILLS; ++writer)
            for (int fault = NO_ROOM; fault <= CLOSE_ERROR; ++fault)
                if (writer != BOARD_PDF)
                    QTest::addRow("%s, %s", writer_names[writer], fault_names[fault]) << writer << fault;
    }

    void a_failed_save_changes_nothing()
    {
        QFETCH(int, writer);
        QFETCH(int, fault);
        test_window w;
        file_dialog_answers dialogs;
        message_recorder messages;
        QTemporaryDir dir;
        QTemporaryDir scratch_dir;
        const QString name = QLatin1String(target_names[writer]);

        writer_at_work work(writer_kind(writer), w.window, dir.filePath(name), dialogs, messages);
        prepare(work);
        work.change(1);
        QVERIFY(work.write());
        QCOMPARE(messages.count(), 0);
        const QByteArray old_bytes = file_bytes(work.target);
        QVERIFY(!old_bytes.isEmpty());

        // What the next save will write, and how large it is.
        work.change(2);
        const QString target = work.target;
        work.target = scratch_dir.filePath(name);
        if (writer <= FOOTPRINT) {
            QVERIFY(save_design_file(work.target, file_type, version_string));
        } else {
            QVERIFY(work.write());
        }
        const qint64 size = QFileInfo(work.target).size();
        work.target = target;
        QVERIFY(size > 0);

        const window_state before = window_state::of(w.window);
        const QStringList files_before = entries(dir.path());
        QVERIFY(before.modified || writer >= GLYPH);

        std::unique_ptr<file_size_limit> limit;
        std::unique_ptr<system_call_fault> call_fault;
        qint64 room = 0;
        switch (fault) {
        case NO_ROOM: room = 0; break;
        case HALF: room = size / 2; break;
        case THREE_PAGES_SHORT: room = size - 3 * page; break;
        case A_PAGE_SHORT: room = size - page; break;
        case A_BYTE_SHORT: room = size - 1; break;
        default: break;
        }
        if (fault == SYNC_ERROR || fault == CLOSE_ERROR) {
            call_fault.reset(new system_call_fault(fault == SYNC_ERROR ? FAIL_SYNC : FAIL_CLOSE, dir.path()));
        } else {
            limit.reset(new file_size_limit(rlim_t(qMax<qint64>(room, 0))));
            QVERIFY(limit->active());
        }
        const bool saved = work.write();
        const int failed_calls = call_fault ? call_fault->failures() : 1;
        limit.reset();
        call_fault.reset();

        QVERIFY(!saved);
        QVERIFY(failed_calls > 0);
        // The outputs ask first whether their old files are to be replaced.
        QCOMPARE(messages.count(), writer >= GERBER ? 2 : 1);
        QCOMPARE(write_failures(messages), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
        QCOMPARE(messages.last().icon, QMessageBox::Warning);
        QCOMPARE(messages.last().parent, static_cast<QWidget*>(w.window));
        const QString reason = qt_error_string(fault >= SYNC_ERROR ? EIO : EFBIG);
        const QString period = message_ends_with_period(writer_kind(writer)) ? QStringLiteral(".") : QString();
        QCOMPARE(messages.last().text, QStringLiteral("Cannot write file %1:\n%2").arg(target, reason) + period);
        QCOMPARE(file_bytes(target), old_bytes);
        QCOMPARE(entries(dir.path()), files_before);
        QCOMPARE(window_state::of(w.window), before);
    }

    // A write past the file size limit raises SIGXFSZ, which ends a process that does
    // not ignore it on the spot: no message, and the unsaved work gone. The program
    // ignores it from its start, so every writer fails there as on a full disk: its
    // message with the system's reason, and the previous file byte for byte. The test
    // support ignores the signal itself while it lowers the limit, so each writer runs
    // in a child process started as from a shell, through the program's own start-up.
    void a_size_limit_does_not_end_the_program_data()
    {
        QTest::addColumn<int>("writer");
        for (int writer = PROJECT; writer <= BOARD_AND_DRILLS; ++writer)
            QTest::addRow("%s", writer_names[writer]) << writer;
    }
    void a_size_limit_does_not_end_the_program()
    {
        QFETCH(int, writer);
        const QString child_folder = child_value(size_limit_child);
        if (!child_folder.isNull()) {
            save_under_a_size_limit(writer_kind(writer), child_folder);
            return;
        }
        QTemporaryDir folder;
        const child_outcome child = rerun_in_child(size_limit_child, folder.path());
        QVERIFY2(child.passed(), qPrintable(child.describe()));
        // Also seen from outside: the file as it was before, and nothing beside it.
        const QString work_folder = folder.filePath(QStringLiteral("work"));
        const QString name = QLatin1String(target_names[writer]);
        QCOMPARE(entries(work_folder), QStringList{name});
        QCOMPARE(file_bytes(work_folder + QLatin1Char('/') + name),
                 file_bytes(folder.filePath(QStringLiteral("old"))));
    }
};

OSTREL_TEST_MAIN(test_save_failures)
#include "test_save_failures.moc"
