// Files opened in a test window the way the file commands open them: the file type
// first, then the documents, then the window switched to the file type and to its
// first document. And a few records and edits put straight into a window's document.
#pragma once

#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"

#include <QList>
#include <QString>

class myGraphicsView;
class win_main;

namespace ostrel_test {

// A project with one document per kind (model/document_kind.h), named as a new document
// is named; the first document is current and the tabs paint.
void open_project(win_main* window, const QList<int>& kinds);
// A symbol file with that many gates, and a footprint file.
void open_symbol_file(win_main* window, int gates);
void open_footprint_file(win_main* window);

// The view of a project's tab.
myGraphicsView* tab_view(win_main* window, int tab);

// Records put straight into a view's lists and scene, linked as the commands link them.
node_data* add_node(myGraphicsView* view, int x, int y);
object_data* add_wire(myGraphicsView* view, quint8 layer);
object_data* add_object(myGraphicsView* view, quint8 kind, quint8 layer);
// A component owning one object of the given kind.
myComponent* add_component(myGraphicsView* view, quint8 object_kind, quint8 layer);
// Selects the object or component as the editor does.
void select(myGraphicsView* view, object_data* object);
void select(myGraphicsView* view, myComponent* component);

// A real undo command on the view's page width pushed onto its undo stack: enough for
// the histories and the modified marks.
void edit(myGraphicsView* view, qint32 width = 12345);

} // namespace ostrel_test
