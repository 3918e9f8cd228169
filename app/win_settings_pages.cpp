// The eight pages of the settings dialog. Each builds its group boxes and inputs with
// the values the table holds when the dialog opens; the loader (app/win_settings.cpp)
// sets them again from the table whenever it is refilled.
#include "app/win_settings.h"

#include "dialogs/layout_font.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Pen widths from nothing to one inch, in 1e-5 inch.
constexpr qint32 pen_minimum = 0;
constexpr qint32 pen_maximum = 100000;

// The artistic grid's fractions of the 100 thou pin grid. The entries are not
// translated; the second ends with a blank.
struct artistic_entry
{
    const char* text;
    // One thou is 100 of these units, so 12.5 thou is 1250 and 1/16 of the 10000 pin grid is 625.
    // Being fractions of the pin grid, every step divides it evenly and the pins stay on each
    // artistic grid.
    double step; // 1e-5 inch
};
const artistic_entry artistic_entries[] = {
    {"1/1   pin grid (100 thou)", 10000}, {"1/2   pin grid (50 thou) ", 5000},
    {"1/4   pin grid (25 thou)", 2500},   {"1/8   pin grid (12.5 thou)", 1250},
    {"1/16  pin grid (6.25 thou)", 625},
};

// Giving the owner to the constructor installs the grid as that widget's layout, so the owner must
// not have a layout yet. Widgets added to the grid later become the owner's children.
QGridLayout* grid_of(QWidget* owner, int margin)
{
    auto* grid = new QGridLayout(owner);
    grid->setSpacing(6);
    grid->setContentsMargins(margin, margin, margin, margin);
    return grid;
}

// Gives back two things: the box, for the caller to place in the page's layout, and through the
// grid reference the layout inside it, which the caller fills afterwards. What the caller passes
// in as grid is overwritten.
QGroupBox* group(const QString& title, QWidget* page, QGridLayout*& grid)
{
    auto* box = new QGroupBox(title, page);
    grid = grid_of(box, 8);
    return box;
}

QLabel* form_label(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The key must name a row of the table, since the row found is used as an index directly. The
// result refers to the live entry rather than a copy, so the callers convert it at once.
const QVariant& setting(const char* key)
{
    return settings_table[settings_row(QLatin1String(key))].current;
}

// The input is a layout without a parent: the caller has to add it to a grid, which then owns it
// and places its widgets. The schematic pages pass true for weight, the board page false.
layout_length* pen_input(const char* key, bool weight)
{
    return new layout_length(QString(), setting(key).toInt(), pen_minimum, pen_maximum, weight);
}

// The height is narrowed to qint8, so only values up to 127 come through unchanged. As with the
// pens, the caller's grid takes over the result.
layout_font* font_input(const char* height, const char* bold, const char* italic)
{
    return new layout_font(qint8(setting(height).toInt()), setting(bold).toBool(), setting(italic).toBool());
}

// A page of the tabs keeps the tab's own margin; a page shown alone has none (the
// dialog's margin is around it).
int page_margin(quint8 mode)
{
    return mode == SETTINGS_DEFAULTS ? 8 : 0;
}

} // namespace

// Each builder stores its inputs in the dialog's members, so a page is to be built once per
// dialog: a second build would redirect the members to the new widgets. The page comes back
// without a parent and the caller must place it. A number outside 1 to 8, such as 0, gives an
// empty widget, never null.
QWidget* win_settings::build_page(quint8 page_mode)
{
    switch (page_mode) {
    case SETTINGS_SCH_STYLE:
        return build_sch_style_page();
    case SETTINGS_SCH_ARTISTIC_GRID:
        return build_sch_artistic_grid_page();
    case SETTINGS_SCH_COLOURS:
        return build_sch_colours_page();
    case SETTINGS_SCH_WORKSPACE:
        return build_sch_workspace_page();
    case SETTINGS_PCB_STYLE:
        return build_pcb_style_page();
    case SETTINGS_PCB_GRID:
        return build_pcb_grid_page();
    case SETTINGS_PCB_COLOURS:
        return build_pcb_colours_page();
    case SETTINGS_PCB_WORKSPACE:
        return build_pcb_workspace_page();
    default:
        return new QWidget;
    }
}

