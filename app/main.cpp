#include "app/globals.h"
#include "app/process_start.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/message_box.h"
#include "dialogs/win_about.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

int main(int argc, char* argv[])
{
    prepare_program_process();
    version_string = QStringLiteral("1.4.6");
    state_version = 146;

    QApplication app(argc, argv);

    // The libraries and the font are found below the working directory, not below the
    // program's own directory.
    const QString current = QDir::currentPath();
    sch_library_dir = current + QStringLiteral("/Library/SDT");
    pcb_library_dir = current + QStringLiteral("/Library/PCB");
    vector_font_dir = current + QStringLiteral("/Internal_Vector_Font");

    if (!QDir(vector_font_dir).exists()) {
        message_critical(nullptr, QStringLiteral("Ostrel"),
                         QObject::tr("Can't load internal vector font in:\n%1").arg(vector_font_dir));
        return 1;
    }

    // With no main window yet the about box is the splash: no button, and it closes
    // itself after its thirtieth tick.
    main_window = nullptr;
    {
        win_help_about splash(nullptr, Qt::SplashScreen);
        run_dialog(splash);
    }

    application = &app;
    int result = 0;
    {
        win_main window;
        main_window = &window;
        window.show();
        QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
        system_clipboard = QApplication::clipboard();
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/Ostrel.ico")));
        result = app.exec();
    }
    main_window = nullptr;
    return result;
}
