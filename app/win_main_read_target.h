// The program as the file reader reads for it: the main window's documents, the current
// document, file_type and the settings store. A load with no main window reads into the
// current document only (import) and opens nothing. Stateless: every call looks at the
// program as it is at that moment, so that a caller that points active_view at another
// document (the part preview) has the reader import into that one.
#pragma once

#include "files/read_target.h"

class window_read_target final : public read_target
{
public:
    document_data* current_document() override;
    quint8 file_kind() const override;
    void warning(const QString& title, const QString& text) override;
    void project_component_read(myComponent* component) override;
    void part_read() override;

    bool holds_documents() const override;
    bool has_board() const override;
    void set_file_kind(quint8 kind) override;
    QSettings& user_settings() override;
    document_data* add_document(quint8 kind, const QString& name) override;
    void add_info_document(const QString& name, const QString& html) override;
    void set_part_count(int count) override;
    void graphic_document_read() override;
    void file_read(quint8 kind) override;
    void close_documents() override;
};

// The one target every load of the program reads for.
read_target& window_target();
