// The main of every test executable: offscreen, a private settings store and a private
// working directory, so that no test touches the user's configuration or files.
#pragma once

#include <QApplication>
#include <QtTest>

namespace ostrel_test {
// Sets QT_QPA_PLATFORM (unless given), XDG_CONFIG_HOME and the working directory to
// fresh temporary folders that live until the process ends.
void prepare_environment();
// The private working directory made by prepare_environment.
QString work_directory();
}  // namespace ostrel_test

#define OSTREL_TEST_MAIN(TestClass)                                                                           \
    int main(int argc, char** argv)                                                                           \
    {                                                                                                         \
        ostrel_test::prepare_environment();                                                                   \
        QApplication app(argc, argv);                                                                         \
        TestClass tc;                                                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                                                            \
        return QTest::qExec(&tc, argc, argv);                                                                 \
    }
