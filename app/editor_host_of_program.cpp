/*
 * Serves the editor's views from the program's globals and main_window, keeping no state of its
 * own. A view can be made current for a while: make_current replaces active_view and active_scene
 * and returns the old pair, which restore_current puts back. Tool numbers become the window's
 * actions through one table, used both for checking an action and for reading its text. Property
 * editing runs a dialog and hands its values back to the caller.
 */
#include "app/editor_host_of_program.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "app/zoom_box.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/message_box.h"
#include "dialogs/win_object_prop.h"
#include "editor/editor_host.h"
#include "editor/view.h"
#include "model/ratsnest.h"

#include <QAction>
#include <QStatusBar>
#include <QUndoStack>

namespace {

// The class of the same name in the dialogs' host file is a different one; the unnamed namespace
// keeps the two apart at link time.
class program_host final : public editor_host
{
public:
    quint8 file_kind() const override { return file_type; }
    myGraphicsView* current_view() const override { return active_view; }
    // The old pair is copied before either global changes. The view must not be null, as its scene
    // is read. Nested calls have to be restored in reverse order, or the wrong pair is left
    // current.
    current_document make_current(myGraphicsView* view) override
    {
        const current_document previous{active_view, active_scene};
        active_view = view;
        active_scene = view->scene;
        return previous;
    }
    void restore_current(const current_document& previous) override
    {
        // The scene comes from the saved pair and not from the view, which is null when no graphic
        // document was current.
        active_view = previous.view;
        active_scene = previous.scene;
    }
    const QList<myGraphicsView*>& graphic_views() const override { return ::graphic_views; }
    const QList<myGraphicsView*>& schematic_views() const override { return ::schematic_views; }
    myGraphicsView* board_view() const override { return ::board_view; }
    myGraphicsView* part_preview_view() const override { return ::part_preview_view; }
    qint32& max_part_id() override { return ::max_part_id; }
    quint8 length_unit() const override { return measure_unit; }
    bool y_axis_up() const override { return y_axis_is_up != 0; }

    bool has_window() const override { return main_window; }
    bool operation_in_progress() const override { return main_window && main_window->operation_in_progress; }
    void set_operation_in_progress(bool running) override
    {
        if (main_window) main_window->operation_in_progress = running;
    }
    bool move_detached() const override { return main_window && main_window->move_detached; }
    void set_move_detached(bool detached) override
    {
        if (main_window) main_window->move_detached = detached;
    }
    quint8 last_tool(bool schematic) const override
    {
        if (!main_window) return 0;
        return schematic ? main_window->last_tool_sch : main_window->last_tool_pcb;
    }
    void set_last_tool(bool schematic, quint8 tool) override
    {
        // The parenthesised choice below is an lvalue, so the assignment goes into the chosen
        // member: schematic true sets last_tool_sch and leaves last_tool_pcb alone.
        if (!main_window) return;
        (schematic ? main_window->last_tool_sch : main_window->last_tool_pcb) = tool;
    }
    hit_candidate_lists* hit_candidates() override { return main_window ? &main_window->hit_candidates : nullptr; }
    void clear_hit_candidates() override
    {
        if (main_window) main_window->clear_hit_candidates();
    }
    void add_hit_candidate(object_data* object) override
    {
        if (main_window) main_window->add_hit_candidate(object);
    }
    int hit_candidate_count() const override { return main_window ? main_window->hit_candidate_count() : 0; }
    void toggle_hit_candidate() override
    {
        if (main_window) main_window->toggle_hit_candidate();
    }
    void cycle_hit_candidates() override
    {
        if (main_window) main_window->cycle_hit_candidates();
    }

