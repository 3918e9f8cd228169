// The main window's life: what the constructor reads from the settings store and sets
// up, and what the destructor leaves in the store on disk.
#include "support/child_process.h"
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_texts.h"

#include "app/globals.h"
#include "app/settings_store.h"
#include "model/settings_table.h"
#include "app/win_main.h"
#include "editor/editor_state.h"
#include "editor/view.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <csignal>
#include <unistd.h>

using namespace ostrel_test;

namespace {

// Whether a process ignores the signal, from the mask of ignored signals in its status.
bool ignores(int pid, int signal_number)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigIgn:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal_number - 1)) & 1;
    return false;
}

// The store as a later run would read it: a copy of the file on disk, read through a
// settings object of its own (the live one would answer from memory).
QVariant stored_on_disk(const QString& key)
{
    static QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.conf"));
    QFile::remove(copy);
    if (!QFile::copy(settings_file_path(), copy)) return QVariant();
    QSettings read(copy, QSettings::IniFormat);
    return read.value(key);
}

} // namespace

class test_win_main : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        reset_program_state();
        settings_store().clear();
        write_settings_file();
    }

    void first_start_with_an_empty_store()
    {
        // Leftovers of an earlier window must not survive into the new one.
        drag_mode = 0;
        all_layers_edit = 0;
        measure_unit = 3;
        file_type = FILE_PROJECT;
        settings_table[0].current = QVariant();

        test_window w;
        QVERIFY(w->isMaximized());
        QCOMPARE(w->windowTitle(), QStringLiteral("Ostrel"));
        QCOMPARE(w->minimumSize(), QSize(400, 400));
        QCOMPARE(measure_unit, quint8(0));
        QCOMPARE(w->unit_combo->currentText(), QStringLiteral("mm"));
        QCOMPARE(project_dir, QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/Projects"));
        QCOMPARE(language, QStringLiteral("English"));
        QCOMPARE(y_axis_is_up, quint8(1));
        for (const QString& recent : recent_files) QVERIFY(recent.isEmpty());

        QCOMPARE(file_type, quint8(FILE_NONE));
        QVERIFY(!w->document_tabs && !active_view && !active_scene);
        QCOMPARE(menu_bar_titles(w.window), QStringList({"&File", "&Tools", "&Help"}));
        for (int i = 0; i < settings_count; ++i)
            QCOMPARE(settings_table[i].current, settings_table[i].factory);

        QCOMPARE(drag_mode, quint8(1));
        QVERIFY(w->action_drag_mode->isChecked() && !w->action_move_mode->isChecked());
        QCOMPARE(all_layers_edit, quint8(1));
        QVERIFY(w->action_all_layers->isChecked() && !w->action_active_layer->isChecked());

        QVERIFY(!w->operation_in_progress && !w->add_component_open && !w->move_detached);
        QVERIFY(!w->help_process);

        // Nothing open: no document command and no status-bar control can be used.
        for (QAction* a :
             {w->action_close, w->action_save, w->action_save_as, w->action_print, w->action_select,
              w->action_wire, w->action_add_component, w->action_zoom_all, w->action_ruler})
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        QVERIFY(!w->grid_button->isEnabled() && !w->style_button->isEnabled() && !w->unit_combo->isEnabled());
        QVERIFY(w->layer_combo->isHidden());

        QVERIFY(part_preview_view && part_preview_scene);
        QCOMPARE(part_preview_view->size(), QSize(300, 300));
        QVERIFY(!part_preview_view->isEnabled() && !part_preview_view->isVisible());
        QCOMPARE(part_preview_view->is_preview, quint8(1));
    }

    void stored_settings_are_read()
    {
        QSettings& store = settings_store();
        store.setValue("directory_prj", "/home/user/boards");
        store.setValue("environment_language", "English");
        store.setValue("y_axis_is_up", false);
        store.setValue("recent_file_2", "/home/user/boards/gone.osp"); // need not exist
        test_window w;
        QCOMPARE(project_dir, QDir::toNativeSeparators("/home/user/boards"));
        QCOMPARE(y_axis_is_up, quint8(0));
        QCOMPARE(recent_files[0], QString());
        QCOMPARE(recent_files[1], QStringLiteral("/home/user/boards/gone.osp"));
    }

    void geometry_is_restored_and_stored_data()
    {
        QTest::addColumn<QVariant>("stored_size");
        QTest::addColumn<QVariant>("stored_pos");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("pos");
        QTest::newRow("nothing stored") << QVariant() << QVariant() << true << QSize() << QPoint();
        QTest::newRow("0 x 0 ignores the position")
            << QVariant(QSize(0, 0)) << QVariant(QPoint(50, 60)) << true << QSize() << QPoint();
        QTest::newRow("a real size") << QVariant(QSize(700, 500)) << QVariant(QPoint(30, 40)) << false
                                     << QSize(700, 500) << QPoint(30, 40);
        // Any size but exactly 0 x 0 is a size; the minimum then applies.
        QTest::newRow("1 x 0") << QVariant(QSize(1, 0)) << QVariant(QPoint(5, 6)) << false << QSize(400, 400)
                               << QPoint(5, 6);
    }

    void geometry_is_restored_and_stored()
    {
        QFETCH(QVariant, stored_size);
        QFETCH(QVariant, stored_pos);
        QFETCH(bool, maximized);
        QFETCH(QSize, size);
        QFETCH(QPoint, pos);
        if (stored_size.isValid()) settings_store().setValue("win_size", stored_size);
        if (stored_pos.isValid()) settings_store().setValue("win_pos", stored_pos);
        write_settings_file();

        QPoint pos_at_close;
        {
            test_window w;
            QCOMPARE(w->isMaximized(), maximized);
            if (!maximized) {
                QCOMPARE(w->size(), size);
                QCOMPARE(w->pos(), pos);
            }
            pos_at_close = w->pos();
        }
        // What the next start will read, from the file itself.
        QCOMPARE(stored_on_disk("win_size").toSize(), maximized ? QSize(0, 0) : size);
        QCOMPARE(stored_on_disk("win_pos").toPoint(), pos_at_close);
        QVERIFY(!stored_on_disk("win_state").toByteArray().isEmpty());
    }

    // A window opened maximized (nothing stored, or 0 x 0) comes back from maximized to
    // three quarters of the screen, centred, not to the minimum of 400 x 400. The
    // picture shows it.
    void un_maximizing_gives_a_share_of_the_screen_data()
    {
        QTest::addColumn<QVariant>("stored_size");
        QTest::newRow("nothing stored") << QVariant();
        QTest::newRow("0 x 0") << QVariant(QSize(0, 0));
    }
    void un_maximizing_gives_a_share_of_the_screen()
    {
        QFETCH(QVariant, stored_size);
        if (stored_size.isValid()) settings_store().setValue("win_size", stored_size);
        test_window w;
        QVERIFY(w->isMaximized());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize share = screen.size() * 3 / 4;
        QCOMPARE(w->normalGeometry().size(), share);
        QCOMPARE(w->normalGeometry().center(), screen.center());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        w->setWindowState(w->windowState() & ~Qt::WindowMaximized);
        QTRY_COMPARE(w->size(), share);
        QVERIFY(!w->isMaximized());
        w->grab().save(artifact_path(QStringLiteral("window_un_maximized.png")));
    }

    void the_stored_window_state_comes_back()
    {
        {
            test_window w;
            w->removeToolBar(w->zoom_tool_bar); // a layout other than the default
            w->addToolBar(Qt::LeftToolBarArea, w->zoom_tool_bar);
            w->zoom_tool_bar->show();
        }
        test_window again;
        QCOMPARE(again->toolBarArea(again->zoom_tool_bar), Qt::LeftToolBarArea);
        QCOMPARE(again->toolBarArea(again->standard_tool_bar), Qt::TopToolBarArea);
    }

    void a_damaged_window_state_changes_nothing()
    {
        settings_store().setValue("win_state", QByteArray("not a window state"));
        test_window w;
        for (QToolBar* bar : {w->standard_tool_bar, w->zoom_tool_bar, w->drawing_tool_bar})
            QCOMPARE(w->toolBarArea(bar), Qt::TopToolBarArea);
    }

    void measure_unit_is_read_by_name_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("unit");
        QTest::newRow("mm") << "mm" << 0;
        QTest::newRow("inch") << "inch" << 1;
        QTest::newRow("micron") << "micron" << 5;
        QTest::newRow("unknown") << "furlong" << 0;
        QTest::newRow("case matters") << "Inch" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void measure_unit_is_read_by_name()
    {
        QFETCH(QString, stored);
        QFETCH(int, unit);
        settings_store().setValue("measure_unit", stored);
        test_window w;
        QCOMPARE(int(measure_unit), unit);
        QCOMPARE(w->unit_combo->currentIndex(), unit);
        // The stored text is not corrected until the user picks a unit.
        QCOMPARE(settings_store().value("measure_unit").toString(), stored);
    }

    void exit_asks_the_window_to_close()
    {
        test_window w;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        w->action_exit->trigger();
        QVERIFY(!w->isVisible());
    }

    // A write past the file size limit raises SIGXFSZ, which would end the program with
    // the work unsaved; the program ignores it wherever it starts, so that the write
    // fails with its message instead. A window, which the tools and the tests build
    // without main, ignores it from its construction.
    void a_window_ignores_the_file_size_signal()
    {
        std::signal(SIGXFSZ, SIG_DFL);
        {
            test_window w;
            struct sigaction now;
            QVERIFY(sigaction(SIGXFSZ, nullptr, &now) == 0);
            QVERIFY(now.sa_handler == SIG_IGN);
        }
        std::signal(SIGXFSZ, SIG_DFL);
    }

    // The program itself ignores it from the start of main, before anything else: started
    // as from a shell in a folder without the font, it stops at the start-up's message,
    // before any window exists, and ignores the signal there already.
    void the_program_ignores_the_file_size_signal_from_its_start()
    {
        QVERIFY2(QFile::exists(QStringLiteral(OSTREL_PROGRAM)), "build the ostrel program first");
        QTemporaryDir empty;
        running_program program(
            {QStringLiteral("env"), QStringLiteral("-C"), empty.path(), QStringLiteral(OSTREL_PROGRAM)});
        QVERIFY(program.started());
        QElapsedTimer clock;
        clock.start();
        bool ignored = false;
        while (!(ignored = ignores(program.pid(), SIGXFSZ)) && program.running() && clock.elapsed() < 30000)
            QTest::qWait(20);
        QVERIFY2(ignored, program.running() ? "the program does not ignore SIGXFSZ" : "the program ended");
        // Still at its message: no window was built.
        QVERIFY(program.running());
    }
};

OSTREL_TEST_MAIN(test_win_main)
#include "test_win_main.moc"
