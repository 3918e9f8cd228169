#include "model/tables.h"
#include "editor/view.h"

#include <QPixmap>

QIcon myGraphicsView::layer_colour_icon(const myGraphicsView*, int layer, int size)
{
    if (layer < 0 || layer >= layer_count) return QIcon();
    // The box leaves two pixels around the swatch; a tiny box still gets one pixel.
    QPixmap swatch(qMax(1, size - 4), qMax(1, size - 4));
    swatch.fill(layer_table[layer].colour);
    return QIcon(swatch);
}
