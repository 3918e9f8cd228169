// What the command tests need around a document: the part preview without a main
// window, documents known to each other (for the gate and footprint links), a selection
// made the way the editor makes it, and a project's documents saved to bytes.
#pragma once

#include "support/fixtures.h"

#include <QByteArray>
#include <QList>
#include <QString>

class myComponent;
class myGraphicsView;
class win_main;

namespace ostrel_test {

// While alive, part_preview_view and part_preview_scene exist (made here when no main
// window made them); whatever is left in the preview goes with the fixture.
class part_preview_fixture
{
public:
    part_preview_fixture();
    ~part_preview_fixture();
    part_preview_fixture(const part_preview_fixture&) = delete;
    part_preview_fixture& operator=(const part_preview_fixture&) = delete;

private:
    bool made = false;
};

// A footprint of two pads, an ident and a value in the part preview, as the part loader
// leaves one: a component with its objects in the preview scene, its pad nodes in the
// preview's node list.
myComponent* load_two_pad_footprint();
// A library footprint file read into the part preview by the file reader.
bool load_footprint_file(const QString& path);

// While alive, the views are the documents of the open file as far as the commands can
// tell (graphic_views, schematic_views, board_view), so that links across them count.
class registered_documents
{
public:
    explicit registered_documents(const QList<myGraphicsView*>& views);
    ~registered_documents();
    registered_documents(const registered_documents&) = delete;
    registered_documents& operator=(const registered_documents&) = delete;
};

// The selection made the way the editor makes it, on the view (made active): set_selected
// of objects and components, then the nodes that move with them in selected_nodes: the
// ends of selected wires and the nodes of selected terminals, each once.
void select_objects(myGraphicsView* view, const QList<object_data*>& objects,
                    const QList<myComponent*>& components = {});
void collect_selected_nodes(myGraphicsView* view);

// The open file (a project, a symbol or a footprint) written by the file writer into a
// file of the work directory, and its bytes; a save's date refresh of the title blocks
// is put back afterwards, so that saving is no edit.
QByteArray project_bytes(const QString& file_name);

} // namespace ostrel_test
