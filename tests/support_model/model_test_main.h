// The main of a test that links only the model library: offscreen, a private settings
// store and working directory as for every test, and a GUI application without widgets
// (images and painters need one).
#pragma once

#include "support/test_environment.h"

#include <QGuiApplication>
#include <QtTest>

#define OSTREL_MODEL_TEST_MAIN(TestClass)                                                                    \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        ostrel_test::prepare_environment();                                                                  \
        QGuiApplication app(argc, argv);                                                                     \
        TestClass tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
