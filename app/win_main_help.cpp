// The Help menu: the user manual in Qt's help viewer, and the links, which the desktop
// opens in the browser or the mail program.
#include "app/globals.h"
#include "app/web_addresses.h"
#include "app/win_main.h"
#include "dialogs/message_box.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QUrl>

void win_main::help_user_manual()
{
    if (file_type != FILE_NONE) end_running_operation();
    // One viewer for the whole run: a second F1 while it runs only leaves it up.
    if (!help_process) help_process = new QProcess;
    if (help_process->state() == QProcess::Running) return;

    const QString program =
        QLibraryInfo::location(QLibraryInfo::BinariesPath) + QDir::separator() + QStringLiteral("assistant");
    // An argument list, never a command line: the program's folder may hold blanks or
    // quotes, and nothing of it may be read by a shell.
    const QStringList arguments{QStringLiteral("-collectionFile"), QCoreApplication::applicationDirPath() +
                                                                       QDir::separator() +
                                                                       QStringLiteral("doc.qhc")};
    help_process->start(program, arguments);
    if (!help_process->waitForStarted(30000))
        message_critical(this, QStringLiteral("Ostrel"),
                         QObject::tr("Unable to launch User Manual (%1)").arg(program));
}

void win_main::stop_help_viewer()
{
    if (!help_process) return;
    if (help_process->state() != QProcess::NotRunning) {
        help_process->terminate();
        if (!help_process->waitForFinished(3000)) help_process->kill();
    }
    delete help_process;
    help_process = nullptr;
}

void win_main::help_web()
{
    if (file_type != FILE_NONE) end_running_operation();
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(ostrel_web_address)));
}

void win_main::help_email()
{
    if (file_type != FILE_NONE) end_running_operation();
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(ostrel_mail_address)));
}
