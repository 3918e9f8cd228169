// The status bar's widgets. They are built disabled and mostly hidden; opening a file
// enables them and each document change shows the ones its kind uses. The layer box
// sets the active layer of a board, and the wiring tools follow the kind of that layer;
// the grid and style buttons show the current document's settings in their tool-tips.
#include "app/globals.h"
#include "app/win_main.h"
#include "app/zoom_box.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "files/encodings.h"
#include "model/document_kind.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QToolButton>

namespace {

// The first layer of the layer box: the box lists the board layers from Board on.
constexpr int first_board_layer = LAYER_BOARD;

struct snap_line
{
    char letter;
    const char* text;
};

const snap_line snap_lines[] = {
    {'I', QT_TRANSLATE_NOOP("win_main", "\n  Snap = Nodes and Grid")},
    {'N', QT_TRANSLATE_NOOP("win_main", "\n  Snap = None")},
    {'G', QT_TRANSLATE_NOOP("win_main", "\n  Snap = Grid")},
};

struct pen_line
{
    const qint32* width;
    const char* text;
};

// In this order in the style tool-tip of boards; the first line carries the heading.
const pen_line board_pen_lines[] = {
    {&pcb_pen_width_copper, QT_TRANSLATE_NOOP("win_main", "Lines Style:\n  Copper Pen Width = %1 %2")},
    {&pcb_pen_width_silk, QT_TRANSLATE_NOOP("win_main", "  Silk Pen Width = %1 %2")},
    {&pcb_pen_width_paste, QT_TRANSLATE_NOOP("win_main", "  Paste Pen Width = %1 %2")},
    {&pcb_pen_width_mask, QT_TRANSLATE_NOOP("win_main", "  Mask Pen Width = %1 %2")},
    {&pcb_pen_width_board, QT_TRANSLATE_NOOP("win_main", "  Board Pen Width = %1 %2")},
    {&pcb_pen_width_help, QT_TRANSLATE_NOOP("win_main", "  Help Pen Width = %1 %2")},
};

QToolButton* settings_button(QWidget* parent, const char* icon)
{
    auto* button = new QToolButton(parent);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setIcon(QIcon(QStringLiteral(":/Resources/") + QLatin1String(icon)));
    button->setEnabled(false);
    return button;
}

} // namespace

void win_main::create_status_bar()
{
    status_bar = statusBar();
    status_bar->setFixedHeight(25);

    // Permanent widgets stand at the right end, in the order they are added.
    layer_combo = new QComboBox(status_bar);
    layer_combo->setFocusPolicy(Qt::NoFocus);
    layer_combo->hide();
    status_bar->addPermanentWidget(layer_combo);
    connect(layer_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &win_main::sb_layer_changed);

    grid_button = settings_button(status_bar, "grid.png");
    status_bar->addPermanentWidget(grid_button);
    connect(grid_button, &QToolButton::pressed, this, &win_main::sb_grid_pressed);

    style_button = settings_button(status_bar, "style_edit.png");
    status_bar->addPermanentWidget(style_button);
    connect(style_button, &QToolButton::pressed, this, &win_main::sb_style_pressed);

    zoom_box = new Zoom(this);
    zoom_box->setEnabled(false);
    status_bar->addPermanentWidget(zoom_box);

    for (QLabel*& label : coordinate_labels) {
        label = new QLabel(status_bar);
        label->setFixedWidth(125);
        label->setFrameShape(QFrame::StyledPanel);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setMargin(0);
        status_bar->addPermanentWidget(label);
    }

    unit_combo = new QComboBox(status_bar);
    for (const unit_entry& unit : unit_table) unit_combo->addItem(unit.name);
    unit_combo->setCurrentIndex(measure_unit);
    unit_combo->setEnabled(false);
    status_bar->addPermanentWidget(unit_combo);
    // activated, not currentIndexChanged: only the user's choice counts, also of the
    // unit already shown.
    connect(unit_combo, QOverload<int>::of(&QComboBox::activated), this, &win_main::sb_um_change);
}

void win_main::sb_refresh()
{
    QWidget* const document_widgets[] = {
        layer_combo,          grid_button,          style_button,         zoom_box,  coordinate_labels[0],
        coordinate_labels[1], coordinate_labels[2], coordinate_labels[3], unit_combo};
    myGraphicsView* view = current_graphic_view();
    if (!view) {
        for (QWidget* widget : document_widgets) widget->hide();
        return;
    }

    style_button->show();
    if (view->is_schematic) {
        layer_combo->hide();
    } else {
        layer_combo->show();
        const int icon_size = 3 * layer_combo->height() / 4;
        layer_combo->setIconSize(QSize(icon_size, icon_size));
        // Refilled in silence: the first item becomes current on the way, and that is
        // not the user's choice.
        disconnect(layer_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                   &win_main::sb_layer_changed);
        layer_combo->clear();
        for (int layer = 0; layer < layer_count; ++layer)
            if (!layer_table[layer].schematic)
                layer_combo->addItem(myGraphicsView::layer_colour_icon(view, layer, icon_size),
                                     layer_table[layer].key);
        connect(layer_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &win_main::sb_layer_changed);
        // Any layer but the first goes through the user's path: a hidden active layer
        // becomes visible, and the wiring tools follow it.
        layer_combo->setCurrentIndex(view->active_layer - first_board_layer);
    }
    zoom_box->show();
    grid_button->show();
    for (QLabel* label : coordinate_labels) label->show();
    unit_combo->show();
}

