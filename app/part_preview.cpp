// The part preview: a hidden document of its own that a library part is read into. The
// reader reads for the preview's own target, and the editor's operations that target
// calls (fitting the view, placing a gate) work on the preview, whose host says what
// kind of file the part is while it loads; the current document stays what it is.
#include "app/part_preview.h"

#include "app/editor_host_of_program.h"
#include "app/globals.h"
#include "app/win_main.h"
#include "app/win_main_read_target.h"
#include "dialogs/message_box.h"
#include "editor/editor_host.h"
#include "editor/view.h"
#include "model/scene.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

namespace {

// Nothing in the preview. Its nodes are the preview's own: what an add_footprint command
// took over is no longer in its lists.
void empty_preview()
{
    part_preview_scene->clear_objects();
    qDeleteAll(part_preview_view->nodes);
    part_preview_view->view_clear_components();
}

// The program's host but for the kind of file, which is the part's while it loads, and
// the zoom box, which shows the current document and not the hidden preview.
class preview_host final : public editor_host
{
public:
    bool loading = false;
    quint8 type = 0;

    quint8 file_kind() const override { return loading ? type : program().file_kind(); }
    myGraphicsView* current_view() const override { return program().current_view(); }
    current_document make_current(myGraphicsView* view) override { return program().make_current(view); }
    void restore_current(const current_document& previous) override { program().restore_current(previous); }
    const QList<myGraphicsView*>& graphic_views() const override { return program().graphic_views(); }
    const QList<myGraphicsView*>& schematic_views() const override { return program().schematic_views(); }
    myGraphicsView* board_view() const override { return program().board_view(); }
    myGraphicsView* part_preview_view() const override { return program().part_preview_view(); }
    qint32& max_part_id() override { return program().max_part_id(); }
    quint8 length_unit() const override { return program().length_unit(); }
    bool y_axis_up() const override { return program().y_axis_up(); }
    bool has_window() const override { return program().has_window(); }
    bool operation_in_progress() const override { return program().operation_in_progress(); }
    void set_operation_in_progress(bool running) override { program().set_operation_in_progress(running); }
    bool move_detached() const override { return program().move_detached(); }
    void set_move_detached(bool detached) override { program().set_move_detached(detached); }
    quint8 last_tool(bool schematic) const override { return program().last_tool(schematic); }
    void set_last_tool(bool schematic, quint8 tool) override { program().set_last_tool(schematic, tool); }
    hit_candidate_lists* hit_candidates() override { return program().hit_candidates(); }
    void clear_hit_candidates() override { program().clear_hit_candidates(); }
    void add_hit_candidate(object_data* object) override { program().add_hit_candidate(object); }
    int hit_candidate_count() const override { return program().hit_candidate_count(); }
    void toggle_hit_candidate() override { program().toggle_hit_candidate(); }
    void cycle_hit_candidates() override { program().cycle_hit_candidates(); }
    // The preview stays unconnected: its history is nobody's.
    void watch_undo_stack(QUndoStack&) override {}
    QMenu* menu(editor_menu which) override { return program().menu(which); }
    void check_tool_action(quint8 tool) override { program().check_tool_action(tool); }
    QString tool_action_text(quint8 tool) override { return program().tool_action_text(tool); }
    void clear_status_message() override { program().clear_status_message(); }
    QLabel* coordinate_label(int index) override { return program().coordinate_label(index); }
    void show_zoom_percent() override {}
    void selection_changed() override { program().selection_changed(); }
    int current_document_kind() override { return program().current_document_kind(); }
    void update_modified_marks() override { program().update_modified_marks(); }
    void mark_file_modified() override { program().mark_file_modified(); }
    void end_running_operation() override { program().end_running_operation(); }
    void line_exit() override { program().line_exit(); }
    void rebuild_board_nets() override { program().rebuild_board_nets(); }
    void rebuild_ratsnest() override { program().rebuild_ratsnest(); }
    void part_update_all(myComponent* component) override { program().part_update_all(component); }
    void warning(const QString& title, const QString& text) override { program().warning(title, text); }
    int question(const QString& title, const QString& text, const QStringList& buttons, int default_button,
                 int escape_button, QMessageBox::Icon icon) override
    {
        return program().question(title, text, buttons, default_button, escape_button, icon);
    }
    bool edit_object_properties(object_data* object, const QString& title, object_prop_result& values) override
    {
        return program().edit_object_properties(object, title, values);
    }

private:
    static editor_host& program() { return *program_editor_host(); }
};

preview_host& the_preview_host()
{
    static preview_host host;
    return host;
}

// What the reader asks while a part loads: the preview is the document it reads into,
// of the part's kind; a gate of a part read while the add-component dialog is open is
// placed there, and the view is fitted to the part. Whatever else it might ask is the
// window's answer.
class preview_read_target final : public read_target
{
public:
    explicit preview_read_target(quint8 kind) : kind_(kind) {}

