// The window's editing commands whose work is the editor's: each gathers the current
// graphic document, calls the editor and shows what follows.
#include "app/editor_host_of_program.h"
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/editing_commands.h"
#include "editor/editor_host.h"
#include "editor/selection.h"
#include "editor/view.h"
#include "model/document_kind.h"

#include <QAction>
#include <QTextEdit>

// The leading :: is needed in these wrappers: inside the class the bare name finds the member
// itself, whose parameters differ, and not the editor's free function. This command hands over the
// program's host, so it names no view of its own.
void win_main::fill_title_blocks()
{
    ::fill_title_blocks(*program_editor_host());
}

// --- Detaching the selection (editor/detaching.cpp) ---

void win_main::disconnect_selected_pins()
{
    ::disconnect_selected_pins(active_view);
}

// Works on the global active_view, which add_document sets for a new graphic document; the edit
// commands below ask current_graphic_view() at each call instead.
void win_main::delete_attached_tracks()
{
    ::delete_attached_tracks(active_view);
}

// --- Delete, Cut, Copy, Paste, Duplicate; an Info document edits its own text ---

void win_main::edit_delete()
{
    ::edit_delete(current_graphic_view());
}

void win_main::edit_cut()
{
    // The kind is tested before any view is asked for, because an Info document is a QTextEdit and
    // cuts its own text. The return keeps the graphic cut from running as well.
    if (current_document_kind() == DOCUMENT_INFO) {
        // active_editor is null once close_all_documents has run, and the command then does
        // nothing.
        if (active_editor) active_editor->cut();
        return;
    }
    ::edit_cut(current_graphic_view());
}

void win_main::edit_copy()
{
    if (current_document_kind() == DOCUMENT_INFO) {
        if (active_editor) active_editor->copy();
        return;
    }
    ::edit_copy(current_graphic_view());
}

void win_main::edit_paste()
{
    // With an Info document current, the clipboard goes in at the text cursor and replaces
    // selected text, as QTextEdit::paste does.
    if (current_document_kind() == DOCUMENT_INFO) {
        if (active_editor) active_editor->paste();
        return;
    }
    ::edit_paste(current_graphic_view());
}

void win_main::edit_duplicate()
{
    ::edit_duplicate(current_graphic_view());
}

// --- The node-edit menu ---

void win_main::edit_node_insert()
{
    ::edit_node_insert(current_graphic_view(), action_node_insert->text());
}

// The action's text is read at the call, so the editor gets the wording the menu has at that
// moment.
void win_main::edit_node_delete()
{
    ::edit_node_delete(current_graphic_view(), action_node_delete->text());
}

// --- Rotate, mirror and board side ---

void win_main::actions_rotate_r()
{
    // The last argument gives the direction: 1 here, 0 in actions_rotate_l.
    rotate_selection(current_graphic_view(), action_rotate_r->text(), 1);
}

void win_main::actions_rotate_l()
{
    rotate_selection(current_graphic_view(), action_rotate_l->text(), 0);
}

void win_main::actions_mirror_h()
{
    // The same pattern for mirroring: 1 for actions_mirror_h, 0 for actions_mirror_v.
    mirror_selection(current_graphic_view(), action_mirror_h->text(), 1);
}

void win_main::actions_mirror_v()
{
    mirror_selection(current_graphic_view(), action_mirror_v->text(), 0);
}

void win_main::edit_component_rotate_r()
{
    // Goes through turn_edited_label and not rotate_selection, with the same 1 and 0 for the two
    // directions.
    turn_edited_label(current_graphic_view(), action_component_rotate_r->text(), 1);
}

void win_main::edit_component_rotate_l()
{
    turn_edited_label(current_graphic_view(), action_component_rotate_l->text(), 0);
}

void win_main::edit_change_side()
{
    change_selection_side(current_graphic_view(), action_change_side->text());
}

// --- Routing, on the current document ---

bool win_main::connection_add_segment()
{
    return ::connection_add_segment(active_view);
}

bool win_main::connection_check_junction(node_data* node)
{
    return ::connection_check_junction(active_view, node);
}

void win_main::connection_finish_here()
{
    ::connection_finish_here(active_view);
}

void win_main::connection_finish_on_via()
{
    ::connection_finish_on_via(active_view);
}

void win_main::line_exit()
{
    ::line_exit(active_view);
}

// --- Idents of new parts and numbers of new pins and pads ---

bool win_main::ident_is_free(const QString& name, bool include_paste)
{
    // Idents are looked up through the host, while the pin and pad numbers below are looked up
    // through active_view.
    return ::ident_is_free(*program_editor_host(), name, include_paste);
}

QString win_main::first_free_ident(const QString& prefix, bool include_paste)
{
    return ::first_free_ident(*program_editor_host(), prefix, include_paste);
}

int win_main::first_free_pin_number(bool include_paste)
{
    return ::first_free_pin_number(active_view, include_paste);
}

int win_main::first_free_pad_number(bool include_paste)
{
    return ::first_free_pad_number(active_view, include_paste);
}

myGraphicsView* win_main::find_view_with_ident(const QString& name, bool schematic)
{
    return ::find_view_with_ident(*program_editor_host(), name, schematic);
}
