// Every writer of the program on a disk that fails: a file size limit around the size
// of what is being written (no room at all, half, three pages, one page or one byte
// short: the short write then EFBIG of a full disk), and an I/O error at the sync and
// at the close. Each gives its message with the system's reason and false, leaves the
// previous file byte for byte and nothing beside it, and leaves the window as it was:
// path, title, modified marks and histories. The projects, symbols and footprints go
// through win_main::save_file, the path that Save and Save As take.
#include "support/file_contents.h"
#include "support/file_dialog_answers.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/system_call_faults.h"
#include "support/test_main.h"
#include "support/window_documents.h"
#include "support/window_texts.h"

#include "app/document_kind.h"
#include "app/globals.h"
#include "app/tables.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "files/glyph_data.h"
#include "files/xml_writer.h"
#include "model/scene.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cerrno>
#include <memory>

using namespace ostrel_test;

namespace {

enum writer_kind { PROJECT, SYMBOL, FOOTPRINT, GLYPH, XML_EDITOR_TEXT, INFO_PDF };
const char* const writer_names[] = {"project", "symbol", "footprint", "glyph file", "XML editor text",
                                    "Info PDF"};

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
                return xml_writer().save_text(target, &editor);
            case INFO_PDF: {
                // The command says nothing when it succeeds.
                const int before = messages.count();
                dialogs.answer(target);
                w->file_print_to_pdf();
                return messages.count() == before && QFileInfo::exists(target);
            }
            }
            return false;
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
        default:
            break;
        }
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
        for (int writer = PROJECT; writer <= INFO_PDF; ++writer)
            for (int fault = NO_ROOM; fault <= CLOSE_ERROR; ++fault)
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
        const char* const extensions[] = {".osp", ".ssf", ".pff", ".chr", ".osp", ".pdf"};
        const QString name = QStringLiteral("work") + QLatin1String(extensions[writer]);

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
            QVERIFY(xml_writer().save_file(work.target, file_type, version_string));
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
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
        QCOMPARE(messages.last().icon, QMessageBox::Warning);
        QCOMPARE(messages.last().parent, static_cast<QWidget*>(w.window));
        const QString reason = qt_error_string(fault >= SYNC_ERROR ? EIO : EFBIG);
        const QString period = writer == INFO_PDF ? QString() : QStringLiteral(".");
        QCOMPARE(messages.last().text, QStringLiteral("Cannot write file %1:\n%2").arg(target, reason) + period);
        QCOMPARE(file_bytes(target), old_bytes);
        QCOMPARE(entries(dir.path()), files_before);
        QCOMPARE(window_state::of(w.window), before);
    }
};

OSTREL_TEST_MAIN(test_save_failures)
#include "test_save_failures.moc"
