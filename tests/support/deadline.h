// Ends the test process if the code under test blocks, rather than letting it hang:
// a load or a report that runs into an endless loop fails at once, with the signal.
#pragma once

#include <unistd.h>

namespace ostrel_test {

class test_deadline
{
public:
    explicit test_deadline(unsigned seconds) { alarm(seconds); }
    ~test_deadline() { alarm(0); }
    test_deadline(const test_deadline&) = delete;
    test_deadline& operator=(const test_deadline&) = delete;
};

} // namespace ostrel_test
