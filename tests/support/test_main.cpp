/*
 * Points the settings, the working directory and, unless given, the Qt platform at private values,
 * and removes the two temporary folders at exit.
 */
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace ostrel_test {

namespace {
QTemporaryDir* config_dir = nullptr;
QTemporaryDir* work_dir = nullptr;
}  // namespace

void prepare_environment()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    config_dir = new QTemporaryDir;
    work_dir = new QTemporaryDir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_dir->path()));
    QDir::setCurrent(work_dir->path());
    std::atexit([] {
        // Leave the folder before its deletion, as some systems refuse to remove a current
        // directory.
        QDir::setCurrent(QDir::tempPath());
        delete work_dir;
        delete config_dir;
        work_dir = config_dir = nullptr;
    });
}

QString work_directory()
{
    return work_dir ? work_dir->path() : QDir::currentPath();
}

}  // namespace ostrel_test
