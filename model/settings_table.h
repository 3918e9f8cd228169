// The 61 document settings: factory defaults, the user's defaults in the settings
// store, the current values of the file being edited, and the live variables that
// painting, editing and the outputs read.
#pragma once

#include <QString>
#include <QVariant>

class QSettings;

struct settings_entry
{
    QString key;       // settings-store key and project-root attribute name
    QVariant factory;  // fixed in the program
    QVariant current;  // value of the file being edited
    qint32 type;       // QVariant type id: 1 bool, 2 int, 6 double, 67 colour
};

enum settings_type : qint32 {
    SETTING_BOOL = QMetaType::Bool,
    SETTING_INT = QMetaType::Int,
    SETTING_REAL = QMetaType::Double,
    SETTING_COLOUR = QMetaType::QColor,
};

constexpr int settings_count = 61;
extern settings_entry settings_table[settings_count];

// Live settings (rows 27 to 60); rows 0 to 26 live in colour_table and layer_table.
extern qint32 sch_pen_width_normal;
extern qint32 sch_pen_width_frame;
extern qint32 sch_pen_width_wire;
extern quint8 sch_fill_polygon;
extern qint8 sch_font_height;
extern quint8 sch_font_bold;
extern quint8 sch_font_italic;
extern qint32 pcb_pen_width_copper;
extern qint32 pcb_pen_width_silk;
extern qint32 pcb_pen_width_paste;
extern qint32 pcb_pen_width_mask;
extern qint32 pcb_pen_width_board;
extern qint32 pcb_pen_width_help;
extern quint8 pcb_fill_polygon;
extern qint8 pcb_font_height;
extern quint8 pcb_font_bold;
extern quint8 pcb_font_italic;
extern qint8 pcb_pad_shape;
extern qint32 pcb_pad_width;
extern qint32 pcb_pad_height;
extern quint8 pcb_pad_layer_from;
extern quint8 pcb_pad_layer_to;
extern qint32 pcb_pad_drill;
extern qint32 pcb_via_width;
extern quint8 pcb_via_layer_from;
extern quint8 pcb_via_layer_to;
extern qint32 pcb_via_drill;
extern double sch_artistic_grid;  // schematic snap step, 1e-5 inch
extern quint8 pcb_grid_visible;
extern double pcb_grid_size;      // in thou or mm, as pcb_grid_thou says
extern quint8 pcb_grid_thou;
extern qint8 pcb_grid_snap;       // 'I' nodes and grid, 'G' grid only, 'N' none
extern quint8 pcb_pad_via_filled; // 1 solid pads with drill holes, 0 outlines
extern qint32 pcb_ident_height;

// Row of the table for a key, or -1.
int settings_row(const QString& key);

void reset_settings_to_factory();  // current := factory
void load_settings(QSettings& store);  // current := the store (factory values where absent)
void save_settings(QSettings& store);  // the store := current
void settings_to_globals();        // live variables := current
void globals_to_settings();        // current := live variables
