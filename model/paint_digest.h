// One number for everything a screen pass of a document reads: the objects it can
// reach (every field of their records, their points, texts and nodes), the document's
// layer flags, page and part being edited, the painting state, the settings, the colour
// and layer tables, the stroke font and the transformation. Two passes with the same
// digest paint the same pixels, so a view may keep its last picture and show it again
// while the digest stays; any change, even one that would paint nothing new, gives
// another digest. Fields that do not change the picture (a selection slot, the index's
// own link) count too: they only cost a repaint. Only what was written is read: never a
// record's padding.
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <vector>

class QSize;
class QTransform;
class scene_change_log;
struct paint_state;

class digest_sum
{
public:
    void add(quint64 v)
    {
        h_ ^= v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2);
        h_ *= 0xff51afd7ed558ccdull;
        h_ ^= h_ >> 32;
    }
    void add_bytes(const void* data, std::size_t size);
    quint64 value() const { return h_; }

private:
    quint64 h_ = 0xcbf29ce484222325ull;
};

// The live values of every document setting (model/settings_table.cpp).
void add_live_settings(digest_sum& sum);
// The glyphs of the installed stroke font (model/stroke_text.cpp).
quint64 stroke_font_digest();

// The digest of the screen pass of the state's document through the matrix onto a
// device of the given size; 0 without a document.
quint64 screen_pass_digest(const paint_state& state, const QTransform& matrix, const QSize& device);

// The same pass cut into square tiles of the device: one digest for what every tile's
// repaint reads alike (the transformation, tables, state, the document's fields, the
// objects that are drawn wherever they are on screen: ground planes, and terminals and
// records with no proper box) and one per tile for the objects and terminals whose
// drawing can reach into it, each in its painting order. An object counts in every tile
// its box comes near, by more than a repaint of that tile alone reaches out for what it
// draws; so where a tile's digest stays, a repaint of it paints the pixels it painted
// before. Objects and nodes count in list order in each tile, so that a change of the
// order in which two of them are drawn one over the other shows in the tiles they share.
struct screen_tiles
{
    static constexpr int size = 32; // pixels a side
    int columns = 0;
    int rows = 0;
    std::vector<quint64> sums; // row by row
    bool operator==(const screen_tiles& t) const
    {
        return columns == t.columns && rows == t.rows && sums == t.sums;
    }
    bool operator!=(const screen_tiles& t) const { return !(*this == t); }
};

// The digests of a whole pass made in this run (either form: each reads every record
// the pass can reach), for the tests that count what a repaint costs.
quint64 screen_pass_digests_made();

// What every tile reads alike but the objects and nodes: the transformation and device,
// the tables, settings, painting state and the document's own fields. Where it differs
// from the last repaint's, so does every digest of the pass (a zoom, a scroll, a
// setting); it costs no visit of the records. 0 where the pass cannot be cut.
quint64 screen_pass_head_digest(const paint_state& state, const QTransform& matrix, const QSize& device);

// The digest of what all tiles read alike, and the tiles' own; 0 where the pass cannot
// be cut (a drag, a project sheet's title block, no document), the tiles then empty.
quint64 screen_pass_tile_digests(const paint_state& state, const QTransform& matrix, const QSize& device,
                                 screen_tiles& tiles);

// The tiles of the device (screen_tiles::size pixels a side, row by row) that the
// changes of the scene's log from `from` on touch: each box a change names, before and
// after, counts in every tile its drawing can reach into, as the tile digests count an
// object there. False where a change places nothing (drawn everywhere) or the log no
// longer holds the changes since `from`: then the whole pass changed. marks holds a 1
// for each tile touched.
bool screen_tiles_changed(const scene_change_log& log, quint64 from, const QTransform& matrix,
                          const QSize& device, std::vector<quint8>& marks, int& columns, int& rows);
