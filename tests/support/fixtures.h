// Small builders for test fixtures: a headless main window, one document without a
// main window, and a few lines per sheet or board to fill it.
#pragma once

#include "model/component.h"
#include "model/node_data.h"
#include "model/object_data.h"

#include <QString>

class myGraphicsScene;
class myGraphicsView;
class win_main;

namespace ostrel_test {

// The program-wide state back to how start-up leaves it: factory settings in the live
// globals, labelled tables, nothing open, a clean editor state.
void reset_program_state();
// No file open or opened before: the current path and name and the recent files empty.
void forget_open_files();

struct live_counts
{
    long objects = 0;
    long nodes = 0;
    long components = 0;
    bool operator==(const live_counts& o) const
    {
        return objects == o.objects && nodes == o.nodes && components == o.components;
    }
};
live_counts live_now();
char* toString(const live_counts& c);  // for QCOMPARE

// Path of a file in the build's artifact folder (screenshots and galleries for people
// to look at); the folder is created.
QString artifact_path(const QString& file_name);
// Path of a file below the source tree.
QString source_path(const QString& relative);

// A main window built headless (never shown) and made main_window while alive.
class test_window
{
public:
    test_window();
    ~test_window();
    test_window(const test_window&) = delete;
    test_window& operator=(const test_window&) = delete;

    win_main* operator->() const { return window; }
    win_main* window = nullptr;
};

// One graphic document built without the main window's document list: a scene and its
// view, made active_view / active_scene while alive (scene deleted first, as the main
// window does).
class document_fixture
{
public:
    enum kind { SHEET, BOARD, SYMBOL_FILE, FOOTPRINT_FILE };
    explicit document_fixture(kind k, const QString& name = QString());
    // Builds into a document that someone else owns (one made by the main window's
    // add_document); the destructor then deletes nothing.
    document_fixture(myGraphicsView* existing_view, myGraphicsScene* existing_scene);
    ~document_fixture();
    document_fixture(const document_fixture&) = delete;
    document_fixture& operator=(const document_fixture&) = delete;

    void make_active();

    myGraphicsScene* scene = nullptr;
    myGraphicsView* view = nullptr;
    bool owned = true;

    // --- builders: each adds to the view's lists and the scene, linked as commands link ---
    node_data* node(int x, int y);
    // A free object of the kind on the layer, inserted into the scene.
    object_data* object(quint8 kind, quint8 layer);
    object_data* wire(node_data* a, node_data* b, quint8 layer, double penwidth);
    object_data* text(int x, int y, const QString& text, quint8 layer, qint8 font_height = 10);
    myComponent* component(const QString& alias, const QString& ident, const QString& value);
    // A pin of the component standing on the node.
    object_data* pin(myComponent* owner, node_data* at, int number, const QString& name = QString(),
                     char direction = 'R');
    object_data* pad(myComponent* owner, node_data* at, int number, int width, int height, int drill,
                     quint8 from = 7, quint8 to = 8, qint8 shape = 0);
    object_data* via(node_data* at, int diameter, int drill, quint8 from = 7, quint8 to = 8);
    // A port or power symbol with the name, standing on the node.
    object_data* terminal(quint8 kind, node_data* at, const QString& name);
};

// The view shown on screen at 800 x 600 pixels, back when the window system has exposed it.
void show_view(myGraphicsView* view);

// A symbol U1 with two pins on n1 (0, 0) and n2 (0, 20000), a rectangle for a body,
// and a wire from each pin to a free end on the left.
struct symbol_with_wires
{
    myComponent* u1;
    node_data* n1;
    node_data* n2;
    node_data* a;
    node_data* b;
    object_data* to_a;
    object_data* to_b;
};

symbol_with_wires add_symbol_with_wires(document_fixture& doc);

}  // namespace ostrel_test
