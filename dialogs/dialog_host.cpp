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

windowless_dialog_host& no_program()
{
    static windowless_dialog_host host;
    return host;
}

dialog_host* installed_host = nullptr;

} // namespace

read_target& windowless_dialog_host::file_reader_target()
{
    static reader_of_no_program reader;
    return reader;
}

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
