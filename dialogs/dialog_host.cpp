#include "dialogs/dialog_host.h"
#include "dialogs/message_box.h"
#include "files/read_target.h"
#include "files/settings_file.h"

#include <QSettings>

#include <memory>

namespace {

// A read with no program around it: nothing open and nothing to open into; what goes
// wrong is shown in a box without parent.
class reader_of_no_program final : public read_target
{
public:
    document_data* current_document() override { return nullptr; }
    quint8 file_kind() const override { return 0; }
    void warning(const QString& title, const QString& text) override
    {
        message_warning(nullptr, title, text);
    }
    void project_component_read(myComponent*) override {}
    void part_read() override {}
    bool holds_documents() const override { return false; }
    bool has_board() const override { return false; }
    void set_file_kind(quint8) override {}
    QSettings& user_settings() override
    {
        // In memory only, from no file: a read here changes nothing of the user's.
        static const std::unique_ptr<QSettings> store(open_settings_store(QString()));
        return *store;
    }
    document_data* add_document(quint8, const QString&) override { return nullptr; }
    void add_info_document(const QString&, const QString&) override {}
    void set_part_count(int) override {}
    void graphic_document_read() override {}
    void file_read(quint8) override {}
    void close_documents() override {}
};

class host_of_no_program final : public dialog_host
{
public:
    quint8 file_kind() const override { return 0; }
    myGraphicsView* current_view() const override { return nullptr; }
    myGraphicsScene* current_scene() const override { return nullptr; }
    QTextEdit* current_info_editor() const override { return nullptr; }
    const QList<myGraphicsView*>& graphic_views() const override { return no_views; }
    const QList<myGraphicsView*>& schematic_views() const override { return no_views; }
    myGraphicsView* board_view() const override { return nullptr; }
    myGraphicsView* part_preview_view() const override { return nullptr; }
    QString file_path() const override { return QString(); }
    QString file_name() const override { return QString(); }
    QString version_text() const override { return QString(); }

    QTabWidget* document_tabs() const override { return nullptr; }
    int document_kind_of(QWidget*) const override { return -1; }
    QString default_document_name(int) override { return QString(); }
    bool document_name_is_free(const QString&, int) override { return false; }
    void add_document(quint8, const QString&) override {}
    void remove_document(int) override {}
    void change_document(int) override {}
    void documents_changed() override {}

    QWidget* window() const override { return nullptr; }
    QString action_text(dialog_title_action) const override { return QString(); }
    void set_operation_in_progress(bool) override {}
    void layer_flags_changed() override {}
    QString output_folder() const override { return QString(); }
    void set_output_folder(const QString&) override {}
    const unplaced_gate_lists* unplaced_gates() const override { return nullptr; }
    void set_part_count(int) override {}

    bool read_glyph_file(const QString&, glyph_data&, bool) override { return false; }
    bool write_glyph_file(const QString&, const glyph_data&) override { return false; }
    QHash<int, glyph_data*>* glyph_font() override { return nullptr; }

    bool load_part_file(const QString&, quint8, bool) override { return false; }
    bool load_part_preview(const QString&, QLabel*, quint8, bool) override { return false; }
    read_target& file_reader_target() override { return reader; }

private:
    const QList<myGraphicsView*> no_views;
    reader_of_no_program reader;
};

host_of_no_program& no_program()
{
    static host_of_no_program host;
    return host;
}

dialog_host* installed_host = nullptr;

} // namespace

dialog_host& dialogs_host()
{
    return installed_host ? *installed_host : no_program();
}

dialog_host* set_dialogs_host(dialog_host* host)
{
    dialog_host* const previous = installed_host;
    installed_host = host;
    return previous;
}
