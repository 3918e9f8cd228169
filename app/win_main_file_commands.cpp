// The File menu's commands around the reader and the writer: the question before a
// modified file is dropped, new files with their first documents, open, save, save
// under another name, close, and the anchor check of library parts. Only a file that
// was really written takes the new path and a clean history; a save that failed leaves
// the window exactly as it was, so Close, New, Open and quitting stop instead of
// dropping the user's work.
#include "app/file_saving.h"
#include "app/globals.h"
#include "app/win_main.h"
#include "app/win_main_read_target.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/message_box.h"
#include "dialogs/win_part_select.h"
#include "editor/view.h"
#include "files/paths.h"
#include "files/xml_reader.h"
#include "model/component.h"
#include "model/document_kind.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/ratsnest.h"
#include "model/scene.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QSettings>
#include <QTabWidget>

namespace {

bool library_file_open()
{
    return file_type == FILE_SYMBOL || file_type == FILE_FOOTPRINT;
}

// The save dialog of the open file's kind; an empty text when cancelled or when no
// file is open.
QString ask_save_path(QWidget* parent, const QString& suggested)
{
    switch (file_type) {
    case FILE_PROJECT:
        return save_project_dialog(parent, suggested);
    case FILE_SYMBOL:
        return save_symbol_dialog(parent, suggested);
    case FILE_FOOTPRINT:
        return save_footprint_dialog(parent, suggested);
    default:
        return QString();
    }
}

// The folder of a project chosen in a dialog becomes where the project dialogs start.
void follow_project_folder(const QString& path)
{
    project_dir = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    settings_store().setValue(QStringLiteral("directory_prj"), project_dir);
}

// A free ident or value label of a new library file; it shows the edited part's text.
void add_part_label(quint8 kind, const QPoint& at, quint8 layer)
{
    object_data* o = new object_data(kind);
    o->point1 = at;
    o->layerfrom = o->layerto = layer;
    o->font_height = 8;
    o->bold = 0;
    o->italic = 0;
    o->textposition = POS_RIGHT;
    o->update_bounds(active_view, file_type);
    active_scene->insert_object(o);
}

qint32 highest_idstamp()
{
    qint32 highest = 0;
    for (const myGraphicsView* view : graphic_views)
        for (const myComponent* c : view->components) highest = qMax(highest, c->idstamp);
    return highest;
}

} // namespace

// --- The question before the open file is dropped ---

bool win_main::maybe_save()
{
    if (file_type != FILE_NONE) end_running_operation();
    if (!file_is_modified()) return true;

    const QString question = file_type == FILE_PROJECT
                                 ? tr("The project %1 has been modified. Do you want to save it now?")
                                 : tr("The symbol %1 has been modified. Do you want to save it now?");
    // Escape cancels: a key pressed to get rid of the box must never throw the work away.
    const int answer = message_question(this, QStringLiteral("Ostrel"), question.arg(current_file_name),
                                        {tr("&Yes"), tr("&No"), tr("&Cancel")}, 0, 2, QMessageBox::Warning);
    if (answer == 1) return true;
    if (answer != 0) return false;
    if (!untitled) return save_current_file();

    end_running_operation();
    // An untitled part is checked as Save and Save As check it.
    if (library_file_open() && !check_anchor_point()) return false;
    const QString path = ask_save_path(this, current_path);
    if (path.isEmpty()) return false;
    if (file_type == FILE_PROJECT) follow_project_folder(path);
    return save_file(path);
}

void win_main::closeEvent(QCloseEvent* event)
{
    if (maybe_save())
        event->accept();
    else
        event->ignore();
}

// --- Saving ---

bool win_main::save_current_file()
{
    end_running_operation();
    if (library_file_open() && !check_anchor_point()) return false;
    return save_file(current_path);
}

void win_main::file_save()
{
    if (file_type == FILE_NONE || untitled) return;
    save_current_file();
}

void win_main::file_save_as()
{
    if (file_type == FILE_NONE) return;
    end_running_operation();
    if (library_file_open() && !check_anchor_point()) return;
    const QString path = ask_save_path(this, current_path);
    if (path.isEmpty()) return;
    if (file_type == FILE_PROJECT) follow_project_folder(path);
    save_file(path);
}

bool win_main::save_file(const QString& path)
{
    const QList<taken_orphan_nodes> orphans = remove_orphan_nodes();
    if (!save_design_file(path, file_type, version_string)) {
        // Nothing was written: the documents stay exactly as they were, histories
        // included, and the histories may still point at those nodes.
        restore_orphan_nodes(orphans);
        return false;
    }
    set_current_file(path);
    forget_changes();
    // No history is left that could bring one of them back.
    delete_orphan_nodes(orphans);
    return true;
}

void win_main::set_current_file(const QString& path)
{
    show_file(path, file_name_of_path(path));
    add_recent_file(current_path);
}

void win_main::start_untitled_file(const QString& proposed_name)
{
    show_file(QString(), proposed_name);
}

// An empty path is an untitled file: Save waits for Save As to name it.
void win_main::show_file(const QString& path, const QString& name)
{
    current_path = path;
    current_file_name = name;
    untitled = path.isEmpty();
    action_save->setEnabled(!untitled);
    setWindowTitle(current_file_name + QStringLiteral("[*] - Ostrel"));
}

// --- Orphan nodes ---

