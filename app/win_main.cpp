#include "app/win_main.h"

#include "app/globals.h"
#include "app/settings_table.h"
#include "app/tables.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "files/glyph_data.h"
#include "model/scene.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

win_main::win_main(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
    hide();
    setWindowFlags(Qt::Window);  // a normal top-level window, whatever flags were given
    QSettings& store = settings_store();

    const QSize size = store.value(QStringLiteral("win_size"), QSize(0, 0)).toSize();
    if (size != QSize(0, 0)) {
        resize(size);
        move(store.value(QStringLiteral("win_pos"), QPoint(0, 0)).toPoint());
    } else {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    setWindowTitle(tr("Ostrel"));
    setMinimumSize(400, 400);

    operation_in_progress = false;
    read_window_settings();

    label_colour_and_layer_tables();
    reset_settings_to_factory();
    settings_to_globals();
    load_vector_font();

    drag_mode = 1;
    all_layers_edit = 1;

    // The hidden part preview: a schematic view until a part is loaded into it.
    part_preview_scene = new myGraphicsScene;
    part_preview_view = new myGraphicsView(part_preview_scene, nullptr, true, QString());
    part_preview_view->is_preview = 1;
    part_preview_view->resize(300, 300);

    help_process = nullptr;
    add_component_open = false;
}

win_main::~win_main()
{
    delete part_preview_view;
    part_preview_view = nullptr;
    delete part_preview_scene;
    part_preview_scene = nullptr;
    qDeleteAll(vector_font);
    vector_font.clear();
}

void win_main::read_window_settings()
{
    QSettings& store = settings_store();
    const QString unit_name = store.value(QStringLiteral("measure_unit"), QStringLiteral("mm")).toString();
    measure_unit = 0;
    for (int i = 0; i < unit_count; ++i)
        if (unit_table[i].name == unit_name) measure_unit = quint8(i);

    project_dir = QDir::toNativeSeparators(
        store.value(QStringLiteral("directory_prj"), QCoreApplication::applicationDirPath() + QStringLiteral("/Projects"))
            .toString());
    language = store.value(QStringLiteral("environment_language"), QStringLiteral("English")).toString();
    y_axis_is_up = store.value(QStringLiteral("y_axis_is_up"), true).toBool() ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        recent_files[i] = store.value(QStringLiteral("recent_file_%1").arg(i + 1), QString()).toString();
}

void win_main::edit_can_undo_changed(bool) {}
void win_main::edit_can_redo_changed(bool) {}
