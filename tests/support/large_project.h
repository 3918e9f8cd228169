// A project file of thousands of parts for the tests of big boards: two-pin resistors on
// every sheet, one in five wired to the one before, and dual op-amps whose two gates
// stand on neighbouring sheets; the board holds a linked footprint of each part, shaped
// as the library's 0805 and SOIC-8 footprints, with a track beside each sheet wire.
#pragma once

#include <QString>

namespace ostrel_test {

struct large_project_size
{
    int sheets = 4;
    int resistors = 1900; // idstamps 1..resistors, idents R1...
    int duals = 100;      // idstamps 10001.., idents U1..., gate A on sheet k, gate B on the next
};

// Built in a main window of its own (none may exist while it runs) and written by the
// file writer to the path; false when the save failed.
bool write_large_project(const QString& path, const large_project_size& size = large_project_size());

} // namespace ostrel_test
