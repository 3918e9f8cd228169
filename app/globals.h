// Program-wide state shared by every subsystem: the main window, the current document,
// what kind of file is open and the documents of a project by kind. The painter's shared
// pen, brush and scratch image are painting state of model/ (model/paint_state.h).
#pragma once

#include "dialogs/display_unit.h"
#include "files/library_folders.h"
#include "model/document_data.h"
#include "model/paint_state.h"

#include <QBrush>
#include <QImage>
#include <QList>
#include <QPen>
#include <QString>

class QApplication;
class QClipboard;
class QSettings;
class QTextEdit;
class QWidget;
class myGraphicsScene;
class myGraphicsView;
class win_main;

// The one main window; null while the splash runs (and in tests that build none).
extern win_main* main_window;

// The current graphic document. Both stay on the last graphic document while an
// Info document is current; both are null when no graphic document exists.
extern myGraphicsView* active_view;
extern myGraphicsScene* active_scene;

// What is open: a file_type_code (model/document_data.h).
extern quint8 file_type;

// Documents by kind, in creation order. A symbol file's view counts as a schematic,
// a footprint file's as the board.
extern myGraphicsView* board_view;
extern QList<myGraphicsView*> schematic_views;
extern QList<myGraphicsView*> graphic_views;
extern QList<QTextEdit*> info_editors;
extern QTextEdit* active_editor;

// The text style window and the find window are in dialogs/win_style.h and
// dialogs/win_find_text.h.

// The hidden document into which library parts are loaded.
extern myGraphicsView* part_preview_view;
extern myGraphicsScene* part_preview_scene;

extern QString version_string;  // "1.4.6"
extern int state_version;       // 146, the version of the stored window state
extern qint32 max_part_id;      // highest component idstamp handed out

extern QApplication* application;
extern QClipboard* system_clipboard;
extern QSettings* settings;  // organisation "Varno", application "Ostrel"

// The library, font and project folders are in files/library_folders.h; the display
// unit and the y direction of shown coordinates in dialogs/display_unit.h.
extern QString language;
extern QString current_path;
extern QString current_file_name;
extern QString recent_files[4];

// The settings store, created on first use for organisation "Varno", application "Ostrel".
QSettings& settings_store();
// The document settings' current values from and into the settings store
// (model/settings_table.h).
void load_settings();
void save_settings();
