#include "app/win_main.h"

#include "app/globals.h"
#include "app/process_start.h"
#include "app/settings_store.h"
#include "model/settings_table.h"
#include "model/tables.h"
#include "editor/clipboard.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/glyph_data.h"
#include "files/part_loader.h"
#include "model/scene.h"
#include "model/stroke_text.h"
#include "app/editor_host_of_program.h"
#include "app/part_preview.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>

win_main::win_main(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
    prepare_program_process();
    vector_font.clear();
    // The text layout draws with this window's font for as long as the window exists.
    set_program_stroke_font(&vector_font);
    hit_candidates = hit_candidate_lists();
    unplaced_gates = unplaced_gate_lists();
    hide();

    // A normal top-level window, whatever flags were given. Set before the geometry:
    // changing the flags re-creates the native window.
    setWindowFlags(Qt::Window);

    QSettings& store = settings_store();
    // A stored size of exactly 0 x 0 (the default) means maximized; the position is
    // then not used. The window still needs a normal size to come back to when the
    // user un-maximizes it: three quarters of the screen, centred, rather than the
    // minimum size.
    const QSize size = store.value(QStringLiteral("win_size"), QSize(0, 0)).toSize();
    if (size != QSize(0, 0)) {
        resize(size);
        move(store.value(QStringLiteral("win_pos"), QPoint(0, 0)).toPoint());
    } else {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            QRect normal(QPoint(), available.size() * 3 / 4);
            normal.moveCenter(available.center());
            setGeometry(normal);
        }
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    setWindowTitle(tr("Ostrel"));
    setMinimumSize(400, 400);

    operation_in_progress = false;

    // An unknown name gives mm; the stored text is left as it is until the user picks
    // a unit.
    const QString unit_name = store.value(QStringLiteral("measure_unit"), QStringLiteral("mm")).toString();
    measure_unit = 0;
    for (int i = 0; i < unit_count; ++i)
        if (unit_table[i].name == unit_name) measure_unit = quint8(i);

    create_actions();
    create_menus();
    create_tool_bars();
    create_status_bar();

    // A missing, damaged or differently versioned state changes nothing.
    restoreState(store.value(QStringLiteral("win_state")).toByteArray(), state_version);

    read_window_settings();
    update_recent_file_actions();

    label_colour_and_layer_tables();
    reset_settings_to_factory();
    settings_to_globals();

    change_file_type(FILE_NONE);

    // Every glyph file of vector_font_dir; unreadable files are skipped.
    load_vector_font();

    drag_mode = 1;
    action_drag_mode->setChecked(true);
    all_layers_edit = 1;
    action_all_layers->setChecked(true);

    // The hidden part preview: a schematic view until a part is loaded into it.
    part_preview_scene = new myGraphicsScene;
    part_preview_view = new myGraphicsView(part_preview_scene, nullptr, true, QString(), part_preview_host());
    part_preview_view->is_preview = 1;
    part_preview_view->setFrameShape(QFrame::StyledPanel);
    part_preview_view->setFixedSize(part_preview_size());
    part_preview_view->setEnabled(false);
    part_preview_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    part_preview_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    help_process = nullptr;
    add_component_open = false;
}

win_main::~win_main()
{
    // The scenes have no parent, and the views must not outlive the menus and actions
    // their signals reach.
    close_all_documents();

    QSettings& store = settings_store();
    store.setValue(QStringLiteral("win_pos"), pos());
    store.setValue(QStringLiteral("win_size"), isMaximized() ? QSize(0, 0) : size());
    store.setValue(QStringLiteral("win_state"), saveState(state_version));
    // The store lives on after the window and is never deleted, so nothing else would
    // write the geometry out.
    write_settings_file();

    for (QMenu* menu :
         {context_menu_sch, context_menu_pcb, connection_menu, connection_menu_routing, node_edit_menu,
          component_edit_menu, transform_menu, node_layer_menu, drag_move_menu, file_menu, edit_menu,
          text_edit_menu, project_menu, part_menu, document_menu, output_menu, tools_menu, help_menu})
        delete menu;

    // The clipboard outlives documents and files, not the program.
    clipboard_empty();
    paste_discard();
    delete part_preview_view;
    part_preview_view = nullptr;
    delete part_preview_scene;
    part_preview_scene = nullptr;
    if (stroke_font() == &vector_font) set_program_stroke_font(nullptr);
    qDeleteAll(vector_font);
    vector_font.clear();
    stop_help_viewer();
}

void win_main::read_window_settings()
{
    QSettings& store = settings_store();
    project_dir = QDir::toNativeSeparators(
        store
            .value(QStringLiteral("directory_prj"),
                   QCoreApplication::applicationDirPath() + QStringLiteral("/Projects"))
            .toString());
    language = store.value(QStringLiteral("environment_language"), QStringLiteral("English")).toString();
    y_axis_is_up = store.value(QStringLiteral("y_axis_is_up"), true).toBool() ? 1 : 0;
    // Read as stored: whether the files still exist is seen when one is opened.
    for (int i = 0; i < 4; ++i)
        recent_files[i] = store.value(QStringLiteral("recent_file_%1").arg(i + 1), QString()).toString();
}
