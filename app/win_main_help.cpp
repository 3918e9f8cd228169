// The Help menu's links: the desktop opens the browser or the mail program.
#include "app/globals.h"
#include "app/web_addresses.h"
#include "app/win_main.h"

#include <QDesktopServices>
#include <QUrl>

// Pending, in both: when a file is open, the running tool operation of the active view
// ends first (myGraphicsView::view_cancel, with the document view).

void win_main::help_web()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(ostrel_web_address)));
}

void win_main::help_email()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(ostrel_mail_address)));
}
