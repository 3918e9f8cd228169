// The window's openers of the tools and property dialogs: each ends the operation in
// progress where its command says so, runs the dialog on its own stack over the window
// and pushes what the dialog collected, if anything.
#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/win_about.h"
#include "dialogs/win_char_editor.h"
#include "dialogs/win_component_prop.h"
#include "dialogs/win_converter.h"
#include "dialogs/win_doc_manager.h"
#include "dialogs/win_find_comp.h"
#include "dialogs/win_find_text.h"
#include "dialogs/win_library_info.h"
#include "dialogs/win_move_to.h"
#include "dialogs/win_page.h"
#include "dialogs/win_style.h"
#include "dialogs/win_undo_redo_history.h"
#include "dialogs/win_xml_editor.h"
#include "editor/commands/properties.h"
#include "editor/view.h"

#include <QTabWidget>

void win_main::help_about()
{
    if (file_type != FILE_NONE) end_running_operation();
    win_help_about about(this, Qt::SplashScreen);
    run_dialog(about);
}

void win_main::tools_char_editor()
{
    if (file_type != FILE_NONE) end_running_operation();
    win_char_editor editor(this, modal_dialog_flags);
    run_dialog(editor);
}

void win_main::documents_component_properties()
{
    myGraphicsView* view = current_graphic_view();
    if ((file_type != FILE_SYMBOL && file_type != FILE_FOOTPRINT) || !view || !view->library_component)
        return;
    view->view_cancel();
    win_component_prop dialog(this, modal_dialog_flags, view->library_component, true);
    if (run_dialog(dialog) != QDialog::Accepted || !dialog.is_changed()) return;
    view->setUpdatesEnabled(false);
    view->undo_stack.push(new change_component_prop(dialog.result));
    view->setUpdatesEnabled(true);
}

void win_main::tools_length_unit_converter()
{
    win_converter dialog(this, modal_dialog_flags);
    run_dialog(dialog);
}

void win_main::project_documents_manager()
{
    if (file_type != FILE_PROJECT || !document_tabs) return;
    end_running_operation();
    win_doc_manager dialog(this, modal_dialog_flags);
    run_dialog(dialog);
}

void win_main::edit_find()
{
    if (file_type != FILE_PROJECT) return;
    myGraphicsView* view = current_graphic_view();
    if (view) view->view_cancel();
    win_find_comp dialog(this, modal_dialog_flags);
    run_dialog(dialog);
    if (myGraphicsView* shown = current_graphic_view()) shown->setFocus();
}

void win_main::editor_find()
{
    // The command sits in the Info documents' menu; with no Info editor there is
    // nothing to search.
    if (!active_editor) return;
    open_find_text_window(this, active_editor);
}

void win_main::tools_library_info()
{
    if (file_type != FILE_NONE) end_running_operation();
    win_library_info dialog(this, modal_dialog_flags);
    run_dialog(dialog);
}

void win_main::edit_position()
{
    myGraphicsView* view = current_graphic_view();
    // Enabled only with a selection off the sheets; a shortcut may still come.
    if (!view || view->is_schematic ||
        (view->selected_objects.isEmpty() && view->selected_components.isEmpty()))
        return;
    view->view_cancel();
    win_move_to dialog(this, modal_dialog_flags);
    run_dialog(dialog);
}

void win_main::documents_page()
{
    // The command belongs to a project's sheets; a key or queued trigger finds nothing
    // to do on anything else.
    myGraphicsView* view = current_graphic_view();
    if (file_type != FILE_PROJECT || !view || !view->is_schematic) return;
    view->view_cancel();
    win_page dialog(this, modal_dialog_flags);
    run_dialog(dialog);
}

void win_main::editor_style()
{
    // The command sits in the Info documents' menu; with no Info editor there is
    // nothing to format.
    if (!active_editor) return;
    if (!style_window) style_window = new win_style(this, style_window_flags);
    style_window->show();
    style_window->raise();
    style_window->activateWindow();
}

void win_main::edit_undo_redo_history()
{
    // An Info document keeps its text editor's own history; with no graphic document
    // there is no stack to show.
    if (!current_graphic_view()) return;
    end_running_operation();
    win_undo_redo_history dialog(this, modal_dialog_flags);
    run_dialog(dialog);
}

void win_main::tools_xml_editor()
{
    if (file_type != FILE_NONE) end_running_operation();
    win_xml_editor editor(this, modal_dialog_flags);
    run_dialog(editor);
}
