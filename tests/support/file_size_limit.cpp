#include "support/file_size_limit.h"

#include <csignal>

namespace ostrel_test {

file_size_limit::file_size_limit(rlim_t bytes)
{
    // The write past the limit then fails instead of ending the process.
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lowered = previous_;
    lowered.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
}

file_size_limit::~file_size_limit()
{
    if (active_) setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_handler_);
}

} // namespace ostrel_test
