// Faults of the calls that end a save, made without privileges, for the tests that
// prove a save never reports a failure as success (with file_size_limit, whose short
// write and then EFBIG is what a full disk gives).
//
// system_call_fault makes fdatasync and fsync, or close, fail with EIO for every
// descriptor of a file inside one folder (close still releases the descriptor, as
// Linux does). The functions are defined in this test support library and so replace
// the C library's for the whole test executable, Qt's own calls included; every other
// call passes straight on to the system.
#pragma once

#include "support/file_size_limit.h"

#include <QString>

namespace ostrel_test {

enum failing_call { FAIL_SYNC, FAIL_CLOSE };

class system_call_fault
{
public:
    system_call_fault(failing_call call, const QString& folder);
    ~system_call_fault();
    system_call_fault(const system_call_fault&) = delete;
    system_call_fault& operator=(const system_call_fault&) = delete;
    // How many calls have failed so far.
    int failures() const;
};

} // namespace ostrel_test
