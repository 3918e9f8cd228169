// The about box in its two uses: the splash before the main window exists and the box
// of the Help menu; and the Help menu's links.
#include "support/dialog_answers.h"
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/web_addresses.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/win_about.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using namespace ostrel_test;

// Steps the about box by calling advance() directly, or lets its own timer run, and checks how it
// ends: without a window it accepts itself on the thirtieth tick, with one it stays until Ok is
// clicked. The Help menu is exercised through the main window's actions, where a dialog handler or
// a queued answer plays the user. Web and mail links end in url_catcher, registered as the
// desktop's URL handler, so that no outside program starts and the addresses can be compared.
class url_catcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class test_win_about : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void splash_closes_itself_after_thirty_ticks()
    {
        QVERIFY(!main_window);
        win_help_about splash(nullptr, Qt::SplashScreen);
        QVERIFY(splash.findChildren<QPushButton*>().isEmpty());
        QCOMPARE(splash.title_text, QStringLiteral("Ostrel 1.4.6"));
        // Rejected is 0, the result a fresh QDialog starts with, so after 29 ticks it means "not
        // finished yet" rather than "cancelled". The thirtieth tick turns it into Accepted.
        for (int i = 0; i < 29; ++i) splash.advance();
        QCOMPARE(splash.result(), int(QDialog::Rejected));
        splash.advance();
        QCOMPARE(splash.result(), int(QDialog::Accepted));
        // The last frame is still drawn.
        QVERIFY(!splash.picture_label->pixmap(Qt::ReturnByValue).isNull());
        splash.canvas.save(artifact_path(QStringLiteral("splash.png")));
    }

    void splash_runs_on_its_own_timer()
    {
        win_help_about splash(nullptr, Qt::SplashScreen);
        // The spy must exist before show() starts the animation, or the signal could be missed.
        // wait() runs the event loop and gives up after five seconds.
        QSignalSpy accepted(&splash, &QDialog::accepted);
        splash.show();
        QVERIFY(accepted.wait(5000));
        QCOMPARE(splash.tick_count, win_help_about::splash_ticks);
    }

    void splash_logo_grows_about_its_centre()
    {
        QCOMPARE(splash_logo_rect(1).size(), QSize(212, 122));
        QCOMPARE(splash_logo_rect(30).size(), QSize(300, 174));
        // QRect::center() rounds down: a width of 212 with its left edge at 94 ends at 305, and
        // (94 + 305) / 2 gives 199.
        for (int c : {1, 15, 30}) QCOMPARE(splash_logo_rect(c).center(), QPoint(199, 231));
    }

    void about_box_has_ok_and_never_closes_by_itself()
    {
        test_window w;
        // The flag is the same as for the splash, so the button and the endless run come from
        // having a window, not from the flag.
        win_help_about about(w.window, Qt::SplashScreen);
        const QList<QPushButton*> buttons = about.findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons[0]->text(), QStringLiteral("Ok"));
        // Neither Accepted (1) nor Rejected (0), so any closing during the ticks would overwrite
        // it and show up below.
        about.setResult(-1);
        // Past the credits (shown after tick 200) and once round the roll (1286 ticks).
        for (int i = 0; i < 1400; ++i) {
            about.advance();
            if (i == 420) about.canvas.save(artifact_path(QStringLiteral("about_credits.png")));
        }
        QCOMPARE(about.result(), -1);
        // The counter wraps after one roll of 1286 ticks, so 1400 ticks leave it at 114.
        QCOMPARE(about.tick_count, 1400 - 1286);
        QCOMPARE(about.logo_hold, quint8(0));
        buttons[0]->click();
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    void help_about_runs_the_box_with_a_button()
    {
        test_window w;
        int runs = 0;
        bool right_box = false;
        dialog_handler previous = set_dialog_handler([&](QDialog& d) {
            ++runs;
            auto* about = qobject_cast<win_help_about*>(&d);
            right_box =
                about && about->parentWidget() == w.window && about->findChildren<QPushButton*>().size() == 1;
            return int(QDialog::Accepted);
        });
        w->action_about->trigger();
        // Put back before the comparisons: a failing QCOMPARE returns from the test and would
        // leave a handler that refers to dead locals.
        set_dialog_handler(previous);
        QCOMPARE(runs, 1);
        QVERIFY(right_box);
    }

    // The box runs its own loop and its animation; Ok pressed there ends it. Showing a
    // splash-screen window outside the application's loop runs the pending events, so
    // the answer waits for the box's own loop.
    void the_about_box_loop_ends_with_ok()
    {
        test_window w;
        dialog_answers answers;
        int ticks = 0;
        answers.then([&ticks](QDialog& d) {
            auto& about = static_cast<win_help_about&>(d);
            QTRY_VERIFY(about.tick_count > 2);
            ticks = about.tick_count;
            about.findChild<QPushButton*>()->click();
        });
        w->action_about->trigger();
        QCOMPARE(answers.titles, QStringList{QStringLiteral("About")});
        QCOMPARE(answers.results, QList<int>{int(QDialog::Accepted)});
        // A check that fails inside the answer leaves only the lambda. The count would then still
        // be 0, which this line catches.
        QVERIFY(ticks > 2);
    }

    void web_and_mail_commands_open_their_addresses()
    {
        test_window w;
        url_catcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
        w->action_web->trigger();
        w->action_email->trigger();
        // Handlers are registered for the whole application, so they go before the comparison,
        // which may return early while catcher is about to be destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(catcher.urls,
                 QList<QUrl>({QUrl(QString::fromLatin1(ostrel_web_address)),
                              QUrl(QStringLiteral("mailto:") + QLatin1String(ostrel_mail_address))}));
    }
};

OSTREL_TEST_MAIN(test_win_about)
#include "test_win_about.moc"