QWidget* win_settings::build_sch_style_page()
{
    auto* page = new QWidget;
    QGridLayout* layout = grid_of(page, page_margin(mode));

    QGridLayout* pen_grid = nullptr;
    // Pen spans both columns, above Text and Polygon, which share the next row.
    layout->addWidget(group(tr("Pen"), page, pen_grid), 0, 0, 1, 2);
    pen_grid->addWidget(form_label(tr("Width:"), page), 0, 0);
    sch_pen_input = pen_input("SCH_pen_width_normal", true);
    pen_grid->addLayout(sch_pen_input, 0, 1);
    pen_grid->setColumnStretch(1, 3);

    QGridLayout* text_grid = nullptr;
    layout->addWidget(group(tr("Text"), page, text_grid), 1, 0);
    sch_font_input = font_input("SCH_font_height", "SCH_font_bold", "SCH_font_italic");
    text_grid->addLayout(sch_font_input, 0, 0);

    QGridLayout* polygon_grid = nullptr;
    layout->addWidget(group(tr("Polygon"), page, polygon_grid), 1, 1);
    // Made unchecked: unlike the pen and font inputs, it is not given its table value here and
    // depends on settings_to_widgets().
    sch_fill_box = new QCheckBox(tr("Fill polygon?"), page);
    polygon_grid->addWidget(sch_fill_box, 0, 0);

    // Row 2 holds nothing; it takes the spare height so that the boxes stay together at the top.
    // The other pages end the same way.
    layout->setRowStretch(2, 3);
    return page;
}

// Despite its name this page also serves boards: documents_artistic_grid() opens it for both kinds
// of document.
QWidget* win_settings::build_sch_artistic_grid_page()
{
    auto* page = new QWidget;
    QGridLayout* layout = grid_of(page, page_margin(mode));

    QGridLayout* grid = nullptr;
    layout->addWidget(group(tr("Artistic Grid"), page, grid), 0, 0);
    artistic_grid_box = new QComboBox(page);
    artistic_grid_box->setEditable(false);
    // Each entry carries its step as item data, so a choice can be turned into a setting without
    // parsing its text: the 25 thou entry holds 2500.
    for (const artistic_entry& entry : artistic_entries)
        artistic_grid_box->addItem(QString::fromLatin1(entry.text), entry.step);
    grid->addWidget(artistic_grid_box, 0, 0);
    grid->addWidget(new QLabel(tr("Pin grid is fixed at 100 thou (0.1\")."), page), 1, 0);
    grid->setColumnStretch(1, 1);

    layout->setRowStretch(1, 2);
    return page;
}

