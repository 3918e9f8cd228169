// Faults of the calls that write a file, made without privileges, for the tests that
// prove a save never reports a failure as success.
//
// file_size_limit lowers RLIMIT_FSIZE with SIGXFSZ ignored: a write that would grow a
// file past the limit first comes back short and then fails with EFBIG, exactly as a
// full disk behaves (ENOSPC), and for this process only.
//
// system_call_fault makes fdatasync and fsync, or close, fail with EIO for every
// descriptor of a file inside one folder (close still releases the descriptor, as
// Linux does). The functions are defined in this test support library and so replace
// the C library's for the whole test executable, Qt's own calls included; every other
// call passes straight on to the system.
#pragma once

#include <QString>

#include <sys/resource.h>

namespace ostrel_test {

class file_size_limit
{
public:
    explicit file_size_limit(rlim_t bytes);
    ~file_size_limit();
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;
    bool active() const { return active_; }

private:
    rlimit previous_{};
    void (*previous_handler_)(int) = nullptr;
    bool active_ = false;
};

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
