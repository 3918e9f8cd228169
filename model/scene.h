// The objects of one graphic document, owned, in descending order of layerfrom
// (Help first, Normal last), objects of one layer in the order they came to it (by
// insertion, or by a change of their layers).
#pragma once

#include "model/object_data.h"
#include "model/scene_changes.h"
#include "model/scene_index.h"

#include <QRect>
#include <QVector>

#include <array>
#include <functional>
#include <vector>

class QIcon;
class QImage;
class QPainter;
class QSize;
class QTransform;
struct document_data;
struct paint_state;

// Where an object stood in the list before a change of its layers moved it: its layer
// and its rank among that layer's objects. Kept by the undo command of the change.
struct scene_place
{
    quint8 layer = 0;    // the layerfrom it had
    quint8 moved_to = 0; // the layerfrom it was given
    int rank = -1;       // -1: the change did not move it
};

class myGraphicsScene
{
public:
    myGraphicsScene();
    ~myGraphicsScene();

    myGraphicsScene(const myGraphicsScene&) = delete;
    myGraphicsScene& operator=(const myGraphicsScene&) = delete;

    // The document's objects in layer order. The list is rebuilt after a change, so a
    // caller that inserts or removes while it walks the list walks a copy.
    const QVector<object_data*>& objects() const;
    int object_count() const { return count_; }

    // Per layer, the position in objects() of the first and last object whose
    // layerfrom is that layer (pads and vias excepted), -1 / -2 when none; filled by
    // the drawing pass.
    qint32 first_index[13];
    qint32 last_index[13];

    // Inserts before the first object of a lower layer: the list stays in order.
    void insert_object(object_data* object);
    // Removes every occurrence without deleting the object; the number removed.
    int remove_object(object_data* object);
    // --- Places for undo (model/scene_places.cpp) ---
    // An undo command that takes an object out puts it back exactly where it stood, so
    // that a document whose commands are all undone draws and saves as it did. The place
    // is the position among the objects of the object's layer; -1 when it was not there.
    // The object stands in the list once, as the editing commands keep it: the search
    // runs from the end of its layer, where the latest commands' records are.
    int take_object(object_data* object);
    // Back at a place take_object gave; at the end of its layer for -1 or a place past it.
    void put_object(object_data* object, int place);
    // Many at once, with exactly the results of take_object for each in turn (the
    // places) and of put_object for each in turn, in the order given: one pass over the
    // layers they touch, however many there are. Undoing takes puts the objects back
    // in the reverse order with their places.
    QVector<int> take_objects(const QVector<object_data*>& objects);
    void put_objects(const QVector<object_data*>& objects, const QVector<int>& places);
    // Deletes every object and empties the list.
    void clear_objects();

    // A property change has just given the object another layerfrom in place
    // (old_layerfrom is the one it had). The object moves behind the objects of its new
    // layer, where an insertion would have put it, so that every walk of the list finds
    // it among its layer's objects; the place it left is given back for the undo. An
    // unchanged layerfrom moves nothing.
    scene_place object_layers_changed(object_data* object, quint8 old_layerfrom);
    // The undo of that change, called once the object's own fields are back: it returns
    // to exactly the place it left, so the list (and a file written from it) is as it
    // was before the change.
    void object_layers_restored(object_data* object, const scene_place& place);

    // The objects whose bounds meet r, in list order (an object listed twice twice),
    // with those the spatial index offers to every look-up (model/scene_index.h), when
    // the index holds at most `limit` candidates for r; false otherwise, when walking
    // the whole list is the cheaper way. Bounds are as the last update_bounds left them.
    bool objects_meeting(const QRect& r, int limit, QVector<object_data*>& out) const;
    // The same, with the objects of `also` that this scene lists among them, once each.
    bool objects_meeting(const QRect& r, const QVector<object_data*>& also, int limit,
                         QVector<object_data*>& out) const;
    const scene_index& spatial_index() const { return index_; }
    // That many of the objects' bounds are about to change: where it is most of them, the
    // index files them all again once, when the refiling ends; whether it began
    // (scene_index::begin_refiling_for).
    bool begin_refiling_for(qint64 changing) { return index_.begin_refiling_for(changing, index_.size()); }
    void end_refiling() { index_.end_refiling(); }
    // What changed in the drawing of the scene's objects (model/scene_changes.h). The
    // passes that draw the objects' nodes read what the log does not hold: a reader that
    // keeps a picture of them also keeps what they read.
    const scene_change_log& changes() const { return changes_; }

