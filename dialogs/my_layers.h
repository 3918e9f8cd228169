// The table of the ten board layers with a colour swatch each, through which the
// layers, print and Gerber dialogs switch the per-layer flags of the current graphic
// document (the current view of dialogs_host) with a click on an icon. A click changes
// the view at once: there is no undo and nothing to cancel.
//
//   'V' (layers dialog): column 1 the pen of the active layer, column 2 the eye of the
//       visible ones; a click on the pen makes a layer active, on the eye shows or
//       hides it (never the active layer).
//   'P' (print dialog): column 1 the printer of the printed layers.
//   'G' (Gerber dialog): column 1 the cog of the layers written.
//
//   auto* layers = new My_Layers;
//   layers->mode_letter = 'G';
//   layers->fill();
//   layers->fit_height();
//   grid->addWidget(layers, 0, 0);
#pragma once

#include <QTableWidget>

class QRect;

class My_Layers : public QTableWidget
{
public:
    My_Layers();

    char mode_letter = 0;      // 'V', 'P' or 'G', set before fill
    qint32 row_layer[13] = {}; // layer_table index of each row; rows 0-9 are used

    // Rebuilds the rows for mode_letter from the current document and layer_table; any other
    // letter leaves the table empty. The status bar follows.
    void fill();
    // x: the left edge of the last row's first cell; y: its bottom edge + 4, the
    // height the table needs (viewport pixels).
    QPoint rows_extent() const;
    // Fixes the table's height to what its rows need when that is under two thirds of
    // the screen; otherwise the height stays free and the table scrolls. Run by the
    // owning dialog right after fill.
    void fit_height();
    // The height under which fit_height fixes it, for a screen of that geometry.
    static int height_limit(const QRect& screen_geometry);

    void toggle_print(int row);
    void toggle_gerber(int row);
    void set_active_layer(int row);
    void toggle_visible(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void set_column_widths();
    void set_icon(int row, int column, const char* icon, bool shown);
};
