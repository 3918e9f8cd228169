// What the dialogs ask of the program around them: the open file and the document they
// work on, the project's documents as the window keeps them, and the few window steps a
// dialog sets off (a document added, the layers' status, the glyph font). A dialog reads
// nothing of the window but through dialogs_host(); the program installs its own host
// (app/dialog_host_of_program.cpp), which answers from the main window and the current
// document. Until one is installed, the host has no window and no document open, so that
// a dialog built with none of the program shows what it shows for no file.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QLabel;
class QTabWidget;
class QTextEdit;
class QWidget;
class myGraphicsScene;
class myGraphicsView;
class read_target;
struct glyph_data;
struct unplaced_gate_lists;

// The window's actions whose text a dialog takes as its title.
enum dialog_title_action : quint8 {
    TITLE_ADD_COMPONENT,
    TITLE_EDIT_POSITION,
};

class dialog_host
{
public:
    virtual ~dialog_host() = default;

    // --- The open file and its documents ---
    // The kind of the file open (file_type_code, model/document_data.h).
    virtual quint8 file_kind() const = 0;
    // The current graphic document and its scene; null when there is none.
    virtual myGraphicsView* current_view() const = 0;
    virtual myGraphicsScene* current_scene() const = 0;
    // The editor of the current Info document; null when there is none.
    virtual QTextEdit* current_info_editor() const = 0;
    // The graphic documents by kind, in creation order; the board is null without one.
    virtual const QList<myGraphicsView*>& graphic_views() const = 0;
    virtual const QList<myGraphicsView*>& schematic_views() const = 0;
    virtual myGraphicsView* board_view() const = 0;
    // The hidden document library parts are read into; null when there is none.
    virtual myGraphicsView* part_preview_view() const = 0;
    // The open file's path and the name it is shown with; both empty for a new file.
    virtual QString file_path() const = 0;
    virtual QString file_name() const = 0;
    // The program's version text, as every file and output carries it.
    virtual QString version_text() const = 0;

    // --- The project's documents, as the window's tabs hold them ---
    // Null while no project is open (and without a window).
    virtual QTabWidget* document_tabs() const = 0;
    // The document kind of a tab's widget (model/document_kind.h).
    virtual int document_kind_of(QWidget* widget) const = 0;
    virtual QString default_document_name(int kind) = 0;
    virtual bool document_name_is_free(const QString& name, int except_tab) = 0;
    virtual void add_document(quint8 kind, const QString& name) = 0;
    virtual void remove_document(int tab) = 0;
    virtual void change_document(int tab) = 0;
    // The tabs were reordered or renamed: the Project menu is built again on its next
    // opening and the file counts as modified.
    virtual void documents_changed() = 0;

    // --- The window; each does nothing (or answers none) while there is no window ---
    // The parent of the program's messages; null without a window.
    virtual QWidget* window() const = 0;
    virtual QString action_text(dialog_title_action action) const = 0;
    // A part from the library browser floats on the current document.
    virtual void set_operation_in_progress(bool running) = 0;
    // A layer flag of the current document changed: the status bar follows.
    virtual void layer_flags_changed() = 0;
    // The folder the output dialogs last wrote into; empty before the first.
    virtual QString output_folder() const = 0;
    virtual void set_output_folder(const QString& folder) = 0;
    // The gates of placed parts that stand on no sheet; null without a window.
    virtual const unplaced_gate_lists* unplaced_gates() const = 0;
    // The part chosen to place (1-based), 0 for none.
    virtual void set_part_count(int count) = 0;

    // --- The stroke font ---
    virtual bool read_glyph_file(const QString& path, glyph_data& glyph, bool show_errors) = 0;
    virtual bool write_glyph_file(const QString& path, const glyph_data& glyph) = 0;
    // The glyphs every text is laid out with, owned by the program; null without a window.
    virtual QHash<int, glyph_data*>* glyph_font() = 0;

    // --- Reading files ---
    // Replaces the part preview's contents by the part in the file (a symbol in a
    // schematic preview, a footprint in a board one); true when it was read without error.
    virtual bool load_part_file(const QString& path, quint8 type, bool schematic) = 0;
    // The same, then the preview's picture into the label.
    virtual bool load_part_preview(const QString& path, QLabel* label, quint8 type, bool schematic) = 0;
    // The target a file read for the program reads for (its warnings among them).
    virtual read_target& file_reader_target() = 0;
};

// A program with no window and no file: nothing open, nothing to ask, nothing told.
// dialogs_host() answers with one until the program installs its own; a host that holds
// a document without a window can take the rest of its answers from here.
class windowless_dialog_host : public dialog_host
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
    // Reads into nothing; what goes wrong is shown in a box without parent.
    read_target& file_reader_target() override;

protected:
    const QList<myGraphicsView*> no_views;
};

// The host every dialog asks; the one installed last, or one with no window and no file.
dialog_host& dialogs_host();
// Installs the host (null: back to the one with nothing); gives the one it replaces.
dialog_host* set_dialogs_host(dialog_host* host);
