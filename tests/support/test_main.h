// The main of every test executable: offscreen, a private settings store and a private
// working directory, so that no test touches the user's configuration or files.
#pragma once

#include "support/test_environment.h"

#include <QApplication>
#include <QtTest>

#define OSTREL_TEST_MAIN(TestClass)                                                                           \
    int main(int argc, char** argv)                                                                           \
    {                                                                                                         \
        ostrel_test::prepare_environment();                                                                   \
        QApplication app(argc, argv);                                                                         \
        TestClass tc;                                                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                                                            \
        return QTest::qExec(&tc, argc, argv);                                                                 \
    }
