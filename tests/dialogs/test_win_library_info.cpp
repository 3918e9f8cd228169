// "Library Info" from the Tools menu: the three folders as the program holds them, each
// button handing the folder to the desktop's file browser (a handler of the test's own
// here), a folder that does not exist included, and Ok and Cancel that only close.
#include "support/dialog_answers.h"
#include "support/dialog_checks.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/win_library_info.h"

#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

using namespace ostrel_test;

// Stands in for the system's file browser: records what it was asked to open.
class url_recorder : public QObject
{
    Q_OBJECT

public:
    // The handler is registered for the whole process and called by name, so "open" must stay a
    // slot that takes a QUrl.
    url_recorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Without this, QDesktopServices would keep a handler whose object is gone when the next test
    // runs.
    ~url_recorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// Checks the dialog once through the Tools menu, with its contents and folder buttons, and then
// once for each way of closing it. The folder globals are pointed into a temporary directory
// before each run, and a url_recorder takes the place of the desktop, so a click leaves a URL to
// compare instead of opening a browser window.
class test_win_library_info : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void init()
    {
        reset_program_state();
        // Assigned after the reset, so these paths are the ones the dialog reads.
        sch_library_dir = dir.filePath(QStringLiteral("Library/SDT"));
        pcb_library_dir = dir.filePath(QStringLiteral("Library/PCB"));
        // Not made: a folder that is missing is shown and asked for all the same.
        vector_font_dir = dir.filePath(QStringLiteral("Internal_Vector_Font"));
        // mkpath creates the missing parent "Library" too and succeeds when the folder is already
        // there, as it is on later runs.
        QDir().mkpath(sch_library_dir);
        QDir().mkpath(pcb_library_dir);
    }

    void the_folders_and_their_buttons()
    {
        test_window w;
        url_recorder browser;
        message_recorder messages;
        dialog_answers answers;
        // The steps are queued first because tools_library_info does not return until the dialog
        // is closed.
        answers.then([&](QDialog& d) {
            auto& info = static_cast<win_library_info&>(d);
            QCOMPARE(info.findChild<QGroupBox*>()->title(), QStringLiteral("Directories"));
            QStringList labels;
            // findChildren lists the labels in the order of the object tree, so this comparison
            // also fails if a further label is added.
            for (const QLabel* label : info.findChildren<QLabel*>()) labels << label->text();
            QCOMPARE(labels, QStringList({"Schematic symbols directory:", "PCB footprints directory:",
                                          "Internal Vector Font directory:"}));
            // In the same order as path_edits and open_buttons, so one index ties a folder to its
            // row.
            const QString paths[3] = {sch_library_dir, pcb_library_dir, vector_font_dir};
            for (int i = 0; i < 3; ++i) {
                // The globals use forward slashes, while the field shows the platform's own
                // separators.
                QCOMPARE(info.path_edits[i]->text(), QDir::toNativeSeparators(paths[i]));
                QVERIFY(!info.path_edits[i]->isEnabled());
                QVERIFY(info.open_buttons[i]->autoRaise());
                QVERIFY(!info.open_buttons[i]->isCheckable());
                QVERIFY(!info.open_buttons[i]->icon().isNull());
                // The button beside its folder.
                QVERIFY(info.open_buttons[i]->x() > info.path_edits[i]->x());
                QTest::mouseClick(info.open_buttons[i], Qt::LeftButton);
            }
            QVERIFY(info.path_edits[0]->y() < info.path_edits[1]->y());
            QVERIFY(info.path_edits[1]->y() < info.path_edits[2]->y());
            // On a screen 1920 wide the dialog must be at least 960 wide, which leaves room for
            // long paths.
            QVERIFY(info.width() >= info.screen()->geometry().width() / 2);
            QVERIFY(info.ok_button->isDefault());
            const QString problems = save_and_check_layout(d, QStringLiteral("dialog_library_info.png"));
            QVERIFY2(problems.isEmpty(), qPrintable(problems));
            info.ok_button->click();
        });
        w->tools_library_info();
        QCOMPARE(answers.titles, QStringList({"Library Info"}));
        QCOMPARE(answers.results, QList<int>({QDialog::Accepted}));
        // One URL for each click and in click order, so a button wired to the wrong folder or
        // firing twice fails here.
        QCOMPARE(browser.urls,
                 QList<QUrl>({QUrl::fromLocalFile(sch_library_dir), QUrl::fromLocalFile(pcb_library_dir),
                              QUrl::fromLocalFile(vector_font_dir)}));
        for (const QUrl& url : browser.urls) QVERIFY(url.isLocalFile());
        QCOMPARE(messages.count(), 0);
        // Asking for the missing folder must not create it.
        QVERIFY(!QDir(vector_font_dir).exists());
    }

    void ok_and_cancel_only_close_data()
    {
        // "how" picks the branch in the lambda of the test below; "result" is what run_dialog must
        // return for it.
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Ok") << 0 << int(QDialog::Accepted);
        QTest::newRow("Return") << 1 << int(QDialog::Accepted);
        QTest::newRow("Cancel") << 2 << int(QDialog::Rejected);
        QTest::newRow("Escape") << 3 << int(QDialog::Rejected);
    }
    void ok_and_cancel_only_close()
    {
        QFETCH(int, how);
        QFETCH(int, result);
        test_window w;
        url_recorder browser;
        const QString before = sch_library_dir;
        // Built directly and not through the menu, so that the result of run_dialog can be
        // compared.
        win_library_info info(w.window, modal_dialog_flags);
        dialog_answers answers;
        answers.then([&](QDialog& d) {
            auto& i = static_cast<win_library_info&>(d);
            if (how == 0) i.ok_button->click();
            // The key goes to the dialog itself, where QDialog turns Return into a click on the
            // default button and Escape into a reject.
            if (how == 1) QTest::keyClick(&d, Qt::Key_Return);
            if (how == 2) i.cancel_button->click();
            if (how == 3) QTest::keyClick(&d, Qt::Key_Escape);
        });
        QCOMPARE(run_dialog(info), result);
        QVERIFY(browser.urls.isEmpty());
        QCOMPARE(sch_library_dir, before);
    }
};

// The .moc include that follows is needed because both Q_OBJECT classes are defined in this source
// file and not in a header.
OSTREL_TEST_MAIN(test_win_library_info)
#include "test_win_library_info.moc"
