/*
 * Shows the board layers as a table, one row each with colour and name, and lets clicks change the
 * layer settings of the current view. The mode letter decides which icon columns stand beside the
 * name: active and visible for V, printable for P, gerber for G. fill builds the rows and records
 * in row_layer which layer each one stands for; a mouse press finds the row and column and calls
 * the matching method, which changes both the view's data and the icon. fill has to run before
 * clicks and measurements make sense, and again when the mode letter changes.
 */
#include "dialogs/my_layers.h"

#include "dialogs/dialog_host.h"
#include "editor/view.h"
#include "model/tables.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScreen>

namespace {

// Bounds both the rows that fill creates and the index into row_layer; rows_extent measures the
// last of these rows.
constexpr int board_rows = 10;
constexpr int icon_column_width = 30; // pixels
constexpr int swatch_box = 20;        // pixels: a 16 x 16 swatch inside

const char* const pen_icon = "pen.png";
const char* const eye_icon = "eye.png";
const char* const printer_icon = "printer.png";
const char* const cog_icon = "cog.png";

// Number of icon columns after the name column. An unknown letter gives -1, on which fill empties
// the table and set_column_widths does nothing.
int icon_columns(char mode)
{
    switch (mode) {
    case 'V':
        return 2;
    case 'P':
    case 'G':
        return 1;
    default:
        return -1;
    }
}

} // namespace

My_Layers::My_Layers() : QTableWidget(nullptr)
{
    setShowGrid(true);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    horizontalHeader()->hide();
    // The icon columns are narrower than the style's smallest section.
    horizontalHeader()->setMinimumSectionSize(icon_column_width);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(swatch_box, swatch_box));
}

void My_Layers::set_icon(int row, int column, const char* icon, bool shown)
{
    // After fill's clear a cell has no item until its first icon is set, so it is created here and
    // from then on belongs to the table; later calls only swap the icon. An unset flag gives an
    // empty icon, while the cell stays.
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row, column, cell);
    }
    cell->setIcon(shown ? QIcon(QStringLiteral(":/Resources/") + QLatin1String(icon)) : QIcon());
}

void My_Layers::fill()
{
    clear();
    const int icons = icon_columns(mode_letter);
    if (icons < 0) {
        setRowCount(0);
        setColumnCount(0);
        return;
    }
    setRowCount(board_rows);
    setColumnCount(1 + icons);

    const myGraphicsView* view = dialogs_host().current_view();
    int row = 0;
    for (int layer = 0; layer < layer_count && row < board_rows; ++layer) {
        // Schematic layers take no row, so row and layer numbers can differ: if layer 0 were
        // schematic and layer 1 not, row 0 would stand for layer 1. The click methods therefore go
        // through row_layer.
        if (layer_table[layer].schematic) continue;
        row_layer[row] = layer;
        setItem(row, 0,
                new QTableWidgetItem(myGraphicsView::layer_colour_icon(view, layer, swatch_box),
                                     layer_table[layer].key));
        // Without a view the layer names are still listed, but their flag icons are all off.
        const layer_flag_set* flags = view ? &view->layer_flags[layer] : nullptr;
        switch (mode_letter) {
        case 'V':
            set_icon(row, 1, pen_icon, view && view->active_layer == layer);
            set_icon(row, 2, eye_icon, flags && flags->visible);
            break;
        case 'P':
            set_icon(row, 1, printer_icon, flags && flags->printable);
            break;
        case 'G':
            set_icon(row, 1, cog_icon, flags && flags->gerber);
            break;
        }
        ++row;
    }
    set_column_widths();
    dialogs_host().layer_flags_changed();
}

void My_Layers::set_column_widths()
{
    const int icons = icon_columns(mode_letter);
    // A resize can arrive while the columns do not match the mode letter, for instance before the
    // first fill; the widths are then left alone.
    if (icons < 0 || columnCount() != 1 + icons) return;
    for (int column = 1; column <= icons; ++column) setColumnWidth(column, icon_column_width);
    // The name column takes what is left: a viewport 200 pixels wide leaves 140 in mode V and 170
    // in P or G.
    setColumnWidth(0, viewport()->width() - icons * icon_column_width);
}

