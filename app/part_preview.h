// The hidden part preview (part_preview_view, part_preview_scene): library parts are
// loaded into it as real components, without opening them as documents, for the
// library browser's picture, the footprint checks of the component dialogs and the
// footprints that the netlist update adds to the board.
#pragma once

#include "files/part_loader.h"

#include <QString>

class QLabel;
class editor_host;

// The host the part preview's view is built with (app/part_preview.cpp).
editor_host* part_preview_host();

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
