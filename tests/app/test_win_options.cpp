// The Options dialog: the language for this run, the y direction stored for the next,
// and the status bar's Y that follows it.
#include "support/dialog_answers.h"
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/widget_clicks.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "app/win_options.h"
#include "dialogs/dialog_runner.h"
#include "editor/view.h"
#include "files/encodings.h"
#include "model/document_kind.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

using namespace ostrel_test;

class test_win_options : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        reset_program_state();
        settings_store().clear();
        language = QStringLiteral("English");
    }

    void the_dialog_shows_the_options()
    {
        test_window window;
        y_axis_is_up = 0;
        win_options dialog(window.window, modal_dialog_flags);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
        QCOMPARE(dialog.language_box->count(), 1);
        QCOMPARE(dialog.language_box->currentText(), QStringLiteral("English"));
        QVERIFY(!dialog.y_up_button->isChecked() && dialog.y_down_button->isChecked());
        QStringList groups;
        for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) groups << group->title();
        QCOMPARE(groups, QStringList({"Language", "Y axis direction"}));
        QVERIFY(dialog.ok_button->isDefault() && !dialog.cancel_button->isDefault());

        dialog_answers answers;
        answers.then([&](QDialog& d) {
            QVERIFY(d.grab().save(artifact_path(QStringLiteral("dialog_options.png")), "PNG"));
            // Nothing cut off at the size it opens with.
            for (QWidget* w : d.findChildren<QWidget*>())
                if (w->isVisible())
                    QVERIFY2(d.rect().contains(QRect(w->mapTo(&d, QPoint(0, 0)), w->size())),
                             qPrintable(w->objectName() + w->metaObject()->className()));
            // The buttons stand at the right, inside the margin.
            QCOMPARE(dialog.cancel_button->geometry().right(), d.width() - 1 - 8);
            QVERIFY(dialog.ok_button->geometry().right() < dialog.cancel_button->x());
            d.reject();
        });
        run_dialog(dialog);
    }

    // Another stored language name shows no entry; Ok then takes the empty text for
    // this run and stores nothing.
    void an_unknown_language()
    {
        test_window window;
        language = QStringLiteral("Deutsch");
        win_options dialog(window.window, modal_dialog_flags);
        QCOMPARE(dialog.language_box->currentIndex(), -1);
        dialog_answers answers;
        answers.then([&](QDialog&) { dialog.ok_button->click(); });
        QCOMPARE(run_dialog(dialog), int(QDialog::Accepted));
        QCOMPARE(language, QString());
        QVERIFY(!settings_store().contains(QStringLiteral("environment_language")));

        language = QStringLiteral("english");
        win_options lower_case(window.window, modal_dialog_flags);
        QCOMPARE(lower_case.language_box->currentIndex(), -1);
    }

    // "Down" with Ok is stored and read by the next start; Cancel and Escape change
    // neither the option nor the store.
    void y_direction_is_stored()
    {
        {
            test_window window;
            dialog_answers answers;
            answers.then([](QDialog& d) {
                auto& dialog = static_cast<win_options&>(d);
                click_button(dialog.y_down_button);
                dialog.cancel_button->click();
            });
            answers.then([](QDialog& d) {
                click_button(static_cast<win_options&>(d).y_down_button);
                QTest::keyClick(&d, Qt::Key_Escape);
            });
            window->tools_options();
            window->tools_options();
            QCOMPARE(answers.results, QList<int>({QDialog::Rejected, QDialog::Rejected}));
            QCOMPARE(y_axis_is_up, quint8(1));
            QVERIFY(!settings_store().contains(QStringLiteral("y_axis_is_up")));

            answers.then([](QDialog& d) {
                click_button(static_cast<win_options&>(d).y_down_button);
                QTest::keyClick(&d, Qt::Key_Return);
            });
            window->tools_options();
            QCOMPARE(answers.results.last(), int(QDialog::Accepted));
            QCOMPARE(y_axis_is_up, quint8(0));
            QCOMPARE(settings_store().value(QStringLiteral("y_axis_is_up")), QVariant(false));
        }
        y_axis_is_up = 1;
        test_window restarted;
        QCOMPARE(y_axis_is_up, quint8(0));
    }

    // The status bar's Y of one cursor point changes sign with the option; the option
    // leaves a running tool operation running.
    void the_status_bar_y_follows()
    {
        test_window window;
        open_project(window.window, {DOCUMENT_BOARD});
        myGraphicsView* view = active_view;
        QLabel* y_label = window->coordinate_labels[1];
        measure_unit = 0;
        // Scene y grows downwards: 2 mm above the origin.
        view->view_show_coordinates(0, -2 * 3937);
        QCOMPARE(y_label->text(), QStringLiteral("Y = %1").arg(length_to_text(2 * 3937, 0)));

        window->operation_in_progress = true;
        dialog_answers answers;
        answers.then([](QDialog& d) {
            auto& dialog = static_cast<win_options&>(d);
            click_button(dialog.y_down_button);
            dialog.ok_button->click();
        });
        window->tools_options();
        QVERIFY(window->operation_in_progress);
        window->operation_in_progress = false;
        view->view_show_coordinates(0, -2 * 3937);
        QCOMPARE(y_label->text(), QStringLiteral("Y = %1").arg(length_to_text(-2 * 3937, 0)));

        answers.then([](QDialog& d) {
            auto& dialog = static_cast<win_options&>(d);
            click_button(dialog.y_up_button);
            dialog.ok_button->click();
        });
        window->tools_options();
        view->view_show_coordinates(0, -2 * 3937);
        QCOMPARE(y_label->text(), QStringLiteral("Y = %1").arg(length_to_text(2 * 3937, 0)));
    }
};

OSTREL_TEST_MAIN(test_win_options)
#include "test_win_options.moc"
