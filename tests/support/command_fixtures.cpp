/*
 * Sets up the global state that the editor's commands read, and clears or puts it back afterwards.
 * Both footprint loaders work on part_preview_view and part_preview_scene, so a
 * part_preview_fixture, or a main window's own preview, must exist first. select_objects leaves
 * its view active for the command that follows. project_bytes looks for title block dates in
 * schematic_views, so a schematic must be registered there for its date to be put back.
 */
#include "support/command_fixtures.h"

#include "support/file_contents.h"
#include "support/test_main.h"

#include "app/file_saving.h"
#include "app/globals.h"
#include "app/win_main_read_target.h"
#include "model/tables.h"
#include "editor/view.h"
#include "files/xml_reader.h"
#include "model/scene.h"
#include "app/editor_host_of_program.h"
#include "app/part_preview.h"

#include <QDir>
#include <QSet>

namespace ostrel_test {

part_preview_fixture::part_preview_fixture()
{
    // A preview that exists already is borrowed: made stays false, and the destructor then empties
    // the preview without deleting it.
    if (part_preview_view) return;
    // The preview is built as a schematic view before any file is open.
    const quint8 type = file_type;
    file_type = FILE_PROJECT;
    part_preview_scene = new myGraphicsScene;
    part_preview_view = new myGraphicsView(part_preview_scene, nullptr, true, QString(), part_preview_host());
    part_preview_view->is_preview = 1;
    file_type = type;
    made = true;
}

part_preview_fixture::~part_preview_fixture()
{
    // Whatever a test left in the preview goes with it, as with its next load.
    part_preview_scene->clear_objects();
    qDeleteAll(part_preview_view->nodes);
    part_preview_view->view_clear_components();
    if (!made) return;
    // The active pointers are dropped before the deletes, or later code would follow them into
    // freed memory.
    if (active_view == part_preview_view) active_view = nullptr;
    if (active_scene == part_preview_scene) active_scene = nullptr;
    delete part_preview_scene;
    delete part_preview_view;
    part_preview_scene = nullptr;
    part_preview_view = nullptr;
}

myComponent* load_two_pad_footprint()
{
    document_fixture preview(part_preview_view, part_preview_scene);
    myComponent* footprint = new myComponent;
    footprint->alias = QStringLiteral("R");
    footprint->name = QStringLiteral("R***");
    footprint->value = QStringLiteral("0805");
    footprint->partcount = 1;
    footprint->part = 1;
    part_preview_view->components.append(footprint);
    preview.pad(footprint, preview.node(-4000, 0), 1, 5000, 6000, 0, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 1);
    preview.pad(footprint, preview.node(4000, 0), 2, 5000, 6000, 0, LAYER_COPPER_TOP, LAYER_COPPER_TOP, 1);
    for (quint8 kind : {quint8(OBJ_IDENT), quint8(OBJ_VALUE)}) {
        object_data* label = preview.object(kind, LAYER_SILK_TOP);
        // The ident goes above the pads at y -6000 and the value below at y 6000, both starting at
        // the x of pad 1.
        label->point1 = QPoint(-4000, kind == OBJ_IDENT ? -6000 : 6000);
        label->font_height = 8;
        label->textposition = POS_RIGHT;
        footprint->append_object(label);
    }
    return footprint;
}

bool load_footprint_file(const QString& path)
{
    myGraphicsView* const view = active_view;
    myGraphicsScene* const scene = active_scene;
    // The globals are switched to the preview for the load and put back whether or not it
    // succeeds, because the result is held in loaded until then.
    active_view = part_preview_view;
    active_scene = part_preview_scene;
    part_preview_view->is_schematic = 0;
    const bool loaded = xml_sax_handler(window_target()).load(path, true);
    part_preview_view->is_schematic = 1;
    active_view = view;
    active_scene = scene;
    return loaded;
}

registered_documents::registered_documents(const QList<myGraphicsView*>& views)
{
    // The last view that is not schematic becomes board_view, so pass one board at most.
    for (myGraphicsView* v : views) {
        graphic_views.append(v);
        if (v->is_schematic)
            schematic_views.append(v);
        else
            board_view = v;
    }
}

registered_documents::~registered_documents()
{
    // The lists are emptied rather than returned to an earlier state, so two of these objects
    // can't be nested.
    graphic_views.clear();
    schematic_views.clear();
    board_view = nullptr;
}

void select_objects(myGraphicsView* view, const QList<object_data*>& objects,
                    const QList<myComponent*>& components)
{
    // The view becomes active first, because set_selected is handed active_view below.
    active_view = view;
    active_scene = view->scene;
    for (object_data* o : objects) o->set_selected(1, active_view);
    for (myComponent* c : components) c->set_selected(1, active_view);
    collect_selected_nodes(view);
}

void collect_selected_nodes(myGraphicsView* view)
{
    view->view_collect_selected_nodes();
}

QByteArray project_bytes(const QString& file_name)
{
    struct date_text
    {
        myGraphicsView* view;
        QString text;
    };
    // The date texts are copied before the save, while they still hold their old values.
    QList<date_text> dates;
    for (myGraphicsView* v : schematic_views)
        if (v->title_texts[4]) dates.append({v, v->title_texts[4]->text});
    const QString path = QDir(work_directory()).filePath(file_name);
    if (!save_design_file(path, file_type, version_string)) return QByteArray();
    myGraphicsView* const view = active_view;
    myGraphicsScene* const scene = active_scene;
    for (const date_text& d : dates) {
        // Each view is made active in turn, since the bounds of its date text are worked out again
        // for active_view.
        active_view = d.view;
        active_scene = d.view->scene;
        d.view->title_texts[4]->text = d.text;
        d.view->title_texts[4]->update_bounds(active_view, file_type);
    }
    active_view = view;
    active_scene = scene;
    return file_bytes(path);
}

} // namespace ostrel_test
