// Seeds of the randomised tests. Each test has fixed seeds, so that a run repeats; the
// environment can choose others, and every failure names the seed that made it.
#pragma once

#include <QString>
#include <QtGlobal>

namespace ostrel_test {

// OSTREL_SEED when set, else the fixed seed.
quint32 seed_or_environment(quint32 fixed);
bool seed_from_environment();

// "seed N", the prefix of every failure message of a seeded run.
QString seed_text(quint32 seed);

} // namespace ostrel_test
