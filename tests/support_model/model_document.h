// A design document built from model/ alone: its data and its scene, with no view and no
// main window, and a few builders to fill it. For the tests that link only the model
// library.
#pragma once

#include "model/component.h"
#include "model/document_data.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QString>

namespace ostrel_model_test {

class model_document
{
public:
    // A schematic sheet or a symbol file when schematic is set, else a board or a
    // footprint file.
    explicit model_document(bool schematic);
    ~model_document();
    model_document(const model_document&) = delete;
    model_document& operator=(const model_document&) = delete;

    document_data data;
    myGraphicsScene scene;

    // --- builders: each adds to the document's lists and the scene, linked as the
    // editing commands link ---
    node_data* node(int x, int y);
    object_data* object(quint8 kind, quint8 layer);
    object_data* wire(node_data* a, node_data* b, quint8 layer, double penwidth);
    myComponent* component(const QString& alias, const QString& ident, const QString& value);
    // A pad or via of the component (null: free) standing on the node, on layers from..to.
    object_data* pad(myComponent* owner, node_data* at, int number, int width, int height, int drill,
                     quint8 from, quint8 to);
    object_data* via(node_data* at, int diameter, int drill, quint8 from, quint8 to);
};

} // namespace ostrel_model_test
