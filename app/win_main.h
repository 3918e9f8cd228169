// The main window. One exists for the whole run; its slots are the program's command
// vocabulary. The class is one, but its methods live with the subsystem they belong
// to: the groups below name the file that holds each.
#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProcess;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class Zoom;
class myComponent;
struct glyph_data;
struct object_data;

struct hit_candidate_lists
{
    QList<object_data*> objects;
    QList<myComponent*> components;
};

// Gates of placed multi-gate parts that are not placed yet: three parallel lists.
struct unplaced_gate_lists
{
    QStringList idents;
    QList<qint32> idstamps;
    QList<qint32> gates;
};

class win_main : public QMainWindow
{
    Q_OBJECT

public:
    explicit win_main(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~win_main() override;

    // --- Fields (app/win_main.cpp) ---
    bool selection_detached = false;     // the selection was cut loose for Move Mode
    QTabWidget* document_tabs = nullptr; // the project's documents; null while none is open
    QHash<int, glyph_data*> vector_font; // the stroke font, owned
    hit_candidate_lists hit_candidates;
    int part_count = 0;                  // gates of the symbol being edited

    QMenu* context_menu_sch = nullptr;
    QMenu* context_menu_pcb = nullptr;
    QMenu* connection_menu = nullptr;
    QMenu* connection_menu_routing = nullptr;
    QMenu* node_edit_menu = nullptr;
    QMenu* component_edit_menu = nullptr;
    QMenu* transform_menu = nullptr;
    QMenu* node_layer_menu = nullptr;
    QMenu* drag_move_menu = nullptr;
    QMenu* file_menu = nullptr;
    QMenu* edit_menu = nullptr;
    QMenu* text_edit_menu = nullptr;
    QMenu* project_menu = nullptr;
    QMenu* part_menu = nullptr;
    QMenu* document_menu = nullptr;
    QMenu* output_menu = nullptr;
    QMenu* tools_menu = nullptr;
    QMenu* help_menu = nullptr;

    QToolBar* standard_tool_bar = nullptr;
    QToolBar* drawing_tool_bar = nullptr;
    QToolBar* zoom_tool_bar = nullptr;
    QStatusBar* status_bar = nullptr;
    QComboBox* layer_combo = nullptr;
    QToolButton* grid_button = nullptr;
    QToolButton* style_button = nullptr;
    QLabel* coordinate_labels[4] = {};  // X, Y, DX, DY
    QComboBox* unit_combo = nullptr;
    Zoom* zoom_box = nullptr;

    bool project_menu_dirty = false;
    quint8 last_tool_sch = 0;
    quint8 last_tool_pcb = 0;
    bool operation_in_progress = false;
    bool untitled = false;
    QProcess* help_process = nullptr;
    bool add_component_open = false;
    unplaced_gate_lists unplaced_gates;

    // --- Glyph files of the stroke font (files/win_main_glyphs.cpp) ---
    bool read_glyph_file(const QString& path, glyph_data& glyph, bool show_errors);
    void load_vector_font();
    bool write_glyph_file(const QString& path, const glyph_data& glyph);

public slots:
    // --- Undo bookkeeping (app/win_main_undo.cpp) ---
    void edit_can_undo_changed(bool can_undo);
    void edit_can_redo_changed(bool can_redo);

private:
    void read_window_settings();
};
