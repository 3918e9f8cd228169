// A sheet of tiles for a person to look at: one of every kind of drawing object, painted
// by the object painter at two zooms, pads and vias in both pad modes, each tile
// captioned in the stroke font. Needs a QApplication and an installed stroke font.
#pragma once

#include <QImage>
#include <QRect>

#include <functional>

// Tiles in rows of five on a grey ground: the small zoom's panel, the large zoom's
// panel beside it and the caption below, on the document's background colour.
namespace gallery_layout {
constexpr int gap = 10;
constexpr int panel_small = 120;
constexpr int panel_large = 240;
constexpr int caption_height = 24;
constexpr int tile_width = gap + panel_small + gap + panel_large + gap;
constexpr int tile_height = gap + panel_large + gap + caption_height + gap;
// Within a tile.
constexpr QRect small_panel(gap, gap + (panel_large - panel_small) / 2, panel_small, panel_small);
constexpr QRect large_panel(gap + panel_small + gap, gap, panel_large, panel_large);
constexpr QRect caption(gap, gap + panel_large + gap, tile_width - 2 * gap, caption_height);
} // namespace gallery_layout

// Builds the documents it needs, paints them and deletes them again; the current
// document, file type and pad mode are as they were afterwards.
QImage paint_gallery();

class myGraphicsScene;
class QString;

// Builds the document of each tile in turn, current and in the tile's pad mode, and
// hands it with the box of its objects to visit before deleting it again.
void visit_gallery_documents(
    const std::function<void(const QString& caption, myGraphicsScene* scene, const QRect& content)>& visit);
