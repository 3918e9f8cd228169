/*
 * Takes the seed from OSTREL_SEED whenever that variable is set, even to 0; text that is no
 * integer also gives 0.
 */
#include "support/random_seed.h"

namespace ostrel_test {

bool seed_from_environment()
{
    return qEnvironmentVariableIsSet("OSTREL_SEED");
}

quint32 seed_or_environment(quint32 fixed)
{
    return seed_from_environment() ? quint32(qEnvironmentVariableIntValue("OSTREL_SEED")) : fixed;
}

QString seed_text(quint32 seed)
{
    return QStringLiteral("seed %1").arg(seed);
}

} // namespace ostrel_test