    // --- Drawing passes (model/scene_painter.cpp) ---
    // Both passes paint the state's document (nothing without one) with the painter's
    // own world transformation off, every point mapped through the matrix (scene to
    // device pixels).
    void index_layers();
    void draw_layer(QPainter* painter, const QTransform* matrix, const paint_state& state, const QRect& clip,
                    bool skip_selected, quint8 layer);
    // The screen: visible layers, selection and paste buffer; the copper layers
    // composited when pads are outlines. A repaint of part of the view names the scene
    // area it exposes: what lies wholly farther than a few pixels from it is left out,
    // for none of its pixels would show.
    void draw_document(QPainter* painter, const QTransform* matrix, const paint_state& state,
                       const QRect* exposed = nullptr);
    // The screen pass onto an image, in horizontal bands painted at once on several
    // threads when the image and the document allow it, else in one: the same pixels
    // either way. prepare sets up each painter of the image (the world transformation,
    // the hints) as the single painter would be set up; it runs on any of the threads.
    void draw_document_in_bands(QImage* image, const std::function<void(QPainter*)>& prepare,
                                const QTransform* matrix, const paint_state& state);
    // How many threads paint the pass of the state's document onto an image of the
    // size: 1 for a schematic, a drag or a running operation, or a low image.
    int band_threads(const paint_state& state, const QSize& size) const;
    // The threads that paint bands, this one among them; 1 paints every pass on this one.
    static int painting_threads;
    // The fewest objects and terminals a view must show to be painted in bands. Fewer
    // are painted sooner by one thread than the threads could share them out, and each
    // thread would make for itself the stroke shapes of a new zoom that one thread makes
    // once. Tests set 0.
    static int objects_for_bands;
    // How many objects and terminals the last pass of the whole of a view or page of
    // this scene listed.
    int listed_by_last_pass = 0;
    // Whether the passes find what they draw through the spatial index; off, they visit
    // every object, as the reference pictures in the tests are made.
    static bool painting_uses_index;
    // Whether an object smaller than a pixel each way is drawn as the one pixel at its
    // centre on screen; off, it is drawn in full.
    static bool small_objects_as_dots;
    // A printed page: printable layers in their own colours, solid pads, white holes.
    void draw_print(QPainter* painter, const QTransform* matrix, const paint_state& state);

private:
    // The screen pass over the lists of the current pass (model/scene_painter.cpp).
    void paint_screen_pass(QPainter* painter, const QTransform* matrix, const paint_state& state,
                           const QRect& clip);

    // One run per layer value; the flat list is their concatenation from the highest
    // layer down, so an insertion costs the same wherever it lands.
    std::array<std::vector<object_data*>, 256> runs_;
    int count_ = 0;
    scene_change_log changes_; // before the index, which tells it
    scene_index index_;
    mutable QVector<object_data*> flat_;
    mutable bool flat_valid_ = true;
    // Whether every held object's place in the index follows its place in its run: the
    // ranks of a run rise along it, with room between them, so that taking an object
    // out leaves the others' ranks right and one put in between two takes a rank
    // between theirs. A run is ranked again only when no room is left where an object
    // goes in; other changes of the runs clear it.
    mutable bool ranks_valid_ = false;
    void list_changed()
    {
        flat_valid_ = false;
        ranks_valid_ = false;
    }
    // Every object's place into the index.
    void rank_objects() const;
    // The ranks of one run given again, evenly spread.
    void rank_run(quint8 layer) const;
    // The object just put at `at` in the run of the layer takes a rank between its
    // neighbours'; the other objects keep theirs where there is room.
    void rank_put(quint8 layer, size_t at) const;
};

// --- Terminals, drill holes and junctions of the drawing passes (model/scene_painter.cpp) ---
// The pads and vias of the state's document on screen, in their terminal colours (a
// marked one lighter while nets are highlighted); the selected ones left out when asked.
void paint_terminals(const paint_state& state, QPainter* painter, const QTransform* matrix,
                     bool skip_selected);
// Those of them on the copper layer, in the layer's colour.
void paint_layer_pads(const paint_state& state, QPainter* painter, const QTransform* matrix,
                      bool skip_selected, quint8 layer);
// The holes of through pads and vias, in the board background colour, while pads are filled.
void paint_drill_holes(const paint_state& state, QPainter* painter, const QTransform* matrix);
// The junction dots and dangling-end crosses of a schematic's nodes, in the Normal colour.
void paint_junctions(const document_data& document, QPainter* painter, const QTransform* matrix);
// A square of size - 4 pixels in the layer's colour, for layer lists.
QIcon layer_colour_icon(int layer, int size);
