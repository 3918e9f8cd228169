// The editor's clipboard and paste buffer (editor/clipboard.cpp, editor/paste_buffer.cpp):
// the guard of the commands that copy or remove a selection, the deep copies of records,
// and the hand-over between the clipboard and the paste buffer.
//
// Ownership: the clipboard and the paste buffer each own the records they list, and
// neither ever lists a record of the other or of a document. Copies go from the
// selection into the paste buffer, from there to the clipboard (moved, the buffer left
// empty), and from the clipboard back as fresh copies for each Paste. A drop hands the
// buffer's records to the undo commands; a cancel deletes them.
#pragma once

#include <QPoint>
#include <QString>

class myComponent;
class myGraphicsView;
class editor_host;
struct object_data;

// False when a selected object of the active view is an ident or value label. In a
// symbol or footprint file those labels are free objects of the part being edited,
// which the part can't do without.
bool selection_without_ident_value(const myGraphicsView* view);
// In a symbol or footprint file with an ident or value selected: the warning with the
// text (titled "Error") and true; the document and the selection stay as they are.
bool refuse_ident_or_value(myGraphicsView* view, const char* text);

// A copy of the object owned by owner (null: a free object). Its nodes are the clone
// links of the source's nodes (null where a node was not copied); a wire copy joins the
// wire lists of both, a terminal copy stands on its node1. Net, island, hatch lines and
// the selected, moving and marked flags are not copied.
object_data* object_clone(const myGraphicsView* view, object_data* obj, myComponent* owner);
// A copy of the component with copies of its objects; no devices and no link.
myComponent* component_clone(const myGraphicsView* view, myComponent* comp);

// The clipboard takes the paste buffer's records (the buffer is left empty; whatever the
// clipboard held before is deleted), and the clipboard's contents change.
void clipboard_from_paste();
// The paste buffer := fresh copies of the clipboard (the clipboard keeps its own).
void paste_from_clipboard(const myGraphicsView* view);
// Whether the clipboard holds objects or components copied from a document of the
// current file type and kind.
bool clipboard_fits_current_document(myGraphicsView* view);
// The clipboard emptied, its records deleted.
void clipboard_empty();
// What Copy and Cut keep: copies of the view's selection on the clipboard, which
// remembers the file type and document kind they came from.
void clipboard_take_selection(myGraphicsView* view);

// --- The floating paste buffer (editor/paste_buffer.cpp) ---
// Centre of the buffer: of the union of its free objects' display rectangles and its
// components' bounds.
QPoint paste_center();
// Translates the buffer to the offset (x, y) from where it stood when paste_position was
// last reset; reset starts from the buffer as it is.
void paste_move_to(const myGraphicsView* view, int x, int y, bool reset);
// The buffer's records deleted and the lists emptied (a placing that ends undropped).
void paste_discard();

// --- Numbering (editor/idents.cpp) ---
// The first component, free pin or partpin, or free pad of the paste buffer with the
// ident or number; null when there is none.
myComponent* paste_find_component(const QString& name);
object_data* paste_find_pin(qint32 number);
object_data* paste_find_pad(qint32 number);
// New idents for the buffer's parts in a project; new pin and pad numbers for its free
// pins, partpins and pads in a symbol or footprint file.
void paste_renumber(const myGraphicsView* view);
