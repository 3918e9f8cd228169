// What the fuzz targets share: the program started once, offscreen, with a private
// settings store, quiet message boxes and a scratch folder of its own; the document
// checker of the test suite run over every document; and a stop that libFuzzer records
// as a crash, with the reason, whenever a check fails.
#pragma once

#include "support/document_check.h"
#include "support/fixtures.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class myGraphicsView;
class win_main;

namespace fuzz {

// Starts the program the first time it is called (the later calls give the same window):
// the shipped font loaded, the two library folders pointed into the scratch folder.
win_main* start_program(const char* name);

// A folder that only this run writes to (in /dev/shm or /tmp, named after the target and the
// process), made on the first call.
QString scratch_dir();
// The path of a file in the scratch folder, its folder made.
QString scratch_path(const QString& relative);

// The bytes as the file's whole content; the run stops when that fails.
void write_file(const QString& path, const QByteArray& bytes);
// The file holding the XML text in the design files' container.
void write_container(const QString& path, const QByteArray& xml);

// Every message box shown since the last call, "title: text" each; the list is emptied.
QStringList take_messages();

// Prints the reason and aborts, which libFuzzer saves as a crash with its input.
[[noreturn]] void fail(const QString& what);

// The document checker on one view, and on every graphic document of the window and
// the part preview; the step names the moment in the report.
void check_view(const myGraphicsView* view, const char* step);
void check_all_documents(const char* step);

// The live records now, and a stop when they differ from what they were.
ostrel_test::live_counts live_now();
void check_live(const ostrel_test::live_counts& before, const char* step);

// How documents are compared before and after a change and its undo: without the
// selection (an undo selects what it brings back) and without what the net passes and
// the plane fill compute afresh whenever they run.
ostrel_test::dump_options compared();

// What the window holds: nothing open, and no record left in the clipboard or the
// paste buffer.
void check_nothing_open(const char* step);

} // namespace fuzz
