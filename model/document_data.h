// A document's design data: its name and kind, page, origin, layer flags, the components,
// nodes and selections, the scene of its objects and the title-block texts. The editor's
// view (editor/view.h) is a document_data with a window around it; what model/ computes
// from a document takes one of these.
#pragma once

#include "model/node_data.h"
#include "model/selection_list.h"

#include <QList>
#include <QString>

class myComponent;
class myGraphicsScene;
struct object_data;

// The kind of file open: 0 nothing, 1 project, 2 schematic symbol file, 3 footprint file.
enum file_type_code : quint8 { FILE_NONE = 0, FILE_PROJECT = 1, FILE_SYMBOL = 2, FILE_FOOTPRINT = 3 };

struct layer_flag_set
{
    quint8 visible = 1;    // screen pass
    quint8 printable = 1;  // print pass
    quint8 gerber = 0;     // Gerber output
};

struct document_data
{
    QString name;                 // tab text, the document's name in project files
    quint8 is_schematic = 0;      // schematic sheet or symbol file
    quint8 is_preview = 0;        // only the hidden part preview
    qint32 origin[2] = {0, 0};    // document origin; coordinates are shown relative to it
    qint32 page_width = 0;
    qint32 page_height = 0;
    layer_flag_set layer_flags[13];
    quint8 active_layer = 0;
    // A symbol or footprint file's one component: the part being edited.
    myComponent* library_component = nullptr;
    QList<myComponent*> components;
    QList<node_data*> nodes;
    selection_list<object_data> selected_objects;
    selection_list<myComponent> selected_components;
    QList<node_data*> selected_nodes;
    myGraphicsScene* scene = nullptr;
    object_data* title_texts[6] = {};  // organization, title, doc number, revision, date, page
};
