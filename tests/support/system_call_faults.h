// Faults of the calls that end a save, made without privileges, for the tests that
// prove a save never reports a failure as success (with file_size_limit, whose short
// write and then EFBIG is what a full disk gives).
//
// system_call_fault makes fdatasync and fsync, or close, or write, fail with EIO for
// every descriptor of a file inside one folder (close still releases the descriptor, as
// Linux does); call_interruption ends the process at a write or a sync there. The
// functions (fdatasync, fsync, close, write) are defined in this test support library
// and so replace the C library's for the whole test executable, Qt's own calls
// included; every other call passes straight on to the system.
#pragma once

#include "support/file_size_limit.h"

#include <QString>

namespace ostrel_test {

enum failing_call { FAIL_SYNC, FAIL_CLOSE, FAIL_WRITE };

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

// A save interrupted as by a kill or a crash: while alive, the process ends at once by
// SIGKILL at the first write into, or the first sync of, a file inside the folder. For
// a child process (support/child_process.h) whose end the test looks at from outside.
enum interrupted_call { KILL_AT_WRITE, KILL_AT_SYNC };

class call_interruption
{
public:
    call_interruption(interrupted_call call, const QString& folder);
    ~call_interruption();
    call_interruption(const call_interruption&) = delete;
    call_interruption& operator=(const call_interruption&) = delete;
};

} // namespace ostrel_test
