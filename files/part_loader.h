// Library parts loaded as real components, with their objects, nodes and pins, into the
// hidden part preview (part_preview_view, part_preview_scene), without opening them as
// documents: for the library browser's picture, the footprint checks of the component
// dialogs and the footprints that the netlist update adds to the board.
//
// The preview holds the last part loaded until the next load empties it; the records
// are the preview's, except what an add_footprint command has taken over.
#pragma once

#include <QSize>
#include <QString>

class QLabel;

// The size of the preview, and of the library browser's pictures of parts.
QSize part_preview_size();

// Replaces the preview's contents by the part in the file, read in import mode with the
// file type and the schematic flag given (a symbol needs a schematic preview, a
// footprint a board one). True when the file was read without error; an empty path
// only empties the preview. active_view, active_scene and file_type are the preview's
// for the load and always given back.
bool load_part_file(const QString& path, quint8 type, bool schematic);

// The same, then the preview's rendering into the label (an empty picture when nothing
// was read); true when the file was read and the picture taken.
bool load_part_preview(const QString& path, QLabel* label, quint8 type, bool schematic);
