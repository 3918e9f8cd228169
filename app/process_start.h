// What the program does to its own process before it writes anything, wherever it
// starts: main calls it first, and so does every main window, which the tools and the
// tests build without main.
#pragma once

// A write past the process's file size limit (RLIMIT_FSIZE) raises SIGXFSZ, whose
// default action ends the program on the spot: the save is not reported and unsaved work
// is lost. Ignored, the write fails with EFBIG instead, which every writer reports like
// a full disk, keeping the previous file. Safe to call more than once.
void prepare_program_process();
