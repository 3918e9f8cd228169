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

class QSize;
class QTransform;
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
// The glyphs of the installed stroke font (model/text_cache.cpp).
quint64 stroke_font_digest();

// The digest of the screen pass of the state's document through the matrix onto a
// device of the given size; 0 without a document.
quint64 screen_pass_digest(const paint_state& state, const QTransform& matrix, const QSize& device);
