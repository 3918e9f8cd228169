// The help viewer process: started once and left alone while it runs, a start that
// fails is reported, and it ends with the window. The Help menu's commands end the
// running operation first.
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "editor/view.h"
#include "model/document_kind.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/types.h>

using namespace ostrel_test;

class url_sink : public QObject
{
    Q_OBJECT

public:
    int count = 0;

public slots:
    void open(const QUrl&) { ++count; }
};

class test_help_viewer : public QObject
{
    Q_OBJECT

    static QString viewer_program()
    {
        return QLibraryInfo::location(QLibraryInfo::BinariesPath) + QDir::separator() +
               QStringLiteral("assistant");
    }

private slots:
    void init() { reset_program_state(); }

    void a_viewer_that_does_not_start_is_reported()
    {
        if (QFile::exists(viewer_program())) QSKIP("Qt's help viewer is installed here and would start");
        test_window w;
        QVERIFY(!w->action_user_manual->isEnabled());
        message_recorder boxes;
        w->help_user_manual();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Critical);
        QCOMPARE(boxes.last().title, QStringLiteral("Ostrel"));
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Unable to launch User Manual (%1)").arg(viewer_program()));
        QVERIFY(boxes.last().buttons.isEmpty());
        QVERIFY(w->help_process);
        QCOMPARE(w->help_process->program(), viewer_program());
        QCOMPARE(w->help_process->arguments(),
                 QStringList({QStringLiteral("-collectionFile"), QCoreApplication::applicationDirPath() +
                                                                     QDir::separator() +
                                                                     QStringLiteral("doc.qhc")}));
        // The same process object tries again.
        QProcess* const process = w->help_process;
        w->help_user_manual();
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(w->help_process, process);
    }

    // While the viewer runs, F1 starts nothing more; the viewer goes with the window.
    void a_running_viewer_is_left_alone()
    {
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        if (sleep.isEmpty()) QSKIP("no sleep program to stand in for the viewer");
        qint64 pid = 0;
        {
            test_window w;
            w->help_process = new QProcess;
            w->help_process->start(sleep, {QStringLiteral("60")});
            QVERIFY(w->help_process->waitForStarted());
            pid = w->help_process->processId();
            QProcess* const process = w->help_process;
            message_recorder boxes;
            w->help_user_manual();
            w->help_user_manual();
            QCOMPARE(boxes.count(), 0);
            QCOMPARE(w->help_process, process);
            QCOMPARE(process->program(), sleep);
            QCOMPARE(process->state(), QProcess::Running);
        }
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), 0), -1);
    }

    void help_commands_end_the_running_operation()
    {
        url_sink sink;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &sink, "open");
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        w->operation_in_progress = true;
        w->help_web();
        QVERIFY(!w->operation_in_progress);
        w->operation_in_progress = true;
        w->help_email();
        QVERIFY(!w->operation_in_progress);
        QCOMPARE(sink.count, 2);
        w->operation_in_progress = true;
        // The about box animates without end: answered without running it.
        QStringList titles;
        const dialog_handler previous = set_dialog_handler([&](QDialog& d) {
            titles << d.windowTitle();
            return int(QDialog::Accepted);
        });
        w->help_about();
        set_dialog_handler(previous);
        QCOMPARE(titles, QStringList{QStringLiteral("About")});
        QVERIFY(!w->operation_in_progress);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    }
};

OSTREL_TEST_MAIN(test_help_viewer)
#include "test_help_viewer.moc"
