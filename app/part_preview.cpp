// The part preview: the current-document globals pointed at the hidden preview for the
// duration of one load, so that the editor's operations that the reader's target calls
// (fitting the view, placing a gate) work on it.
#include "app/part_preview.h"

#include "app/globals.h"
#include "app/win_main_read_target.h"
#include "editor/view.h"
#include "model/scene.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

namespace {

// Nothing in the preview. Its nodes are the preview's own: what an add_footprint command
// took over is no longer in its lists.
void empty_preview()
{
    part_preview_scene->clear_objects();
    qDeleteAll(part_preview_view->nodes);
    part_preview_view->view_clear_components();
}

// The current-document globals switched to the preview while alive, and given back
// however the load ends.
class preview_current
{
public:
    preview_current(quint8 type, bool schematic) : view_(active_view), scene_(active_scene), type_(file_type)
    {
        active_view = part_preview_view;
        active_scene = part_preview_scene;
        file_type = type;
        part_preview_view->is_schematic = schematic ? 1 : 0;
        part_preview_view->setUpdatesEnabled(false);
        // A view that was never shown has not laid its viewport out yet; the reader fits
        // the part to the viewport, so it must have its size before the load.
        if (part_preview_view->testAttribute(Qt::WA_PendingResizeEvent)) {
            QResizeEvent resized(part_preview_view->size(), QSize());
            QCoreApplication::sendEvent(part_preview_view, &resized);
            part_preview_view->setAttribute(Qt::WA_PendingResizeEvent, false);
        }
        // Each load starts from an empty preview.
        empty_preview();
    }
    ~preview_current()
    {
        active_view = view_;
        active_scene = scene_;
        file_type = type_;
    }
    preview_current(const preview_current&) = delete;
    preview_current& operator=(const preview_current&) = delete;

private:
    myGraphicsView* view_;
    myGraphicsScene* scene_;
    quint8 type_;
};

} // namespace

bool load_part_file(const QString& path, quint8 type, bool schematic, part_file_cache* cache)
{
    if (!part_preview_view || !part_preview_scene) return false;
    const preview_current current(type, schematic);
    if (path.isEmpty()) return false;
    if (read_part_file(path, window_target(), cache)) return true;
    // A refused part leaves nothing behind, as a refused file leaves no document open:
    // the reader stops at the fault with what it had read before still in the preview.
    empty_preview();
    return false;
}

bool load_part_preview(const QString& path, QLabel* label, quint8 type, bool schematic)
{
    if (!part_preview_view || !part_preview_scene) return false;
    const preview_current current(type, schematic);
    const bool loaded = !path.isEmpty() && read_part_file(path, window_target());
    if (!loaded) empty_preview();
    part_preview_view->setUpdatesEnabled(true);
    // The hidden view renders what it would paint at its size into the picture.
    const QPixmap picture = loaded ? part_preview_view->viewport()->grab() : QPixmap();
    if (label) label->setPixmap(picture);
    return loaded && !picture.isNull();
}
