// What the painters need to know of the editing around the document they paint: the
// document, the kind of file, the drag, the highlight, the running tool and the paste
// buffer. The caller fills one for each picture (the view for its repaint, the print
// dialog for its pages, a test for its image) and hands it to the passes and to
// object_data::paint; the painters read nothing else of the editor or the window.
//
// Also here: the pen and brush every object is painted with, and the copper layers'
// scratch image. They are painting scratch, each thread's own, not editing state.
#pragma once

#include "model/tool_codes.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPoint>
#include <QTransform>
#include <QVector>

#include <functional>

class QPainter;
class myComponent;
struct document_data;
struct object_data;

struct paint_state
{
    // The document painted: its kind, layer flags and nodes, and in a symbol file the
    // part being edited. Null: the objects are painted for no document (the passes then
    // draw nothing, an object draws as outside any editing).
    const document_data* document = nullptr;
    quint8 file_kind = 0;                  // FILE_NONE .. FILE_FOOTPRINT
    QPoint move_offset;                    // of the drag in progress: moving objects are drawn shifted
    bool net_highlight = false;            // marked objects are painted lighter
    QColor selection_colour;               // selected objects and the paste buffer
    quint8 tool_mode = TOOL_SELECT;        // the document's running tool
    qint32 edit_vertex = 0;                // the vertex of the node edit
    bool ground_plane_sketch_mode = false; // planes drawn as their dotted outline only
    bool operation_in_progress = false;    // a drag, a drawing or a floating paste is on
    // Every object of the document flagged as moving, when the caller keeps that list
    // (a drag of the selection); null: not known. A drag's repaint then looks for what
    // moves in the list rather than across the whole area it sweeps.
    const QVector<object_data*>* moving_objects = nullptr;
    // The paste buffer, drawn in the selection colour while the Add tool's operation
    // runs; null: none.
    const QList<myComponent*>* paste_components = nullptr;
    const QList<object_data*>* paste_objects = nullptr;
    // Paints the frame and title block of a project's schematic sheet, through the
    // matrix with the painter's world transformation on; empty: the sheet has none.
    std::function<void(QPainter*, const QTransform*)> title_block;
};

// What the pick test needs of a view: the state its objects are painted with (its
// document, whose layer flags say what can be hit, and the kind of file) and its zoom,
// at which an object is drawn around the point to see whether it touches it.
struct pick_view
{
    paint_state state; // no document: nothing is hit
    QTransform zoom;   // the view's transform; only its scale counts
};

// No document, no drag, no tool: how an object is painted outside any editing.
extern const paint_state idle_paint_state;

// The one pen and brush through which every object is painted; callers set the colour,
// the object painter sets width, style and whether the brush is used.
extern thread_local QPen paint_pen;
extern thread_local QBrush paint_brush;
// No pen and no brush of this thread's own. The toolkit's Qt::NoPen and Qt::NoBrush are
// one shared record for every thread, whose count each use changes: threads that paint
// at once would wait on each other for it.
extern thread_local const QPen no_pen;
extern thread_local const QBrush no_brush;
// Scratch image of the viewport's size for compositing copper layers.
extern thread_local QImage copper_image;
// The pixel rows of the band of a view this thread paints, or null outside a band: what
// lies wholly beyond them, whatever the pass draws, lights nothing the band keeps.
extern thread_local QRect painting_band_rows;
