// Library parts read as real components, with their objects, nodes and pins, into the
// current document of a read target, without opening them as documents. The program
// reads them into its hidden part preview (app/part_preview.h): for the library
// browser's picture, the footprint checks of the component dialogs and the footprints
// that the netlist update adds to the board.
//
// The preview holds the last part loaded until the next load empties it; the records
// are the preview's, except what an add_footprint command has taken over.
#pragma once

#include <QHash>
#include <QSize>
#include <QString>

class read_target;

// The part files loaded so far, for a caller that loads one file for many parts (the
// netlist update): each is read and parsed once. The records a file gave are kept, and
// its next loads put copies of them into the preview, field for field what reading it
// again gives. A file that did not load is loaded again each time, from the text kept
// when it was read, with the reader's messages each time. The cache owns what it keeps
// and lives as long as its caller's operation.
class part_file_cache
{
public:
    part_file_cache() = default;
    ~part_file_cache();
    part_file_cache(const part_file_cache&) = delete;
    part_file_cache& operator=(const part_file_cache&) = delete;

private:
    friend bool read_part_file(const QString& path, read_target& target, part_file_cache* cache);
    struct part;
    QHash<QString, part*> parts;
};

// The size of the preview, and of the library browser's pictures of parts.
QSize part_preview_size();

// Reads the part in the file in import mode into the target's current document, which
// the caller has emptied and made a schematic for a symbol, a board for a footprint.
// True when the file was read without error. With a cache, a file loaded before with
// the same file kind (the target's) and the same kind of document is not read again
// (see part_file_cache).
bool read_part_file(const QString& path, read_target& target, part_file_cache* cache = nullptr);
