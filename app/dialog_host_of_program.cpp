/*
 * Answers the dialogs from the program's global variables and, for what belongs to the window, by
 * forwarding to main_window. The host keeps no state of its own, so a call sees the globals as
 * they are at that moment. Calls that go through main_window test it first and without it give a
 * neutral answer: null, -1, false, an empty string or no action. Loading a part goes to the free
 * functions of the part preview instead.
 */
#include "app/dialog_host_of_program.h"

#include "app/globals.h"
#include "app/part_preview.h"
#include "app/win_main.h"
#include "app/win_main_read_target.h"
#include "dialogs/dialog_host.h"

#include <QAction>

namespace {

class program_host final : public dialog_host
{
public:
    quint8 file_kind() const override { return file_type; }
    myGraphicsView* current_view() const override { return active_view; }
    myGraphicsScene* current_scene() const override { return active_scene; }
    QTextEdit* current_info_editor() const override { return active_editor; }
    // The leading :: is needed: inside the class the plain name means this method, not the global
    // list. The caller gets the list itself, so later changes to it show through the reference.
    const QList<myGraphicsView*>& graphic_views() const override { return ::graphic_views; }
    const QList<myGraphicsView*>& schematic_views() const override { return ::schematic_views; }
    myGraphicsView* board_view() const override { return ::board_view; }
    myGraphicsView* part_preview_view() const override { return ::part_preview_view; }
    QString file_path() const override { return current_path; }
    QString file_name() const override { return current_file_name; }
    QString version_text() const override { return version_string; }

    QTabWidget* document_tabs() const override { return main_window ? main_window->document_tabs : nullptr; }
    int document_kind_of(QWidget* widget) const override
    {
        return main_window ? main_window->document_kind_of(widget) : -1;
    }
    QString default_document_name(int kind) override
    {
        return main_window ? main_window->default_document_name(kind) : QString();
    }
    bool document_name_is_free(const QString& name, int except_tab) override
    {
        return main_window && main_window->document_name_is_free(name, except_tab);
    }
    void add_document(quint8 kind, const QString& name) override
    {
        if (main_window) main_window->add_document(kind, name);
    }
    void remove_document(int tab) override
    {
        if (main_window) main_window->remove_document(tab);
    }
    void change_document(int tab) override
    {
        if (main_window) main_window->change_document(tab);
    }
    void documents_changed() override
    {
        if (!main_window) return;
        main_window->project_menu_dirty = true;
        main_window->mark_file_modified();
    }

    QWidget* window() const override { return main_window; }
    QString action_text(dialog_title_action action) const override
    {
        if (!main_window) return QString();
        // Any action other than TITLE_ADD_COMPONENT takes the text of action_edit_position, so a
        // new value of the enumeration needs its own case here.
        const QAction* shown = action == TITLE_ADD_COMPONENT ? main_window->action_add_component
                                                             : main_window->action_edit_position;
        return shown ? shown->text() : QString();
    }
    void set_operation_in_progress(bool running) override
    {
        if (main_window) main_window->operation_in_progress = running;
    }
    void layer_flags_changed() override
    {
        if (main_window) main_window->sb_refresh();
    }
    QString output_folder() const override { return main_window ? main_window->output_folder : QString(); }
    void set_output_folder(const QString& folder) override
    {
        if (main_window) main_window->output_folder = folder;
    }
    const unplaced_gate_lists* unplaced_gates() const override
    {
        // Points into the window itself, so the pointer must not be kept beyond the window's life.
        return main_window ? &main_window->unplaced_gates : nullptr;
    }
    void set_part_count(int count) override
    {
        if (main_window) main_window->part_count = count;
    }

    bool read_glyph_file(const QString& path, glyph_data& glyph, bool show_errors) override
    {
        return main_window && main_window->read_glyph_file(path, glyph, show_errors);
    }
    bool write_glyph_file(const QString& path, const glyph_data& glyph) override
    {
        return main_window && main_window->write_glyph_file(path, glyph);
    }
    QHash<int, glyph_data*>* glyph_font() override
    {
        // The address of the window's own table, not a copy: what the caller changes in it is
        // changed for the window too.
        return main_window ? &main_window->vector_font : nullptr;
    }

    bool load_part_file(const QString& path, quint8 type, bool schematic) override
    {
        // Without :: this would call the method itself with the same three arguments and never
        // end. The free function's fourth parameter, the cache, keeps its default.
        return ::load_part_file(path, type, schematic);
    }
    bool load_part_preview(const QString& path, QLabel* label, quint8 type, bool schematic) override
    {
        return ::load_part_preview(path, label, type, schematic);
    }
    read_target& file_reader_target() override { return window_target(); }
};

} // namespace

dialog_host* program_dialog_host()
{
    // Built on the first call: app/globals.cpp asks for the host while static variables are being
    // initialised, when an object at namespace scope here might not be constructed yet.
    static program_host host;
    return &host;
}