    void watch_undo_stack(QUndoStack& stack) override
    {
        // The part preview is built before the main window exists and stays unconnected.
        if (!main_window) return;
        // Call this once for each stack: a second call would connect the same signals again, and a
        // change would then reach the window's slots twice. Qt drops the connections when the
        // stack or the window is destroyed.
        QObject::connect(&stack, &QUndoStack::canUndoChanged, main_window, &win_main::edit_can_undo_changed);
        QObject::connect(&stack, &QUndoStack::canRedoChanged, main_window, &win_main::edit_can_redo_changed);
    }
    QMenu* menu(editor_menu which) override
    {
        if (!main_window) return nullptr;
        switch (which) {
        case MENU_CONTEXT_SCHEMATIC: return main_window->context_menu_sch;
        case MENU_CONTEXT_BOARD: return main_window->context_menu_pcb;
        case MENU_CONNECTION: return main_window->connection_menu;
        case MENU_CONNECTION_ROUTING: return main_window->connection_menu_routing;
        case MENU_NODE_EDIT: return main_window->node_edit_menu;
        case MENU_COMPONENT_EDIT: return main_window->component_edit_menu;
        }
        return nullptr;
    }
    void check_tool_action(quint8 tool) override
    {
        if (QAction* action = tool_action(tool)) action->setChecked(true);
    }
    QString tool_action_text(quint8 tool) override
    {
        // TOOL_ADD has its text from action_add_component and not from the table. Without a window
        // the second branch is taken even for TOOL_ADD, and tool_action then gives null, so the
        // text is empty.
        QAction* action = tool == TOOL_ADD && main_window ? main_window->action_add_component : tool_action(tool);
        return action ? action->text() : QString();
    }
    void clear_status_message() override
    {
        if (main_window && main_window->status_bar) main_window->status_bar->clearMessage();
    }
    QLabel* coordinate_label(int index) override
    {
        // The index is used as it is, so it must lie within coordinate_labels.
        return main_window ? main_window->coordinate_labels[index] : nullptr;
    }
    void show_zoom_percent() override
    {
        if (main_window && main_window->zoom_box) main_window->zoom_box->zoom_show_percent();
    }
    void selection_changed() override
    {
        if (main_window) main_window->change_selection();
    }
    int current_document_kind() override { return main_window ? main_window->current_document_kind() : -1; }
    void update_modified_marks() override
    {
        if (main_window) main_window->update_modified_marks();
    }
    void mark_file_modified() override
    {
        if (main_window) main_window->mark_file_modified();
    }
    void end_running_operation() override
    {
        if (main_window) main_window->end_running_operation();
    }
    void line_exit() override
    {
        if (main_window) main_window->line_exit();
    }
    void rebuild_board_nets() override
    {
        if (main_window) main_window->rebuild_board_nets();
    }
    // A repaint after an edit: the islands of the last ratsnest are kept, and only those
    // the edit reached are flooded again.
    void rebuild_ratsnest() override
    {
        // Works on active_scene, so between make_current and restore_current it refreshes the
        // scene of that view.
        if (main_window) update_board_ratsnest(active_scene, ratsnest);
    }
    void part_update_all(myComponent* component) override
    {
        if (main_window) main_window->part_update_all(component);
    }

    void warning(const QString& title, const QString& text) override { message_warning(main_window, title, text); }
    int question(const QString& title, const QString& text, const QStringList& buttons, int default_button,
                 int escape_button, QMessageBox::Icon icon) override
    {
        return message_question(main_window, title, text, buttons, default_button, escape_button, icon);
    }
    bool edit_object_properties(object_data* object, const QString& title, object_prop_result& values) override;

private:
    // The window's action of each tool (none for 13, "Insert Polygon" for 18).
    static QAction* tool_action(quint8 tool)
    {
        // The position in the table is the tool number: 4 gives action_wire, while 6 and 18 both
        // give action_polygon. A tool without an action needs a nullptr in its place, or the
        // entries after it would shift. The entries name members of win_main and not actions, so
        // the table does not depend on a window.
        static QAction* win_main::*const tool_actions[] = {
            &win_main::action_select,     &win_main::action_edit_node,
            &win_main::action_zoom,       &win_main::action_hand,
            &win_main::action_wire,       &win_main::action_polyline,
            &win_main::action_polygon,    &win_main::action_circle,
            &win_main::action_rectangle,  &win_main::action_text,
            &win_main::action_pin,        &win_main::action_padvia,
            &win_main::action_port,       nullptr,
            &win_main::action_set_origin, &win_main::action_ruler,
            &win_main::action_power,      &win_main::action_edit_component,
            &win_main::action_polygon,
        };
        constexpr int count = int(sizeof tool_actions / sizeof tool_actions[0]);
        // The range is tested before the table is read: with 19 entries, tool 18 is the last one
        // in it, and 19 to 255 give null.
        if (!main_window || tool >= count || !tool_actions[tool]) return nullptr;
        return main_window->*tool_actions[tool];
    }
};

} // namespace

bool program_host::edit_object_properties(object_data* object, const QString& title, object_prop_result& values)
{
    win_object_prop dialog(main_window, modal_dialog_flags, object);
    dialog.setWindowTitle(title);
    const int accepted = run_dialog(dialog);
    // Copied out before the dialog goes out of scope, and after a cancel too, so the caller must
    // go by the returned bool and not by the values.
    values = dialog.values;
    return accepted == QDialog::Accepted;
}

editor_host* program_editor_host()
{
    // A static object: callers must not delete the pointer.
    static program_host host;
    return &host;
}
