// The CPU time the calling thread spends, in milliseconds: what the code under test
// costs, however many other programs share the cores at the time. Time limits that
// catch a hang or a loop of the wrong order use it instead of the wall clock.
#pragma once

#include <ctime>

namespace ostrel_test {

class thread_cpu_clock
{
public:
    thread_cpu_clock() : start_(now()) {}
    void restart() { start_ = now(); }
    double elapsed_ms() const { return now() - start_; }

private:
    static double now()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1.0e6;
    }
    double start_;
};

} // namespace ostrel_test
