#include "app/globals.h"

#include "model/settings_table.h"

#include <QSettings>

win_main* main_window = nullptr;
myGraphicsView* active_view = nullptr;
myGraphicsScene* active_scene = nullptr;
quint8 file_type = FILE_NONE;

myGraphicsView* board_view = nullptr;
QList<myGraphicsView*> schematic_views;
QList<myGraphicsView*> graphic_views;
QList<QTextEdit*> info_editors;
QTextEdit* active_editor = nullptr;

QWidget* style_window = nullptr;
QWidget* find_text_window = nullptr;

myGraphicsView* part_preview_view = nullptr;
myGraphicsScene* part_preview_scene = nullptr;

QString version_string = QStringLiteral("1.4.6");
int state_version = 146;
qint32 max_part_id = 0;

QApplication* application = nullptr;
QClipboard* system_clipboard = nullptr;
QSettings* settings = nullptr;

QString sch_library_dir;
QString pcb_library_dir;
QString vector_font_dir;
QString project_dir;
QString language;
QString current_path;
QString current_file_name;
QString recent_files[4];

quint8 measure_unit = 0;
quint8 y_axis_is_up = 1;

QSettings& settings_store()
{
    // Never deleted: it lives for the whole run, like the main window's own pointer.
    if (!settings) settings = new QSettings(QStringLiteral("Varno"), QStringLiteral("Ostrel"));
    return *settings;
}

void load_settings()
{
    load_settings(settings_store());
}

void save_settings()
{
    save_settings(settings_store());
}
