// A real write failure that also hits root: while alive, no file this process writes
// can grow beyond the limit, so a write past it fails (EFBIG) as on a full disk.
#pragma once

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

} // namespace ostrel_test
