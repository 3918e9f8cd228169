// The CPU time the calling thread spends, in milliseconds: what the code under test
// costs, however many other programs share the cores at the time. Time limits that
// catch a hang or a loop of the wrong order use it instead of the wall clock.
#pragma once

#include <QVector>

#include <ctime>
#include <functional>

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

// The least CPU time that each case took over the rounds, in milliseconds. Each case
// runs once in every round and gives the time of the part it measures (its setup left
// out); the cases take turns, so a load that comes and goes weighs on all of them
// alike, and the least of the rounds is what the code itself costs, as other work on
// the machine only ever adds to it. For growth tests: compare the cases' sizes with
// their times, with a margin that a change of order can't hide in.
inline QVector<double> least_cpu_ms(int rounds, const QVector<std::function<double()>>& cases)
{
    QVector<double> least(cases.size(), -1.0);
    for (int round = 0; round < rounds; ++round)
        for (int i = 0; i < cases.size(); ++i) {
            const double ms = cases[i]();
            if (least[i] < 0 || ms < least[i]) least[i] = ms;
        }
    return least;
}

} // namespace ostrel_test
