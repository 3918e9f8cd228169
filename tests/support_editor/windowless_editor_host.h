// The editor's host for tests that run views with no main window around them.
#pragma once

#include "editor/editing_commands.h"
#include "editor/editor_host.h"
#include "editor/view.h"
#include "model/document_data.h"

#include <QList>
#include <QString>

namespace ostrel_test {

// What a program without a window answers its views: the one document it holds, the
// running operation and the remembered tools; no menus, labels or dialogs. The questions
// it is asked take their default answers and are counted.
class windowless_editor_host : public editor_host
{
public:
    QList<myGraphicsView*> views;
    myGraphicsView* current = nullptr;
    // How coordinates are told, and whether the views count as shown in a window (the
    // status bar's readout and the move's own detaching follow it).
    quint8 unit = 0;
    bool y_up = false;
    bool window = true;
    qint32 part_ids = 0;
    bool running = false;
    bool detached = false;
    quint8 tools[2] = {0, 0};
    int questions = 0;

    quint8 file_kind() const override { return FILE_PROJECT; }
    myGraphicsView* current_view() const override { return current; }
    current_document make_current(myGraphicsView* view) override
    {
        const current_document previous{current, current ? current->scene : nullptr};
        current = view;
        return previous;
    }
    void restore_current(const current_document& previous) override { current = previous.view; }
    const QList<myGraphicsView*>& graphic_views() const override { return views; }
    const QList<myGraphicsView*>& schematic_views() const override { return no_views; }
    myGraphicsView* board_view() const override { return views.value(0); }
    myGraphicsView* part_preview_view() const override { return nullptr; }
    qint32& max_part_id() override { return part_ids; }
    quint8 length_unit() const override { return unit; }
    bool y_axis_up() const override { return y_up; }

    bool has_window() const override { return window; }
    bool operation_in_progress() const override { return running; }
    void set_operation_in_progress(bool on) override { running = on; }
    bool move_detached() const override { return detached; }
    void set_move_detached(bool on) override { detached = on; }
    quint8 last_tool(bool schematic) const override { return tools[schematic ? 1 : 0]; }
    void set_last_tool(bool schematic, quint8 tool) override { tools[schematic ? 1 : 0] = tool; }
    hit_candidate_lists* hit_candidates() override { return nullptr; }
    void clear_hit_candidates() override {}
    void add_hit_candidate(object_data*) override {}
    int hit_candidate_count() const override { return 0; }
    void toggle_hit_candidate() override {}
    void cycle_hit_candidates() override {}

    void watch_undo_stack(QUndoStack&) override {}
    QMenu* menu(editor_menu) override { return nullptr; }
    void check_tool_action(quint8) override {}
    QString tool_action_text(quint8) override { return QString(); }
    void clear_status_message() override {}
    QLabel* coordinate_label(int) override { return nullptr; }
    void show_zoom_percent() override {}
    void selection_changed() override {}
    int current_document_kind() override { return 1; }
    void update_modified_marks() override {}
    void mark_file_modified() override {}
    void end_running_operation() override
    {
        if (current) current->view_cancel();
    }
    void line_exit() override { ::line_exit(current); }
    void rebuild_board_nets() override {}
    void rebuild_ratsnest() override {}
    void part_update_all(myComponent*) override {}

    void warning(const QString&, const QString&) override {}
    int question(const QString&, const QString&, const QStringList&, int default_button, int, QMessageBox::Icon) override
    {
        ++questions;
        return default_button;
    }
    bool edit_object_properties(object_data*, const QString&, object_prop_result&) override { return false; }

private:
    QList<myGraphicsView*> no_views;
};

} // namespace ostrel_test
