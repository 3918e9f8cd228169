// The document checker of a test that links the editor alone: there is no window whose
// undo driver could take a step.
#include "support/document_check.h"

namespace ostrel_test {

bool window_undo_step(myGraphicsView*, bool)
{
    return false;
}

} // namespace ostrel_test
