/*
 * Sets the process-wide signal handling that oversized file writes depend on.
 */
#include "app/process_start.h"

#include <csignal>

void prepare_program_process()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
