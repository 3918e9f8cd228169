// A synthetic board for the benchmarks: n footprints on a grid, each with two pads,
// an ident and a value, five tracks and two vias; for n = 5000 that is 10,000 pads,
// 25,000 tracks, 10,000 vias and 10,000 idents and values.
#pragma once

#include "model/glyph_data.h"

#include <QElapsedTimer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class myGraphicsScene;
class myGraphicsView;
struct object_data;

struct synthetic_board_counts
{
    int pads = 0;
    int tracks = 0;
    int vias = 0;
    int labels = 0;
};

// Fills the view's components and nodes and returns the objects in the order a file
// would hold them (footprint by footprint, then the tracks and vias). When insert is
// set they are also inserted into the scene.
QVector<object_data*> build_synthetic_board(myGraphicsView* view, myGraphicsScene* scene, int n, bool insert,
                                            synthetic_board_counts* counts = nullptr);

// A schematic sheet of two-pin resistors on a 25 x 20 grid, each wired to the next; the
// sheet's number (from 0) makes the idents and idstamps R<sheet x symbols + i + 1>, so
// that they match the footprints of the synthetic board. Labels are not bounded.
void fill_synthetic_sheet(myGraphicsView* view, myGraphicsScene* scene, int sheet, int symbols);

// The folder of the font shipped in the source tree.
QString shipped_font_folder();
// The font folder named by argv[index], the shipped font's when that is missing or
// empty.
QString bench_font_folder(int argc, char** argv, int index);

// Loads the glyphs of the folder named by argv[index] (bench_font_folder) and makes
// them the stroke font of a program without a main window. False, after printing "no
// glyphs in <folder>", when the folder holds none. The caller frees the glyphs.
bool load_bench_font(int argc, char** argv, int index, glyph_font* font);

// A project in a new main window (main_window): `sheets` schematic sheets of 500
// symbols each (fill_synthetic_sheet), then a board with the synthetic board of
// `footprints` footprints (an empty board for 0). Every object of every document is
// bounded, the sheets' parts are linked with the board's footprints, and the board is
// the current document. The window's stroke font comes from font_folder (none when it
// is empty); false, after printing "no glyphs in <folder>", when a folder is named and
// holds none. End it with close_synthetic_project.
struct synthetic_project
{
    myGraphicsView* board = nullptr;
    synthetic_board_counts counts;
    QRect bounds; // the union of the board objects' bounds
};
bool build_synthetic_project(int sheets, int footprints, const QString& font_folder, synthetic_project* project);
// The documents closed and main_window deleted.
void close_synthetic_project();

// A project of n resistors, each with a ground test point (2n footprints): sheets of
// 250 resistors and their 250 test points, where pin 1 of every resistor and the pin of
// every test point hang on a chain of wires from the sheet's GND power symbol, and pin
// 2 of resistors 2k - 1 and 2k are wired together. The board holds the resistors two
// pads each, 0.2 inch apart on a square grid, with the round pad of the resistor's test
// point 0.1 inch below its pad 1 and joined to it by a bottom track, so that the GND net
// has 2n pads on n islands. Links, netlist and pad nets are as a netlist update leaves
// them, and the board is the current document. End it with close_synthetic_project.
// per_sheet resistors (and their test points) go on each sheet; with grounds set, every
// resistor also has a GND power symbol of its own wired to its pin 1.
bool build_test_point_project(int resistors, const QString& font_folder, synthetic_project* project,
                              int per_sheet = 250, bool grounds = false);

// A board document for the painting benchmarks: the layer tables and factory settings
// set, a scene and view made active, the synthetic board of n footprints inserted and
// every object bounded. Returns the union of the objects' bounds; the caller deletes
// the scene and the view.
QRect open_synthetic_board(int n, myGraphicsScene** scene, myGraphicsView** view,
                           synthetic_board_counts* counts);

// The project the save, open and output benchmarks write: build_synthetic_project of
// four sheets and the board of n footprints, drawn without plane sketches, under a
// plane over the whole board hatched in rows of the grid pitch that stop short of each
// column of footprints, as a fill around them leaves them (the plane is one attribute of
// megabytes in the design file). With show_window the window is shown at 1200 x 800;
// false as build_synthetic_project.
bool build_hatched_project(int footprints, const QString& font_folder, bool show_window,
                           synthetic_project* project);

// CPU time of this thread, and of the whole process (page faults included, on all its
// threads: a save compresses on a thread of its own), in milliseconds: what a run costs
// even while other programs crowd the cores, which wall time on a shared machine does
// not show.
double bench_thread_cpu_ms();
double bench_process_cpu_ms();
// The peak resident memory of this process so far (VmHWM), in KiB; -1 when unknown.
long bench_peak_memory_kib();
// The SHA-1 of the files' bytes one after the other, in hexadecimal, and their size;
// "missing" when one cannot be read.
QByteArray bench_files_sha1(const QStringList& paths, qint64* bytes);

// The samples of a benchmark's operations at one size, in milliseconds.
struct bench_figures
{
    std::map<std::string, std::vector<double>> samples;
    void add(const std::string& op, double ms) { samples[op].push_back(ms); }
};
// The medians by operation and size.
using bench_table = std::map<std::string, std::map<int, double>>;
// Prints "result <operation> <footprints> <median ms>" for every operation (the lines
// bench/compare_big_board_edits.sh reads) and files the medians in the table.
void report_bench_results(const bench_figures& figures, int footprints, bench_table& table);
// The table of medians, a column per size, each with its growth per doubling from the
// size before; "-" where an operation has no figure.
void print_bench_table(const bench_table& table, const std::vector<int>& sizes, int name_width);
// The rounds (argv[1], at least 1) and the sizes (argv[2], ...; the defaults when none).
void bench_rounds_and_sizes(int argc, char** argv, int& rounds, std::vector<int>& sizes,
                            const std::vector<int>& defaults);
// Every message box answers with its default button and every dialog is accepted at
// once: the commands alone are timed.
void answer_every_question();

// Median of the samples, in milliseconds.
inline double median_ms(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    if (n == 0) return 0.0;
    return n % 2 ? samples[n / 2] : 0.5 * (samples[n / 2 - 1] + samples[n / 2]);
}

inline double elapsed_ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}
