#include "editor/view.h"

#include "model/tables.h"
#include "editor/editor_host.h"
#include "editor/commands/component_index.h"
#include "editor/editor_state.h"
#include "editor/routing.h"
#include "model/clearance.h"
#include "model/component.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QLabel>

quint8 myGraphicsView::file_kind() const
{
    return host->file_kind();
}

namespace {
constexpr qint32 scene_limit = 2000000;
constexpr qint32 a4_landscape_width = 1169289;  // 297 mm
constexpr qint32 a4_landscape_height = 826770;  // 210 mm
}  // namespace

myGraphicsView::myGraphicsView(myGraphicsScene* scene_, QWidget* parent, bool schematic, const QString& name_,
                               editor_host* host_)
    : QGraphicsView(parent), host(host_)
{
    // The toolkit's scene of the view holds no items: it is what makes the view paint its
    // background and foreground (editor/view_paint.cpp). The document's objects are in
    // scene, the document's own.
    if (scene_) {
        auto* canvas = new QGraphicsScene(this);
        canvas->setItemIndexMethod(QGraphicsScene::NoIndex);
        setScene(canvas);
    }
    scene = scene_;
    // A step of any document's history ends the one the index of listed components
    // was built for.
    QObject::connect(&undo_stack, &QUndoStack::indexChanged, [] { commands::component_index::forget(); });
    // Whatever a step does, done, undone or redone, the view repaints after it; one whose
    // picture still stands only lays it down.
    QObject::connect(&undo_stack, &QUndoStack::indexChanged, this, [this] { viewport()->update(); });
    host->watch_undo_stack(undo_stack);

    middle_panning = 0;
    // The background fills every pixel of a repaint; the viewport's own fill under it
    // is laid by the repaint itself, and only where that background lets it show
    // (editor/view_paint.cpp). A view with no scene paints nothing and keeps the fill.
    if (scene_) viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Painting is aliased: pen widths are whole device pixels.
    setRenderHints(QPainter::RenderHints());
    setSceneRect(-scene_limit, -scene_limit, 2 * scene_limit, 2 * scene_limit);
    // Every change of scale keeps its own anchor point (editor/navigation.cpp); the
    // toolkit must not move the view behind its back.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    view_make_zoom_cursor();

    name = name_;
    is_schematic = schematic ? 1 : 0;
    is_preview = 0;
    page_width = a4_landscape_width;
    page_height = a4_landscape_height;

    if (is_schematic) {
        active_layer = LAYER_NORMAL;
    } else {
        active_layer = LAYER_COPPER_TOP;
        reset_clearance_settings();
    }

    if (file_kind() != FILE_PROJECT) {
        library_component = new myComponent;
        library_component->alias = QStringLiteral("U");
        library_component->name = QStringLiteral("U***");
        library_component->value = QStringLiteral("Value");
    }

    for (int layer = 0; layer < layer_count; ++layer) {
        layer_flags[layer].visible = 1;
        layer_flags[layer].printable = 1;
        // Boards send every layer but Help to the Gerber output until the layers
        // dialog says otherwise.
        layer_flags[layer].gerber = (!is_schematic && layer >= LAYER_BOARD && layer < LAYER_HELP) ? 1 : 0;
    }

    move_offset = QPoint(0, 0);
    dynamic_ratsnest.on = 0;
    ratsnest_dirty = 1;
    ground_plane_sketch_mode = 1;
    origin[0] = origin[1] = 0;
    setMouseTracking(true);

    if (is_schematic) {
        static const char* const captions[4] = {QT_TRANSLATE_NOOP("myGraphicsView", "Organization"),
                                                QT_TRANSLATE_NOOP("myGraphicsView", "Title"),
                                                QT_TRANSLATE_NOOP("myGraphicsView", "Doc. Num."),
                                                QT_TRANSLATE_NOOP("myGraphicsView", "Rev.")};
        for (int i = 0; i < 6; ++i) {
            object_data* t = new object_data(OBJ_TEXT);
            t->layerfrom = t->layerto = LAYER_FRAME;
            t->font_height = 10;
            t->bold = 0;
            t->italic = 0;
            t->textposition = POS_RIGHT;
            if (i < 4) t->text = QCoreApplication::translate("myGraphicsView", captions[i]);
            title_texts[i] = t;
        }
    }

    probe_wire = new object_data(OBJ_WIRE);

    ruler_label = new QLabel(this);
    ruler_label->hide();
    ruler_label->setMargin(5);
    ruler_label->setAutoFillBackground(true);
    ruler_label->setBackgroundRole(QPalette::ToolTipBase);
    ruler_label->setFrameStyle(QFrame::Box);
}

myGraphicsView::~myGraphicsView()
{
    route_index_close_for(this);
    commands::component_index::forget();
    qDeleteAll(nodes);
    nodes.clear();
    for (object_data*& t : title_texts) {
        delete t;
        t = nullptr;
    }
    delete probe_wire;
    probe_wire = nullptr;
    for (object_data** pending : {&pending_wire, &pending_polyline, &pending_polygon, &pending_shape}) {
        delete *pending;
        *pending = nullptr;
    }
    if (!components.contains(library_component)) delete library_component;
    library_component = nullptr;
    view_clear_components();
    // The undo stack's commands delete the records they hold; its signals must not
    // reach the main window about a view that is going away.
    undo_stack.blockSignals(true);
    undo_stack.clear();
}

void myGraphicsView::view_clear_components()
{
    qDeleteAll(components);
    components.clear();
    selected_objects.clear();
    selected_components.clear();
    selected_nodes.clear();
    nodes.clear();
}
