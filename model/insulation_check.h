// The one-off insulation check of the whole board with distances of its own.
#pragma once

#include <QtGlobal>

// On the current document, the board: brings the copper nets up to date, marks both
// objects of every pair of different nets closer than the distances (the marked-object
// highlight on), and marks every ground plane whose spacing is below the line-to-line or
// line-to-via distance, since its fill keeps no more than that. The active clearances
// are those of routing again afterwards; the distances become the check distances.
void run_insulation_check(qint32 line_line, qint32 line_via, qint32 via_via);
