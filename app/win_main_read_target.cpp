/*
 * Answers the file reader's questions from the program's globals and passes what it has read on to
 * the main window. Without a window, the calls that add, close or switch documents return at once.
 * Zooming in part_read needs just an active view, so it also works then.
 */
#include "app/win_main_read_target.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/message_box.h"
#include "editor/view.h"
#include "model/document_kind.h"

#include <QTabWidget>
#include <QTextEdit>

document_data* window_read_target::current_document()
{
    return active_view;
}

quint8 window_read_target::file_kind() const
{
    return file_type;
}

void window_read_target::warning(const QString& title, const QString& text)
{
    message_warning(main_window, title, text);
}

// Hands the component to the active view for gate placement, but only while the window's
// add_component_open is set; otherwise nothing happens.
void window_read_target::project_component_read(myComponent* component)
{
    if (main_window && main_window->add_component_open && active_view && component)
        active_view->component_place_gate(component, false);
}

void window_read_target::part_read()
{
    if (active_view) active_view->view_zoom_all();
}

bool window_read_target::holds_documents() const
{
    return main_window != nullptr;
}

bool window_read_target::has_board() const
{
    return board_view != nullptr;
}

// Changes the global alone; file_read goes through the window's change_file_type instead.
void window_read_target::set_file_kind(quint8 kind)
{
    file_type = kind;
}

QSettings& window_read_target::user_settings()
{
    return settings_store();
}

// The new document is picked up from active_view after the window has added it; null without a
// window.
document_data* window_read_target::add_document(quint8 kind, const QString& name)
{
    if (!main_window) return nullptr;
    main_window->add_document(kind, name);
    return active_view;
}

void window_read_target::add_info_document(const QString& name, const QString& html)
{
    if (!main_window) return;
    main_window->add_document(DOCUMENT_INFO, name);
    // Looked up after the add, so the text goes to the editor active by then.
    if (active_editor) active_editor->setHtml(html);
}

void window_read_target::set_part_count(int count)
{
    if (!main_window) return;
    main_window->part_count = count;
    main_window->menu_part_update();
}

void window_read_target::graphic_document_read()
{
    // A project that the window opens is fitted once it is shown (building_file).
    if (main_window && main_window->document_tabs && active_view && !main_window->building_file)
        active_view->view_zoom_all();
}

void window_read_target::file_read(quint8 kind)
{
    if (!main_window) return;
    main_window->change_file_type(char(kind));
    main_window->change_document(0);
}

void window_read_target::close_documents()
{
    if (main_window) main_window->close_all_documents();
}

read_target& window_target()
{
    // Built at the first call and shared by all later ones.
    static window_read_target target;
    return target;
}