void win_main::sb_layer_changed(int)
{
    myGraphicsView* view = current_graphic_view();
    const int index = layer_combo->currentIndex();
    if (!view || view->is_schematic || index < 0) return;

    view->view_cancel();
    const int layer = qBound(int(first_board_layer), index + first_board_layer, layer_count - 1);
    view->active_layer = quint8(layer);
    // A hidden layer chosen as the active one becomes visible.
    view->layer_flags[layer].visible = 1;
    update_layer_tool_actions();
    view->setUpdatesEnabled(false);
    view->setUpdatesEnabled(true);
}

void win_main::update_layer_tool_actions()
{
    myGraphicsView* view = active_view;
    if (!view) return;

    if (view->is_schematic) {
        // Wires join nodes of a project's netlist; a symbol draws its outline with lines.
        action_wire->setEnabled(file_type == FILE_PROJECT);
        action_ground_plane->setEnabled(false);
        action_polyline->setEnabled(true);
    } else if (layer_table[view->active_layer].wiring && file_type == FILE_PROJECT) {
        action_wire->setEnabled(true);
        action_ground_plane->setEnabled(true);
        action_polyline->setEnabled(false);
        // Set directly: the remembered tool and the cursor stay as they were.
        if (view->tool_mode == TOOL_POLYLINE) {
            view->view_cancel();
            view->tool_mode = TOOL_CONNECTION;
            action_wire->setChecked(true);
        }
    } else {
        action_wire->setEnabled(false);
        action_ground_plane->setEnabled(false);
        action_polyline->setEnabled(true);
        // Tracks and ground planes are copper: on any other layer the line is drawn
        // as a polyline.
        if (view->tool_mode == TOOL_CONNECTION || view->tool_mode == TOOL_GROUND_PLANE) {
            view->view_cancel();
            view->tool_mode = TOOL_POLYLINE;
            action_polyline->setChecked(true);
        }
    }
    sb_style_tooltip();
}

void win_main::sb_style_tooltip()
{
    const myGraphicsView* view = active_view;
    if (!view) return;

    QString tip;
    bool bold;
    bool italic;
    if (view->is_schematic) {
        tip = tr("Pen Style:\n  Width = ") + pen_weight_to_text(sch_pen_width_wire, true) +
              QLatin1Char('\n') + tr("\nText Style:\n  Height = %1").arg(int(sch_font_height));
        bold = sch_font_bold;
        italic = sch_font_italic;
    } else {
        const QString unit = unit_table[measure_unit].name;
        QStringList lines;
        for (const pen_line& line : board_pen_lines)
            lines << tr(line.text).arg(length_to_text(*line.width, measure_unit), unit);
        tip = lines.join(QLatin1Char('\n')) + tr("\n\nText Style:\n  Height = %1").arg(int(pcb_font_height));
        bold = pcb_font_bold;
        italic = pcb_font_italic;
    }
    if (bold) tip += tr(", bold");
    if (italic) tip += tr(", italic");
    style_button->setToolTip(tip);
}

void win_main::sb_grid_tooltip()
{
    const myGraphicsView* view = active_view;
    if (!view) return;

    QString tip;
    if (view->is_schematic) {
        // The artistic grid is stored in 1e-5 inch and shown in thou.
        tip = QStringLiteral("Artistic Grid\n") +
              tr("  %1 thou").arg(QString::number(sch_artistic_grid / 100, 'g', 6));
    } else {
        tip = tr("Grid\n  Visible = %1").arg(bool_to_yn(pcb_grid_visible)) +
              tr("\n  Size = %1").arg(real_to_text(pcb_grid_size)) +
              (pcb_grid_thou ? QStringLiteral(" thou") : QStringLiteral(" mm"));
        for (const snap_line& line : snap_lines)
            if (line.letter == pcb_grid_snap) tip += tr(line.text);
    }
    grid_button->setToolTip(tip);
}

void win_main::sb_um_change(int)
{
    const int index = unit_combo->currentIndex();
    if (index < 0 || index >= unit_count) return;
    measure_unit = quint8(index);
    sb_grid_tooltip();
    sb_style_tooltip();
    if (myGraphicsView* view = current_graphic_view()) view->setFocus();
    // Also when the unit shown was picked again.
    settings_store().setValue(QStringLiteral("measure_unit"), unit_table[measure_unit].name);
}
