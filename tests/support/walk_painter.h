// The reference of every screen pass: the document painted by one straightforward walk,
// on the calling thread, of every object of the scene in its list order, layer by layer
// as the screen pass orders the layers, and of every node for the pads, vias, holes and
// junctions. Nothing is culled by bounds, nothing is asked of the spatial index, no
// picture, text layout or list is kept between calls. What the fast passes (the index
// pass, a repaint of part of the view, the bands, the kept picture) show must be exactly
// these pixels; a test compares them with this, never with one another.
#pragma once

class QImage;
class QPainter;
class QTransform;
struct paint_state;

namespace ostrel_test {

// The screen pass of the state's document through the matrix, with the painter's own
// world transformation off, onto the painter's whole viewport (the painter's clip, if
// any, holds).
void walk_document(QPainter* painter, const QTransform* matrix, const paint_state& state);

// How many pixels of two pictures of one size differ (their formats aside); all of
// them when the sizes do.
int pixels_apart(const QImage& a, const QImage& b);

// While one is alive, every document view paints its document through walk_document
// and keeps no picture: a grab then gives the view's reference picture, its background
// and overlays painted by the view itself.
class views_paint_by_walk
{
public:
    views_paint_by_walk();
    ~views_paint_by_walk();
    views_paint_by_walk(const views_paint_by_walk&) = delete;
    views_paint_by_walk& operator=(const views_paint_by_walk&) = delete;

private:
    bool was_kept_;
};

} // namespace ostrel_test
