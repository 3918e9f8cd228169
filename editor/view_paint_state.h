// What the painters are told of the editing around a document: the view, the kind of
// file open, the drag, the highlight, the selection colour, the view's tool and node
// edit, whether an operation runs, the paste buffer and the sheet's title block. Read
// at the moment of the call, for one picture.
#pragma once

#include "model/paint_state.h"

class myGraphicsView;

// The state of the view's document (null: of no document; the drag, highlight and
// operation still count, as for an object painted outside any view).
paint_state view_paint_state(myGraphicsView* view);

// The view's state and zoom for the pick test (null: a pick that hits nothing).
pick_view pick_view_of(myGraphicsView* view);
