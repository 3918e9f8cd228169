/*
 * Fills a test's main window with new documents and puts records, selections and undo steps into
 * its views. Each opening function sets the global file_type before it adds documents, then has
 * the window switch to that type and to document 0. The functions that add nodes, wires and
 * objects build them through a document_fixture on the view's own scene.
 */
#include "support/window_documents.h"

#include "support/fixtures.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"

#include <QTabWidget>
#include <QUndoCommand>

#include <utility>

namespace ostrel_test {

namespace {

// One swap serves both directions: with a page width of 100 and 12345 given, redo leaves 12345 in
// the view and 100 here, and undo exchanges them again.
class set_page_width : public QUndoCommand
{
public:
    set_page_width(myGraphicsView* view, qint32 width)
        : QUndoCommand(QStringLiteral("Page Width")), view_(view), width_(width)
    {
    }
    void redo() override { std::swap(view_->page_width, width_); }
    void undo() override { std::swap(view_->page_width, width_); }

private:
    myGraphicsView* view_;
    qint32 width_;
};

} // namespace

void open_project(win_main* window, const QList<int>& kinds)
{
    file_type = FILE_PROJECT;
    for (int kind : kinds) window->add_document(kind, window->default_document_name(kind));
    window->change_file_type(FILE_PROJECT);
    window->change_document(0);
    if (window->document_tabs) window->document_tabs->setUpdatesEnabled(true);
}

void open_symbol_file(win_main* window, int gates)
{
    file_type = FILE_SYMBOL;
    window->add_document(DOCUMENT_SCHEMATIC, QStringLiteral("Symbol"));
    window->part_count = gates;
    window->menu_part_update();
    window->change_file_type(FILE_SYMBOL);
    window->change_document(0);
    active_view->setUpdatesEnabled(true);
}

void open_footprint_file(win_main* window)
{
    file_type = FILE_FOOTPRINT;
    window->add_document(DOCUMENT_BOARD, QStringLiteral("Footprint"));
    window->change_file_type(FILE_FOOTPRINT);
    window->change_document(0);
    active_view->setUpdatesEnabled(true);
}

myGraphicsView* tab_view(win_main* window, int tab)
{
    // The cast is unchecked, so the tab must hold a graphic view.
    return static_cast<myGraphicsView*>(window->document_tabs->widget(tab));
}

// The builders of a document fixture that leaves the view to its window.
node_data* add_node(myGraphicsView* view, int x, int y)
{
    return document_fixture(view, view->scene).node(x, y);
}

object_data* add_wire(myGraphicsView* view, quint8 layer)
{
    document_fixture d(view, view->scene);
    node_data* a = d.node(0, 0);
    node_data* b = d.node(10000, 0);
    return d.wire(a, b, layer, 1000);
}

object_data* add_object(myGraphicsView* view, quint8 kind, quint8 layer)
{
    return document_fixture(view, view->scene).object(kind, layer);
}

myComponent* add_component(myGraphicsView* view, quint8 object_kind, quint8 layer)
{
    myComponent* c = new myComponent;
    c->alias = QStringLiteral("U");
    c->name = QStringLiteral("U1");
    c->partcount = 1;
    c->part = 1;
    // The object is first added to the view like a free one, then handed to the component.
    c->append_object(add_object(view, object_kind, layer));
    view->components.append(c);
    return c;
}

void select(myGraphicsView* view, object_data* object)
{
    // A selection is kept twice, as a flag on the record and as an entry in the view's list; the
    // two must agree.
    object->selected = 1;
    view->selected_objects.append(object);
}

void select(myGraphicsView* view, myComponent* component)
{
    component->selected = 1;
    view->selected_components.append(component);
}

void edit(myGraphicsView* view, qint32 width)
{
    // The stack takes ownership and runs redo at once, so the page width has changed on return.
    view->undo_stack.push(new set_page_width(view, width));
}

} // namespace ostrel_test
