// Library parts loaded as real components, with their objects, nodes and pins, into the
// hidden part preview (part_preview_view, part_preview_scene), without opening them as
// documents: for the library browser's picture, the footprint checks of the component
// dialogs and the footprints that the netlist update adds to the board.
//
// The preview holds the last part loaded until the next load empties it; the records
// are the preview's, except what an add_footprint command has taken over.
#pragma once

#include <QHash>
#include <QSize>
#include <QString>

class QLabel;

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
    friend bool load_part_file(const QString& path, quint8 type, bool schematic, part_file_cache* cache);
    struct part;
    QHash<QString, part*> parts;
};

// The size of the preview, and of the library browser's pictures of parts.
QSize part_preview_size();

// Replaces the preview's contents by the part in the file, read in import mode with the
// file type and the schematic flag given (a symbol needs a schematic preview, a
// footprint a board one). True when the file was read without error; an empty path
// only empties the preview. active_view, active_scene and file_type are the preview's
// for the load and always given back. With a cache, a file loaded before is not read
// again (see part_file_cache).
bool load_part_file(const QString& path, quint8 type, bool schematic, part_file_cache* cache = nullptr);

// The same, then the preview's rendering into the label (an empty picture when nothing
// was read); true when the file was read and the picture taken.
bool load_part_preview(const QString& path, QLabel* label, quint8 type, bool schematic);
