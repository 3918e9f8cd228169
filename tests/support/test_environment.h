// The private environment every test executable runs in (support/test_main.h).
#pragma once

#include <QString>

namespace ostrel_test {
// Sets QT_QPA_PLATFORM (unless given), XDG_CONFIG_HOME and the working directory to
// fresh temporary folders that live until the process ends.
void prepare_environment();
// The private working directory made by prepare_environment.
QString work_directory();
} // namespace ostrel_test