QPoint My_Layers::rows_extent() const
{
    // The position is relative to the viewport, so it shifts when the table is scrolled.
    const QRect cell = visualRect(model()->index(board_rows - 1, 0));
    return QPoint(cell.left(), cell.bottom() + 4);
}

int My_Layers::height_limit(const QRect& screen)
{
    // QRect's bottom is top + height - 1, and the added 2 makes up for that: a screen 1080 pixels
    // high gives (2 * 1079 + 2) / 3 = 720, two thirds of its height.
    return (2 * (screen.bottom() - screen.top()) + 2) / 3;
}

void My_Layers::fit_height()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const int needed = rows_extent().y();
    // A table that would reach the limit does not get a fixed height here: on a screen 1080 high,
    // 719 is fixed and 720 is not.
    if (needed < height_limit(screen->geometry())) setFixedHeight(needed);
}

void My_Layers::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    set_column_widths();
}

void My_Layers::mousePressEvent(QMouseEvent* event)
{
    // Never passed on: no cell becomes current or selected.
    const QPoint at = event->localPos().toPoint();
    if (event->button() != Qt::LeftButton || rowCount() == 0) return;
    const QRect last = visualRect(model()->index(rowCount() - 1, 0));
    if (at.y() > last.bottom()) return;
    const int row = rowAt(at.y());
    const int column = columnAt(at.x());
    // rowAt gives -1 where there is no row; the test also keeps the index inside the rows that
    // fill recorded.
    if (row < 0 || row >= board_rows) return;

    if (column == 1) {
        switch (mode_letter) {
        case 'P':
            toggle_print(row);
            break;
        case 'G':
            toggle_gerber(row);
            break;
        case 'V':
            set_active_layer(row);
            break;
        }
    } else if (column == 2 && mode_letter == 'V') {
        toggle_visible(row);
    }
}

void My_Layers::toggle_print(int row)
{
    if (!dialogs_host().current_view()) return;
    // The reference points into the view's own flags, so the toggle takes effect there without
    // being written back.
    quint8& flag = dialogs_host().current_view()->layer_flags[row_layer[row]].printable;
    flag = flag ? 0 : 1;
    set_icon(row, 1, printer_icon, flag);
    // Only the outputs read these flags: the document does not change on screen.
    viewport()->update();
}

void My_Layers::toggle_gerber(int row)
{
    if (!dialogs_host().current_view()) return;
    quint8& flag = dialogs_host().current_view()->layer_flags[row_layer[row]].gerber;
    flag = flag ? 0 : 1;
    set_icon(row, 1, cog_icon, flag);
    viewport()->update();
}

void My_Layers::set_active_layer(int row)
{
    myGraphicsView* view = dialogs_host().current_view();
    if (!view) return;
    const int layer = row_layer[row];
    // Clearing the pen in each row first leaves just the new row with one.
    for (int r = 0; r < rowCount(); ++r) set_icon(r, 1, pen_icon, false);
    // The active layer is always shown.
    view->layer_flags[layer].visible = 1;
    // Column 2 exists only in mode V, the one mode in which a click leads here.
    set_icon(row, 2, eye_icon, true);
    set_icon(row, 1, pen_icon, true);
    view->active_layer = quint8(layer);
    viewport()->update();
    // Switching updates back on makes Qt schedule a repaint of the view, so the drawing shows the
    // change.
    view->setUpdatesEnabled(false);
    view->setUpdatesEnabled(true);
    // The status bar's layer box follows.
    dialogs_host().layer_flags_changed();
}

// set_active_layer switches its layer on and this method refuses to switch it off, so clicks in
// this table cannot hide the active layer.
void My_Layers::toggle_visible(int row)
{
    myGraphicsView* view = dialogs_host().current_view();
    if (!view) return;
    const int layer = row_layer[row];
    // The layer being drawn on cannot be hidden.
    if (layer == view->active_layer) return;
    quint8& flag = view->layer_flags[layer].visible;
    flag = flag ? 0 : 1;
    set_icon(row, 2, eye_icon, flag);
    viewport()->update();
    view->setUpdatesEnabled(false);
    view->setUpdatesEnabled(true);
}