QList<win_main::taken_orphan_nodes> win_main::remove_orphan_nodes()
{
    QList<myGraphicsView*> views;
    if (file_type == FILE_PROJECT)
        views = graphic_views;
    else if (active_view)
        views.append(active_view);

    QList<taken_orphan_nodes> taken;
    for (myGraphicsView* view : views) {
        taken_orphan_nodes t;
        t.view = view;
        t.nodes_before = view->nodes;
        t.orphans = view->view_remove_orphan_nodes();
        if (!t.orphans.isEmpty()) taken.append(t);
    }
    return taken;
}

void win_main::restore_orphan_nodes(const QList<taken_orphan_nodes>& taken)
{
    for (const taken_orphan_nodes& t : taken) t.view->nodes = t.nodes_before;
}

void win_main::delete_orphan_nodes(const QList<taken_orphan_nodes>& taken)
{
    for (const taken_orphan_nodes& t : taken) qDeleteAll(t.orphans);
}

// --- Opening ---

bool win_main::open_file(const QString& path)
{
    close_all_documents();
    bool loaded;
    {
        // The window is set up once for the complete file (see building_file).
        const QScopedValueRollback<bool> building(building_file, true);
        loaded = xml_sax_handler(window_target()).load(path, false);
    }
    if (!loaded) return false;

    // A file just read has no history that could point at them.
    delete_orphan_nodes(remove_orphan_nodes());
    set_current_file(path);

    if (file_type == FILE_PROJECT) {
        show_built_documents();
        if (document_tabs) document_tabs->setUpdatesEnabled(true);
        max_part_id = highest_idstamp();
        link_components();
        rebuild_board_nets();
    } else {
        ratsnest.clear();
        if (active_view) active_view->setUpdatesEnabled(true);
    }
    // Marks left from the file before (changes made without undo) are not this file's.
    forget_changes();
    return true;
}

void win_main::file_open_prj()
{
    if (!maybe_save()) return;
    const QString path = open_project_dialog(this);
    if (path.isEmpty()) return;
    open_file(path);
    follow_project_folder(path);
}

void win_main::file_open_examples()
{
    if (!maybe_save()) return;
    const QString path = open_project_dialog_app_dir(this);
    if (path.isEmpty()) return;
    open_file(path);
    follow_project_folder(path);
}

void win_main::file_open_ssf()
{
    if (!maybe_save()) return;
    const QString path = open_symbol_dialog(this);
    if (!path.isEmpty()) open_file(path);
}

void win_main::file_open_pff()
{
    if (!maybe_save()) return;
    const QString path = open_footprint_dialog(this);
    if (!path.isEmpty()) open_file(path);
}

void win_main::file_close()
{
    if (maybe_save()) close_all_documents();
}

// --- New files ---

void win_main::file_new_prj()
{
    if (!maybe_save()) return;
    close_all_documents();

    start_untitled_file(tr("New Project") + QStringLiteral(".osp"));

    change_file_type(FILE_PROJECT);
    add_document(DOCUMENT_SCHEMATIC, default_document_name(DOCUMENT_SCHEMATIC));
    load_settings();
    settings_to_globals();
    add_document(DOCUMENT_BOARD, default_document_name(DOCUMENT_BOARD));
    load_settings();
    settings_to_globals();
    add_document(DOCUMENT_INFO, default_document_name(DOCUMENT_INFO));
    change_document(0);

    ratsnest.clear();
    if (document_tabs) document_tabs->setUpdatesEnabled(true);
    max_part_id = 0;
    forget_changes();
}

void win_main::file_new_ssf()
{
    if (!maybe_save()) return;
    // Asked before anything is closed: cancelling it cancels the new symbol, and a
    // symbol without gates would have nothing for the gate commands to work on.
    {
        win_part_select selection(this, modal_dialog_flags, false);
        run_dialog(selection);
    }
    if (part_count < 1) return;
    const int gates = part_count;
    close_all_documents();
    part_count = gates;

    start_untitled_file(tr("New SCH Symbol") + QStringLiteral(".ssf"));

    change_file_type(FILE_SYMBOL);
    add_document(DOCUMENT_SCHEMATIC, tr("Schematic Symbol"));
    menu_part_update();
    load_settings();
    settings_to_globals();
    change_document(0);

    add_part_label(OBJ_IDENT, QPoint(0, 0), LAYER_NORMAL);
    add_part_label(OBJ_VALUE, QPoint(0, 10000), LAYER_NORMAL);
    if (active_view) active_view->setUpdatesEnabled(true);
    forget_changes();
}

void win_main::file_new_pff()
{
    if (!maybe_save()) return;
    close_all_documents();

    start_untitled_file(tr("New PCB Footprint") + QStringLiteral(".pff"));

    change_file_type(FILE_FOOTPRINT);
    add_document(DOCUMENT_BOARD, tr("PCB Footprint"));
    load_settings();
    settings_to_globals();
    change_document(0);

    add_part_label(OBJ_IDENT, QPoint(0, 0), LAYER_SILK_TOP);
    if (active_view) active_view->setUpdatesEnabled(true);
    forget_changes();
}

// --- The anchor of library parts ---

bool win_main::check_anchor_point()
{
    if (!active_scene) return true;
    QRect around;
    for (const object_data* o : active_scene->objects()) around |= o->display_rect(move_offset);
    // Inclusive of the border: a part whose edge runs through the origin is fine.
    if (around.isNull() || around.contains(QPoint(0, 0), false)) return true;
    const int answer = message_question(
        this, QStringLiteral("Ostrel"),
        QStringLiteral(
            "Anchor point is outside of the bounding rectangle including all objects. Proceed anyway?"),
        {tr("&Yes"), tr("&No"), tr("&Cancel")}, 0, 1, QMessageBox::Warning);
    return answer == 0;
}