    document_data* current_document() override { return part_preview_view; }
    quint8 file_kind() const override { return kind_; }
    void warning(const QString& title, const QString& text) override { message_warning(main_window, title, text); }
    void project_component_read(myComponent* component) override
    {
        if (main_window && main_window->add_component_open && component)
            part_preview_view->component_place_gate(component, false);
    }
    void part_read() override { part_preview_view->view_zoom_all(); }

    bool holds_documents() const override { return window_target().holds_documents(); }
    bool has_board() const override { return window_target().has_board(); }
    void set_file_kind(quint8 kind) override { window_target().set_file_kind(kind); }
    QSettings& user_settings() override { return window_target().user_settings(); }
    document_data* add_document(quint8 kind, const QString& name) override
    {
        return window_target().add_document(kind, name);
    }
    void add_info_document(const QString& name, const QString& html) override
    {
        window_target().add_info_document(name, html);
    }
    void set_part_count(int count) override { window_target().set_part_count(count); }
    void graphic_document_read() override { window_target().graphic_document_read(); }
    void file_read(quint8 kind) override { window_target().file_read(kind); }
    void close_documents() override { window_target().close_documents(); }

private:
    quint8 kind_;
};

// The preview's host says the part's kind of file while alive, and the preview is
// emptied and sized for the load.
class preview_loading
{
public:
    preview_loading(quint8 type, bool schematic)
    {
        preview_host& host = the_preview_host();
        was_loading_ = host.loading;
        was_type_ = host.type;
        host.loading = true;
        host.type = type;
        part_preview_view->is_schematic = schematic ? 1 : 0;
        part_preview_view->setUpdatesEnabled(false);
        // A view that was never shown has not laid its viewport out yet; the reader fits
        // the part to the viewport, so it must have its size before the load.
        if (part_preview_view->testAttribute(Qt::WA_PendingResizeEvent)) {
            QResizeEvent resized(part_preview_view->size(), QSize());
            QCoreApplication::sendEvent(part_preview_view, &resized);
            part_preview_view->setAttribute(Qt::WA_PendingResizeEvent, false);
        }
        // Each load starts from an empty preview.
        empty_preview();
    }
    ~preview_loading()
    {
        preview_host& host = the_preview_host();
        host.loading = was_loading_;
        host.type = was_type_;
    }
    preview_loading(const preview_loading&) = delete;
    preview_loading& operator=(const preview_loading&) = delete;

private:
    bool was_loading_ = false;
    quint8 was_type_ = 0;
};

} // namespace

editor_host* part_preview_host()
{
    return &the_preview_host();
}

bool load_part_file(const QString& path, quint8 type, bool schematic, part_file_cache* cache)
{
    if (!part_preview_view || !part_preview_scene) return false;
    const preview_loading loading(type, schematic);
    if (path.isEmpty()) return false;
    preview_read_target target(type);
    if (read_part_file(path, target, cache)) return true;
    // A refused part leaves nothing behind, as a refused file leaves no document open:
    // the reader stops at the fault with what it had read before still in the preview.
    empty_preview();
    return false;
}

bool load_part_preview(const QString& path, QLabel* label, quint8 type, bool schematic)
{
    if (!part_preview_view || !part_preview_scene) return false;
    const preview_loading loading(type, schematic);
    preview_read_target target(type);
    const bool loaded = !path.isEmpty() && read_part_file(path, target);
    if (!loaded) empty_preview();
    part_preview_view->setUpdatesEnabled(true);
    // The hidden view renders what it would paint at its size into the picture.
    const QPixmap picture = loaded ? part_preview_view->viewport()->grab() : QPixmap();
    if (label) label->setPixmap(picture);
    return loaded && !picture.isNull();
}