QWidget* win_settings::build_sch_colours_page()
{
    auto* page = new QWidget;
    QGridLayout* layout = grid_of(page, page_margin(mode));

    QGridLayout* workspace_grid = nullptr;
    // The two tables differ in row count and have fixed sizes; top alignment keeps the shorter box
    // level with the other instead of stretching it.
    layout->addWidget(group(tr("SCH workspace"), page, workspace_grid), 0, 0, Qt::AlignTop);
    // The first flag picks the table of rows (false for colour_table, true for layer_table), the
    // second the side, here the schematic.
    sch_workspace_colours = build_colour_table(false, true, page);
    workspace_grid->addWidget(sch_workspace_colours, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    QGridLayout* layer_grid = nullptr;
    layout->addWidget(group(tr("SCH layers"), page, layer_grid), 0, 1, Qt::AlignTop);
    sch_layer_colours = build_colour_table(true, true, page);
    layer_grid->addWidget(sch_layer_colours, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    layout->setRowStretch(1, 1);
    return page;
}

QWidget* win_settings::build_sch_workspace_page()
{
    auto* page = new QWidget;
    QGridLayout* layout = grid_of(page, page_margin(mode));

    QGridLayout* grid = nullptr;
    layout->addWidget(group(tr("General"), page, grid), 0, 0);
    grid->addWidget(form_label(tr("Wire Pen Width:"), page), 0, 0);
    wire_pen_input = pen_input("SCH_pen_width_wire", true);
    grid->addLayout(wire_pen_input, 0, 1);
    grid->addWidget(form_label(tr("Frame Pen Width:"), page), 1, 0);
    frame_pen_input = pen_input("SCH_pen_width_frame", true);
    grid->addLayout(frame_pen_input, 1, 1);

    layout->setRowStretch(1, 3);
    return page;
}

QWidget* win_settings::build_pcb_style_page()
{
    auto* page = new QWidget;
    QGridLayout* layout = grid_of(page, page_margin(mode));

    // The pointer to member lets one loop create the six inputs and store each in its own field of
    // the dialog.
    struct pen_row
    {
        const char* caption;
        layout_length* win_settings::*input;
        const char* key;
    };
    // The order here is the order on the page. The captions are only marked for translation,
    // because the array is built once; tr() in the loop looks up the text each time a page is
    // built.
    static const pen_row pen_rows[] = {
        {QT_TR_NOOP("Copper Pen Width:"), &win_settings::copper_pen_input, "PCB_pen_width_copper"},
        {QT_TR_NOOP("Silk Pen Width:"), &win_settings::silk_pen_input, "PCB_pen_width_silk"},
        {QT_TR_NOOP("Paste Pen Width:"), &win_settings::paste_pen_input, "PCB_pen_width_paste"},
        {QT_TR_NOOP("Mask Pen Width:"), &win_settings::mask_pen_input, "PCB_pen_width_mask"},
        {QT_TR_NOOP("Board Pen Width:"), &win_settings::board_pen_input, "PCB_pen_width_board"},
        {QT_TR_NOOP("Help Pen Width:"), &win_settings::help_pen_input, "PCB_pen_width_help"},
    };
    QGridLayout* pen_grid = nullptr;
    layout->addWidget(group(tr("Pen Width"), page, pen_grid), 0, 0);
    int row = 0;
    for (const pen_row& pen : pen_rows) {
        pen_grid->addWidget(form_label(tr(pen.caption), page), row, 0);
        this->*pen.input = pen_input(pen.key, false);
        pen_grid->addLayout(this->*pen.input, row, 1);
        ++row;
    }
    // After the loop row is 6, one past the last pen in row 5, so the stretch falls on an empty
    // row even if pens are added to the array.
    pen_grid->setRowStretch(row, 6);

    // Pad and Via are stacked in a column of their own, so that both fit beside the tall Pen Width
    // box in one cell of the page's grid. The stretch at its end keeps them at the top.
    auto* pad_via_column = new QVBoxLayout;
    pad_via_column->setSpacing(6);
    QGridLayout* pad_grid = nullptr;
    pad_via_column->addWidget(group(tr("Pad"), page, pad_grid));
    pad_input =
        new layout_pad_via(true, qint8(setting("PCB_pad_shape").toInt()), setting("PCB_pad_width").toInt(),
                           setting("PCB_pad_height").toInt(), quint8(setting("PCB_pad_layer_from").toInt()),
                           quint8(setting("PCB_pad_layer_to").toInt()), setting("PCB_pad_drill").toInt());
    pad_grid->addLayout(pad_input, 0, 0);
    QGridLayout* via_grid = nullptr;
    pad_via_column->addWidget(group(tr("Via"), page, via_grid));
    // A via has a single stored width, passed as both width and height, and its shape is fixed at
    // 0: a width of 6000 gives 6000 by 6000.
    const qint32 via_width = setting("PCB_via_width").toInt();
    via_input =
        new layout_pad_via(false, 0, via_width, via_width, quint8(setting("PCB_via_layer_from").toInt()),
                           quint8(setting("PCB_via_layer_to").toInt()), setting("PCB_via_drill").toInt());
    via_grid->addLayout(via_input, 0, 0);
    pad_via_column->addStretch();
    layout->addLayout(pad_via_column, 0, 1);

    QGridLayout* text_grid = nullptr;
    layout->addWidget(group(tr("Text"), page, text_grid), 1, 0);
    pcb_font_input = font_input("PCB_font_height", "PCB_font_bold", "PCB_font_italic");
    text_grid->addLayout(pcb_font_input, 0, 0);

    QGridLayout* polygon_grid = nullptr;
    layout->addWidget(group(tr("Polygon"), page, polygon_grid), 1, 1);
    pcb_fill_box = new QCheckBox(tr("Fill polygon?"), page);
    polygon_grid->addWidget(pcb_fill_box, 0, 0);

    layout->setRowStretch(2, 1);
    return page;
}

QWidget* win_settings::build_pcb_grid_page()
{
    auto* page = new QWidget;
    QGridLayout* layout = grid_of(page, page_margin(mode));

    QGridLayout* grid = nullptr;
    layout->addWidget(group(tr("Grid"), page, grid), 0, 0);
    grid_visible_box = new QCheckBox(tr("Visible"), page);
    grid->addWidget(grid_visible_box, 0, 0);
    grid_size_box = new QComboBox(page);
    // This has to come before the validator and the alignment below: a combo box has a line edit
    // only while it is editable, and lineEdit() would otherwise be null.
    grid_size_box->setEditable(true);
    // A typed size is read from the text; it never joins the list.
    grid_size_box->setInsertPolicy(QComboBox::NoInsert);
    // The validator stops characters that can't lead to a match, but lets unfinished text stand
    // while typing, so the text still needs a check before it is used as a number.
    grid_size_box->setValidator(new QRegularExpressionValidator(re_signed_decimal, grid_size_box));
    grid_size_box->lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(grid_size_box, 1, 0);
    grid_unit_box = new QComboBox(page);
    // The order matters: grid_UM_changed() receives the index, 0 for thou and 1 for mm.
    grid_unit_box->addItem(QStringLiteral("thou"));
    grid_unit_box->addItem(QStringLiteral("mm"));
    grid->addWidget(grid_unit_box, 1, 1);
    grid->setRowStretch(2, 2);
    grid->setColumnStretch(2, 3);
    // Called by hand for the entry the box starts on, once both combo boxes exist. The signal is
    // connected only afterwards, so filling the unit list does not run the slot as well.
    grid_UM_changed(0);
    connect(grid_unit_box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &win_settings::grid_UM_changed);

    QGridLayout* snap_grid = nullptr;
    layout->addWidget(group(tr("Snap"), page, snap_grid), 1, 0);
    // Radio buttons exclude each other among siblings. These are created on the page, but adding
    // them to the box's grid moves them into the Snap box, which makes the three one group. None
    // is checked here.
    snap_none_button = new QRadioButton(tr("None"), page);
    snap_grid_button = new QRadioButton(tr("Grid"), page);
    snap_objects_button = new QRadioButton(tr("Objects or Grid"), page);
    snap_grid->addWidget(snap_none_button, 0, 0);
    snap_grid->addWidget(snap_grid_button, 1, 0);
    snap_grid->addWidget(snap_objects_button, 2, 0);

    layout->setRowStretch(2, 1);
    return page;
}

QWidget* win_settings::build_pcb_colours_page()
{
    auto* page = new QWidget;
    QGridLayout* layout = grid_of(page, page_margin(mode));

    QGridLayout* workspace_grid = nullptr;
    layout->addWidget(group(tr("PCB workspace"), page, workspace_grid), 0, 0, Qt::AlignTop);
    pcb_workspace_colours = build_colour_table(false, false, page);
    workspace_grid->addWidget(pcb_workspace_colours, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    QGridLayout* layer_grid = nullptr;
    layout->addWidget(group(tr("PCB layers"), page, layer_grid), 0, 1, Qt::AlignTop);
    pcb_layer_colours = build_colour_table(true, false, page);
    layer_grid->addWidget(pcb_layer_colours, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    layout->setRowStretch(1, 1);
    return page;
}

QWidget* win_settings::build_pcb_workspace_page()
{
    auto* page = new QWidget;
    QGridLayout* layout = grid_of(page, page_margin(mode));

    QGridLayout* mode_grid = nullptr;
    layout->addWidget(group(tr("Draw Mode"), page, mode_grid), 0, 0);
    // These two exclude each other within the Draw Mode box, apart from any radio buttons in other
    // boxes.
    gerber_mode_button = new QRadioButton(tr("Gerber Mode:\n- Like Gerber View"), page);
    draft_mode_button = new QRadioButton(tr("Draft Mode:\n- Transparency in copper layers\n- Pads and Vias "
                                            "are sketched\n- Requires more graphics resources"),
                                         page);
    mode_grid->addWidget(gerber_mode_button, 0, 0);
    mode_grid->addWidget(draft_mode_button, 1, 0);
    mode_grid->setRowStretch(2, 2);

    QGridLayout* ident_grid = nullptr;
    layout->addWidget(group(tr("Ident"), page, ident_grid), 1, 0);
    ident_grid->addWidget(form_label(tr("Text Height"), page), 0, 0);
    ident_height_box = new QComboBox(page);
    ident_height_box->setEditable(false);
    // The list runs without gaps from 2, so a height stands at index height - 2: 2 is at 0, 60 at
    // 58 and 100 at 98.
    for (int height = 2; height <= 100; ++height) ident_height_box->addItem(QString::number(height));
    ident_grid->addWidget(ident_height_box, 0, 1);
    ident_grid->setColumnStretch(2, 2);

    layout->setRowStretch(2, 1);
    return page;
}

// Makes one row per entry of the chosen side: the swatch in column 0, the label in column 1.
// timeout() and change_color() rely on this column order. The swatches get no colour here.
QTableWidget* win_settings::build_colour_table(bool layers, bool schematic, QWidget* parent)
{
    // Settings rows 0 to 13 are the colour_table rows, 14 to 26 the layer_table rows.
    const layer_entry* rows = layers ? layer_table : colour_table;
    const int count = layers ? layer_count : colour_count;
    // Turns an index in the chosen array into a settings row: entry 3 of layer_table is row 14 + 3
    // = 17, entry 3 of colour_table stays 3.
    const int first_setting = layers ? colour_count : 0;

    auto* table = new QTableWidget(0, 2, parent);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setFocusPolicy(Qt::NoFocus);
    // This keeps the mouse and keys from selecting, but not setSelected(), which timeout() calls
    // to highlight a name.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    for (int i = 0; i < count; ++i) {
        // Entries of the other side are skipped, so the table's row numbers can fall behind i; the
        // new row is therefore taken from rowCount().
        if (bool(rows[i].schematic) != schematic) continue;
        const int row = table->rowCount();
        table->insertRow(row);
        auto* swatch = new QTableWidgetItem(QStringLiteral("  "));
        swatch->setFlags(Qt::ItemIsEnabled);
        // The swatch remembers its settings row, as its place in the table no longer tells it once
        // entries have been skipped.
        swatch->setData(Qt::UserRole, first_setting + i);
        table->setItem(row, 0, swatch);
        auto* name = new QTableWidgetItem(rows[i].label);
        // Selectable for the hover highlight only: the user selects nothing.
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table->setItem(row, 1, name);
    }
    // The names keep one line: the rows are sized once the column fits them.
    table->setWordWrap(false);
    table->setColumnWidth(0, 24);
    table->resizeColumnToContents(1);
    table->resizeRowsToContents();
    table->horizontalHeader()->setStretchLastSection(true);

    // Every row shows: the table is as large as its rows.
    int height = 2 * table->frameWidth();
    for (int row = 0; row < table->rowCount(); ++row) height += table->rowHeight(row);
    // With the headers hidden and the scroll bars off, the frame on both sides plus the rows and
    // columns is the whole size. A table without rows would be as high as its frame alone.
    const int width = 2 * table->frameWidth() + table->columnWidth(0) + table->columnWidth(1);
    table->setFixedSize(width, height);

    // The signal comes for a click in either column; change_color() goes by the cell's row, so
    // clicking the name works as well as clicking the swatch.
    connect(table, &QTableWidget::itemClicked, this, &win_settings::change_color);
    return table;
}
