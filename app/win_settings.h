// The settings dialog: the 61 document settings page by page (colours, pen widths,
// text style, default pad and via, the grids, the board's draw mode and ident height).
// Mode 0 edits the user's defaults in the settings store, on eight tabs; modes 1 to 8
// show one page each and edit the open file's live settings, which every document of
// a project shares.
//
//   win_settings dialog(main_window, modal_dialog_flags, SETTINGS_PCB_GRID);
//   run_dialog(dialog);
//
// Nothing is stored or applied before Ok; Cancel leaves the store and the live
// settings as they were.
#pragma once

#include "model/settings_table.h"

#include <QDialog>
#include <QVariant>

#include <array>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class QWidget;
class layout_font;
class layout_length;
class layout_pad_via;

// settings_dialog_mode: which pages the dialog shows.
enum settings_dialog_mode : quint8 {
    SETTINGS_DEFAULTS = 0,
    SETTINGS_SCH_STYLE = 1,
    SETTINGS_SCH_ARTISTIC_GRID = 2,
    SETTINGS_SCH_COLOURS = 3,
    SETTINGS_SCH_WORKSPACE = 4,
    SETTINGS_PCB_STYLE = 5,
    SETTINGS_PCB_GRID = 6,
    SETTINGS_PCB_COLOURS = 7,
    SETTINGS_PCB_WORKSPACE = 8,
};

class win_settings : public QDialog
{
    Q_OBJECT

public:
    win_settings(QWidget* parent, Qt::WindowFlags flags, quint8 mode);
    ~win_settings() override;

    // Widgets of the pages; null when their page is not built.
    QTabWidget* tabs = nullptr;
    QTableWidget* sch_workspace_colours = nullptr;
    QTableWidget* sch_layer_colours = nullptr;
    QTableWidget* pcb_workspace_colours = nullptr;
    QTableWidget* pcb_layer_colours = nullptr;
    QTimer* hover_timer = nullptr;
    QCheckBox* grid_visible_box = nullptr;
    QComboBox* grid_size_box = nullptr;
    QComboBox* grid_unit_box = nullptr;
    QComboBox* artistic_grid_box = nullptr;
    layout_pad_via* pad_input = nullptr;
    layout_pad_via* via_input = nullptr;
    QRadioButton* snap_none_button = nullptr;
    QRadioButton* snap_grid_button = nullptr;
    QRadioButton* snap_objects_button = nullptr;
    layout_length* sch_pen_input = nullptr;
    layout_length* wire_pen_input = nullptr;
    layout_length* frame_pen_input = nullptr;
    layout_length* copper_pen_input = nullptr;
    layout_length* silk_pen_input = nullptr;
    layout_length* paste_pen_input = nullptr;
    layout_length* mask_pen_input = nullptr;
    layout_length* board_pen_input = nullptr;
    layout_length* help_pen_input = nullptr;
    QCheckBox* sch_fill_box = nullptr;
    QCheckBox* pcb_fill_box = nullptr;
    layout_font* sch_font_input = nullptr;
    layout_font* pcb_font_input = nullptr;
    QRadioButton* gerber_mode_button = nullptr;
    QRadioButton* draft_mode_button = nullptr;
    QComboBox* ident_height_box = nullptr;
    const quint8 mode;

    QPushButton* factory_button = nullptr; // mode 0 only
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;

    // The colour table and row whose name cell is highlighted; none when table is null.
    struct hover_state
    {
        QTableWidget* table = nullptr;
        int row = -1;
    };
    hover_state hover_row;

    // Sets every built widget from the table's current values.
    void settings_to_widgets();
    // The four colour tables in the order the hover looks for the pointer: SCH
    // workspace, PCB workspace, SCH layers, PCB layers (null where not built).
    std::array<QTableWidget*, 4> colour_tables() const
    {
        return {sch_workspace_colours, pcb_workspace_colours, sch_layer_colours, pcb_layer_colours};
    }

public slots:
    void accept() override;
    void load_factory_settings();
    void load_general_default_settings();
    void change_color(QTableWidgetItem* cell);
    void timeout();
    void grid_UM_changed(int);

private:
    // The pages (app/win_settings_pages.cpp); each gives its page widget.
    QWidget* build_sch_style_page();
    QWidget* build_sch_artistic_grid_page();
    QWidget* build_sch_colours_page();
    QWidget* build_sch_workspace_page();
    QWidget* build_pcb_style_page();
    QWidget* build_pcb_grid_page();
    QWidget* build_pcb_colours_page();
    QWidget* build_pcb_workspace_page();
    QWidget* build_page(quint8 page_mode);
    // A two-column colour table of the colour_table or layer_table rows of one side.
    QTableWidget* build_colour_table(bool layers, bool schematic, QWidget* parent);
    // The widgets back into the table's current values; false when an input is not
    // valid (it has said so) and nothing was written.
    bool widgets_valid();
    void widgets_to_settings();

    // The open file's settings when the dialog was built (modes 1 to 8): what Ok
    // compares against to know whether the file changed.
    QVariant settings_before[settings_count];
};
